/*
 * Looks a two-letter code up in a small table and packs the resulting button number into the
 * virtual-key field of key events, so that mouse input travels through the same strokes as keys.
 */
#include "playback/MouseCodes.h"

#include <array>

namespace playback {
namespace {

char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

struct Code {
    // Two lower-case letters and the terminating null; only the letters are compared.
    char16_t code[3];
    MouseAction action;
};

constexpr std::array<Code, 5> kMouseCodes{{
    {u"ml", MouseAction::Left},
    {u"mr", MouseAction::Right},
    {u"mm", MouseAction::Middle},
    {u"wu", MouseAction::WheelUp},
    {u"wd", MouseAction::WheelDown},
}};

KeyEvent mouseEvent(MouseAction action, bool release)
{
    // Releasing the right button gives virtual key 3 with flags 0x10002.
    return {static_cast<std::uint8_t>(action), 0, kMouseEvent | (release ? kKeyUp : 0), 0};
}

} // namespace

std::optional<MouseAction> mouseCode(std::u16string_view code)
{
    if (code.size() != 2)
        return std::nullopt;
    for (const Code &c : kMouseCodes)
        if (foldAscii(code[0]) == c.code[0] && foldAscii(code[1]) == c.code[1])
            return c.action;
    return std::nullopt;
}

SendKeys::Stroke mouseStroke(MouseAction action)
{
    if (action == MouseAction::WheelUp || action == MouseAction::WheelDown)
        return {{mouseEvent(action, false)}, {}};
    return {{mouseEvent(action, false)}, {mouseEvent(action, true)}};
}

} // namespace playback
