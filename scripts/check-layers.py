#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source in src/ includes a header of a layer it may not use.

The layers and what each may include are the table "layer | may include" in
CONVENTIONS.md, read here on every run: a file belongs to the longest layer
(a folder under src/) that holds it, and may include the headers under the
folders its row names. Project includes are paths from src/, so an include
that names no layer is reported too. Only src/ is checked: tests, benchmarks
and fuzz targets may include anything. Usage: check-layers.py"""

import re
import sys

sys.dont_write_bytecode = True  # leaves no cache beside the scripts
from markdown_tables import SRC, backticked, find_table, sources

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_layers():
    rules = {}
    for row in find_table("CONVENTIONS.md", ["layer", "may include"]):
        names = backticked(row[0])
        if len(names) != 1 or len(row) < 2:
            sys.exit(f"CONVENTIONS.md: the layer row \"{' | '.join(row)}\" "
                     "should name one layer and what it may include")
        rules[names[0]] = backticked(row[1])
    return rules


def holder(path, layers):
    """The longest of `layers` that holds `path` (a path from src/), or None."""
    held = [layer for layer in layers if path == layer or path.startswith(layer + "/")]
    return max(held, key=len, default=None)


def main():
    rules = read_layers()
    problems = []
    checked = 0
    for source in sources():
        path = source.relative_to(SRC).as_posix()
        layer = holder(path, rules)
        if layer is None:
            problems.append(f"src/{path}: lies in no layer of CONVENTIONS.md's table")
            continue
        checked += 1
        allowed = rules[layer]
        lines = source.read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, header = match.group(1) == '"', match.group(2)
            if holder(header, rules) is None:
                if quoted:
                    problems.append(f"src/{path}:{number}: {header} is not a path from src/ "
                                    "in a layer of CONVENTIONS.md's table")
                continue
            if holder(header, allowed) is None:
                problems.append(f"src/{path}:{number}: {header} crosses layers "
                                f"({layer} may include only {', '.join(allowed)})")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print("layer check: the includes above break the table \"layer | may include\" "
              "of CONVENTIONS.md", file=sys.stderr)
        return 1
    print(f"layer check: the includes of {checked} sources keep to their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
