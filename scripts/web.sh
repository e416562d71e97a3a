#!/usr/bin/env bash
# The browser build (docs/web.md).
#
#   scripts/web.sh build                  builds the page into build/web/page/
#   scripts/web.sh serve [--host H] [--port P]
#                                         builds it, then serves it (default 127.0.0.1:8000)
#   scripts/web.sh test                   builds it, then runs the tests in headless Chromium
#   scripts/web.sh measure [load] [frames] [start]
#                                         builds it, then measures the first visit's load,
#                                         the busiest views' frame times and the start
#
# Needs Debian's emscripten (scripts/install-deps.sh installs it); the tests
# also need chromium and npm. Set TRACKSIDE_WEB_JOBS to limit the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

export NODE_PATH=/usr/share/nodejs
page_dir=build/web/page

usage() {
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
}

build() {
    if ! command -v emcc >/dev/null; then
        echo "web.sh: emcc not found: install Debian's emscripten (scripts/install-deps.sh)" >&2
        exit 1
    fi
    cmake --preset web >/dev/null
    cmake --build --preset web -j "${TRACKSIDE_WEB_JOBS:-$(nproc)}"
    echo "web.sh: the page is in $page_dir/"
}

serve() {
    local host=127.0.0.1 port=8000
    while [ $# -gt 0 ]; do
        case "$1" in
            --host) host="${2:?--host needs an address}"; shift 2 ;;
            --port) port="${2:?--port needs a number}"; shift 2 ;;
            *) echo "web.sh serve: unknown option $1" >&2; usage ;;
        esac
    done
    build
    echo "web.sh: serving http://$host:$port/ (Ctrl+C stops)"
    exec node web-tests/lib/server.mjs "$page_dir" "$host" "$port"
}

# Installs web-tests/ (playwright-core) as package-lock.json pins it.
install_tests() {
    if ! command -v npm >/dev/null; then
        echo "web.sh: npm not found: install nodejs and npm (scripts/install-deps.sh)" >&2
        exit 1
    fi
    (
        cd web-tests
        # The installed packages follow package-lock.json exactly.
        if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.trackside-lock; then
            npm ci --no-audit --no-fund
            cp package-lock.json node_modules/.trackside-lock
        fi
    )
}

run_tests() {
    build
    install_tests
    (cd web-tests && npm test)
}

measure() {
    build
    install_tests
    node web-tests/measure.mjs "$@"
}

case "${1:-}" in
    build) build ;;
    serve) shift; serve "$@" ;;
    test) run_tests ;;
    measure) shift; measure "$@" ;;
    *) usage ;;
esac
