#!/usr/bin/env bash
# A window made larger than any frame (past 16384 pixels, the renderers'
# texture limit here) keeps the game running, through the window surface and
# through a texture: the frame stays at 16384 pixels a side at most, the
# recording holds the size drawn and replays to the game's own end, and a
# close request still ends the game with status 0. Prints the most memory
# the game used.
#
# Usage: huge_resize_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

start_xvfb

for way in surface texture; do
    rec="$WORK/huge-$way.flight"
    if ! start_game --record "$rec" --seed 3 --present "$way"; then
        fail "$way: huge resize" "no window appeared: $(cat "$WORK/game.err")"
        continue
    fi
    sleep 1
    timeout 5 xdotool windowsize "$WIN" 17000 900
    sleep 3
    alive_wide=$(alive && echo yes)
    timeout 5 xdotool windowsize "$WIN" 800 17000
    sleep 3
    alive_tall=$(alive && echo yes)
    timeout 5 xdotool windowsize "$WIN" 640 480
    sleep 1
    peak=$(sed -n 's/^VmHWM: *//p' "/proc/$GAME_PID/status" 2>/dev/null)
    kill -TERM "$GAME_PID" 2>/dev/null
    if [ "$alive_wide$alive_tall" = yesyes ] && wait_for_exit 15 && [ "$STATUS" = 0 ]; then
        pass "$way: windows of 17000x900 and 800x17000 keep the game running; it ends with status 0 (peak memory $peak)"
    else
        fail "$way: huge resize" "running: '${alive_wide:-no}' '${alive_tall:-no}', status ${STATUS:-none}: $(cat "$WORK/game.err")"
    fi
    stop_game
    row=$(closing_row "$rec")
    last=$("$REPLAY" "$rec" 2>"$WORK/replay.err" | tail -1)
    # A frame the first resize made long enough to end the flight (a stall)
    # leaves the later resizes to the end screen, unrecorded.
    tall=yes
    [ -z "${row##*,}" ] && ! grep -qx 'resize 800 16384' "$rec" && tall=""
    if grep -qx 'resize 16384 900' "$rec" && [ -n "$tall" ] && [ -n "$row" ] && [ "$row" = "$last" ]; then
        pass "$way: the recording holds the sizes drawn (16384 at most) and replays to the game's own end"
    else
        fail "$way: recording of the huge resize" "$(grep '^resize' "$rec" 2>/dev/null | tr '\n' ' '); game '$row', replay '$last' $(cat "$WORK/replay.err")"
    fi
done

finish
