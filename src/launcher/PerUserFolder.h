#pragma once
// The first start of Tellwick in a folder of the user's files that has never
// been used: the folder gets its own copy of the shipped default profile as
// Default.voi (Tellwick edits voice files in place) and the first-run marker,
// so that the first-run seeding runs there. The zip and the installer ship the
// default profile under a name of its own and no marker, so that a newer copy
// unpacked or installed over an older one never replaces the user's files.

#include <QString>

namespace launcher {

// Sets up dataFolder (the per-user folder, or the program folder itself) when
// it has never been set up: it holds no Default.voi, no marker and no
// Recent.dat. Default.voi is copied from the program folder's shipped default
// profile, or from its Default.voi when it ships none; the marker is copied
// from the program folder, or made when the program folder ships the default
// profile under its own name. Files the program folder lacks are skipped.
// Returns a readable reason when a copy failed, an empty string otherwise.
QString prepareDataFolder(const QString &programFolder, const QString &dataFolder);

} // namespace launcher
