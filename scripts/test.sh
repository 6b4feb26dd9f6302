#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on SQLite and on a
# throwaway PostgreSQL server. Ends with the sum of the tests' own times and
# the wall time of the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
source scripts/pg-throwaway.sh
log=$(mktemp /tmp/lumba-ctest.XXXXXX)
start=$(date +%s.%N)
status=0
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600 | tee "$log" || status=$?
end=$(date +%s.%N)
# CTest ends every test's line with its time: "... Passed    3.21 sec".
awk -v start="$start" -v end="$end" '
  / Test +#[0-9]+: / && $(NF) == "sec" { sum += $(NF-1); n++ }
  END { printf "\n%d tests: sum of test times %.1f s, wall time %.1f s\n", n, sum, end - start }' "$log"
rm -f "$log"
exit "$status"
