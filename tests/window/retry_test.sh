#!/usr/bin/env bash
# R on the end screen flies again, in the real window under Xvfb: a tail
# strike, R, a second flight, a close. Recorded with --record FILE, the
# first flight goes to FILE and the second beside it under the first free
# NAME-N name (NAME-2 is taken here and must stay as it was); each replays
# with flightsim-replay to its own last state.
#
# (On a loaded machine a long first frame can end the second flight early;
# its end is not checked, only that the replay reaches it.)
#
# Usage: retry_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

title_white() { $SHOT white "$1" 240 360 720 450; }

# Waits up to 25 s for the end screen's title to show (or, with "gone", to go).
wait_for_title() {
    local want=$1 shot second white
    for second in $(seq 50); do
        sleep 0.5
        alive || return 1
        screenshot "$WORK/now.png" || continue
        white=$(title_white "$WORK/now.png")
        if [ "$want" = shown ] && [ "$white" -gt 1500 ]; then return 0; fi
        if [ "$want" = gone ] && [ "$white" -lt 300 ]; then return 0; fi
    done
    return 1
}

check_replay() {
    local recording=$1 what=$2 expected_end=$3 row last
    row=$(sed -n 's/^# final state: //p' "$recording" | tail -1)
    last=$("$REPLAY" "$recording" 2>"$WORK/replay.err" | tail -1)
    if [ -z "$row" ]; then
        fail "$what" "no closing state in $(basename "$recording")"
    elif [ "$row" != "$last" ]; then
        fail "$what" "the game ended at $row but the replay at $last"
    elif [ "$expected_end" != any ] && [ "${row##*,}" != "$expected_end" ]; then
        fail "$what" "the game's end is \"${row##*,}\", not \"$expected_end\""
    else
        pass "$what (frame ${row%%,*}, end \"${row##*,}\")"
    fi
}

start_xvfb

REC="$WORK/flight.flight"
echo "not to be written over" >"$WORK/flight-2.flight"
if start_game --record "$REC"; then
    timeout 5 xdotool keydown Left
    if wait_for_title shown; then
        timeout 5 xdotool keyup Left
        timeout 5 xdotool key r
        if wait_for_title gone; then
            pass "R on the end screen starts a new flight"
            timeout 5 xdotool keydown Up; sleep 2; timeout 5 xdotool keyup Up
            kill -TERM "$GAME_PID"
            if wait_for_exit 10 && [ "$STATUS" = 0 ]; then
                pass "the second flight ends with the window's close, status 0"
            else
                fail "second flight" "status ${STATUS:-none}: $(cat "$WORK/game.err")"
            fi
        else
            fail "retry" "the end screen stayed after R"
        fi
    else
        fail "retry" "no end screen seen"
    fi
    stop_game
else
    fail "retry" "the game did not start: $(cat "$WORK/game.err")"
fi

check_replay "$REC" "the first flight replays to its own last state" crashed
if [ "$(cat "$WORK/flight-2.flight")" = "not to be written over" ]; then
    pass "a file already at NAME-2 is left as it was"
else
    fail "retry naming" "flight-2.flight was written over"
fi
if [ -f "$WORK/flight-3.flight" ]; then
    check_replay "$WORK/flight-3.flight" "the second flight, in flight-3.flight, replays to its own last state" any
    first_target=$(sed -n 's/^target //p' "$REC")
    second_target=$(sed -n 's/^target //p' "$WORK/flight-3.flight")
    echo "targets: $first_target then $second_target"
else
    fail "retry recording" "no flight-3.flight: $(ls "$WORK")"
fi
[ -n "${RETRY_DEBUG:-}" ] && cp "$WORK"/*.flight "$RETRY_DEBUG"/
finish
