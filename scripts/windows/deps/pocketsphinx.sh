#!/usr/bin/env bash
# PocketSphinx, static, against the SphinxBase of the step before (its tools
# record through winmm).
version=0.8+5prealpha+1-15
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
src=$(debian_source pocketsphinx "$version")
rm -rf "$workdir/pocketsphinx"
dpkg-source --skip-patches -x "$src"/pocketsphinx_"$version".dsc "$workdir/pocketsphinx" >/dev/null
cd "$workdir/pocketsphinx"
# Only the patches to the code; the others touch the autotools files.
for patch in debian/patches/avoid-underflow* debian/patches/fix-spelling-mistakes*; do
  patch -p1 <"$patch" >/dev/null
done
./configure --host="$host" --prefix="$prefix" --without-python --enable-static --disable-shared \
  CC="$host-gcc-posix" SPHINXBASE_CFLAGS="-I$prefix/include -I$prefix/include/sphinxbase" \
  SPHINXBASE_LIBS="-L$prefix/lib -lsphinxbase" LIBS=-lwinmm >/dev/null
make -j"$jobs" >/dev/null
make install >/dev/null
rm -f "$prefix"/lib/libpocketsphinx*.la
