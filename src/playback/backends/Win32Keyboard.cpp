#include "playback/backends/Win32Keyboard.h"

#include "playback/PlatformKeyboard.h"

#include <windows.h>

namespace playback {

std::int16_t Win32Keyboard::vkKeyScan(unsigned char ansiByte)
{
    return static_cast<std::int16_t>(VkKeyScanA(static_cast<CHAR>(ansiByte)));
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

} // namespace playback
