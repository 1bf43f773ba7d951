# shellcheck shell=bash
# Checks of an installed Tellwick, sourced by test_install_prefix.sh and
# test_debian_package.sh. Each check fails the test with a message.

fail() { echo "FAIL: $*" >&2; exit 1; }

# A scratch folder ($scratch), removed at exit once the Tellwick installed at
# $scratch/BINARY has been ended; a folder made immutable is named in $immutable.
make_scratch() {
  scratch=$(mktemp -d)
  immutable=
  installed_tellwick=$scratch/$1
  trap remove_scratch EXIT
}
remove_scratch() {
  [ -z "$immutable" ] || chattr -i "$immutable"
  for pid in $(pids_of "$installed_tellwick"); do kill "$pid"; done
  chmod -R u+w "$scratch"
  rm -rf "$scratch"
}

# Waits up to 30 s for a command to succeed.
wait_for() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }

# The width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

# check_tree PREFIX: every installed file is where the desktop, man and the
# programs themselves look for it.
check_tree() {
  local prefix=$1 program=$1/lib/tellwick
  for f in Tellwick Pradlow; do [ -x "$program/$f" ] || fail "$program/$f is not an installed program"; done
  for f in Default.voi "First Run.dat" Readme.txt "Readme (Html)/index.htm" tellwick.png; do
    [ -f "$program/$f" ] || fail "$program/$f is missing"
  done
  [ "$(readlink -f "$prefix/bin/tellwick")" = "$(readlink -f "$program/Tellwick")" ] || fail "bin/tellwick does not start Tellwick"
  [ "$(readlink -f "$prefix/bin/pradlow")" = "$(readlink -f "$program/Pradlow")" ] || fail "bin/pradlow does not start Pradlow"

  local desktop=$prefix/share/applications/org.tellwick.Tellwick.desktop
  [ -f "$desktop" ] || fail "no desktop entry"
  desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
  grep -qx 'Exec=pradlow' "$desktop" || fail "the desktop entry does not start Pradlow"
  grep -qx 'Icon=org.tellwick.Tellwick' "$desktop" || fail "the desktop entry names another icon"

  local metainfo=$prefix/share/metainfo/org.tellwick.Tellwick.metainfo.xml
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses the metainfo"

  for size in 16 22 24 32 48 64 128 256; do
    local icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.tellwick.Tellwick.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
  done

  for page in tellwick pradlow; do
    local man=$prefix/share/man/man1/$page.1.gz
    [ -f "$man" ] || fail "no man page $page(1)"
    local warnings
    warnings=$(zcat "$man" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
    zcat "$man" | MANWIDTH=80 man -l - 2>/dev/null | grep -q "^NAME" || fail "man $page shows nothing"
  done
}

# Processes whose program is exactly $1.
pids_of() { for p in /proc/[0-9]*; do [ "$(readlink "$p/exe" 2>/dev/null)" = "$1" ] && echo "${p#/proc/}"; done; }

# check_first_run PROGRAM_FOLDER SCRATCH LAUNCHER: with the program folder made
# read-only, Pradlow's first run (on the X server of with-xvfb), started as
# LAUNCHER (the link in bin, as the desktop entry does), sets up the per-user
# folder and the Tellwick it starts opens the user's Default.voi.
check_first_run() {
  local program=$1 scratch=$2 launcher=$3
  local home=$scratch/home user=$scratch/home/.local/share/tellwick
  mkdir -p "$home"
  chmod -R a-w "$program"
  # As root the mode bits stop nothing; the immutable flag does.
  if touch "$program/.write-test" 2>/dev/null; then
    rm -f "$program/.write-test"
    chattr +i "$program" || fail "cannot make $program read-only"
    immutable=$program
  fi

  env -u XDG_DATA_HOME HOME="$home" "$launcher" >"$scratch/pradlow.log" 2>&1 ||
    fail "Pradlow failed: $(cat "$scratch/pradlow.log")"
  tellwick_started() { [ -n "$(pids_of "$(readlink -f "$program/Tellwick")")" ]; }
  wait_for tellwick_started || fail "Pradlow did not start Tellwick"
  wait_for grep -qs "Filename = $user/Default.voi" "$user"/Logs/*.log ||
    fail "Tellwick did not open the user's Default.voi; per-user folder: $(ls -la "$user" 2>&1)"

  cmp -s "$program/Default.voi" "$user/Default.voi" || fail "the user's Default.voi is not the shipped one"
  [ -w "$user/Default.voi" ] || fail "the user's Default.voi cannot be edited"
  [ ! -e "$user/First Run.dat" ] || fail "the first-run marker was left in the per-user folder"
  [ -e "$program/First Run.dat" ] || fail "the installed first-run marker is gone"
  head -c "${#user}" "$user/Recent.dat" | grep -qxF "$user" || fail "Recent.dat does not name the per-user folder"
  [ -z "$(find "$program" -newer "$scratch/pradlow.log" -print -quit)" ] || fail "something was written in $program"

  for pid in $(pids_of "$(readlink -f "$program/Tellwick")"); do kill "$pid"; done
  check_no_writable_folder "$program" "$scratch"
  [ -z "${immutable:-}" ] || chattr -i "$immutable"
  immutable=
  chmod -R u+w "$program"
}

# Windows of the X server titled exactly "Tellwick": the main window and any
# message box of the program.
tellwick_windows() { xdotool search --name '^Tellwick$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'Map State: IsViewable' && echo "$w"; done; }

box_beside_window() { [ "$(tellwick_windows | wc -l)" -ge 2 ]; }

# check_no_writable_folder PROGRAM_FOLDER SCRATCH: with the program folder and
# the home folder both read-only, Tellwick says so in a box beside its window
# (and writes nothing anywhere).
check_no_writable_folder() {
  local program=$1 scratch=$2 home=$2/locked-home
  mkdir -p "$home"
  chmod a-w "$home"
  local locked_home=
  if touch "$home/.write-test" 2>/dev/null; then
    rm -f "$home/.write-test"
    chattr +i "$home" || fail "cannot make $home read-only"
    locked_home=$home
  fi
  env -u XDG_DATA_HOME HOME="$home" "$program/Tellwick" >"$scratch/tellwick-locked.log" 2>&1 &
  local pid=$!
  wait_for box_beside_window ||
    fail "Tellwick did not say that no folder can be written: $(cat "$scratch/tellwick-locked.log")"
  kill "$pid"
  wait "$pid" 2>/dev/null
  [ -z "$(ls -A "$home")" ] || fail "something was written in the read-only home: $(ls -A "$home")"
  [ -z "$locked_home" ] || chattr -i "$locked_home"
  chmod u+w "$home"
}
