// Reads the message boxes a program shows, as a user sees them:
//   BoxReader TITLE SECONDS [owned]
// waits up to SECONDS for a visible top-level window titled TITLE (with "owned",
// only one that belongs to another window, as a program's message box does,
// and not the program's main window of the same title) and prints,
// in UTF-8, "windows N" (how many such windows there are), then the title and
// every text of the box: the texts of its child controls and, for a Qt box
// that has none, what Ctrl+C copies to the clipboard. Exits 1 when no box came.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring title;
    bool owned = false;
    std::vector<HWND> found;
};

BOOL CALLBACK collectTopLevel(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t text[512];
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 512) > 0 && search->title == text &&
        (!search->owned || GetWindow(window, GW_OWNER)))
        search->found.push_back(window);
    return TRUE;
}

void print(const char *label, const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    std::printf("%s %s\n", label, utf8.c_str());
}

std::wstring windowText(HWND window)
{
    const int length = int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(size_t(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, WPARAM(length + 1), LPARAM(text.data()));
    text.resize(size_t(length));
    return text;
}

BOOL CALLBACK printChild(HWND child, LPARAM)
{
    const std::wstring text = windowText(child);
    if (!text.empty())
        print("text", text);
    return TRUE;
}

std::wstring clipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void tap(BYTE key, bool down)
{
    keybd_event(key, BYTE(MapVirtualKeyW(key, 0)), down ? 0 : KEYEVENTF_KEYUP, 0);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    Search search{argv[1], argc > 3 && std::wstring(argv[3]) == L"owned", {}};
    const DWORD deadline = GetTickCount() + DWORD(_wtoi(argv[2])) * 1000;
    // A window that is gone again half a second later (a closing menu of the
    // same title) was no box: wait on for one that stays.
    do {
        search.found.clear();
        while (search.found.empty() && GetTickCount() < deadline) {
            Sleep(100);
            EnumWindows(collectTopLevel, LPARAM(&search));
        }
        if (search.found.empty())
            break;
        Sleep(500); // a second box would be up by now
        search.found.clear();
        EnumWindows(collectTopLevel, LPARAM(&search));
    } while (search.found.empty() && GetTickCount() < deadline);
    if (search.found.empty()) {
        std::printf("windows 0\n");
        return 1;
    }
    std::printf("windows %d\n", int(search.found.size()));
    HWND box = search.found.front();
    print("title", windowText(box));
    EnumChildWindows(box, printChild, 0);

    // A Qt message box draws its texts itself; it copies them on Ctrl+C.
    const DWORD before = GetClipboardSequenceNumber();
    SetForegroundWindow(box);
    Sleep(300);
    tap(VK_CONTROL, true);
    tap('C', true);
    tap('C', false);
    tap(VK_CONTROL, false);
    for (int i = 0; i < 50 && GetClipboardSequenceNumber() == before; ++i)
        Sleep(100);
    if (GetClipboardSequenceNumber() != before)
        print("clipboard", clipboardText());
    std::fflush(stdout);
    return 0;
}
