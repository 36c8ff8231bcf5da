#!/usr/bin/env bash
# The game in a real window under Xvfb, driven with xdotool the way a player
# would: its size and caption, a tail strike to the end screen, a click that
# ends the game, a close request, a resize and a missing image.
#
# Usage: run_window_tests.sh FLIGHTSIM_BINARY REPLAY_BINARY
# With FLIGHTSIM_WINDOW_SHOTS=DIR the screenshots are kept in DIR.
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"

geometry() { timeout 5 xdotool getwindowgeometry --shell "$WIN" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }

# The title "Game Over" lies in the middle band, from the middle row down:
# many white pixels there that the scene itself does not have.
title_band_white() { $SHOT white "$1" 240 360 720 450; }

# Holds Left at a standstill until the end screen shows (at most 20 s);
# its screenshot is left in $1.
hold_left_until_end_screen() {
    local shot=$1 before now second seen=1
    screenshot "$WORK/before.png"
    before=$(title_band_white "$WORK/before.png")
    # With no window manager the keyboard goes to the window under the pointer.
    timeout 5 xdotool mousemove --window "$WIN" 480 100
    timeout 5 xdotool keydown Left
    for second in $(seq 20); do
        sleep 1
        alive || break
        screenshot "$shot" || continue
        now=$(title_band_white "$shot")
        if [ "$now" -gt $((before + 1500)) ]; then
            seen=0
            break
        fi
    done
    timeout 5 xdotool keyup Left
    [ "$seen" = 0 ] || echo "white pixels in the title band: $before before, ${now:-none} after"
    return "$seen"
}

start_xvfb

# 1. Window size and caption on a 1920x1080 desktop.
if start_game; then
    geo=$(geometry)
    name=$(timeout 5 xdotool getwindowname "$WIN" 2>/dev/null)
    if [ "$geo" = "WIDTH=960 HEIGHT=720 " ] && [ "$name" = "$CAPTION" ]; then
        pass "window is 960x720 with the caption \"$CAPTION\""
    else
        fail "window size and caption" "got '$geo' '$name'"
    fi
else
    fail "window size and caption" "no window appeared"
fi

# 2. A close request ends the program at once, with status 0.
if alive; then
    sleep 0.5
    started=$(date +%s%N)
    kill -TERM "$GAME_PID"
    if wait_for_exit 3; then
        took=$((($(date +%s%N) - started) / 1000000))
        if [ "$STATUS" = 0 ] && [ "$took" -lt 2000 ]; then
            pass "close request ends the program (${took} ms)"
        else
            fail "close request" "status $STATUS after ${took} ms"
        fi
    else
        fail "close request" "still running 3 s later"
    fi
else
    fail "close request" "game not running"
fi
stop_game

# 3. Holding Left at a standstill strikes the tail: the end screen shows
# "Game Over" and the program waits there; a click then ends it with status 0.
if start_game; then
    if why=$(hold_left_until_end_screen "$WORK/end.png"); then on_end_screen=yes; else on_end_screen=""; fi
    if [ -n "$on_end_screen" ]; then
        # The same crash drawn headless: the window shows that very picture.
        printf '300 left\n' >"$WORK/crash.fs"
        "$REPLAY" --png "$WORK/replay" --every 1000 "$WORK/crash.fs" >/dev/null 2>&1
        sleep 1
        screenshot "$WORK/end2.png"
        same=$($SHOT same "$WORK/end2.png" "$WORK/replay/frame-000188.png" 230 300 730 720 2>/dev/null || echo 0)
        if alive && awk "BEGIN { exit !($same >= 0.95) }"; then
            pass "tail strike brings the end screen, which stays (matches the headless crash frame: $same)"
        else
            fail "end screen" "alive: $(alive && echo yes || echo no), share like the headless crash frame: $same"
        fi
        # Keys do nothing on the end screen: the picture stays as it was.
        timeout 5 xdotool keydown Up keydown w; sleep 0.5; timeout 5 xdotool keyup Up keyup w
        screenshot "$WORK/end4.png"
        same=$($SHOT same "$WORK/end4.png" "$WORK/end2.png" 0 0 960 720 2>/dev/null || echo 0)
        if alive && [ "$same" = "1.000" ]; then pass "keys change nothing on the end screen"
        else fail "keys on the end screen" "alive: $(alive && echo yes || echo no), unchanged share $same"; fi
        timeout 5 xdotool mousemove --window "$WIN" 100 200 click 1
        if wait_for_exit 5; then
            if [ "$STATUS" = 0 ]; then pass "a click on the end screen ends the game with status 0"
            else fail "click on the end screen" "status $STATUS"; fi
        else
            fail "click on the end screen" "still running 5 s later"
        fi
    else
        fail "end screen after a tail strike" "no \"Game Over\" seen ($why)"
    fi
