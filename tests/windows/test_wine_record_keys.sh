#!/usr/bin/env bash
# Record Keys in Tellwick.exe under wine: keys pressed with xdotool on wine's X
# display go into the "Record Keys" dialog of the command box, Enter held ends
# it, and Enter in the box stores the text in the voice file. Played back by
# Test Word into a Win32 window, that text gives the same key messages as the
# same xdotool keys pressed into that window. On a German layout, AltGr+Q is
# recorded as @ (Windows reports AltGr as Ctrl+Alt), and Esc held cancels.
# Run under with-xvfb and with-wine.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

# The key messages the recorder received, Alt's system-key forms folded in and
# the repeats of a key held down left out (the X server makes them when xdotool
# is slow to let go of a key on a loaded machine; playback never repeats).
keys_received() {
  sed -n 's/^sys//; /^down \|^up /p' "$recorder_file" |
    awk '$1 == "down" { if (down[$2]) next; down[$2] = 1 } $1 == "up" { down[$2] = 0 } { print }'
}
recorder_settled() { # the recorder has N key messages and no more come
  local n=$1 before
  before=$(keys_received | wc -l)
  [ "$before" -ge "$n" ] || return 1
  sleep 1
  [ "$(keys_received | wc -l)" -eq "$before" ]
}
record_keys_window() { windows_titled "Record Keys" | head -1; }
has_record_keys() { [ -n "$(record_keys_window)" ]; }
no_record_keys() { ! has_record_keys; }
# The command of the word "type" in the voice file, as its bytes in hex.
stored_command() { sed -n '/^type\r$/{n;p}' "$folder/Keys.voi" | tr -d '\r\n' | od -An -tx1 | tr -d ' \n'; }

# open_record_keys KEY...: brings Tellwick to the front, types the keys that
# move to the command box, and chooses Record Keys from its menu (the menu key, K).
open_record_keys() {
  wine "$helpers/Activate.exe" Tellwick "$@" menu k >/dev/null 2>&1 || fail "$layout: could not open the command box's menu"
  wait_for 60 has_record_keys || fail "$layout: Record Keys did not open"
  # Wine hands the keys of its X window to its foreground window: the dialog.
  wine "$helpers/Activate.exe" "Record Keys" >/dev/null 2>&1 || fail "$layout: Record Keys did not come to the front"
}
# hold_key KEY: holds KEY down with xdotool until the dialog repeats it, then lets go.
hold_key() {
  xdotool keydown "$1" || fail "xdotool could not press $1"
  sleep 2 # past the first repeat of a held key
  xdotool keyup "$1" || fail "xdotool could not let go of $1"
}
# press_keys: the case's xdotool calls.
press_keys() {
  local run arguments
  for run in "${runs[@]}"; do
    read -ra arguments <<<"$run"
    xdotool "${arguments[@]}" || fail "$layout: xdotool $run failed"
  done
}

# layout | xdotool calls, separated by ";" | the command stored, as hex bytes
# of the voice file (Windows-1252: ¬ is ac) | whether Test Word's playback is
# compared with the same keys pressed into the recorder
cases=(
  'us|type --delay 60 a!;key ctrl+s;key F5;keydown w;keydown a;keyup w;keyup a;key Control_L|6121ac632b73ac6635ac686477ac686461ac687277ac687560303137|yes'
  'de|key --delay 60 ISO_Level3_Shift+q b|4062|no'
)

passed=0
for case in "${cases[@]}"; do
  IFS='|' read -r layout calls expected compare <<<"$case"
  IFS=';' read -ra runs <<<"$calls"
  setxkbmap -layout "$layout" || fail "setxkbmap could not set the $layout layout"
  # wine reads the X keyboard when it starts: a fresh wine server for each layout.
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  folder="$work/$layout/Tellwick"
  prepare_folder "$folder" Keys $'[Keys]\r\n\r\nother\r\nzz\r\ntype\r\n\r\n'
  start_tellwick "$folder"

  # Esc held cancels: what was pressed before it goes nowhere. The word "type"
  # is selected on the way to the command box (Tab to the word list, Down, Tab).
  open_record_keys tab down tab
  xdotool key z || fail "xdotool could not press Z"
  hold_key Escape
  wait_for 30 no_record_keys || fail "$layout: holding Esc did not end Record Keys"

  # The keys, then Enter held: the text goes into the box, and Enter stores it.
  open_record_keys
  press_keys
  hold_key Return
  wait_for 30 no_record_keys || fail "$layout: holding Enter did not end Record Keys"
  wine "$helpers/Activate.exe" Tellwick >/dev/null 2>&1 || fail "$layout: could not bring Tellwick to the front"
  xdotool key Return || fail "xdotool could not press Enter"
  stored() { [ "$(stored_command)" = "$expected" ]; }
  wait_for 30 stored || fail "$layout: the stored command is $(stored_command), not $expected"

  if [ "$compare" = yes ]; then
    # The same keys into the recorder, then the command played into it.
    start_recorder "keys-$layout"
    wine "$helpers/Activate.exe" key-recorder >/dev/null 2>&1 || fail "$layout: could not bring the recorder to the front"
    # xdotool's keys go to the X focus, which wine leaves alone.
    xdotool windowfocus --sync "$(windows_titled key-recorder | head -1)" || fail "$layout: could not focus the recorder"
    press_keys
    wait_for 30 recorder_settled 1 || fail "$layout: the recorder got none of xdotool's keys"
    typed=$(keys_received)
    n=$(wc -l <<<"$typed")
    wine "$helpers/Activate.exe" Tellwick ctrl+t >/dev/null 2>&1 || fail "$layout: could not choose Test Word"
    wine "$helpers/Activate.exe" key-recorder >/dev/null 2>&1 || fail "$layout: could not bring the recorder to the front"
    played() { keys_received | tail -n +"$((n + 1))"; }
    wait_for 60 recorder_settled "$((2 * n))" || fail "$layout: Test Word played $(played | tr '\n' ' ')instead of $(tr '\n' ' ' <<<"$typed")"
    # Every press in its order, as many releases, and the keys other than
    # modifiers up in their order too; xdotool lets go of a chord's modifiers
    # before its key, playback after it.
    same_keys() {
      [ "$(grep '^down' <<<"$1")" = "$(grep '^down' <<<"$2")" ] &&
        [ "$(grep -c '^up' <<<"$1")" = "$(grep -c '^up' <<<"$2")" ] &&
        [ "$(grep -Ev ' (10|11|12|A[0-5]|5B|5C)$' <<<"$1")" = "$(grep -Ev ' (10|11|12|A[0-5]|5B|5C)$' <<<"$2")" ]
    }
    same_keys "$(played)" "$typed" || fail "$layout: Test Word played $(played | tr '\n' ' ')instead of $(tr '\n' ' ' <<<"$typed")"
  fi
  passed=$((passed + 1))
  kill "$tellwick_pid" 2>/dev/null
done
echo "wine Record Keys: $passed passed, 0 failed"
