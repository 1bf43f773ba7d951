// The listening key on Windows: RegisterHotKey when only presses matter, a
// low-level keyboard hook when the key is held (push to talk). Either way the
// key never reaches the focused program.
#include "ui/desktop/GlobalHotkey.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace {

// Each taker of a key has a hot-key number of its own.
int nextHotkeyId = 0x7e11;

// Must be created after the application object, and grab() called on a thread that handles
// messages: WM_HOTKEY is posted to the thread that registered the key, and Windows calls the hook
// on the thread that set it.
class Win32GlobalHotkey : public GlobalHotkey, public QAbstractNativeEventFilter {
public:
    Win32GlobalHotkey() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~Win32GlobalHotkey() override
    {
        release();
        // The application object may be gone before this one is.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    QString grab(const NamedKey &key, bool hold) override
    {
        release();
        m_vk = key.windowsVirtualKey;
        m_down = false;
        if (hold) {
            // Set before the hook, since onKey is static and finds its object only through
            // s_active.
            s_active = this;
            m_hook = SetWindowsHookExW(WH_KEYBOARD_LL, onKey, GetModuleHandleW(nullptr), 0);
            if (!m_hook) {
                s_active = nullptr;
                return QStringLiteral("The %1 key could not be watched (error %2).")
                    .arg(QLatin1String(key.name))
                    .arg(GetLastError());
            }
            return {};
        }
        // MOD_NOREPEAT keeps a held key from sending further WM_HOTKEY messages. On failure
        // m_registered stays false, so release() does not unregister a key that was never taken.
        if (!RegisterHotKey(nullptr, m_id, MOD_NOREPEAT, static_cast<UINT>(m_vk)))
            return QStringLiteral("Another program already uses the %1 key.").arg(QLatin1String(key.name));
        m_registered = true;
        return {};
    }

    void release() override
    {
        if (m_registered)
            UnregisterHotKey(nullptr, m_id);
        m_registered = false;
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        m_hook = nullptr;
        // Another object may have become the active one since; its pointer is then left alone.
        if (s_active == this)
            s_active = nullptr;
        m_down = false;
    }

    // A hot key fires for synthesised presses too; the hook passes them by itself.
    void suspend() override
    {
        // m_registered stays true, which is how resume() knows to register the key again.
        if (m_registered)
            UnregisterHotKey(nullptr, m_id);
    }
    void resume() override
    {
        if (m_registered)
            RegisterHotKey(nullptr, m_id, MOD_NOREPEAT, static_cast<UINT>(m_vk));
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const MSG *msg = static_cast<const MSG *>(message);
        // Another taker's hot-key messages can come through this filter too, so the number must
        // match as well.
        if (m_registered && msg->message == WM_HOTKEY && msg->wParam == WPARAM(m_id)) {
            emit pressed();
            return true;
        }
        return false;
    }

private:
    static LRESULT CALLBACK onKey(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && s_active) {
            const auto *key = reinterpret_cast<const KBDLLHOOKSTRUCT *>(lParam);
            if (static_cast<int>(key->vkCode) == s_active->m_vk && !(key->flags & LLKHF_INJECTED)) {
                const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
                Win32GlobalHotkey *self = s_active;
                // Auto-repeat sends more downs: down, down, down, up gives one pressed() and one
                // released(). An up with no down seen before it emits nothing.
                if (down && !self->m_down) {
                    self->m_down = true;
                    // Queued, so that the hook returns at once: Windows holds up keyboard input
                    // until it does, and whatever is connected to pressed() may take long.
                    QMetaObject::invokeMethod(
                        self, [self] { emit self->pressed(); }, Qt::QueuedConnection);
                } else if (!down && self->m_down) {
                    self->m_down = false;
                    QMetaObject::invokeMethod(
                        self, [self] { emit self->released(); }, Qt::QueuedConnection);
                }
                return 1; // swallowed: the focused program never sees it
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline Win32GlobalHotkey *s_active = nullptr;
    // Fixed for the object's life, so that registering and unregistering name the same hot key.
    const int m_id = nextHotkeyId++;
    int m_vk = 0;
    bool m_down = false;
    bool m_registered = false;
    HHOOK m_hook = nullptr;
};

} // namespace

std::unique_ptr<GlobalHotkey> createGlobalHotkey()
{
    return std::make_unique<Win32GlobalHotkey>();
}
