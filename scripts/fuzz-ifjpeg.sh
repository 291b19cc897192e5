#!/bin/sh
# Builds the JPEG plug-in's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) into
# build-fuzz/ and runs it for the given number of seconds (default 60) on the seed corpus the
# build writes. Exits non-zero when the fuzzer finds a crash, a leak or a timeout.
set -eu
SECONDS_TO_RUN="${1:-60}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTROV_FUZZ=ON -DKESTROV_BUILD_TESTS=OFF -DKESTROV_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target ifjpeg_fuzz
CORPUS="$BUILD/fuzz/ifjpeg-corpus"
mkdir -p "$CORPUS"
cd "$BUILD/fuzz"
# New inputs go to the working corpus; the generated seeds are only read.
exec ./ifjpeg_fuzz -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2560 \
  -max_len=65536 -print_final_stats=1 "$CORPUS" "$BUILD/fuzz/ifjpeg-seeds"
