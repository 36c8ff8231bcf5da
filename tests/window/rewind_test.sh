#!/usr/bin/env bash
# Backspace in the real window: the flight goes back 10 s a press and goes
# on from there, and the recording keeps only the flight as it finally went:
# flightsim-replay flies it to the game's own last state, and its frame
# times add up to the flight kept, not to the time flown.
#
# The flight: thrust held for 12 s, Backspace (back to about 2 s), thrust
# for 3 s more, Backspace (back to the start), then thrust and the nose
# held up until the tail strikes; the end screen is dismissed with a click.
#
# Usage: rewind_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

start_xvfb
REC="$WORK/rewound.flight"
started=$(date +%s%N)
if start_game --record "$REC" --seed 7 --no-config; then
    timeout 5 xdotool keydown Up; sleep 12
    timeout 5 xdotool key BackSpace; sleep 3
    timeout 5 xdotool key BackSpace; sleep 1.5
    timeout 5 xdotool keydown Left
    # A click does nothing in flight and ends the game on its end screen
    # (the tail strike): clicks until it has ended.
    for second in $(seq 40); do
        sleep 0.5
        alive || break
        timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1
    done
    timeout 5 xdotool keyup Left keyup Up
    flown_ms=$((($(date +%s%N) - started) / 1000000))
    if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "a flight gone back twice ends with status 0"
    else fail "the rewound flight" "status ${STATUS:-none}: $(cat "$WORK/game.err")"; fi
    stop_game
else
    fail "rewind" "no window appeared"
fi

row=$(closing_row "$REC")
last=$("$REPLAY" "$REC" 2>"$WORK/replay.err" | tail -1)
if [ -n "$row" ] && [ "$row" = "$last" ]; then
    pass "flightsim-replay flies the rewound recording to the game's own last state (frame ${row%%,*}, end \"${row##*,}\")"
else
    fail "the rewound recording" "the game ended at
  ${row:-no closing state}
but the replay at
  $last"
fi
[ "${row##*,}" = crashed ] && pass "the flight kept ends in the tail strike" || fail "the flight's end" "\"${row##*,}\""
recorded_ms=$(awk '/^dt /{dt=$2} /^[0-9]/{t+=$1*dt} END{print t+0}' "$REC" 2>/dev/null)
if [ -n "$recorded_ms" ] && [ "$recorded_ms" -lt $((flown_ms - 12000)) ]; then
    pass "the recording holds the flight kept: $recorded_ms ms of $flown_ms ms flown"
else
    fail "the recording's length" "$recorded_ms ms recorded of $flown_ms ms flown"
fi
ls "$WORK" | grep -q 'tmp' && fail "temporary files" "$(ls "$WORK")" || pass "no temporary file is left"

finish
