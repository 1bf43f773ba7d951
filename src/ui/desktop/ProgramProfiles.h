#pragma once
// Which program each profile belongs to, so that Hands Free can follow the
// focus: "Programs.dat" in the data folder, never the voice file. Two lines an
// entry: the profile's name, then the program's name (a window class or an
// executable's file name).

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

    // A missing file is an empty list.
    void load(const QString &path);
    // The reason for a person when the file could not be written.
    std::optional<QString> save(const QString &path) const;

    QString programOf(const QString &profile) const;
    // An empty program forgets the profile's entry.
    void setProgram(const QString &profile, const QString &program);

    // The first of the profiles (in their list order) whose program is one of
    // names; empty when none is. Names compare without case, and "game.exe"
    // matches "game".
    QString profileFor(const QStringList &names, const QStringList &profiles) const;

    static bool sameProgram(const QString &a, const QString &b);

private:
    QVector<Entry> m_entries;
};
