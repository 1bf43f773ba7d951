#pragma once
// The rules behind the name dialog, the command box and the deletions, free of
// widgets: which characters an entry may not hold, which slot of the table each
// kind of entry changes, and the creation of a new, empty voice file.

#include "profiles/CommandTable.h"
#include "profiles/DialogKind.h"

#include <QString>

namespace profileentry {

// ".", "[", "]", "\" and "/" mark headers and paths; names, words and PCS may not hold them.
bool hasReservedCharacter(const QString &text);
QString reservedCharacterMessage();

// The first character (a whole code point) that a voice file cannot give back
// exactly: one its code page lacks, or a line break. Empty when there is none.
QString firstUnstorableCharacter(const QString &text);
QString unstorableCharacterMessage(const QString &character);

// The caption of the boxes that refuse an entry.
QString refusalCaption();

// Each returns whether it stored anything. A captured name that is empty names
// nothing: it never selects a free slot.
bool addApp(CommandTable &table, const QString &name);
bool addWord(CommandTable &table, const QString &app, const QString &word);
bool renameApp(CommandTable &table, const QString &app, const QString &name);
bool renameWord(CommandTable &table, const QString &app, const QString &word, const QString &newWord);
// Slot 0 (no profile selected and no free slot) takes the PCS where nothing shows it.
void setPcs(CommandTable &table, int appSlot, const QString &pcs);
// Every profile of that name gets the command in its first word of that name;
// returns how many words changed.
int storeCommand(CommandTable &table, const QString &app, const QString &word, const QString &command);
bool deleteWord(CommandTable &table, const QString &app, const QString &word);
// Blanks only the name; the save that follows drops the PCS and words with it.
bool deleteApp(CommandTable &table, const QString &app);

// One dialog entry of any kind but NewVoiceFile. appSlot is FindSelectedApp() at the time of Enter.
bool applyEntry(CommandTable &table, DialogKind kind, const QString &text, const QString &selectedApp,
                const QString &selectedWord, int appSlot);

// New voice files live in the folder of the user's files (the program folder
// when it can be written).
QString newVoiceFilePath(const QString &programFolder, const QString &name);

enum class CreateOutcome { Created, Exists, Failed };
struct CreateResult {
    CreateOutcome outcome = CreateOutcome::Failed;
    QString error; // for a person: why the file could not be created
};
// Creates an empty file that did not exist; never touches an existing one.
CreateResult createEmptyFile(const QString &path);

// The first character upper case (a drive letter becomes a capital).
QString withCapitalFirst(const QString &path);
// A voice file's path as the program keeps, shows and stores it: in the
// platform's own spelling with the first character upper case, so that one
// file has one entry in the recent list however it was chosen.
QString keptVoiceFilePath(const QString &path);

} // namespace profileentry
