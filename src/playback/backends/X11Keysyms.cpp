/*
 * Translates between X keysyms, the characters they type and Windows virtual key codes. Regular
 * ranges are computed by offset, and the rest is looked up in constant tables searched from the
 * front. A result of 0 or NoSymbol means that the code has no counterpart here. The functions keep
 * no state, so they do not depend on the order of calls.
 */
#include "playback/backends/X11Keysyms.h"

#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace playback::x11 {
namespace {

// Keysyms of the code page's characters outside Latin-1 that layouts use instead
// of their Unicode keysyms.
constexpr std::array<std::pair<KeySym, char32_t>, 24> kLegacyKeysyms{{
    {XK_EuroSign, 0x20AC},
    {XK_Scaron, 0x160},
    {XK_scaron, 0x161},
    {XK_Zcaron, 0x17D},
    {XK_zcaron, 0x17E},
    {XK_OE, 0x152},
    {XK_oe, 0x153},
    {XK_Ydiaeresis, 0x178},
    {XK_leftsinglequotemark, 0x2018},
    {XK_rightsinglequotemark, 0x2019},
    {XK_leftdoublequotemark, 0x201C},
    {XK_rightdoublequotemark, 0x201D},
    {XK_singlelowquotemark, 0x201A},
    {XK_doublelowquotemark, 0x201E},
    {XK_ellipsis, 0x2026},
    {XK_dagger, 0x2020},
    {XK_doubledagger, 0x2021},
    {XK_permille, 0x2030},
    {XK_enfilledcircbullet, 0x2022},
    {XK_endash, 0x2013},
    {XK_emdash, 0x2014},
    {XK_trademark, 0x2122},
    {XK_function, 0x192},
    {XK_caron, 0x2C7},
}};

// Keys that type a control character, which is why they stand here as well as among the named
// keys.
constexpr std::array<std::pair<KeySym, char32_t>, 4> kControlKeysyms{{
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_Return, 0x0D},
    {XK_Escape, 0x1B},
}};

struct NamedKey {
    std::uint8_t virtualKey;
    KeySym keysym;
};

// The order matters to virtualKeyOfNamedKeysym, which takes the first match: XK_Shift_L gives 0x10
// and not 0xA0, XK_Print gives 0x2A and not 0x2C. The array size must equal the number of pairs,
// since spare elements would be zero and match NoSymbol.
constexpr std::array<NamedKey, 41> kNamedKeys{{
    {0x08, XK_BackSpace},   {0x09, XK_Tab},       {0x0D, XK_Return},       {0x10, XK_Shift_L},
    {0x11, XK_Control_L},   {0x12, XK_Alt_L},     {0x13, XK_Pause},        {0x14, XK_Caps_Lock},
    {0x1B, XK_Escape},      {0x20, XK_space},     {0x21, XK_Prior},        {0x22, XK_Next},
    {0x23, XK_End},         {0x24, XK_Home},      {0x25, XK_Left},         {0x26, XK_Up},
    {0x27, XK_Right},       {0x28, XK_Down},      {0x29, XK_Select},       {0x2A, XK_Print},
    {0x2B, XK_Execute},     {0x2C, XK_Print},     {0x2D, XK_Insert},       {0x2E, XK_Delete},
    {0x2F, XK_Help},        {0x5B, XK_Super_L},   {0x5C, XK_Super_R},      {0x5D, XK_Menu},
    {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add},    {0x6C, XK_KP_Separator}, {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal},  {0x6F, XK_KP_Divide}, {0x90, XK_Num_Lock},     {0x91, XK_Scroll_Lock},
    {0xA0, XK_Shift_L},     {0xA1, XK_Shift_R},   {0xA2, XK_Control_L},    {0xA3, XK_Control_R},
    {0xA4, XK_Alt_L},
}};

} // namespace

char32_t keysymCharacter(KeySym keysym, bool includeKeypad)
{
    // Latin-1 keysyms have the value of their character.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<char32_t>(keysym);
    // Unicode keysyms are the code point plus 0x01000000: 0x01000416 gives 0x416.
    if (keysym >= 0x01000100 && keysym <= 0x0110FFFF)
        return static_cast<char32_t>(keysym - 0x01000000);
    for (const auto &[sym, character] : kLegacyKeysyms)
        if (sym == keysym)
            return character;
    for (const auto &[sym, character] : kControlKeysyms)
        if (sym == keysym)
            return character;
    if (includeKeypad) {
        if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
            return U'0' + static_cast<char32_t>(keysym - XK_KP_0);
        // The six keysyms follow one another in the order of this string: XK_KP_Subtract is 3 past
        // XK_KP_Multiply and gives the minus sign.
        if (keysym >= XK_KP_Multiply && keysym <= XK_KP_Divide)
            return U"*+,-./"[keysym - XK_KP_Multiply];
        if (keysym == XK_KP_Enter)
            return 0x0D;
        if (keysym == XK_KP_Space)
            return U' ';
        if (keysym == XK_KP_Equal)
            return U'=';
    }
    return 0;
}

char32_t deadKeyCharacter(KeySym keysym)
{
    switch (keysym) {
    case XK_dead_grave:
        return U'`';
    case XK_dead_circumflex:
        return U'^';
    case XK_dead_tilde:
        return U'~';
    case XK_dead_cedilla:
        return 0xB8;
    case XK_dead_macron:
        return 0xAF;
    case XK_dead_abovering:
        return 0xB0;
    default:
        return 0;
    }
}

KeySym namedKeysym(std::uint8_t virtualKey)
{
    // Keypad digits and function keys run in step with their keysyms: 0x62 gives XK_KP_2, and 0x74
    // below gives XK_F5.
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return XK_KP_0 + (virtualKey - 0x60);
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return XK_F1 + (virtualKey - 0x70);
    for (const auto &key : kNamedKeys)
        if (key.virtualKey == virtualKey)
            return key.keysym;
    return NoSymbol;
}

// Undoes namedKeysym except where two codes share a keysym: 0xA2 becomes XK_Control_L, which comes
// back as 0x11. XK_KP_Enter is in neither the ranges nor the table, so it gives 0.
std::uint8_t virtualKeyOfNamedKeysym(KeySym keysym)
{
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<std::uint8_t>(0x60 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return static_cast<std::uint8_t>(0x70 + (keysym - XK_F1));
    for (const auto &key : kNamedKeys)
        if (key.keysym == keysym)
            return key.virtualKey;
    return 0;
}

} // namespace playback::x11
