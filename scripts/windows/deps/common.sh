# shellcheck shell=bash
# Sourced by every step script: the shared settings and the Debian source fetch.
# A step script is called as  STEP.sh PREFIX WORKDIR  and installs into PREFIX,
# which already holds everything the steps before it installed.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $(basename "$0") PREFIX WORKDIR" >&2; exit 2; }
prefix=$1
workdir=$2
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
# shellcheck disable=SC2034 # toolchain, host and jobs are for the step scripts that source this file
{
  toolchain=$top/cmake/MinGW-w64.cmake
  host=x86_64-w64-mingw32
  jobs=$(nproc)
}
export TELLWICK_WINDOWS_PREFIX=$prefix
mkdir -p "$prefix" "$workdir"

# debian_source PACKAGE VERSION: downloads a Debian source package with apt state
# of its own (the system's package lists stay untouched) and prints the folder of
# the downloaded files. The index is fetched once per WORKDIR.
debian_source() {
  local package=$1 version=$2 apt=${TELLWICK_APT_STATE:-$workdir/apt}
  local options=(-o Dir::Etc::SourceParts="$apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
  if [ ! -e "$apt/updated" ]; then
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    apt-get "${options[@]}" update >&2
    touch "$apt/updated"
  fi
  local dest=$workdir/src/$package
  mkdir -p "$dest"
  # The files are kept even when a part of the download fails (flite's debian
  # tarball, for one); the caller checks for the file it needs.
  (cd "$dest" && apt-get "${options[@]}" source --download-only "$package=$version" >&2) || true
  echo "$dest"
}
