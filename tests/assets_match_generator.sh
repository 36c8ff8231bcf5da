#!/usr/bin/env bash
# The committed images (and the application icon, when given) are exactly
# what the generator draws: same pixels.
# Usage: assets_match_generator.sh GENERATOR ASSETS_DIR [ICON]
set -euo pipefail
generator=$1
assets=$2
icon=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$generator" "$out"
failed=0
for file in "$assets"/*.png; do
  name=$(basename "$file")
  if [ ! -f "$out/$name" ]; then
    echo "FAIL $name: not drawn by the generator"; failed=$((failed + 1)); continue
  fi
  differing=$(/usr/bin/compare -metric AE "$file" "$out/$name" null: 2>&1 || true)
  if [ "$differing" != "0" ]; then
    echo "FAIL $name: $differing pixels differ from the generator's output"; failed=$((failed + 1))
  fi
done
count=$(ls "$assets"/*.png | wc -l)
if [ -n "$icon" ]; then
  count=$((count + 1))
  "$generator" --icon "$out/icon.png"
  differing=$(/usr/bin/compare -metric AE "$icon" "$out/icon.png" null: 2>&1 || true)
  if [ "$differing" != "0" ]; then
    echo "FAIL $(basename "$icon"): $differing pixels differ from the generator's icon"; failed=$((failed + 1))
  fi
fi
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
