#!/usr/bin/env bash
# The notices of the Windows folder: every DLL and program in the zip, and every
# library and runtime object linked into its programs (read from the linker's
# own trace of each program's link), has a notice in Licenses/ that is there and
# not empty; the index says where the exact sources are.
# Usage: test_windows_notices.sh ZIP BUILD_DIR
set -u
zip=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$zip" ] || fail "no zip at $zip (scripts/build-windows makes it)"
(cd "$work" && unzip -q "$zip") || fail "could not unzip $zip"
folder=$work/Tellwick
index=$folder/Licenses/README.txt
[ -s "$index" ] || fail "the zip has no Licenses/README.txt"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$folder/LICENSE.txt" 2>/dev/null || fail "the zip has no LICENSE.txt with the GPL"
grep -q 'Version 3, 29 June 2007' "$folder/LICENSE.txt" || fail "LICENSE.txt is not the GPL version 3"

# The notice the index names for ITEM (the lines "  ITEM  ->  NOTICE").
notice_of() { tr -d '\r' <"$index" | awk -v item="$1" -F '  ->  ' '$1 == "  " item { print $2; exit }'; }
checked=0
check() { # check ITEM WHAT
  local notice
  notice=$(notice_of "$1")
  [ -n "$notice" ] || fail "$2 $1 has no notice in Licenses/README.txt"
  [ -s "$folder/Licenses/$notice" ] || fail "the notice $notice of $2 $1 is not in Licenses/ or is empty"
  checked=$((checked + 1))
}

# Every DLL and program of the folder, and the speech model.
while read -r file; do
  check "$file" "the file"
done < <(cd "$folder" && find . -type f \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||' | sort)
check model/ "the folder"
files=$checked

# Every library and object each program was linked from, as the linker reports
# them (-Wl,--trace on the program's own link command): the static libraries
# of the Windows prefix by name, the cross compiler's runtime by its package.
gcc_dir=$(realpath "$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name)")")
mingw_dir=$(realpath /usr/x86_64-w64-mingw32)
build_dir=$(realpath "$build")
for program in Tellwick Pradlow ModelCheck; do
  command=$(ninja -C "$build" -t commands "app/$program.exe" | tail -1)
  [ -n "$command" ] || fail "no link command for $program.exe in $build"
  command=${command% && :}
  command=$(sed -e "s| -o app/$program.exe | -o $work/$program.exe |" \
    -e "s|--out-implib,[^ ]*|--out-implib,$work/$program.dll.a|" <<<"$command")
  (cd "$build" && eval "$command -Wl,--trace") >"$work/$program.trace" 2>&1 || fail "the link of $program.exe failed: $(tail -5 "$work/$program.trace")"
  inputs=0
  while read -r input; do
    path=$(cd "$build" && realpath "$input" 2>/dev/null) || continue
    inputs=$((inputs + 1))
    case "$path" in
      "$build_dir"/*) ;; # Tellwick's own
      "$gcc_dir"/*) check gcc: "the GCC runtime's $(basename "$path") in $program.exe" ;;
      "$mingw_dir"/*) check mingw-w64: "the MinGW-w64 runtime's $(basename "$path") in $program.exe" ;;
      *) check "$(basename "$path")" "the library $path in $program.exe" ;;
    esac
  done < <(grep -E '\.(a|o|obj)$' "$work/$program.trace" | sed 's/^(\(.*\))[^)]*$/\1/' | sort -u)
  [ "$inputs" -gt 0 ] || fail "the linker's trace of $program.exe named no input: $(head -5 "$work/$program.trace")"
done

# The libraries Qt builds into its DLLs from its own copies, found by their
# own words inside the DLL: each needs an entry DLL(PART) in the index.
while read -r dll part marker; do
  strings -n 6 "$folder/$dll" | grep -qF "$marker" || continue
  check "$dll($part)" "the part"
done <<'PARTS'
Qt6Core.dll zlib inflate 1.
Qt6Core.dll pcre2 PCRE2
Qt6Gui.dll freetype FreeType
Qt6Gui.dll harfbuzz-ng harfbuzz
Qt6Gui.dll libpng libpng
PARTS

# Where the exact sources are: each built part's Debian source package and version.
for part in "qt6-base 6.4.2" "qt6-multimedia 6.4.2" "pocketsphinx 0.8" "sphinxbase 0.8" "flite 2.2"; do
  tr -d '\r' <"$index" | grep -q "Debian source package $part" || fail "the index does not say where the sources of $part are"
done
grep -q 'scripts/windows/deps/qtbase.sh' "$index" || fail "the index does not name the build steps"
echo "windows notices: passed ($files files of the folder and every linked input have their notice)"
