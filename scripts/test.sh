#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything, runs
# clang-tidy on the files the last commit changed, and runs every test: once
# in a release build (warnings as errors), then the browser build and its tests in
# headless Chromium (docs/web.md), once under AddressSanitizer and
# UndefinedBehaviorSanitizer with leak detection; then a short run of each
# fuzz target (docs/reliability.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)

echo "== format (.clang-format)"
scripts/check-format.sh

echo "== release build"
cmake --preset release >/dev/null
echo "== clang-tidy on the files changed since the previous commit (.clang-tidy)"
TRACKSIDE_TIDY_JOBS="$jobs" scripts/tidy.sh
cmake --build --preset release -j "$jobs"
echo "== content check"
build/release/app/trackside check-content
echo "== tests (release)"
ctest --preset release -j "$jobs"

echo "== browser build and its tests in headless Chromium (docs/web.md)"
TRACKSIDE_WEB_JOBS="$jobs" scripts/web.sh test

echo "== sanitizer build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
echo "== tests (address + undefined behaviour sanitizers)"
ctest --preset asan -j "$jobs"

echo "== fuzz targets (${TRACKSIDE_FUZZ_SECONDS:-25} s each)"
scripts/fuzz.sh "${TRACKSIDE_FUZZ_SECONDS:-25}"
