#!/usr/bin/env bash
# The game's sound in the real window under Xvfb, through SDL's disk audio
# driver (it writes what the game plays to a file, in real time): a take-off
# is heard, a pause falls silent, --mute is digital silence, and with the
# audio driver failing the game runs silent with one line saying why.
#
# Usage: sound_test.sh FLIGHTSIM_BINARY
set -u

GAME=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
release_keys() { timeout 5 xdotool keyup Up 2>/dev/null; }

# Loudness (RMS) of the stream's 32-bit float samples: all of it, or only
# the last $2 seconds (48 kHz stereo).
stream_rms() {
    python3 - "$1" "${2:-0}" <<'PY'
import math, struct, sys
data = open(sys.argv[1], "rb").read()
n = len(data) // 4
last = int(float(sys.argv[2]) * 48000 * 2)
first = max(0, n - last) if last else 0
values = struct.unpack(f"<{n - first}f", data[first * 4:n * 4])
print("%.6f" % (math.sqrt(sum(v * v for v in values) / len(values)) if values else -1))
PY
}
louder() { awk "BEGIN { exit !($1 > $2) }"; }

# Waits up to $2 seconds for the stream's last half second to be louder
# than $1 (a loaded machine may take long to start); prints its RMS.
wait_louder() {
    local rms step
    for step in $(seq "$2"); do
        sleep 1
        rms=$(stream_rms "$SDL_DISKAUDIOFILE" 0.5)
        louder "$rms" "$1" && break
    done
    echo "$rms"
}

start_xvfb
export SDL_AUDIODRIVER=disk

# 1. A take-off is heard; a pause falls silent.
export SDL_DISKAUDIOFILE="$WORK/take-off.raw"
if start_game; then
    timeout 5 xdotool keydown Up
    heard=$(wait_louder 0.01 30)
    timeout 5 xdotool keyup Up
    if louder "$heard" 0.01; then pass "a take-off is heard (RMS $heard)"; else fail "a take-off is heard" "RMS $heard"; fi
    timeout 5 xdotool key p
    sleep 1.5
    paused=$(stream_rms "$SDL_DISKAUDIOFILE" 0.5)
    if [ "$paused" = "0.000000" ]; then pass "paused: silence"; else fail "paused: silence" "RMS $paused"; fi
    timeout 5 xdotool key p
    resumed=$(wait_louder 0.005 15)
    if louder "$resumed" 0.005; then pass "resumed: heard again"; else fail "resumed: heard again" "RMS $resumed"; fi
    timeout 5 xdotool key m
    sleep 1
    muted=$(stream_rms "$SDL_DISKAUDIOFILE" 0.5)
    if [ "$muted" = "0.000000" ]; then pass "M: silence"; else fail "M: silence" "RMS $muted"; fi
    kill -TERM "$GAME_PID"
    wait_for_exit 10
    # SDL's disk driver says itself that it writes to a file; the game says nothing.
    [ "$STATUS" = 0 ] && ! grep -q '^flightsim' "$WORK/game.err" && pass "the game ends cleanly with sound" ||
        fail "the game ends cleanly with sound" "status ${STATUS:-none}: $(head -c 300 "$WORK/game.err")"
else
    fail "a take-off is heard" "no window"
fi
stop_game

# 2. --mute: digital silence from the start.
export SDL_DISKAUDIOFILE="$WORK/muted.raw"
if start_game --mute; then
    timeout 5 xdotool keydown Up
    sleep 2
    timeout 5 xdotool keyup Up
    muted=$(stream_rms "$SDL_DISKAUDIOFILE")
    size=$(stat -c %s "$SDL_DISKAUDIOFILE")
    if [ "$muted" = "0.000000" ] && [ "$size" -gt 100000 ]; then
        pass "--mute: a stream of digital silence ($size bytes)"
    else
        fail "--mute" "RMS $muted, $size bytes"
    fi
else
    fail "--mute" "no window"
fi
stop_game

# 3. The audio driver fails: the game runs silent, with one line that says why.
export SDL_AUDIODRIVER=no-such-driver
if start_game; then
    sleep 1
    alive && pass "no sound: the game runs" || fail "no sound: the game runs"
    kill -TERM "$GAME_PID"
    wait_for_exit 10
    lines=$(wc -l <"$WORK/game.err")
    if [ "$STATUS" = 0 ] && [ "$lines" = 1 ] && grep -q '^flightsim: no sound: .' "$WORK/game.err"; then
        pass "no sound: one line on standard error ($(cat "$WORK/game.err")), status 0"
    else
        fail "no sound: one line" "status ${STATUS:-none}, $lines lines: $(head -c 300 "$WORK/game.err")"
    fi
else
    fail "no sound: the game runs" "no window: $(head -c 300 "$WORK/game.err")"
fi
stop_game

# 4. SDL's own choice of driver: sound, or (with no sound card, as here)
# one line and nothing else, whatever the sound library would say.
unset SDL_AUDIODRIVER
if start_game; then
    sleep 1
    kill -TERM "$GAME_PID"
    wait_for_exit 10
    lines=$(wc -l <"$WORK/game.err")
    if [ "$STATUS" = 0 ] && { [ "$lines" = 0 ] || { [ "$lines" = 1 ] && grep -q '^flightsim: no sound: .' "$WORK/game.err"; }; }; then
        pass "the default driver: sound, or one line ($lines lines)"
    else
        fail "the default driver" "status ${STATUS:-none}, $lines lines: $(head -c 300 "$WORK/game.err")"
    fi
else
    fail "the default driver" "no window: $(head -c 300 "$WORK/game.err")"
fi
stop_game

finish
