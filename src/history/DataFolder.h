#pragma once
// Where the user's files live: Recent.dat, the Logs folder and the voice files.
// A program folder that can be written holds them itself (the zip, build/app/).
// An installed, read-only program folder cannot, so a per-user folder holds
// them instead: $XDG_DATA_HOME/tellwick, or ~/.local/share/tellwick.

#include <QString>

namespace datafolder {

struct DataFolder {
    QString path;         // the folder of the user's files; empty when none can be written
    bool perUser = false; // path is the per-user folder, not the program folder
    QString perUserPath;  // the per-user folder that was considered (also when not used)
};

// The per-user folder, from XDG_DATA_HOME (when absolute) or HOME.
QString perUserFolder();

// True when a file can be created in the folder (tried, not guessed from the
// permission bits, which say nothing of a read-only mount or of root).
bool canWriteIn(const QString &folder);

// The program folder when it can be written; otherwise the per-user folder,
// created when missing; otherwise an empty path.
DataFolder resolve(const QString &programFolder);

// What Tellwick tells the user once at start when no folder can be written.
QString noWritableFolderMessage(const DataFolder &folder, const QString &programFolder);

} // namespace datafolder
