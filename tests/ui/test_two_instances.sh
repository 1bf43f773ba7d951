#!/usr/bin/env bash
# Two real Tellwicks on one voice file, edited in turns through their command
# boxes as a user edits (xdotool): a save over a change the other one made asks
# first, and each answer does what it says. Run through with-xvfb.
# Usage: test_two_instances.sh TELLWICK_BINARY
set -u  # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() { kill "${pid_a:-0}" "${pid_b:-0}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; od -c "$folder/Game.voi" | head -20; exit 1; }

# Waits up to 10 s for a command to succeed.
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

main_window() { xdotool search --all --pid "$1" --name '^Tellwick$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'Width: 4[0-9][0-9]' && echo "$w"; done | head -1; }
has_main_window() { [ -n "$(main_window "$1")" ]; }
# A visible box of that process with that title (its main window aside).
box() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | grep -vx "${main[$1]}" | head -1; }
has_box() { [ -n "$(box "$1" "$2")" ]; }
no_box() { ! has_box "$1" "$2"; }
answer_box() { # process, title, key
  wait_for has_box "$1" "$2" || fail "no \"$2\" box in Tellwick $1"
  xdotool windowfocus --sync "$(box "$1" "$2")"
  xdotool key "$3"
  wait_for no_box "$1" "$2" || fail "the \"$2\" box stayed"
}
file_has() { tr -d '\r' < "$folder/Game.voi" | grep -qx -- "$1"; }

# Selects the first word in the window of process $1 and enters $2 as its command.
enter_command() {
  local win=${main[$1]} HEIGHT bar
  xdotool windowraise "$win"
  xdotool windowfocus --sync "$win"
  # The window's controls stand below its menu bar: 305 pixels of client area.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  bar=$((HEIGHT - 305))
  xdotool mousemove --window "$win" 240 $((bar + 32 + 6)) click 1 # the first item of the word list
  sleep 0.3
  xdotool mousemove --window "$win" 300 $((bar + 264 + 9)) click 1 # the command box below it
  sleep 0.3
  xdotool key ctrl+a
  xdotool type -- "$2"
  xdotool key Return
}

printf '[Game]\r\ncomputer\r\nfire\r\n \r\nreload\r\nr\r\n' > "$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"

"$folder/Tellwick" >"$work/a.log" 2>&1 &
pid_a=$!
wait_for has_main_window "$pid_a" || fail "Tellwick A shows no main window"
"$folder/Tellwick" >"$work/b.log" 2>&1 &
pid_b=$!
wait_for has_main_window "$pid_b" || fail "Tellwick B shows no main window"
declare -A main=(["$pid_a"]=$(main_window "$pid_a") ["$pid_b"]=$(main_window "$pid_b"))
xdotool windowmove "${main[$pid_a]}" 0 0
xdotool windowmove "${main[$pid_b]}" 600 0

# A saves over the file both loaded: nothing to ask.
enter_command "$pid_a" "from A"
wait_for file_has "from A" || fail "A's command was not saved"
no_box "$pid_a" "File changed on disk" || fail "A asked about its own file"

# B saves next: its file has changed. Yes keeps A's change, and B says so.
enter_command "$pid_b" "from B"
answer_box "$pid_b" "File changed on disk" Return
answer_box "$pid_b" "Tellwick" Return
file_has "from A" || fail "keeping the other change did not keep it"
file_has "from B" && fail "B's command was saved although A's change was kept"

# A saves again over its own last save: nothing to ask.
enter_command "$pid_a" "A again"
wait_for file_has "A again" || fail "A's second command was not saved"
no_box "$pid_a" "File changed on disk" || fail "A asked about its own save"

# B has reloaded A's first change, not its second: asked again, No saves over it.
enter_command "$pid_b" "B wins"
answer_box "$pid_b" "File changed on disk" Escape
wait_for file_has "B wins" || fail "overwriting did not save B's command"
file_has "A again" && fail "A's change survived the overwrite"
file_has "reload" && file_has "r" || fail "the rest of the file was lost"
kill -0 "$pid_a" && kill -0 "$pid_b" || fail "a Tellwick ended"
echo "two instances: 1 passed, 0 failed"
