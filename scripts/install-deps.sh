#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing.
# Uses sudo when not run as root. Nothing else is downloaded.
set -euo pipefail

# clang and its runtime libraries build and run the libFuzzer targets (scripts/fuzz.sh);
# emscripten builds the browser build and chromium runs its tests (scripts/web.sh);
# clang-format and clang-tidy check the code (scripts/check-format.sh, scripts/tidy.sh).
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
          clang-format clang-tidy
          libsdl2-dev libstb-dev zlib1g-dev libgl-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
          fonts-dejavu-core emscripten chromium)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js and npm install the browser tests' driver (web-tests/); a machine
# that has them from elsewhere keeps its own.
command -v npm >/dev/null || missing+=(nodejs npm)

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
