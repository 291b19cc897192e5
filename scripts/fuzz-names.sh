#!/bin/sh
# Builds the fuzz target of the names read from a folder with clang (libFuzzer, AddressSanitizer,
# UBSan) into build-fuzz/ and runs it for the given number of seconds (default 30) on the Shift-JIS
# seeds beside it: any bytes through the UTF-8 check, the CP932 reading and the escaped display.
# Exits non-zero when the fuzzer finds a crash, a broken promise (abort), a leak or a timeout.
set -eu
SECONDS_TO_RUN="${1:-30}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
"$ROOT/scripts/fuzz-build.sh" name_fuzz
CORPUS="$BUILD/fuzz/name-corpus"
mkdir -p "$CORPUS"
cd "$BUILD/fuzz"
# New inputs go to the working corpus; the seeds are only read.
exec ./name_fuzz -max_total_time="$SECONDS_TO_RUN" -timeout=10 -max_len=1024 -print_final_stats=1 \
  "$CORPUS" "$ROOT/nameconversion/fuzz/seeds"
