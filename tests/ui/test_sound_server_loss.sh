#!/usr/bin/env bash
# The sound server dies while the real Tellwick listens in Hands Free: stopped
# cleanly (pulseaudio --kill), killed outright (SIGKILL), and away for longer.
# Each time Hands Free stays on, the status line says once that it waits for
# the sound server, no message box interrupts, and once a new server runs,
# Hands Free hears and types again by itself within a few seconds. Nothing
# crashes. Run through with-xvfb and with-desktop-bus; it runs its own
# PulseAudio. Usage: test_sound_server_loss.sh TELLWICK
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
read_desktop=$(cd "$(dirname "$0")/../tools" && pwd)/read-desktop
status() { "$read_desktop" text Tellwick "Status line" 2>/dev/null; }
waiting_text="The sound server has gone away: Hands Free listens again as soon as it is back."
status_waits() { status | grep -qF "$waiting_text"; }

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
hears_and_types() {
  local before
  before=$(typed_lines)
  one_more() { [ "$(typed_lines)" -gt "$before" ]; }
  for _ in 1 2 3; do
    say "computer reload"
    wait_for 100 one_more && break
  done
  one_more || fail "$1: \"computer reload\" typed nothing"
  [ "$(tail -1 "$typed")" = reloaded ] || fail "$1: typed $(tail -1 "$typed")"
}

choose h
wait_for 300 recording || fail "Hands Free did not open the microphone"
sleep 2.5 # the detector settles on the background before the first utterance
hears_and_types "first start"
# Each loss: how the server goes, and how long it stays away (seconds).
for loss in "pulseaudio --kill|0" "SIGKILL|0" "a long absence|8"; do
  how=${loss%|*}
  away=${loss#*|}
  if [ "$how" = SIGKILL ]; then
    kill -KILL "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" || fail "no server to kill"
    kill "$pulse_silence_pid" 2>/dev/null
    for _ in $(seq 300); do pulseaudio --check 2>/dev/null || break; sleep 0.1; done
  else
    pulse_stop
  fi
  wait_for 300 status_waits || { alive || fail "$how: Tellwick crashed"; fail "$how: the status line says \"$(status)\""; }
  sleep "$away"
  alive || fail "$how: Tellwick crashed"
  [ "$(box_count)" -eq 0 ] || fail "$how: a message box while the server is away"
  pulse_start || fail "$how: the new server did not start"
  # Hands Free listens again by itself: its stream is back on the new server.
  wait_for 100 recording || fail "$how: Hands Free did not record again within 10 s of the server's return"
  resumed() { ! status_waits; }
  wait_for 100 resumed || fail "$how: the status line still waits: \"$(status)\""
  [ "$(box_count)" -eq 0 ] || fail "$how: a message box after the server came back"
  sleep 2.5 # the detector settles on the new background
  hears_and_types "after $how"
  alive || fail "$how: Tellwick ended"
done
echo "sound server loss: 1 passed, 0 failed"
