#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it from the boot scene.
# Arguments are passed to the game (see `trackside --help`). The build shows
# one progress line; its whole output is kept in build/play-build.log and
# shown when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p build
log=build/play-build.log

fail() {
    printf '\n%s; its output:\n' "$1" >&2
    cat "$log" >&2
    exit 1
}

cmake --preset release >"$log" 2>&1 || fail "configuring the build failed"
tty=false
[ -t 1 ] && tty=true
$tty || echo "building the game (output in $log)"
set +e
cmake --build --preset release --target trackside 2>&1 | tee -a "$log" | while IFS= read -r line; do
    # Ninja's lines start with [done/total].
    if $tty && [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        printf '\rbuilding the game: %s of %s steps' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
done
status=${PIPESTATUS[0]}
set -e
$tty && printf '\r\033[K'
[ "$status" -eq 0 ] || fail "the build failed"
exec build/release/app/trackside "$@"
