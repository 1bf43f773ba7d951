#!/usr/bin/env bash
# Feedback under wine: Tellwick.exe with Feedback.dat asking for the sounds and
# the spoken reply hears a phrase and types its command once into a Win32
# window that records its key messages; Actions, Feedback works by its access
# keys; wine has no Windows voice, so Spoken Reply cannot be chosen and its
# line stays in the file when the menu turns the sounds off.
# What wine lacks: under wine 8 Qt 6.4's sound effect plays nothing at all
# (its stream reaches PulseAudio silent and never says it ended), so here the
# sounds are not heard on the sink; Tellwick's deafness then ends at the
# sound's longest time, and the command is still typed once.
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"
say_into=key-recorder # the keys go to the focused window: the recorder's

folder="$work/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\xaccr\r\nreload\r\nreloaded\xaccr\r\n'
printf 'Sounds: On\r\nSpoken reply: On\r\n' >"$folder/Feedback.dat"
start_tellwick "$folder"
choose h
wait_for 60 recording || fail "Hands Free did not open the microphone"
sleep 3 # the detector learns the room before the first word

start_recorder feedback
reload='0072 0065 006C 006F 0061 0064 0065 0064 000D'
reloaded() { case "$(chars_received)" in *000D*) true ;; *) false ;; esac; }
say_until "computer reload" reloaded || fail "\"computer reload\" did not type reload's command, got: $(chars_received)"
sleep 5 # time for a second command, were Tellwick to hear its own feedback
[ "$(chars_received)" = "$reload" ] || fail "\"computer reload\" typed $(chars_received), not reload's command once"

choose e
wait_for 60 not_recording || fail "Editor did not stop listening"
# Spoken Reply cannot be chosen here (no voice); Sounds can, and the reply's line is kept as it was.
wine "$helpers/Activate.exe" Tellwick alt+a d r esc esc >/dev/null 2>&1 || fail "could not open Actions, Feedback"
sleep 2
[ "$(cat "$folder/Feedback.dat")" = "$(printf 'Sounds: On\r\nSpoken reply: On\r\n')" ] ||
  fail "Spoken Reply, which this build cannot speak, changed the file: $(od -c "$folder/Feedback.dat" | head -3)"
wine "$helpers/Activate.exe" Tellwick alt+a d s >/dev/null 2>&1 || fail "could not open Actions, Feedback"
turned_off() { [ "$(cat "$folder/Feedback.dat")" = "$(printf 'Sounds: Off\r\nSpoken reply: On\r\n')" ]; }
wait_for 30 turned_off || fail "Sounds from the menu kept: $(od -c "$folder/Feedback.dat" | head -3)"
echo "wine feedback: passed"
