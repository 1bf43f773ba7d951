#!/usr/bin/env bash
# The sound server dies while the real Tellwick listens in Hands Free: stopped
# cleanly (pulseaudio --kill) and killed outright (SIGKILL). Each time Tellwick
# says once that the microphone stopped working, is back in editor mode, and
# once a new server runs, Hands Free hears and types again. A server that stays
# away long is told of as plainly, and nothing crashes.
# Run through with-xvfb; it runs its own PulseAudio. Usage: test_sound_server_loss.sh TELLWICK
set -u  # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
chmod 700 "$work"
folder="$work/program folder"
mkdir -p "$folder" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# shellcheck source=../tools/pulseaudio-server.sh
. "$(dirname "$0")/../tools/pulseaudio-server.sh"
typed="$work/typed.txt"
cleanup() {
  kill ${tellwick_pid:-} ${xterm_pid:-} 2>/dev/null || true
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "typed: $(od -c "$typed" 2>/dev/null | head -5)"; tail -20 "$work/tellwick.log"; exit 1; }
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

game_folder "$binary"

pulse_start || fail "no sound server"
"$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
tellwick_pid=$!
alive() { kill -0 "$tellwick_pid" 2>/dev/null; }
wait_for 300 has_main_window || fail "Tellwick did not show its window"
win=$(main_window)
# Message boxes: Tellwick's other shown windows of that caption.
boxes() { xdotool search --onlyvisible --name '^Tellwick$' 2>/dev/null | grep -vx "$win"; }
box_count() { boxes | grep -c .; }
has_box() { [ "$(box_count)" -ge 1 ]; }
no_box() { [ "$(box_count)" -eq 0 ]; }

LANG=C.UTF-8 xterm -u8 -title typed-into -e sh -c "stty -echo; exec cat > '$typed'" &
xterm_pid=$!
has_xterm() { xdotool search --name '^typed-into$' >/dev/null 2>&1 && [ -f "$typed" ]; }
wait_for 300 has_xterm || fail "xterm did not start"
xterm_win=$(xdotool search --name '^typed-into$' | head -1)

recording() { pactl list short source-outputs 2>/dev/null | grep -v module-remap-source | grep -q .; }
typed_lines() { grep -c . "$typed" 2>/dev/null; }
choose() { # Actions menu item by its access key
  xdotool windowfocus --sync "$win"
  xdotool key alt+a
  sleep 0.3
  xdotool key "$1"
}
say() {
  xdotool windowfocus --sync "$xterm_win"
  paplay --device=mic "$work/$1.wav"
}
# Hands Free hears "computer reload" and types its command (one more line).
hands_free_types() {
  local before
  before=$(typed_lines)
  choose h
  wait_for 300 recording || fail "$1: Hands Free did not open the microphone"
  sleep 2.5 # the detector settles on the background before the first utterance
  one_more() { [ "$(typed_lines)" -gt "$before" ]; }
  for _ in 1 2 3; do
    say "computer reload"
    wait_for 100 one_more && break
  done
  one_more || fail "$1: \"computer reload\" typed nothing"
  [ "$(tail -1 "$typed")" = reloaded ] || fail "$1: typed $(tail -1 "$typed")"
}

hands_free_types "first start"
for how in "pulseaudio --kill" "SIGKILL"; do
  if [ "$how" = SIGKILL ]; then
    kill -KILL "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" || fail "no server to kill"
    kill "$pulse_silence_pid" 2>/dev/null
    for _ in $(seq 300); do pulseaudio --check 2>/dev/null || break; sleep 0.1; done
  else
    pulse_stop
  fi
  # The new server comes up at once, while the message is still to be answered
  # (in time for Qt Multimedia's one attempt to reconnect).
  pulse_start || fail "$how: the new server did not start"
  wait_for 300 has_box || { alive || fail "$how: Tellwick crashed"; fail "$how: no message"; }
  sleep 3
  alive || fail "$how: Tellwick crashed"
  [ "$(box_count)" -eq 1 ] || fail "$how: $(box_count) messages"
  xdotool windowfocus --sync "$(boxes | head -1)"
  xdotool key Return
  wait_for 300 no_box || fail "$how: the message did not close"
  sleep 1
  [ "$(box_count)" -eq 0 ] || fail "$how: a further message after the first"

  before=$(typed_lines)
  sleep 2
  recording && fail "$how: listening without Hands Free"
  say "computer fire"
  sleep 3
  [ "$(typed_lines)" -eq "$before" ] || fail "$how: editor mode typed a command"
  hands_free_types "after $how"
  alive || fail "$how: Tellwick ended"
done
# A server that stays away longer than Qt Multimedia's one attempt to reconnect
# (a few seconds after the loss): the loss is told once; Hands Free chosen once
# a new server runs either listens or is refused with one message, never a crash.
pulse_stop
wait_for 300 has_box || { alive || fail "long loss: Tellwick crashed"; fail "long loss: no message"; }
sleep 1
[ "$(box_count)" -eq 1 ] || fail "long loss: $(box_count) messages"
xdotool windowfocus --sync "$(boxes | head -1)"
xdotool key Return
sleep 8
pulse_start || fail "long loss: the new server did not start"
choose h
listening_or_told() { recording || has_box; }
wait_for 300 listening_or_told || fail "long loss: Hands Free neither listened nor said why"
sleep 2
alive || fail "long loss: Tellwick crashed"
if has_box; then
  [ "$(box_count)" -eq 1 ] || fail "long loss: $(box_count) messages"
  recording && fail "long loss: listening after the refusal"
fi
echo "sound server loss: 1 passed, 0 failed"
