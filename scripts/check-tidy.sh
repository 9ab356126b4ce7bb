#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every source file of src/ with the
# compile commands of BUILD_DIR; fails on any finding. Usage: check-tidy.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy check: $build/compile_commands.json is missing; build first (make build)" >&2
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
# Only the project's own sources: generated files in the build folder are not ours.
# A finding fails run-clang-tidy; an unreadable .clang-tidy does not, so any
# error line in the log counts too.
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/src/" > "$build/clang-tidy.log" 2>&1 ||
  grep -q "error:" "$build/clang-tidy.log"; then
  grep -E "(warning|error):" "$build/clang-tidy.log" | sed 's/\x1b\[[0-9;]*m//g' >&2 || cat "$build/clang-tidy.log" >&2
  echo "tidy check: findings above (.clang-tidy says which checks run and why some do not)" >&2
  exit 1
fi
echo "tidy check: no findings"
