#pragma once
// A code page as two lookup tables, filled once by a platform backend.

#include <array>
#include <unordered_map>

namespace ansi::detail {

struct CodePageTable {
    std::array<char16_t, 256> toWide{};
    std::unordered_map<char16_t, unsigned char> fromWide;

    void add(unsigned char byte, char16_t wide)
    {
        toWide[byte] = wide;
        fromWide.emplace(wide, byte);
    }
};

// Filled by the platform backend from the system's own conversion.
CodePageTable buildCodePageTable();

} // namespace ansi::detail
