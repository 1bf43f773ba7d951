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
    // Reads the keymap of the core keyboard; nothing when the server will not give it.
    static std::optional<X11KeyMap> read(Display *display, int group);

    int group() const { return m_group; }

    // VkKeyScanA: the lowest shift state and key that type the character, -1 for none.
    // Level 2 is Shift; the AltGr levels are reported as Ctrl+Alt.
    std::int16_t keyScan(char32_t character);

    KeyCode keycodeOf(std::uint8_t virtualKey) const;
    unsigned characterOf(std::uint8_t virtualKey) const; // MapVirtualKeyA type 2
    unsigned scanCodeOf(std::uint8_t virtualKey) const;  // MapVirtualKeyA type 0

    // The key that selects the AltGr levels (ISO_Level3_Shift), 0 when the layout has none.
    KeyCode levelThreeKey() const { return m_levelThreeKey; }

private:
    struct Level {
        KeySym keysym = NoSymbol;
        int shiftState = -1; // kShiftBit / kCtrlBit | kAltBit bits; -1 when no plain state selects it
    };
    struct Key {
        KeyCode code = 0;
        std::string name;
        std::vector<Level> levels; // of the key's effective group
    };

    KeyCode keycodeOfKeysym(KeySym keysym) const;
    KeyCode keycodeOfName(std::string_view name) const;
    KeyCode keycodeOfLetter(char letter) const;
    std::uint8_t virtualKeyOf(const Key &key);
    const Key *keyOf(KeyCode code) const;

    Display *m_display = nullptr;
    int m_group = 0;
    std::vector<Key> m_keys;
    KeyCode m_levelThreeKey = 0;
    std::map<std::uint8_t, KeyCode> m_spareCodes;
};

} // namespace playback::x11
