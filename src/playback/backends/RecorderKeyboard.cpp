/*
 * Answers key look-ups from a table with one key scan result for each of the 256 byte values, and
 * records the events it is sent. The table is read forwards to find the key of a character and
 * searched backwards to find the character of a key. Caps Lock changes only the forward look-up,
 * and only for ASCII letters. Key and mouse events go into one list in the order they arrive, and
 * the observer is told after each.
 */
#include "playback/backends/RecorderKeyboard.h"

#include "playback/KeyPositions.h"
#include "playback/held/CapsLock.h"

#include <algorithm>

#include <string_view>

namespace playback {
namespace {

// One row of the US English layout: the characters of its keys without and with
// Shift, and the virtual key of each.
struct LayoutRow {
    // Index i is the same key in all three fields, so both strings must be equally long, with 13
    // characters at most. A shorter row leaves zeros at the end of keys, which the loop over plain
    // does not reach.
    std::string_view plain;
    std::string_view shifted;
    std::array<std::uint8_t, 13> keys;
};

constexpr std::array<LayoutRow, 4> kUsRows{{
    {"`1234567890-=", "~!@#$%^&*()_+", {0xC0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0xBD, 0xBB}},
    {"qwertyuiop[]\\", "QWERTYUIOP{}|", {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD, 0xDC}},
    {"asdfghjkl;'", "ASDFGHJKL:\"", {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE}},
    {"zxcvbnm,./", "ZXCVBNM<>?", {'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBF}},
}};

} // namespace

RecorderKeyboard::Layout RecorderKeyboard::usEnglish()
{
    Layout layout;
    layout.fill(-1);
    for (const auto &row : kUsRows) {
        for (std::size_t i = 0; i < row.plain.size(); ++i) {
            layout[static_cast<unsigned char>(row.plain[i])] = row.keys[i];
            layout[static_cast<unsigned char>(row.shifted[i])] = static_cast<std::int16_t>(kShiftBit | row.keys[i]);
        }
    }
    layout[' '] = 0x20;
    layout['\r'] = 0x0D;
    layout['\t'] = 0x09;
    layout['\b'] = 0x08;
    layout[0x1B] = 0x1B;
    return layout;
}

RecorderKeyboard::RecorderKeyboard(Layout layout) : m_layout(layout) {}

std::int16_t RecorderKeyboard::vkKeyScan(unsigned char ansiByte)
{
    const std::int16_t k = m_layout[ansiByte];
    if (!m_capsLock)
        return k;
    unsigned char other = 0;
    if (ansiByte >= 'a' && ansiByte <= 'z')
        other = static_cast<unsigned char>(ansiByte - 32);
    else if (ansiByte >= 'A' && ansiByte <= 'Z')
        other = static_cast<unsigned char>(ansiByte + 32);
    return other ? keyScanUnderCapsLock(k, m_layout[other]) : k;
}

bool RecorderKeyboard::isDeadKey(std::int16_t keyScan)
{
    return std::find(m_deadKeys.begin(), m_deadKeys.end(), keyScan) != m_deadKeys.end();
}

unsigned RecorderKeyboard::mapVirtualKey(unsigned virtualKey, unsigned mapType)
{
    // Without this test the cast below would cut 0x141 down to 0x41 and answer for the A key.
    if (virtualKey > 255)
        return 0;
    if (mapType == kVirtualKeyToScanCode) {
        // The left keys lie two codes apart and the general ones one apart, so half the distance
        // is the offset: left Ctrl, 0xA2, gives 0x10 + 2 / 2 = 0x11.
        if (virtualKey == kVkLeftShift || virtualKey == kVkLeftControl || virtualKey == kVkLeftMenu)
            virtualKey = kVkShift + (virtualKey - kVkLeftShift) / 2; // the left keys are the US modifier keys
        const auto position = keyPositionByUsVirtualKey(static_cast<std::uint8_t>(virtualKey));
        return position ? position->scanCode : 0;
    }
    if (mapType != kVirtualKeyToChar)
        return 0;
    if (virtualKey >= 0x60 && virtualKey <= 0x69) // the number pad's digits
        return '0' + (virtualKey - 0x60);
    constexpr std::string_view kPadOperators = "*+,-./"; // VK_MULTIPLY .. VK_DIVIDE
    if (virtualKey >= 0x6A && virtualKey <= 0x6F)
        return static_cast<unsigned char>(kPadOperators[virtualKey - 0x6A]);
    // A bare key code has no Shift bit, so only unshifted entries match: '1' is found, '!' is not.
    for (unsigned b = 0; b < 256; ++b) {
        if (m_layout[b] == static_cast<std::int16_t>(virtualKey))
            return (b >= 'a' && b <= 'z') ? b - 32 : b; // letters map to their capital
    }
    return 0;
}

void RecorderKeyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                                  std::uintptr_t extraInfo)
{
    const KeyEvent event{virtualKey, scanCode, flags, extraInfo};
    // Stored first, so the observer finds the event in events(). It is handed the local copy,
    // which stays valid even if it clears the list.
    m_events.push_back(event);
    if (m_observer)
        m_observer(event);
}

void RecorderKeyboard::mouseEvent(std::uint8_t button, bool down)
{
    keybdEvent(button, 0, kMouseEvent | (down ? 0 : kKeyUp), 0);
}

} // namespace playback
