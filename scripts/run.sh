#!/usr/bin/env bash
# Installs what is needed, builds the three programs (not the tests and
# benchmarks), and starts one, LumbaNet unless another is named
# (`bash scripts/run.sh Tarnoc`, `bash scripts/run.sh Selvarn`), on its
# embedded SQLite database (build/bin/lumba.db, named in build/bin/Quilbet.ini).
set -euo pipefail
cd "$(dirname "$0")/.."
program=LumbaNet
case "${1:-}" in
  LumbaNet|Tarnoc|Selvarn) program=$1; shift ;;
esac
bash scripts/install-deps.sh
bash scripts/build.sh lumba_programs
exec "./build/bin/$program" "$@"
