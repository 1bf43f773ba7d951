#!/usr/bin/env bash
# Qt's base modules (Core, Gui, Widgets, Network, Concurrent, Test) as DLLs.
version=6.4.2+dfsg-10
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
src=$(debian_source qt6-base "$version")
rm -rf "$workdir/qtbase"
dpkg-source -x "$src"/qt6-base_"$version".dsc "$workdir/qtbase" >/dev/null
cmake -S "$workdir/qtbase" -B "$workdir/qtbase-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_pkg_config=OFF -DFEATURE_tabletevent=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF -DINPUT_openssl=no -DFEATURE_zstd=OFF
cmake --build "$workdir/qtbase-build" --parallel "$jobs"
cmake --install "$workdir/qtbase-build"
