#!/usr/bin/env bash
# The sounds and the spoken reply of Hands Free as a user hears them: the real
# Tellwick under a real X server plays into a real sound server whose only
# sink, its speaker, is what the microphone hears: the loudest room there can
# be, every sample Tellwick plays goes straight into its microphone. The sink's
# monitor, recorded once the test's own speech has been played, tells what
# Tellwick played and for how long (Tellwick answers an utterance only after
# it has ended); an xterm that has the focus records what was typed. The reply
# says "computer fire", itself a command: Tellwick must not hear it and type
# the command again.
# Run through with-xvfb, with-pulseaudio and with-desktop-bus. Usage: test_feedback_end_to_end.sh TELLWICK
set -u  # every step checks its own result and fails with a message
binary=$1
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"
e2e_workspace capture_pid
fail() {
  echo "FAIL: $*"
  echo "typed: $(od -c "$typed" 2>/dev/null | head -5)"
  tail -20 "$work/tellwick.log"
  exit 1
}

game_folder "$binary"
espeak-ng -w "$work/computer reload.wav" "computer reload"

capture_start() { # what the speaker plays, from now on, into $work/$1.raw
  parec --device=mic.monitor --format=s16le --rate=16000 --channels=1 --latency-msec=10 >"$work/$1.raw" &
  capture_pid=$!
}
capture_stop() { kill "$capture_pid" 2>/dev/null; wait "$capture_pid" 2>/dev/null; capture_pid=; }
# audible NAME: the seconds from the first to the last sample over 1 % of full scale
# (0 when none), from what capture_start NAME recorded.
audible() {
  local raw=$work/$1.raw trimmed=$work/$1-audible.wav
  [ -s "$raw" ] || { echo 0; return; }
  sox -t raw -r 16000 -e signed-integer -b 16 -c 1 "$raw" "$trimmed" \
    silence 1 0.002 1% reverse silence 1 0.002 1% reverse 2>/dev/null || { echo 0; return; }
  soxi -D "$trimmed" 2>/dev/null || echo 0
}
status() { "$read_desktop" text Tellwick "Status line" 2>/dev/null; }
seconds_between() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

recording() { pactl list short source-outputs 2>/dev/null | grep -v module- | grep -q .; }
count() { grep -c "^$1\$" "$typed" 2>/dev/null || true; }
# more_than WORD N: the command WORD was typed more than N times in all.
more_than() { [ "$(count "$1")" -gt "$2" ]; }
say() { # plays speech into the microphone while the xterm has the focus
  xdotool windowfocus --sync "$xterm_win"
  paplay --device=mic "$work/$1.wav"
}
menu() { # an item of Actions, Feedback by its access keys
  xdotool windowfocus --sync "$win"
  xdotool key alt+a
  sleep 0.3
  xdotool key d
  sleep 0.3
  xdotool key "$1"
  sleep 0.3
}
hands_free() {
  xdotool windowfocus --sync "$win"
  xdotool key F5
  recording_wait() { recording; }
  wait_for 100 recording_wait || fail "Hands Free did not open the microphone"
  sleep 2.5 # the detector settles on the background before the first utterance
}
start() { # Tellwick in the folder, with the feedback file's contents $1 (none: no file)
  rm -f "$folder/Feedback.dat"
  [ -n "$1" ] && printf "$1" >"$folder/Feedback.dat"
  start_game_tellwick
}
stop() { kill "$tellwick_pid"; wait "$tellwick_pid" 2>/dev/null; tellwick_pid=; }

start_typed_recorder

