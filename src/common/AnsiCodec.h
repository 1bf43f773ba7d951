#pragma once
// The system's 8-bit text code page (Windows-1252 on Linux, the ANSI code page on
// Windows). Every text file Tellwick reads or writes uses it. Free of Qt, so that
// the key synthesis can use it in builds that have nothing but the compiler.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ansi {

// The character that one code page byte stands for. Bytes the code page leaves
// undefined map to the control character of the same number, as Windows does.
char16_t toWide(unsigned char byte);

// The code page byte of one UTF-16 code unit, or nothing when the code page has
// no such character (surrogate halves never have one).
std::optional<unsigned char> fromWide(char16_t c);

std::u16string decode(std::string_view bytes);

// Characters that the code page lacks become '?'; callers that must not lose
// text check firstUnencodable first.
std::string encode(std::u16string_view text);

// Position of the first code unit of text that the code page cannot hold.
std::optional<std::size_t> firstUnencodable(std::u16string_view text);

} // namespace ansi
