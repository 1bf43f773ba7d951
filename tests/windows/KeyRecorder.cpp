// A plain Win32 window that takes the keyboard focus when it starts and records
// every key message it receives, one line each, to the file named by its
// argument:  "down 41" / "up 41" (virtual-key code in hex, "sys" for
// WM_SYSKEYDOWN / WM_SYSKEYUP) and "char 0041" (the UTF-16 code of WM_CHAR);
// and its mouse messages: "mouse left down" ... "mouse middle up" (" ctrl"
// after it while Ctrl is down), and
// "wheel 120" / "wheel -120" (the wheel's turn).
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
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
        const bool right = message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
        const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
        std::fprintf(g_log, "mouse %s %s%s\n",
                     left    ? "left"
                     : right ? "right"
                             : "middle",
                     down ? "down" : "up", (wParam & MK_CONTROL) ? " ctrl" : "");
        std::fflush(g_log);
        return 0;
    }
    case WM_MOUSEWHEEL:
        std::fprintf(g_log, "wheel %d\n", int(GET_WHEEL_DELTA_WPARAM(wParam)));
        std::fflush(g_log);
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
