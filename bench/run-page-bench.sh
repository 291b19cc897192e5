#!/bin/sh
# Runs the page-render benchmark on all cores and pinned to two, on the same fixtures.
#   run-page-bench.sh [fixture folder] [rounds] [progressive]   (progressive, camera: only those sets' rows)
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
FIXTURES="${1:-$ROOT/build/bench-fixtures}"
ROUNDS="${2:-5}"
ONLY="${3:-}"
echo "== all cores =="
"$ROOT/build/bench/page_render_bench" "$FIXTURES" "$ROUNDS" $ONLY
echo
echo "== pinned to 2 cores (taskset -c 0,1) =="
taskset -c 0,1 "$ROOT/build/bench/page_render_bench" "$FIXTURES" "$ROUNDS" $ONLY
