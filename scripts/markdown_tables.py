# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the tables of the project's Markdown documents, for the checks that
keep the documents and the code in step (check-layers.py, check-names.py)."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "src"

_BACKTICKED = re.compile(r"`([^`]+)`")


def _cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def find_table(document, header):
    """The rows of the table in `document` (a path from the repository's root)
    whose header row is `header` (a list of column titles), each a list of
    cell texts. Exits with a message when the document has no such table."""
    lines = (ROOT / document).read_text(encoding="utf-8").splitlines()
    wanted = [title.lower() for title in header]
    for index, line in enumerate(lines):
        stripped = line.strip()
        if not stripped.startswith("|"):
            continue
        if [cell.lower() for cell in _cells(stripped)] != wanted:
            continue
        rows = []
        for row in lines[index + 2:]:
            row = row.strip()
            if not row.startswith("|"):
                break
            rows.append(_cells(row))
        return rows
    sys.exit(f"{document}: no table with the columns \"{' | '.join(header)}\"")


def backticked(cell):
    """The texts between backticks in a table cell."""
    return _BACKTICKED.findall(cell)


def sources():
    """Every C++ source and header under src/, as paths."""
    return sorted(p for p in SRC.rglob("*") if p.suffix in (".h", ".cpp"))
