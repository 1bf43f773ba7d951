#!/usr/bin/env bash
# Without a notification area (as on Debian's default GNOME desktop) hiding the
# window must not lose it: View, "Hide Tellwick" and the close box minimise it,
# and the desktop brings it back. The real Tellwick under a real X server with
# no tray host, first without a window manager, then with one (openbox).
# Run through with-xvfb. Usage: test_no_tray_under_x.sh TELLWICK_BINARY
set -u  # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() { kill ${tellwick_pid:-} ${wm_pid:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; xwininfo -root -tree | grep -E 'Tellwick' || true; tail -20 "$work/tellwick.log"; exit 1; }
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

viewable() { xwininfo -id "$(main_window)" | grep -q 'Map State: IsViewable'; }
iconic() { xprop -id "$(main_window)" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
normal() { xprop -id "$(main_window)" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
shown() { normal && viewable; }
alive() { kill -0 "$tellwick_pid" 2>/dev/null; }
hide_from_view_menu() {
  xdotool windowfocus --sync "$(main_window)"
  xdotool key alt+v
  sleep 0.3
  xdotool key h
}

printf '[Game]\r\ncomputer\r\nfire\r\n \r\n' > "$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"
"$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
tellwick_pid=$!
wait_for 100 has_main_window || fail "no main window"
wait_for 100 viewable || fail "main window not shown"

# No window manager: nothing can minimise, so the window stays on the screen.
hide_from_view_menu
sleep 2
alive || fail "Tellwick ended"
has_main_window && viewable || fail "without a window manager, Hide Tellwick lost the window"

# A window manager, as every desktop has.
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
managed() { xprop -id "$(main_window)" WM_STATE 2>/dev/null | grep -q 'window state'; }
wait_for 100 managed || { cat "$work/openbox.log"; fail "openbox does not manage the window"; }
xdotool windowactivate "$(main_window)"
wait_for 100 shown || fail "the window is not shown under the window manager"
for how in "View, Hide Tellwick" "the close box"; do
  if [ "$how" = "the close box" ]; then
    xdotool windowactivate --sync "$(main_window)"
    xdotool key alt+F4 # openbox closes the active window through its close request
  else
    hide_from_view_menu
  fi
  wait_for 100 iconic || fail "$how did not minimise the window"
  alive || fail "$how ended Tellwick"
  xdotool windowactivate "$(main_window)" # as a task list or Alt+Tab does
  wait_for 100 shown || fail "the window did not come back after $how"
done

# File, Exit (Ctrl+Q) still ends the program.
xdotool windowactivate --sync "$(main_window)"
xdotool key ctrl+q
ended() { ! alive; }
wait_for 100 ended || fail "File, Exit did not end the program"
echo "no tray under X: 1 passed, 0 failed"
