#!/usr/bin/env bash
# --play as a film player, in the real window under Xvfb: every frame it
# shows after a pause, the seeks, a step and a doubled speed is the replay
# tool's picture of the same frame, pixel for pixel; and T takes the
# controls from the frame shown, the flight going on from exactly there:
# the recording it leaves flies, with the replay tool, through the played
# frames and on to the game's own last state.
#
# The flight: the gusty approach landed (weather, clouds, a challenge's
# report on its end screen) in an 800x600 window, every frame 17 ms. The
# frame each key must show is worked out from the replay's own frame times:
# Home the first; End the last frame ended 30 s before the flight's end;
# Left the last frame ended 10 s before the end of the one shown; "." the
# next; played on from End at double speed it stops on the last frame. The
# bar fades after 3 s untouched; each picture is taken once it has gone, so
# the whole window is compared. The replay tool's frame N is the last frame
# of the script cut after N frames (--every with a huge N pictures only the last).
#
# Usage: player_test.sh FLIGHTSIM_BINARY REPLAY_BINARY
set -u

GAME=$(realpath "$1")
REPLAY=$(realpath "$2")
source "$(dirname "$0")/harness.sh"
EXAMPLES="$HERE/../../examples"

SCRIPT="$WORK/approach.flight"
{ echo "window 800 600"; cat "$EXAMPLES/challenge-gusty-approach.flight"; } >"$SCRIPT"
"$REPLAY" "$SCRIPT" >"$WORK/rows.csv"

# The frames each key should bring, from the rows' frame times.
read -r LAST END_FRAME BACK STEP < <(python3 - "$WORK/rows.csv" <<'PY'
import sys
ends = [0]
for row in list(open(sys.argv[1]))[1:]:
    ends.append(ends[-1] + round(float(row.split(",")[1]) * 1000))
last = len(ends) - 1
def at(ms):  # the last frame ended by ms into the flight, at least the first
    return max(1, max(n for n in range(last + 1) if ends[n] <= ms))
end_frame = at(ends[last] - 30000)
back = at(ends[end_frame] - 10000)
print(last, end_frame, back, back + 1)
PY
)

# The replay tool's picture of frame $1, in $WORK/replay-$1.png.
replay_frame() {
    local n=$1 dir="$WORK/replay-$1"
    python3 - "$SCRIPT" "$n" >"$WORK/cut.flight" <<'PY'
import sys
left = int(sys.argv[2])
for line in open(sys.argv[1]):
    words = line.split("#")[0].split()
    if words and words[0].isdigit():
        if left <= 0:
            break
        take = min(left, int(words[0]))
        left -= take
        print(take, *words[1:])
    else:
        print(line, end="")
PY
    mkdir -p "$dir"
    "$REPLAY" --png "$dir" --every 10000000 "$WORK/cut.flight" >/dev/null 2>"$WORK/replay.err"
    mv "$dir/$(printf 'frame-%06d.png' "$n")" "$WORK/replay-$n.png" 2>/dev/null
}

# Pixels that differ between two pictures.
differing() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# The window, once the bar has faded, against the replay's frame $1.
check_frame() {
    local n=$1 what=$2 diff
    sleep 3.5
    screenshot "$WORK/shown-$n.png" || { fail "$what" "no screenshot"; return; }
    replay_frame "$n"
    diff=$(differing "$WORK/shown-$n.png" "$WORK/replay-$n.png")
    if [ "$diff" = 0 ]; then pass "$what: the window shows the replay's frame $n, pixel for pixel"
    else fail "$what" "frame $n: $diff pixels differ from the replay's"; fi
}

key() { timeout 5 xdotool key --window "$WIN" "$@"; }

start_xvfb
if start_game --play "$SCRIPT"; then
    sleep 1
    key space
    key Home
    check_frame 1 "paused, Home"
    key End
    check_frame "$END_FRAME" "End: the last 30 s"
    key Left
    check_frame "$BACK" "Left: 10 s back"
    key period
    check_frame "$STEP" "a step forward"
    key bracketright
    key End
    check_frame "$END_FRAME" "doubled speed, End again"
    # 30 s of flight at double speed, then it stands on the last frame.
    key space
    sleep 16
    check_frame "$LAST" "played at double speed to the end"
    key Escape
    if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "Esc leaves the player, status 0"
    else fail "leaving the player" "status ${STATUS:-none}: $(cat "$WORK/game.err")"; fi
    stop_game
else
    fail "--play" "no window appeared"
fi

# Taken over at the last 30 s, flown for a few seconds with the keys, ended by SIGTERM.
MINE="$WORK/mine.flight"
if start_game --play "$SCRIPT" --record "$MINE" --no-config; then
    sleep 1
    key space
    key End
    sleep 0.5
    key t
    sleep 0.5
    timeout 5 xdotool keydown Up; sleep 2; timeout 5 xdotool keyup Up
    timeout 5 xdotool keydown Left; sleep 1; timeout 5 xdotool keyup Left
    kill -TERM "$GAME_PID"
    if wait_for_exit 10 && [ "$STATUS" = 0 ]; then pass "a flight taken over ends by SIGTERM with status 0"
    else fail "the flight taken over" "status ${STATUS:-none}: $(cat "$WORK/game.err")"; fi
    stop_game
    row=$(closing_row "$MINE")
    "$REPLAY" "$MINE" >"$WORK/mine.csv" 2>"$WORK/replay.err"
    last=$(tail -1 "$WORK/mine.csv")
    frames=$(($(wc -l <"$WORK/mine.csv") - 1))
    if [ -n "$row" ] && [ "$row" = "$last" ] && [ "$frames" -gt $((END_FRAME + 60)) ]; then
        pass "the replay flies the flight taken over to the game's own last state (frame ${row%%,*})"
    else
        fail "the flight taken over" "the game ended at
  ${row:-no closing state}
but the replay at
  $last"
    fi
    if cmp -s <(head -n $((END_FRAME + 1)) "$WORK/rows.csv") <(head -n $((END_FRAME + 1)) "$WORK/mine.csv"); then
        pass "its first $END_FRAME frames are the played flight's, row for row"
    else
        fail "the played part" "the rows up to frame $END_FRAME differ from the played flight's"
    fi
    if ! cmp -s <(sed -n "$((END_FRAME + 2)),\$p" "$WORK/rows.csv" | head -60) <(sed -n "$((END_FRAME + 2)),\$p" "$WORK/mine.csv" | head -60); then
        pass "after it the flight goes its own way"
    else
        fail "the flight taken over" "it flew on as the recording did"
    fi
else
    fail "--play --record" "no window appeared"
fi

finish
