# shellcheck shell=bash
# Sourced by the shell tests that drive the real Tellwick under a real X server.
# game_folder expects $folder and $work to be set (e2e_workspace sets them).

# e2e_workspace [VAR...]: a fresh $work holding "$folder" (the program folder),
# $typed for the recorder and $read_desktop; at exit the processes whose ids are
# in $tellwick_pid, $xterm_pid and the variables named are stopped and $work goes.
e2e_workspace() {
  # shellcheck disable=SC2034 # these are for the tests that source this file
  {
    read_desktop=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tools" && pwd)/read-desktop
    work=$(mktemp -d)
    folder="$work/program folder"
    typed="$work/typed.txt"
  }
  mkdir -p "$folder"
  e2e_pid_vars=(tellwick_pid xterm_pid "$@")
  trap e2e_cleanup EXIT
}
e2e_cleanup() {
  local name pids=()
  for name in "${e2e_pid_vars[@]}"; do [ -n "${!name:-}" ] && pids+=("${!name}"); done
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}

# wait_for TRIES COMMAND...: true as soon as COMMAND succeeds, tried every 0.1 s.
wait_for() { local tries=$1; shift; for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done; return 1; }

# Tellwick's main window: the window titled Tellwick that is some 400 pixels wide.
main_window() { xdotool search --name '^Tellwick$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'Width: 4[0-9][0-9]' && echo "$w"; done | head -1; }
has_main_window() { [ -n "$(main_window)" ]; }

# game_folder BINARY: a copy of Tellwick in $folder whose voice file, open at start,
# is one profile "Game" with the PCS "computer" and the words fire and reload
# (commands "fired" and "reloaded", each ending with Enter); the two phrases are
# spoken into "$work/computer fire.wav" and "$work/computer reload.wav".
game_folder() {
  : "${folder:?game_folder needs \$folder}" "${work:?game_folder needs \$work}"
  printf '[Game]\r\ncomputer\r\nfire\r\nfired\xaccr\r\nreload\r\nreloaded\xaccr\r\n' > "$folder/Game.voi"
  printf '%s\r\n' "$folder/Game.voi" > "$folder/Recent.dat"
  cp "$1" "$folder/Tellwick"
  espeak-ng -w "$work/computer reload.wav" "computer reload"
  espeak-ng -w "$work/computer fire.wav" "computer fire"
}

# start_game_tellwick: the Tellwick of game_folder, logging to $work/tellwick.log;
# sets $tellwick_pid and $win (its main window). The caller defines fail.
start_game_tellwick() {
  "$folder/Tellwick" >"$work/tellwick.log" 2>&1 &
  # shellcheck disable=SC2034 # tellwick_pid and win are for the tests that source this file
  {
    tellwick_pid=$!
    wait_for 100 has_main_window || fail "Tellwick did not show its window"
    win=$(main_window)
  }
}

# start_typed_recorder: an xterm titled typed-into that writes what it receives
# to $typed; sets $xterm_pid and $xterm_win.
has_xterm() { xdotool search --name '^typed-into$' >/dev/null 2>&1 && [ -f "${typed:?}" ]; }
start_typed_recorder() {
  : "${typed:?start_typed_recorder needs \$typed}"
  LANG=C.UTF-8 xterm -u8 -title typed-into -e sh -c "stty -echo; exec cat > '$typed'" &
  # shellcheck disable=SC2034 # xterm_pid and xterm_win are for the tests that source this file
  {
    xterm_pid=$!
    wait_for 100 has_xterm || fail "xterm did not start"
    xterm_win=$(xdotool search --name '^typed-into$' | head -1)
  }
}
