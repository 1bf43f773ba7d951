/*
 * Keeps the keys and mouse buttons now down in the order they were pressed, so that each can still
 * be released when playback is cut short. TrackedKeyboard lists a press before passing it on and
 * drops it after its release has gone out. Each change of the list ends in changed(), which keeps
 * the exit action and the listener in step with it.
 */
#include "playback/held/KeysDown.h"

#include "common/ExitActions.h"

#include <algorithm>

namespace playback {

void KeysDown::sent(const std::shared_ptr<Keyboard> &keyboard, const KeyEvent &event)
{
    // The keyboard and the virtual key alone identify an entry, so a release matches even if its
    // scan code or flags differ from the press.
    const auto same = [&](const Down &d) { return d.keyboard == keyboard && d.press.virtualKey == event.virtualKey; };
    const auto found = std::find_if(m_down.begin(), m_down.end(), same);
    if (event.flags & kKeyUp) {
        if (found == m_down.end())
            return;
        m_down.erase(found);
    } else {
        if (found != m_down.end())
            return; // pressed again while down: still one key to let go
        m_down.push_back({keyboard, event});
    }
    changed();
}

void KeysDown::changed()
{
    if (m_down.empty() && m_exitAction) {
        exitactions::remove(m_exitAction);
        m_exitAction = 0;
    } else if (!m_down.empty() && !m_exitAction) {
        m_exitAction = exitactions::add([this] {
            // Cleared first, so that changed() does not pass the running action's id to remove()
            // once the list empties.
            m_exitAction = 0;
            releaseAll();
        });
    }
    if (m_listener)
        m_listener(down());
}

void KeysDown::releaseAll()
{
    while (!m_down.empty()) {
        // A copy, because sent() erases the entry it came from; that erase is also what ends the
        // loop.
        const Down last = m_down.back();
        const KeyEvent up = releaseOf(last.press);
        // Through sent(), so that the listener hears of the keys going up.
        sendRelease(*last.keyboard, up);
        sent(last.keyboard, up);
    }
}

int KeysDown::addOwnKeyHook(OwnKeyHook hook)
{
    m_ownKeyHooks[++m_lastHook] = std::move(hook);
    return m_lastHook;
}

void KeysDown::removeOwnKeyHook(int id)
{
    m_ownKeyHooks.erase(id);
}

// Hooks run in the order of their ids. A hook must not remove itself from inside its call: that
// would erase the element the loop stands on.
void KeysDown::ownKey(std::uint8_t virtualKey, bool down) const
{
    for (const auto &[id, hook] : m_ownKeyHooks)
        hook(virtualKey, down);
}

std::vector<KeyEvent> KeysDown::down() const
{
    std::vector<KeyEvent> presses;
    for (const Down &d : m_down)
        presses.push_back(d.press);
    return presses;
}

KeysDown &keysDown()
{
    static KeysDown keys;
    return keys;
}

void sendRelease(Keyboard &keyboard, const KeyEvent &up)
{
    if (up.flags & kMouseEvent)
        keyboard.mouseEvent(up.virtualKey, false);
    else
        keyboard.keybdEvent(up.virtualKey, up.scanCode, up.flags, up.extraInfo);
}

KeyEvent releaseOf(const KeyEvent &press)
{
    return {press.virtualKey, press.scanCode, press.flags | kKeyUp, press.extraInfo};
}

void TrackedKeyboard::keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                                 std::uintptr_t extraInfo)
{
    // A key is named before it goes down and taken off once it is up, so that
    // the list never misses a key that may be down.
    const KeyEvent event{virtualKey, scanCode, flags, extraInfo};
    const bool down = !(flags & kKeyUp);
    if (down) {
        keysDown().sent(m_keyboard, event);
        keysDown().ownKey(virtualKey, true);
    }
    m_keyboard->keybdEvent(virtualKey, scanCode, flags, extraInfo);
    if (!down) {
        keysDown().sent(m_keyboard, event);
        keysDown().ownKey(virtualKey, false);
    }
}

void TrackedKeyboard::mouseEvent(std::uint8_t button, bool down)
{
    const bool wheel = button >= 4;
    // Button 1 down gives {1, 0, kMouseEvent, 0}; its release adds kKeyUp and finds that entry by
    // the 1.
    const KeyEvent event{button, 0, kMouseEvent | (down ? 0u : kKeyUp), 0};
    if (down && !wheel)
        keysDown().sent(m_keyboard, event);
    m_keyboard->mouseEvent(button, down);
    if (!down && !wheel)
        keysDown().sent(m_keyboard, event);
}

} // namespace playback
