#pragma once
// The names of a save's new contents while they are written. A save writes
// them under a name of Tellwick's own beside the file ("." + the file's name +
// ".tellwick-save-" + six letters or digits) and renames that over the file; a
// kill before the rename leaves the name behind, and the name alone tells it.

#include <QString>
#include <QStringList>

namespace textfile {

// The file a save of path writes: path itself, or where path links to.
QString saveTarget(const QString &path);

// A fresh name for the new contents of target, in its folder.
QString saveTemporaryName(const QString &target);

// True when name (a name in target's folder) is one that saveTemporaryName gives.
bool isSaveLeftoverName(const QString &target, const QString &name);

// The regular files (not links, not folders) beside target whose names are
// save leftovers of target.
QStringList saveLeftovers(const QString &target);

} // namespace textfile
