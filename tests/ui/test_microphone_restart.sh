#!/usr/bin/env bash
# The Microphone menu across restarts of the real Tellwick, with a real sound
# server that has two microphones: the default "vmic" and a second one,
# "Headset". The headset chosen in the menu is what Hands Free records from,
# also after a restart; removed before the next start, it falls back to the
# default with one message. Run through with-xvfb, with-pulseaudio and
# with-desktop-bus. Usage: test_microphone_restart.sh TELLWICK
set -u  # every step checks its own result and fails with a message
binary=$1
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"
e2e_workspace silence_pid
fail() { echo "FAIL: $*"; tail -20 "$work/tellwick.log"; exit 1; }

printf '[Game]\r\ncomputer\r\nfire\r\nf\r\n' > "$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"

pactl load-module module-null-sink sink_name=mic2 >/dev/null
headset=$(pactl load-module module-remap-source master=mic2.monitor source_name=vmic2 \
  source_properties=device.description=Headset)
pacat --device=mic2 --format=s16le --rate=16000 --channels=1 /dev/zero &
# shellcheck disable=SC2034 # stopped at exit by e2e_workspace
silence_pid=$!

# The names of the sources that programs record from (not the remapping modules).
recorded() {
  pactl list short source-outputs | awk -F'\t' '$4 ~ /^protocol-native/ {print $2}' | while read -r i; do
    pactl list short sources | awk -F'\t' -v i="$i" '$1 == i {print $2}'; done
}
recording_from() { [ "$(recorded)" = "$1" ]; }
not_recording() { [ -z "$(recorded)" ]; }

start() {
  "$folder/Tellwick" >>"$work/tellwick.log" 2>&1 &
  tellwick_pid=$!
}
shown() { wait_for 100 has_main_window || fail "Tellwick did not show its window"; win=$(main_window); }
keys() { xdotool windowfocus --sync "$win"; xdotool key "$1"; sleep 0.3; shift; for k in "$@"; do xdotool key "$k"; done; }
# Hands Free on, the source it records from, and Editor again.
listens_to() {
  keys alt+a h
  wait_for 100 recording_from "$1" || fail "Hands Free records from \"$(recorded)\", not from $1"
  keys alt+a e
  wait_for 100 not_recording || fail "Editor did not stop listening"
}
quit() {
  keys alt+f e
  ended() { ! kill -0 "$tellwick_pid" 2>/dev/null; }
  wait_for 100 ended || fail "File, Exit did not end Tellwick"
}
labels() { "$read_desktop" labels Tellwick 2>/dev/null; }
message='The microphone "Headset" chosen for Hands Free is not connected, so Tellwick listens to the system'"'"'s default microphone. To choose another one, use the Microphone menu.'
told() { labels | grep -qxF "$message"; }

start
shown
listens_to vmic
# The Microphone menu: the system default first, then the headset.
keys alt+m Down Return
chosen() { [ "$(cat "$folder/Microphone.dat" 2>/dev/null)" = "$(printf 'vmic2\r\nHeadset\r')" ]; }
wait_for 50 chosen || fail "choosing the headset did not write Microphone.dat: $(od -c "$folder/Microphone.dat" | head -3)"
listens_to vmic2
quit

start # the choice survives the restart
shown
listens_to vmic2
told && fail "a message at a start with the headset connected"
quit

pactl unload-module "$headset"
start # the headset is gone: the default, told once
wait_for 100 told || fail "no message that the headset is not connected: $(labels)"
xdotool key Return
shown
told && fail "the message is still shown"
listens_to vmic
listens_to vmic
told && fail "the message came again"
quit
echo "microphone restart: 1 passed, 0 failed"
