/*
 * Turns the sensitivity step into a line of text and back, with the calibrated step for whatever
 * cannot be read.
 */
#include "ui/microphone/SensitivityChoice.h"

#include "history/TextFile.h"

QStringList SensitivityChoice::captions()
{
    return {QStringLiteral("Fewest misses"), QStringLiteral("Fewer misses"), QStringLiteral("Balanced (recommended)"),
            QStringLiteral("Fewer false commands"), QStringLiteral("Fewest false commands")};
}

void SensitivityChoice::load(const QString &path)
{
    m_step = Calibrated;
    const textfile::ReadResult read = textfile::readAll(path);
    if (!read.ok)
        return;
    bool ok = false;
    // The first line counts: "4\r\n" splits to "4\r", and trimmed() drops the CR before the
    // conversion.
    const int step = read.bytes.split('\n').value(0).trimmed().toInt(&ok);
    if (ok)
        choose(step);
}

QString SensitivityChoice::save(const QString &path) const
{
    const textfile::WriteResult written = textfile::replaceFile(path, QByteArray::number(m_step) + "\r\n");
    return written.ok ? QString() : written.error;
}

void SensitivityChoice::choose(int step)
{
    // A step out of range is not clamped to the nearest: 0 and 9 both become 3.
    m_step = step >= 1 && step <= Steps ? step : Calibrated;
}
