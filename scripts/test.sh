#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on SQLite and on a
# throwaway PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
source scripts/pg-throwaway.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
