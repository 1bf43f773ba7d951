#!/usr/bin/env bash
# The spoken reply's Windows voice backend (tests/windows/test_spoken_reply.cpp),
# run by wine from the unzipped program folder with its Qt DLLs and plugins, in
# a fresh wine prefix that has no voice installed.
# Usage: test_wine_feedback_voice.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
unpack "$folder"
cp "$helpers/test_spoken_reply.exe" "$helpers/Qt6Test.dll" "$folder/"
# Qt's plain-text test log reaches no terminal under wine: it goes to a file.
(cd "$folder" && wine test_spoken_reply.exe -o "$(winepath -w "$work/spoken-reply.txt"),txt" >"$work/wine.log" 2>&1)
status=$?
tr -d '\r' <"$work/spoken-reply.txt" 2>/dev/null
[ "$status" -eq 0 ] || fail "the spoken reply's tests failed under wine (exit $status)"
grep -q '^Totals: [1-9][0-9]* passed, 0 failed' "$work/spoken-reply.txt" || fail "the spoken reply's tests did not run"
echo "wine feedback voice: passed"
