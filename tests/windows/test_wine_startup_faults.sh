#!/usr/bin/env bash
# Faults a Windows user can meet when starting Tellwick.exe, each told by one
# message box that says what is wrong, never a silent exit: a missing Qt
# platform plugin (at start), a missing speech model folder and no audio device
# (when Hands Free needs them); and Pradlow.exe without Tellwick.exe. The boxes are read inside wine, by title, their
# texts and what Ctrl+C copies from them. Run under with-xvfb and with-wine.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

# read_box TITLE [owned]: the report of BoxReader on the box titled TITLE.
read_box() {
  wine "$helpers/BoxReader.exe" "$1" 120 ${2:-} 2>/dev/null | tr -d '\r'
}
# expect_one_box REPORT TEXT: exactly one box, and it says TEXT.
expect_one_box() {
  grep -qx 'windows 1' <<<"$1" || fail "$3: not exactly one message box: $1"
  grep -qF "$2" <<<"$1" || fail "$3: the box does not say \"$2\": $1"
  echo "$3: $(grep -v '^windows' <<<"$1" | tr '\n' ' ')"
}
tellwick_running() { has_main_window; }

# No platform plugin: Qt itself says so before any window of Tellwick's exists.
folder="$work/no-plugin/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\r\n'
rm "$folder/platforms/qwindows.dll"
(cd "$folder" && exec wine Tellwick.exe >"$work/tellwick.log" 2>&1) &
tellwick=$!
report=$(read_box Tellwick)
expect_one_box "$report" "no Qt platform plugin could be initialized" "missing platform plugin"
wineserver -k 2>/dev/null
wait "$tellwick" 2>/dev/null

# No speech model folder: entering Hands Free says where the model was looked for.
folder="$work/no-model/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\r\n'
rm -r "$folder/model"
start_tellwick "$folder"
choose h
report=$(read_box Tellwick owned)
expect_one_box "$report" "The speech model could not be loaded: no English model was found in $(winepath -w "$folder")\\model." \
  "missing model folder"
tellwick_running || fail "missing model folder: Tellwick.exe ended"
wineserver -k 2>/dev/null

# No audio device: no sound server, so wine's audio driver has no microphone.
folder="$work/no-audio/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\r\n'
export PULSE_SERVER=unix:$work/no-such-server
start_tellwick "$folder"
choose h
report=$(read_box Tellwick owned)
expect_one_box "$report" "No microphone was found. Connect one and choose Hands Free again." "no audio device"
tellwick_running || fail "no audio device: Tellwick.exe ended"
unset PULSE_SERVER
wineserver -k 2>/dev/null

# No Tellwick.exe beside Pradlow.exe: the launcher says it could not start it.
folder="$work/no-tellwick/Tellwick"
unpack "$folder"
rm "$folder/Tellwick.exe"
(cd "$folder" && exec wine Pradlow.exe >"$work/pradlow.log" 2>&1) &
report=$(read_box Pradlow)
expect_one_box "$report" "Pradlow could not start Tellwick." "missing Tellwick.exe"
echo "wine start-up faults: passed"
