#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a make target needs, and only those that are
# missing. Safe to run again; needs root or sudo when it installs.
# Usage: install-deps.sh [build|check|bench]
#   build  configuring, building and running the programs (make demo, build)
#   check  besides, what the whole test suite runs (make check, test)
#   bench  besides, the benchmarks and their references (make bench)
set -euo pipefail
profile=${1:-build}

build=(
  cmake ninja-build g++ pkg-config ccache
  libgtest-dev libgmock-dev
  nlohmann-json3-dev libxlsxwriter-dev zlib1g-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-connectivity-dev qt6-qpa-plugins
  dbus-daemon
  xvfb xauth fonts-liberation
  librsvg2-bin help2man cmark appstream dpkg-dev file
)
check=(
  clang libclang-rt-14-dev clang-format clang-tidy-22 python3
  xdotool x11-utils poppler-utils desktop-file-utils libxml2-utils lintian
)
bench=(libbenchmark-dev libfftw3-dev)

case "$profile" in
  build) packages=("${build[@]}") ;;
  check) packages=("${build[@]}" "${check[@]}") ;;
  bench) packages=("${build[@]}" "${bench[@]}") ;;
  *) echo "usage: install-deps.sh [build|check|bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Only what is asked for: recommended packages would add minutes on a new
# machine (a full LaTeX for help2man's, a mail server for lintian's).
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
