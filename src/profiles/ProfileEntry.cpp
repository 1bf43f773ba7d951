#include "profiles/ProfileEntry.h"

#include "history/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace profileentry {

namespace {

// The slot of the named profile, 0 for none; an empty name names none (for
// FindApp it would mean the first free slot).
int namedApp(const CommandTable &table, const QString &app)
{
    return app.isEmpty() ? 0 : table.FindApp(app);
}

// The slot of the named word of profile p, 0 for none.
int namedWord(const CommandTable &table, int p, const QString &word)
{
    // The test for p == 0 comes first, so an unknown profile also ends as word 0 and callers need
    // to check only the word slot.
    return p == 0 || word.isEmpty() ? 0 : table.FindWord(p, word);
}

} // namespace

bool hasReservedCharacter(const QString &text)
{
    // A word starting with "[" would be read back by parseVoiceFile as a profile header.
    for (const QChar c : text)
        if (c == u'.' || c == u'[' || c == u']' || c == u'\\' || c == u'/')
            return true;
    return false;
}

QString reservedCharacterMessage()
{
    return QStringLiteral("The Ascii characters  . [ ] \\ / are not allowed. They are reserved for the system and "
                          "program.");
}

QString firstUnstorableCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A line break would split the record; the reader gives back neither a lone CR nor every LF.
        if (c == u'\r' || c == u'\n')
            return QString(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return text.mid(i, 2); // no 8-bit code page holds a character beyond U+FFFF
        if (!textfile::isEncodable(c))
            return QString(c);
    }
    return QString();
}

QString unstorableCharacterMessage(const QString &character)
{
    // toUcs4 joins a surrogate pair into one code point, and value(0) gives 0 for an empty text.
    // For "é" the code text becomes "U+00E9".
    const char32_t code = character.toUcs4().value(0);
    const QString codeText = QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("The character \"%1\" (%2) cannot be stored in a voice file, which holds only the "
                          "characters of the Windows code page and no line breaks. Please type it another way "
                          "or leave it out.")
        .arg(character, codeText);
}

QString refusalCaption()
{
    return QStringLiteral("No, no, no!");
}

bool addApp(CommandTable &table, const QString &name)
{
    // An empty name asks FindApp for the first free slot; 0 means the table is full.
    const int p = table.FindApp(QString());
    if (p == 0)
        return false;
    table.entry(p, 0).ObName = name;
    return true;
}

bool addWord(CommandTable &table, const QString &app, const QString &word)
{
    const int p = namedApp(table, app);
    if (p == 0)
        return false;
    const int w = table.FindWord(p, QString());
    if (w == 0)
        return false;
    AppWordEntry &entry = table.entry(p, w);
    entry.ObName = word;
    // A free slot may still carry an old command, which the new word must not inherit.
    entry.Command.clear();
    return true;
}

bool renameApp(CommandTable &table, const QString &app, const QString &name)
{
    const int p = namedApp(table, app);
    if (p == 0)
        return false;
    table.entry(p, 0).ObName = name;
    return true;
}

bool renameWord(CommandTable &table, const QString &app, const QString &word, const QString &newWord)
{
    const int p = namedApp(table, app);
    const int w = namedWord(table, p, word);
    if (w == 0)
        return false;
    table.entry(p, w).ObName = newWord;
    return true;
}

void setPcs(CommandTable &table, int appSlot, const QString &pcs)
{
    table.entry(appSlot, 0).Command = pcs;
}

// Walks all profile slots instead of calling FindApp, because several profiles may share a name.
// With two profiles "Game" that both hold "jump", both words change and the result is 2.
int storeCommand(CommandTable &table, const QString &app, const QString &word, const QString &command)
{
    // An empty profile name would match every free slot in the loop, and an empty word would make
    // FindWord pick a free one.
    if (app.isEmpty() || word.isEmpty())
        return 0;
    int changed = 0;
    for (int p = 1; p <= CommandTable::MaxSlot; ++p) {
        if (table.at(p, 0).ObName != app)
            continue;
        const int w = table.FindWord(p, word);
        if (w == 0)
            continue;
        table.entry(p, w).Command = command;
        ++changed;
    }
    return changed;
}

bool deleteWord(CommandTable &table, const QString &app, const QString &word)
{
    const int p = namedApp(table, app);
    const int w = namedWord(table, p, word);
    if (w == 0)
        return false;
    AppWordEntry &entry = table.entry(p, w);
    entry.ObName.clear();
    entry.Command.clear();
    return true;
}

bool deleteApp(CommandTable &table, const QString &app)
{
    const int p = namedApp(table, app);
    if (p == 0)
        return false;
    // The PCS and words stay in the slot until the table is written and read back. A profile added
    // to this slot before that would take them over.
    table.entry(p, 0).ObName.clear();
    return true;
}

bool applyEntry(CommandTable &table, DialogKind kind, const QString &text, const QString &selectedApp,
                const QString &selectedWord, int appSlot)
{
    switch (kind) {
    case DialogKind::NewApp:
        return addApp(table, text);
    case DialogKind::NewWord:
        return addWord(table, selectedApp, text);
    case DialogKind::RenameApp:
        return renameApp(table, selectedApp, text);
    case DialogKind::RenameWord:
        return renameWord(table, selectedApp, selectedWord, text);
    // Storing the PCS has no lookup that can fail, so this kind reports success even for slot 0.
    case DialogKind::EditPcs:
        setPcs(table, appSlot, text);
        return true;
    // A new voice file is a matter of creating a file, not of the table, so nothing is stored
    // here.
    case DialogKind::NewVoiceFile:
    case DialogKind::None:
        break;
    }
    return false;
}

QString newVoiceFilePath(const QString &programFolder, const QString &name)
{
    return programFolder + QLatin1Char('/') + name + QStringLiteral(".voi");
}

CreateResult createEmptyFile(const QString &path)
{
    CreateResult result;
    // The system would cut the name at the NUL and create a different file.
    if (path.contains(QChar(u'\0'))) {
        result.error = QStringLiteral("a file name cannot hold the character U+0000");
        return result;
    }
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // tested too.
    if (info.exists() || info.isSymLink()) {
        result.outcome = CreateOutcome::Exists;
        return result;
    }
    QFile file(path);
    // NewOnly makes the system refuse a file that appeared since the test above, so it is never
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Tells a file that appeared in between from a real failure such as a missing folder.
        if (QFileInfo::exists(path)) {
            result.outcome = CreateOutcome::Exists;
            return result;
        }
        result.error = file.errorString();
        return result;
    }
    // Errors can surface as late as closing. The file is then removed, which cannot hit a user's
    // older file because NewOnly proved this call created it.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        QFile::remove(path);
        return result;
    }
    result.outcome = CreateOutcome::Created;
    return result;
}

QString withCapitalFirst(const QString &path)
{
    if (path.isEmpty())
        return path;
    return path.left(1).toUpper() + path.mid(1);
}

QString keptVoiceFilePath(const QString &path)
{
    return withCapitalFirst(QDir::toNativeSeparators(path));
}

} // namespace profileentry
