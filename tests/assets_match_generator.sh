#!/usr/bin/env bash
# The committed images are exactly what the generator draws: same pixels.
set -euo pipefail
generator=$1
assets=$2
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
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
