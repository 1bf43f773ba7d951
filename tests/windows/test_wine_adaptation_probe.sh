#!/usr/bin/env bash
# Voice training in the Windows build: a probe linked with the training
# dialog's adaptation code, run from the unzipped program folder (its model,
# Qt and MinGW DLLs), adapts the model to ten sentences that an accented
# espeak-ng voice reads, keeps the result as a complete trained voice, and
# recognises that voice's commands with it better than with the shipped model.
# Usage: test_wine_adaptation_probe.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)

folder="$work/Tellwick"
unpack "$folder"
cp "$helpers/AdaptationProbe.exe" "$folder/"
voice=(-v en-gb-x-gbcwmd+f3 -s 160)
speak() { # speak OUT TEXT: 16 kHz mono
  espeak-ng "${voice[@]}" -w "$1.22k.wav" "$2" && sox -q "$1.22k.wav" -r 16000 -c 1 -b 16 "$1" && rm "$1.22k.wav"
}
mkdir -p "$work/speech"
i=0
while IFS= read -r sentence && [ "$i" -lt 10 ]; do
  i=$((i + 1))
  speak "$work/speech/s$i.wav" "$sentence" || fail "espeak-ng could not speak \"$sentence\""
  printf '%s\t%s\n' "$(windows_path "$work/speech/s$i.wav")" "$sentence"
done < <(sed -n 's/^.*QStringLiteral("\(.*\)")[,}; ]*$/\1/p' "$top/src/ui/training/TrainingSentences.cpp") >"$work/sentences.tsv"
[ "$i" -eq 10 ] || fail "the training sentences were not found"
i=0
for command in "computer reload" "computer fire" "computer shields up" "computer open map" "computer medkit" \
  "computer flashbang" "jump" "grenade"; do
  i=$((i + 1))
  speak "$work/speech/c$i.wav" "$command" || fail "espeak-ng could not speak \"$command\""
  printf '%s\t%s\n' "$(windows_path "$work/speech/c$i.wav")" "$command"
done >"$work/commands.tsv"

(cd "$work" && wine "$folder/AdaptationProbe.exe" "$(windows_path "$work/sentences.tsv")" \
  "$(windows_path "$work/commands.tsv")" "$(windows_path "$folder/Trained Voice")" >"$work/probe.out" \
  2>"$work/probe.log") || fail "AdaptationProbe.exe failed: $(tr -d '\r' <"$work/probe.out")"
out=$(tr -d '\r' <"$work/probe.out")
value() { sed -n "s/^$1 //p" <<<"$out"; }
[ "$(value progress)" = 100 ] || fail "the adaptation did not reach 100 %: $out"
[ "$(value unusable)" = 0 ] || fail "sentences were refused: $out"
[ "$(value complete)" = yes ] || fail "the trained voice is incomplete: $out"
for f in means variances transition_matrices mdef sendump feat.params noisedict; do
  [ -s "$folder/Trained Voice/$f" ] || fail "the trained voice has no $f"
done
shipped=$(value shipped | cut -d' ' -f1)
adapted=$(value adapted | cut -d' ' -f1)
[ -n "$shipped" ] && [ -n "$adapted" ] && [ "$shipped" -ge 0 ] || fail "no recognition figures: $out"
[ "$adapted" -gt "$shipped" ] && [ "$adapted" -ge 7 ] ||
  fail "the trained voice does not hear the voice better: shipped $shipped, adapted $adapted of 8"
echo "wine voice training: passed (commands right of 8: shipped $shipped, adapted $adapted; $(value seconds) s)"
