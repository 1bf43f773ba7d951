#pragma once
// The keys of a PC keyboard by position: the XKB name of each key, its PC set-1
// scan code (as MapVirtualKeyA reports it) and the virtual-key code it carries on
// a US English layout.

#include <cstdint>
#include <optional>
#include <string_view>

namespace playback {

struct KeyPosition {
    std::string_view name;     // XKB key name: "AC01", "RTRN", "FK10", ...
    std::uint8_t scanCode;     // set-1 code without the E0 prefix
    std::uint8_t usVirtualKey; // 0 for keys without one of their own
};

std::optional<KeyPosition> keyPositionByName(std::string_view name);

// The position of the key that carries the virtual-key code on a US layout.
std::optional<KeyPosition> keyPositionByUsVirtualKey(std::uint8_t virtualKey);

} // namespace playback
