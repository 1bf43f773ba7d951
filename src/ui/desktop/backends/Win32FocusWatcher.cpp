// The focused program on Windows: a WinEvent hook for the foreground window;
// the program is named by the window's class and its executable's file name.
#include "ui/desktop/FocusWatcher.h"

#include <QFileInfo>

#include <windows.h>

namespace {

// start() installs the hook once; each event then goes from the static callback through s_active
// to report(), which drops repeats and emits the names. As s_active is a single slot, one watcher
// at a time receives the events.
class Win32FocusWatcher : public FocusWatcher {
public:
    ~Win32FocusWatcher() override
    {
        if (m_hook)
            UnhookWinEvent(m_hook);
        if (s_active == this)
            s_active = nullptr;
    }

    bool start() override
    {
        if (!m_hook) {
            // Set before the hook is installed, because the callback has no other way to find its
            // object.
            s_active = this;
            // Out of context means that Windows calls back on the thread that installed the hook,
            // while that thread fetches messages, so it needs a running message loop. Windows of
            // this process raise no event here.
            m_hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, onForeground, 0, 0,
                                     WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
            if (!m_hook) {
                s_active = nullptr;
                return false;
            }
        }
        // The hook tells only of changes, so the window already in front is reported here, also
        // when start() is called again.
        report(GetForegroundWindow());
        return true;
    }

    QStringList focusedProgram() override { return namesOf(GetForegroundWindow()); }

private:
    static void CALLBACK onForeground(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD)
    {
        if (s_active)
            s_active->report(window);
    }

    void report(HWND window)
    {
        // Going back to the window reported last emits nothing, for instance after a visit to one
        // of this process's own windows, which the hook skips.
        if (!window || window == m_lastWindow)
            return;
        m_lastWindow = window;
        const QStringList names = namesOf(window);
        if (!names.isEmpty())
            emit focusChanged(names);
    }

    static QStringList namesOf(HWND window)
    {
        // The class comes first, then the executable; either is left out when it cannot be read,
        // so the list may have two, one or no names.
        QStringList names;
        if (!window)
            return names;
        wchar_t className[256] = {};
        if (GetClassNameW(window, className, 256) > 0)
            names << QString::fromWCharArray(className);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        // The limited right is enough for reading the image path, and Windows grants it for more
        // processes than the full query right.
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
            wchar_t path[MAX_PATH] = {};
            DWORD size = MAX_PATH;
            // size goes in as the room in characters and comes back as the length without the
            // closing zero.
            if (QueryFullProcessImageNameW(process, 0, path, &size))
                names << QFileInfo(QString::fromWCharArray(path, static_cast<int>(size))).fileName();
            CloseHandle(process);
        }
        return names;
    }

    static inline Win32FocusWatcher *s_active = nullptr;
    HWINEVENTHOOK m_hook = nullptr;
    HWND m_lastWindow = nullptr;
};

} // namespace

std::unique_ptr<FocusWatcher> createFocusWatcher()
{
    return std::make_unique<Win32FocusWatcher>();
}
