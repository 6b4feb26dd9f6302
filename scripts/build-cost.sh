#!/usr/bin/env bash
# Measures what a cold build costs: from an empty build folder, with the
# compiler cache off, it configures and builds (a) the three programs only,
# as scripts/run.sh does, and (b) everything, as scripts/test.sh does, and
# prints for each the wall time and the CPU seconds (user and system) of
# every process the build ran: compilers, linkers, moc, uic and the rest.
# CPU seconds are the figure to hold; wall time depends on the cores and on
# what else the machine does. The slowest steps come from ninja's log.
#
#   bash scripts/build-cost.sh [build folder]     (default: build-cost/)
#
# The folder is emptied first and left behind with the whole build, so that
# its size can be read; CI runs this only when LUMBA_BUILD_COST=1.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-cost}
jobs=${LUMBA_BUILD_JOBS:-$(nproc)}
export CCACHE_DISABLE=1

# Runs a command, its output to the log, and prints its label, wall time and
# the CPU seconds of it and all its descendants (the kernel adds a finished
# child's times to the parent that waits for it: compilers to ninja, ninja
# to cmake).
measure() {
  local label=$1 times
  shift
  times=$( { TIMEFORMAT="%R %U %S"; time "$@" >>"$log" 2>&1; } 2>&1 ) \
    || { tail -n 50 "$log" >&2; echo "error: $label failed (log: $log)" >&2; exit 1; }
  read -r wall user sys <<<"$times"
  last_wall=$wall
  last_cpu=$(echo "$user + $sys" | bc)
  printf '%-26s wall %7.1f s   CPU %8.1f s (user %.1f, system %.1f)\n' \
    "$label" "$wall" "$(echo "$user + $sys" | bc)" "$user" "$sys" | tee -a "$summary"
}

slowest() {
  # .ninja_log: start and end (ms), mtime, output, hash; the twenty slowest
  # steps of the last build into the folder
  echo "== $1: the slowest steps (wall, $jobs at once)"
  # (awk stops the list rather than head: a reader that quits early would
  # end the script through pipefail)
  awk -F'\t' 'NR > 1 { printf "%8.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" \
    | sort -rn | awk 'NR <= 20'
}

build() {
  cmake --build "$dir" -j"$jobs" "$@"
}

rm -rf "$dir"
log=$(mktemp /tmp/lumba-build-cost.XXXXXX)
summary=$(mktemp /tmp/lumba-build-cost.XXXXXX)
trap 'rm -f "$summary"' EXIT
measure "configure" cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
measure "(a) the three programs" build --target lumba_programs
a_wall=$last_wall a_cpu=$last_cpu
slowest "(a) the three programs"
measure "(b) the rest" build
slowest "(b) the rest"
echo
echo "Cold build, cache off, $jobs jobs on $(nproc) cores (log: $log):"
cat "$summary"
printf '%-26s wall %7.1f s   CPU %8.1f s\n' "everything = (a) + (b)" \
  "$(echo "$a_wall + $last_wall" | bc)" "$(echo "$a_cpu + $last_cpu" | bc)"
echo "build folder: $(du -sh "$dir" | cut -f1) (bin/: $(du -sh "$dir/bin" | cut -f1))"
