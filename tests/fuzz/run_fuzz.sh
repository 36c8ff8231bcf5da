#!/bin/bash
# Runs the flight-script fuzz target on a corpus seeded from the examples.
# Usage: run_fuzz.sh FUZZER EXAMPLES_DIR CORPUS_DIR LIBFUZZER_OPTION...
# New inputs go to CORPUS_DIR; a finding is written there as crash-* and
# fails the run. With FRESH_CORPUS=1 the corpus starts empty, so a run with
# -seed and -runs is the same every time.
set -eu
fuzzer=$1 examples=$2 corpus=$3
shift 3
if [ "${FRESH_CORPUS:-0}" = 1 ]; then rm -rf "$corpus"; fi
mkdir -p "$corpus"
dict=$(dirname "$0")/flight_script.dict
exec "$fuzzer" -dict="$dict" -max_len=8192 -artifact_prefix="$corpus/" "$@" "$corpus" "$examples"
