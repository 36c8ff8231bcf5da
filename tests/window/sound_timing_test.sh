#!/usr/bin/env bash
# The game's sound keeps time with the flight, heard through SDL's disk audio
# driver in the real window: three starts in a row, each with the engines at
# the flight's level within 50 ms of the sound's first sample (no spool-up
# from silence); muted for 5 s while the thrust goes to full, then unmuted,
# the engines sound at full thrust within 100 ms (against their level from
# 0.2 s on, before the rising speed adds to the noise).
#
# Usage: sound_timing_test.sh FLIGHTSIM_BINARY
set -u

GAME=$(realpath "$1")
source "$(dirname "$0")/harness.sh"

# Level (dB) of the stream's 32-bit float stereo samples over [$3, $3 + $4)
# seconds after the sound's onset, and the onset (s): the first non-zero
# sample of the stream ($2 = 0), or the first after $2 s that follows half a
# second of silence; "none" when there is none.
level_after_onset() {
    python3 - "$@" <<'PY'
import math, struct, sys
path, after, start, length = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
data = open(path, "rb").read()
n = len(data) // 8
values = struct.unpack(f"<{2 * n}f", data[:8 * n])
first = int(after * 48000)
onset, silent = None, 0
for i in range(first, n):
    if values[2 * i] == 0 and values[2 * i + 1] == 0:
        silent += 1
    else:
        if silent >= 24000 or first == 0:
            onset = i
            break
        silent = 0
if onset is None:
    print("none")
    sys.exit()
a, b = onset + int(start * 48000), onset + int((start + length) * 48000)
if b > n:
    print("none")
    sys.exit()
power = sum(v * v for v in values[2 * a:2 * b]) / (2 * (b - a))
print("%.2f %.3f" % (10 * math.log10(power) if power > 0 else -200, onset / 48000))
PY
}
within() { awk "BEGIN { d = $1 - $2; exit !(d <= $3 && d >= -$3) }"; }

start_xvfb
export SDL_AUDIODRIVER=disk

# 1. Three starts: 30-50 ms after the first sound against 1-1.5 s after it
# (the aircraft stands at idle on the runway all along).
for run in 1 2 3; do
    export SDL_DISKAUDIOFILE="$WORK/start-$run.raw"
    if start_game; then
        sleep 3
        stop_game
        early=$(level_after_onset "$SDL_DISKAUDIOFILE" 0 0.03 0.02)
        steady=$(level_after_onset "$SDL_DISKAUDIOFILE" 0 1.0 0.5)
        if [ "$early" != none ] && [ "$steady" != none ] && within "${early% *}" "${steady% *}" 2; then
            pass "start $run: the engines at the flight's level from 30 ms ($early dB / $steady dB at 1 s)"
        else
            fail "start $run: the engines at the flight's level from 30 ms" "$early against $steady"
        fi
    else
        fail "start $run" "no window"
    fi
done

# 2. Muted for 5 s while the thrust goes from idle to full, then unmuted.
export SDL_DISKAUDIOFILE="$WORK/mute.raw"
if start_game; then
    sleep 1.5
    timeout 5 xdotool key m
    muted_at=$(python3 -c "import os; print(os.path.getsize('$SDL_DISKAUDIOFILE') / 8 / 48000)")
    timeout 5 xdotool keydown Up
    sleep 3.5
    timeout 5 xdotool keyup Up
    sleep 1.5
    timeout 5 xdotool key m
    sleep 2
    stop_game
    early=$(level_after_onset "$SDL_DISKAUDIOFILE" "$muted_at" 0.08 0.02)
    # Measured soon after, as the aircraft gathers speed at full thrust and
    # the air's noise grows with it (about 1 dB a second).
    steady=$(level_after_onset "$SDL_DISKAUDIOFILE" "$muted_at" 0.2 0.5)
    before=$(level_after_onset "$SDL_DISKAUDIOFILE" 0 0.5 0.5)
    if [ "$early" != none ] && [ "$steady" != none ] && within "${early% *}" "${steady% *}" 2 &&
        awk "BEGIN { exit !(${steady% *} > ${before% *} + 6) }"; then
        pass "unmuted: the engines at full thrust within 100 ms ($early dB / $steady dB at 0.2 s, $before dB at idle)"
    else
        fail "unmuted: the engines at full thrust within 100 ms" "$early against $steady ($before at idle)"
    fi
else
    fail "mute during a thrust change" "no window"
fi
stop_game

finish
