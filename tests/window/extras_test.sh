#!/usr/bin/env bash
# The player's extras in the real window under Xvfb, driven with xdotool:
# P pauses with nothing advancing and resumes with no jump, F1 shows and
# hides the help, F2 and --assist show the flight-assist panel, a resize
# while paused reaches the game in the first frame after it, and a close
# request ends a paused game at once.
#
# "No jump" is shown with the flight recorder: a flight paused on the ground
# at rest, on the runway at speed and in the climb is recorded with
# --record; flightsim-replay, which flies the recorded frames without any
# pause, must end in the very state the game ended in, and no recorded frame
# time may hold the paused seconds.
#
# Usage: extras_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
PAUSE_S=3
press() { timeout 5 xdotool key "$1"; }
white() { $SHOT white "$@"; }
same() { $SHOT same "$@" 2>/dev/null || echo 0; }
at_least() { awk "BEGIN { exit !($1 >= $2) }"; }

# The pause line stands in the middle of the window, on its own small panel.
middle_white() { white "$1" 380 340 580 380; }
# The help panel fills the middle of a 960x720 window.
help_white() { white "$1" 130 60 830 660; }
# The assist panel lies at the right, under the objectives panel, clear of the aircraft.
assist_white() { white "$1" 460 125 920 330; }

# Pauses for PAUSE_S seconds: the frame must not change meanwhile and must
# show the pause line; $1 names the moment.
pause_here() {
    local what=$1 before a b
    screenshot "$WORK/$what-before.png"
    before=$(middle_white "$WORK/$what-before.png")
    press p
    sleep 0.5
    screenshot "$WORK/$what-paused-a.png"
    sleep $((PAUSE_S - 1))
    screenshot "$WORK/$what-paused-b.png"
    sleep 0.5
    press p
    a=$(middle_white "$WORK/$what-paused-a.png")
    b=$(same "$WORK/$what-paused-a.png" "$WORK/$what-paused-b.png" 0 0 960 720)
    if [ "$b" = "1.000" ] && [ "$a" -gt $((before + 150)) ]; then
        pass "paused $what: the frame stands still for $PAUSE_S s and shows the pause line"
    else
        fail "paused $what" "unchanged share $b, white pixels in the middle $before before, $a paused"
    fi
}

# Seconds of frame time in a recording: the sum of its frames' frame times.
recorded_seconds() {
    awk '/^dt / { dt = $2 } /^[0-9]/ { total += $1 * dt } END { printf "%.1f", total / 1000 }' "$1"
}
longest_frame_ms() { awk 'BEGIN { m = 17 } /^dt / && $2 > m { m = $2 } END { print m }' "$1"; }

start_xvfb

# 1. A flight paused three times: parked, rolling fast, climbing. Full thrust
# and flaps out to about 20 degrees, the nose up to about 7 degrees after
# 18 s (at most 180 frames, short of the tail strike's 7.5 degrees), then
# the aircraft lifts off and climbs on its own.
FLIGHT="$WORK/paused.flight"
if start_game --record "$FLIGHT" --seed 11; then
    started=$(date +%s%N)
    sleep 0.5
    pause_here "parked on the ground"
    timeout 5 xdotool keydown Up keydown q
    sleep 4.2
    timeout 5 xdotool keyup q
    sleep 8
    pause_here "rolling on the runway"
    sleep 6
    timeout 5 xdotool keydown Left
    sleep 3
    timeout 5 xdotool keyup Left
    sleep 16
    pause_here "in the climb"
    sleep 1
    kill -TERM "$GAME_PID"
    # A loaded machine may take seconds to flush the recording and close the window.
    wait_for_exit 30
    wall=$((($(date +%s%N) - started) / 1000000))
    release_keys
    row=$(closing_row "$FLIGHT")
    last=$("$REPLAY" "$FLIGHT" 2>/dev/null | tail -1)
    IFS=, read -r frame _ _ _ _ _ _ _ position altitude _ vertical_speed _ <<<"$row"
    if [ -z "$row" ]; then
        fail "paused flight" "no closing state in the recording (status ${STATUS:-none}: $(cat "$WORK/game.err"); its last lines: $(tail -n 3 "$FLIGHT" 2>&1 | tr '\n' '|'))"
    elif [ "$row" != "$last" ]; then
        fail "paused flight replays without the pauses to the same state" "game: $row
  replay: $last"
    elif ! at_least "$altitude" 20 || ! at_least "$vertical_speed" 0.1; then
        fail "paused flight" "not climbing at the end: altitude $altitude, vertical speed $vertical_speed"
    else
        pass "a flight paused 3 x $PAUSE_S s replays without the pauses to the game's own state (frame $frame, altitude $altitude m, climbing at $vertical_speed m/s)"
    fi
    flown=$(recorded_seconds "$FLIGHT")
    longest=$(longest_frame_ms "$FLIGHT")
    paused_s=$((3 * PAUSE_S))
    # A frame that held a pause would be longer than the pause itself.
    if [ "$longest" -lt $((PAUSE_S * 1000 / 2)) ] && at_least "$(awk "BEGIN { print $wall / 1000 - $flown }")" "$((paused_s - 1))"; then
        pass "no frame time holds the paused time (longest frame $longest ms; $flown s of frames in $((wall / 1000)) s)"
    else
        fail "frame times around the pauses" "longest frame $longest ms, $flown s of frames in $wall ms"
    fi
else
    fail "paused flight" "no window appeared"
fi
stop_game

