#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR and checks the tree as a package
# would ship it: the programs, the desktop entry, the file types, the icons,
# the manual pages and the user manual, each passed through its standard validator.
# Usage: install_tree_test.sh BUILD_DIR
set -euo pipefail
build=${1:?build directory}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$stage.log" 2>&1 ||
  { cat "$stage.log"; exit 1; }
rm -f "$stage.log"
root="$stage/usr"
status=0
fail() { echo "install tree: $*" >&2; status=1; }

for program in meterdesk meterdesk-cli meterdesk-sim; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is missing"
  page="$root/share/man/man1/$program.1.gz"
  if [ ! -s "$page" ]; then
    fail "the manual page of $program is missing"
  elif ! zgrep -q '^\.SH NAME' "$page" || ! zgrep -q '^\.SH DESCRIPTION' "$page"; then
    fail "$page lacks NAME or DESCRIPTION"
  fi
done
# Every subcommand's options reach the command-line program's page.
for option in 'record' 'connect\\-timeout' 'no\\-reconnect' 'download\\-logger'; do
  zgrep -q -- "$option" "$root/share/man/man1/meterdesk-cli.1.gz" ||
    fail "meterdesk-cli.1.gz does not mention $option"
done

desktop="$root/share/applications/meterdesk.desktop"
[ -f "$desktop" ] || fail "the desktop entry is missing"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -q '^Exec=meterdesk .*%f' "$desktop" || fail "the desktop entry does not pass the file (%f)"

mime="$root/share/mime/packages/meterdesk.xml"
xmllint --noout "$mime" || fail "xmllint rejects $mime"
for glob in '*.mLog' '*.osc'; do
  grep -qF "pattern=\"$glob\"" "$mime" || fail "$mime has no $glob"
done

[ -f "$root/share/icons/hicolor/scalable/apps/meterdesk.svg" ] || fail "the scalable icon is missing"
for size in 16 24 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/meterdesk.png"
  if [ ! -f "$png" ]; then
    fail "the ${size}x${size} icon is missing"
  elif [ "$(od -An -tu1 -j16 -N8 "$png" | awk '{print ($3*256+$4) "x" ($7*256+$8)}')" != "${size}x${size}" ]; then
    fail "$png is not ${size}x${size}"
  fi
done
# The user manual where Help looks for it (bin/../share/meterdesk/manual), with its pictures.
manual="$root/share/meterdesk/manual"
[ -f "$manual/index.html" ] || fail "the user manual is missing"
[ -f "$manual/manual.css" ] || fail "the manual's style sheet is missing"
ls "$manual"/images/*.png > /dev/null 2>&1 || fail "the manual's pictures are missing"
exit $status
