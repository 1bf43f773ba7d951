#!/usr/bin/env bash
# Test Word in Tellwick.exe under wine: the selected word's command arrives in
# the Win32 window that has the focus when the countdown runs out, and Escape
# pressed in that window cancels the countdown without reaching it.
# Run under with-xvfb and with-wine.
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
prepare_folder "$folder" Keys $'[Keys]\r\n\r\nother\r\nzz\r\ntype\r\nab\xaccr\r\n'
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
sent=$(keys_received | wc -l)

# Escape in the recorder's window cancels the next test, and the recorder never sees it.
wine "$helpers/Activate.exe" Tellwick ctrl+t >/dev/null 2>&1 || fail "could not choose Test Word again"
wine "$helpers/Activate.exe" key-recorder esc >/dev/null 2>&1 || fail "could not press Escape in the recorder"
sleep 5 # past the end of the countdown
[ "$(chars_received)" = "0061 0062 000D" ] || fail "a cancelled test typed: $(chars_received)"
[ "$(keys_received | wc -l)" = "$sent" ] || fail "the recorder got keys after Escape: $(keys_received | tail -n +"$((sent + 1))" | tr '\n' ' ')"

echo "wine Test Word: 1 passed, 0 failed"
