/*
 * Keeps the chosen microphone as an id and a description, stores the pair as two lines of a file
 * and turns it into menu entries. Devices are matched by id alone; the description only serves to
 * name the microphone to the user, also while it is not connected.
 */
#include "ui/microphone/MicrophoneChoice.h"

#include "history/StateFile.h"
#include "history/TextFile.h"

#include <algorithm>

namespace {

bool contains(const QList<InputDevice> &inputs, const QByteArray &id)
{
    return std::any_of(inputs.begin(), inputs.end(), [&](const InputDevice &d) { return d.id == id; });
}

} // namespace

QString MicrophoneChoice::load(const QString &path)
{
    // Cleared first, so that no early return leaves an earlier choice in place. Only a file over
    // the limits yields a message; other read failures quietly leave the device empty.
    m_device = {};
    const statefile::Lines checked = statefile::readLines(path, {16, 4096, 64 * 1024});
    if (checked.status == statefile::Lines::Status::OverLimits)
        return statefile::overLimitsMessage(path, checked.error);
    const textfile::ReadResult read = textfile::readAll(path);
    if (!checked.ok() || !read.ok)
        return {};
    // The id is kept byte for byte; the name is text in the code page.
    const QList<QByteArray> lines = read.bytes.split('\n');
    // A line past the end reads as empty, so a file with only an id still loads. Splitting at LF
    // leaves the CR on each line, and it is cut off here.
    const auto line = [&](int i) {
        return i < lines.size() ? lines[i].chopped(lines[i].endsWith('\r')) : QByteArray();
    };
    m_device.id = line(0);
    m_device.description = textfile::decode(line(1));
    return {};
}

QString MicrophoneChoice::save(const QString &path) const
{
    const QByteArray bytes = m_device.id + "\r\n" + textfile::encode(m_device.description) + "\r\n";
    const textfile::WriteResult written = textfile::replaceFile(path, bytes);
    return written.ok ? QString() : written.error;
}

QString MicrophoneChoice::fallBackIfGone(const QList<InputDevice> &inputs)
{
    if (isDefault() || contains(inputs, m_device.id))
        return {};
    // Taken before the choice changes, because the message must still name the missing microphone.
    const QString name = m_device.description.isEmpty() ? QString::fromLatin1(m_device.id) : m_device.description;
    chooseDefault();
    return QStringLiteral("The microphone \"%1\" chosen for Hands Free is not connected, so Tellwick listens to the "
                          "system's default microphone. To choose another one, use the Microphone menu.")
        .arg(name);
}

QList<MicrophoneEntry> MicrophoneChoice::menuEntries(const QList<InputDevice> &inputs,
                                                     const InputDevice &systemDefault) const
{
    QList<MicrophoneEntry> entries;
    if (inputs.isEmpty() || systemDefault.id.isEmpty()) {
        entries.append({QStringLiteral("No microphone found"), {}, false, false});
    } else {
        // The default device is listed once: if it was also chosen by id, this first entry carries
        // the mark and the loop skips it.
        const bool onDefault = isDefault() || m_device.id == systemDefault.id;
        entries.append({systemDefault.description + QStringLiteral(" (system default)"), {}, onDefault, true});
        for (const InputDevice &d : inputs)
            if (d.id != systemDefault.id)
                entries.append({d.description, d.id, d.id == m_device.id, true});
    }
    // A missing choice stays visible at the end, even when no microphone was found. With inputs a
    // and b, default a and choice c, the menu lists a, b, c.
    if (!isDefault() && !contains(inputs, m_device.id))
        entries.append({m_device.description + QStringLiteral(" (not connected)"), m_device.id, true, false});
    return entries;
}
