# shellcheck shell=bash
# Sourced by the wine tests:  test_X.sh ZIP HELPERS_DIR, run under with-xvfb and
# with-wine. Every check waits for its condition (generously: a 2-core machine
# starting wine is slow) and fails with a message naming what did not happen.
set -u
zip=$1
helpers=$2
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
[ -f "$zip" ] || { echo "FAIL: no zip at $zip (scripts/build-windows makes it)"; exit 1; }

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -20 "$log"; }; done
  exit 1
}
# wait_for SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
wait_for() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
# unpack FOLDER: a fresh copy of the zipped program folder at FOLDER.
unpack() {
  local scratch
  scratch=$(mktemp -d "$work/unpack.XXXXXX")
  (cd "$scratch" && unzip -q "$zip") || fail "could not unzip $zip"
  mkdir -p "$(dirname "$1")"
  mv "$scratch/Tellwick" "$1"
  rmdir "$scratch"
}
# run_qt_test NAME WHAT: runs the Qt test NAME.exe of the helpers folder from a
# fresh copy of the program folder, and fails, naming WHAT, unless its tests
# ran and all passed. Qt's plain-text test log reaches no terminal under wine:
# it goes to a file, printed here.
run_qt_test() {
  local folder="$work/Tellwick" log="$work/$1.txt" status
  unpack "$folder"
  cp "$helpers/$1.exe" "$helpers/Qt6Test.dll" "$folder/"
  (cd "$folder" && wine "$1.exe" -o "$(winepath -w "$log"),txt" >"$work/wine.log" 2>&1)
  status=$?
  tr -d '\r' <"$log" 2>/dev/null
  [ "$status" -eq 0 ] || fail "$2 failed under wine (exit $status)"
  grep -q '^Totals: [1-9][0-9]* passed, 0 failed' "$log" || fail "$2 did not run"
}
# The Windows spelling of a path, in the system code page's bytes (Windows-1252).
windows_path() { winepath -w "$1" 2>/dev/null | iconv -f UTF-8 -t WINDOWS-1252; }
# X windows of wine's programs by their exact title.
windows_titled() { xdotool search --name "^$1\$" 2>/dev/null; }
main_window() { # Tellwick's main window: the one titled Tellwick some 400 pixels wide
  local w
  for w in $(windows_titled Tellwick); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    xwininfo -id "$w" | grep -q 'Width: [3-6][0-9][0-9]$' && { echo "$w"; return 0; }
  done
  return 1
}
has_main_window() { main_window >/dev/null; }

# A program folder from the zip, already past its first run, with the voice
# file NAME.voi (bytes as given) open at start:  prepare_folder FOLDER NAME BYTES
prepare_folder() {
  unpack "$1"
  rm -f "$1/First Run.dat"
  printf '%s' "$3" >"$1/$2.voi"
  printf '%s\r\n' "$(windows_path "$1")\\$2.voi" >"$1/Recent.dat"
}
# Starts Tellwick.exe from FOLDER and waits for its main window; $tellwick_pid is its process.
start_tellwick() {
  (cd "$1" && exec wine Tellwick.exe >"$work/tellwick.log" 2>&1) &
  # shellcheck disable=SC2034 # for the tests that source this file
  tellwick_pid=$! # this test's Tellwick.exe; tests running beside it have their own
  wait_for 180 has_main_window || fail "Tellwick.exe did not show its window"
}
# Brings Tellwick's window to the front and chooses an Actions menu item by its
# access key (h, e). Wine leaves the X focus alone, so a Win32 helper does it.
choose() {
  wine "$helpers/Activate.exe" Tellwick alt+a "$1" >/dev/null 2>&1 || fail "could not bring Tellwick's window to the front"
}
# Tellwick's microphone stream through wine's audio driver: there while it listens.
recording() { pactl list short source-outputs 2>/dev/null | grep -v module-remap-source | grep -q .; }
not_recording() { ! recording; }
# Starts the key recorder window, which takes the focus; it records into $work/NAME.keys.
start_recorder() {
  recorder_file=$work/$1.keys
  rm -f "$recorder_file"
  wine "$helpers/KeyRecorder.exe" "$(winepath -w "$recorder_file")" >/dev/null 2>&1 &
  recorder_ready() { grep -q '^ready$' "$recorder_file" 2>/dev/null; }
  wait_for 120 recorder_ready || fail "the key recorder window did not start"
}
# The characters the recorder received (WM_CHAR), as UTF-16 codes in hex, one line.
chars_received() { sed -n 's/^char //p' "$recorder_file" | tr '\n' ' ' | sed 's/ $//'; }
# Speaks TEXT with espeak-ng into the private PulseAudio's microphone.
say() {
  local wav=$work/say-${1// /-}.wav
  [ -f "$wav" ] || espeak-ng -w "$wav" "$1" || fail "espeak-ng could not speak \"$1\""
  paplay --device=mic "$wav"
}
# Says TEXT until CHECK holds, three times at most (as a user repeats a command
# that was not heard); waits up to 30 s after each.
say_until() {
  local text=$1 attempt
  shift
  for attempt in 1 2 3; do
    # With say_into set, the window of that title is brought to the front first.
    if [ -n "${say_into:-}" ]; then
      wine "$helpers/Activate.exe" "$say_into" >/dev/null 2>&1 || fail "could not bring $say_into to the front"
    fi
    say "$text"
    wait_for 30 "$@" && { echo "\"$text\" heard at attempt $attempt"; return 0; }
  done
  return 1
}
