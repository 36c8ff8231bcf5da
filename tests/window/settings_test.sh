#!/usr/bin/env bash
# The kept settings and the desktop keys in the real window under Xvfb:
#  1. thrust up bound to T in settings.conf, or in the settings screen (where
#     W, gear's key, is refused): holding T flies (the recording, which
#     names actions, holds "up"), holding Up does nothing; --help shows T;
#  2. a settings file that makes no sense gives one warning line, is kept as
#     settings.conf.bad and the default keys fly; --no-config leaves a file alone;
#  3. F11 fills the screen and gives the window back at its size, each a
#     resize the recording holds;
#  4. F12 on a paused frame writes a PNG under $XDG_PICTURES_DIR/flightsim
#     whose pixels are the window's.
#
# Usage: settings_test.sh FLIGHTSIM_BINARY
set -u

GAME=$(realpath "$1")
source "$(dirname "$0")/harness.sh"
release_keys() { timeout 5 xdotool keyup Up keyup t 2>/dev/null; }

export XDG_CONFIG_HOME="$WORK/config"
export XDG_PICTURES_DIR="$WORK/pictures"
export XDG_DATA_HOME="$WORK/data"
CONF="$XDG_CONFIG_HOME/flightsim/settings.conf"
mkdir -p "$XDG_CONFIG_HOME/flightsim"

# Frames of a recording with the thrust-up action held.
up_frames() { awk '/^[0-9]+ / { for (i = 2; i <= NF; i++) if ($i == "up") n += $1 } END { print n + 0 }' "$1"; }

# Holds key $1 for a second in a recorded flight to $2, then closes the window.
fly_holding() {
    local key=$1 recording=$2
    shift 2
    start_game --record "$recording" --seed 5 "$@"
    if [ -z "$WIN" ]; then
        fail "a window for $recording" "$(head -c 300 "$WORK/game.err")"
        return
    fi
    sleep 0.5
    timeout 5 xdotool keydown "$key"
    sleep 1
    timeout 5 xdotool keyup "$key"
    sleep 0.3
    end_game
}

# A quit request (as the window's close button gives) ends the flight, recording whole.
end_game() {
    kill -TERM "$GAME_PID" 2>/dev/null
    wait_for_exit 15 || stop_game
}

start_xvfb

# 1. A rebound key flies, the old one does not.
printf '# mine\nkey thrust-up = T\n' >"$CONF"
fly_holding t "$WORK/t.flight"
n=$(up_frames "$WORK/t.flight")
if [ "$n" -gt 20 ] && [ ! -s "$WORK/game.err" ]; then
    pass "T bound to thrust up flies: $n frames of \"up\" recorded"
else
    fail "T bound to thrust up" "$n frames of up; $(head -c 300 "$WORK/game.err")"
fi
fly_holding Up "$WORK/up.flight"
n=$(up_frames "$WORK/up.flight")
if [ "$n" -eq 0 ]; then pass "Up, no longer bound, does nothing"; else fail "Up after rebinding" "$n frames of up"; fi
if "$GAME" --help | grep -q "^  T / Down       thrust up / down"; then
    pass "--help shows the bound key"
else
    fail "--help with settings.conf" "$("$GAME" --help | grep -m1 'thrust up')"
fi
if "$GAME" --no-config --help | grep -q "^  Up / Down      thrust up / down"; then
    pass "--no-config --help shows today's keys"
else
    fail "--no-config --help"
fi
fly_holding Up "$WORK/noconfig.flight" --no-config
n=$(up_frames "$WORK/noconfig.flight")
if [ "$n" -gt 20 ] && grep -q "thrust-up = T" "$CONF"; then
    pass "--no-config flies with Up and leaves settings.conf as it was"
else
    fail "--no-config" "$n frames of up"
fi

# 1b. The same binding made in the settings screen (Esc, Settings, Thrust up,
# Enter, the key): W is refused, gear using it; T is taken and kept.
rm -f "$CONF"
start_game --seed 5
sleep 1
timeout 5 xdotool key Escape
sleep 0.3
timeout 5 xdotool key Down Down Return
sleep 0.3
timeout 5 xdotool key Down Down Down Down Return
sleep 0.3
timeout 5 xdotool key w
sleep 0.3
screenshot "$WORK/refused.png"
# A refused key changes nothing: nothing is written.
refused=0
[ -e "$CONF" ] || refused=1
timeout 5 xdotool key Return
sleep 0.3
timeout 5 xdotool key t
sleep 0.5
end_game
if [ "${refused:-0}" -eq 1 ] && grep -q "^key thrust-up = T$" "$CONF" && grep -q "^key gear = W$" "$CONF"; then
    pass "the settings screen refuses W (gear's) for thrust up, takes T and keeps it in settings.conf"
