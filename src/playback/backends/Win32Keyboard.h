#pragma once
// The keyboard of a Windows desktop, through user32. While Caps Lock is on
// (GetKeyState), VkKeyScanA's Shift is turned around where ToUnicodeEx says the
// lock would change the character; ToUnicodeEx also tells dead keys.

#include "playback/Keyboard.h"

namespace playback {

class Win32Keyboard : public Keyboard {
public:
    std::int16_t vkKeyScan(unsigned char ansiByte) override;
    std::int16_t vkKeyScanUnlocked(unsigned char ansiByte) override;
    bool isDeadKey(std::int16_t keyScan) override;
    unsigned mapVirtualKey(unsigned virtualKey, unsigned mapType) override;
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
    // SendInput's mouse input (backends/Win32Mouse.cpp).
    void mouseEvent(std::uint8_t button, bool down) override;
};

} // namespace playback
