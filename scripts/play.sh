#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it from the boot scene.
# Arguments are passed to the game (see `trackside --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target trackside
exec build/release/app/trackside "$@"
