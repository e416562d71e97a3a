#!/usr/bin/env bash
# Whole-process figures of the headless game (docs/performance.md): fast-forward
# (game time against wall time), start-up from process start to the end of the
# first frame, and peak resident memory. Usage:
#   bench/whole_process.sh [path/to/trackside]      (default: build/release/app/trackside)
# STARTUP_RUNS (default 50) sets how many runs each start-up figure averages.
# AUTOPILOT names a scenario script that plays the levels from the boot scene;
# with it the fast-forward also runs the whole game from the boot scene.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/app/trackside}
runs=${STARTUP_RUNS:-50}
store=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$store" "$log" "$log.rss"' EXIT
[ -x "$bin" ] || { echo "whole_process.sh: no executable $bin (build the release preset)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "whole_process.sh: needs GNU time (/usr/bin/time)" >&2; exit 2; }

# Microseconds of wall time, read without starting a process (bash 5).
[ -n "${EPOCHREALTIME:-}" ] || { echo "whole_process.sh: needs bash 5 (EPOCHREALTIME)" >&2; exit 2; }

# fast_forward LABEL ARGS...: one run; prints game seconds, wall seconds, their
# ratio and the peak resident memory. The readable log goes to a file, whose
# last line gives the game time run.
fast_forward() {
    local label=$1
    shift
    local start end peak game wall
    start=${EPOCHREALTIME/./}
    /usr/bin/time -f %M -o "$log.rss" "$bin" run --store "$store" "$@" >"$log"
    end=${EPOCHREALTIME/./}
    peak=$(cat "$log.rss")
    game=$(sed -n 's/^run ended.* after \([0-9.]*\) s of game time.*/\1/p' "$log" | tail -1)
    wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e6 }')
    awk -v l="$label" -v g="$game" -v w="$wall" -v p="$peak" \
        'BEGIN { printf "fast-forward  %-34s %9.1f s game %8.3f s wall %9.0fx  peak RSS %6.1f MB\n", l, g, w, g / w, p / 1024 }'
}

# startup LABEL ARGS...: the mean and the fastest of $runs runs that stop after
# their first frame, from process start to process end. "baseline" times
# `trackside --version` instead: starting and ending the process alone.
startup() {
    local label=$1
    shift
    local total=0 best=0 i start t
    for ((i = 0; i < runs; ++i)); do
        start=${EPOCHREALTIME/./}
        if [ "$label" = "baseline (trackside --version)" ]; then
            "$bin" --version >/dev/null
        else
            "$bin" run --quiet --no-ads --store "$store" --seconds 0.001 "$@" >/dev/null
        fi
        t=$((${EPOCHREALTIME/./} - start))
        total=$((total + t))
        if ((best == 0 || t < best)); then best=$t; fi
    done
    awk -v l="$label" -v t="$total" -v n="$runs" -v b="$best" \
        'BEGIN { printf "start-up      %-34s mean %6.2f ms  fastest %6.2f ms  (%d runs)\n", l, t / n / 1e3, b / 1e3, n }'
}

drive=bench/scripts/drive.script
startup "baseline (trackside --version)"
if grep -q '"Gameplay 12"' content/build_list.json 2>/dev/null; then
    for level in 0 1 2 3 4; do
        fast_forward "level $level, driving, 600 s" --scene "Gameplay 12" --level "$level" \
            --script "$drive" --seconds 600
    done
    startup "to first frame of the level" --scene "Gameplay 12"
fi
if [ -n "${AUTOPILOT:-}" ]; then
    fast_forward "boot scene, autopilot" --script "$AUTOPILOT" --seconds 36000
fi
if [ -f content/build_list.json ]; then
    fast_forward "boot scene, idle in the menu, 3600 s" --seconds 3600
    startup "to first frame of the boot scene"
    startup "to first frame of the menu" --scene Menu
fi
fast_forward "demo-rail track, driving, 3600 s" --content content/demo-rail --script "$drive" \
    --seconds 3600
startup "to first frame of content/demo" --content content/demo
