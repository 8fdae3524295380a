#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, on a Unix socket in a fresh
# directory, stopped and removed by "stop".
#   pg-test-server.sh start DIR   prints the connection URI of database "quarvel_test"
#   pg-test-server.sh stop DIR
#   pg-test-server.sh halt DIR     stops the server and keeps its data
#   pg-test-server.sh resume DIR   starts it again
# PostgreSQL refuses to run as root: then the server runs as "nobody".
set -euo pipefail
action="$1"
dir="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "pg-test-server: initdb not found (is the postgresql package installed?)" >&2
  exit 1
fi
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
port=54329
case "$action" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown 65534:65534 "$dir"
    chmod 700 "$dir"
    "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U quarvel --auth=trust -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=on" start \
      >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    # Clients of any user reach the socket directory.
    chmod 755 "$dir"
    "$bin/createdb" -h "$dir" -p "$port" -U quarvel quarvel_test
    echo "postgresql://quarvel@/quarvel_test?host=$dir&port=$port"
    ;;
  halt)
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
    ;;
  resume)
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port" start >/dev/null
    ;;
  stop)
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
esac
