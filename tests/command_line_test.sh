#!/usr/bin/env bash
# The game's command line with no desktop at all: --help and --version answer
# without one, and a bad option, a bad script for --play and an unwritable
# recording are refused before the display is looked for.
# Usage: command_line_test.sh FLIGHTSIM_BINARY VERSION
set -u
game=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
    if [ "$2" = 0 ]; then passed=$((passed + 1)); echo "PASS: $1"
    else failed=$((failed + 1)); echo "FAIL: $1"; echo "  stdout:"; cat "$work/out"; echo "  stderr:"; cat "$work/err"; fi
}
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" "$@" >"$work/out" 2>"$work/err"; }

run --help
status=$?
[ "$status" = 0 ] && [ ! -s "$work/err" ] && head -1 "$work/out" | grep -q '^usage: flightsim' &&
    grep -q '^Controls:' "$work/out" && grep -q -- '--version' "$work/out"
check "--help prints usage, options and controls and exits 0" $?

# The extras and the limits a player must know before the first flight.
[ "$status" = 0 ] && grep -q -- '--assist' "$work/out" && grep -qE '^  P, Pause ' "$work/out" &&
    grep -qE '^  F1 ' "$work/out" && grep -qE '^  F2 ' "$work/out" && grep -q '^Gamepad:' "$work/out" &&
    grep -q '7\.5° on the ground' "$work/out" && grep -q '313\.1 m/s' "$work/out"
check "--help names P, F1, F2, --assist, the gamepad and the limits" $?

run --version
status=$?
[ "$status" = 0 ] && [ "$(cat "$work/out")" = "flightsim $version" ] && [ ! -s "$work/err" ]
check "--version prints \"flightsim $version\" and exits 0" $?

run --no-such-option
status=$?
[ "$status" = 2 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" = 2 ] &&
    [ "$(head -1 "$work/err")" = 'flightsim: unknown option "--no-such-option"' ] &&
    tail -1 "$work/err" | grep -q '^usage: flightsim'
check "an unknown option gives one line and the usage on stderr, status 2" $?

printf 'seed 1\n10 up\n\n5 up sideways\n' >"$work/bad.flight"
run --play "$work/bad.flight"
status=$?
[ "$status" = 2 ] && [ ! -s "$work/out" ] &&
    [ "$(cat "$work/err")" = "$work/bad.flight:4: unknown key \"sideways\"" ]
check "--play with a bad script gives SCRIPT:LINE: message and status 2, no window" $?

run --play "$work/missing.flight"
status=$?
[ "$status" = 2 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q 'cannot open the flight script' "$work/err"
check "--play with a missing script gives one line and status 2" $?

# A script on a pipe is checked to its end as well, copied aside, not held.
mkfifo "$work/pipe.flight"
{ printf 'seed 1\n'; yes '1 up' | head -n 300000; printf 'resize 800 600\n5 up sideways\n'; } >"$work/pipe.flight" &
run --play "$work/pipe.flight"
status=$?
wait
[ "$status" = 2 ] && [ ! -s "$work/out" ] &&
    [ "$(cat "$work/err")" = "$work/pipe.flight:300003: unknown key \"sideways\"" ]
check "--play with a bad script on a pipe gives SCRIPT:LINE: message and status 2, no window" $?

run --record "$work/no/such/folder/flight.flight"
status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = \
    "flightsim: cannot write the recording \"$work/no/such/folder/flight.flight\": No such file or directory" ] &&
    [ -z "$(ls "$work/no" 2>/dev/null)" ]
check "--record to an unwritable place gives one line and status 1 at once" $?

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
