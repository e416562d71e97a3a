#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy on the C++ files changed
# since a commit, and fails on any finding.
#   scripts/tidy.sh              changes since the previous commit (HEAD~1),
#                                uncommitted and new files included
#   scripts/tidy.sh REF          changes since the merge-base with REF
#                                (scripts/tidy.sh main: a branch's changes)
#   scripts/tidy.sh --all        every file (minutes: about 2 s a file on 2 cores)
# A changed header is checked through its own .cpp. It reads the compile
# commands of the release build (TRACKSIDE_TIDY_BUILD to use another build
# directory), which `cmake --preset release` writes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TRACKSIDE_TIDY_BUILD:-build/release}
jobs=${TRACKSIDE_TIDY_JOBS:-$(nproc)}
built_db=$build/compile_commands.json
[[ -f $built_db ]] || { echo "tidy: $built_db is missing; run cmake --preset release first" >&2; exit 1; }

# The test files are compiled in batches (tests/CMakeLists.txt), so the build's
# compile commands name the batch files only. Each batch file's command is
# given to every test file the batch includes, in a copy of the commands.
dbdir=$(mktemp -d)
trap 'rm -rf "$dbdir"' EXIT
db=$dbdir/compile_commands.json
awk '
    function replaced(text, from, to,    out, i) {
        out = ""
        while ((i = index(text, from)) > 0) {
            out = out substr(text, 1, i - 1) to
            text = substr(text, i + length(from))
        }
        return out text
    }
    /^\[$/ || /^\]$/ { next }
    /^\{$/ { entry = $0 "\n"; file = ""; next }
    /^\},?$/ {
        entries[n++] = entry "}"
        if (file ~ /\/tests\/batches\/[^\/]+\.cpp$/) {
            while ((getline line < file) > 0) {
                if (line !~ /^#include "/) continue
                source = line
                sub(/^#include "/, "", source)
                sub(/"$/, "", source)
                entries[n++] = replaced(entry "}", file, source)
            }
            close(file)
        }
        next
    }
    {
        entry = entry $0 "\n"
        if ($0 ~ /^  "file": "/) { file = $0; sub(/^  "file": "/, "", file); sub(/"$/, "", file) }
    }
    END {
        print "["
        for (i = 0; i < n; i++) printf "%s%s\n", entries[i], (i < n - 1 ? "," : "")
        print "]"
    }
' "$built_db" >"$db"

ref=${1:-HEAD~1}
if [[ $ref == --all ]] || ! git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
    [[ $ref == --all ]] || echo "tidy: no commit $ref: checking every file"
    mapfile -t changed < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
    ref=""
else
    base=$(git merge-base "$ref" HEAD)
    mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
                             git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
fi

# The translation units to check: changed sources, and each changed header's
# own source, when the build compiles them (the browser backend and the fuzz
# targets are not in the release build).
files=()
for f in "${changed[@]}"; do
    [[ $f == *.h ]] && f=${f%.h}.cpp
    [[ -f $f ]] && grep -qF "\"file\": \"$PWD/$f\"" "$db" && files+=("$f")
done
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | sed '/^$/d')
if ((${#files[@]} == 0)); then
    echo "tidy OK: no changed C++ file${ref:+ since $ref}"
    exit 0
fi

log=$dbdir/log
status=0
printf '%s\n' "${files[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy -p "$dbdir" --quiet >"$log" 2>&1 || status=$?
# clang-tidy counts the warnings of system headers it suppresses; only findings matter.
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
    "$log" || true
# A configuration clang-tidy cannot read makes it fall back to its defaults.
grep -q '^Error parsing' "$log" && status=1
if ((status != 0)); then
    echo "tidy: findings above (.clang-tidy; fix them, or say in the code why not with NOLINT(check))" >&2
    exit 1
fi
echo "tidy OK: ${#files[@]} files${ref:+ changed since $ref}"
