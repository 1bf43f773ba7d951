#include "playback/backends/Win32Keyboard.h"

#include "common/AnsiCodec.h"
#include "playback/PlatformKeyboard.h"
#include "playback/held/CapsLock.h"

#include <windows.h>

#include <cstdint>

namespace playback {
namespace {

bool capsLockOn()
{
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

// The code page byte of the character's other case, 0 for a character without one.
unsigned char otherCase(unsigned char ansiByte)
{
    WCHAR c = static_cast<WCHAR>(ansi::toWide(ansiByte));
    if (IsCharUpperW(c))
        CharLowerBuffW(&c, 1);
    else if (IsCharLowerW(c))
        CharUpperBuffW(&c, 1);
    else
        return 0;
    const auto other = ansi::fromWide(static_cast<char16_t>(c));
    return other && *other != ansiByte ? *other : 0;
}

// The one character that the key types with the shift state of a key scan result
// (a dead key: the character it stands for), 0 for none or more than one.
WCHAR typed(std::int16_t keyScan, bool capsLock, bool *dead = nullptr)
{
    const UINT vk = static_cast<UINT>(keyScan & 0xFF);
    BYTE state[256] = {};
    if (keyScan & kShiftBit)
        state[VK_SHIFT] = 0x80;
    if (keyScan & kCtrlBit)
        state[VK_CONTROL] = 0x80;
    if (keyScan & kAltBit)
        state[VK_MENU] = 0x80;
    if (capsLock)
        state[VK_CAPITAL] = 0x01;
    const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    const HKL layout = GetKeyboardLayout(0);
    WCHAR text[8] = {};
    // Flag 4 leaves the keyboard state alone. Where Windows does not know the flag,
    // a dead key stays in this thread's state, and a second call takes it out.
    const int count = ToUnicodeEx(vk, scan, state, text, 8, 4, layout);
    if (count < 0) {
        WCHAR again[8];
        ToUnicodeEx(vk, scan, state, again, 8, 4, layout);
    }
    if (dead)
        *dead = count < 0;
    return count == 1 || count < 0 ? text[0] : 0;
}

} // namespace

std::int16_t Win32Keyboard::vkKeyScan(unsigned char ansiByte)
{
    const auto k = static_cast<std::int16_t>(VkKeyScanA(static_cast<CHAR>(ansiByte)));
    if (k == 0 || k == -1 || !capsLockOn())
        return k;
    // The layout says what each key types under Caps Lock: letters, the keys of
    // layouts where it locks more than letters, keys that it gives a third character.
    const WCHAR wanted = static_cast<WCHAR>(ansi::toWide(ansiByte));
    const auto turned = static_cast<std::int16_t>(k ^ kShiftBit);
    if (typed(k, true) == wanted)
        return k;
    if (typed(turned, true) == wanted)
        return turned;
    const unsigned char other = otherCase(ansiByte);
    return other ? keyScanUnderCapsLock(k, static_cast<std::int16_t>(VkKeyScanA(static_cast<CHAR>(other)))) : k;
}

std::int16_t Win32Keyboard::vkKeyScanUnlocked(unsigned char ansiByte)
{
    return static_cast<std::int16_t>(VkKeyScanA(static_cast<CHAR>(ansiByte)));
}

bool Win32Keyboard::isDeadKey(std::int16_t keyScan)
{
    bool dead = false;
    typed(keyScan, capsLockOn(), &dead);
    return dead;
}

unsigned Win32Keyboard::mapVirtualKey(unsigned virtualKey, unsigned mapType)
{
    return MapVirtualKeyA(virtualKey, mapType);
}

void Win32Keyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                               std::uintptr_t extraInfo)
{
    keybd_event(virtualKey, scanCode, static_cast<DWORD>(flags), static_cast<ULONG_PTR>(extraInfo));
}

std::unique_ptr<Keyboard> openPlatformKeyboard(std::string &)
{
    return std::make_unique<Win32Keyboard>();
}

// Windows keeps no list of the keys a program synthesised; the keys a killed
// run left down are those its file in the data folder names.
void releaseSynthesisedKeys() {}

// Caps Lock is never turned off here: the Shift is turned around instead.
void keepLocksOffIn(const std::string &) {}
void restoreLocksLeftOff(const std::string &) {}

} // namespace playback
