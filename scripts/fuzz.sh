#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang with address and undefined behaviour
# sanitizers) and runs each one for SECONDS (default 60) on a copy of its seed corpus, taken
# from the shipped files at run time. Fails on any crash, leak, time-out or broken check.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: fuzz_content fuzz_store fuzz_script fuzz_font_atlas
# FUZZ_BUILD_DIR sets the build folder (default build/fuzz). Findings are saved under
# <build folder>/findings/, each run's full log under <build folder>/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_content fuzz_store fuzz_script fuzz_font_atlas)
build=${FUZZ_BUILD_DIR:-build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

# The seed files of a target, one path a line.
seeds() {
    case "$1" in
        fuzz_content) find content tests/platform/fixtures/content -name '*.json' -type f ;;
        fuzz_script) find content tests fuzz/corpus/script -name '*.script' -type f ;;
        fuzz_store) find fuzz/corpus/store -type f ;;
        fuzz_font_atlas) find fuzz/corpus/font_atlas -type f ;;
        *) echo "unknown fuzz target $1" >&2; return 1 ;;
    esac
}

# Extra options of a target: its dictionary and input size.
options() {
    case "$1" in
        fuzz_content) echo "-dict=fuzz/content.dict -max_len=65536" ;;
        fuzz_script) echo "-dict=fuzz/script.dict -max_len=4096" ;;
        fuzz_store) echo "-max_len=8192" ;;
        fuzz_font_atlas) echo "-max_len=8192" ;;
    esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings" "$build/logs"
failed=0
for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    count=0
    while IFS= read -r file; do
        count=$((count + 1))
        cp "$file" "$corpus/seed-$count-$(basename "$file")"
    done < <(seeds "$target")
    log="$build/logs/$target.log"
    echo "== $target: $seconds s from $count seed files"
    # shellcheck disable=SC2046
    if "$build/fuzz/$target" $(options "$target") -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$target: no finding in ${runs:-?} executions ($seconds s)"
    else
        failed=1
        echo "$target: FINDING (full log: $log; input saved under $build/findings/)"
        grep -v -E '^#[0-9]+' "$log" | tail -40
    fi
done
exit $failed
