#!/bin/sh
# Runs the slideshow benchmark on the generated 24-megapixel pictures, then the first look at
# progressive ones in the viewer and the slideshow.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
FIXTURES="${1:-$ROOT/build/bench-fixtures}"
"$ROOT/build/bench/slideshow_bench" "$FIXTURES"
"$ROOT/build/bench/slideshow_bench" "$FIXTURES" first-look
