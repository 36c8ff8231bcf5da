#!/usr/bin/env bash
# A recording survives what can happen to the game, in the real window under
# Xvfb:
# 1. SIGKILL at five moments of a flight with thrust held: the next
#    recording to the same name keeps the leftover as NAME.recovered-1.flight
#    and says so; it replays, every state the game wrote into it equals the
#    replay's row of that frame, and it holds every frame the game had
#    written out before it was killed (at least once a second).
# 2. Two games recording to one name: the second is refused at once with one
#    line; the first goes on and its recording is whole.
# 3. A window destroyed by another program (xdotool windowclose) ends the game
#    as a close does: one line, status 0, the recording finished and named.
# 4. A stall: the parked game stopped for 1.2 s (SIGSTOP) flies it as one
#    frame of 500 ms and the aircraft stays whole.
# 5. A FIFO and a character device as the recording's name: refused at once
#    with one line and status 1, and left as they were.
# 6. The X server ends under the game: one line, status 0, the frames
#    recorded so far finished and named.
#
# Usage: recording_safety_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Whatever a recording of NAME left beside it: temporary files and locks.
leftovers() { find "$(dirname "$1")" -maxdepth 1 \( -name "$(basename "$1").*.tmp" -o -name "$(basename "$1").lock" \) | wc -l; }

# Every "# state: ROW" of a recording against the replay's row of that frame;
# prints "checked LAST_FRAME REPLAYED_FRAMES FLOWN_MS" or what differs.
check_states() {
    "$REPLAY" "$1" >"$WORK/replay.csv" 2>"$WORK/replay.err" || { echo "replay failed: $(cat "$WORK/replay.err")"; return; }
    sed -n 's/^# state: //p' "$1" >"$WORK/states"
    awk -F, 'NR == FNR { if (FNR > 1) { row[$1] = $0; frames = $1; flown += $2 * 1000 } next }
             { checked = $1; if (row[$1] != $0) { print "frame " $1 ": the game wrote " $0 " the replay " row[$1]; bad = 1; exit } }
             END { if (!bad) printf "checked %d %d %d\n", checked, frames, flown }' "$WORK/replay.csv" "$WORK/states"
}

