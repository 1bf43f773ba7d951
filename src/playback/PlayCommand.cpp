#include "playback/PlayCommand.h"

#include "playback/SendKeys.h"

#include <array>
#include <utility>

namespace playback {
namespace {

constexpr char16_t kSpecialEscape = u'\u00AC';
constexpr char16_t kKeyNumberEscape = u'`';

char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool codeIs(std::u16string_view code, const char16_t (&lowered)[3])
{
    return code.size() == 2 && foldAscii(code[0]) == lowered[0] && foldAscii(code[1]) == lowered[1];
}

struct SpecialKey {
    char16_t code[3];
    int virtualKey;
};

constexpr std::array<SpecialKey, 17> kSpecialKeys{{
    {u"sm", 0x12},
    {u"up", 0x26},
    {u"dn", 0x28},
    {u"lt", 0x25},
    {u"rt", 0x27},
    {u"f1", 0x70},
    {u"f2", 0x71},
    {u"f3", 0x72},
    {u"f4", 0x73},
    {u"f5", 0x74},
    {u"f6", 0x75},
    {u"f7", 0x76},
    {u"f8", 0x77},
    {u"f9", 0x78},
    {u"fx", 0x79},
    {u"fy", 0x7A},
    {u"fz", 0x7B},
}};

} // namespace

bool isEnterCode(std::u16string_view code)
{
    return codeIs(code, u"13") || codeIs(code, u"cr");
}

std::optional<int> specialKeyCode(std::u16string_view code)
{
    for (const auto &key : kSpecialKeys)
        if (codeIs(code, key.code))
            return key.virtualKey;
    return std::nullopt;
}

std::optional<int> keyNumberCode(std::u16string_view group)
{
    if (group.size() != 3)
        return std::nullopt;
    int value = 0;
    for (char16_t c : group) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (value > 255)
        return std::nullopt;
    return value;
}

} // namespace playback

void PlayCommand(std::u16string text, playback::Keyboard &keyboard, playback::Pacing &pacing)
{
    using namespace playback;
    // The length is fixed at the start; text is this call's own copy.
    const std::u16string command = std::move(text);
    const std::size_t n = command.size();
    const std::u16string_view view(command);
    std::size_t p = 0;
    while (p < n) {
        pacing.yield();
        const char16_t c = command[p];
        if (c != kSpecialEscape && c != kKeyNumberEscape) {
            pacing.wait(kCharacterWait);
            SendKeys::SendChar(keyboard, c);
            p += 1;
            continue;
        }
        pacing.wait(kEscapeWait);
        if (c == kSpecialEscape) {
            const auto code = view.substr(p + 1, 2);
            if (isEnterCode(code))
                SendKeys::SendChar(keyboard, u'\r');
            else if (const auto vk = specialKeyCode(code))
                SendKeys::SendVirtualKey(keyboard, *vk);
            p += 3;
        } else {
            if (const auto vk = keyNumberCode(view.substr(p + 1, 3)))
                SendKeys::SendVirtualKey(keyboard, *vk);
            p += 4;
        }
    }
}
