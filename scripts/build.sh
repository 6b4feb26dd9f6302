#!/usr/bin/env bash
# Configures and builds into build/: everything, or the targets named
# (`bash scripts/build.sh lumba_programs` builds the three programs only).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --build build -j"$(nproc)" "${targets[@]}"
