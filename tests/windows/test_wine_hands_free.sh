#!/usr/bin/env bash
# Hands Free under wine: a phrase spoken into the private PulseAudio's microphone
# is captured by Tellwick.exe through wine's audio driver and Qt Multimedia,
# selects its word and types the word's command into the focused window, a
# Win32 window that records its key messages; Editor mode types nothing.
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"
say_into=key-recorder # the keys go to the focused window: the recorder's

folder="$work/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\xaccr\r\nreload\r\nreloaded\xaccr\r\n'
start_tellwick "$folder"
choose h
wait_for 60 recording || fail "Hands Free did not open the microphone"
sleep 3 # the detector learns the room before the first word

start_recorder hands-free
reloaded() { [ "$(chars_received)" = "0072 0065 006C 006F 0061 0064 0065 0064 000D" ]; }
say_until "computer reload" reloaded || fail "\"computer reload\" did not type reload's command, got: $(chars_received)"

choose e
wait_for 60 not_recording || fail "Editor did not stop listening"
start_recorder editor
say "computer fire"
sleep 5 # nothing may arrive: time for a decision and its playback, had there been one
[ -z "$(chars_received)" ] || fail "Editor mode still typed a command: $(chars_received)"
echo "wine Hands Free: passed"
