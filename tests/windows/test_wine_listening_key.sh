#!/usr/bin/env bash
# The listening key and the profiles that follow the focus under wine: F12,
# pressed in a Win32 window that records its key messages, starts Hands Free
# (RegisterHotKey) with the profile that names that window's program, and never
# reaches the window; F12 again ends Hands Free. (Wine 8 sends no foreground
# WinEvents to another process, so following a focus change cannot be shown here.)
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
prepare_folder "$folder" Games $'[Alpha]\r\ncomputer\r\nfire\r\nalpha\xaccr\r\n[Bravo]\r\ncomputer\r\nreload\r\nbravo\xaccr\r\n'
printf 'Alpha\r\nAlphaRecorder.exe\r\nBravo\r\nBravoRecorder.exe\r\n' >"$folder/Programs.dat"
printf 'F12\r\nToggle\r\n' >"$folder/Listening Key.dat"
# Two programs: the recorder under two file names (its window class, KeyRecorder, names neither).
cp "$helpers/KeyRecorder.exe" "$work/AlphaRecorder.exe"
cp "$helpers/KeyRecorder.exe" "$work/BravoRecorder.exe"
start_tellwick "$folder"

# Starts recorder EXE, which takes the focus, recording into $work/NAME.keys.
start_program() {
  recorder_file=$work/$2.keys
  wine "$1" "$(winepath -w "$recorder_file")" >/dev/null 2>&1 &
  recorder_ready() { grep -q '^ready$' "$recorder_file" 2>/dev/null; }
  wait_for 120 recorder_ready || fail "$2 did not start"
  sleep 1
}
got() { [ "$(chars_received)" = "$1" ]; }
not_running_tellwick() { ! kill -0 "$tellwick_pid" 2>/dev/null; }
f12_seen() { grep -q ' 7B$' "$work"/*.keys; }

# F12, pressed in the second program's window, starts Hands Free with its profile.
start_program "$work/AlphaRecorder.exe" alpha
start_program "$work/BravoRecorder.exe" bravo
xdotool key F12
wait_for 60 recording || fail "F12 in the recorder's window did not start Hands Free"
sleep 3 # the detector learns the room before the first word
say_until "computer reload" got "0062 0072 0061 0076 006F 000D" ||
  fail "\"computer reload\" did not type Bravo's command into the focused program, got: $(chars_received)"

xdotool key F12
wait_for 60 not_recording || fail "F12 did not end Hands Free"
f12_seen && fail "F12 reached a window: $(grep -h ' 7B$' "$work"/*.keys | head -3)"

# Push to talk (a low-level keyboard hook): heard while F12 is held, not after.
kill "$tellwick_pid" 2>/dev/null || true
wait_for 60 not_running_tellwick || fail "Tellwick.exe did not end"
printf 'F12\r\nPush to talk\r\n' >"$folder/Listening Key.dat"
start_tellwick "$folder"
start_program "$work/BravoRecorder.exe" held
xdotool keydown F12
wait_for 60 recording || fail "holding F12 did not start Hands Free"
sleep 3
say_until "computer reload" got "0062 0072 0061 0076 006F 000D" ||
  fail "\"computer reload\" with F12 held did not type Bravo's command, got: $(chars_received)"
xdotool keyup F12
sleep 1
say "computer reload"
sleep 5 # nothing may arrive: time for a decision and its playback, had there been one
got "0062 0072 0061 0076 006F 000D" || fail "\"computer reload\" with F12 released still typed: $(chars_received)"
recording || fail "releasing F12 stopped listening"
f12_seen && fail "F12 reached a window: $(grep -h ' 7B$' "$work"/*.keys | head -3)"
echo "wine listening key: passed"
