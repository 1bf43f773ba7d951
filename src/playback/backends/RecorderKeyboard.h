#pragma once
// A keyboard that types nowhere: it records every key event it is given, with a
// fixed US English layout (or one a test supplies) for the character look-ups,
// and a Caps Lock and dead keys that a test can set.

#include "playback/Keyboard.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace playback {

class RecorderKeyboard : public Keyboard {
public:
    // The key scan result of every code page byte, -1 where no key types it.
    using Layout = std::array<std::int16_t, 256>;
    static Layout usEnglish();

    explicit RecorderKeyboard(Layout layout = usEnglish());

    std::int16_t vkKeyScan(unsigned char ansiByte) override;
    std::int16_t vkKeyScanUnlocked(unsigned char ansiByte) override { return m_layout[ansiByte]; }
    bool isDeadKey(std::int16_t keyScan) override;
    unsigned mapVirtualKey(unsigned virtualKey, unsigned mapType) override;
    void keybdEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags,
                    std::uintptr_t extraInfo) override;
    // Recorded among the key events, flagged kMouseEvent.
    void mouseEvent(std::uint8_t button, bool down) override;

    // With the lock on, the key scan of an ASCII letter has its Shift turned around.
    void setCapsLock(bool on) { m_capsLock = on; }
    // Key scan results (key and shift state) that are dead keys.
    void setDeadKeys(std::vector<std::int16_t> keyScans) { m_deadKeys = std::move(keyScans); }

    const std::vector<KeyEvent> &events() const { return m_events; }
    void clear() { m_events.clear(); }

    // Called after each recorded event; lets a test act at an exact point of a playback.
    void setEventObserver(std::function<void(const KeyEvent &)> observer) { m_observer = std::move(observer); }

private:
    Layout m_layout;
    bool m_capsLock = false;
    std::vector<std::int16_t> m_deadKeys;
    std::vector<KeyEvent> m_events;
    std::function<void(const KeyEvent &)> m_observer;
};

} // namespace playback
