#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `make package-test`: the Debian package installed for real with apt (as
# root), the programs run from /usr/bin, the manual page and the file types
# found by the system's tools, then the package removed and every file it
# brought checked gone. Usage: package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: installs a package; run it as root (sudo make package-test)" >&2
  exit 2
fi
deb=$(ls -t "$build"/meterdesk_*.deb | head -n 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export DEBIAN_FRONTEND=noninteractive

echo "== apt-get install $(basename "$deb")"
apt-get install -y -qq "$deb"
dpkg -L meterdesk | sort >"$scratch/files"
echo "$(grep -c . "$scratch/files") paths installed"

echo "== the programs from /usr/bin"
test "$(command -v meterdesk)" = /usr/bin/meterdesk
meterdesk --version
meterdesk-cli --version
meterdesk-sim --version
meterdesk-cli decode --hex "$root/tests/fixtures/protocol_mixed.hex" >"$scratch/decode.jsonl"
grep -q '"event":"reading"' "$scratch/decode.jsonl"
XDG_DATA_HOME="$scratch/data" xvfb-run -a -s "-screen 0 1280x1024x24" \
  meterdesk --demo --autoconnect --settings "$scratch/settings.ini" \
  --screenshot "$scratch/demo.png" --quit-after 4
file "$scratch/demo.png" | grep -q 'PNG image data'

echo "== the system's tools find the manual page and the file types"
man -w meterdesk-cli
test "$(xdg-mime query filetype "$root/tests/fixtures/fft_two_tones.mLog")" = \
  application/x-meterdesk-mlog
test "$(xdg-mime query default application/x-meterdesk-mlog)" = meterdesk.desktop
echo "application/x-meterdesk-mlog opens with meterdesk.desktop"

echo "== apt-get remove"
apt-get remove -y -qq meterdesk
left=()
while read -r path; do
  # Folders the system shares (/usr/share/man/man1, ...) stay; our files go.
  if [ -e "$path" ] && ! [ -d "$path" ]; then
    left+=("$path")
  fi
done <"$scratch/files"
for folder in /usr/share/meterdesk /usr/share/doc/meterdesk; do
  if [ -e "$folder" ]; then
    left+=("$folder")
  fi
done
if [ ${#left[@]} -gt 0 ]; then
  printf '%s\n' "${left[@]}" >&2
  echo "package-test: the removed package left the files above behind" >&2
  exit 1
fi
echo "package-test: passed"
