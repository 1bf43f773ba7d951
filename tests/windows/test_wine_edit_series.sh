#!/usr/bin/env bash
# The series of edits of tests/profiles/test_edit_series.cpp, built for Windows
# and run by wine from the unzipped program folder (its Qt and MinGW DLLs and
# plugins): the voice file and Recent.dat must be the same bytes the Linux build
# writes for the same steps. Usage: test_wine_edit_series.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
unpack "$folder"
cp "$helpers/test_edit_series.exe" "$helpers/Qt6Test.dll" "$folder/"
# Qt's plain-text test log reaches no terminal under wine: it goes to a file.
(cd "$folder" && wine test_edit_series.exe -o "$(winepath -w "$work/edit-series.txt"),txt" >"$work/wine.log" 2>&1)
status=$?
cat "$work/edit-series.txt" 2>/dev/null | tr -d '\r'
[ "$status" -eq 0 ] || fail "the edit series failed under wine (exit $status)"
grep -q '^Totals: [1-9][0-9]* passed, 0 failed' "$work/edit-series.txt" || fail "the edit series did not run"
echo "wine edit series: passed"
