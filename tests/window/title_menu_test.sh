#!/usr/bin/env bash
# The title menu (flightsim --menu) in the real window under Xvfb. With the
# keys and then with the mouse: Challenges, short-final flown from the menu
# (by the example landing's keys, as --play gives them to the menu's
# flights), its end screen left with Esc or a click, and the challenges'
# list again, where short-final's row now shows the best score and no other
# row changed. The landing is kept in the scores folder (a temporary
# XDG_DATA_HOME), watched again from Kept landings and deleted there; the
# menu's Quit ends the game with status 0.
#
# Usage: title_menu_test.sh FLIGHTSIM_BINARY SOURCE_DIR
set -u

GAME=$(realpath "$1")
LANDING=$(realpath "$2/examples/challenge-short-final.flight")
source "$(dirname "$0")/harness.sh"
export XDG_CONFIG_HOME="$WORK/config" HOME="$WORK/home"
mkdir -p "$HOME"
same() { $SHOT same "$@" 2>/dev/null || echo 0; }

# The challenges' list of a 960x720 window: the panel's rows, short-final's second.
APPROACH_ROW="100 190 860 236"
SHORT_FINAL_ROW="100 242 860 282"
LOWER_ROWS="100 290 860 580"

# The end screen of a landing: a picture that stands still (the menu's
# scene and a flight move), its title's large white letters, its report's
# white lines at the bottom, and the landing in the scores table.
wait_for_end_screen() {
    local second
    rm -f "$WORK/$1"
    for second in $(seq 120); do
        sleep 0.5
        alive || return 1
        [ -f "$WORK/$1" ] && mv "$WORK/$1" "$WORK/before-$1"
        screenshot "$WORK/$1" || continue
        [ -f "$WORK/before-$1" ] && [ "$(same "$WORK/before-$1" "$WORK/$1" 0 0 960 720)" = "1.000" ] &&
            [ "$($SHOT white "$WORK/$1" 240 360 720 450 2>/dev/null || echo 0)" -gt 1500 ] &&
            [ "$($SHOT white "$WORK/$1" 150 480 810 720 2>/dev/null || echo 0)" -gt 1500 ] &&
            grep -q . "$XDG_DATA_HOME/flightsim/scores.txt" 2>/dev/null && return 0
    done
    return 1
}

# The list before and after the flight: short-final's row changed, the others not.
compare_lists() {
    local before=$1 after=$2 how=$3
    local own others top
    own=$(same "$WORK/$before" "$WORK/$after" $SHORT_FINAL_ROW)
    top=$(same "$WORK/$before" "$WORK/$after" $APPROACH_ROW)
    others=$(same "$WORK/$before" "$WORK/$after" $LOWER_ROWS)
    if awk "BEGIN { exit !($own < 0.97 && $top == 1 && $others == 1) }"; then
        pass "$how: back in the menu, short-final's row shows the new best, the other rows as they were"
    else
        fail "$how: the list after the flight" "short-final's row same $own, approach's $top, the rest $others"
    fi
    local scores
    scores=$("$GAME" --scores short-final 2>&1)
    if echo "$scores" | grep -qE '^ +1\. +87 +B, good '; then
        pass "$how: the landing is kept with its score (87, B, good)"
    else
        fail "$how: the kept landing" "$scores"
    fi
}

start_xvfb

# With the keys. Esc on the main page goes to Quit, and Down from there to
# Fly: a known place whatever the pointer hovered over at the start.
export XDG_DATA_HOME="$WORK/data-keys"
if start_game --menu --play "$LANDING"; then
    sleep 1
    screenshot "$WORK/keys-main.png"
    if [ "$($SHOT white "$WORK/keys-main.png" 290 210 670 510 2>/dev/null || echo 0)" -gt 1500 ]; then
        pass "--menu opens on the menu"
    else
        fail "the title menu" "no menu seen: $(head -c 300 "$WORK/game.err")"
    fi
    timeout 5 xdotool key Escape Down Down Return
    sleep 0.5
    timeout 5 xdotool key Down
    sleep 0.5
    screenshot "$WORK/keys-list-before.png"
    timeout 5 xdotool key Return
    sleep 0.5
    timeout 5 xdotool key Return
    if wait_for_end_screen keys-end.png; then
        pass "keys: short-final flown from the menu ends on its end screen, the landing kept"
        timeout 5 xdotool key Escape
        sleep 1
        # From the challenge's page back to the list, short-final chosen as before.
        timeout 5 xdotool key Escape
        sleep 0.5
        screenshot "$WORK/keys-list-after.png"
        compare_lists keys-list-before.png keys-list-after.png keys
        # Kept landings, the landing, Watch: it flies again to its end screen.
        timeout 5 xdotool key Escape Down Return
        sleep 0.5
        timeout 5 xdotool key Return
        sleep 0.5
        timeout 5 xdotool key Return
        if wait_for_end_screen keys-watched.png; then
            pass "keys: a kept landing watched from the menu flies to its end screen"
        else
            fail "keys: watching the kept landing" "no end screen: $(head -c 300 "$WORK/game.err")"
        fi
        # Back on its page: Delete, then Yes (No is chosen first).
        timeout 5 xdotool key Escape
        sleep 1
        timeout 5 xdotool key Down Down Return
        sleep 0.5
        timeout 5 xdotool key Down Return
        sleep 1
        scores=$("$GAME" --scores short-final 2>&1)
        if echo "$scores" | grep -q 'no landing kept yet' && [ -z "$(ls -A "$XDG_DATA_HOME/flightsim/recordings")" ]; then
            pass "keys: the landing deleted from the menu leaves the table with its recording"
        else
            fail "keys: the deletion" "$scores; $(ls "$XDG_DATA_HOME/flightsim/recordings")"
        fi
        # Back to the main page, Quit.
        timeout 5 xdotool key Escape Escape Escape Escape Return
        if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "keys: Quit ends the game, status 0"
        else fail "keys: Quit" "status ${STATUS:-none}: $(head -c 300 "$WORK/game.err")"; fi
    else
        fail "keys: the flight from the menu" "no end screen: $(head -c 300 "$WORK/game.err")"
    fi
    stop_game
else
    fail "keys: a window" "$(head -c 300 "$WORK/game.err")"
fi

# With the mouse, on rows of a 960x720 window: Challenges, then short-final,
# then Fly; a click leaves the end screen, Back goes to the list.
export XDG_DATA_HOME="$WORK/data-mouse"
click() { timeout 5 xdotool mousemove --window "$WIN" "$1" "$2" click 1; sleep 0.5; }
if start_game --menu --play "$LANDING"; then
    sleep 1
    click 480 327
    timeout 5 xdotool mousemove --window "$WIN" 480 262
    sleep 0.5
    screenshot "$WORK/mouse-list-before.png"
    click 480 262
    click 480 379
    if wait_for_end_screen mouse-end.png; then
        pass "mouse: short-final flown from the menu ends on its end screen, the landing kept"
        click 480 100
        sleep 0.5
        # Back on the challenge's page, now three rows (Fly, Fly with the ghost, Back): Back.
        click 480 432
        timeout 5 xdotool mousemove --window "$WIN" 480 262
        sleep 0.5
        screenshot "$WORK/mouse-list-after.png"
        compare_lists mouse-list-before.png mouse-list-after.png mouse
    else
        fail "mouse: the flight from the menu" "no end screen: $(head -c 300 "$WORK/game.err")"
    fi
    stop_game
else
    fail "mouse: a window" "$(head -c 300 "$WORK/game.err")"
fi

finish
