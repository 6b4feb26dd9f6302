#!/usr/bin/env bash
# Installs what is needed, builds, and starts LumbaNet on its embedded
# SQLite database (build/bin/lumba.db, named in build/bin/Quilbet.ini).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/bin/LumbaNet "$@"
