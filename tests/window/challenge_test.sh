#!/usr/bin/env bash
# A landing challenge flown in the real window under Xvfb: it starts where
# the challenge puts the aircraft, its recording names the start, and
# flightsim-replay flies the recording to the game's own last row. The end
# screen shows the landing report; a crash is no landing, so the scores
# folder (a temporary XDG_DATA_HOME) keeps none. A landing is kept the moment
# the flight ends: --scores lists it while the end screen shows, and a game
# killed there keeps it.
#
# Usage: challenge_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
release_keys() { timeout 5 xdotool keyup Right keyup d keyup Down keyup s 2>/dev/null; }

export XDG_DATA_HOME="$WORK/data"
start_xvfb

REC="$WORK/short-final.flight"
if start_game --challenge short-final --record "$REC"; then
    timeout 5 xdotool mousemove --window "$WIN" 480 100
    # Nose down from 160 m: the ground comes in a few seconds, too fast.
    screenshot "$WORK/before.png"
    title_before=$($SHOT white "$WORK/before.png" 240 360 720 450 2>/dev/null || echo 0)
    timeout 5 xdotool keydown Right
    ended=""
    for second in $(seq 60); do
        sleep 0.5
        alive || break
        screenshot "$WORK/end.png" || continue
        # The title "Game Over", and the report's white lines under it.
        title=$($SHOT white "$WORK/end.png" 240 360 720 450 2>/dev/null || echo 0)
        report=$($SHOT white "$WORK/end.png" 150 480 810 720 2>/dev/null || echo 0)
        if [ "$title" -gt $((title_before + 1500)) ] && [ "$report" -gt 1500 ]; then ended=yes; break; fi
    done
    timeout 5 xdotool keyup Right
    if [ -n "$ended" ]; then
        pass "the challenge ends on its end screen with the landing report"
        timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1
        if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "a click ends it, status 0"
        else fail "challenge end" "status ${STATUS:-none}: $(cat "$WORK/game.err")"; fi
    else
        fail "challenge end screen" "no report seen: $(cat "$WORK/game.err")"
    fi
    stop_game
else
    fail "challenge" "no window appeared: $(cat "$WORK/game.err")"
fi

if grep -qx 'start short-final' "$REC" 2>/dev/null && grep -qE '^seed [0-9]+$' "$REC"; then
    pass "the recording names its start"
else
    fail "recording" "$(head -c 400 "$REC" 2>/dev/null)"
fi
row=$(closing_row "$REC")
last=$("$REPLAY" "$REC" 2>"$WORK/replay.err" | tail -1)
first=$("$REPLAY" "$REC" 2>/dev/null | sed -n 2p)
if [ -n "$row" ] && [ "$row" = "$last" ] && [ "${row##*,}" = crashed ]; then
    pass "flightsim-replay flies the challenge's recording to the game's own last row (frame ${row%%,*})"
else
    fail "replay of the challenge" "game: $row; replay: $last $(cat "$WORK/replay.err")"
fi
# The first row is the challenge's start moved on by one frame (the first frame of a
# window may be long): just past 5000 m, about 160 m up.
position=$(echo "$first" | cut -d, -f9)
altitude=$(echo "$first" | cut -d, -f10)
if awk "BEGIN { exit !($position > 5000 && $position < 5015 && $altitude > 158 && $altitude < 161) }"; then
    pass "the replay starts where the challenge does ($position m, $altitude m)"
else
    fail "replay start" "first row: $first"
fi
summary=$("$REPLAY" --summary "$REC" 2>&1)
if echo "$summary" | grep -q '^landing report (short-final):' && echo "$summary" | grep -q 'Score: 0 of 100'; then
    pass "--summary gives the challenge's landing report"
else
    fail "--summary" "$summary"
fi

scores=$("$GAME" --scores short-final 2>&1)
if [ ! -e "$XDG_DATA_HOME/flightsim/scores.txt" ] && [ "$scores" = "short-final:
  no landing kept yet" ] && [ -z "$(ls "$XDG_DATA_HOME/flightsim/recordings" 2>/dev/null)" ]; then
    pass "a crash is not kept, and its recording is not left in the scores folder"
else
    fail "scores after a crash" "$scores; $(ls -R "$XDG_DATA_HOME" 2>&1)"
fi

# A landing: from the short final's start the aircraft, left alone, touches
# down on airport 2's runway after about 31 s (sinking 5 m/s, no crash);
# the brakes held from the start, and reverse and spoilers from 34 s on,
# stop it about 46 s after the start (flown with flightsim-replay at 17,
# 25 and 33 ms a frame alike).
export XDG_DATA_HOME="$WORK/landed"
if start_game --challenge short-final; then
    timeout 5 xdotool keydown d
    sleep 34
    timeout 5 xdotool keydown Down keydown s
    kept=""
    for second in $(seq 80); do
        sleep 0.5
        alive || break
        scores=$("$GAME" --scores short-final 2>&1)
        if echo "$scores" | grep -q 'short-final'  && ! echo "$scores" | grep -q 'no landing kept yet'; then
            kept=yes
            break
        fi
    done
    release_keys
    if [ -n "$kept" ] && alive; then
        screenshot "$WORK/landed.png"
        report=$($SHOT white "$WORK/landed.png" 150 480 810 720 2>/dev/null || echo 0)
        if [ "$report" -gt 1500 ]; then
            pass "while the end screen shows its report, --scores lists the landing: $(echo "$scores" | sed -n 2p)"
        else
            fail "kept landing" "listed, but no report on the screen ($report white pixels)"
        fi
        kill -KILL "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null
        GAME_PID=""
        after=$("$GAME" --scores short-final 2>&1)
        recording=$(ls "$XDG_DATA_HOME/flightsim/recordings" 2>/dev/null | head -1)
        if [ "$after" = "$scores" ] && [ -n "$recording" ] &&
            "$REPLAY" "$XDG_DATA_HOME/flightsim/recordings/$recording" 2>/dev/null | tail -1 | grep -q ',success$'; then
            pass "a game killed at the end screen keeps the landing and its recording, which replays to the stop"
        else
            fail "landing after a kill" "scores: $after; recording: ${recording:-none}"
        fi
    else
        fail "kept landing" "not listed by --scores while the game showed its end screen: ${scores:-nothing}; $(cat "$WORK/game.err")"
    fi
    stop_game
else
    fail "landing" "no window appeared: $(cat "$WORK/game.err")"
fi

finish
