#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Strips an installed program as Debian's packaging strips it: the debugging
# symbols, and the compilers' version notes (.comment) a package does not need.
exec strip --remove-section=.comment --remove-section=.note "$@"
