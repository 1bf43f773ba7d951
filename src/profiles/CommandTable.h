#pragma once
// AppWord: every profile (word slot 0: name and PCS) and its words with their
// commands, addressed by profile slot and word slot, 0 to MaxSlot each.
// Stored sparsely: a profile keeps only the word slots up to its last one
// written, so a small voice file costs little while every slot stays addressable.

#include <QString>

#include <array>
#include <vector>

struct AppWordEntry {
    QString ObName;
    QString Command;
};

class CommandTable {
public:
    static constexpr int MaxSlot = 1024;

    // Any slot 0..MaxSlot; a slot never written reads as empty.
    const AppWordEntry &at(int p, int w) const;
    // Write access; the slot is created on first use.
    AppWordEntry &entry(int p, int w);

    // Every string of every record becomes empty.
    void clear();

    // Ascending first-match scans over slots 1..MaxSlot; 0 when nothing matches.
    // The empty string finds the first free slot.
    int FindApp(const QString &name) const;
    int FindWord(int p, const QString &word) const;

    // Word slots of profile p above this number have never been written since
    // the last clear: they are free, and a scan may stop there.
    int lastWrittenWordSlot(int p) const { return static_cast<int>(m_profiles.at(p).size()) - 1; }

private:
    using Words = std::vector<AppWordEntry>; // index = word slot
    std::array<Words, MaxSlot + 1> m_profiles;
};
