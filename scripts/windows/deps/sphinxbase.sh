#!/usr/bin/env bash
# SphinxBase, static, for PocketSphinx.
version=0.8+5prealpha+1-16
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
src=$(debian_source sphinxbase "$version")
rm -rf "$workdir/sphinxbase"
# Debian's patches touch the autotools files and would need an autoreconf; the code builds without them.
dpkg-source --skip-patches -x "$src"/sphinxbase_"$version".dsc "$workdir/sphinxbase" >/dev/null
cd "$workdir/sphinxbase"
./configure --host="$host" --prefix="$prefix" --without-python --enable-static --disable-shared \
  CC="$host-gcc-posix" >/dev/null
make -j"$jobs" >/dev/null
make install >/dev/null
rm -f "$prefix"/lib/libsphinx*.la
