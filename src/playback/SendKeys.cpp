#include "playback/SendKeys.h"

#include "common/AnsiCodec.h"

namespace SendKeys {
namespace {

using playback::Keyboard;

// A key that yields no character is sent as an extended key.
std::uint32_t extendedFlag(Keyboard &keyboard, std::uint8_t vk)
{
    return keyboard.mapVirtualKey(vk, playback::kVirtualKeyToChar) == 0 ? playback::kExtendedKey : 0;
}

std::uint8_t scanCode(Keyboard &keyboard, std::uint8_t vk)
{
    return static_cast<std::uint8_t>(keyboard.mapVirtualKey(vk, playback::kVirtualKeyToScanCode) & 0xFF);
}

void modifiers(Keyboard &keyboard, std::int16_t k, std::uint32_t flags)
{
    if (k & playback::kShiftBit)
        keyboard.keybdEvent(playback::kVkShift, 0, flags, 0);
    if (k & playback::kCtrlBit)
        keyboard.keybdEvent(playback::kVkControl, 0, flags, 0);
    if (k & playback::kAltBit)
        keyboard.keybdEvent(playback::kVkMenu, 0, flags, 0);
}

void tap(Keyboard &keyboard, std::int16_t k)
{
    const auto vk = static_cast<std::uint8_t>(k & 0xFF);
    const std::uint32_t ext = extendedFlag(keyboard, vk);
    const std::uint8_t scan = scanCode(keyboard, vk);

    modifiers(keyboard, k, 0);
    keyboard.keybdEvent(vk, scan, ext, 0);
    keyboard.keybdEvent(vk, scan, ext + playback::kKeyUp, 0);
    // Released in the order they were pressed, as the key synthesis always has.
    modifiers(keyboard, k, playback::kKeyUp);
}

bool typeable(std::int16_t k)
{
    return k != 0 && k != -1;
}

} // namespace

void SendChar(Keyboard &keyboard, char16_t character)
{
    const auto code = ansi::fromWide(character);
    if (!code)
        return;
    const std::int16_t k = keyboard.vkKeyScan(*code);
    if (!typeable(k))
        return;
    // A dead key gives its own character once Space follows it.
    std::int16_t space = 0;
    if (keyboard.isDeadKey(k) && !typeable(space = keyboard.vkKeyScan(' ')))
        return;
    tap(keyboard, k);
    if (space)
        tap(keyboard, space);
}

void SendVirtualKey(Keyboard &keyboard, int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    const auto vk = static_cast<std::uint8_t>(virtualKey);
    const std::uint32_t ext = extendedFlag(keyboard, vk);
    const std::uint8_t scan = scanCode(keyboard, vk);
    keyboard.keybdEvent(vk, scan, ext, 0);
    keyboard.keybdEvent(vk, scan, ext + playback::kKeyUp, 0);
}

} // namespace SendKeys
