#!/usr/bin/env bash
# scripts/windows/source-lists on apt configurations as machines have them: the
# deb822 form, the classic sources.list, both, and none. Usage: test_source_lists.sh SCRIPT
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
deb822='Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
classic='# the main archive
deb http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.debian.org/debian-security bookworm-security main'
# case | file under etc/apt | its text | a line the deb-src lists must hold
while IFS='|' read -r name file text want; do
  etc=$work/$name/etc
  mkdir -p "$etc/sources.list.d"
  [ -n "$file" ] && printf '%s\n' "${!text}" >"$etc/$file"
  out=$work/$name/out
  if [ -z "$want" ]; then
    "$script" "$etc" "$out" 2>/dev/null && fail "$name: no sources, yet it succeeded"
    continue
  fi
  "$script" "$etc" "$out" || fail "$name: it failed"
  grep -rqxF -- "$want" "$out" || fail "$name: no line '$want' in: $(cat "$out"/* 2>/dev/null)"
  grep -rqE '^(Types: deb$|deb )' "$out" && fail "$name: a binary archive line is left: $(cat "$out"/*)"
done <<'CASES'
deb822|sources.list.d/debian.sources|deb822|Types: deb-src
deb822 keeps the archive|sources.list.d/debian.sources|deb822|URIs: http://deb.debian.org/debian
classic|sources.list|classic|deb-src http://deb.debian.org/debian bookworm main
classic with options|sources.list|classic|deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.debian.org/debian-security bookworm-security main
classic in sources.list.d|sources.list.d/extra.list|classic|deb-src http://deb.debian.org/debian bookworm main
none|||
CASES
# Both forms on one machine: both archives are listed.
etc=$work/both/etc
mkdir -p "$etc/sources.list.d"
printf '%s\n' "$deb822" >"$etc/sources.list.d/debian.sources"
printf '%s\n' "$classic" >"$etc/sources.list"
"$script" "$etc" "$work/both/out" || fail "both: it failed"
grep -rqx 'Types: deb-src' "$work/both/out" && grep -rqF 'deb-src [signed-by=' "$work/both/out" || fail "both: not both archives"
# The classic deb-src line and its deb line name one archive: listed once.
[ "$(cat "$work/both/out"/* | grep -cxF 'deb-src http://deb.debian.org/debian bookworm main')" -eq 1 ] ||
  fail "both: an archive listed twice"
echo "source lists: passed"
