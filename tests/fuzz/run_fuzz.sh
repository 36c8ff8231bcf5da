#!/bin/bash
# Runs a fuzz target (the flight script's, the scores table's or the settings') on a corpus
# seeded from SEEDS_DIR, with the dictionary named after it (NAME_fuzz: NAME.dict).
# Usage: run_fuzz.sh FUZZER SEEDS_DIR CORPUS_DIR LIBFUZZER_OPTION...
# New inputs go to CORPUS_DIR; a finding is written there as crash-* and
# fails the run. With FRESH_CORPUS=1 the corpus starts empty, so a run with
# -seed and -runs is the same every time.
set -eu
fuzzer=$1 examples=$2 corpus=$3
shift 3
if [ "${FRESH_CORPUS:-0}" = 1 ]; then rm -rf "$corpus"; fi
mkdir -p "$corpus"
dict=$(dirname "$0")/$(basename "$fuzzer" _fuzz).dict
exec "$fuzzer" -dict="$dict" -max_len=8192 -artifact_prefix="$corpus/" "$@" "$corpus" "$examples"
