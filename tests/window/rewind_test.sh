#!/usr/bin/env bash
# Backspace in the real window: the flight goes back 10 s a press and goes
# on from there, and the recording keeps only the flight as it finally went:
# flightsim-replay flies it to the game's own last state, and its frame
# times add up to the flight kept, not to the time flown. W on the end
# screen (with the assist on, which offers it) shows the flight's last
# seconds again, then the end screen as it was, pixel for pixel.
#
# The flight: thrust held for 12 s, Backspace (back to about 2 s), thrust
# for 3 s more, Backspace (back to the start), then thrust and the nose
# held up until the tail strikes; W on the end screen, then a click.
#
# Usage: rewind_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

start_xvfb
REC="$WORK/rewound.flight"
started=$(date +%s%N)
if start_game --record "$REC" --seed 7 --no-config --assist; then
    timeout 5 xdotool keydown Up; sleep 12
    timeout 5 xdotool key BackSpace; sleep 3
    timeout 5 xdotool key BackSpace; sleep 1.5
    timeout 5 xdotool keydown Left
    # The end screen's title, white in the middle of the window.
    read -r w h < <(timeout 5 xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^WIDTH=//p;s/^HEIGHT=//p' | tr '\n' ' ')
    title_white() { $SHOT white "$1" $((w / 4)) $((h / 2)) $((w * 3 / 4)) $((h / 2 + h / 8)); }
    screenshot "$WORK/flying.png"
    before=$(title_white "$WORK/flying.png")
    ended=""
    for second in $(seq 40); do
        sleep 0.5
        screenshot "$WORK/end-1.png" || continue
        if [ "$(title_white "$WORK/end-1.png")" -gt $((before + 1500)) ]; then ended=yes; break; fi
    done
    timeout 5 xdotool keyup Left keyup Up
    if [ -n "$ended" ]; then
        sleep 0.5
        screenshot "$WORK/end-1.png"
        timeout 5 xdotool key --window "$WIN" w
        sleep 1
        screenshot "$WORK/watching.png"
        if [ "$(title_white "$WORK/watching.png")" -lt $(($(title_white "$WORK/end-1.png") - 1500)) ]; then
            pass "W on the end screen shows the flight again, without the end screen's title"
        else
            fail "W on the end screen" "the end screen stayed"
        fi
        # The flight kept is some 5 s long: 10 s at half speed.
        sleep 12
        screenshot "$WORK/end-2.png"
        diff=$(/usr/bin/compare -metric AE "$WORK/end-1.png" "$WORK/end-2.png" null: 2>&1 | cut -d' ' -f1)
        if [ "$diff" = 0 ]; then pass "then the end screen comes back as it was, pixel for pixel"
        else fail "back to the end screen" "$diff pixels differ"; fi
        timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1
    else
        fail "the rewound flight" "no end screen seen"
    fi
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
