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
# Prints the closing line ctest and CI read, and fails when a check did.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
