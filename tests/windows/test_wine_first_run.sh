#!/usr/bin/env bash
# First run of the zipped program folder under wine: Pradlow.exe makes Default.voi
# from the shipped default profile, seeds Recent.dat with it, deletes its marker
# and starts Tellwick.exe minimised with focus, which opens Default.voi. A
# read-only program folder keeps the user's files in %LOCALAPPDATA%\Tellwick.
# Usage: test_wine_first_run.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

# How Pradlow starts Tellwick, seen by a stand-in Tellwick.exe, in a folder whose
# name has a space and a code page letter.
folder="$work/Jeux é/Tellwick"
unpack "$folder"
for name in Default.voi "First Run.dat" Recent.dat; do
  [ ! -e "$folder/$name" ] || fail "the zip ships $name, which unpacking a newer zip over a used folder would replace"
done
cp "$helpers/StartInfoProbe.exe" "$folder/Tellwick.exe"
(cd "$work" && wine "$folder/Pradlow.exe" >"$work/pradlow.log" 2>&1) || fail "Pradlow.exe failed"
started() { [ -f "$folder/started.txt" ]; }
wait_for 120 started || fail "Pradlow.exe did not start Tellwick.exe"
info=$(sed '1s/^\xEF\xBB\xBF//' "$folder/started.txt" | tr -d '\r')
grep -qx 'useshowwindow 1' <<<"$info" || fail "Tellwick.exe was not started with a window state: $info"
grep -qx 'showwindow 2' <<<"$info" || fail "Tellwick.exe was not started minimised and activated (SW_SHOWMINIMIZED): $info"
program=$(winepath -w "$folder" 2>/dev/null)
commandline=$(sed -n 's/^commandline //p' <<<"$info" | sed 's/ *$//')
case "$commandline" in
  "\"$program\\Tellwick.exe\"" | "\"${program//\\//}/Tellwick.exe\"") ;;
  *) fail "Tellwick.exe was started as '$commandline', not as the program alone" ;;
esac
[ "$(sed -n 's/^folder //p' <<<"$info")" = "$program" ] || fail "Tellwick.exe did not start in its program folder: $info"
[ ! -e "$folder/First Run.dat" ] || fail "Pradlow.exe kept its first-run marker"
expected="$(windows_path "$folder")\\Default.voi"$'\r'
[ "$(cat "$folder/Recent.dat")" = "$expected" ] || fail "Recent.dat is not the one line naming Default.voi: $(od -c "$folder/Recent.dat" | head -5)"

# A later run changes nothing and starts Tellwick.exe again.
rm "$folder/started.txt"
printf 'kept\r\n' >"$folder/Recent.dat"
(cd "$work" && wine "$folder/Pradlow.exe" >>"$work/pradlow.log" 2>&1) || fail "Pradlow.exe failed on a later run"
wait_for 120 started || fail "Pradlow.exe did not start Tellwick.exe on a later run"
[ "$(cat "$folder/Recent.dat")" = $'kept\r' ] || fail "a later run of Pradlow.exe touched Recent.dat"

# The real Tellwick.exe in a fresh copy of the folder.
folder="$work/fresh/Tellwick"
unpack "$folder"
(cd "$work" && wine "$folder/Pradlow.exe" >"$work/pradlow.log" 2>&1) || fail "Pradlow.exe failed"
wait_for 180 has_main_window || fail "Tellwick.exe did not show its window"
default=$(windows_path "$folder")\\Default.voi
rewritten() { [ "$(cat "$folder/Recent.dat" 2>/dev/null)" = "$default"$'\r\n\r\n\r\n\r\n\r' ]; }
wait_for 60 rewritten || fail "Tellwick.exe did not reopen Default.voi into its recent list: $(od -c "$folder/Recent.dat" | head)"
[ ! -e "$folder/First Run.dat" ] || fail "the first-run marker is still there"
log=$(cat "$folder"/Logs/*.log)
grep -q "^Tellwick Opened on .*, Version: 1.0.0"$'\r'"\$" <<<"$log" || fail "no start line in the log: $log"
grep -qF "Filename = $default" <<<"$log" || fail "the log does not show Default.voi opened"
# Every profile of Default.voi was read into the table that fills the lists.
profiles=$(tr -d '\r' <"$folder/Default.voi" | sed -n 's/^\[\(.*\)\]$/\1/p')
[ -n "$profiles" ] || fail "Default.voi has no profiles"
n=0
while read -r name; do
  n=$((n + 1))
  grep -qF "AppWord($n, 0).ObName Recorded as: \"$name\"" <<<"$log" || fail "profile $n ($name) of Default.voi was not loaded"
done <<<"$profiles"
cmp -s "$folder/Default.voi" "$folder/Default.voi.shipped" || fail "Default.voi is not the shipped default profile"

# A program folder that cannot be written: the user's files go to %LOCALAPPDATA%\Tellwick.
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
folder="$work/readonly/Tellwick"
unpack "$folder"
shipped=$(ls -A "$folder")
chattr +i "$folder" || fail "could not make the program folder read-only (chattr +i)"
trap 'chattr -i "$folder" 2>/dev/null; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
local_app_data=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$local_app_data" ] || fail "no %LOCALAPPDATA% folder in the wine prefix: '$local_app_data'"
user="$local_app_data/Tellwick"
(cd "$work" && wine "$folder/Pradlow.exe" >"$work/pradlow.log" 2>&1) || fail "Pradlow.exe failed with a read-only program folder"
wait_for 180 has_main_window || fail "Tellwick.exe did not show its window from a read-only folder"
default=$(windows_path "$user")\\Default.voi
user_rewritten() { [ "$(cat "$user/Recent.dat" 2>/dev/null)" = "$default"$'\r\n\r\n\r\n\r\n\r' ]; }
wait_for 60 user_rewritten || fail "Tellwick.exe did not reopen the per-user Default.voi: $(ls -la "$user" 2>&1)"
cmp -s "$user/Default.voi" "$folder/Default.voi.shipped" || fail "the per-user Default.voi is not the shipped one"
ls "$user"/Logs/*.log >/dev/null 2>&1 || fail "no log in the per-user folder"
[ ! -e "$user/First Run.dat" ] || fail "the first-run marker was left in the per-user folder"
[ "$(ls -A "$folder")" = "$shipped" ] || fail "the read-only program folder changed: $(ls -A "$folder")"
chattr -i "$folder"
echo "wine first run: passed ($n profiles of Default.voi loaded; read-only folder used $user)"
