#!/usr/bin/env bash
# The Windows metadata read back from every program of the zip (icoutils'
# wrestool): the version resource with the project's version, the manifest
# (asInvoker, Windows 10/11, per-monitor DPI awareness, no UTF-8 code page),
# the icon of 16 to 256 pixels of the programs a user sees, and the note at the
# top of the folder that says what to start.
# Usage: test_windows_resources.sh ZIP VERSION
set -u
zip=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v wrestool >/dev/null && command -v icotool >/dev/null || fail "wrestool and icotool (icoutils) are not installed"
[ -f "$zip" ] || fail "no zip at $zip (scripts/build-windows makes it)"
(cd "$work" && unzip -q "$zip") || fail "could not unzip $zip"
folder=$work/Tellwick

# The strings of a version resource: its UTF-16 text, one value a line.
version_strings() { wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' | sed '/^$/d'; }
# The value after NAME in the version resource's strings (each name comes after
# its entry's length and type, which read as a character or two).
value_of() { awk -v name="$2" 'found { print; exit } substr($0, length($0) - length(name) + 1) == name { found = 1 }' <<<"$1"; }

while IFS='|' read -r program description icon; do
  exe=$folder/$program.exe
  [ -f "$exe" ] || fail "no $program.exe in the zip"
  strings=$(version_strings "$exe")
  [ -n "$strings" ] || fail "$program.exe has no version resource"
  while IFS='|' read -r name expected; do
    [ "$(value_of "$strings" "$name")" = "$expected" ] || fail "$program.exe: $name is '$(value_of "$strings" "$name")', not '$expected'"
  done <<FIELDS
ProductName|Tellwick
ProductVersion|$version
FileVersion|$version
OriginalFilename|$program.exe
FileDescription|$description
FIELDS
  # The fixed part holds the version as numbers too (after the signature FEEDEF04).
  fixed=$(wrestool -x --raw --type=16 "$exe" | od -An -tx1 -v | tr -d ' \n' | grep -o 'bd04effe.\{24\}')
  IFS=. read -r major minor patch <<<"$version"
  # dwFileVersionMS and LS, little-endian: minor, major, then 0 (the build), patch.
  [ "${fixed:16:16}" = "$(printf '%02x%02x%02x%02x%02x%02x%02x%02x' $((minor & 255)) $((minor >> 8)) \
    $((major & 255)) $((major >> 8)) 0 0 $((patch & 255)) $((patch >> 8)))" ] ||
    fail "$program.exe: the fixed file version is not $version: $fixed"

  manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
  [ -n "$manifest" ] || fail "$program.exe has no application manifest"
  grep -q '^<?xml' <<<"$manifest" || fail "$program.exe: the manifest is not XML"
  for want in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2<' '>true/pm<'; do
    grep -qF "$want" <<<"$manifest" || fail "$program.exe: the manifest lacks $want"
  done
  grep -q activeCodePage <<<"$manifest" && fail "$program.exe: the manifest sets a code page"

  if [ "$icon" = icon ]; then
    wrestool -x --type=group_icon "$exe" >"$work/$program.ico" 2>/dev/null
    sizes=$(icotool -l "$work/$program.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    [ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "$program.exe: the icon's sizes are '$sizes', not 16 to 256"
  fi
done <<'PROGRAMS'
Tellwick|Tellwick: drive games and other programs by voice|icon
Pradlow|Start Tellwick|icon
ModelCheck|Tellwick's check of the speech model (started by Tellwick.exe)|-
PROGRAMS

note="$folder/How to start Tellwick.txt"
[ -f "$note" ] || fail "the top of the folder has no note saying what to start"
grep -q 'double-click Pradlow.exe' "$note" || fail "the note does not say to start Pradlow.exe: $(cat "$note")"
echo "windows resources: passed (version $version, manifest and icons of Tellwick.exe, Pradlow.exe and ModelCheck.exe)"
