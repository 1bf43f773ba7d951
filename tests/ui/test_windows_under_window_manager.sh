#!/usr/bin/env bash
# The main window and the name dialog under a real window manager (openbox,
# which offers to minimise any window) with a real notification area (trayer):
# a minimised window comes back from the tray icon, and the name dialog stays
# above the main window and keeps the keyboard, whatever is clicked, also after
# the "File changed on disk" question. Run through with-xvfb.
# Usage: test_windows_under_window_manager.sh TELLWICK_BINARY
set -u # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() {
  for pid in ${tellwick_pid:-} ${wm_pid:-} ${trayer_pid:-}; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW || true
  xwininfo -root -tree | grep -E 'Tellwick|File changed' || true
  tail -20 "$work/tellwick.log"
  exit 1
}
# Waits allow 30 s (wait_for 300): a loaded machine is slow, not wrong.
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
normal() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
shown() { normal "$1" && viewable "$1"; }
hex() { printf '0x%x' "$1"; }
active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')" = "$(hex "$1")" ]; }
# above A B: window A is stacked above window B.
above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local a b i=0
  for w in $order; do
    i=$((i + 1))
    [ "$w" = "$(hex "$1")" ] && a=$i
    [ "$w" = "$(hex "$2")" ] && b=$i
  done
  [ -n "${a:-}" ] && [ -n "${b:-}" ] && [ "$a" -gt "$b" ]
}
# Clicks the title bar that the window manager draws above the window.
click_title_bar() {
  local x y
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $NF}')
  xdotool mousemove $((x + 60)) $((y - 8)) click 1
}
# The name dialog: a shown window titled Tellwick some 283 pixels wide.
name_dialog() { xdotool search --name '^Tellwick$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'Width: 28[0-9]' && viewable "$w" && echo "$w"; done | head -1; }
has_name_dialog() { [ -n "$(name_dialog)" ]; }
no_name_dialog() { ! has_name_dialog; }
# A message box titled $1: a shown window of that title that is neither the
# main window, the name dialog nor the tray icon.
box() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | while read -r w; do
  [ "$w" = "${win:-}" ] || [ "$w" = "${dialog:-}" ] || xwininfo -id "$w" | grep -qE 'Width: (2[0-9]|28[0-9])$' ||
    echo "$w"; done | head -1; }
has_box() { [ -n "$(box "$1")" ]; }
no_box() { ! has_box "$1"; }
answer_box() { # title key
  wait_for 300 has_box "$1" || fail "no \"$1\" box"
  xdotool windowfocus --sync "$(box "$1")"
  xdotool key "$2"
  wait_for 300 no_box "$1" || fail "the \"$1\" box stayed"
}
# The dialog is in front of the main window and has the keyboard.
dialog_in_front() { above "$dialog" "$win" && active "$dialog"; }
icon() { xwininfo -root -tree | grep -E '"Tellwick": \("Tellwick" "Tellwick"\) +2[0-9]x2[0-9]\+' | awk '{print $1}' |
  while read -r w; do viewable "$w" && echo "$w"; done | head -1; }
has_icon() { [ -n "$(icon)" ]; }
click_icon() { # button [repeat]
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$(icon)" | grep -E '^[XY]=')"
  xdotool mousemove $((X + 11)) $((Y + 11)) click --repeat "${2:-1}" --delay 80 "$1"
}
tray_menu() { xwininfo -root -tree | grep -E '"Tellwick": \("Tellwick" "Tellwick"\) +[0-9]+x([6-9][0-9]|[1-9][0-9][0-9])\+' |
  awk '{print $1}' | while read -r w; do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && viewable "$w" && echo "$w"; done | head -1; }
has_tray_menu() { [ -n "$(tray_menu)" ]; }
no_tray_menu() { ! has_tray_menu; }

