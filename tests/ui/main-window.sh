# Sourced by the shell tests that drive the real Tellwick under a real X server.

# wait_for TRIES COMMAND...: true as soon as COMMAND succeeds, tried every 0.1 s.
wait_for() { local tries=$1; shift; for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done; return 1; }

# Tellwick's main window: the window titled Tellwick that is some 400 pixels wide.
main_window() { xdotool search --name '^Tellwick$' 2>/dev/null | while read -r w; do
  xwininfo -id "$w" | grep -q 'Width: 4[0-9][0-9]' && echo "$w"; done | head -1; }
has_main_window() { [ -n "$(main_window)" ]; }
