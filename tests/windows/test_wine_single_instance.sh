#!/usr/bin/env bash
# One Tellwick a session under wine: starting Pradlow.exe again while Tellwick
# is hidden in the tray brings the running Tellwick's window back, and no
# second Tellwick.exe stays. Usage: test_wine_single_instance.sh ZIP HELPERS_DIR
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
unpack "$folder"
# The Tellwick.exe processes of this folder (the path is unique to this test).
tellwicks() { pgrep -fc "${work##*/}.Tellwick.Tellwick\.exe" || true; }
(cd "$work" && wine "$folder/Pradlow.exe" >"$work/pradlow.log" 2>&1) || fail "Pradlow.exe failed"
wait_for 180 has_main_window || fail "Tellwick.exe did not show its window"
win=$(main_window)
[ "$(tellwicks)" -eq 1 ] || fail "$(tellwicks) Tellwick.exe processes after the first start"

# View, Hide Tellwick: only the tray icon is left.
wine "$helpers/Activate.exe" Tellwick alt+v h >/dev/null 2>&1 || fail "could not bring Tellwick's window to the front"
hidden() { ! has_main_window; }
wait_for 60 hidden || fail "Hide Tellwick did not hide the window"

# The second start: Pradlow.exe starts Tellwick.exe, which hands over and ends.
(cd "$work" && wine "$folder/Pradlow.exe" >>"$work/pradlow.log" 2>&1) || fail "Pradlow.exe failed at the second start"
wait_for 120 has_main_window || fail "the second start did not bring the hidden window back"
[ "$(main_window)" = "$win" ] || fail "the window shown is not the first Tellwick's"
one_left() { [ "$(tellwicks)" -eq 1 ]; }
wait_for 60 one_left || fail "$(tellwicks) Tellwick.exe processes after the second start"
echo "wine single instance: passed (one Tellwick.exe left, its window shown again)"
