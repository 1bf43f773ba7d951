/*
 * Reads, grows and searches the table of profiles and their words. Reads past a profile's stored
 * words get one shared empty entry, while a slot number out of range throws.
 */
#include "profiles/CommandTable.h"

#include <stdexcept>

namespace {
const AppWordEntry EmptyEntry;

void checkSlot(int w)
{
    if (w < 0 || w > CommandTable::MaxSlot)
        throw std::out_of_range("word slot out of range");
}
} // namespace

const AppWordEntry &CommandTable::at(int p, int w) const
{
    const Words &words = m_profiles.at(p);
    checkSlot(w);
    return static_cast<std::size_t>(w) < words.size() ? words[w] : EmptyEntry;
}

AppWordEntry &CommandTable::entry(int p, int w)
{
    Words &words = m_profiles.at(p);
    checkSlot(w);
    // Growing can move the words, so references handed out earlier for this profile become
    // invalid.
    if (static_cast<std::size_t>(w) >= words.size())
        words.resize(w + 1);
    return words[w];
}

void CommandTable::clear()
{
    for (Words &words : m_profiles)
        Words().swap(words);
}

int CommandTable::FindApp(const QString &name) const
{
    for (int p = 1; p <= MaxSlot; ++p)
        if (at(p, 0).ObName == name)
            return p;
    return 0;
}

int CommandTable::FindWord(int p, const QString &word) const
{
    const Words &words = m_profiles.at(p);
    const int stored = static_cast<int>(words.size());
    for (int w = 1; w <= MaxSlot; ++w) {
        // With slots 1 and 3 named, the empty string has already matched slot 2 below; with 1 to 3
        // named it gets 4 here.
        if (w >= stored) // every slot from here on is free
            return word.isEmpty() ? w : 0;
        if (words[w].ObName == word)
            return w;
    }
    return 0;
}
