#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the built manual: every page has a title, every link and picture
# inside it leads to a file of the manual, and every page can be reached from
# the contents page. Links to the web are not followed (the test runs offline).
# Usage: manual_links_test.sh MANUAL_DIR
set -euo pipefail
manual=${1:?manual directory}
status=0
fail() { echo "manual: $*" >&2; status=1; }

[ -f "$manual/index.html" ] || { fail "index.html is missing"; exit 1; }
pages=("$manual"/*.html)
[ "${#pages[@]}" -ge 2 ] || fail "only ${#pages[@]} page(s)"

declare -A reached=([index.html]=1)
for page in "${pages[@]}"; do
  name=$(basename "$page")
  grep -q '<title>[^<]' "$page" || fail "$name has no title"
  while IFS= read -r target; do
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
      '') fail "$name has an empty link"; continue ;;
    esac
    file=${target%%#*}
    [ -n "$file" ] || continue  # a link within the page
    if [ ! -f "$manual/$file" ]; then
      fail "$name links to $target, which does not exist"
    elif [ "$name" = index.html ]; then
      reached[$file]=1
    fi
  done < <(grep -oE '(href|src)="[^"]*"' "$page" | sed -E 's/^(href|src)="(.*)"$/\2/')
done
for page in "${pages[@]}"; do
  name=$(basename "$page")
  [ -n "${reached[$name]:-}" ] || fail "$name is not linked from the contents (index.html)"
done
exit $status
