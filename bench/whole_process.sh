#!/usr/bin/env bash
# Whole-process figures of the game (docs/performance.md): fast-forward (game
# time against wall time), start-up from process start to the end of the first
# frame, and peak resident memory, headless and windowed (offscreen). Usage:
#   bench/whole_process.sh [path/to/trackside]      (default: build/release/app/trackside)
# STARTUP_RUNS (default 50) sets how many runs each start-up figure averages.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/app/trackside}
runs=${STARTUP_RUNS:-50}
# The runs' key-value store lives in memory where it can (/dev/shm): a level's
# result is one durable write, two fsync calls, whose time is the disk's.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then work=$(mktemp -d -p /dev/shm); else work=$(mktemp -d); fi
trap 'rm -rf "$work"' EXIT
[ -x "$bin" ] || { echo "whole_process.sh: no executable $bin (build the release preset)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "whole_process.sh: needs GNU time (/usr/bin/time)" >&2; exit 2; }
# Microseconds of wall time, read without starting a process (bash 5).
[ -n "${EPOCHREALTIME:-}" ] || { echo "whole_process.sh: needs bash 5 (EPOCHREALTIME)" >&2; exit 2; }

# A fresh key-value store for each run: every run starts from a new player.
fresh_store() { rm -rf "$work/store" && mkdir "$work/store"; }

total_game=0
total_wall=0

# fast_forward LABEL GAME_SECONDS ARGS...: one quiet run of `trackside run ARGS`
# covering GAME_SECONDS of game time; prints game and wall seconds, their ratio
# and the peak resident memory, and adds them to the totals.
fast_forward() {
    local label=$1 game=$2
    shift 2
    local start end wall
    fresh_store
    start=${EPOCHREALTIME/./}
    if ! /usr/bin/time -f %M -o "$work/rss" "$bin" run --quiet --store "$work/store" "$@" \
        >/dev/null 2>"$work/err"; then
        echo "fast-forward  $label: the run failed:" >&2
        cat "$work/err" >&2
        return 1
    fi
    end=${EPOCHREALTIME/./}
    wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", (e - s) / 1e6 }')
    total_game=$(awk -v a="$total_game" -v b="$game" 'BEGIN { print a + b }')
    total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')
    awk -v l="$label" -v g="$game" -v w="$wall" -v p="$(cat "$work/rss")" \
        'BEGIN { printf "fast-forward  %-38s %7.1f s game %7.3f s wall %6.0fx  peak RSS %5.1f MB\n", l, g, w, g / w, p / 1024 }'
}

# The game time a run covers, from the closing line of its readable log (the
# runs are deterministic, so an untimed run tells it).
game_time() {
    fresh_store
    "$bin" run --store "$work/store" "$@" 2>/dev/null |
        sed -n 's/^run ended.* after \([0-9.]*\) s of game time.*/\1/p'
}

# The time at which a scenario script quits.
quit_time() { awk '$1 == "at" && $3 == "quit" { t = $2 } END { print t }' "$1"; }

# startup LABEL COMMAND...: the mean and the fastest of $runs runs of
# `trackside COMMAND`, from process start to process end.
startup() {
    local label=$1
    shift
    local total=0 best=0 i start t
    for ((i = 0; i < runs; ++i)); do
        fresh_store
        start=${EPOCHREALTIME/./}
        "$bin" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
        t=$((${EPOCHREALTIME/./} - start))
        total=$((total + t))
        if ((best == 0 || t < best)); then best=$t; fi
    done
    awk -v l="$label" -v t="$total" -v n="$runs" -v b="$best" \
        'BEGIN { printf "start-up      %-38s mean %6.2f ms  fastest %6.2f ms  (%d runs)\n", l, t / n / 1e3, b / 1e3, n }'
}

# peak LABEL COMMAND...: the peak resident memory of one run of `trackside COMMAND`.
peak() {
    local label=$1
    shift
    fresh_store
    /usr/bin/time -f %M -o "$work/rss" "$bin" "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; return 1; }
    awk -v l="$label" -v p="$(cat "$work/rss")" 'BEGIN { printf "peak RSS      %-38s %5.1f MB\n", l, p / 1024 }'
}

first=(--seconds 0.001)  # stops after the first frame
quiet=(--quiet --store "$work/store")
startup "process alone (trackside --version)" --version

if grep -q '"Gameplay 12"' content/build_list.json 2>/dev/null; then
    for level in 0 1 2 3 4; do
        script=content/scripts/level$((level + 1)).script
        if [ -f "$script" ]; then
            fast_forward "level $level, its script to the end" "$(quit_time "$script")" \
                --scene "Gameplay 12" --level "$level" --script "$script"
        else
            fast_forward "level $level, driving" 600 --scene "Gameplay 12" --level "$level" \
                --script bench/scripts/drive.script --seconds 600
        fi
    done
    awk -v g="$total_game" -v w="$total_wall" \
        'BEGIN { printf "fast-forward  %-38s %7.1f s game %7.3f s wall %6.0fx\n", "the five levels together", g, w, g / w }'
    fast_forward "autopilot from the boot scene" "$(game_time --autopilot)" --autopilot
    startup "headless: to first frame of the level" run "${quiet[@]}" --scene "Gameplay 12" "${first[@]}"
    startup "headless: boot, menu, Levels(0), level" run "${quiet[@]}" \
        --script bench/scripts/to_level.script
    startup "offscreen: level frame drawn to a PNG" shot --store "$work/store" \
        --scene "Gameplay 12" --at 0 --out "$work/level.png"
    peak "offscreen: level 0, 600 frames drawn" shot --store "$work/store" --scene "Gameplay 12" \
        --level 0 --script content/scripts/level1.script --at 100 --measure 600 \
        --out "$work/level.png"
fi
if [ -f content/build_list.json ]; then
    fast_forward "boot scene, idle in the menu" 3600 --seconds 3600
    startup "headless: to first frame of the boot scene" run "${quiet[@]}" "${first[@]}"
    startup "headless: to first frame of the menu" run "${quiet[@]}" --scene Menu "${first[@]}"
    startup "offscreen: menu frame drawn to a PNG" shot --store "$work/store" --scene Menu --at 0 \
        --out "$work/menu.png"
fi
fast_forward "demo-rail track, driving" 3600 --content content/demo-rail \
    --script bench/scripts/drive.script --seconds 3600
