#!/usr/bin/env bash
# Fails, listing them, when C++ files do not follow .clang-format.
#   scripts/check-format.sh          every .cpp and .h of the repository
#   scripts/check-format.sh FILE...  only those files
# Fix a listed file with `clang-format -i FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
    files=("$@")
else
    # Tracked and new files alike, never the build trees (.gitignore).
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
                         while read -r f; do [[ -e $f ]] && echo "$f"; done)
fi
# One clang-format for all of them; it names each file that differs.
status=0
output=$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
                   <<<"$output" | sort -u)
if ((status != 0 && ${#bad[@]} == 0)); then
    echo "$output" >&2  # clang-format itself failed
    exit 1
fi
if ((${#bad[@]})); then
    echo "not formatted as .clang-format says (fix with clang-format -i):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "format OK: ${#files[@]} files"
