# The common part of the window tests, sourced by each of them: a display of
# our own under Xvfb, the game started and found by its window, checks
# counted, and everything stopped and removed on the way out.
#
# The sourcing script sets GAME (the game's binary) first; it may define
# release_keys to let go of the keys it holds.

# No sound card here: SDL's dummy audio driver takes the game's sound.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SHOT="python3 $HERE/shot.py"
CAPTION="2D Flight simulator"

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
WIN=""
STATUS=""
passed=0
failed=0

# A key held when a check fails would stay down for the next game.
release_keys() { timeout 5 xdotool keyup Up keyup Left keyup q 2>/dev/null; }

stop_game() {
    if [ -n "$GAME_PID" ]; then
        release_keys
        kill -KILL "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
        GAME_PID=""
    fi
}

cleanup() {
    stop_game
    if [ -n "${FLIGHTSIM_WINDOW_SHOTS:-}" ]; then
        mkdir -p "$FLIGHTSIM_WINDOW_SHOTS" && cp "$WORK"/*.png "$FLIGHTSIM_WINDOW_SHOTS"/ 2>/dev/null
    fi
    if [ -n "$XVFB_PID" ]; then
        kill -TERM "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

pass() { passed=$((passed + 1)); echo "PASS: $1"; }
fail() { failed=$((failed + 1)); echo "FAIL: $1${2:+: $2}"; }

# The tally, and the script's status.
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# A display of our own, on the first free number; exits the test without one.
start_xvfb() {
    local n tries
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        for tries in $(seq 50); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if DISPLAY=":$n" timeout 5 xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill -TERM "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    done
    echo "FAIL: no X display could be started"
    echo "0 passed, 1 failed"
    exit 1
}

# Starts the game with the given options, finds its window and points at it
# (with no window manager the keyboard goes to the window under the pointer).
start_game() {
    "$GAME" "$@" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    WIN=$(timeout 15 xdotool search --sync --onlyvisible --pid "$GAME_PID" --name "$CAPTION" 2>/dev/null | head -1)
    [ -n "$WIN" ] && timeout 5 xdotool mousemove --window "$WIN" 480 100
}

alive() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# Waits up to $1 seconds for the game to end; sets STATUS (or leaves it empty).
wait_for_exit() {
    local step
    STATUS=""
    for step in $(seq $(($1 * 20))); do
        if ! alive; then
            wait "$GAME_PID"
            STATUS=$?
            GAME_PID=""
            return 0
        fi
        sleep 0.05
    done
    return 1
}

screenshot() { timeout 10 import -window "$WIN" "$1" 2>/dev/null; }

# The game's own last state, written as a recording's closing comment.
closing_row() { sed -n 's/^# final state: //p' "$1" | tail -1; }
