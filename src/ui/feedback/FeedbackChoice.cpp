/*
 * Keeps the two feedback switches as text lines and reads them back. Loading starts from both off,
 * lets each understood line set its switch and gathers the others into one message for the caller
 * to show. Saving builds the content from the two switches alone, so a refused line is not carried
 * over.
 */
#include "ui/feedback/FeedbackChoice.h"

#include "history/StateFile.h"
#include "history/TextFile.h"

#include <QDir>
#include <QStringList>

namespace {

constexpr char SoundsName[] = "Sounds";
constexpr char SpokenReplyName[] = "Spoken reply";

QString line(const char *name, bool on)
{
    return QLatin1String(name) + QStringLiteral(": ") + (on ? QStringLiteral("On") : QStringLiteral("Off")) +
           QStringLiteral("\r\n");
}

// "Name: On" or "Name: Off", names and values in any case, spaces around them.
bool take(const QString &text, FeedbackChoice &choice)
{
    // Only the first colon splits, so "Sounds: On: x" has the value "On: x" and is refused.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString name = text.left(colon).trimmed();
    const QString value = text.mid(colon + 1).trimmed();
    bool on = false;
    if (value.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0)
        on = true;
    else if (value.compare(QLatin1String("Off"), Qt::CaseInsensitive) != 0)
        return false;
    // The value has been checked by now, so choice changes only when both halves are understood;
    // "Sounds: maybe" leaves it alone.
    if (name.compare(QLatin1String(SoundsName), Qt::CaseInsensitive) == 0)
        choice.sounds = on;
    else if (name.compare(QLatin1String(SpokenReplyName), Qt::CaseInsensitive) == 0)
        choice.spokenReply = on;
    else
        return false;
    return true;
}

} // namespace

FeedbackLoad loadFeedbackChoice(const QString &path)
{
    FeedbackLoad load;
    const statefile::Lines read = statefile::readLines(path, {16, 256, 64 * 1024});
    // A file over the limits is not taken in part: both switches stay off and refused carries the
    // reason.
    if (read.status == statefile::Lines::Status::OverLimits) {
        load.refused = statefile::overLimitsMessage(path, read.error);
        return load;
    }
    if (!read.ok())
        return load;
    QStringList refused;
    for (const QString &text : read.lines) {
        if (text.trimmed().isEmpty())
            continue;
        // Lines apply in file order straight to the result: "Sounds: On" followed by "Sounds: Off"
        // ends up off.
        if (!take(text, load.choice))
            refused.append(QStringLiteral("\"%1\"").arg(text.trimmed()));
    }
    if (!refused.isEmpty())
        load.refused =
            QStringLiteral("Tellwick did not understand %1 in its feedback file \"%2\"; it expects lines such as "
                           "\"Sounds: On\" and \"Spoken reply: Off\". What it did not understand stays off, and "
                           "the file is kept as it is until you choose in Actions, Feedback.")
                .arg(refused.join(QStringLiteral(", ")), QDir::toNativeSeparators(path));
    return load;
}

QString saveFeedbackChoice(const QString &path, const FeedbackChoice &choice)
{
    const QByteArray bytes =
        textfile::encode(line(SoundsName, choice.sounds) + line(SpokenReplyName, choice.spokenReply));
    const textfile::WriteResult written = textfile::replaceFile(path, bytes);
    return written.ok ? QString() : written.error;
}
