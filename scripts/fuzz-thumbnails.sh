#!/bin/sh
# Builds the thumbnail path's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) into
# build-fuzz/ and runs it for the given number of seconds (default 60) on the seed corpus the
# build writes: bytes as a .jpg, .bmp or .gif through the page pipeline (the plug-in, the
# platform loader, the album's GIF decoder, the EXIF thumbnail, the fit into the cell, a GIF as
# the viewer reads it, the first look the viewer and the slideshow take at a JPEG), and as a file
# of the desktop's thumbnail cache through its lookup and the fit. Exits non-zero when the fuzzer
# finds a crash, a timeout or more than 2 GB of memory.
set -eu
SECONDS_TO_RUN="${1:-60}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
"$ROOT/scripts/fuzz-build.sh" thumbnail_fuzz
CORPUS="$BUILD/fuzz/thumbnail-corpus"
mkdir -p "$CORPUS"
cd "$BUILD/fuzz"
export QT_QPA_PLATFORM=offscreen
# New inputs go to the working corpus; the generated seeds are only read.
# No leak checks here: the page pipeline decodes on worker threads, and LeakSanitizer's
# stop-the-world tracer crashes now and then while they run ("Tracer caught signal 11"), which
# would fail the test command without a finding. The decoders' leaks are checked by the
# plug-in's fuzz target and by the decoder tests under AddressSanitizer.
exec ./thumbnail_fuzz -max_total_time="$SECONDS_TO_RUN" -timeout=30 -rss_limit_mb=2048 -detect_leaks=0 \
  -max_len=65536 -print_final_stats=1 "$CORPUS" "$BUILD/fuzz/thumbnail-seeds"