printf '[Game]\r\ncomputer\r\nfire\r\n \r\n' > "$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"
has_panel() { xwininfo -root -tree | grep -q '"panel"'; }
trayer --edge top --align right --widthtype request --height 24 >"$work/trayer.log" 2>&1 &
trayer_pid=$!
wait_for 300 has_panel || { cat "$work/trayer.log"; fail "trayer did not start"; }
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# Tellwick starts once openbox runs, as on a desktop: a window mapped while
# openbox is still starting may be left unmanaged.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 300 wm_running || { cat "$work/openbox.log"; fail "openbox did not start"; }
"$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
tellwick_pid=$!
wait_for 300 has_main_window || fail "no main window"
win=$(main_window)
wait_for 300 normal "$win" || { cat "$work/openbox.log"; fail "openbox does not manage the main window"; }
wait_for 300 has_icon || fail "no tray icon"

# Minimised by the window manager (its minimise button or a task list), the
# window comes back through each way the tray icon offers.
for how in "a left click" "a double click" "Restore Tellwick"; do
  xdotool windowminimize "$win"
  wait_for 300 iconic "$win" || fail "openbox did not minimise the window"
  sleep 0.5 # the program has seen the new state
  case $how in
    "a left click") click_icon 1 ;;
    "a double click") click_icon 1 2 ;;
    "Restore Tellwick")
      click_icon 3
      wait_for 300 has_tray_menu || fail "the tray menu did not open"
      xdotool key Down Down Down Return # its third item
      wait_for 300 no_tray_menu || fail "the tray menu did not close"
      ;;
  esac
  wait_for 300 shown "$win" || fail "$how on the tray icon left the minimised window minimised"
  sleep 1 # clicks further apart than a double click
done

# A new word while another program changed the file: "File changed on disk",
# Yes keeps the other change; the name dialog is back in front and answers.
xdotool windowactivate --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^[XY]=')"
xdotool mousemove $((X + 300)) $((Y + 60)) click 3 # the word list's pop-up
has_menu() { xwininfo -root -tree | grep -E '"Tellwick": \("Tellwick" "Tellwick"\) +[0-9]+x[0-9]+\+' | awk '{print $1}' |
  while read -r w; do xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && viewable "$w" && echo "$w"; done |
  grep -q .; }
wait_for 300 has_menu || fail "the word list's pop-up did not open"
xdotool key Down Return # New Word...
wait_for 300 has_name_dialog || fail "New Word did not open the name dialog"
dialog=$(name_dialog)
printf '[Game]\r\ncomputer\r\nfire\r\n \r\njump\r\nj\r\n' > "$folder/Game.voi"
touch -d '+10 seconds' "$folder/Game.voi"
xdotool windowfocus --sync "$dialog"
xdotool type "reload"
xdotool key Return
answer_box "File changed on disk" Return # Yes, the default
answer_box "Tellwick" Return               # "Your last change was not saved. ..."
wait_for 300 has_name_dialog || fail "the name dialog is gone after the question"
dialog=$(name_dialog)
wait_for 300 dialog_in_front || fail "after \"File changed on disk\", Yes: the name dialog is behind or has no keyboard"
click_title_bar "$win"
sleep 0.5
wait_for 300 dialog_in_front || fail "after the question, a click on the main window left the name dialog behind"
xdotool key Escape # the dialog takes the key and closes
wait_for 300 no_name_dialog || fail "the name dialog does not answer after the question"

# The main window answers again: File, New opens the name dialog, in front
# whichever title bar is clicked.
xdotool windowactivate --sync "$win"
xdotool key alt+f n
wait_for 300 has_name_dialog || fail "File, New did not open the name dialog"
dialog=$(name_dialog)
wait_for 300 dialog_in_front || fail "the name dialog opened behind the main window"
for clicked in "the main window" "the name dialog" "the main window"; do
  if [ "$clicked" = "the name dialog" ]; then click_title_bar "$dialog"; else click_title_bar "$win"; fi
  sleep 0.5
  wait_for 300 dialog_in_front || fail "a click on the title bar of $clicked left the name dialog behind or without the keyboard"
done
xdotool type "Second"
xdotool key Return
answer_box "New file" Return
new_file() { [ -f "$folder/Second.voi" ]; }
wait_for 300 new_file || fail "the name typed after the clicks did not make the voice file"
wait_for 300 no_name_dialog || fail "the name dialog stayed"

echo "windows under a window manager: 1 passed, 0 failed"
