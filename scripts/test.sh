#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: on SQLite files, then again
# on a throw-away PostgreSQL server (scripts/test_server.sh; set
# CALVENTO_SKIP_SERVER_TESTS=1 to leave that out).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CALVENTO_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh" -DCALVENTO_BUILD_TESTS=ON -DCALVENTO_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 300
if [ "${CALVENTO_SKIP_SERVER_TESTS:-0}" != 1 ]; then
  bash "$ROOT/scripts/test_server.sh"
fi
