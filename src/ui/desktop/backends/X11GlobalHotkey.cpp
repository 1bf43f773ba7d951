// The listening key on X11: a passive grab of the key on the root window,
// on a connection of its own, for every state of Caps Lock and Num Lock. The
// grab takes the press from the focused program; it is given up at once, so
// that the keys Tellwick types while the key is held reach that program, and
// the release is seen as an XInput 2 raw event, which no grab or focus hides.
#include "ui/desktop/GlobalHotkey.h"

#include "common/ExitActions.h"

#include <QFile>
#include <QSocketNotifier>

// Xlib last: its macros (Status, None, ...) clash with Qt's headers.
#include "ui/desktop/backends/X11ErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <vector>

namespace {

class X11GlobalHotkey : public GlobalHotkey {
public:
    X11GlobalHotkey() = default;
    ~X11GlobalHotkey() override
    {
        release();
        if (m_display)
            XCloseDisplay(m_display);
    }

    QString grab(const NamedKey &key, bool hold) override
    {
        release();
        if (!open())
            return QStringLiteral("No X display could be opened for the listening key.");
        m_keycode = XKeysymToKeycode(m_display, key.x11Keysym);
        if (m_keycode == 0)
            return QStringLiteral("The keyboard has no %1 key.").arg(QLatin1String(key.name));
        X11ErrorTrap trap(m_display);
        for (unsigned int modifiers : lockVariants())
            XGrabKey(m_display, m_keycode, modifiers, DefaultRootWindow(m_display), False, GrabModeAsync,
                     GrabModeAsync);
        if (trap.lastError() == BadAccess) {
            release();
            return QStringLiteral("Another program already uses the %1 key.").arg(QLatin1String(key.name));
        }
        m_hold = hold;
        m_down = false;
        stopAutoRepeat();
        // Events Xlib has already read from the socket would not wake the notifier.
        QMetaObject::invokeMethod(
            this, [this] { readEvents(); }, Qt::QueuedConnection);
        return {};
    }

    // A run killed while it had the key left its auto-repeat off: on again.
    void setRepeatFile(const QString &path) override
    {
        m_repeatFile = path;
        QFile file(m_repeatFile);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bool ok = false;
        const unsigned code = file.readAll().trimmed().toUInt(&ok);
        file.close();
        if (ok && code >= 8 && code < 256 && open()) {
            XKeyboardControl control{};
            control.key = static_cast<int>(code);
            control.auto_repeat_mode = AutoRepeatModeOn;
            XChangeKeyboardControl(m_display, KBKey | KBAutoRepeatMode, &control);
            XSync(m_display, False);
        }
        QFile::remove(m_repeatFile);
    }

    void suspend() override
    {
        if (!m_display || m_keycode == 0)
            return;
        for (unsigned int modifiers : lockVariants())
            XUngrabKey(m_display, m_keycode, modifiers, DefaultRootWindow(m_display));
        XSync(m_display, False); // free before the key goes down
    }

    void resume() override
    {
        if (!m_display || m_keycode == 0)
            return;
        X11ErrorTrap trap(m_display);
        for (unsigned int modifiers : lockVariants())
            XGrabKey(m_display, m_keycode, modifiers, DefaultRootWindow(m_display), False, GrabModeAsync,
                     GrabModeAsync);
        XSync(m_display, False);
    }

    void release() override
    {
        if (!m_display || m_keycode == 0)
            return;
        for (unsigned int modifiers : lockVariants())
            XUngrabKey(m_display, m_keycode, modifiers, DefaultRootWindow(m_display));
        restoreAutoRepeat();
        XSync(m_display, False); // the key is free once this returns
        m_keycode = 0;
        m_down = false;
    }

private:
    bool open()
    {
        if (m_display)
            return true;
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return false;
        // A held key then gives one press and one release, not a stream of both.
        Bool supported = False;
        XkbSetDetectableAutoRepeat(m_display, True, &supported);
        int event = 0, error = 0, major = 2, minor = 0;
        if (XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error) &&
            XIQueryVersion(m_display, &major, &minor) == Success) {
            unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
            XISetMask(bits, XI_RawKeyRelease);
            XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
            XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
        } else {
            m_xiOpcode = -1; // the release then comes only while the grab lasts
        }
        m_notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
        return true;
    }

