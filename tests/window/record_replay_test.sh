#!/usr/bin/env bash
# A flight flown in the real window under Xvfb, recorded with --record, flies
# again with flightsim-replay to the very state the game ended in and to the
# same ending picture, and plays again in the window with --play to the same
# end screen.
#
# Flight 1: thrust held with xdotool, a resize to 800x600, then the nose held
# up until the tail strikes; the end screen is dismissed with a click.
# Flight 2: thrust held, paused for 2 s with P, ended by SIGTERM in flight.
# The game writes its own last state (the CSV row flightsim-replay writes for
# that frame) as the recording's closing comment; the replay's last row must
# equal it, end included.
#
# Usage: record_replay_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

# White pixels where the end screen's title stands in a W x H window.
title_white() { $SHOT white "$1" $(($2 / 4)) $(($3 / 2)) $(($2 * 3 / 4)) $(($3 / 2 + $3 / 8)); }

# Waits up to 25 s for the end screen of a W x H window; its picture is left in $3.
wait_for_end_screen() {
    local w=$1 h=$2 shot=$3 before second
    screenshot "$WORK/before.png" || return 1
    before=$(title_white "$WORK/before.png" "$w" "$h")
    for second in $(seq 50); do
        sleep 0.5
        alive || return 1
        screenshot "$shot" || continue
        [ "$(title_white "$shot" "$w" "$h")" -gt $((before + 1500)) ] && return 0
    done
    return 1
}

# The recording replays to the game's own last state.
check_replay() {
    local recording=$1 what=$2 expected_end=$3 row last
    row=$(closing_row "$recording")
    last=$("$REPLAY" "$recording" 2>"$WORK/replay.err" | tail -1)
    if [ -z "$row" ]; then
        fail "$what" "the recording has no closing state"
    elif [ "$row" != "$last" ]; then
        fail "$what" "the game ended at
  $row
but the replay at
  $last"
    elif [ "${row##*,}" != "$expected_end" ]; then
        fail "$what" "the game's end is \"${row##*,}\", not \"$expected_end\""
    else
        pass "$what (frame ${row%%,*}, end \"${row##*,}\")"
    fi
}

start_xvfb

# 1. Thrust, a resize, a tail strike, a click.
CRASH="$WORK/crash.flight"
if start_game --record "$CRASH"; then
    timeout 5 xdotool mousemove --window "$WIN" 400 100
    timeout 5 xdotool keydown Up; sleep 1.5; timeout 5 xdotool keyup Up
    timeout 5 xdotool windowsize "$WIN" 800 600
    sleep 0.5
    timeout 5 xdotool mousemove --window "$WIN" 400 100
    timeout 5 xdotool keydown Left
    if wait_for_end_screen 800 600 "$WORK/live-end.png"; then
        timeout 5 xdotool keyup Left
        timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1
        if wait_for_exit 10 && [ "$STATUS" = 0 ]; then
            pass "a recorded flight ends on its end screen with a click, status 0"
        else
            fail "recorded flight" "status ${STATUS:-none}: $(cat "$WORK/game.err")"
        fi
    else
        fail "recorded flight" "no end screen seen"
    fi
    stop_game
else
    fail "recorded flight" "no window appeared"
fi

leftovers=$(find "$WORK" -name '*.tmp' | wc -l)
if [ -f "$CRASH" ] && [ "$leftovers" = 0 ] && grep -qx 'window 960 720' "$CRASH" && grep -qx 'resize 800 600' "$CRASH" &&
    grep -qE '^[0-9]+ up$' "$CRASH" && grep -qE '^[0-9]+ left$' "$CRASH" && grep -qE '^seed [0-9]+$' "$CRASH"; then
    pass "the recording names the seed, the window, the keys and the resize, and no temporary file is left"
else
    fail "recording contents" "$(head -c 600 "$CRASH" 2>/dev/null), $leftovers temporary files"
fi
check_replay "$CRASH" "flightsim-replay flies the recording to the game's own last state" crashed

# The replay draws the recording's ending frame as the window showed it: at
# the recorded size after the resize (software drawing here, OpenGL in the
# window, so blends may differ by a step).
rm -rf "$WORK/replay"
"$REPLAY" --png "$WORK/replay" --every 1000000 "$CRASH" >/dev/null 2>"$WORK/replay.err"
ending=$(ls "$WORK/replay"/frame-*.png 2>/dev/null | tail -1)
same=0
[ -n "$ending" ] && same=$($SHOT same "$ending" "$WORK/live-end.png" 0 0 800 600 2>/dev/null || echo 0)
if awk "BEGIN { exit !($same >= 0.95) }"; then
    pass "flightsim-replay --png draws the recording's ending frame as the window showed it (share $same)"
