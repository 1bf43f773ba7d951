// A Win32 window that looks at the keyboard the way many games do: once a frame
// it asks for every key's state (GetAsyncKeyState), and reacts to nothing else.
//   KeyPoller RATE FILE   polls RATE times a second on a fixed grid
// It writes "ready" to FILE once it polls, then one line each time the keys
// down differ from the poll before: their virtual-key codes in hex, sorted,
// joined by "+", or "-" for none. The generic Shift, Ctrl and Alt stand for
// their left and right keys. Once FILE.stop exists it writes "gap N", the
// longest time in ms between two of its polls, and exits.
//
// The polls take turns on four threads: wine keeps a thread's view of the keys
// that were up for 50 ms before it asks again, which would make a poll 30 times
// a second see the keyboard only every 67 ms. Windows has no such delay; a
// thread whose last poll is older asks for the whole keyboard at once.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string keysDown()
{
    std::string line;
    for (int vk = 0x08; vk < 0xFF; ++vk) {
        if (vk >= VK_LSHIFT && vk <= VK_RMENU)
            continue;
        if (!(GetAsyncKeyState(vk) & 0x8000))
            continue;
        char code[8];
        std::snprintf(code, sizeof code, "%02X", vk);
        line += (line.empty() ? "" : "+") + std::string(code);
    }
    return line.empty() ? "-" : line;
}

// Threads that take turns at the polls, each waking for every fourth: each then
// asks the wine server afresh, 67 ms or more after its last poll.
class PollThreads {
public:
    PollThreads()
    {
        for (Turn &turn : m_turns) {
            turn.go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            turn.done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            CreateThread(nullptr, 0, run, &turn, 0, nullptr);
        }
    }
    std::string poll()
    {
        Turn &turn = m_turns[m_next++ % 4];
        SetEvent(turn.go);
        WaitForSingleObject(turn.done, INFINITE);
        return turn.keys;
    }

private:
    struct Turn {
        HANDLE go = nullptr;
        HANDLE done = nullptr;
        std::string keys;
    };
    static DWORD WINAPI run(void *data)
    {
        Turn &turn = *static_cast<Turn *>(data);
        for (;;) {
            WaitForSingleObject(turn.go, INFINITE);
            turn.keys = keysDown();
            SetEvent(turn.done);
        }
    }
    Turn m_turns[4];
    unsigned m_next = 0;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int)
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(arguments, &argc);
    if (!argv || argc < 2)
        return 2;
    const int rate = static_cast<int>(std::wcstol(argv[0], nullptr, 10));
    const std::wstring file = argv[1];
    const std::wstring stop = file + L".stop";
    std::FILE *log = _wfopen(file.c_str(), L"wb");
    if (rate <= 0 || !log)
        return 2;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"KeyPoller";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE, L"KeyPoller", L"key-poller", WS_OVERLAPPEDWINDOW, 400, 50, 200, 100,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 3;
    ShowWindow(window, SW_SHOWNOACTIVATE);

    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const double period = 1000.0 / rate;
    PollThreads threads;
    std::string last = threads.poll();
    std::fprintf(log, "ready\n%s\n", last.c_str());
    std::fflush(log);
    double previous = 0, longestGap = 0;
    for (long poll = 1; GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES; ++poll) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        for (;;) { // to the next point of the grid
            QueryPerformanceCounter(&now);
            const double elapsed = 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
            if (elapsed >= poll * period)
                break;
            Sleep(static_cast<DWORD>(poll * period - elapsed > 2 ? poll * period - elapsed - 1 : 0));
        }
        const std::string keys = threads.poll();
        QueryPerformanceCounter(&now);
        const double elapsed = 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        if (elapsed - previous > longestGap)
            longestGap = elapsed - previous;
        previous = elapsed;
        if (keys != last) {
            std::fprintf(log, "%s\n", keys.c_str());
            std::fflush(log);
            last = keys;
        }
    }
    std::fprintf(log, "gap %.0f\n", longestGap);
    std::fclose(log);
    return 0;
}
