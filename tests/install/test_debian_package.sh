#!/usr/bin/env bash
# The Debian package from scripts/package: its control data, lintian, that apt
# can install it, and its contents unpacked into a read-only scratch root whose
# Pradlow seeds the per-user folder. Run through with-xvfb.
# Usage: test_debian_package.sh SOURCE_DIR
set -u
top=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed-checks.sh"
make_scratch root/usr/lib/tellwick/Tellwick

deb=$("$top/scripts/package" 2>"$scratch/package.log") || fail "scripts/package: $(cat "$scratch/package.log")"
[ -f "$deb" ] || fail "scripts/package made no package ($deb)"
case $(basename "$deb") in tellwick_*_*.deb) ;; *) fail "unexpected package name $deb" ;; esac

info=$(dpkg-deb --info "$deb") || fail "dpkg-deb --info refuses $deb"
echo "$info"
depends=$(dpkg-deb --field "$deb" Depends)
# From dpkg-shlibdeps: the libraries the programs link, versioned where the
# libraries' symbols files say so.
for lib in libc6 libqt6core6 libqt6widgets6 libqt6multimedia6 libpocketsphinx3; do
  echo "$depends" | grep -Eq "(^|, )$lib \(>= " || fail "Depends lacks $lib with a version: $depends"
done
for lib in libespeak-ng1 libx11-6 libxtst6; do
  echo "$depends" | grep -Eq "(^|, )$lib( |,|$)" || fail "Depends lacks $lib: $depends"
done
echo "$depends" | grep -q "pocketsphinx-en-us" || fail "Depends lacks the acoustic model: $depends"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/packages.txt lists it)"
tags=$(lintian --no-tag-display-limit "$deb" 2>/dev/null | grep -E '^[EW]: ')
[ -z "$tags" ] || fail "lintian: $tags"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tellwick/copyright) || fail "the package has no copyright file"
grep -q '^License: GPL-3+$' <<<"$copyright" || fail "the copyright file states no GPL-3+ licence: $copyright"
apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  fail "apt could not install it: $(tail -5 "$scratch/apt.log")"

dpkg -x "$deb" "$scratch/root" || fail "dpkg -x failed"
check_tree "$scratch/root/usr"
check_first_run "$scratch/root/usr/lib/tellwick" "$scratch" "$scratch/root/usr/bin/pradlow"
echo "PASS: $(basename "$deb")"
