#pragma once
// The five most recent voice files, slot 1 first, and their file Recent.dat.

#include <QString>

#include <array>
#include <functional>

class RecentList {
public:
    static constexpr int SlotCount = 5;

    // Slots are numbered 1 to 5; an empty string is no entry.
    const QString &slot(int n) const { return m_slots.at(n - 1); }
    void setSlot(int n, const QString &path) { m_slots.at(n - 1) = path; }

    // Reads line n into slot n; lines past the fifth are ignored. When the file
    // is missing it is created anew, empty, and the result is false. A file that
    // exists but cannot be read, or is over the limits of the file, is left as
    // it is: the result is false and refused says why.
    bool load(const QString &path, QString *refused = nullptr);
    static constexpr int MaxLines = 64;
    // Drops the entries whose file cannot be opened for reading; the others
    // keep their order and move up.
    void prune(const std::function<bool(const QString &)> &canOpen);
    // Puts path at the top; an older entry of the same path leaves its place.
    void add(const QString &path);
    void dropFirst();
    // Writes the five slots as five lines; false when the file cannot be written.
    bool save(const QString &path) const;

private:
    std::array<QString, SlotCount> m_slots;
};
