#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make check`: every check of the project, each stage timed; the first that
# fails ends the run. The table of times is printed at the end, also after a
# failure. The variables of the Makefile (BUILD, JOBS, CMAKE_FLAGS,
# FUZZ_SECONDS, ...) are passed on to the stages.
#
# CTest spends most of its time waiting on real-time tests (links, reconnects,
# the desktop program on a virtual display), so the stages that only compute
# run beside it, one after the other at the lowest priority so that the timed
# tests keep the processor they ask for: the fuzz build with its fuzzers and
# sanitizers, clang-tidy and ThreadSanitizer.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
make_=(make --no-print-directory)
flags="${CMAKE_FLAGS} -DMD_BENCH=OFF"
build=${BUILD:-build}
cores=${JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Every stage, in CTest's company or not, adds "name seconds" to one file as
# it ends; the table is read from it.
times="$logs/times"
report() {
  echo
  echo "make check, seconds per stage:"
  if [ -f "$times" ]; then
    while read -r name time; do
      printf '  %-10s %5d\n' "$name" "$time"
    done <"$times"
  fi
  local total=$((SECONDS - check_start))
  printf '  %-10s %5d (%d min %d s, stages beside CTest included)\n' total "$total" \
    $((total / 60)) $((total % 60))
}

# Runs one stage and notes its time. Returns its status.
timed() {
  local name=$1
  shift
  echo "== $name"
  local start=$SECONDS
  "$@"
  local status=$?
  echo "$name $((SECONDS - start))" >>"$times"
  return $status
}

stage() {
  local name=$1
  if ! timed "$@"; then
    report
    echo "make check: the stage \"$name\" failed" >&2
    exit 1
  fi
}

check_start=$SECONDS
stage deps "${make_[@]}" check-deps
stage format "${make_[@]}" format licences
# -k: both checks report, even when the first fails.
stage rules "${make_[@]}" -k layers names
stage build "${make_[@]}" build CMAKE_FLAGS="$flags"

# The stages beside CTest write their output to a file, shown once CTest is done.
(
  renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
  timed fuzz "${make_[@]}" fuzz &&
    timed sanitize "${make_[@]}" sanitize &&
    timed tidy scripts/check-tidy.sh "$build" &&
    timed tsan "${make_[@]}" tsan
) >"$logs/beside.log" 2>&1 </dev/null &
beside_pid=$!

run_ctest() {
  ctest --test-dir "$build" --output-on-failure --timeout 600 -j"$cores" 2>&1 |
    tee "$logs/ctest.log"
  return "${PIPESTATUS[0]}"
}
timed ctest run_ctest
ctest_status=$?
wait "$beside_pid"
beside_status=$?

echo
echo "== the stages beside CTest"
cat "$logs/beside.log"
# CTest's summary again, below the other stages' output.
echo
echo "== CTest"
sed -n '/tests passed/,$p' "$logs/ctest.log"
report
if [ "$beside_status" -ne 0 ]; then
  echo "make check: a stage beside CTest failed (its output is above)" >&2
  exit 1
fi
if [ "$ctest_status" -ne 0 ]; then
  echo "make check: the stage \"ctest\" failed" >&2
  exit 1
fi
