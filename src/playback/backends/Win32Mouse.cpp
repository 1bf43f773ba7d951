// The mouse of a Windows desktop: SendInput's mouse input, at the pointer's
// place, for the window under it. Buttons come numbered as X numbers them.
#include "playback/backends/Win32Keyboard.h"

#include <windows.h>

namespace playback {

void Win32Keyboard::mouseEvent(std::uint8_t button, bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    switch (button) {
    case 1:
        input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        break;
    case 2:
        input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
        break;
    case 3:
        input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
        break;
    case 4:
    case 5:
        if (!down)
            return;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        input.mi.mouseData = static_cast<DWORD>(button == 4 ? WHEEL_DELTA : -WHEEL_DELTA);
        break;
    default:
        return;
    }
    SendInput(1, &input, sizeof input);
}

} // namespace playback
