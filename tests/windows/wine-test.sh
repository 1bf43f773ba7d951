# Sourced by the wine tests:  test_X.sh ZIP HELPERS_DIR, run under with-xvfb and
# with-wine. Every check waits for its condition (generously: a 2-core machine
# starting wine is slow) and fails with a message naming what did not happen.
set -u
zip=$1
helpers=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
