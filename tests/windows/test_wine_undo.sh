#!/usr/bin/env bash
# Undo and Redo of tests/profiles/test_undo.cpp, built for Windows and run by
# wine from the unzipped program folder (its Qt and MinGW DLLs and plugins):
# after each edit, Undo must write back the voice file's exact bytes there too.
# Usage: test_wine_undo.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
unpack "$folder"
cp "$helpers/test_undo.exe" "$helpers/Qt6Test.dll" "$folder/"
# Qt's plain-text test log reaches no terminal under wine: it goes to a file.
(cd "$folder" && wine test_undo.exe -o "$(winepath -w "$work/undo.txt"),txt" >"$work/wine.log" 2>&1)
status=$?
tr -d '\r' <"$work/undo.txt" 2>/dev/null
[ "$status" -eq 0 ] || fail "Undo and Redo failed under wine (exit $status)"
grep -q '^Totals: [1-9][0-9]* passed, 0 failed' "$work/undo.txt" || fail "the Undo tests did not run"
echo "wine undo: passed"
