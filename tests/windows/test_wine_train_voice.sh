#!/usr/bin/env bash
# Train My Voice in Tellwick.exe under wine: the dialog records ten sentences
# that an accented espeak-ng voice reads into the private PulseAudio's
# microphone, trains, and keeps a complete Trained Voice in the program folder;
# the next Hands Free loads that model (its mixture weights are mapped from the
# Trained Voice folder) and types a command that voice says.
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
say_into=key-recorder
voice=(-v en-gb-x-gbcwmd+f3 -s 160)
say() { # the accented voice, into the microphone
  local wav=$work/say-${1// /-}.wav
  [ -f "$wav" ] || espeak-ng "${voice[@]}" -w "$wav" "$1" || fail "espeak-ng could not speak \"$1\""
  paplay --device=mic "$wav"
}
dialog() { wine "$helpers/Activate.exe" "Train My Voice" "$@" >/dev/null 2>&1 || fail "could not bring the dialog to the front"; }
dialog_shown() { [ -n "$(windows_titled "Train My Voice")" ]; }
dialog_gone() { ! dialog_shown; }
trained() {
  local f
  for f in means variances transition_matrices mdef sendump feat.params noisedict; do
    [ -s "$folder/Trained Voice/$f" ] || return 1
  done
}
# maps_name PATH: a Tellwick.exe process (wine runs it as a host process) maps the file PATH.
maps_name() {
  local p
  for p in $(pgrep -f 'Tellwick\.exe'); do grep -qF "$1" "/proc/$p/maps" 2>/dev/null && return 0; done
  return 1
}

folder="$work/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\xaccr\r\nreload\r\nreloaded\xaccr\r\n'
mapfile -t sentences < <(sed -n 's/^.*QStringLiteral("\(.*\)")[,}; ]*$/\1/p' "$top/src/ui/training/TrainingSentences.cpp")
[ "${#sentences[@]}" -eq 40 ] || fail "the dialog's 40 sentences were not found (${#sentences[@]})"
start_tellwick "$folder"
choose t
wait_for 60 dialog_shown || fail "Train My Voice did not open its dialog"
wait_for 60 recording || fail "the dialog did not open the microphone"
sleep 2
for i in $(seq 0 9); do
  dialog alt+r
  sleep 1
  say "${sentences[$i]}"
  sleep 1 # what was played has reached the recording
  dialog alt+s
  [ "$i" -lt 9 ] && dialog alt+n
done
dialog alt+t
wait_for 240 trained || fail "the training left no complete Trained Voice"
echo "trained: $(ls "$folder/Trained Voice" | tr '\n' ' ')"
sleep 2
dialog esc
wait_for 60 dialog_gone || fail "the dialog did not close"

choose h
wait_for 60 recording || fail "Hands Free did not open the microphone"
wait_for 60 maps_name "$folder/Trained Voice/sendump" || fail "Hands Free did not load the trained voice"
maps_name "$folder/model/en-us/sendump" && fail "Hands Free still holds the shipped model"
sleep 3 # the detector learns the room before the first word
start_recorder train-voice
reloaded() { [ "$(chars_received)" = "0072 0065 006C 006F 0061 0064 0065 0064 000D" ]; }
say_until "computer reload" reloaded || fail "\"computer reload\" did not type reload's command, got: $(chars_received)"
echo "wine Train My Voice: passed"
