#!/bin/sh
# Builds the album index of 200 albums x 50 pictures against cp of the same first pictures.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
"$ROOT/build/bench/album_index_bench" "$@"
