#!/usr/bin/env bash
# The listening key and the profiles that follow the focus, as a user uses
# them: the real Tellwick under a real X server with a window manager, a real
# sound server whose microphone hears what is played into it, and two real X
# clients of different window classes (xterm running cat) that record what
# they receive. Run through with-xvfb and with-pulseaudio.
# Usage: test_listening_key_end_to_end.sh TELLWICK
set -u # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() { kill ${tellwick_pid:-} ${alpha_pid:-} ${bravo_pid:-} ${wm_pid:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for f in alpha bravo; do echo "$f typed: $(od -c "$work/$f.txt" 2>/dev/null | head -5)"; done
  tail -20 "$work/tellwick.log"
  exit 1
}
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

# Two profiles with the PCS "computer"; each names the window class of its terminal.
printf '[Alpha]\r\ncomputer\r\nfire\r\nalpha fired\xaccr\r\n[Bravo]\r\ncomputer\r\nreload\r\nbravo reloaded\xaccr\r\n' \
  > "$folder/Games.voi"
printf '%s\r\n' "$folder/Games.voi" > "$folder/Recent.dat"
printf 'Alpha\r\nAlphaTerm\r\nBravo\r\nBravoTerm\r\n' > "$folder/Programs.dat"
cp "$binary" "$folder/Tellwick"
espeak-ng -w "$work/computer reload.wav" "computer reload"
espeak-ng -w "$work/computer fire.wav" "computer fire"

# A window manager: it says which window is active (_NET_ACTIVE_WINDOW).
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 300 wm_running || fail "the window manager did not start"

start_tellwick() { # with the listening key's file: $1
  printf "$1" > "$folder/Listening Key.dat"
  "$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
  tellwick_pid=$!
  wait_for 300 has_main_window || fail "Tellwick did not show its window"
  # Shown, and so focused by the window manager, before a terminal takes the focus.
  wait_for 300 main_window_shown || fail "Tellwick's window was not shown"
}
stop_tellwick() { kill "$tellwick_pid"; wait "$tellwick_pid" 2>/dev/null; }
main_window_shown() { xwininfo -id "$(main_window)" | grep -q 'Map State: IsViewable'; }

terminal() { # class title: a terminal whose cat writes what it receives to title.txt
  LANG=C.UTF-8 xterm -u8 -class "$1" -title "$2" -e sh -c "stty -echo; exec cat > '$work/$2.txt'" &
}
terminal AlphaTerm alpha; alpha_pid=$!
terminal BravoTerm bravo; bravo_pid=$!
has_terminals() { xdotool search --onlyvisible --name '^alpha$' >/dev/null 2>&1 &&
  xdotool search --onlyvisible --name '^bravo$' >/dev/null 2>&1 &&
  [ -f "$work/alpha.txt" ] && [ -f "$work/bravo.txt" ]; }
wait_for 300 has_terminals || fail "the terminals did not start"
alpha=$(xdotool search --name '^alpha$' | head -1)
bravo=$(xdotool search --name '^bravo$' | head -1)

# Tellwick's microphone stream: there while it listens, gone when it stops.
stream() { pactl list short source-outputs 2>/dev/null | grep -v module-remap-source | awk '{print $1}' | head -1; }
recording() { [ -n "$(stream)" ]; }
# Listening starts again (a new stream) after the profile changed; $1 is the old stream.
restarted() { local now; now=$(stream); [ -n "$now" ] && [ "$now" != "$1" ]; }
not_recording() { ! recording; }
lines() { grep -c "^$2\$" "$work/$1.txt" 2>/dev/null; }
has_lines() { [ "$(lines "$1" "$2")" = "$3" ]; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Activates a window and gives Tellwick's focus watcher a moment to read it.
focus() { xdotool windowactivate --sync "$1"; wait_for 300 active "$1" || fail "$1 did not become active"; sleep 1; }
say() { paplay --device=mic "$work/$1.wav"; }
# Says a phrase until the check holds, three times at most, as a user repeats
# a command that was not understood: this test is about the key and the focus.
# It waits long for each (a loaded machine decodes slowly), so that a phrase heard
# late is not said again and typed twice.
say_until() { local phrase=$1; shift; for _ in 1 2 3; do say "$phrase"; wait_for 150 "$@" && return 0; done; return 1; }

start_tellwick 'F12\r\nToggle\r\n'
# The key, pressed in a terminal, starts Hands Free with that terminal's profile.
focus "$bravo"
xdotool key F12
wait_for 300 recording || fail "the listening key did not start Hands Free"
sleep 2.5 # the detector settles on the background before the first utterance
say_until "computer reload" has_lines bravo 'bravo reloaded' 1 || fail "\"computer reload\" did not type Bravo's command"

# Focusing the other terminal switches to its profile and its phrases.
old=$(stream)
focus "$alpha"
wait_for 300 restarted "$old" || fail "focusing alpha did not start listening for its phrases"
sleep 2.5
say_until "computer fire" has_lines alpha 'alpha fired' 1 || fail "after focusing alpha, \"computer fire\" did not type Alpha's command"
old=$(stream)
focus "$bravo"
wait_for 300 restarted "$old" || fail "focusing bravo did not start listening for its phrases"
sleep 2.5
say_until "computer reload" has_lines bravo 'bravo reloaded' 2 || fail "back in bravo, \"computer reload\" did not type Bravo's command"

xdotool key F12
wait_for 300 not_recording || fail "the listening key did not return to Editor"
# The key itself never reached a terminal (xterm would pass F12 on as ESC [ 2 4 ~).
grep -q '24~' "$work/alpha.txt" "$work/bravo.txt" && fail "the listening key reached a terminal"
stop_tellwick

# Push to talk: a phrase spoken while the key is held plays; with it released, it does not.
start_tellwick 'F12\r\nPush to talk\r\n'
focus "$alpha"
xdotool keydown F12
wait_for 300 recording || fail "holding the push-to-talk key did not start Hands Free"
sleep 2.5
say_until "computer fire" has_lines alpha 'alpha fired' 2 || fail "\"computer fire\" with the key held did not play"
xdotool keyup F12
sleep 2 # Tellwick takes in the release
say "computer fire"
sleep 4
has_lines alpha 'alpha fired' 2 || fail "\"computer fire\" with the key released still played"
recording || fail "Hands Free stopped listening when the key was released"
xdotool keydown F12
sleep 0.5
say_until "computer fire" has_lines alpha 'alpha fired' 3 || fail "holding the key again did not hear the phrase"
xdotool keyup F12
grep -q '24~' "$work/alpha.txt" && fail "the push-to-talk key reached a terminal"
echo "Listening key end to end: 1 passed, 0 failed"
