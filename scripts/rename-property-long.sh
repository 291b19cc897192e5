#!/bin/sh
# The sequential rename's property test on folders of 10,000 files (CI runs it on folders of up
# to 500). Usage: scripts/rename-property-long.sh [cases] [seed]
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cmake --build "$ROOT/build" --target rename_property_tests
KESTROV_RENAME_FILES=10000 KESTROV_RENAME_EXACT=1 \
KESTROV_RENAME_CASES="${1:-20}" KESTROV_RENAME_SEED="${2:-20261218}" \
  "$ROOT/build/tests/rename_property_tests"