else
    fail "the replay's ending picture" "share of equal pixels with the live end screen: $same ($(cat "$WORK/replay.err"))"
fi

# 2. --play shows the same flight: the same end screen, at the recorded size.
if [ -f "$CRASH" ] && start_game --play "$CRASH"; then
    timeout 5 xdotool mousemove --window "$WIN" 400 100
    # The flying keys do nothing in a played flight (Up is no key of the player's).
    timeout 5 xdotool keydown Up; sleep 1; timeout 5 xdotool keyup Up
    # Until the window shows the live flight's end screen, pixel for pixel.
    same=0
    for second in $(seq 50); do
        alive || break
        if screenshot "$WORK/play-end.png"; then
            same=$($SHOT same "$WORK/play-end.png" "$WORK/live-end.png" 0 0 800 600 2>/dev/null || echo 0)
            awk "BEGIN { exit !($same >= 0.99) }" && break
        fi
        sleep 0.5
    done
    if awk "BEGIN { exit !($same >= 0.99) }"; then
        pass "--play reaches the live flight's end screen (share of equal pixels: $same)"
        timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1
        if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "a click ends the played flight, status 0"
        else fail "played flight's end" "status ${STATUS:-none}"; fi
    else
        fail "--play end screen" "the window never showed the live end screen (last share of equal pixels: $same)"
    fi
    stop_game
else
    fail "--play" "no recording or no window"
fi

# 3. A pause leaves no trace, and SIGTERM in flight still leaves a whole recording.
TERM_REC="$WORK/term.flight"
started=$(date +%s%N)
if start_game --record "$TERM_REC" --seed 42; then
    timeout 5 xdotool mousemove --window "$WIN" 400 100
    timeout 5 xdotool keydown Up; sleep 1
    timeout 5 xdotool key p; sleep 2; timeout 5 xdotool key p
    sleep 1
    kill -TERM "$GAME_PID"
    flown_ms=$((($(date +%s%N) - started) / 1000000))
    timeout 5 xdotool keyup Up
    if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "SIGTERM in a recorded flight ends it with status 0"
    else fail "SIGTERM" "status ${STATUS:-none}"; fi
    stop_game
else
    fail "SIGTERM" "no window appeared"
fi
# The recorded frame times add up to less than the game ran, by about the
# pause, and no frame holds the paused time.
longest=$(sed -n 's/^dt //p' "$TERM_REC" 2>/dev/null | sort -n | tail -1)
recorded_ms=$(awk '/^dt /{dt=$2} /^[0-9]/{t+=$1*dt} END{print t+0}' "$TERM_REC" 2>/dev/null)
if [ -n "$longest" ] && [ "$longest" -lt 1000 ] && [ "$recorded_ms" -lt $((flown_ms - 1000)) ]; then
    pass "a 2 s pause leaves no trace in the recording ($recorded_ms ms recorded of $flown_ms ms, longest frame $longest ms)"
else
    fail "pause in a recording" "$recorded_ms ms recorded of $flown_ms ms, longest frame ${longest:-none} ms"
fi
if grep -qx 'seed 42' "$TERM_REC" 2>/dev/null; then
    check_replay "$TERM_REC" "a flight ended by SIGTERM replays to the game's own last state" ""
else
    fail "SIGTERM recording" "no recording with seed 42"
fi

# 4. Closing a played flight ends it without waiting out a long frame.
printf 'window 640 480\ndt 10000\n3 up\n' >"$WORK/slow.flight"
if start_game --play "$WORK/slow.flight"; then
    geo=$(timeout 5 xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
    sleep 0.5
    started=$(date +%s%N)
    kill -TERM "$GAME_PID"
    # Well before the 10 s frame would have run out.
    if wait_for_exit 8; then
        took=$((($(date +%s%N) - started) / 1000000))
        if [ "$STATUS" = 0 ] && [ "$took" -lt 5000 ] && [ "$geo" = "WIDTH=640 HEIGHT=480 " ]; then
            pass "a played flight opens at the script's window size and a close request ends it in ${took} ms"
        else
            fail "closing a played flight" "status $STATUS after ${took} ms, window '$geo'"
        fi
    else
        fail "closing a played flight" "still playing 8 s later"
    fi
    stop_game
else
    fail "closing a played flight" "no window appeared"
fi

# 5. A script that runs out before its flight ends, watched straight through,
# ends the game at its last frame.
printf 'window 640 480\n60 up\n' >"$WORK/short.flight"
if start_game --play "$WORK/short.flight"; then
    if wait_for_exit 10 && [ "$STATUS" = 0 ]; then
        pass "a script that runs out, watched straight through, ends the game with status 0"
    else
        fail "a script that runs out" "still playing 10 s later, or status ${STATUS:-none}"
    fi
    stop_game
else
    fail "a script that runs out" "no window appeared"
fi

finish
