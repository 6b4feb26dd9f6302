#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster in a temporary folder on a free
# loopback port and exports LUMBA_TEST_PG for the tests. Source it; the
# cluster is stopped and removed when the sourcing shell exits.
# When no server can be started, the PostgreSQL runs are skipped, except
# under CI (CI=true): there it is an error, so that a missing server never
# passes as a green run.
lumba_pg_unavailable() {
  if [ "${CI:-}" = "true" ]; then
    echo "error: $1; CI needs PostgreSQL for the database tests" >&2
    return 1
  fi
  echo "$1; tests run on SQLite only" >&2
  return 0
}

unset LUMBA_TEST_PG
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$pg_bin" ]; then
  lumba_pg_unavailable "PostgreSQL server binaries not found"
  return $? 2>/dev/null || exit $?
fi

pg_port=""
for _ in $(seq 1 50); do
  candidate=$(( 20000 + RANDOM % 40000 ))
  if ! (exec 3<>/dev/tcp/127.0.0.1/$candidate) 2>/dev/null; then
    pg_port=$candidate
    break
  fi
done

# The cluster lives on the RAM disk where there is one with room (2 GB
# free; a container's default of 64 MB is not enough): it is thrown away at
# the end, and the tests make and drop a database per test function.
pg_tmp=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ] \
  && [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -ge 2097152 ] 2>/dev/null; then
  pg_tmp=/dev/shm
fi
pg_dir=$(mktemp -d "$pg_tmp/lumba-pg.XXXXXX")
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$pg_dir"
  as_pg=(runuser -u postgres --)
fi

lumba_pg_stop() {
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}

if [ -z "$pg_port" ] \
  || ! "${as_pg[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U postgres -A trust --encoding=UTF8 --locale=C.UTF-8 \
       >"$pg_dir/initdb.log" 2>&1 \
  || ! "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
       -o "-p $pg_port -k $pg_dir -c listen_addresses=127.0.0.1 -c max_prepared_transactions=200 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c shared_preload_libraries=citext" \
       start >/dev/null; then
  cat "$pg_dir/initdb.log" "$pg_dir/server.log" >&2 2>/dev/null || true
  lumba_pg_stop
  lumba_pg_unavailable "the throwaway PostgreSQL server did not start"
  return $? 2>/dev/null || exit $?
fi
trap lumba_pg_stop EXIT

export LUMBA_TEST_PG="host=127.0.0.1 port=$pg_port user=postgres"
echo "throwaway PostgreSQL on 127.0.0.1:$pg_port" >&2
