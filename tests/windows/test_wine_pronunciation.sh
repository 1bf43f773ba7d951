#!/usr/bin/env bash
# The Windows build pronounces words the dictionary lacks as the Linux build's
# flite generator does: a probe linked with the Windows generator, run from the
# unzipped program folder (its Qt and MinGW DLLs), gives the phones that
# tests/recognition/test_flite_pronunciation.cpp expects on Linux.
# Usage: test_wine_pronunciation.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

folder="$work/Tellwick"
unpack "$folder"
cp "$helpers/PronunciationProbe.exe" "$folder/"
expected="medkit	M EH D K IH T
zerg	Z ER G
jetpack	JH EH T P AE K
zerg's	Z ER G Z
café	K AH F EY
2	T UW
007	Z IH R OW Z IH R OW S EH V AH N
mp5	EH M P IY F AY V
hq	EY CH K Y UW
of	AH V
dungeon	D AH N JH AH N"
mapfile -t words < <(cut -f1 <<<"$expected")
(cd "$work" && wine "$folder/PronunciationProbe.exe" "${words[@]}" >"$work/probe.out" 2>"$work/probe.log") ||
  fail "PronunciationProbe.exe failed"
actual=$(tr -d '\r' <"$work/probe.out")
[ "$actual" = "$expected" ] || fail "the Windows generator's phones differ from the Linux build's:
$(diff <(echo "$expected") <(echo "$actual"))"
echo "wine pronunciation: passed (${#words[@]} words as on Linux)"
