#!/bin/sh
# Times the file manager's batch move (same file system, against mv) and copy (onto a tmpfs it
# mounts, against cp) on 1,000 files of 5 MB, and prints both ratios. Mounting needs root.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
"$ROOT/build/bench/batch_bench" "${1:-$ROOT/build/bench-fixtures/batch}" "${2:-1000}" "${3:-5}"
