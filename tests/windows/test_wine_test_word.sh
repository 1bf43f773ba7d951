#!/usr/bin/env bash
# Test Word in Tellwick.exe under wine: the selected word's command arrives in
# the Win32 window that has the focus when the countdown runs out, and Escape
# pressed in that window cancels the countdown without reaching it. A command
# of mouse codes clicks and turns the wheel in the window under the pointer.
# The History window opens, and the daily log has a line for each test.
# Run under with-xvfb and with-wine.
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
prepare_folder "$folder" Keys $'[Keys]\r\n\r\nother\r\nzz\r\ntype\r\nab\xaccr\r\nclick\r\n\xacml\xacmr\xacmm\xacwu\xacwd\xacc+\xacml\r\n'
start_tellwick "$folder"
start_recorder test-word
# The key messages the recorder received, Alt's system-key forms folded in.
keys_received() { sed -n 's/^sys//; /^down \|^up /p' "$recorder_file"; }
whole_command() { [ "$(chars_received)" = "0061 0062 000D" ]; }

# Select the second word (Tab from the app list to the word list, Down), Test Word
# (Ctrl+T), then bring the recorder to the front within the 3 s.
wine "$helpers/Activate.exe" Tellwick tab down ctrl+t >/dev/null 2>&1 || fail "could not choose Test Word in Tellwick"
wine "$helpers/Activate.exe" key-recorder >/dev/null 2>&1 || fail "could not bring the recorder to the front"
wait_for 30 whole_command || fail "Test Word did not type the word's command: $(chars_received)"
# Enter's release comes after its character: the keys of the command end there.
enter_released() { [ "$(keys_received | tail -1)" = "up 0D" ]; }
wait_for 30 enter_released || fail "the command's Enter was not released: $(keys_received | tail -1)"
sent=$(keys_received | wc -l)

# Escape in the recorder's window cancels the next test, and the recorder never sees it.
wine "$helpers/Activate.exe" Tellwick ctrl+t >/dev/null 2>&1 || fail "could not choose Test Word again"
wine "$helpers/Activate.exe" key-recorder esc >/dev/null 2>&1 || fail "could not press Escape in the recorder"
sleep 5 # past the end of the countdown
[ "$(chars_received)" = "0061 0062 000D" ] || fail "a cancelled test typed: $(chars_received)"
# A hot key takes the press; its release goes on to the focused window, as with
# every hot key on Windows, and presses nothing there.
after=$(keys_received | tail -n +"$((sent + 1))" | grep -v '^up 1B$')
[ -z "$after" ] || fail "the recorder got keys after Escape: $(tr '\n' ' ' <<<"$after")"

# The mouse codes, with the pointer over the recorder: the next word's command.
xdotool mousemove 150 120 || fail "could not move the pointer over the recorder"
mouse_received() { sed -n '/^mouse \|^wheel /p' "$recorder_file"; }
expected_mouse=$(printf '%s\n' "mouse left down" "mouse left up" "mouse right down" "mouse right up" \
  "mouse middle down" "mouse middle up" "wheel 120" "wheel -120" "mouse left down ctrl" "mouse left up ctrl")
all_mouse() { [ "$(mouse_received | wc -l)" -ge 10 ]; }
wine "$helpers/Activate.exe" Tellwick down ctrl+t >/dev/null 2>&1 || fail "could not choose Test Word for the clicks"
wine "$helpers/Activate.exe" key-recorder >/dev/null 2>&1 || fail "could not bring the recorder to the front"
wait_for 30 all_mouse || fail "the clicks did not arrive: $(mouse_received | tr '\n' ',')"
sleep 1
[ "$(mouse_received)" = "$expected_mouse" ] || fail "the mouse messages were: $(mouse_received | tr '\n' ',')"

# View, History (Ctrl+H) opens its window, and the daily log has a line for each
# test, the cancelled one too, in the order they ended.
history_window() { windows_titled "History - Tellwick" >/dev/null; }
wine "$helpers/Activate.exe" Tellwick ctrl+h >/dev/null 2>&1 || fail "could not press Ctrl+H in Tellwick"
wait_for 30 history_window || fail "Ctrl+H did not open the History window"
tests_logged=$(iconv -f WINDOWS-1252 -t UTF-8 "$folder"/Logs/*.log | tr -d '\r' | sed -n 's/^Test Word at [^"]*: "/Test Word: "/p')
expected_tests=$(printf '%s\n' 'Test Word: "type"; Test of "type": command sent; sent "ab¬cr"' \
  'Test Word: "type"; Test of "type" cancelled; nothing sent' \
  'Test Word: "click"; Test of "click": command sent; sent "¬ml¬mr¬mm¬wu¬wd¬c+¬ml"')
[ "$tests_logged" = "$expected_tests" ] || fail "the log has the Test Word lines: $tests_logged"
echo "wine Test Word: 3 passed, 0 failed"
