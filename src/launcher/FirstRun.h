#pragma once
// The first-run seeding of Pradlow: the marker test and the one-line recent list.
// Plain functions on a program folder, so that tests can drive them on any folder.

#include <QString>

namespace launcher {

// True on the first run: the marker "First Run.dat" could be opened and then
// deleted. Any failure on the way (missing, unreadable, undeletable) counts as a
// later run and leaves the marker where it is.
bool IsFirstRun(const QString &programFolder);

// What SeedRecentList did.
enum class SeedResult {
    LaterRun,    // not the first run: Recent.dat untouched
    Seeded,      // Recent.dat now holds the single Default.voi line
    WriteFailed, // first run, but Recent.dat could not be written
};

struct SeedOutcome {
    SeedResult result = SeedResult::LaterRun;
    QString error; // readable reason when result is WriteFailed
};

// On the first run, replaces Recent.dat with the one line
// programFolder + "/Default.voi" + CR LF in the 8-bit code page.
SeedOutcome SeedRecentList(const QString &programFolder);

// The bytes SeedRecentList writes for this folder.
QByteArray recentListLine(const QString &programFolder);

} // namespace launcher
