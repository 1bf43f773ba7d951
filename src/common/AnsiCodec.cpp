/*
 * Maps bytes to UTF-16 code units and back, each by a lookup in one shared table that a platform
 * backend fills. Both directions go unit by unit, so the output has as many elements as the input
 * and positions match.
 */
#include "common/AnsiCodec.h"
#include "common/AnsiCodecTable.h"

namespace ansi {
namespace {

const detail::CodePageTable &table()
{
    // Built by the first call and kept until exit; C++ makes concurrent first calls wait for it.
    static const detail::CodePageTable t = detail::buildCodePageTable();
    return t;
}

} // namespace

char16_t toWide(unsigned char byte)
{
    return table().toWide[byte];
}

std::optional<unsigned char> fromWide(char16_t c)
{
    const auto &map = table().fromWide;
    const auto it = map.find(c);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

std::u16string decode(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.push_back(toWide(static_cast<unsigned char>(b)));
    return text;
}

std::string encode(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t c : text) {
        const auto b = fromWide(c);
        bytes.push_back(b ? static_cast<char>(*b) : '?');
    }
    return bytes;
}

std::optional<std::size_t> firstUnencodable(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!fromWide(text[i]))
            return i;
    return std::nullopt;
}

} // namespace ansi
