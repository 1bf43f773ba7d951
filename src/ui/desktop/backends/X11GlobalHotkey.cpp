// The listening key on X11, on a connection of its own. While Tellwick has it,
// the key's XKB action is a message to Tellwick on its press and its release,
// which then make no key event at all: neither reaches the focused program,
// and every other key (the user's, those Tellwick types while the key is held)
// goes on reaching it. The key's own actions are kept in a file while they are
// replaced, so that a run that was killed gives them back at the next start.
// A passive grab of the key on the root window, for every state of Caps Lock
// and Num Lock, tells when another program has the key, and takes the press
// should the keymap be replaced under Tellwick (setxkbmap): it is given up at
// once, so that the keys typed while the key is held reach that program, and
// the release is then seen as an XInput 2 raw event, which no grab or focus hides.
#include "ui/desktop/GlobalHotkey.h"

#include "common/ExitActions.h"

#include <QFile>
#include <QSocketNotifier>

// Xlib last: its macros (Status, None, ...) clash with Qt's headers.
#include "common/X11ErrorTrap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <cstring>
#include <optional>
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
        takeKey();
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

    // A run killed while it had the key left the key's actions replaced: back.
    void setTakenKeyFile(const QString &path) override
    {
        m_takenFile = path;
        QFile file(m_takenFile);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const std::optional<Taken> left = takenFrom(file.readAll());
        file.close();
        if (left && open()) {
            m_taken = left;
            giveBackKey();
        }
        QFile::remove(m_takenFile);
    }

    void suspend() override
    {
        if (!m_display || m_keycode == 0)
            return;
        for (unsigned int modifiers : lockVariants())
            XUngrabKey(m_display, m_keycode, modifiers, DefaultRootWindow(m_display));
        giveBackKey();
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
        takeKey();
    }

    void release() override
    {
        if (!m_display || m_keycode == 0)
            return;
        for (unsigned int modifiers : lockVariants())
            XUngrabKey(m_display, m_keycode, modifiers, DefaultRootWindow(m_display));
        restoreAutoRepeat();
        giveBackKey();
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
        int xkbOpcode = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
        if (XkbQueryExtension(m_display, &xkbOpcode, &m_xkbEvent, &xkbError, &xkbMajor, &xkbMinor))
            XkbSelectEvents(m_display, XkbUseCoreKbd, XkbActionMessageMask, XkbActionMessageMask);
        else
            m_xkbEvent = -1;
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
            if (m_xkbEvent >= 0 && event.type == m_xkbEvent) {
                const auto &message = reinterpret_cast<const XkbEvent &>(event).message;
                if (message.xkb_type == XkbActionMessage && message.keycode == m_keycode) {
                    if (message.press)
                        onPress();
                    else
                        onRelease();
                }
                continue;
            }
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
                onPress();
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

    // The key's XKB actions, as the keymap had them before Tellwick took it.
    struct Taken {
        KeyCode code = 0;
        unsigned char explicitComponents = 0;
        std::vector<XkbAction> actions; // none: the key had no actions
    };

    static constexpr unsigned kMapParts = XkbKeySymsMask | XkbKeyActionsMask | XkbExplicitComponentsMask;

    // Every level of the key sends Tellwick a message instead of a key event.
    // Only with a file to keep the key's own actions in: a key taken for a
    // moment (Escape during Test Word's countdown) keeps them, and the grab.
    void takeKey()
    {
        if (m_xkbEvent < 0 || m_taken || !m_display || m_keycode == 0 || m_takenFile.isEmpty())
            return;
        XkbDescPtr xkb = XkbGetMap(m_display, kMapParts, XkbUseCoreKbd);
        if (!xkb)
            return;
        const int levels = XkbKeyNumSyms(xkb, m_keycode);
        if (levels > 0) {
            Taken taken;
            taken.code = m_keycode;
            taken.explicitComponents = xkb->server->c_explicit[m_keycode];
            if (XkbKeyHasActions(xkb, m_keycode)) {
                const XkbAction *own = XkbKeyActionsPtr(xkb, m_keycode);
                taken.actions.assign(own, own + levels);
            }
            XkbAction message{};
            message.msg.type = XkbSA_ActionMessage;
            message.msg.flags = XkbSA_MessageOnPress | XkbSA_MessageOnRelease; // and no key event
            if (XkbAction *actions = XkbResizeKeyActions(xkb, m_keycode, levels)) {
                for (int i = 0; i < levels; ++i)
                    actions[i] = message;
                // Kept first: a kill right after the change still finds them.
                m_taken = taken;
                keepTaken();
                xkb->server->c_explicit[m_keycode] |= XkbExplicitInterpretMask;
                if (!changeKey(xkb)) {
                    m_taken.reset();
                    QFile::remove(m_takenFile);
                }
            }
        }
        XkbFreeKeyboard(xkb, 0, True);
        if (m_taken && !m_takenAtExit)
            m_takenAtExit = exitactions::add([this] {
                m_takenAtExit = 0;
                giveBackKey();
                XSync(m_display, False);
            });
    }

    void giveBackKey()
    {
        if (!m_taken || !m_display)
            return;
        const Taken taken = *m_taken;
        m_taken.reset();
        if (m_takenAtExit)
            exitactions::remove(m_takenAtExit);
        m_takenAtExit = 0;
        if (XkbDescPtr xkb = XkbGetMap(m_display, kMapParts, XkbUseCoreKbd)) {
            const int levels = XkbKeyNumSyms(xkb, taken.code);
            if (taken.actions.empty() || levels <= 0) {
                xkb->server->key_acts[taken.code] = 0;
            } else if (XkbAction *actions = XkbResizeKeyActions(xkb, taken.code, levels)) {
                for (int i = 0; i < levels; ++i)
                    actions[i] = i < static_cast<int>(taken.actions.size()) ? taken.actions[i] : XkbAction{};
            }
            xkb->server->c_explicit[taken.code] = taken.explicitComponents;
            changeKey(xkb, taken.code);
            XkbFreeKeyboard(xkb, 0, True);
        }
        if (!m_takenFile.isEmpty())
            QFile::remove(m_takenFile);
    }

    bool changeKey(XkbDescPtr xkb, KeyCode code = 0)
    {
        if (code == 0)
            code = m_keycode;
        XkbMapChangesRec changes{};
        changes.changed = XkbKeyActionsMask | XkbExplicitComponentsMask;
        changes.first_key_act = code;
        changes.num_key_acts = 1;
        changes.first_key_explicit = code;
        changes.num_key_explicit = 1;
        X11ErrorTrap trap(m_display);
        const bool sent = XkbChangeMap(m_display, xkb, &changes);
        return sent && trap.lastError() == 0;
    }

    // "code explicit action action ...", each action its eight bytes in hex.
    void keepTaken() const
    {
        if (m_takenFile.isEmpty() || !m_taken)
            return;
        QByteArray line = QByteArray::number(m_taken->code) + ' ' + QByteArray::number(m_taken->explicitComponents);
        for (const XkbAction &action : m_taken->actions)
            line += ' ' + QByteArray(reinterpret_cast<const char *>(&action), sizeof action).toHex();
        QFile file(m_takenFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(line + "\r\n");
    }

    static std::optional<Taken> takenFrom(const QByteArray &bytes)
    {
        const QList<QByteArray> fields = bytes.trimmed().split(' ');
        if (fields.size() < 2)
            return std::nullopt;
        bool codeOk = false, explicitOk = false;
        Taken taken;
        const unsigned code = fields[0].toUInt(&codeOk), explicitComponents = fields[1].toUInt(&explicitOk);
        if (!codeOk || !explicitOk || code < 8 || code > 255 || explicitComponents > 0xFF)
            return std::nullopt;
        taken.code = static_cast<KeyCode>(code);
        taken.explicitComponents = static_cast<unsigned char>(explicitComponents);
        for (qsizetype i = 2; i < fields.size(); ++i) {
            const QByteArray raw = QByteArray::fromHex(fields[i]);
            if (raw.size() != sizeof(XkbAction))
                return std::nullopt;
            XkbAction action{};
            std::memcpy(&action, raw.constData(), sizeof action);
            taken.actions.push_back(action);
        }
        return taken;
    }

    void onPress()
    {
        if (!m_down) {
            m_down = true;
            emit pressed();
        }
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
    int m_xkbEvent = -1; // XKB's first event number; -1 without XKB
    std::optional<Taken> m_taken;
    QString m_takenFile;
    int m_takenAtExit = 0;
};

} // namespace

std::unique_ptr<GlobalHotkey> createGlobalHotkey()
{
    return std::make_unique<X11GlobalHotkey>();
}
