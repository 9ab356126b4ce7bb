#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need, and only
# those that are missing. Safe to run again; needs root or sudo when it installs.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev
  nlohmann-json3-dev libxlsxwriter-dev zlib1g-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-qpa-plugins
  xvfb xauth fonts-liberation xdotool x11-utils poppler-utils
  librsvg2-bin help2man desktop-file-utils libxml2-utils cmark dpkg-dev file
)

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
$sudo apt-get install -y -qq "${missing[@]}"
