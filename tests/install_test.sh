#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts the game, the replay tool, the
# images, a desktop entry and its icon, the manual pages and the AppStream
# data in their usual places, and the
# installed programs take their images from the installed folder whatever
# folder they are started in.
# Usage: install_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
passed=0
failed=0
check() {
    if [ "$2" = 0 ]; then passed=$((passed + 1)); echo "PASS: $1"
    else failed=$((failed + 1)); echo "FAIL: $1${3:+: $3}"; fi
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
check "cmake --install succeeds" $? "$(tail -3 "$work/install.log")"

assets="$prefix/share/flightsim/assets"
desktop="$prefix/share/applications/flightsim.desktop"
icon="$prefix/share/icons/hicolor/256x256/apps/flightsim.png"
[ -x "$prefix/bin/flightsim" ] && [ -x "$prefix/bin/flightsim-replay" ] && [ "$(ls "$assets"/*.png | wc -l)" = 7 ]
check "the programs in bin/, the seven images in share/flightsim/assets" $?

grep -qx 'Type=Application' "$desktop" && grep -qx 'Exec=flightsim --menu' "$desktop" && grep -qx 'Icon=flightsim' "$desktop" &&
    grep -qx 'Name=2D Flight simulator' "$desktop" && grep -q '^Categories=.*Game;' "$desktop" &&
    [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG 256x256" ]
check "a desktop entry for the game and its 256x256 icon in the hicolor theme" $?

# The manual pages, compressed in section 6, and the AppStream data.
pages=0
for page in flightsim flightsim-replay flightsim-plot; do
    gzip -dc "$prefix/share/man/man6/$page.6.gz" 2>/dev/null | grep -q '^\.TH .* 6 ' && pages=$((pages + 1))
done
[ "$pages" = 3 ] && grep -q '<launchable type="desktop-id">flightsim.desktop</launchable>' "$prefix/share/metainfo/flightsim.metainfo.xml"
check "the manual pages in share/man/man6, the AppStream data in share/metainfo" $?

# From a folder without images, the installed replay tool renders a frame.
printf '30 up\n' >"$work/short.flight"
(cd "$work" && "$prefix/bin/flightsim-replay" --png "$work/frames" "$work/short.flight" >/dev/null 2>"$work/replay.err")
status=$?
[ "$status" = 0 ] && [ -f "$work/frames/frame-000030.png" ]
check "the installed flightsim-replay draws from any folder" $? "status $status: $(cat "$work/replay.err")"

# The installed game starts from any folder and ends on a close request (SIGTERM).
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$prefix/bin/flightsim" >"$work/game.out" 2>"$work/game.err") &
game=$!
sleep 3
kill -TERM "$game" 2>/dev/null
wait "$game"
status=$?
[ "$status" = 0 ] && [ ! -s "$work/game.err" ]
check "the installed game starts from / and closes with status 0" $? "status $status: $(cat "$work/game.err")"

# Those images are the installed ones: with one taken away, it is missed.
rm "$assets/airport.png"
(cd / && SDL_VIDEODRIVER=dummy timeout 20 "$prefix/bin/flightsim" >"$work/game.out" 2>"$work/game.err")
status=$?
[ "$status" = 1 ] && grep -q 'airport.png' "$work/game.err"
check "the installed game takes its images from the installed folder" $? "status $status: $(cat "$work/game.err")"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
