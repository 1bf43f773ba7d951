#pragma once
// The mouse in a command: "¬ml" "¬mr" "¬mm" click the left, right and middle
// button at the pointer's place, "¬wu" "¬wd" turn the wheel one notch up or down.
// A click is a key item like any other: a chord holds its modifiers around it
// ("¬c+¬ml" is Ctrl+click) and "¬hd" keeps the button down until "¬hu". The
// wheel has nothing to hold: under "¬hd" it turns once all the same.

#include "playback/SendKeys.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace playback {

// X's button numbers, which every backend is handed (Keyboard::mouseEvent).
enum class MouseAction : std::uint8_t { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5 };

// The action of a mouse code ("ml", "MR", "wd", ...): letters in either case.
std::optional<MouseAction> mouseCode(std::u16string_view code);

// The events of one mouse code: a button's press, and its release to let go;
// one notch of the wheel, with nothing to let go.
SendKeys::Stroke mouseStroke(MouseAction action);

} // namespace playback
