#!/usr/bin/env bash
# The History window and the daily log as a user meets them: the real Tellwick
# under a real X server hears spoken commands through a real sound server, an X
# client (xterm running cat) records what is typed, and the window is read the
# way a screen reader reads it, row by row, while it stays open. Every utterance
# and every Test Word play is one row and, once decided, one line of the log,
# after the log's own lines, which stay as they were.
# Run through with-xvfb, with-pulseaudio and with-desktop-bus.
# Usage: test_history_end_to_end.sh TELLWICK
set -u
binary=$1
# shellcheck source=main-window.sh
. "$(dirname "$0")/main-window.sh"
e2e_workspace
fail() {
  echo "FAIL: $*"; echo "history:"; rows; echo "typed: $(od -c "$typed" 2>/dev/null | head -5)"
  tail -20 "$work/tellwick.log"; exit 1
}

game_folder "$binary"
# Words no profile has: Tellwick hears them and is not sure, or hears no command.
espeak-ng -w "$work/other words.wav" "the weather is lovely today"
start_game_tellwick
start_typed_recorder

status() { "$read_desktop" text Tellwick "Status line" 2>/dev/null; }
status_is() { [ "$(status)" = "$1" ]; }
expect_status() { wait_for 100 status_is "$1" || fail "the status line says \"$(status)\", not \"$1\""; }
rows() { "$read_desktop" table Tellwick History 2>/dev/null; }
row_count() { rows | grep -c .; }
# last_row_is HEARD DECISION SENT: the newest row, without its time.
last_row_is() { [ "$(rows | tail -1 | cut -d'|' -f2-)" = " $1 | $2 | $3" ]; }
expect_last_row() { wait_for 150 last_row_is "$@" || fail "the newest row is not \"$1 | $2 | $3\""; }
has_history_window() { xdotool search --onlyvisible --name '^History - Tellwick$' >/dev/null 2>&1; }
in_tellwick() { xdotool windowfocus --sync "$win"; xdotool key "$@"; }
say() { # plays speech into the microphone while the xterm has the focus
  xdotool windowfocus --sync "$xterm_win"
  paplay --device=mic "$work/$1.wav" || fail "paplay failed"
}
lines() { cat "$typed" 2>/dev/null; }
lines_are() { [ "$(lines)" = "$1" ]; }

expect_status "Editor: Not listening"
# The View menu's item by its access key; an empty history is an empty table.
in_tellwick alt+v
sleep 0.3
xdotool key s
wait_for 100 has_history_window || fail "View, History did not open the History window"
wait_for 100 rows >/dev/null || fail "a screen reader finds no table named History"
[ "$(row_count)" = 0 ] || fail "a new Tellwick has a history: $(rows)"
[ "$("$read_desktop" role Tellwick History)" = "table" ] || fail "the history is not read as a table"

# A Test Word play from the keyboard (Ctrl+T, the xterm focused in the countdown).
in_tellwick Tab Down Up ctrl+t
expect_status 'Editor: Testing "fire" in 3 s (Esc cancels)'
xdotool windowfocus --sync "$xterm_win"
wait_for 100 lines_are fired || fail "Test Word did not type fire's command"
expect_last_row '(Test Word)' 'Test of "fire": command sent' 'fired¬cr'

# Hands Free from the main window, the History window staying open behind the xterm.
in_tellwick F5
expect_status "Hands Free: Listening"
sleep 2.5 # the detector settles on the background before the first utterance
say "computer reload"
wait_for 150 lines_are "$(printf 'fired\nreloaded')" || fail "\"computer reload\" did not type reload's command"
expect_last_row 'computer reload' '"computer reload": command sent' 'reloaded¬cr'

say "other words"
refused() { case "$(status)" in "Hands Free: Not sure: it sounded closest to "*|"Hands Free: Heard something that is not a command") ;; *) false ;; esac; }
wait_for 150 refused || fail "the words no profile has gave \"$(status)\""
decision=$(status) decision=${decision#Hands Free: }
case "$decision" in
  Not\ sure*) heard=${decision#Not sure: it sounded closest to \"} heard=${heard%\"} ;;
  *) heard="(no words)" ;;
esac
expect_last_row "$heard" "$decision" "(nothing)"
[ "$(lines)" = "$(printf 'fired\nreloaded')" ] || fail "the words no profile has typed something"

say "computer fire"
wait_for 150 lines_are "$(printf 'fired\nreloaded\nfired')" || fail "\"computer fire\" did not type fire's command"
expect_last_row 'computer fire' '"computer fire": command sent' 'fired¬cr'
[ "$(row_count)" = 4 ] || fail "a test and three utterances did not give four rows"

# Closed and opened again with Ctrl+H: the same rows.
history_win=$(xdotool search --name '^History - Tellwick$' | head -1)
xdotool windowfocus --sync "$history_win"
xdotool key Escape
wait_for 100 eval '! has_history_window' || fail "Escape did not close the History window"
in_tellwick ctrl+h
wait_for 100 has_history_window || fail "Ctrl+H did not open the History window"
[ "$(row_count)" = 4 ] || fail "the History window opened again with other rows"

# Exit: the log has one line an utterance and a test, in the order they came,
# after the start and the file's lines, and before the close line and its four
# empty lines.
in_tellwick ctrl+q
wait_for 100 eval '! kill -0 $tellwick_pid 2>/dev/null' || fail "Exit did not end Tellwick"
logs=("$folder"/Logs/*.log)
[ "${#logs[@]}" = 1 ] && [ -f "${logs[0]}" ] || fail "there is not one log file: ${logs[*]}"
iconv -f WINDOWS-1252 -t UTF-8 "${logs[0]}" | tr -d '\r' > "$work/log.txt" || fail "the log is not Windows-1252 text"
log_line() { sed -n "$1p" "$work/log.txt"; }
case "$(log_line 1)" in "Tellwick Opened on "*) ;; *) fail "the log begins with \"$(log_line 1)\"" ;; esac
case "$(log_line 3)" in "Voi file opened at "*", Filename = $folder/Game.voi") ;; *) fail "the third line is \"$(log_line 3)\"" ;; esac
# The last nine lines: the four of the history (times left out), the close line, four empty lines.
tail -n 9 "$work/log.txt" | sed -E 's/^(Heard|Test Word) at [0-9]{2}:[0-9]{2}:[0-9]{2}: /\1: /; s/^(Tellwick closed on ).*/\1/' \
  > "$work/ending.txt"
[ "$heard" = "(no words)" ] && log_heard="no words" || log_heard="\"$heard\""
printf '%s\n' 'Test Word: "fire"; Test of "fire": command sent; sent "fired¬cr"' \
  'Heard: "computer reload"; "computer reload": command sent; sent "reloaded¬cr"' \
  "Heard: $log_heard; $decision; nothing sent" \
  'Heard: "computer fire"; "computer fire": command sent; sent "fired¬cr"' \
  'Tellwick closed on ' '' '' '' '' > "$work/expected.txt"
diff "$work/expected.txt" "$work/ending.txt" >&2 || fail "the log does not end with the history's lines and the close"
[ "$(grep -cE '^(Heard|Test Word) at ' "$work/log.txt")" = 4 ] || fail "the log has other history lines: $(cat "$work/log.txt")"
echo "History end to end: 1 passed, 0 failed"
