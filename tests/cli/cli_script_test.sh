#!/usr/bin/env bash
# End to end through the real quarvel-cli: set up a data directory, add a
# company, load two years from files, rate them and compare with values
# computed by hand; then check that refused files change nothing.
# Usage: cli_script_test.sh QUARVEL_CLI DATA_FILES_DIRECTORY
set -u
cli="$1"
files="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# shellcheck source=script_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_checks.sh"

check "setup" exits 0 "$cli" --data "$data" setup
code="$("$cli" --data "$data" company add "Officine Rossi S.r.l." --year 2006 --city Torino 2>/dev/null)"
check "the new company takes slot 002" [ "$code" = "002" ]
list="$("$cli" --data "$data" company list --json)"
check "company list" contains "$list" '{"code":"002","name":"Officine Rossi S.r.l."}'

check "2006 loads" exits 0 "$cli" --data "$data" balance set 002 2006 "$files/bilancio_2006.txt"
check "2007 loads" exits 0 "$cli" --data "$data" balance set 002 2007 "$files/bilancio_2007.txt"
shown="$("$cli" --data "$data" balance show 002 2007 --json)"
check "totals computed" contains "$shown" '"4":"520000.7500"'
check "decimal point read" contains "$shown" '"20":"120000.2500"'

rating="$("$cli" --data "$data" rate 002 --year 2007 --previous 1 --json)"
check "rate exits 0" [ "$?" -eq 0 ]
check "years" contains "$rating" '{"years":[2006,2007],'
check "indicator 1" contains "$rating" '{"index":1,"included":true,"values":["1.0000","1.3158"],"mean_deviation":"15.7900","grade":"C - Medio alta","score":"0.5790"}'
check "indicator 9 reversed" contains "$rating" '"values":["0.3750","0.3556"],"mean_deviation":"-10.6970","grade":"E - Medio bassa","score":"0.4465"'
check "indicator 10" contains "$rating" '"mean_deviation":"-74.1700","grade":"G - Molto bassa","score":"0.1291"'
check "indicator 14" contains "$rating" '"values":["10.0000","10.0000"],"mean_deviation":"566.6667","grade":"A - Molto alta","score":"1.0000"'
check "class" contains "$rating" '"class":"C","score":"65.45","sp":"A+  A  A-","description":"Qualità medio-alta.\rAzienda con una buona'

before="$("$cli" --data "$data" balance show 002 2007 --json)"
bad="$data/bad.txt"
for content in $'4;1000' $'7;10\n8;20\n7;30' $'7;12a' $'7;1.000,50' $'999;5' $'7 10'; do
  printf '%s\n' "$content" >"$bad"
  check "refused file: $content" exits 1 "$cli" --data "$data" balance set 002 2007 "$bad"
done
check "a gap in the years is refused" exits 1 "$cli" --data "$data" balance set 002 2009 "$files/bilancio_2006.txt"
after="$("$cli" --data "$data" balance show 002 2007 --json)"
check "refused files changed nothing" [ "$before" = "$after" ]
check "no 2009 stored" exits 1 "$cli" --data "$data" balance show 002 2009

# Simulations: saved with an altered amount, shown, copied, deleted.
check "simulation saved" exits 0 "$cli" --data "$data" simulation save 002 "Più cassa" --year 2007 --previous 1 --set 2007:7=150000.5
shown="$("$cli" --data "$data" simulation show 002 "Più cassa" --json)"
check "the altered amount is kept" contains "$shown" '"7":"150000.5000"'
check "with its rating" contains "$shown" '"class":"'
check "simulation copied" exits 0 "$cli" --data "$data" simulation copy 002 "Più cassa" "Copia"
check "simulation deleted" exits 0 "$cli" --data "$data" simulation delete 002 "Più cassa"
check "only the copy is left" [ "$("$cli" --data "$data" simulation list 002)" = "Copia" ]

check "usage error" exits 2 "$cli" --data "$data" rate 002
check "unknown company" exits 1 "$cli" --data "$data" rate 042 --year 2007

finish