# Waits (up to 30 s) until the game recording to $1 has flown a second and
# written it out: start-up can take long on a busy machine.
wait_flying() {
    local step
    for step in $(seq 300); do
        grep -q '^# state: ' "$1".*.tmp 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

start_xvfb

# 1. SIGKILL at five moments (milliseconds after the window shows, and a random bit more).
for moment in 400 1300 2200 3700 5500; do
    at=$((moment + RANDOM % 300))
    REC="$WORK/killed-$moment.flight"
    if ! start_game --record "$REC" --seed 21; then
        fail "SIGKILL at $at ms" "no window appeared"
        stop_game
        continue
    fi
    shown=$(now_ms)
    timeout 5 xdotool keydown Up
    while [ $(($(now_ms) - shown)) -lt "$at" ]; do sleep 0.02; done
    # The last state the game had written out before it was killed.
    written=$(sed -n 's/^# state: \([0-9]*\),.*/\1/p' "$REC".*.tmp 2>/dev/null | tail -1)
    kill -KILL "$GAME_PID"
    alive_ms=$(($(now_ms) - shown))
    timeout 5 xdotool keyup Up
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
    # The next recording to the name finds it (here one that then finds no display).
    env -u DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$GAME" --record "$REC" >/dev/null 2>"$WORK/next.err"
    kept="$WORK/killed-$moment.recovered-1.flight"
    said=$(grep -c "^flightsim: an unfinished recording to \"$REC\" is kept as \"$kept\"$" "$WORK/next.err")
    result=$(check_states "$kept")
    read -r word last frames flown <<<"$result"
    if [ "$said" != 1 ] || [ ! -f "$kept" ] || [ "$(leftovers "$REC")" != 0 ]; then
        fail "SIGKILL at $at ms" "said $said times, kept: $(ls "$WORK" | tr '\n' ' '); $(cat "$WORK/next.err")"
    elif [ "$word" != checked ]; then
        fail "SIGKILL at $at ms" "$result"
    elif [ "$frames" -lt "$last" ] || [ "$last" -lt "${written:-0}" ] || { [ "$at" -gt 5000 ] && [ -z "$written" ]; }; then
        fail "SIGKILL at $at ms" "$frames frames replayed, last state at frame $last, written before the kill: ${written:-none}"
    else
        pass "SIGKILL at $at ms: the recovered flight replays, $frames frames ($flown ms flown, $alive_ms ms alive), states equal up to frame $last (${written:-no} state written before the kill)"
    fi
done

# 2. Two games, one recording.
BOTH="$WORK/both.flight"
if start_game --record "$BOTH" --seed 22; then
    timeout 20 "$GAME" --record "$BOTH" >/dev/null 2>"$WORK/second.err"
    second=$?
    expected="flightsim: cannot write the recording \"$BOTH\": another game is recording to it"
    if [ "$second" = 1 ] && [ "$(cat "$WORK/second.err")" = "$expected" ]; then
        pass "a second game recording to the same name is refused with one line, status 1"
    else
        fail "second game" "status $second: $(cat "$WORK/second.err")"
    fi
    wait_flying "$BOTH"
    kill -TERM "$GAME_PID"
    if wait_for_exit 10 && [ "$STATUS" = 0 ] && [ -n "$(closing_row "$BOTH")" ] &&
        [ "$(closing_row "$BOTH")" = "$("$REPLAY" "$BOTH" | tail -1)" ] && [ "$(leftovers "$BOTH")" = 0 ]; then
        pass "the first game's recording is whole and replays to its last state"
    else
        fail "first game" "status ${STATUS:-none}, $(tail -1 "$BOTH" 2>/dev/null)"
    fi
    stop_game
else
    fail "two games" "no window appeared"
fi

# 3. The window destroyed by another program.
CLOSED="$WORK/closed.flight"
if start_game --record "$CLOSED" --seed 23; then
    timeout 5 xdotool keydown Up; wait_flying "$CLOSED"; timeout 5 xdotool keyup Up
    timeout 5 xdotool windowclose "$WIN"
    if wait_for_exit 15; then
        lines=$(wc -l <"$WORK/game.err")
        row=$(closing_row "$CLOSED")
        if [ "$STATUS" = 0 ] && [ "$lines" = 1 ] && grep -q "the window is gone" "$WORK/game.err" && [ -n "$row" ] &&
            [ "$row" = "$("$REPLAY" "$CLOSED" | tail -1)" ] && [ "$(leftovers "$CLOSED")" = 0 ]; then
            pass "xdotool windowclose ends the game with one line and status 0, the recording whole (frame ${row%%,*})"
        else
            fail "windowclose" "status $STATUS, $lines lines: $(head -c 400 "$WORK/game.err"); last line $(tail -1 "$CLOSED" 2>/dev/null)"
        fi
    else
        fail "windowclose" "the game still runs 15 s later"
    fi
    stop_game
else
    fail "windowclose" "no window appeared"
fi

# 4. A stall while parked.
STALLED="$WORK/stalled.flight"
if start_game --record "$STALLED" --seed 24; then
    wait_flying "$STALLED"
    kill -STOP "$GAME_PID"; sleep 1.2; kill -CONT "$GAME_PID"
    sleep 1
    kill -TERM "$GAME_PID"
    row=""
    wait_for_exit 10 && row=$(closing_row "$STALLED")
    longest=$(sed -n 's/^dt //p' "$STALLED" 2>/dev/null | sort -n | tail -1)
    crashed=$(echo "$row" | cut -d, -f16)
    if [ "${STATUS:-}" = 0 ] && [ "$longest" = 500 ] && [ "$crashed" = 0 ] && [ -z "${row##*,}" ] &&
        [ "$row" = "$("$REPLAY" "$STALLED" | tail -1)" ]; then
        pass "a 1.2 s stall while parked is flown as 500 ms and the aircraft stays whole"
    else
        fail "stall" "status ${STATUS:-none}, longest frame ${longest:-none} ms, last state $row"
    fi
    stop_game
else
    fail "stall" "no window appeared"
fi

# 5. Special files as the recording's name.
mkfifo "$WORK/fifo"
DEVICE="$WORK/null"
mknod "$DEVICE" c 1 3 2>/dev/null || ln -s /dev/null "$DEVICE"  # a device of our own only as root
for target in "$WORK/fifo" "$DEVICE"; do
    timeout 10 "$GAME" --record "$target" >/dev/null 2>"$WORK/special.err"
    status=$?
    kind=$([ -p "$target" ] && echo "a FIFO" || echo "a character device")
    expected="flightsim: cannot write the recording \"$target\": it is $kind, not a regular file"
    if [ "$status" = 1 ] && [ "$(cat "$WORK/special.err")" = "$expected" ] && { [ -p "$target" ] || [ -c "$target" ]; } &&
        [ "$(leftovers "$target")" = 0 ]; then
        pass "$kind as the recording is refused with one line, status 1, and left alone"
    else
        fail "$kind as the recording" "status $status: $(cat "$WORK/special.err")"
    fi
done

# 6. The display lost (last: it takes the display with it).
LOST="$WORK/lost.flight"
if start_game --record "$LOST" --seed 25; then
    timeout 5 xdotool keydown Up; wait_flying "$LOST"; timeout 5 xdotool keyup Up
    kill -TERM "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
    if wait_for_exit 15; then
        frames=$("$REPLAY" "$LOST" 2>/dev/null | tail -n +2 | wc -l)
        if [ "$STATUS" = 0 ] && [ "$(wc -l <"$WORK/game.err")" = 1 ] &&
            grep -q "the connection to the display was lost" "$WORK/game.err" &&
            [ "$(tail -1 "$LOST")" = "# the connection to the display was lost after frame $frames" ] &&
            [ "$frames" -gt 0 ] && [ "$(leftovers "$LOST")" = 0 ]; then
            pass "a lost display ends the game with one line and status 0, the $frames frames recorded kept"
        else
            fail "lost display" "status $STATUS: $(head -c 300 "$WORK/game.err"); last line $(tail -1 "$LOST" 2>/dev/null)"
        fi
    else
        fail "lost display" "the game still runs 15 s after the display ended"
    fi
    stop_game
else
    fail "lost display" "no window appeared"
fi

finish
