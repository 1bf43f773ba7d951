#pragma once
// Which program each profile belongs to, so that Hands Free can follow the
// focus: "Programs.dat" in the data folder, never the voice file. Two lines an
// entry: the profile's name, then the program's name (a window class or an
// executable's file name).

#include "history/FileStamp.h"
#include "history/TextFile.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class ProgramProfiles {
public:
    struct Entry {
        QString profile;
        QString program;
    };

    // The most entries the file is read with: far more than any user has.
    static constexpr int MaxEntries = 100000;

    // A missing file is an empty list. The one message for a file over its
    // limits, which is then left as it is; else empty.
    QString load(const QString &path);
    // The reason for a person when the file could not be written.
    std::optional<QString> save(const QString &path) const;
    // Sets the profile's program and saves, after taking in what another
    // program changed in the file since it was read.
    std::optional<QString> change(const QString &path, const QString &profile, const QString &program);

    QString programOf(const QString &profile) const;
    // An empty program forgets the profile's entry.
    void setProgram(const QString &profile, const QString &program);

    // The first of the profiles (in their list order) whose program is one of
    // names; empty when none is. Names compare without case, and "game.exe"
    // matches "game".
    QString profileFor(const QStringList &names, const QStringList &profiles) const;

    static bool sameProgram(const QString &a, const QString &b);

private:
    std::optional<QString> writeLocked(const QString &path, const textfile::SaveLock *lock) const;

    QVector<Entry> m_entries;
    mutable textfile::FileStamp m_loaded; // what the file held when last read or written
};
