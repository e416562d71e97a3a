#!/usr/bin/env bash
# The installed game plays from any folder: installs the build into a fresh
# prefix, then plays 12 seconds headless from a folder outside it, with a
# store of its own, and checks the run found the installed content.
# Usage: install_test.sh CMAKE BUILD_DIR WORK_DIR
set -euo pipefail
cmake=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work/elsewhere"
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log"
for file in bin/trackside share/trackside/content/build_list.json \
            share/trackside/content/fonts/DejaVuSans-Bold.ttf share/trackside/content/fonts/LICENSE \
            share/trackside/content/fonts/DejaVuSans-Bold.atlas; do
  [[ -e "$work/prefix/$file" ]] || { echo "not installed: $file" >&2; exit 1; }
done
cd "$work/elsewhere"
"$work/prefix/bin/trackside" run --seconds 12 --store "$work/store" --trace "$work/trace.jsonl" \
  >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }
# The boot scene plays on into the menu within those 12 seconds.
grep -q '"Menu"' "$work/trace.jsonl" || { echo "no Menu scene in the trace" >&2; cat "$work/run.log" >&2; exit 1; }
echo "installed game played 12 s from $PWD"
