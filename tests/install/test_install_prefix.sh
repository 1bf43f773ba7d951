#!/usr/bin/env bash
# cmake --install into a scratch prefix gives a usable Tellwick; its first run
# from the read-only program folder seeds the per-user folder. Run through
# with-xvfb. Usage: test_install_prefix.sh BUILD_DIR
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/installed-checks.sh"
make_scratch prefix/lib/tellwick/Tellwick

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 || fail "cmake --install: $(cat "$scratch/install.log")"
check_tree "$scratch/prefix"
check_first_run "$scratch/prefix/lib/tellwick" "$scratch" "$scratch/prefix/bin/pradlow"
echo "PASS: installed into a scratch prefix, first run seeded the per-user folder"
