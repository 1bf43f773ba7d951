// Brings a program's window to the foreground, as a click on it would, and
// then types keys into it:  Activate TITLE [KEY...]
// KEY is one character, "alt+" or "ctrl+" and one character (a menu's access
// key, a shortcut), or "esc", "tab", "down", "menu" (the context-menu key).
// Exits 1 when no visible window has that title or it did not come to the front.
#include <windows.h>

#include <string>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK findTopLevel(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    wchar_t text[512];
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 512) > 0 && search->title == text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void key(BYTE virtualKey, bool down)
{
    keybd_event(virtualKey, BYTE(MapVirtualKeyW(virtualKey, 0)), down ? 0 : KEYEVENTF_KEYUP, 0);
}

void type(const std::wstring &token)
{
    const struct {
        const wchar_t *name;
        BYTE virtualKey;
    } named[] = {{L"esc", VK_ESCAPE}, {L"tab", VK_TAB}, {L"down", VK_DOWN}, {L"menu", VK_APPS}};
    for (const auto &n : named) {
        if (token == n.name) {
            key(n.virtualKey, true);
            key(n.virtualKey, false);
            Sleep(500);
            return;
        }
    }
    const bool alt = token.rfind(L"alt+", 0) == 0;
    const bool ctrl = token.rfind(L"ctrl+", 0) == 0;
    const BYTE modifier = alt ? VK_MENU : VK_CONTROL;
    const wchar_t character = alt ? token[4] : ctrl ? token[5] : token[0];
    const BYTE virtualKey = BYTE(VkKeyScanW(character) & 0xFF);
    if (alt || ctrl)
        key(modifier, true);
    key(virtualKey, true);
    key(virtualKey, false);
    if (alt || ctrl)
        key(modifier, false);
    Sleep(500); // a menu opens before the next key
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    Search search{argv[1]};
    for (int i = 0; i < 100 && !search.found; ++i) {
        EnumWindows(findTopLevel, LPARAM(&search));
        if (!search.found)
            Sleep(100);
    }
    if (!search.found)
        return 1;
    for (int i = 0; i < 100 && GetForegroundWindow() != search.found; ++i) {
        SetForegroundWindow(search.found);
        Sleep(100);
    }
    if (GetForegroundWindow() != search.found)
        return 1;
    for (int i = 2; i < argc; ++i)
        type(argv[i]);
    return 0;
}
