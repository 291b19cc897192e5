#!/bin/sh
# Configures the fuzzing build (build-fuzz/: clang, libFuzzer, AddressSanitizer, UBSan) and builds
# the fuzz targets named, with the seed corpora they depend on, under build-fuzz/fuzz/.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTROV_FUZZ=ON -DKESTROV_BUILD_TESTS=OFF -DKESTROV_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "$@"
