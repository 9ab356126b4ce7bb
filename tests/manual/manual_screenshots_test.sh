#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the screenshot tour into a scratch folder: every window it pictures
# must still open, and the manual's pictures must be exactly the tour's ones
# (each taken, each in the manual's images folder and shown by some page).
# Usage: manual_screenshots_test.sh TOUR_PROGRAM MANUAL_SOURCES FIXTURES
set -euo pipefail
tour=${1:?tour program}
sources=${2:?manual sources}
fixtures=${3:?fixture folder}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() { echo "screenshots: $*" >&2; status=1; }

"$tour" "$out" "$fixtures"

taken=$(cd "$out" && ls -1 *.png | sort)
[ -n "$taken" ] || fail "the tour took no pictures"
for picture in $taken; do
  [ "$(head -c 8 "$out/$picture" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "$picture is not a PNG file"
  [ -f "$sources/images/$picture" ] ||
    fail "images/$picture is not in the manual (make screenshots adds it)"
  grep -q "images/$picture" "$sources"/*.md || fail "no page of the manual shows $picture"
done
shown=$(grep -ohE 'images/[A-Za-z0-9_.-]+\.png' "$sources"/*.md | sed 's|images/||' | sort -u)
for picture in $shown; do
  grep -qx "$picture" <<< "$taken" || fail "the manual shows $picture, which the tour does not take"
done
for picture in "$sources"/images/*.png; do
  [ -e "$picture" ] || continue
  grep -qx "$(basename "$picture")" <<< "$taken" ||
    fail "images/$(basename "$picture") is not taken by the tour any more"
done
exit $status