# Rows: the feedback file | how long the speaker plays after one "computer fire" has been said
# (seconds, at least and at most).
# Off by default: the speaker stays silent. The sound alone is a short one. The
# spoken reply says the phrase; it loops back into the microphone and must type nothing.
rows=(
  "|0|0"
  'Sounds: On\r\nSpoken reply: Off\r\n|0.08|0.4'
  'Sounds: Off\r\nSpoken reply: On\r\n|0.4|4'
  'Sounds: On\r\nSpoken reply: On\r\n|0.4|4'
)
for row in "${rows[@]}"; do
  IFS='|' read -r file least most <<<"$row"
  start "$file"
  hands_free
  fired=$(count fired) reloaded=$(count reloaded)
  say "computer fire"
  capture_start row
  wait_for 150 more_than fired "$fired" || fail "[$file] \"computer fire\" did not type fire's command"
  sent='Hands Free: "computer fire": command sent'
  status_sent() { [ "$(status)" = "$sent" ]; }
  wait_for 50 status_sent || fail "[$file] the status line says \"$(status)\", not \"$sent\""
  # The reply is spoken and loops back into the microphone, which must not
  # hear it: no utterance at all is decided (each one changes the status line).
  for _ in $(seq 50); do
    [ "$(status)" = "$sent" ] || fail "[$file] Tellwick heard itself: the status line says \"$(status)\""
    sleep 0.1
  done
  capture_stop
  length=$(audible row)
  echo "[$file] the speaker played for $length s after the command"
  seconds_between "$length" "$least" "$most" ||
    fail "[$file] the speaker played for $length s, not between $least and $most s"
  [ "$(count fired)" -eq $((fired + 1)) ] ||
    fail "[$file] fire's command was typed $(($(count fired) - fired)) times: Tellwick heard itself"
  # It still hears the user once its own sound is over.
  say "computer reload"
  wait_for 150 more_than reloaded "$reloaded" || fail "[$file] after its feedback Tellwick no longer heard \"computer reload\""
  stop
done

# The menu turns each on by itself, with its access keys, and keeps the choice.
start ""
menu s
[ "$(cat "$folder/Feedback.dat" 2>/dev/null)" = "$(printf 'Sounds: On\r\nSpoken reply: Off\r\n')" ] ||
  fail "Sounds from the menu kept \"$(od -c "$folder/Feedback.dat" | head -3)\""
menu r
[ "$(cat "$folder/Feedback.dat")" = "$(printf 'Sounds: On\r\nSpoken reply: On\r\n')" ] ||
  fail "Spoken Reply from the menu kept \"$(od -c "$folder/Feedback.dat" | head -3)\""
menu s
[ "$(cat "$folder/Feedback.dat")" = "$(printf 'Sounds: Off\r\nSpoken reply: On\r\n')" ] ||
  fail "Sounds again from the menu kept \"$(od -c "$folder/Feedback.dat" | head -3)\""
stop

# Push to talk: the key going down and up each plays a short sound, and the
# phrase said after the sound of the key going down is heard.
printf 'F12\r\nPush to talk\r\n' >"$folder/Listening Key.dat"
start 'Sounds: On\r\n'
hands_free
capture_start down
xdotool keydown F12
held_status='Hands Free: Listening while F12 is held'
status_held() { [ "$(status)" = "$held_status" ]; }
wait_for 50 status_held || fail "holding F12, the status line says \"$(status)\", not \"$held_status\""
sleep 1
# Its own tick was not heard as an utterance.
status_held || fail "after the key's sound the status line says \"$(status)\": Tellwick heard itself"
capture_stop
fired=$(count fired)
say "computer fire"
capture_start held
wait_for 150 more_than fired "$fired" || fail "\"computer fire\" with the key held did not type fire's command"
sleep 1
capture_stop
capture_start up
xdotool keyup F12
sleep 1
capture_stop
for phase in down:0.02:0.3 held:0.08:0.4 up:0.02:0.3; do
  IFS=: read -r name least most <<<"$phase"
  length=$(audible "$name")
  echo "push to talk, key $name: the speaker played for $length s"
  seconds_between "$length" "$least" "$most" || fail "push to talk, key $name: the speaker played for $length s"
done
stop
echo "Feedback end to end: 1 passed, 0 failed"
