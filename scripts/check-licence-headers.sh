#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source, script or build file of the project lacks the licence
# line "SPDX-License-Identifier: GPL-3.0-or-later" in its first three lines
# (a script's first line is its interpreter). Usage: check-licence-headers.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
line='SPDX-License-Identifier: GPL-3.0-or-later'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    '*.cpp' '*.h' '*.sh' '*.cmake' '*.py' '*.supp' 'CMakeLists.txt' '*/CMakeLists.txt' \
    'Makefile' '.ci/run' '.clang-format' '.clang-tidy')
else
  mapfile -t files < <(find src tests bench fuzz cmake scripts data docs .ci -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.cmake' -o -name '*.py' \
       -o -name '*.supp' -o -name CMakeLists.txt -o -name run \); \
    printf '%s\n' CMakeLists.txt Makefile .clang-format .clang-tidy)
fi
missing=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  if ! head -n 3 "$file" | grep -qF "$line"; then
    missing+=("$file")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  printf '%s\n' "${missing[@]}" >&2
  echo "licence check: the files above lack \"$line\" in their first three lines" >&2
  exit 1
fi
echo "licence check: ${#files[@]} files carry the licence line"
