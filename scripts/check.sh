#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make check`: every check of the project, one stage after the other, each
# timed; the first that fails ends the run. The table of times is printed at
# the end, also after a failure. The variables of the Makefile (BUILD, JOBS,
# CMAKE_FLAGS, FUZZ_SECONDS, ...) are passed on to the stages.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
make_=(make --no-print-directory)
flags="${CMAKE_FLAGS} -DMD_BENCH=OFF"

names=()
seconds=()
report() {
  echo
  echo "make check, seconds per stage:"
  local total=0
  for i in "${!names[@]}"; do
    printf '  %-10s %5d\n' "${names[$i]}" "${seconds[$i]}"
    total=$((total + seconds[i]))
  done
  printf '  %-10s %5d (%d min %d s)\n' total "$total" $((total / 60)) $((total % 60))
}

stage() {
  local name=$1
  shift
  echo "== $name"
  local start=$SECONDS
  "$@"
  local status=$?
  names+=("$name")
  seconds+=($((SECONDS - start)))
  if [ $status -ne 0 ]; then
    report
    echo "make check: the stage \"$name\" failed" >&2
    exit $status
  fi
}

stage deps "${make_[@]}" check-deps
stage format "${make_[@]}" format licences
# -k: both checks report, even when the first fails.
stage rules "${make_[@]}" -k layers names
stage build "${make_[@]}" build CMAKE_FLAGS="$flags"
stage fuzz "${make_[@]}" fuzz
stage sanitize "${make_[@]}" sanitize
stage tidy scripts/check-tidy.sh "${BUILD:-build}"
stage tsan "${make_[@]}" tsan
stage ctest ctest --test-dir "${BUILD:-build}" --output-on-failure --timeout 600 -j"${JOBS:-$(nproc)}"
report
