/*
 * Turns a small file into a list of lines, or into a status and an error text. readLines gets the
 * bytes from readRegularFile under the byte limit, decodes them, splits them with splitAnyLineEnds
 * and then checks the line limits. The lines go into the result only after every check, so a
 * refused file never yields part of its contents.
 */
#include "history/StateFile.h"

#include "history/FileAccess.h"
#include "history/TextDecoding.h"

#include <QDir>
#include <QFileInfo>

namespace statefile {

QStringList splitAnyLineEnds(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CR LF is stepped over here, or it would end a second, empty line: a CR LF LF
        // b gives a, one empty line and b.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

Lines readLines(const QString &path, const Limits &limits)
{
    Lines result;
    const qint64 maxBytes = limits.maxBytes;
    const fileaccess::RegularRead read = fileaccess::readRegularFile(path, maxBytes);
    if (!read.ok) {
        if (read.tooLarge) {
            result.status = Lines::Status::OverLimits;
            // Rounded up, so a limit of 1500 bytes is told as 2 KiB.
            result.error = QStringLiteral("it is larger than %1 KiB").arg((maxBytes + 1023) / 1024);
        } else {
            const QFileInfo file(path);
            // exists() follows links, so a link to nothing would count as missing, and
            // RecentList::load would then create a file through it; isSymLink() makes it
            // Unreadable instead.
            result.status = file.exists() || file.isSymLink() ? Lines::Status::Unreadable : Lines::Status::Missing;
            result.error = read.error;
        }
        return result;
    }
    QStringList lines = splitAnyLineEnds(textfile::decodeText(read.bytes).text);
    if (lines.size() > limits.maxLines) {
        result.status = Lines::Status::OverLimits;
        result.error = QStringLiteral("it has more than %1 lines").arg(limits.maxLines);
        return result;
    }
    for (const QString &line : std::as_const(lines)) {
        if (line.size() > limits.maxLineLength) {
            result.status = Lines::Status::OverLimits;
            result.error = QStringLiteral("it has a line of more than %1 characters").arg(limits.maxLineLength);
            return result;
        }
    }
    result.status = Lines::Status::Read;
    result.lines = std::move(lines);
    return result;
}

QString overLimitsMessage(const QString &path, const QString &error)
{
    // The error continues the sentence after the colon, so it has to be a clause like those
    // readLines sets for OverLimits. Both arguments go in at once, so a %2 within the path stays
    // as it is.
    return QStringLiteral("Tellwick did not read its file \"%1\": %2, far more than Tellwick ever writes there. "
                          "Tellwick leaves the file as it is and starts without it; to use it again, mend or "
                          "remove it and start Tellwick again.")
        .arg(QDir::toNativeSeparators(path), error);
}

} // namespace statefile