else
    fail "binding in the settings screen" "$(cat "$CONF" 2>/dev/null | grep thrust-up)"
fi
fly_holding t "$WORK/t2.flight"
fly_holding Up "$WORK/up2.flight"
if [ "$(up_frames "$WORK/t2.flight")" -gt 20 ] && [ "$(up_frames "$WORK/up2.flight")" -eq 0 ]; then
    pass "after a restart T flies and Up does not"
else
    fail "the screen's binding after a restart" "T $(up_frames "$WORK/t2.flight"), Up $(up_frames "$WORK/up2.flight")"
fi

# 2. A corrupt file: one warning, kept as .bad, the defaults.
printf 'volume = loud\nkey thrust-up = T\n' >"$CONF"
fly_holding Up "$WORK/bad.flight"
n=$(up_frames "$WORK/bad.flight")
lines=$(wc -l <"$WORK/game.err")
if [ "$n" -gt 20 ] && [ "$lines" -eq 1 ] && grep -q "cannot be used (line 1: volume must be a whole number from 0 to 100); kept as \"$CONF.bad\"" "$WORK/game.err" &&
    [ ! -e "$CONF" ] && grep -q "volume = loud" "$CONF.bad"; then
    pass "a corrupt settings file: one warning, kept as settings.conf.bad, the default keys fly"
else
    fail "corrupt settings file" "$n up frames, $lines lines: $(head -c 400 "$WORK/game.err")"
fi

# 3. F11 and back, under a window manager that knows fullscreen windows.
rm -f "$CONF"
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 1
start_game --record "$WORK/full.flight" --seed 5
sleep 0.5
before=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
timeout 5 xdotool key F11
sleep 1
full=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
screenshot "$WORK/fullscreen.png"
timeout 5 xdotool key F11
sleep 1
after=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
end_game
if [ "$full" = "1920x1080" ] && [ "$after" = "$before" ] && grep -q "^resize 1920 1080" "$WORK/full.flight" &&
    grep -q "^resize ${before%x*} ${before#*x}" "$WORK/full.flight"; then
    pass "F11 fills the screen ($full) and gives the window back ($after), both resizes recorded"
else
    fail "F11" "before $before, fullscreen $full, after $after; $(grep '^resize' "$WORK/full.flight" | tr '\n' ' ')"
fi
# fullscreen = yes in the file: the game starts so.
printf 'fullscreen = yes\n' >"$CONF"
start_game --seed 5
sleep 1.5
kept=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
end_game
if [ "$kept" = "1920x1080" ]; then pass "fullscreen = yes starts the game fullscreen"; else fail "fullscreen = yes" "$kept"; fi
rm -f "$CONF"
kill -TERM "$WM_PID" 2>/dev/null
wait "$WM_PID" 2>/dev/null
# 4. F12 on a paused frame.
start_game --seed 5
sleep 1
timeout 5 xdotool key p
sleep 0.5
screenshot "$WORK/window.png"
timeout 5 xdotool key F12
picture=""
for step in $(seq 100); do
    picture=$(ls "$XDG_PICTURES_DIR"/flightsim/flightsim-*.png 2>/dev/null | head -1)
    [ -n "$picture" ] && break
    sleep 0.1
done
sleep 0.5
screenshot "$WORK/notice.png"
timeout 5 xdotool key F12
sleep 1.5
count=$(ls "$XDG_PICTURES_DIR"/flightsim/ | grep -c '^flightsim-[0-9]\{8\}-[0-9]\{6\}\(-[0-9]\+\)\?\.png$')
end_game
if [ -n "$picture" ]; then
    size=$(identify -format '%wx%h' "$picture")
    share=$($SHOT same "$picture" "$WORK/window.png" 0 0 960 720 2>/dev/null || echo 0)
    if [ "$size" = "960x720" ] && [ "$share" = "1.000" ] && [ "$count" -eq 2 ]; then
        pass "F12 writes the paused frame as $(basename "$picture"), pixel for pixel the window's; a second one beside it"
    else
        fail "F12's picture" "size $size, share $share of the window, $count pictures"
    fi
else
    fail "F12" "no picture in $XDG_PICTURES_DIR/flightsim: $(head -c 300 "$WORK/game.err")"
fi

finish
