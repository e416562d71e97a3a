#!/usr/bin/env bash
# The first frame (docs/performance.md, "The first frame"), two builds timed
# alternately in one session so that the machine's load falls on both alike:
# from process start to process end of the offscreen shot of the menu and of
# the level (PNG written), and, where DISPLAY is set (Xvfb will do), of the
# first menu frame in a window; for a build that has --stamp-first-frame,
# also from process start to the first frame drawn (its GL work finished).
# Usage:
#   bench/first_frame.sh OLD_TRACKSIDE NEW_TRACKSIDE
# RUNS (default 20) sets the runs of each; CPUS (default 10-13) the cores
# each run is pinned to with taskset.
set -euo pipefail
[ $# -eq 2 ] || { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
old=$1 new=$2 runs=${RUNS:-20} cpus=${CPUS:-10-13}
for bin in "$old" "$new"; do
    [ -x "$bin" ] || { echo "first_frame.sh: no executable $bin" >&2; exit 2; }
done
[ -n "${EPOCHREALTIME:-}" ] || { echo "first_frame.sh: needs bash 5 (EPOCHREALTIME)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A stamps
for bin in "$old" "$new"; do
    stamps[$bin]=$("$bin" --help | grep -q -- --stamp-first-frame && echo --stamp-first-frame || true)
done

# once BIN ARGS...: microseconds of wall time of one run to its end, and to
# its first frame drawn (0 when the build cannot say).
once() {
    local bin=$1 start end first=0 stamp
    shift
    start=${EPOCHREALTIME/./}
    taskset -c "$cpus" "$bin" "$@" ${stamps[$bin]} >/dev/null 2>"$work/err" || {
        echo "first_frame.sh: $bin $* failed:" >&2
        cat "$work/err" >&2
        exit 1
    }
    end=${EPOCHREALTIME/./}
    stamp=$(sed -n 's/^first frame drawn: realtime \([0-9]*\)\.\([0-9]*\) s.*/\1\2/p' "$work/err")
    [ -n "$stamp" ] && first=$((stamp - start))
    echo "$((end - start)) $first"
}

# figure LABEL ARGS...: two warm-up runs each, then RUNS alternating pairs.
figure() {
    local label=$1 i
    shift
    for i in 1 2; do once "$old" "$@" >/dev/null; once "$new" "$@" >/dev/null; done
    : >"$work/old" && : >"$work/new"
    for ((i = 0; i < runs; i++)); do
        once "$old" "$@" >>"$work/old"
        once "$new" "$@" >>"$work/new"
    done
    for which in old new; do
        {
            sort -n "$work/$which" | awk -v label="$label" -v which="$which" '
                { v[NR] = $1 / 1000; s += v[NR]; q += v[NR] * v[NR] }
                END { m = s / NR; sd = sqrt((q - NR * m * m) / (NR - 1));
                      printf "%-26s %s  to the end: mean %6.1f ms ± %5.1f, median %6.1f, fastest %6.1f",
                             label, which, m, sd, v[int((NR + 1) / 2)], v[1] }'
            sort -n -k2,2 "$work/$which" | awk '
                { f[NR] = $2 / 1000 }
                END { if (f[1] > 0)
                          printf "; first frame drawn: median %6.1f, fastest %6.1f",
                                 f[int((NR + 1) / 2)], f[1]
                      printf "\n" }'
        }
    done
}

figure "shot, menu" shot --scene Menu --at 0 --out "$work/menu.png"
figure "shot, level" shot --scene "Gameplay 12" --at 0 --out "$work/level.png"
if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$work/store"
    figure "window, first menu frame" --scene Menu --seconds 0.001 --no-ads --store "$work/store"
else
    echo "window, first menu frame: DISPLAY is not set (Xvfb :77 & DISPLAY=:77 ...)"
fi
