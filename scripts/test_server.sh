#!/usr/bin/env bash
# Runs the test suite a second time against a PostgreSQL server: a throw-away
# cluster in a temporary folder, started as an unprivileged user on a local
# socket only, a template database made once by calvento-mkdb (each test
# copies it) in an initialised cluster that tests starting a server of their
# own copy, and the server stopped and removed at the end, also on failure.
# Expects a build in build/ (scripts/test.sh makes it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${CALVENTO_BUILD_DIR:-$ROOT/build}"

PGBIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
if [ -z "$PGBIN" ] || [ ! -x "$PGBIN/initdb" ]; then
  echo "No PostgreSQL server is installed (scripts/setup.sh installs it)." >&2
  exit 1
fi

# The server refuses to run as root: run it as the postgres system user.
AS=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin postgres
  fi
  AS=(runuser -u postgres --)
fi

WORK="$(mktemp -d /tmp/calvento-pg.XXXXXX)"
chmod 755 "$WORK"
[ ${#AS[@]} -eq 0 ] || chown postgres "$WORK"
PORT=5432
stop_server() {
  for data in "$WORK/cluster" "$WORK/data"; do
    [ ! -f "$data/postmaster.pid" ] || "${AS[@]}" "$PGBIN/pg_ctl" -D "$data" -m immediate stop >/dev/null 2>&1 || true
  done
  rm -rf "$WORK"
}
trap stop_server EXIT

# One initialised cluster, copied for this server and for each test that
# starts a server of its own (CALVENTO_TEST_CLUSTER, tests/support/throwaway_server.h):
# a copy costs a fraction of an initdb. It holds the template database, made
# once by calvento-mkdb, so such a test copies a filled database too.
# Its write-ahead log in 1 MB files rather than 16 MB keeps a copy a third smaller.
"${AS[@]}" "$PGBIN/initdb" -D "$WORK/cluster" -U calvento -A trust -E UTF8 --locale=C --wal-segsize=1 >"$WORK/initdb.log" 2>&1 \
  || { cat "$WORK/initdb.log" >&2; exit 1; }
OPTIONS="-k $WORK -p $PORT -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
SERVER="host=$WORK port=$PORT user=calvento"
"${AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/cluster" -l "$WORK/cluster.log" -w -s start -o "$OPTIONS" \
  || { cat "$WORK/cluster.log" >&2; exit 1; }
"$PGBIN/psql" -X -q "$SERVER dbname=postgres" -c \
  "CREATE DATABASE calvento_template ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
"$BUILD/bin/calvento-mkdb" --sql "$ROOT/db" --server "$SERVER dbname=calvento_template"
# calvento-mkdb hashes the admin password with the program's interactive
# limits, which every login of a test would pay; the tests' own databases
# use libsodium's least limits, and so does the template from here on.
if [ -x "$BUILD/bin/calvento-test-admin-hash" ]; then
  "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -v hash="$("$BUILD/bin/calvento-test-admin-hash")" \
    "$SERVER dbname=calvento_template" <<<"UPDATE tLogin SET uPassword = :'hash' WHERE uID = 'admin';"
fi
"${AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/cluster" -m fast -w -s stop
"${AS[@]}" cp -a "$WORK/cluster" "$WORK/data"
# One role must give a password (the start-up test of a wrong password);
# every other local login is trusted.
printf 'local all calvento_pw scram-sha-256\nlocal all all trust\n' >"$WORK/data/pg_hba.conf"
"${AS[@]}" "$PGBIN/pg_ctl" -D "$WORK/data" -l "$WORK/server.log" -w -s start -o "$OPTIONS -c max_connections=300" \
  || { cat "$WORK/server.log" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
export CALVENTO_TEST_SERVER="$SERVER"
export CALVENTO_TEST_TEMPLATE=calvento_template
export CALVENTO_TEST_CLUSTER="$WORK/cluster"
cd "$BUILD"
echo "Running the tests again on PostgreSQL ($("$PGBIN/postgres" --version))"
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
