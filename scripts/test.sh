#!/bin/sh
# Installs what is missing, builds, and runs every test with Qt offscreen.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
cd "$ROOT/build"
# The printing tests print through a CUPS server of this build folder and its cups-pdf queue;
# started here, they must run (not skip), and the server is stopped by its pid afterwards.
"$ROOT/scripts/cups-test-server.sh" start "$ROOT/build"
trap '"$ROOT/scripts/cups-test-server.sh" stop "$ROOT/build"' EXIT
KESTROV_REQUIRE_CUPS=1 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
"$ROOT/scripts/cups-test-server.sh" stop "$ROOT/build"
trap - EXIT
# The decoders once more under AddressSanitizer and UBSan, the plug-in's fuzz target for a
# minute, the fuzz target over the whole thumbnail path for a minute, and the one of the names
# read from a folder for half a minute.
"$ROOT/scripts/test-decoders-sanitized.sh"
"$ROOT/scripts/fuzz-ifjpeg.sh" 60
"$ROOT/scripts/fuzz-thumbnails.sh" 60
"$ROOT/scripts/fuzz-names.sh" 30
