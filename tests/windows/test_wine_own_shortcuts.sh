#!/usr/bin/env bash
# A command that Tellwick.exe plays while its own window has the focus fires
# none of its shortcuts under wine: the word's command is F1 (Help), Ctrl+N
# (New), Ctrl+H (History), Ctrl+Q (Exit) and F6 (Editor), and then a click
# where the pointer is, over a Win32 window that records its key and mouse
# messages, which tells that the command was played to its end. Tellwick must
# still run and listen, and its keys must not have reached the recorder; the
# user's Ctrl+Q still ends it.
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"
folder="$work/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nswitch\r\n\xacf1\xacc+n\xacc+h\xacc+q\xacf6\xacml\r\n'
start_tellwick "$folder"
start_recorder shortcuts
# The recorder's window is at (50, 50), 300 by 200; Tellwick's is in the middle of the screen.
xdotool mousemove 200 150
choose h
wait_for 60 recording || fail "Hands Free did not open the microphone"
sleep 3 # the detector learns the room before the first word
running() { kill -0 "$tellwick_pid" 2>/dev/null; }
clicked() { grep -q '^mouse left down' "$recorder_file"; }
shown_windows() { xdotool search --onlyvisible --name . 2>/dev/null | wc -l; }
windows=$(shown_windows)
# Tellwick's own window keeps the focus while the phrase is said.
say_until "computer switch" clicked || fail "\"computer switch\" was not played to its click: $(cat "$recorder_file")"
sleep 1 # the keys before the click have been handled; none of them may have acted
running || fail "the command's Ctrl+Q ended Tellwick"
recording || fail "the command's F6 switched Tellwick to Editor"
[ "$(shown_windows)" = "$windows" ] || fail "the command's keys opened a window ($(shown_windows) shown, $windows before)"
keys_seen() { grep -E '^(down|up|sysdown|sysup|char) ' "$recorder_file"; }
keys_seen >/dev/null && fail "the command's keys reached the recorder: $(keys_seen | head -3)"
wine "$helpers/Activate.exe" Tellwick ctrl+q >/dev/null 2>&1 || fail "could not bring Tellwick's window to the front"
wait_for 60 eval '! running' || fail "the user's Ctrl+Q did not end Tellwick"
echo "wine own shortcuts: passed"
