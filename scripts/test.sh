#!/bin/sh
# Installs what is missing, builds, and runs every test with Qt offscreen.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
# The decoders once more under AddressSanitizer and UBSan, and the plug-in's fuzz target for a
# minute.
"$ROOT/scripts/test-decoders-sanitized.sh"
"$ROOT/scripts/fuzz-ifjpeg.sh" 60
