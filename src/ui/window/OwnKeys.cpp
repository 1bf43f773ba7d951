#include "ui/window/OwnKeys.h"

#include "playback/held/KeysDown.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace ownkeys {

int qtKeyOf(std::uint8_t vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt::Key_0 ... Qt::Key_Z have the same numbers
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    default:
        return 0;
    }
}

void Presses::sent(std::uint8_t virtualKey, bool down, bool active)
{
    const int key = qtKeyOf(virtualKey);
    if (down && active && key)
        ++m_pending[key];
}

bool Presses::own(int qtKey) const
{
    const auto found = m_pending.find(qtKey);
    return found != m_pending.end() && found->second > 0;
}

void Presses::seenUp(int qtKey)
{
    const auto found = m_pending.find(qtKey);
    if (found != m_pending.end() && --found->second <= 0)
        m_pending.erase(found);
}

} // namespace ownkeys

OwnKeysFilter::OwnKeysFilter(QObject *parent) : QObject(parent)
{
    m_hook = playback::keysDown().addOwnKeyHook([this](std::uint8_t virtualKey, bool down) {
        m_presses.sent(virtualKey, down, QGuiApplication::focusWindow() != nullptr);
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (!window)
            m_presses.clear();
    });
    qGuiApp->installEventFilter(this);
}

OwnKeysFilter::~OwnKeysFilter()
{
    playback::keysDown().removeOwnKeyHook(m_hook);
    if (qGuiApp)
        qGuiApp->removeEventFilter(this);
}

bool OwnKeysFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_presses.own(key->key())) {
            key->accept(); // the widget's key, not a shortcut
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Sent to each widget up the chain while unhandled: counted at the window.
        if (!key->isAutoRepeat() && watched->isWindowType())
            m_presses.seenUp(key->key());
    }
    return QObject::eventFilter(watched, event);
}
