#pragma once
// The keys that playback holds down at this moment, on whichever keyboard each
// went down, so that nothing stays pressed when the process ends in the middle
// of a command (Exit inside a playback's yield, a signal): releaseAll() lets
// go of them, and while any key is down it is an exit action
// (common/ExitActions.h). A listener hears of every change, to keep the list
// in a file for the next start should the process be killed.

#include "playback/Keyboard.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace playback {

class KeysDown {
public:
    using Listener = std::function<void(const std::vector<KeyEvent> &down)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }
    // Told of each key playback presses, just before it goes down, and of its
    // release, just after it went up: the listening key lets its own key pass,
    // and Tellwick's window keeps it from its shortcuts. add gives the hook's
    // number, for remove.
    using OwnKeyHook = std::function<void(std::uint8_t virtualKey, bool down)>;
    int addOwnKeyHook(OwnKeyHook hook);
    void removeOwnKeyHook(int id);
    void ownKey(std::uint8_t virtualKey, bool down) const;

    // One event that went out on keyboard.
    void sent(const std::shared_ptr<Keyboard> &keyboard, const KeyEvent &event);
    // Lets go of every key down, the latest first.
    void releaseAll();
    // The press of each key down, in the order they went down.
    std::vector<KeyEvent> down() const;

private:
    struct Down {
        std::shared_ptr<Keyboard> keyboard;
        KeyEvent press;
    };
    void changed();

    std::vector<Down> m_down;
    Listener m_listener;
    std::map<int, OwnKeyHook> m_ownKeyHooks;
    int m_lastHook = 0;
    int m_exitAction = 0;
};

// The keys down of the whole process.
KeysDown &keysDown();

// The release of a key that went down with the press event.
KeyEvent releaseOf(const KeyEvent &press);
// Sends a release on keyboard: a key's, or a mouse button's (kMouseEvent).
void sendRelease(Keyboard &keyboard, const KeyEvent &up);

// A keyboard that passes everything to another and tells keysDown() of every
// key event.
class TrackedKeyboard : public Keyboard {
public:
    explicit TrackedKeyboard(std::shared_ptr<Keyboard> keyboard) : m_keyboard(std::move(keyboard)) {}

    std::int16_t vkKeyScan(unsigned char ansiByte) override { return m_keyboard->vkKeyScan(ansiByte); }
    std::int16_t vkKeyScanUnlocked(unsigned char ansiByte) override { return m_keyboard->vkKeyScanUnlocked(ansiByte); }
    bool isDeadKey(std::int16_t keyScan) override { return m_keyboard->isDeadKey(keyScan); }
    unsigned mapVirtualKey(unsigned virtualKey, unsigned mapType) override
    {
        return m_keyboard->mapVirtualKey(virtualKey, mapType);
    }
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
    // A button down is tracked as a key flagged kMouseEvent; the wheel has nothing to let go.
    void mouseEvent(std::uint8_t button, bool down) override;

private:
    std::shared_ptr<Keyboard> m_keyboard;
};

} // namespace playback
