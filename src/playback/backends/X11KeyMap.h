#pragma once
// A snapshot of the X keyboard's active layout (XKB keymap and active group),
// seen as a Windows keyboard: which key and shift state type a character, and
// which X key each virtual-key code stands for.
//
// Virtual keys follow the layout as on Windows: a letter's code is the key that
// types that letter, digits and punctuation codes are the keys at the US
// positions, named keys (Enter, arrows, F-keys, ...) are found by their keysym.
// A key that none of these rules reaches, such as a punctuation key of another
// layout, gets a spare code of its own, so every key the character look-up
// returns maps back to the same X key.

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace playback::x11 {

class X11KeyMap {
public:
    // Reads the keymap of an XKB keyboard device (XkbUseCoreKbd, or a device's
    // XInput id); nothing when the server will not give it.
    static std::optional<X11KeyMap> read(Display *display, int group, unsigned device);

    int group() const { return m_group; }

    // The modifiers that are locked or latched now (Lock, a Shift Lock, ...); the
    // character look-ups take them into account.
    void setLockedModifiers(unsigned modifiers) { m_lockedModifiers = modifiers; }

    // VkKeyScanA: the cheapest key and shift state that type the character with the
    // locked modifiers as they are, -1 for none. Shift is Shift, AltGr is reported
    // as Ctrl+Alt. With Lock on, a letter's Shift is turned around. A character
    // that only a dead key gives comes last: the dead key followed by Space.
    // When no key types it with the locks as they are (a small letter under Shift
    // Lock, é on French under Caps Lock), the look-up is made with Shift and Lock
    // unlocked, and locksToRelease says which of them to release for that key.
    std::int16_t keyScan(char32_t character);
    unsigned locksToRelease() const { return m_locksToRelease; }

    // The key and shift state that type the character with Shift Lock and Caps
    // Lock off; locksToRelease then says which of them are on.
    std::int16_t keyScanUnlocked(char32_t character);

    // Whether the key and shift state of a key scan result are a dead key.
    bool isDeadKey(std::int16_t keyScan) const;

    KeyCode keycodeOf(std::uint8_t virtualKey) const;
    unsigned characterOf(std::uint8_t virtualKey) const; // MapVirtualKeyA type 2
    unsigned scanCodeOf(std::uint8_t virtualKey) const;  // MapVirtualKeyA type 0

    // The key that selects the AltGr levels (ISO_Level3_Shift), 0 when the layout has none.
    KeyCode levelThreeKey() const { return m_levelThreeKey; }

private:
    struct TypeEntry {
        unsigned mods = 0; // with the type's mask applied: the modifiers that select the level
        int level = 0;
        unsigned preserve = 0; // of those, the ones the level leaves unconsumed
    };
    struct Key {
        KeyCode code = 0;
        std::string name;
        unsigned typeMask = 0;          // the modifiers the key type looks at
        std::vector<TypeEntry> entries; // levels other than the first
        std::vector<KeySym> levels;     // of the key's effective group
    };

    unsigned modifiersOf(int shiftState) const;
    // The keysym a client sees for the key pressed with the shift state.
    KeySym keysymTyped(const Key &key, int shiftState, unsigned locked) const;
    std::int16_t keyScan(char32_t character, unsigned locked);

    KeyCode keycodeOfKeysym(KeySym keysym) const;
    KeyCode keycodeOfName(std::string_view name) const;
    KeyCode keycodeOfLetter(char letter) const;
    std::uint8_t virtualKeyOf(const Key &key);
    const Key *keyOf(KeyCode code) const;

    Display *m_display = nullptr;
    int m_group = 0;
    std::vector<Key> m_keys;
    KeyCode m_levelThreeKey = 0;
    unsigned m_levelThreeMask = 0;
    unsigned m_lockedModifiers = 0;
    unsigned m_locksToRelease = 0;
    std::map<std::uint8_t, KeyCode> m_spareCodes;
};

} // namespace playback::x11
