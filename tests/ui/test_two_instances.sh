#!/usr/bin/env bash
# Two real Tellwicks on one voice file, edited in turns through their command
# boxes as a user edits (xdotool): a save over a change the other one made asks
# first, and each answer does what it says. One Tellwick runs in each session,
# so B has an X server of its own (a second session of the same user, as a
# remote desktop is). Run through with-xvfb.
# Usage: test_two_instances.sh TELLWICK_BINARY
set -u  # every step checks its own result and fails with a message
binary=$1
work=$(mktemp -d)
folder="$work/program folder"
mkdir -p "$folder"
cleanup() { kill ${pid_a:-} ${pid_b:-} ${xvfb_b:-} ${holder_pid:-} 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; od -c "$folder/Game.voi" | head -20; exit 1; }

# Waits up to 10 s for a command to succeed.
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

# on PID COMMAND...: runs COMMAND on the X display of that Tellwick.
declare -A display_of
on() { local pid=$1; shift; DISPLAY=${display_of[$pid]} "$@"; }
main_window() { on "$1" xdotool search --all --pid "$1" --name '^Tellwick$' 2>/dev/null | while read -r w; do
  on "$1" xwininfo -id "$w" | grep -q 'Width: 4[0-9][0-9]' && echo "$w"; done | head -1; }
has_main_window() { [ -n "$(main_window "$1")" ]; }
# A visible box of that process with that title (its main window aside).
box() { on "$1" xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | grep -vx "${main[$1]}" | head -1; }
has_box() { [ -n "$(box "$1" "$2")" ]; }
no_box() { ! has_box "$1" "$2"; }
answer_box() { # process, title, key
  wait_for has_box "$1" "$2" || fail "no \"$2\" box in Tellwick $1"
  on "$1" xdotool windowfocus --sync "$(box "$1" "$2")"
  on "$1" xdotool key "$3"
  wait_for no_box "$1" "$2" || fail "the \"$2\" box stayed"
}
file_has() { tr -d '\r' < "$folder/Game.voi" | grep -qx -- "$1"; }

# Selects the first word in the window of process $1 and enters $2 as its command.
enter_command() {
  local win=${main[$1]} HEIGHT bar
  on "$1" xdotool windowraise "$win"
  on "$1" xdotool windowfocus --sync "$win"
  # The window's controls stand below its menu bar: 305 pixels of client area.
  eval "$(on "$1" xdotool getwindowgeometry --shell "$win")"
  bar=$((HEIGHT - 305))
  on "$1" xdotool mousemove --window "$win" 240 $((bar + 32 + 6)) click 1 # the first item of the word list
  sleep 0.3
  on "$1" xdotool mousemove --window "$win" 300 $((bar + 264 + 9)) click 1 # the command box below it
  sleep 0.3
  on "$1" xdotool key ctrl+a
  on "$1" xdotool type -- "$2"
  on "$1" xdotool key Return
}

printf '[Game]\r\ncomputer\r\nfire\r\n \r\nreload\r\nr\r\n' > "$folder/Game.voi"
printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
cp "$binary" "$folder/Tellwick"

# B's session: a second X server.
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension XTEST >"$work/xvfb-b.log" 2>&1 &
xvfb_b=$!
exec 3>&-
has_display_b() { [ -s "$work/displayfd" ]; }
wait_for has_display_b || fail "the second X server did not start: $(cat "$work/xvfb-b.log")"
display_b=":$(cat "$work/displayfd")"

"$folder/Tellwick" >"$work/a.log" 2>&1 &
pid_a=$!
display_of[$pid_a]=$DISPLAY
wait_for has_main_window "$pid_a" || fail "Tellwick A shows no main window"
DISPLAY=$display_b "$folder/Tellwick" >"$work/b.log" 2>&1 &
pid_b=$!
display_of[$pid_b]=$display_b
wait_for has_main_window "$pid_b" || fail "Tellwick B shows no main window: $(cat "$work/b.log")"
declare -A main=(["$pid_a"]=$(main_window "$pid_a") ["$pid_b"]=$(main_window "$pid_b"))
on "$pid_a" xdotool windowmove "${main[$pid_a]}" 0 0
on "$pid_b" xdotool windowmove "${main[$pid_b]}" 600 0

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
# Two saves that overlap: while another save in the folder holds the folder's
# lock (between its check and its rename), A's save waits for it; the other
# change lands before A's check, which then asks. First A saves over B's last
# change, so that A knows the file again.
enter_command "$pid_a" "A knows it"
answer_box "$pid_a" "File changed on disk" Escape
wait_for file_has "A knows it" || fail "A's command was not saved over B's"
mkfifo "$work/release"
flock "$folder" sh -c ': > "$0/held"; read -r _ < "$0/release"' "$work" &
holder_pid=$!
wait_for test -e "$work/held" || fail "the folder's lock could not be taken"
enter_command "$pid_a" "A waits"
a_waits() { grep -Eq -- "-> FLOCK +ADVISORY +WRITE +$pid_a " /proc/locks; }
wait_for a_waits || fail "A's save did not wait for the other save's lock"
printf '[Game]\r\ncomputer\r\nfire\r\nfrom the other\r\n' > "$folder/other.tmp"
mv "$folder/other.tmp" "$folder/Game.voi"
echo go > "$work/release"
wait "$holder_pid"
answer_box "$pid_a" "File changed on disk" Return
answer_box "$pid_a" "Tellwick" Return
file_has "from the other" || fail "the other save's change was lost"
file_has "A waits" && fail "A saved over a change it had not seen"
kill -0 "$pid_a" && kill -0 "$pid_b" || fail "a Tellwick ended"
echo "two instances: 1 passed, 0 failed"
