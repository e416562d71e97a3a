#!/usr/bin/env bash
# Writes the JSON Lines traces of every shipped scenario script, of the
# autopilot (all five levels from the menu, default seed and seed 7 with wrong
# choices) and of the monkey (two seeds) into DIR, one file each, so that a
# refactor can be checked with `diff -r before/ after/`.
#   scripts/traces.sh DIR [TRACKSIDE_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/traces.sh DIR [TRACKSIDE_BINARY]}
bin=${2:-build/release/app/trackside}
mkdir -p "$out"
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT

run() {  # name, then the run's options
    local name=$1; shift
    rm -rf "${store:?}"/*
    "$bin" run --quiet --store "$store" --trace "$out/$name.jsonl" "$@" >/dev/null 2>"$out/$name.err" || echo "exit $?" >>"$out/$name.err"
}

for script in content/scripts/*.script; do
    name=$(basename "$script" .script)
    level=$(grep -o -- '--level [0-9]*' "$script" | head -1 | cut -d' ' -f2)
    run "script-$name" --scene "Gameplay 12" --level "${level:-0}" --script "$script"
done
run autopilot --autopilot
run autopilot-wrong --autopilot --seed 7 --wrong-choices 0.5
run monkey-2 --monkey 2 --seconds 300
run monkey-3 --monkey 3 --seconds 300
echo "traces written to $out"