else
    fail "end screen after a tail strike" "no window appeared"
fi
stop_game

# 4. A close request on the end screen ends the program at once too.
if start_game; then
    if why=$(hold_left_until_end_screen "$WORK/end3.png"); then on_end_screen=yes; else on_end_screen=""; fi
    started=$(date +%s%N)
    kill -TERM "$GAME_PID" 2>/dev/null
    if [ -z "$on_end_screen" ]; then
        fail "close request on the end screen" "no end screen seen ($why)"
    elif ! wait_for_exit 3; then
        fail "close request on the end screen" "still running 3 s later"
    else
        took=$((($(date +%s%N) - started) / 1000000))
        if [ "$STATUS" = 0 ]; then pass "close request on the end screen ends the program (${took} ms)"
        else fail "close request on the end screen" "status $STATUS"; fi
    fi
else
    fail "close request on the end screen" "no window appeared"
fi
stop_game

# 5. A resize keeps the game running and the objectives panel at the right edge.
if start_game; then
    sleep 0.5
    screenshot "$WORK/wide.png"
    box_before=$($SHOT box "$WORK/wide.png")
    timeout 5 xdotool windowsize "$WIN" 800 600
    sleep 1.5
    geo=$(geometry)
    screenshot "$WORK/narrow.png"
    box_after=$($SHOT box "$WORK/narrow.png")
    if ! alive; then
        fail "resize" "the game ended"
    elif [ "$geo" != "WIDTH=800 HEIGHT=600 " ]; then
        fail "resize" "window is '$geo'"
    elif [ "$box_before" -lt 0 ] || [ "$box_after" -ne $((box_before - 160)) ]; then
        fail "resize" "objectives box at x=$box_before, then x=$box_after (expected $((box_before - 160)))"
    else
        pass "after a resize to 800x600 the objectives panel follows the right edge (box at x=$box_after)"
    fi
    kill -TERM "$GAME_PID" 2>/dev/null
    wait_for_exit 3 >/dev/null
else
    fail "resize" "no window appeared"
fi
stop_game

# 6. A missing image: one clear line naming it, and a non-zero status.
ASSETS=$(dirname "$GAME")/assets
n=0
for missing in crash.png pixel_parallax_15.png; do
    n=$((n + 1))
    copy="$WORK/copy$n"
    mkdir -p "$copy/assets"
    cp "$GAME" "$copy/flightsim" && chmod +x "$copy/flightsim"
    cp "$ASSETS"/*.png "$copy/assets/"
    rm -f "$copy/assets/$missing"
    timeout 20 "$copy/flightsim" >"$WORK/missing.out" 2>"$WORK/missing.err"
    status=$?
    lines=$(wc -l <"$WORK/missing.err")
    # 124 and up: timed out, or could not be run at all.
    if [ "$status" -ne 0 ] && [ "$status" -lt 124 ] && [ "$lines" -eq 1 ] && grep -qF "$missing" "$WORK/missing.err"; then
        pass "missing $missing: status $status, \"$(cat "$WORK/missing.err")\""
    else
        fail "missing $missing" "status $status, stderr: $(head -c 300 "$WORK/missing.err")"
    fi
done

# 7. Started in a folder that holds the images, the game takes them from
# there: one missing there is missing, whatever lies next to the executable.
here="$WORK/here"
mkdir -p "$here"
cp "$ASSETS"/*.png "$here/"
rm -f "$here/airport.png"
(cd "$here" && timeout 20 "$GAME" >"$WORK/here.out" 2>"$WORK/here.err")
status=$?
lines=$(wc -l <"$WORK/here.err")
if [ "$status" -ne 0 ] && [ "$status" -lt 124 ] && [ "$lines" -eq 1 ] && grep -qF airport.png "$WORK/here.err"; then
    pass "images from the working folder: status $status, \"$(cat "$WORK/here.err")\""
else
    fail "images from the working folder" "status $status, stderr: $(head -c 300 "$WORK/here.err")"
fi

finish
