#!/usr/bin/env bash
# Keys under wine: Tellwick.exe plays a word's command (heard in Hands Free) into
# a Win32 window that records its key messages. For each keyboard layout of the
# table, the key messages that arrive must be exactly the events the command
# makes on that layout, which the layout itself is asked for (VkKeyScanA): the
# modifiers a character needs (Shift, Ctrl, Alt) down in that order, its key
# down and up, the modifiers up in the same order; a special key as one tap.
# Beside it, two windows that poll the keyboard as games do (GetAsyncKeyState,
# 30 and 60 times a second) must each see every key of the command, with the
# modifiers it needs down together with it.
# Run under with-xvfb, with-wine and with-pulseaudio.
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"
say_into=key-recorder # the keys go to the focused window: the recorder's

# layout | the word's command (voice file bytes, Windows-1252) | what it types, in
# order: characters as UTF-16 codes, special keys as vkXX | the WM_CHAR codes
# expected. Wine makes no character of a synthesised Ctrl+Alt (AltGr): such
# characters are checked by their key events alone.
cases=(
  $'us|aZ!\xaccr\xacup`065|0061 005A 0021 vk0D vk26 vk41|0061 005A 0021 000D 0061'
  $'de|a@\x80{\xdf\xc4`008|0061 0040 20AC 007B 00DF 00C4 vk08|0061 00DF 00C4 0008'
)
[ -n "${ONLY_LAYOUT:-}" ] && mapfile -t cases < <(printf '%s\n' "${cases[@]}" | grep -a "^$ONLY_LAYOUT|")

# wine finds the key of a character other than ASCII through the Unix locale's
# character set, one byte a character, which a UTF-8 locale does not have. A
# private single-byte locale of the layout's language stands in.
locales=$work/locales
mkdir -p "$locales"
export LOCPATH=$locales

# expected_keys KEYS...: the key messages the items make, one "down XX"/"up XX" a line.
expected_keys() {
  local item scan vk mods m
  for item in "$@"; do
    if [[ $item == vk* ]]; then
      echo "down ${item#vk}"
      echo "up ${item#vk}"
      continue
    fi
    scan=$(wine "$helpers/KeyScan.exe" "$item" 2>/dev/null | tr -d '\r')
    [ "$scan" != FFFF ] || fail "$layout: the layout types no $item"
    vk=${scan:2:2}
    mods=()
    (( 0x$scan & 0x100 )) && mods+=(10)
    (( 0x$scan & 0x200 )) && mods+=(11)
    (( 0x$scan & 0x400 )) && mods+=(12)
    for m in "${mods[@]}"; do echo "down $m"; done
    echo "down $vk"
    echo "up $vk"
    for m in "${mods[@]}"; do echo "up $m"; done
  done
}

# chords_of EVENTS: the keys down together at each key's press, as the pollers
# write them (sorted hex codes joined by "+"), one a line.
chords_of() {
  local kind vk down=() pressing=0
  while read -r kind vk; do
    if [ "$kind" = down ]; then
      down+=("$vk")
      pressing=1
      continue
    fi
    [ "$pressing" = 1 ] && printf '%s\n' "${down[@]}" | sort | paste -sd+
    pressing=0
    for i in "${!down[@]}"; do [ "${down[$i]}" = "$vk" ] && unset 'down[i]'; done
    down=("${down[@]}")
  done
}
# polled_in_order FILE CHORDS: every chord was polled, in order, each in a poll of its own.
polled_in_order() {
  local chord line
  exec 3<"$1"
  while read -r chord; do
    while read -r line <&3; do [ "$line" = "$chord" ] && continue 2; done
    exec 3<&-
    return 1
  done <<<"$2"
  exec 3<&-
}
# check_pollers: both pollers kept their rate and saw every chord of $expected.
check_pollers() {
  local rate file gap chords
  chords=$(chords_of <<<"$expected")
  for rate in 30 60; do
    file=$work/poll-$layout-$rate
    touch "$file.stop"
    polled() { grep -q '^gap ' "$file"; }
    wait_for 30 polled || fail "$layout: the poller at $rate a second did not end"
    gap=$(sed -n 's/^gap //p' "$file")
    polled_in_order "$file" "$chords" && continue
    # A poller that fell behind its rate (a busy machine) cannot tell.
    [ "$gap" -le 48 ] || fail "$layout: the poller could not keep $rate polls a second (a gap of $gap ms)"
    fail "$layout: polled $rate times a second: $(grep -v '^gap\|^ready' "$file" | tr '\n' ' ')instead of every one of: $(tr '\n' ' ' <<<"$chords")"
  done
}

passed=0
for case in "${cases[@]}"; do
  IFS='|' read -r layout command keys chars <<<"$case"
  setxkbmap -layout "$layout" || fail "setxkbmap could not set the $layout layout"
  locale=$(case $layout in us) echo en_US ;; de) echo de_DE ;; esac)
  localedef -i "$locale" -f ISO-8859-15 "$locales/$locale.ISO-8859-15" 2>/dev/null
  export LC_ALL=$locale.ISO-8859-15
  [ "$(locale charmap 2>/dev/null)" = ISO-8859-15 ] || fail "could not make the $LC_ALL locale"
  # wine reads the X keyboard when it starts: a fresh wine server for each layout.
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  # The sound server may list the stream of the Tellwick.exe just ended a while longer.
  wait_for 60 not_recording || fail "$layout: the last layout's Tellwick.exe still records"
  read -ra items <<<"$keys"
  expected=$(expected_keys "${items[@]}")

  folder="$work/$layout/Tellwick"
  prepare_folder "$folder" Keys "[Keys]"$'\r\n\r\n'"type"$'\r\n'"$command"$'\r\n'
  start_tellwick "$folder"
  choose h
  wait_for 60 recording || fail "$layout: Hands Free did not open the microphone"
  sleep 3 # the detector learns the room before the first word
  for rate in 30 60; do
    rm -f "$work/poll-$layout-$rate" "$work/poll-$layout-$rate.stop"
    wine "$helpers/KeyPoller.exe" "$rate" "$(winepath -w "$work/poll-$layout-$rate")" >/dev/null 2>&1 &
  done
  polling() { grep -q '^ready$' "$work/poll-$layout-30" 2>/dev/null && grep -q '^ready$' "$work/poll-$layout-60" 2>/dev/null; }
  wait_for 120 polling || fail "$layout: the key pollers did not start"
  start_recorder "keys-$layout"
  # The key messages, with Alt's system-key forms folded in (WM_SYSKEYDOWN/UP).
  keys_received() { sed -n 's/^sys//; /^down \|^up /p' "$recorder_file"; }
  whole_command() { [ "$(keys_received | tail -1)" = "$(tail -1 <<<"$expected")" ]; }
  say_until "type" whole_command || fail "$layout: the command did not arrive whole: $(keys_received | tr '\n' ' ')"
  sleep 1 # a second playback, were there one, would show now
  [ "$(keys_received)" = "$expected" ] \
    || fail "$layout: the key messages were: $(keys_received | tr '\n' ' ') instead of: $(tr '\n' ' ' <<<"$expected")"
  [ "$(chars_received)" = "$chars" ] || fail "$layout: the characters were $(chars_received), not $chars"
  check_pollers
  passed=$((passed + 1))
done
echo "wine keys: $passed layouts passed"
