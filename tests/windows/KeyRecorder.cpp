// A plain Win32 window that takes the keyboard focus when it starts and records
// every key message it receives, one line each, to the file named by its
// argument:  "down 41" / "up 41" (virtual-key code in hex, "sys" for
// WM_SYSKEYDOWN / WM_SYSKEYUP) and "char 0041" (the UTF-16 code of WM_CHAR).
#include <windows.h>

#include <cstdio>

namespace {

std::FILE *g_log = nullptr;

void record(const char *kind, unsigned value, int width)
{
    std::fprintf(g_log, "%s %0*X\n", kind, width, value);
    std::fflush(g_log);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        record("down", unsigned(wParam), 2);
        return 0;
    case WM_KEYUP:
        record("up", unsigned(wParam), 2);
        return 0;
    case WM_SYSKEYDOWN:
        record("sysdown", unsigned(wParam), 2);
        return 0;
    case WM_SYSKEYUP:
        record("sysup", unsigned(wParam), 2);
        return 0;
    case WM_CHAR:
        record("char", unsigned(wParam), 4);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int)
{
    g_log = _wfopen(arguments, L"wb"); // lines end in LF alone
    if (!g_log)
        return 2;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"KeyRecorder";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"KeyRecorder", L"key-recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                nullptr, nullptr, instance, nullptr);
    if (!window)
        return 3;
    SetForegroundWindow(window);
    SetFocus(window);
    std::fprintf(g_log, "ready\n");
    std::fflush(g_log);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::fclose(g_log);
    return 0;
}
