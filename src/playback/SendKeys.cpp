/*
 * Turns a character or a virtual-key code into key events and sends them. A character goes to its
 * code page byte, then to a key scan result holding key and shift state, which keyStroke() splits
 * into a press half and a release half. SendChar and SendVirtualKey play both halves at once,
 * while a caller that holds keys can take the Stroke and send the halves itself. A stroke is built
 * completely before its first event goes out, so a failed lookup leaves nothing half sent.
 */
#include "playback/SendKeys.h"

#include "common/AnsiCodec.h"

namespace SendKeys {
namespace {

using playback::Keyboard;
using playback::KeyEvent;

// A key that yields no character is sent as an extended key.
std::uint32_t extendedFlag(Keyboard &keyboard, std::uint8_t vk)
{
    return keyboard.mapVirtualKey(vk, playback::kVirtualKeyToChar) == 0 ? playback::kExtendedKey : 0;
}

std::uint8_t scanCode(Keyboard &keyboard, std::uint8_t vk)
{
    return static_cast<std::uint8_t>(keyboard.mapVirtualKey(vk, playback::kVirtualKeyToScanCode) & 0xFF);
}

// Serves both halves of a stroke: flags is 0 for the press and kKeyUp for the release, and the
// order is the same in both.
void modifiers(std::vector<KeyEvent> &events, std::int16_t k, std::uint32_t flags)
{
    if (k & playback::kShiftBit)
        events.push_back({playback::kVkShift, 0, flags, 0});
    if (k & playback::kCtrlBit)
        events.push_back({playback::kVkControl, 0, flags, 0});
    if (k & playback::kAltBit)
        events.push_back({playback::kVkMenu, 0, flags, 0});
}

// The key of a key scan result with the modifiers it needs, split at the key's release.
Stroke keyStroke(Keyboard &keyboard, std::int16_t k)
{
    // The low byte is the key, the bits above it the shift state. For a capital A typed with
    // Shift, press becomes Shift, A and release becomes A, Shift.
    const auto vk = static_cast<std::uint8_t>(k & 0xFF);
    const std::uint32_t ext = extendedFlag(keyboard, vk);
    const std::uint8_t scan = scanCode(keyboard, vk);
    Stroke stroke;
    modifiers(stroke.press, k, 0);
    stroke.press.push_back({vk, scan, ext, 0});
    stroke.release.push_back({vk, scan, ext + playback::kKeyUp, 0});
    // Released in the order they were pressed, as the key synthesis always has.
    modifiers(stroke.release, k, playback::kKeyUp);
    return stroke;
}

// -1 is the key scan's answer for a character that no key types; 0 names no key and is refused as
// well.
bool typeable(std::int16_t k)
{
    return k != 0 && k != -1;
}

} // namespace

void send(Keyboard &keyboard, const std::vector<KeyEvent> &events)
{
    for (const KeyEvent &e : events) {
        // A mouse event carries its code in virtualKey and shares the kKeyUp flag, which is turned
        // round here because mouseEvent takes true for down.
        if (e.flags & playback::kMouseEvent)
            keyboard.mouseEvent(e.virtualKey, !(e.flags & playback::kKeyUp));
        else
            keyboard.keybdEvent(e.virtualKey, e.scanCode, e.flags, e.extraInfo);
    }
}

std::optional<Stroke> charStroke(Keyboard &keyboard, char16_t character, bool chord)
{
    const auto code = ansi::fromWide(character);
    if (!code)
        return std::nullopt;
    // A chord asks for the shift state with no lock on, so Caps Lock does not change which
    // modifiers the character brings along.
    const std::int16_t k = chord ? keyboard.vkKeyScanUnlocked(*code) : keyboard.vkKeyScan(*code);
    if (!typeable(k))
        return std::nullopt;
    Stroke stroke = keyStroke(keyboard, k);
    // A dead key gives its own character once Space follows it.
    if (!chord && keyboard.isDeadKey(k)) {
        // Space is looked up in the layout like any character. If it cannot be typed the whole
        // stroke is dropped, since the dead key alone would stay pending and alter the next
        // character.
        const std::int16_t space = keyboard.vkKeyScan(' ');
        if (!typeable(space))
            return std::nullopt;
        stroke.then.push_back(keyStroke(keyboard, space));
    }
    return stroke;
}

std::optional<Stroke> virtualKeyStroke(Keyboard &keyboard, int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return std::nullopt;
    // A value of 0 to 255 has no shift bits, so keyStroke() adds no modifiers: 112 gives just key
    // 0x70 down and up.
    return keyStroke(keyboard, static_cast<std::int16_t>(virtualKey));
}

Stroke modifierStroke(Keyboard &keyboard, std::uint8_t virtualKey)
{
    // Set by hand rather than through extendedFlag(), which would also mark Shift, Ctrl and Alt
    // because they yield no character; an extended Ctrl or Alt is the right-hand key.
    const std::uint32_t ext = virtualKey == playback::kVkLeftWindows ? playback::kExtendedKey : 0;
    const std::uint8_t scan = scanCode(keyboard, virtualKey);
    return {{{virtualKey, scan, ext, 0}}, {{virtualKey, scan, ext + playback::kKeyUp, 0}}, {}};
}

void sendWhole(Keyboard &keyboard, const Stroke &stroke)
{
    send(keyboard, stroke.press);
    send(keyboard, stroke.release);
    // Follow-up taps start after the main key and its modifiers are up, so a Shift needed by a
    // dead key does not reach the Space.
    for (const Stroke &next : stroke.then)
        sendWhole(keyboard, next);
}

void SendChar(Keyboard &keyboard, char16_t character)
{
    if (const auto stroke = charStroke(keyboard, character, false))
        sendWhole(keyboard, *stroke);
}

void SendVirtualKey(Keyboard &keyboard, int virtualKey)
{
    if (const auto stroke = virtualKeyStroke(keyboard, virtualKey))
        sendWhole(keyboard, *stroke);
}

} // namespace SendKeys
