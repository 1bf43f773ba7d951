// Types its first argument into the focused window through the Windows keyboard,
// after a pause that leaves time to focus the target:  TypeThrough "Hello¬cr" [ms]
#include "playback/PlayCommand.h"
#include "playback/backends/Win32Keyboard.h"

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

class MessageLoopPacing : public playback::Pacing {
public:
    void yield() override
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void wait(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
};

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: TypeThrough COMMAND [DELAY_MS]\n");
        return 2;
    }
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::u16string command(reinterpret_cast<const char16_t *>(argv[1]));
    Sleep(argc > 2 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 3000);
    playback::Win32Keyboard keyboard;
    MessageLoopPacing pacing;
    PlayCommand(command, keyboard, pacing);
    return 0;
}
