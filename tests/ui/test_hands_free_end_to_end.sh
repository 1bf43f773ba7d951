#!/usr/bin/env bash
# Hands Free as a user uses it: the real Tellwick under a real X server, a real
# sound server whose microphone hears what is played into it, and a real X
# client (xterm running cat) that has the focus and records what it receives.
# The status line is read as a screen reader reads it, the tray icon as a
# notification area sees it. Run through with-xvfb, with-pulseaudio and
# with-desktop-bus. Usage: test_hands_free_end_to_end.sh TELLWICK
set -u  # every step checks its own result and fails with a message
binary=$1
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"
e2e_workspace
fail() { echo "FAIL: $*"; echo "typed: $(od -c "$typed" 2>/dev/null | head -5)"; tail -20 "$work/tellwick.log"; exit 1; }

game_folder "$binary"

start_game_tellwick
start_typed_recorder

# Tellwick's microphone stream: there while it listens, gone when it stops.
recording() { pactl list short source-outputs 2>/dev/null | grep -v module-remap-source | grep -q .; }
not_recording() { ! recording; }
typed_has() { grep -q "$1" "$typed" 2>/dev/null; }

status() { "$read_desktop" text Tellwick "Status line" 2>/dev/null; }
status_is() { [ "$(status)" = "$1" ]; }
tooltip_is() { [ "$("$read_desktop" tooltip 2>/dev/null)" = "$1" ]; }
icon() { "$read_desktop" icon 2>/dev/null; }
level() { "$read_desktop" value Tellwick "Input level" 2>/dev/null; }
expect_mode() { # the status line of a mode; the tray tooltip is "Tellwick" in every mode
  wait_for 100 status_is "$1" || fail "the status line says \"$(status)\", not \"$1\""
  wait_for 100 tooltip_is "Tellwick" || fail "the tray tooltip is \"$("$read_desktop" tooltip 2>/dev/null)\", not \"Tellwick\""
}

choose() { # Actions menu item by its access key
  xdotool windowfocus --sync "$win"
  xdotool key alt+a
  sleep 0.3
  xdotool key "$1"
}
say() { # plays speech into the microphone while the xterm has the focus
  xdotool windowfocus --sync "$xterm_win"
  paplay --device=mic "$work/$1.wav"
}

expect_mode "Editor: Not listening" Editor
# A screen reader finds the lists and the command box by name, and the status line as a status bar.
for widget in "App/Game|list" "Words|list" "Command|text" "Status line|status bar"; do
  role=$("$read_desktop" role Tellwick "${widget%|*}" 2>/dev/null)
  [ "$role" = "${widget#*|}" ] || fail "\"${widget%|*}\" is read as \"$role\", not as \"${widget#*|}\""
done
editor_icon=$(icon)
[ -n "$editor_icon" ] || fail "the tray icon has no picture"

choose h
wait_for 100 recording || fail "Hands Free did not open the microphone"
expect_mode "Hands Free: Listening" "Hands Free"
[ "$(icon)" != "$editor_icon" ] || fail "the tray icon looks the same in Hands Free"
sleep 2.5 # the detector settles on the background before the first utterance
# The meter follows the speech: read it while the phrase plays.
say "computer reload" &
say_pid=$!
loudest=0
while kill -0 "$say_pid" 2>/dev/null; do
  l=$(level) && [ "$l" -gt "$loudest" ] && loudest=$l
  sleep 0.05
done
wait "$say_pid" || fail "paplay failed"
quiet=$(level) || fail "no input level is shown"
reloaded() { typed_has '^reloaded$'; }
wait_for 150 reloaded || fail "\"computer reload\" did not type reload's command"
wait_for 50 status_is 'Hands Free: "computer reload": command sent' || fail "the status line says \"$(status)\""
echo "level meter: $loudest % at most while speech played, $quiet % after"
[ "$loudest" -ge 50 ] && [ "$loudest" -gt "$quiet" ] || fail "the level meter read $loudest% at most while speech played, $quiet% after"
say "computer fire"
fired() { typed_has '^fired$'; }
wait_for 150 fired || fail "\"computer fire\" did not type fire's command"

choose e
wait_for 100 not_recording || fail "Editor did not stop listening"
expect_mode "Editor: Not listening" Editor
[ "$(icon)" = "$editor_icon" ] || fail "the tray icon did not go back to the editor's"
before=$(cat "$typed")
say "computer fire"
sleep 3
[ "$(cat "$typed")" = "$before" ] || fail "Editor mode still typed a command"
[ "$before" = "$(printf 'reloaded\nfired')" ] || fail "typed more than the two commands"
echo "Hands Free end to end: 1 passed, 0 failed"
