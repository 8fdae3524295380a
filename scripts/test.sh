#!/usr/bin/env bash
# Installs what Quarvel needs, builds it and runs every test, with a
# throwaway PostgreSQL server for the tests of the server-backed store.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$top/scripts/build.sh"
server="$(mktemp -d /tmp/quarvel-pg.XXXXXX)"
rmdir "$server"
trap 'bash "$top/scripts/pg-test-server.sh" stop "$server"' EXIT
# When the server cannot start the PostgreSQL tests fail and say why.
if uri="$(bash "$top/scripts/pg-test-server.sh" start "$server" 2>"$top/build/pg-server-start.log")"; then
  export QUARVEL_TEST_PG_URI="$uri"
else
  export QUARVEL_TEST_PG_FAILURE="the test server did not start: $(tr '\n' ' ' <"$top/build/pg-server-start.log")"
fi
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
