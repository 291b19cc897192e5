#!/bin/sh
# Installs what is missing, builds, and starts the album in the folder this was called from.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop here: start one of our own.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT/build/kestrov-album"
fi
exec "$ROOT/build/kestrov-album"