# 2. F1 shows the help over the scene and holds the game; F1 again hides it
# and the game goes on.
if start_game --seed 12; then
    timeout 5 xdotool keydown Up
    sleep 2
    screenshot "$WORK/no-help.png"
    press F1
    sleep 0.5
    screenshot "$WORK/help-a.png"
    sleep 1.5
    screenshot "$WORK/help-b.png"
    before=$(help_white "$WORK/no-help.png")
    shown=$(help_white "$WORK/help-a.png")
    still=$(same "$WORK/help-a.png" "$WORK/help-b.png" 0 0 960 720)
    if [ "$shown" -gt $((before + 5000)) ] && [ "$still" = "1.000" ]; then
        pass "F1 shows the help ($before white pixels in the middle before, $shown with it) and the game waits"
    else
        fail "F1 shows the help" "white pixels $before before, $shown after; unchanged share $still"
    fi
    press F1
    sleep 1
    screenshot "$WORK/help-gone-a.png"
    sleep 1
    screenshot "$WORK/help-gone-b.png"
    gone=$(help_white "$WORK/help-gone-a.png")
    moved=$(same "$WORK/help-gone-a.png" "$WORK/help-gone-b.png" 0 0 960 720)
    if [ "$gone" -lt $((before + 2000)) ] && ! at_least "$moved" 0.999; then
        pass "F1 again hides the help and the game goes on ($gone white pixels; share unchanged in 1 s: $moved)"
    else
        fail "F1 hides the help" "white pixels $gone; unchanged share over 1 s $moved"
    fi
    release_keys
    kill -TERM "$GAME_PID"
    wait_for_exit 5
else
    fail "F1" "no window appeared"
fi
stop_game

# 3. F2 shows the assist panel and hides it again; --assist starts with it.
if start_game --seed 13; then
    sleep 0.5
    screenshot "$WORK/assist-off.png"
    press F2
    sleep 0.5
    screenshot "$WORK/assist-on.png"
    press F2
    sleep 0.5
    screenshot "$WORK/assist-off-again.png"
    off=$(assist_white "$WORK/assist-off.png")
    on=$(assist_white "$WORK/assist-on.png")
    again=$(assist_white "$WORK/assist-off-again.png")
    if [ "$on" -gt $((off + 1500)) ] && [ "$again" -lt $((off + 300)) ]; then
        pass "F2 shows the assist panel and hides it (white pixels: $off, $on, $again)"
    else
        fail "F2" "white pixels where the assist panel stands: $off off, $on on, $again off again"
    fi
    kill -TERM "$GAME_PID"
    wait_for_exit 5
else
    fail "F2" "no window appeared"
fi
stop_game
if start_game --assist --seed 13; then
    sleep 0.5
    screenshot "$WORK/assist-option.png"
    shown=$(assist_white "$WORK/assist-option.png")
    similar=$(same "$WORK/assist-option.png" "$WORK/assist-on.png" 460 125 920 330)
    if at_least "$similar" 0.97; then pass "--assist starts with the assist panel ($shown white pixels, share like F2's: $similar)"
    else fail "--assist" "$shown white pixels, share like F2's panel: $similar"; fi
    kill -TERM "$GAME_PID"
    wait_for_exit 5
else
    fail "--assist" "no window appeared"
fi
stop_game

# 4. A resize while paused: the window follows at once, the game only in the
# first frame after the pause, and the recording has it there.
RESIZED="$WORK/resized.flight"
if start_game --record "$RESIZED" --seed 14; then
    timeout 5 xdotool keydown Up
    sleep 1
    press p
    sleep 0.3
    timeout 5 xdotool windowsize "$WIN" 800 600
    sleep 1
    geo=$(timeout 5 xdotool getwindowgeometry --shell "$WIN" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
    paused_alive=$(alive && echo yes || echo no)
    press p
    sleep 1
    screenshot "$WORK/resized.png"
    box=$($SHOT box "$WORK/resized.png")
    release_keys
    kill -TERM "$GAME_PID"
    wait_for_exit 5
    row=$(closing_row "$RESIZED")
    last=$("$REPLAY" "$RESIZED" 2>/dev/null | tail -1)
    if [ "$paused_alive" = yes ] && [ "$geo" = "WIDTH=800 HEIGHT=600 " ] && grep -qx 'resize 800 600' "$RESIZED" &&
        [ -n "$row" ] && [ "$row" = "$last" ] && [ "$box" -gt 0 ] && [ "$box" -lt 500 ]; then
        pass "a resize while paused: the window is 800x600 at once, the game takes it after the pause (objectives box at x=$box) and replays to its state"
    else
        fail "resize while paused" "alive $paused_alive, '$geo', box at x=$box, recorded: $(grep -c '^resize' "$RESIZED") resizes, rows equal: $([ "$row" = "$last" ] && echo yes || echo no)"
    fi
else
    fail "resize while paused" "no window appeared"
fi
stop_game

# 5. A close request while paused ends the program at once.
if start_game --seed 15; then
    sleep 0.5
    press p
    sleep 0.5
    begun=$(date +%s%N)
    kill -TERM "$GAME_PID"
    if wait_for_exit 3 && [ "$STATUS" = 0 ]; then
        pass "a close request while paused ends the program ($((($(date +%s%N) - begun) / 1000000)) ms, status 0)"
    else
        fail "close while paused" "status ${STATUS:-still running}"
    fi
else
    fail "close while paused" "no window appeared"
fi
stop_game

finish
