#!/usr/bin/env bash
# Keys left down under wine: Tellwick.exe holds Shift+W for a word heard in
# Hands Free and is killed in the middle of the hold. The keys stay down, as a
# window polling GetAsyncKeyState sees, until the next start of Tellwick.exe,
# which lets go of the keys that its file in the data folder names.
# Run under with-xvfb, with-wine and with-pulseaudio.
source "$(dirname "$0")/wine-test.sh"
say_into=key-recorder # the keys go to the focused window: the recorder's

folder="$work/Tellwick"
prepare_folder "$folder" Keys "[Keys]"$'\r\n\r\n'"hold"$'\r\n\xachd\xacs+w\xacp9\xacp9\xacp9\xacp9\xacp9\xacp9\xacp9\xacp9\xachu\r\n'
poll=$work/poll
wine "$helpers/KeyPoller.exe" 30 "$(winepath -w "$poll")" >/dev/null 2>&1 &
polling() { grep -q '^ready$' "$poll" 2>/dev/null; }
wait_for 120 polling || fail "the key poller did not start"
polled() { tail -1 "$poll"; }
polled_is() { [ "$(polled)" = "$1" ]; }

start_tellwick "$folder"
choose h
wait_for 60 recording || fail "Hands Free did not open the microphone"
sleep 3 # the detector learns the room before the first word
start_recorder hold
say_until "hold" polled_is 10+57 || fail "\"hold\" did not hold Shift+W: $(polled) is down"
kill -KILL "$tellwick_pid"
ended() { ! kill -0 "$tellwick_pid" 2>/dev/null; }
wait_for 60 ended || fail "Tellwick.exe did not end on SIGKILL"
sleep 1
polled_is 10+57 || fail "after the kill $(polled) is down, not Shift+W as the kill left it"
[ -e "$folder/Keys Down.dat" ] || fail "Keys Down.dat did not name the keys down"

start_tellwick "$folder"
wait_for 60 polled_is - || fail "the next start left $(polled) down"
[ -e "$folder/Keys Down.dat" ] && fail "the next start left Keys Down.dat behind"
touch "$poll.stop"
echo "wine keys left down: 1 passed, 0 failed"
