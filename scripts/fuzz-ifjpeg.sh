#!/bin/sh
# Builds the JPEG plug-in's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) into
# build-fuzz/ and runs it for the given number of seconds (default 60) on the seed corpus the
# build writes. Exits non-zero when the fuzzer finds a crash, a leak or a timeout.
set -eu
SECONDS_TO_RUN="${1:-60}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
"$ROOT/scripts/fuzz-build.sh" ifjpeg_fuzz
CORPUS="$BUILD/fuzz/ifjpeg-corpus"
mkdir -p "$CORPUS"
cd "$BUILD/fuzz"
# New inputs go to the working corpus; the generated seeds are only read.
exec ./ifjpeg_fuzz -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2560 \
  -max_len=65536 -print_final_stats=1 "$CORPUS" "$BUILD/fuzz/ifjpeg-seeds"
