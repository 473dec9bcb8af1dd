#!/usr/bin/env bash
# Finds anew the parts of every window that the every-window checks take one
# by one (reads, marks, commands, steps) and writes them into
# tests/app/every_window_parts/ (see tests/app/every_window_parts.h): on
# SQLite files, then on a throw-away PostgreSQL server for the checks that
# run there only; then builds again, which lists the test entries anew.
# Expects a build in build/ (scripts/setup.sh makes it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CALVENTO_BUILD_DIR:-$ROOT/build}"
export CALVENTO_WRITE_PARTS=1
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD" && ctest -R 'PartsOfEachWindow' -j "$(nproc)" --timeout 300 --output-on-failure)
CALVENTO_BUILD_DIR="$BUILD" bash "$ROOT/scripts/test_server.sh" -R 'PartsOfEachWindow'
cmake --build "$BUILD" -j "$(nproc)"
git -C "$ROOT" status --short tests/app/every_window_parts
