#!/usr/bin/env bash
# The generator's contact sheet of the cloud: its size follows from the
# cloud picture, the committed copy under docs/ is the tool's output, and
# the command line fails clearly.
set -uo pipefail
generator=$1
source_dir=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }

"$generator" --help > "$out/help" || fail "--help exits $?"
grep -q -- "--cloud-sheet FILE" "$out/help" || fail "--help does not name --cloud-sheet"

if "$generator" --cloud-sheet "$out/sheet.png" 2> "$out/err"; then
  read -r w h < <(/usr/bin/identify -format '%w %h' "$source_dir/assets/cloud1.png")
  # Four stretches a row and a column, each cell the largest stretch and a margin of 16.
  expected="$((4 * (4 * w + 32))) $((4 * (4 * h + 32)))"
  size=$(/usr/bin/identify -format '%w %h' "$out/sheet.png")
  [ "$size" = "$expected" ] || fail "sheet is $size, expected $expected"
  differing=$(/usr/bin/compare -metric AE "$out/sheet.png" "$source_dir/docs/cloud-stretches.png" null: 2>&1)
  [ "$differing" = "0" ] || fail "docs/cloud-stretches.png differs from the tool's output in $differing pixels"
  [ -z "$(ls "$out" | grep -v -e '^sheet.png$' -e '^help$' -e '^err$')" ] || fail "a temporary file was left behind"
else
  fail "--cloud-sheet exits $?: $(cat "$out/err")"
fi

"$generator" --cloud-sheet "$out/no/such/folder/sheet.png" 2> "$out/err"
status=$?
[ "$status" -eq 1 ] || fail "an unwritable sheet exits $status, not 1"
[ "$(wc -l < "$out/err")" -eq 1 ] && grep -q "^flightsim-gen-assets: " "$out/err" ||
  fail "an unwritable sheet does not say so in one line: $(cat "$out/err")"

"$generator" --cloud-sheet 2> /dev/null
status=$?
[ "$status" -eq 2 ] || fail "a missing file name exits $status, not 2"

echo "$failed failed"
[ "$failed" -eq 0 ]
