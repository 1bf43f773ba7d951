# shellcheck shell=bash
# Sourced by the shell tests that drive the real Tellwick under a real X server.
# game_folder expects $folder and $work to be set.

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
