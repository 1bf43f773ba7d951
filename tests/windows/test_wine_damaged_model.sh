#!/usr/bin/env bash
# A damaged speech model in the unzipped program folder under wine: Hands Free
# is refused with one message box, the missing-model message, and Tellwick.exe
# stays in Editor, whether loading the model fails, ends the process or crashes
# it (ModelCheck.exe tries the model first); ModelCheck.exe missing is a
# refusal too; once the model is sound again, Hands Free listens. The folder's
# name has a space and a code page letter, which reach ModelCheck.exe intact.
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

folder="$work/Jeux é/Tellwick"
prepare_folder "$folder" Game $'[Game]\r\ncomputer\r\nfire\r\nfired\xaccr\r\n'
model=$folder/model
good=$work/good-model
cp -r "$model" "$good"
message="The speech model could not be loaded: no English model was found in $(winepath -w "$model" 2>/dev/null)."
start_tellwick "$folder"

# Every visible top-level window by its title, one a line, sorted.
visible_titles() {
  local w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$w"; done |
    grep -vx "Wine System Tray" | sort # wine's stand-in notification area comes when it will
}
two_windows() { [ "$(windows_titled Tellwick | while read -r w; do
  xwininfo -id "$w" | grep -q 'IsViewable' && echo "$w"; done | wc -l)" -ge 2 ]; }
# Chooses Hands Free with the model as it is now and expects the refusal: one
# box with the missing-model message over the main window, nothing recorded,
# and, once the box is closed, Tellwick.exe still running in Editor.
expect_refused() { # expect_refused WHAT
  local before boxes
  before=$(visible_titles)
  choose h
  wait_for 120 two_windows || fail "$1: no message box came"
  recording && fail "$1: Hands Free opened the microphone"
  boxes=$(wine "$helpers/BoxReader.exe" Tellwick 5 2>/dev/null | tr -d '\r')
  grep -qx 'windows 2' <<<"$boxes" || fail "$1: not one box over the main window: $boxes"
  grep -qF "$message" <<<"$boxes" || fail "$1: the box does not give the missing-model message: $boxes"
  [ "$(visible_titles)" = "$(printf '%s\nTellwick\n' "$before" | sort)" ] ||
    fail "$1: other windows came besides the box: $(visible_titles)"
  wine "$helpers/Activate.exe" Tellwick " " >/dev/null 2>&1 || fail "$1: could not close the box"
  one_window() { ! two_windows; }
  wait_for 60 one_window || fail "$1: the box did not close"
  sleep 2
  not_recording || fail "$1: Tellwick.exe listens after the refusal"
  has_main_window || fail "$1: Tellwick.exe ended after the refusal"
  echo "$1: refused with one box"
}

# garbage FILE FROM: the bytes of FILE from offset FROM on replaced by the same
# pseudo-random bytes every run.
garbage() {
  python3 -c 'import random, sys
random.seed(7)
name, start = sys.argv[1], int(sys.argv[2])
data = bytearray(open(name, "rb").read())
data[start:] = random.randbytes(len(data) - start)
open(name, "wb").write(data)' "$1" "$2" || fail "could not damage $1"
}
# Each damage with what PocketSphinx does with it: a failed load, exit(1) from
# inside the library, an access violation.
head -c 2000 "$good/en-us/mdef" >"$model/en-us/mdef"
expect_refused "mdef truncated"
cp "$good/en-us/mdef" "$model/en-us/mdef"
garbage "$model/en-us/means" 0
expect_refused "means garbage"
cp "$good/en-us/means" "$model/en-us/means"
garbage "$model/en-us/mdef" 4096
expect_refused "mdef garbage after its header"
cp "$good/en-us/mdef" "$model/en-us/mdef"
mv "$folder/ModelCheck.exe" "$work/"
expect_refused "ModelCheck.exe missing"

mv "$work/ModelCheck.exe" "$folder/"
choose h
wait_for 60 recording || fail "Hands Free did not open the microphone with the sound model"
[ "$(windows_titled Tellwick | wc -l)" -ge 1 ] && ! two_windows || fail "a box came with the sound model"
echo "wine damaged model: passed"
