#!/usr/bin/env bash
# Flights with weather flown in the real window under Xvfb and recorded:
# flightsim-replay flies each recording to the game's own last row, weather
# columns and all. A gusting wind chosen on the command line (which the
# recording names), and the windshear challenge's microburst (which its start
# brings).
#
# Usage: weather_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
release_keys() { timeout 5 xdotool keyup Right 2>/dev/null; }

export XDG_DATA_HOME="$WORK/data"
start_xvfb

# Flies a challenge nose down into the ground, recording it; $1 names the case.
fly_into_the_ground() {
    local name=$1
    shift
    if ! start_game "$@" --record "$WORK/$name.flight"; then
        fail "$name" "no window appeared: $(cat "$WORK/game.err")"
        return
    fi
    timeout 5 xdotool keydown Right
    # The end screen waits for a click; a click in flight does nothing.
    for second in $(seq 120); do
        sleep 0.5
        alive || break
        [ "$second" -gt 4 ] && timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1 2>/dev/null
    done
    timeout 5 xdotool keyup Right
    wait_for_exit 10 || stop_game
}

check_replay() {
    local name=$1 wanted_line=$2
    local rec="$WORK/$name.flight"
    row=$(closing_row "$rec")
    last=$("$REPLAY" "$rec" 2>"$WORK/replay.err" | tail -1)
    header=$("$REPLAY" "$rec" 2>/dev/null | head -1)
    if [ -n "$wanted_line" ] && ! grep -qx "$wanted_line" "$rec"; then
        fail "$name: the recording names its weather" "$(grep -v '^[0-9]' "$rec" | head -8)"
    fi
    if [ -n "$row" ] && [ "$row" = "$last" ] && [[ "$header" == *,airspeed,wind_horizontal,wind_vertical ]]; then
        pass "$name: flightsim-replay flies the recording to the game's own last row (frame ${row%%,*})"
    else
        fail "$name: replay" "game: $row; replay: $last $(cat "$WORK/replay.err")"
    fi
}

fly_into_the_ground gusty --challenge short-final --weather stormy --wind 12.5 --no-save
check_replay gusty "weather wind 12.5 gusts 2.31"
fly_into_the_ground windshear --challenge windshear --no-save
check_replay windshear ""
finish
