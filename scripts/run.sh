#!/usr/bin/env bash
# Sets up, builds and starts the program. The database lives next to the
# program (build/bin/HRMS.mdb); a new one is made only when there is none.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CALVENTO_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh" -DCALVENTO_BUILD_TESTS=OFF
if [ ! -f "$BUILD/bin/HRMS.mdb" ]; then
  cp "$BUILD/share/HRMS.mdb" "$BUILD/bin/HRMS.mdb"
  echo "Made a new database: $BUILD/bin/HRMS.mdb"
fi
exec "$BUILD/bin/calvento" "$@"
