#!/bin/sh
# Runs the catalogue benchmark on 200 generated 12-megapixel pictures.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
FIXTURES="${1:-$ROOT/build/bench-fixtures}"
"$ROOT/build/bench/catalogue_bench" "$FIXTURES"
