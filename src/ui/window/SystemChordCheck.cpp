#include "ui/window/SystemChordCheck.h"

#include "history/TextFile.h"
#include "playback/SystemChords.h"
#include "profiles/CommandTable.h"
#include "ui/MessageBox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStringList>

namespace {

// The most files whose answer is kept; the oldest answers go first.
constexpr int MaxAccepted = 1000;
// The most commands the question lists; the rest are counted.
constexpr int MaxListed = 20;

// Names a file with its contents: the path and every record of the table.
QByteArray keyOf(const QString &path, const CommandTable &table)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QString &text) {
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    };
    add(QDir::cleanPath(QDir::fromNativeSeparators(path)));
    for (int p = 1; p <= CommandTable::MaxSlot; ++p) {
        if (table.at(p, 0).ObName.isEmpty())
            continue;
        for (int w = 0; w <= table.lastWrittenWordSlot(p); ++w) {
            add(table.at(p, w).ObName);
            add(table.at(p, w).Command);
        }
    }
    return hash.result().toHex();
}

// One line a command that presses system chords: profile, word, command, chords.
QStringList chordCommands(const CommandTable &table)
{
    QStringList lines;
    for (int p = 1; p <= CommandTable::MaxSlot; ++p) {
        const QString &profile = table.at(p, 0).ObName;
        if (profile.isEmpty())
            continue;
        for (int w = 1; w <= table.lastWrittenWordSlot(p); ++w) {
            const AppWordEntry &entry = table.at(p, w);
            if (entry.ObName.isEmpty())
                continue;
            QStringList chords;
            for (const std::u16string &chord : playback::systemChords(entry.Command.toStdU16String()))
                chords << QString::fromStdU16String(chord);
            if (!chords.isEmpty())
                lines << QStringLiteral("\"%1\", word \"%2\": %3  (%4)")
                             .arg(profile, entry.ObName, entry.Command, chords.join(QStringLiteral(", ")));
        }
    }
    return lines;
}

} // namespace

bool SystemChordCheck::mayPlay(QWidget *parent, const QString &path, const CommandTable &table)
{
    QStringList lines = chordCommands(table);
    if (lines.isEmpty())
        return true;
    const QByteArray key = keyOf(path, table);
    if (isAccepted(key))
        return true;
    const qsizetype more = lines.size() - MaxListed;
    if (more > 0) {
        lines = lines.mid(0, MaxListed);
        lines << QStringLiteral("... and %1 more").arg(more);
    }
    const QString text =
        QStringLiteral("The voice file \"%1\" has commands that press keys your desktop acts on, not only the "
                       "program you play:\n\n%2\n\nSuch keys can open programs and type into them: a voice file from "
                       "someone else can run commands on your computer with them.\n\nDo you want Hands Free to play "
                       "these commands?\nYes: Hands Free starts; Tellwick asks again when the file changes.\nNo: "
                       "Tellwick stays in Editor mode.")
            .arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n')));
    const MessageAnswer answer = dialogs().showMessage(
        parent, {text, QStringLiteral("Tellwick"), MessageIcon::Warning, MessageButtons::YesNo, MessageAnswer::No});
    if (answer != MessageAnswer::Yes)
        return false;
    keepAccepted(key);
    return true;
}

bool SystemChordCheck::isAccepted(const QByteArray &key) const
{
    const textfile::ReadResult read = textfile::readAll(m_acceptedFile);
    return read.ok && textfile::splitLines(textfile::decode(read.bytes)).contains(QString::fromLatin1(key));
}

void SystemChordCheck::keepAccepted(const QByteArray &key)
{
    const textfile::ReadResult read = textfile::readAll(m_acceptedFile);
    QStringList keys = read.ok ? textfile::splitLines(textfile::decode(read.bytes)) : QStringList{};
    keys.removeAll(QString::fromLatin1(key));
    keys << QString::fromLatin1(key);
    if (keys.size() > MaxAccepted)
        keys = keys.mid(keys.size() - MaxAccepted);
    // A file that cannot be written only means the question comes again.
    textfile::replaceFile(m_acceptedFile, textfile::encode(keys.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}
