#pragma once
// The first start of an installed Tellwick for one user: the per-user folder
// gets its own copy of the shipped Default.voi (Tellwick edits voice files in
// place) and of the first-run marker, so that the first-run seeding runs there.

#include <QString>

namespace launcher {

// Copies "Default.voi" and "First Run.dat" from programFolder into userFolder
// when userFolder has never been set up (it holds none of them and no
// Recent.dat). Files the program folder lacks are skipped. Returns a readable
// reason when a copy failed, an empty string otherwise.
QString preparePerUserFolder(const QString &programFolder, const QString &userFolder);

} // namespace launcher
