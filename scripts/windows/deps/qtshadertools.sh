#!/usr/bin/env bash
# Qt Shader Tools: qtmultimedia's build calls its qt_internal_add_shaders.
version=6.4.2-1
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
src=$(debian_source qt6-shadertools "$version")
rm -rf "$workdir/qtshadertools"
dpkg-source -x "$src"/qt6-shadertools_"$version".dsc "$workdir/qtshadertools" >/dev/null
cmake -S "$workdir/qtshadertools" -B "$workdir/qtshadertools-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
cmake --build "$workdir/qtshadertools-build" --parallel "$jobs"
cmake --install "$workdir/qtshadertools-build"
