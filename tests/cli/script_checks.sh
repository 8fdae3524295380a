# The checks the command-line script tests share; sourced, not run.
passed=0
failed=0

check() {  # description, command...
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
  fi
}
contains() { grep -qF -- "$2" <<<"$1"; }
lacks() { ! grep -qF -- "$2" <<<"$1"; }
exits() {  # expected status, command...
  local expected="$1"
  shift
  "$@" >/dev/null 2>&1
  [ "$?" -eq "$expected" ]
}
# Two processes each creating `count` companies at once through the script's
# own `q` (quarvel-cli on its data location); checks that every creation was
# acknowledged.
race_company_creation() {  # count
  add_many() {  # count prefix
    local failures=0
    for i in $(seq 1 "$1"); do
      q company add "$2 $i" --year 2006 >/dev/null 2>&1 || failures=$((failures + 1))
    done
    return "$failures"
  }
  add_many "$1" "Prima" &
  local first=$!
  add_many "$1" "Seconda" &
  local second=$!
  wait "$first"
  local first_failures=$?
  wait "$second"
  local second_failures=$?
  check "race: every creation was acknowledged" [ "$first_failures" -eq 0 ] && [ "$second_failures" -eq 0 ]
}
# Prints the closing line ctest and CI read, and fails when a check did.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
