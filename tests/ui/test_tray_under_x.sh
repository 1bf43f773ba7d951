#!/usr/bin/env bash
# The tray icon under a real X server with a real notification-area host
# (trayer), clicked as a user clicks it (xdotool), and a second start handing
# over to the Tellwick hidden in the tray. Run through with-xvfb.
# Usage: test_tray_under_x.sh TELLWICK_BINARY
set -u  # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() { kill ${tellwick_pid:-} ${second_pid:-} ${trayer_pid:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; xwininfo -root -tree | grep -E 'panel|Tellwick' || true; exit 1; }

# Waits here allow 30 s (wait_for 300): a loaded machine is slow, not wrong.
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

# The icon: a 22 x 22 window of Tellwick's, docked inside trayer's panel.
icons() { xwininfo -root -tree | grep -E '"Tellwick": \("Tellwick" "Tellwick"\) +2[0-9]x2[0-9]\+' | awk '{print $1}' |
  while read -r w; do xwininfo -id "$w" | grep -q 'Map State: IsViewable' && echo "$w"; done; }
icon_count() { icons | wc -l; }
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
unmapped() { ! mapped "$1"; }

# Clicks on the icon as separate clicks: a second press within the double-click
# time (Qt's default is 400 ms) would be a double click, which a right button
# does not act on.
last_click=0
click_icon() {
  local w now
  now=$(date +%s%N)
  [ $((now - last_click)) -lt 1000000000 ] && sleep 1
  w=$(icons | head -1)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  xdotool mousemove $((X + 11)) $((Y + 11)) click "$1"
  last_click=$(date +%s%N)
}
# The tray menu: a shown override-redirect window of Tellwick's, taller than
# the icon or a tool tip.
tray_menu() { xwininfo -root -tree | grep -E '"Tellwick": \("Tellwick" "Tellwick"\) +[0-9]+x([6-9][0-9]|[1-9][0-9][0-9])\+' |
  awk '{print $1}' | while read -r w; do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && mapped "$w" && echo "$w"; done | head -1; }
has_tray_menu() { [ -n "$(tray_menu)" ]; }
no_tray_menu() { ! has_tray_menu; }
# Opens the tray menu and chooses the item that n Down keys reach. The keys are
# pressed once the menu is shown (the pointer is over it), and the menu is gone
# before the next step looks at the window.
tray_menu_choose() {
  click_icon 3
  wait_for 300 has_tray_menu || fail "the tray menu did not open"
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_for 300 no_tray_menu || fail "the tray menu did not close"
}

printf '[Game]\r\ncomputer\r\nfire\r\n \r\n' > "$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"

has_panel() { xwininfo -root -tree | grep -q '"panel"'; }
trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
trayer_pid=$!
wait_for 300 has_panel || { cat "$work/trayer.log"; fail "trayer did not start"; }

"$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
tellwick_pid=$!
icons_are() { [ "$(icon_count)" -eq "$1" ]; }
wait_for 300 has_main_window || fail "no main window"
wait_for 300 icons_are 1 || fail "no tray icon"
win=$(main_window)
[ -n "$win" ] || fail "no main window"
mapped "$win" || fail "main window not shown"

# The tray menu's third item hides the shown window; a left click brings it back.
tray_menu_choose 3
wait_for 300 unmapped "$win" || fail "Hide Tellwick did not hide the window"
[ "$(icon_count)" -eq 1 ] || fail "hiding changed the icon"
click_icon 1
wait_for 300 mapped "$win" || fail "a left click did not restore the window"

# Hidden again, the same item now restores it.
tray_menu_choose 3
wait_for 300 unmapped "$win" || fail "hide did not hide"
tray_menu_choose 3
wait_for 300 mapped "$win" || fail "Restore Tellwick did not show the window"

# A second start while the window is hidden in the tray hands over: the running
# Tellwick shows its window, and the second one ends without a window or icon of its own.
tray_menu_choose 3
wait_for 300 unmapped "$win" || fail "hide did not hide before the second start"
"$folder/Tellwick" >"$work/second.log" 2>&1 &
second_pid=$!
second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }
wait_for 300 second_ended || fail "the second Tellwick did not end"
wait "$second_pid" || fail "the second Tellwick ended with status $?: $(cat "$work/second.log")"
wait_for 300 mapped "$win" || fail "the second start did not bring the hidden window back"
[ "$(main_window)" = "$win" ] || fail "the shown window is not the first Tellwick's"
[ "$(icon_count)" -eq 1 ] || fail "$(icon_count) icons after the second start"
kill -0 "$tellwick_pid" || fail "the first Tellwick ended at the second start"

# Switching between the main window and the name dialog many times keeps one
# icon; each round ends by naming a new voice file and confirming its message.
name_dialog() { xdotool search --name '^Tellwick$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'Width: 28[0-9]' && mapped "$w" && echo "$w"; done | head -1; }
has_name_dialog() { [ -n "$(name_dialog)" ]; }
for i in $(seq 5); do
  xdotool windowfocus --sync "$win"
  xdotool key alt+f n
  wait_for 300 has_name_dialog || fail "File, New did not open the name dialog"
  dialog=$(name_dialog)
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$win"
    xdotool windowfocus --sync "$dialog"
  done
  xdotool type "Round $i"
  xdotool key Return
  message_box() { xdotool search --onlyvisible --name '^New file$' 2>/dev/null | head -1; }
  has_message_box() { [ -n "$(message_box)" ]; }
  wait_for 300 has_message_box || fail "round $i: no \"New Tellwick file created\" message"
  xdotool windowfocus --sync "$(message_box)"
  xdotool key Return
  new_file() { [ -f "$folder/Round $i.voi" ]; }
  wait_for 300 new_file || fail "round $i: the new voice file was not created"
  click_icon 1
done
[ "$(icon_count)" -eq 1 ] || fail "$(icon_count) icons after switching windows"

# Exit Tellwick: the fourth item of the tray menu ends the program.
tray_menu_choose 4
ended() { ! kill -0 "$tellwick_pid" 2>/dev/null; }
wait_for 300 ended || fail "Exit Tellwick did not end the program"
tail -c 300 "$folder"/Logs/*.log | tr -d '\r' | tail -5 | head -1 | grep -q '^Tellwick closed on .*, Version: 1.0.0$' \
  || fail "no close line"
[ "$(tail -c 8 "$folder"/Logs/*.log | od -An -c | tr -d ' \n')" = '\r\n\r\n\r\n\r\n' ] || fail "not four empty lines"
wait_for 300 icons_are 0 || fail "the icon stayed after exit"

# Exit ends the process at once and leaves its socket behind: the next start
# finds nobody there and runs as the first.
"$folder/Tellwick" >"$work/after-exit.log" 2>&1 &
tellwick_pid=$!
wait_for 300 has_main_window || fail "Tellwick did not start after an exit: $(cat "$work/after-exit.log")"
kill -0 "$tellwick_pid" || fail "Tellwick ended at the start after an exit"
echo "tray under X: 1 passed, 0 failed"
