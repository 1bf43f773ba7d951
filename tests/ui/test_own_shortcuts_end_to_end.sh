#!/usr/bin/env bash
# A command that Tellwick plays while its own window has the focus types its
# keys into that window and fires none of its shortcuts: the real Tellwick in
# Hands Free under a real X server, a real sound server whose microphone hears
# the spoken word, and a word whose command is F5, F1 (Help), Ctrl+N (New),
# Ctrl+O (Open), Ctrl+T (Test Word), Ctrl+H (History), Ctrl+Q (Exit) and F6
# (Editor). Tellwick must go on listening, open nothing and stay running; the
# same keys pressed by the user still act. The guide's viewer is a stand-in xdg-open that records
# being asked. Run through with-xvfb, with-pulseaudio and with-desktop-bus.
# Usage: test_own_shortcuts_end_to_end.sh TELLWICK
set -u # every step checks its own result and fails with a message
binary=$1
read_desktop=$(cd "$(dirname "$0")/../tools" && pwd)/read-desktop
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder" "$work/bin"
cleanup() { kill ${tellwick_pid:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -20 "$work/tellwick.log"; exit 1; }
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

printf '[Game]\r\ncomputer\r\nswitch\r\n\xacf5\xacf1\xacc+n\xacc+o\xacc+t\xacc+h\xacc+q\xacf6\r\n' >"$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" >"$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"
cp -r "$(dirname "$0")/../../data/Readme (Html)" "$(dirname "$0")/../../data/Readme.txt" "$folder/"
espeak-ng -w "$work/computer switch.wav" "computer switch" || fail "espeak-ng could not speak"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$work/help-opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

recording() { pactl list short source-outputs 2>/dev/null | grep -v module-remap-source | grep -q .; }
not_recording() { ! recording; }
status() { "$read_desktop" text Tellwick "Status line" 2>/dev/null; }
status_is() { [ "$(status)" = "$1" ]; }
running() { kill -0 "$tellwick_pid" 2>/dev/null; }
# The windows of Tellwick on screen: its main window alone, or a dialog too.
shown_windows() { xdotool search --onlyvisible --pid "$tellwick_pid" 2>/dev/null | wc -l; }
help_opened() { [ -s "$work/help-opened" ]; }

start_game_tellwick
xdotool windowfocus --sync "$win"
xdotool key F5
wait_for 100 recording || fail "the user's F5 did not start Hands Free"
wait_for 100 status_is "Hands Free: Listening" || fail "the status line says \"$(status)\" in Hands Free"
windows=$(shown_windows)
sleep 2.5 # the detector settles on the background before the first utterance
said=0
for _ in 1 2 3; do
  paplay --device=mic "$work/computer switch.wav"
  wait_for 150 status_is 'Hands Free: "computer switch": command sent' && said=1 && break
done
[ "$said" = 1 ] || fail "\"computer switch\" was not played: the status line says \"$(status)\""
# Let the played keys reach the window; then nothing of them may have acted.
sleep 1
running || fail "the command's Ctrl+Q ended Tellwick"
recording || fail "the command's F6 switched Tellwick to Editor"
help_opened && fail "the command's F1 opened the guide"
[ "$(shown_windows)" = "$windows" ] || fail "the command's keys opened a window of Tellwick ($(shown_windows) shown, $windows before)"
status_is 'Hands Free: "computer switch": command sent' || fail "the status line says \"$(status)\" after the command"

# The user's own keys are still the shortcuts they were.
xdotool windowfocus --sync "$win"
xdotool key F6
wait_for 100 not_recording || fail "the user's F6 did not switch to Editor"
xdotool key F1
wait_for 100 help_opened || fail "the user's F1 did not open the guide"
xdotool key ctrl+q
wait_for 100 eval '! running' || fail "the user's Ctrl+Q did not end Tellwick"
echo "Own shortcuts end to end: 1 passed, 0 failed"
