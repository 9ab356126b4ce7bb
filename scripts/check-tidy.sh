#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (.clang-tidy) over the sources of src/ with the compile
# commands of BUILD_DIR; fails on any finding. A source found clean before,
# with the same content, includes, compile command, configuration and
# clang-tidy, is not checked again (scripts/tidy-cache.py keeps what was clean
# outside the checkout; MD_TIDY_CACHE moves it, an empty folder starts over).
# Usage: check-tidy.sh BUILD_DIR (JOBS=n: n sources at a time, else one per core)
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# clang-tidy 22 leaves the system headers (Qt, the standard library) out of
# its matching, which makes it about three times faster than older ones.
tidy=${MD_CLANG_TIDY:-clang-tidy-22}
run_tidy=${MD_RUN_CLANG_TIDY:-run-clang-tidy-22}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy check: $build/compile_commands.json is missing; build first (make build)" >&2
  exit 1
fi
cache=("$root/scripts/tidy-cache.py" "$build" "$tidy")
mapfile -t stale < <(python3 "${cache[@]}" stale)
total=$(find "$root/src" -name '*.cpp' | wc -l)
if [ ${#stale[@]} -eq 0 ]; then
  echo "tidy check: no findings (all $total sources unchanged since they were found clean)"
  exit 0
fi
echo "tidy check: ${#stale[@]} of $total sources to look at"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# A finding fails run-clang-tidy; an unreadable .clang-tidy does not, so any
# error line in the log counts too. The sources are passed as exact paths.
pattern=$(printf '%s\n' "${stale[@]}" | sed 's/[.[\*^$()+?{|]/\\&/g; s/^/^/; s/$/$/' | paste -sd'|')
if ! "$run_tidy" -clang-tidy-binary "$(command -v "$tidy")" -p "$build" -j "$jobs" -quiet \
  "$pattern" > "$build/clang-tidy.log" 2>&1 || grep -q "error:" "$build/clang-tidy.log"; then
  grep -E "(warning|error):" "$build/clang-tidy.log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2 ||
    cat "$build/clang-tidy.log" >&2
  echo "tidy check: findings above (.clang-tidy says which checks run and why some do not)" >&2
  exit 1
fi
python3 "${cache[@]}" clean "${stale[@]}"
echo "tidy check: no findings"
