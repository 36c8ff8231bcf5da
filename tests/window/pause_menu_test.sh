#!/usr/bin/env bash
# The pause menu (Esc) in the real window under Xvfb: it shows over a frame
# that stands still, the recording keeps no time of it, Esc resumes, the
# mouse's Restart starts a new flight (recorded beside the first as NAME-2),
# and Quit chosen with the keys ends the game with a whole recording.
#
# Usage: pause_menu_test.sh FLIGHTSIM_BINARY
set -u

GAME=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
same() { $SHOT same "$@" 2>/dev/null || echo 0; }
longest_frame_ms() { awk 'BEGIN { m = 0 } /^dt / && $2 > m { m = $2 } END { print m }' "$1"; }
# Near-white pixels of the menu's items, in the middle of a 960x720 window.
menu_white() { $SHOT white "$1" 340 330 620 430; }

start_xvfb
start_game --seed 5 --record "$WORK/menu.flight"
if [ -z "$WIN" ]; then
    fail "a window" "$(head -c 300 "$WORK/game.err")"
    finish
    exit
fi
sleep 1
timeout 5 xdotool key Escape
sleep 0.5
screenshot "$WORK/menu-a.png"
sleep 2
screenshot "$WORK/menu-b.png"
timeout 5 xdotool key Escape
sleep 0.5
screenshot "$WORK/resumed.png"
still=$(same "$WORK/menu-a.png" "$WORK/menu-b.png" 0 0 960 720)
shown=$(menu_white "$WORK/menu-a.png")
gone=$(menu_white "$WORK/resumed.png")
if [ "$still" = "1.000" ] && [ "$shown" -gt 150 ] && [ "$gone" -lt $((shown / 4)) ]; then
    pass "Esc shows the menu over a frame that stands still; Esc resumes"
else
    fail "the pause menu" "unchanged share $still, white pixels $shown shown, $gone resumed"
fi

# The mouse: hover Restart, click it.
timeout 5 xdotool key Escape
sleep 0.5
timeout 5 xdotool mousemove --window "$WIN" 480 364 click 1
sleep 1.5
if alive && ls "$WORK"/menu-2.flight* >/dev/null 2>&1 && grep -q "^# final state" "$WORK/menu.flight"; then
    pass "Restart by the mouse flies anew, into menu-2.flight"
else
    fail "Restart by the mouse" "$(ls "$WORK") $(head -c 300 "$WORK/game.err")"
fi
longest=$(longest_frame_ms "$WORK/menu.flight")
if [ "$longest" -gt 0 ] && [ "$longest" -le 500 ]; then
    pass "the recording keeps none of the menu's 2.5 s (longest frame $longest ms)"
else
    fail "menu time in the recording" "longest frame $longest ms"
fi

# The keys: Down, Down, Down, Enter on Quit.
timeout 5 xdotool mousemove --window "$WIN" 480 100
timeout 5 xdotool key Escape
sleep 0.5
timeout 5 xdotool key Down Down Down Return
if wait_for_exit 10 && [ "$STATUS" -eq 0 ] && grep -q "^# final state" "$WORK/menu-2.flight" && [ ! -s "$WORK/game.err" ]; then
    pass "Quit by the keys ends the game, status 0, the recording whole"
else
    fail "Quit by the keys" "status ${STATUS:-running}; $(head -c 300 "$WORK/game.err")"
fi

finish
