#!/usr/bin/env bash
# The Debian package that `make package` built: its contents and control
# fields, its desktop entry and AppStream data validated, lintian without an
# error (and only the warnings docs/packaging.md explains); then, as root
# with apt, installed for real with apt-get, the programs run from another
# folder as a player's PATH finds them, the game's window opened under
# Xvfb, and the package removed without a file of it left behind.
# Without root or apt-get that second half is skipped, and says so.
# Usage: package_test.sh DEB_BUILD_DIR SOURCE_DIR
set -u
build=$(realpath "$1")
src=$(realpath "$2")
GAME=/usr/games/flightsim
source "$src/tests/window/harness.sh"   # WORK, pass/fail, Xvfb and the game's window
skipped=0
check() { if [ "$2" = 0 ]; then pass "$1"; else fail "$1" "${3:-}"; fi; }
finish_all() {
    echo "$passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
}

debs=("$build"/flightsim_*.deb)
if [ "${#debs[@]}" != 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "exactly one flightsim_*.deb in $build" "found: ${debs[*]}"
    finish_all; exit
fi
deb=${debs[0]}

# The version is the project's, and the file is named as Debian names packages.
version=$(sed -n 's/^project(flightsim VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] && [ "$(dpkg-deb -f "$deb" Package)" = flightsim ] &&
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] && [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] &&
    [ "$(basename "$deb")" = "flightsim_${version}_${arch}.deb" ]
check "flightsim_${version}_${arch}.deb, version and architecture in its control fields" $? "$(basename "$deb")"

# Depends: the libraries found by dpkg-shlibdeps, the font, and what the plot tool runs on.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in 'libsdl2-2.0-0 (>= ' 'libsdl2-ttf-2.0-0 (>= ' 'libpng16-16 (>= ' \
    'libfontconfig1 (>= ' 'fonts-dejavu-core' 'gnuplot' 'python3'; do
    grep -qF "$needed" <<<"$depends"
    check "Depends names ${needed%% (*}" $? "$depends"
done
# Every library a packaged program links comes from a package it depends on
# (the pictures are read and written with libpng itself, so SDL_image's
# library is among them only while a program links it).
unpacked="$WORK/unpacked"
mkdir -p "$unpacked" && dpkg-deb -x "$deb" "$unpacked"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
missing=""
for program in "$unpacked"/usr/games/*; do
    # The plot tool is a script: no libraries of its own.
    for library in $(objdump -p "$program" 2>/dev/null | awk '$1 == "NEEDED" { print $2 }'); do
        owner=$(dpkg -S "/lib/$multiarch/$library" "/usr/lib/$multiarch/$library" 2>/dev/null | head -1 | cut -d: -f1)
        grep -qxF "${owner:-none}" <<<"$depended" || missing="$missing $(basename "$program"):$library(${owner:-no package})"
    done
done
[ -z "$missing" ]
check "Depends holds the package of every library the programs link" $? "$missing"
# ffmpeg only for flightsim-replay --video: recommended, not needed.
[ "$(dpkg-deb -f "$deb" Recommends)" = ffmpeg ] && ! grep -q ffmpeg <<<"$depends"
check "Recommends: ffmpeg, not among Depends" $? "$(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Section)" = games ]
check "Section: games" $?

root="$WORK/root"
dpkg-deb -x "$deb" "$root"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||')
for program in flightsim flightsim-replay flightsim-plot; do
    [ -x "$root/usr/games/$program" ] && zcat "$root/usr/share/man/man6/$program.6.gz" | grep -q '^\.TH '
    check "/usr/games/$program with its compressed manual page in section 6" $?
done
same=0
for image in "$src"/assets/*.png; do
    cmp -s "$image" "$root/usr/share/games/flightsim/$(basename "$image")" || same=1
done
[ "$same" = 0 ] && [ "$(ls "$root/usr/share/games/flightsim" | wc -l)" = "$(ls "$src"/assets/*.png | wc -l)" ]
check "the images, exactly those of assets/, in /usr/share/games/flightsim" $?
same=0
for example in "$src"/examples/*.flight; do
    cmp -s "$example" "$root/usr/share/doc/flightsim/examples/$(basename "$example")" || same=1
done
[ "$same" = 0 ] && [ -f "$root/usr/share/doc/flightsim/copyright" ] &&
    [ "$(zcat "$root/usr/share/doc/flightsim/changelog.gz" | sed -n '1s/^flightsim (\(.*\)) .*/\1/p')" = "$version" ]
check "the examples, the copyright and a changelog whose last entry is $version in /usr/share/doc/flightsim" $?
[ -f "$root/usr/share/icons/hicolor/256x256/apps/flightsim.png" ] && [ -f "$root/usr/share/applications/flightsim.desktop" ]
check "the icon and the desktop entry where desktops look" $?

# What desktops and software centres read.
desktop="$root/usr/share/applications/flightsim.desktop"
out=$(desktop-file-validate "$desktop" 2>&1)
check "desktop-file-validate passes the desktop entry" $? "$out"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/games/$exec_program" ]
check "the desktop entry starts a program of the package ($exec_program)" $?
metainfo="$root/usr/share/metainfo/flightsim.metainfo.xml"
# The id is the game's plain name: see docs/packaging.md, "AppStream".
out=$(appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" 2>&1)
check "appstreamcli validate passes the AppStream data" $? "$out"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" &&
    grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo"
check "the AppStream data has a release entry for $version and launches the desktop entry" $?

# lintian: no error, and no warning that docs/packaging.md does not explain.
lintian "$deb" >"$WORK/lintian.out" 2>"$WORK/lintian.err"
unexplained=""
while read -r tag; do
    grep -q -- "$tag" "$src/docs/packaging.md" || unexplained="$unexplained $tag"
done < <(sed -n 's/^W: flightsim[^:]*: \([^ ]*\).*/\1/p' "$WORK/lintian.out" | sort -u)
! grep -q '^E: ' "$WORK/lintian.out" && [ -z "$unexplained" ] && ! grep -qv '^running with root' "$WORK/lintian.err"
check "lintian finds no error, and each warning is explained in docs/packaging.md" $? \
    "$(cat "$WORK/lintian.out" "$WORK/lintian.err")${unexplained:+ unexplained:$unexplained}"

if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    skipped=$((skipped + 1))
    echo "SKIP: installing the package for real needs root and apt-get (this is $(id -un))"
    finish_all; exit
fi

# Installed for real. A player's PATH (Debian's /etc/profile) has /usr/games;
# root's has not, so the commands below are run with a player's.
player_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
elsewhere="$WORK/elsewhere"
mkdir -p "$elsewhere" "$WORK/home"
as_player() { (cd "$elsewhere" && env PATH=$player_path HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" \
    SDL_VIDEODRIVER=dummy timeout 60 "$@"); }
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120 "$@" >>"$WORK/apt.log" 2>&1; }
if dpkg-query -W -f='${Status}' flightsim 2>/dev/null | grep -q 'install ok installed'; then
    echo "note: removing the flightsim package installed before this test"
    apt_get remove flightsim
fi
# The package's paths that are there before (the shared folders such as /usr/share):
# after the removal exactly these may be left.
before=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <<<"$contents")

apt_get install "$deb"
dpkg-query -W -f='${Status}' flightsim 2>/dev/null | grep -q 'install ok installed'
check "apt-get install $(basename "$deb") installs it" $? "$(tail -5 "$WORK/apt.log")"

out=$(as_player flightsim --version 2>&1)
check "flightsim --version from another folder prints \"flightsim $version\"" "$([ "$out" = "flightsim $version" ]; echo $?)" "$out"
as_player flightsim-replay --summary /usr/share/doc/flightsim/examples/first-flight.flight >"$WORK/summary.out" 2>&1
status=$?
(cd "$elsewhere" && "$build/flightsim-replay" --summary "$src/examples/first-flight.flight" >"$WORK/summary.expected" 2>&1)
[ "$status" = 0 ] && grep -q '^end: .*success' "$WORK/summary.out" && cmp -s "$WORK/summary.out" "$WORK/summary.expected"
check "flightsim-replay --summary of the installed first flight, from another folder" $? "status $status: $(head -3 "$WORK/summary.out")"
as_player flightsim-plot -o "$elsewhere/first" /usr/share/doc/flightsim/examples/first-flight.flight >"$WORK/plot.out" 2>&1
status=$?
[ "$status" = 0 ] && [ "$(identify -format %m "$elsewhere/first.png" 2>/dev/null)" = PNG ] && [ -s "$elsewhere/first.svg" ]
check "flightsim-plot draws the installed first flight (gnuplot came with the package)" $? "status $status: $(cat "$WORK/plot.out")"
[ "$(man -w 6 flightsim 2>/dev/null)" = /usr/share/man/man6/flightsim.6.gz ]
check "man finds the page flightsim(6)" $?

# The installed game's window, started from a folder without images.
start_xvfb
cd "$elsewhere" || exit 1
HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" start_game
if [ -n "$WIN" ]; then
    pass "the installed game opens its window under Xvfb from another folder"
    sleep 2
    screenshot "$WORK/installed.png"
    colours=$(identify -format %k "$WORK/installed.png" 2>/dev/null)
    [ "${colours:-0}" -gt 200 ]
    check "its window shows the scene drawn from the installed images ($colours colours)" $?
    [ -n "${FLIGHTSIM_PACKAGE_SHOT:-}" ] && cp "$WORK/installed.png" "$FLIGHTSIM_PACKAGE_SHOT"
    kill -TERM "$GAME_PID"
    wait_for_exit 10
    [ "$STATUS" = 0 ] && [ ! -s "$WORK/game.err" ]
    check "the installed game closes on a close request with status 0" $? "status $STATUS: $(cat "$WORK/game.err")"
else
    fail "the installed game opens its window under Xvfb from another folder" "$(cat "$WORK/game.err")"
    stop_game
fi
cd / || exit 1

apt_get remove flightsim
status=$?
left=$(while read -r path; do [ -e "$path" ] && echo "$path"; done <<<"$contents")
[ "$status" = 0 ] && [ "$left" = "$before" ] &&
    ! dpkg-query -W -f='${db:Status-Abbrev}' flightsim 2>/dev/null | grep -q '^[ir]'
check "apt-get remove leaves no file or folder of the package behind" $? \
    "status $status; left: $(comm -13 <(echo "$before") <(echo "$left") | tr '\n' ' ')"

finish_all
