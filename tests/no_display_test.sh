#!/usr/bin/env bash
# Started with no desktop, the game says so in one line and fails, instead
# of running in a window nobody can see.
set -u
game=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 20 "$game" 2>"$err"
status=$?
lines=$(wc -l <"$err")
if [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && [ "$lines" -eq 1 ] && grep -q "no display" "$err"; then
  echo "1 passed, 0 failed"
  exit 0
fi
echo "FAIL: status $status, stderr:"; cat "$err"
echo "0 passed, 1 failed"
exit 1
