/*
 * Keeps the slots in memory and carries them to and from a text file with one line per slot, an
 * empty slot as a blank line, so that positions survive a save and a load.
 */
#include "history/RecentList.h"

#include "history/StateFile.h"
#include "history/TextFile.h"

bool RecentList::load(const QString &path, QString *refused)
{
    const statefile::Lines read = statefile::readLines(path, {MaxLines});
    if (read.status == statefile::Lines::Status::Missing) {
        textfile::replaceFile(path, {});
        return false;
    }
    if (!read.ok()) {
        if (refused)
            *refused = read.error;
        return false;
    }
    // A file of fewer than five lines leaves the later slots as they were.
    for (int i = 0; i < SlotCount && i < read.lines.size(); ++i)
        m_slots[i] = read.lines[i];
    return true;
}

void RecentList::prune(const std::function<bool(const QString &)> &canOpen)
{
    std::array<QString, SlotCount> kept;
    int count = 0;
    for (const QString &entry : m_slots)
        if (!entry.isEmpty() && canOpen(entry))
            kept[count++] = entry;
    m_slots = kept;
}

void RecentList::add(const QString &path)
{
    // The new order is built aside, so path may itself refer to one of the slots. With five other
    // entries held, the count check lets the last one fall off.
    std::array<QString, SlotCount> next;
    next[0] = path;
    int count = 1;
    for (const QString &entry : m_slots)
        if (entry != path && count < SlotCount)
            next[count++] = entry;
    m_slots = next;
}

void RecentList::dropFirst()
{
    // Going upwards, each slot is read before it is overwritten.
    for (int i = 0; i + 1 < SlotCount; ++i)
        m_slots[i] = m_slots[i + 1];
    m_slots[SlotCount - 1].clear();
}

bool RecentList::save(const QString &path) const
{
    QString text;
    for (const QString &entry : m_slots)
        text += entry + QStringLiteral("\r\n");
    return textfile::replaceFile(path, textfile::encode(text)).ok;
}
