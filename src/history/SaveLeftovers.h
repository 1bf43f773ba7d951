#pragma once
// The files that an interrupted replace of a file can leave beside it. The
// safe replace links its finished contents to the file's name, a full stop
// and six random ASCII letters, and then renames that over the file; a kill
// between the two steps leaves the linked name behind.

#include <QString>
#include <QStringList>

namespace textfile {

// The regular files (not links, not folders) beside path whose names follow
// that pattern exactly: path's own name, ".", six letters A-Z or a-z.
QStringList saveLeftoverCandidates(const QString &path);

} // namespace textfile