    // The grab must also match with Caps Lock and Num Lock on.
    std::vector<unsigned int> lockVariants() const
    {
        const unsigned int numLock = modifierOf(XK_Num_Lock);
        std::vector<unsigned int> variants{0, LockMask};
        if (numLock != 0) {
            variants.push_back(numLock);
            variants.push_back(numLock | LockMask);
        }
        return variants;
    }

    unsigned int modifierOf(KeySym keysym) const
    {
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        if (code == 0)
            return 0;
        unsigned int mask = 0;
        XModifierKeymap *map = XGetModifierMapping(m_display);
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[modifier * map->max_keypermod + k] == code)
                    mask |= 1u << modifier;
        XFreeModifiermap(map);
        return mask;
    }

    void readEvents()
    {
        while (m_display && XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (m_keycode == 0)
                continue;
            if (event.type == GenericEvent && event.xcookie.extension == m_xiOpcode) {
                if (XGetEventData(m_display, &event.xcookie)) {
                    const auto *raw = static_cast<const XIRawEvent *>(event.xcookie.data);
                    if (event.xcookie.evtype == XI_RawKeyRelease && raw->detail == static_cast<int>(m_keycode))
                        onRelease();
                    XFreeEventData(m_display, &event.xcookie);
                }
                continue;
            }
            if (event.xkey.keycode != m_keycode)
                continue;
            if (event.type == KeyPress) {
                if (m_xiOpcode >= 0) {
                    XUngrabKeyboard(m_display, event.xkey.time);
                    XFlush(m_display);
                }
                if (!m_down) {
                    m_down = true;
                    emit pressed();
                }
            } else if (event.type == KeyRelease) {
                onRelease();
            }
        }
    }

    // Each repeated press of a held key would start the grab again, and keys
    // typed while it lasts would come to Tellwick instead of the focused
    // program; so the key does not repeat while it is Tellwick's. (Changing
    // this while the key is down does not stop a repeat under way.)
    void stopAutoRepeat()
    {
        XKeyboardState state;
        XGetKeyboardControl(m_display, &state);
        m_restoreRepeat = (state.auto_repeats[m_keycode / 8] >> (m_keycode % 8)) & 1;
        if (!m_restoreRepeat)
            return;
        // Kept while it is off, for the next start should this run be killed;
        // whatever else ends the process turns it on first.
        if (!m_repeatFile.isEmpty()) {
            QFile file(m_repeatFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(QByteArray::number(m_keycode) + "\r\n");
        }
        m_repeatAtExit = exitactions::add([this] {
            m_repeatAtExit = 0;
            restoreAutoRepeat();
            XSync(m_display, False);
        });
        setAutoRepeat(AutoRepeatModeOff);
    }

    void restoreAutoRepeat()
    {
        if (m_restoreRepeat) {
            setAutoRepeat(AutoRepeatModeOn);
            if (!m_repeatFile.isEmpty())
                QFile::remove(m_repeatFile);
        }
        if (m_repeatAtExit)
            exitactions::remove(m_repeatAtExit);
        m_repeatAtExit = 0;
        m_restoreRepeat = false;
    }

    void setAutoRepeat(int mode)
    {
        XKeyboardControl control{};
        control.key = m_keycode;
        control.auto_repeat_mode = mode;
        XChangeKeyboardControl(m_display, KBKey | KBAutoRepeatMode, &control);
        XFlush(m_display);
    }

    void onRelease()
    {
        if (!m_down)
            return;
        m_down = false;
        if (m_hold)
            emit released();
    }

    Display *m_display = nullptr;
    int m_xiOpcode = -1;
    QSocketNotifier *m_notifier = nullptr;
    KeyCode m_keycode = 0;
    bool m_hold = false;
    bool m_down = false;
    bool m_restoreRepeat = false;
    QString m_repeatFile;
    int m_repeatAtExit = 0;
};

} // namespace

std::unique_ptr<GlobalHotkey> createGlobalHotkey()
{
    return std::make_unique<X11GlobalHotkey>();
}
