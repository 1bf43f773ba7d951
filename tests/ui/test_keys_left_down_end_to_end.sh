#!/usr/bin/env bash
# No key stays down after Tellwick ends in the middle of a command that holds
# keys: the real Tellwick, with F12 as its listening key, holds Shift+W for a
# spoken word into a real X client. Ended by SIGTERM, it lets go of them and
# F12 repeats again at once. Killed (SIGKILL), it cannot: the keys stay down and
# F12's auto-repeat off (and F12 itself Tellwick's), until the next start, which
# lets go of them and, when it ends, leaves F12 repeating and reaching the
# focused program as the user had it. With Caps Lock on, a held Ctrl+S
# has Caps Lock turned off around its S: killed then, Tellwick leaves it off
# until the next start, which turns it on again. A real X client that reads the
# keyboard (tests/playback/KeySampler) tells what is down and whether Caps Lock is on.
# Run through with-xvfb and with-pulseaudio.
# Usage: test_keys_left_down_end_to_end.sh TELLWICK KEY_SAMPLER
set -u # every step checks its own result and fails with a message
binary=$1
sampler=$2
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() {
  [ -n "${tellwick_pid:-}" ] && kill -9 "$tellwick_pid" 2>/dev/null
  [ -n "${term_pid:-}" ] && kill "$term_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  tail -20 "$work/tellwick.log"
  exit 1
}
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

# "computer hold" holds Shift+W, "computer save" Ctrl+S, for some eight seconds.
pauses=$(printf '\xacp9%.0s' 1 2 3 4 5 6 7 8)
printf '[Game]\r\ncomputer\r\nhold\r\n\xachd\xacs+w%s\xachu\r\nsave\r\n\xachd\xacc+s%s\xachu\r\n' "$pauses" "$pauses" \
  >"$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" >"$folder/Recent.dat"
printf 'F12\r\nToggle\r\n' >"$folder/Listening Key.dat"
printf 'Game\r\nHoldTerm\r\n' >"$folder/Programs.dat"
cp "$binary" "$folder/Tellwick"
espeak-ng -w "$work/computer hold.wav" "computer hold" || fail "espeak-ng could not speak"
espeak-ng -w "$work/computer save.wav" "computer save" || fail "espeak-ng could not speak"

LANG=C.UTF-8 xterm -u8 -class HoldTerm -title hold -e sh -c "stty -echo; exec cat > '$work/hold.txt'" &
term_pid=$!
has_terminal() { xdotool search --onlyvisible --name '^hold$' >/dev/null 2>&1 && [ -f "$work/hold.txt" ]; }
wait_for 300 has_terminal || fail "the terminal did not start"
terminal=$(xdotool search --name '^hold$' | head -1)

keys() { "$sampler" once; }
repeat() { "$sampler" repeat F12; }
keys_are() { [ "$(keys)" = "$1" ]; }
repeat_is() { [ "$(repeat)" = "$1" ]; }
caps_is() { [ "$("$sampler" caps)" = "$1" ]; }
recording() { pactl list short source-outputs 2>/dev/null | grep -v module-remap-source | grep -q .; }
say_until() { for _ in 1 2 3; do paplay --device=mic "$work/$1.wav"; wait_for 150 "${@:2}" && return 0; done; return 1; }

start_tellwick() {
  "$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
  tellwick_pid=$!
  wait_for 300 has_main_window || fail "Tellwick did not show its window"
  wait_for 100 repeat_is off || fail "F12 still repeats while it is Tellwick's listening key"
}
# F12 in the terminal starts Hands Free; "computer hold" holds Shift+W (or the
# phrase $1 holds the keys $2).
hold_keys() {
  local phrase=${1:-computer hold} held=${2:-Shift_L+w}
  xdotool windowfocus --sync "$terminal"
  xdotool key F12
  wait_for 300 recording || fail "the listening key did not start Hands Free"
  sleep 2.5 # the detector settles on the background before the first utterance
  say_until "$phrase" keys_are "$held" || fail "\"$phrase\" did not hold $held: $(keys) is down"
}
ended() { ! kill -0 "$tellwick_pid" 2>/dev/null; }

keys_are - || fail "keys are down before the test: $(keys)"
repeat_is on || fail "F12 does not repeat before the test"

# SIGTERM in the middle of the hold: the keys go up and F12 repeats again.
start_tellwick
hold_keys
kill -TERM "$tellwick_pid"
wait_for 100 ended || fail "Tellwick did not end on SIGTERM"
keys_are - || fail "after SIGTERM, $(keys) stayed down"
repeat_is on || fail "after SIGTERM, F12 no longer repeats"
[ -e "$folder/Keys Down.dat" ] && fail "after SIGTERM, Keys Down.dat was left behind"
[ -e "$folder/Key Repeat.dat" ] && fail "after SIGTERM, Key Repeat.dat was left behind"

# SIGKILL in the middle of the hold: down until the next start.
start_tellwick
hold_keys
kill -KILL "$tellwick_pid"
wait_for 100 ended || fail "Tellwick did not end on SIGKILL"
sleep 1
keys_are Shift_L+w || fail "after SIGKILL, $(keys) is down, not Shift+W as the kill left it"
repeat_is off || fail "after SIGKILL, F12 repeats: the kill should have left it off"
[ -e "$folder/Keys Down.dat" ] || fail "Keys Down.dat did not name the keys down"
[ -e "$folder/Key Repeat.dat" ] || fail "Key Repeat.dat did not keep F12's auto-repeat"
[ -e "$folder/Listening Key Taken.dat" ] || fail "Listening Key Taken.dat did not keep F12's own actions"
start_tellwick
wait_for 100 keys_are - || fail "the next start left $(keys) down"
[ -e "$folder/Keys Down.dat" ] && fail "the next start left Keys Down.dat behind"
kill -TERM "$tellwick_pid"
wait_for 100 ended || fail "Tellwick did not end on SIGTERM"
repeat_is on || fail "after the next start ended, F12 no longer repeats"
[ -e "$folder/Listening Key Taken.dat" ] && fail "after the next start ended, Listening Key Taken.dat was left behind"
# F12 is the focused program's again (xterm passes it on as ESC [ 2 4 ~).
f12_reached() { grep -q '24~' "$work/hold.txt"; }
xdotool windowfocus --sync "$terminal"
xdotool key F12 Return
wait_for 100 f12_reached || fail "after the next start ended, F12 no longer reaches the focused program"

# Caps Lock on, killed while Ctrl+S is held: the lock is off until the next start.
caps_is off || fail "Caps Lock is on before its part of the test"
xdotool key Caps_Lock
caps_is on || fail "xdotool did not turn Caps Lock on"
start_tellwick
hold_keys "computer save" Control_L+s
caps_is off || fail "Caps Lock stayed on while Ctrl+S was held"
[ -e "$folder/Locks Off.dat" ] || fail "Locks Off.dat did not keep the lock turned off"
kill -KILL "$tellwick_pid"
wait_for 100 ended || fail "Tellwick did not end on SIGKILL"
caps_is off || fail "after SIGKILL, Caps Lock is on: the kill should have left it off"
start_tellwick
wait_for 100 keys_are - || fail "the next start left $(keys) down"
caps_is on || fail "the next start did not turn Caps Lock on again"
[ -e "$folder/Locks Off.dat" ] && fail "the next start left Locks Off.dat behind"
kill -TERM "$tellwick_pid"
wait_for 100 ended || fail "Tellwick did not end on SIGTERM"
caps_is on || fail "after the next start ended, Caps Lock is off"
xdotool key Caps_Lock
echo "Keys left down end to end: 1 passed, 0 failed"
