#!/usr/bin/env bash
# Qt Multimedia with its Windows Media Foundation backend (QAudioSource for the microphone).
version=6.4.2-5
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
src=$(debian_source qt6-multimedia "$version")
rm -rf "$workdir/qtmultimedia"
dpkg-source -x "$src"/qt6-multimedia_"$version".dsc "$workdir/qtmultimedia" >/dev/null

# The Windows sources spell these headers as the Windows SDK does; MinGW's are lower-case.
headers=$workdir/qtmultimedia-headers
mkdir -p "$headers"
for name in Dbt.h Functiondiscoverykeys_devpkey.h InitGuid.h Mferror.h Mfidl.h Mfreadwrite.h Wmcodecdsp.h; do
  ln -sf "/usr/$host/include/${name,,}" "$headers/$name"
done
ln -sf "$prefix/include/QtCore/qurl.h" "$headers/QUrl.h"

mingw_lib=/usr/$host/lib
cmake -S "$workdir/qtmultimedia" -B "$workdir/qtmultimedia-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_spatialaudio=OFF \
  -DCMAKE_CXX_FLAGS="-I$headers" \
  -DWMF_MF_LIBRARY="$mingw_lib/libmf.a" -DWMF_MFUUID_LIBRARY="$mingw_lib/libmfuuid.a" \
  -DWMF_MFPLAT_LIBRARY="$mingw_lib/libmfplat.a" -DWMF_MFCORE_LIBRARY="$mingw_lib/libmfcore.a" \
  -DWMF_PROPSYS_LIBRARY="$mingw_lib/libpropsys.a"
cmake --build "$workdir/qtmultimedia-build" --parallel "$jobs"
cmake --install "$workdir/qtmultimedia-build"
