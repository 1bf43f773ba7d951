#!/usr/bin/env bash
# Test Word as a user uses it: the real Tellwick under a real X server, and a
# real X client (xterm running cat) that records what it receives. The word's
# command arrives in the window focused when the countdown the status line
# shows runs out, in Editor and in Hands Free; Escape cancels in any window and
# never reaches it; nothing is typed while Tellwick itself has the focus.
# Run through with-xvfb, with-pulseaudio and with-desktop-bus.
# Usage: test_test_word_end_to_end.sh TELLWICK
set -u
binary=$1
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"
e2e_workspace
fail() { echo "FAIL: $*"; echo "typed: $(od -c "$typed" 2>/dev/null | head -5)"; tail -20 "$work/tellwick.log"; exit 1; }

game_folder "$binary"
start_game_tellwick
start_typed_recorder

status() { "$read_desktop" text Tellwick "Status line" 2>/dev/null; }
status_is() { [ "$(status)" = "$1" ]; }
expect_status() { wait_for 100 status_is "$1" || fail "the status line says \"$(status)\", not \"$1\""; }
lines() { cat "$typed" 2>/dev/null; }
lines_are() { [ "$(lines)" = "$1" ]; }
in_tellwick() { xdotool windowfocus --sync "$win"; xdotool key "$@"; }
to_xterm() { xdotool windowfocus --sync "$xterm_win"; }

expect_status "Editor: Not listening"
# The first word of the word list (Tab from the app list, Down, Up), tested
# from the list's pop-up (the Menu key, then the item's access key).
in_tellwick Tab Down Up Menu
sleep 0.3
xdotool key t
expect_status 'Editor: Testing "fire" in 3 s (Esc cancels)'
to_xterm
expect_status 'Editor: Testing "fire" in 1 s (Esc cancels)'
wait_for 100 lines_are fired || fail "Test Word did not type fire's command into the focused window"
expect_status 'Editor: Test of "fire": command sent'

# Escape pressed in the focused window cancels, and that window never gets it.
in_tellwick alt+a
sleep 0.3
xdotool key w
expect_status 'Editor: Testing "fire" in 3 s (Esc cancels)'
to_xterm
xdotool key Escape
expect_status 'Editor: Test of "fire" cancelled'
sleep 3.5 # past the end of the countdown
xdotool type x
xdotool key Return
wait_for 50 lines_are "$(printf 'fired\nx')" || fail "the Escape or the command reached the xterm"

# Still in Tellwick when the countdown ends: nothing is typed there.
in_tellwick ctrl+t
expect_status 'Editor: Test of "fire": not sent, Tellwick had the focus'
[ "$(xdotool getwindowfocus)" = "$win" ] || fail "the focus left Tellwick"

# In Hands Free too, from the Actions menu's shortcut.
in_tellwick Down
xdotool key alt+a
sleep 0.3
xdotool key h
expect_status "Hands Free: Listening"
in_tellwick ctrl+t
expect_status 'Hands Free: Testing "reload" in 3 s (Esc cancels)'
to_xterm
wait_for 100 lines_are "$(printf 'fired\nx\nreloaded')" || fail "Test Word in Hands Free did not type reload's command"
expect_status 'Hands Free: Test of "reload": command sent'
echo "Test Word end to end: 1 passed, 0 failed"
