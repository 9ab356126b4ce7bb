#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when NAMES.md or CONVENTIONS.md's namespace table no longer says
what src/ holds.

NAMES.md: every `md::x::Name` it gives is a class, struct or alias declared in
namespace md::x (a lower-case `md::x` is a namespace of src/); a design class
declared in src/ is given there as `md::x::Name` and its row does not say
"not built"; every file it names exists under src/; every operation that
keeps the design's name is declared; and every NOLINT marker in src/ that
silences readability-identifier-naming (on its line, the next, or a block)
sits on declarations of names NAMES.md lists.
CONVENTIONS.md: every namespace md::x of src/ is in its folder table.
Usage: check-names.py"""

import fnmatch
import re
import sys
from collections import defaultdict

sys.dont_write_bytecode = True  # leaves no cache beside the scripts
from markdown_tables import ROOT, SRC, backticked, find_table, sources

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
NAMESPACE = re.compile(r"\bnamespace\s+(md(?:::\w+)*)\s*\{")
TYPE = re.compile(
    r"\b(?:class|struct|union|enum(?:\s+class)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?[:{]"
    r"|\busing\s+(\w+)\s*=")
QUALIFIED = re.compile(r"\bmd((?:::\w+)+)")
NOLINT = re.compile(r"NOLINT(NEXTLINE|BEGIN|END)?(?:\(([^)]*)\))?")
NAMING = "readability-identifier-naming"
OPERATION = re.compile(r"^(?:\w+::)?[A-Z]\w*[a-z]\w*$")  # `Class::Operation` or `Operation`


def declarations():
    """The types declared in src/ (name -> {namespace}) and the namespaces."""
    types = defaultdict(set)
    namespaces = set()
    for source in sources():
        text = COMMENT.sub("", source.read_text(encoding="utf-8"))
        opened = [(m.start(), m.group(1)) for m in NAMESPACE.finditer(text)]
        namespaces.update(name for _, name in opened)
        for match in TYPE.finditer(text):
            inside = [name for start, name in opened if start < match.start()]
            if inside:
                types[match.group(1) or match.group(2)].add(inside[-1])
    return types, namespaces


def file_problems(cell, where):
    """A file cell names paths under src/; a bare file name is in the folder
    of the path before it."""
    problems = []
    folder = ""
    for item in backticked(cell):
        if "/" in item:
            folder = item.rsplit("/", 1)[0]
        pattern = item if "/" in item else f"{folder}/{item}"
        if not any(SRC.glob(pattern)):
            problems.append(f"NAMES.md: {where}: no file src/{pattern}")
    return problems


def qualified_problems(cell, where, types, namespaces):
    problems = []
    for match in QUALIFIED.finditer(cell):
        parts = match.group(1).split("::")[1:]
        name, namespace = parts[-1], "::".join(["md"] + parts[:-1])
        if name[0].islower():
            if f"md::{'::'.join(parts)}" not in namespaces:
                problems.append(f"NAMES.md: {where}: no namespace md::{'::'.join(parts)} in src/")
        elif namespace not in types.get(name, set()):
            problems.append(f"NAMES.md: {where}: {namespace}::{name} is not declared in src/")
    return problems


def class_problems(types, namespaces):
    problems = []
    for row in find_table("NAMES.md", ["design name", "here", "file"]):
        where = f"the row of {row[0]}"
        problems += qualified_problems(row[1], where, types, namespaces)
        problems += file_problems(row[2], where)
        for name in backticked(row[0]):
            for namespace in sorted(types.get(name, set())):
                if f"`{namespace}::{name}`" not in row[1]:
                    problems.append(f"NAMES.md: {where}: {name} is declared in {namespace}; "
                                    f"say `{namespace}::{name}`")
                if "not built" in " ".join(row).lower():
                    problems.append(f"NAMES.md: {where}: {name} is built "
                                    "(declared in src/) but the row says \"not built\"")
    for row in find_table("NAMES.md", ["design", "here", "file"]):
        where = f"the row of {row[0]}"
        problems += qualified_problems(row[1], where, types, namespaces)
        problems += file_problems(row[2], where)
    return problems


def operations_section():
    text = (ROOT / "NAMES.md").read_text(encoding="utf-8")
    heading = "## Operations that keep the design's name"
    if heading not in text:
        sys.exit(f"NAMES.md: no section \"{heading}\"")
    return text.split(heading, 1)[1].split("\n## ", 1)[0]


def silences_naming(checks):
    """Whether a NOLINT marker's list of checks (None: all) covers the naming check."""
    if checks is None:
        return True
    return any(fnmatch.fnmatchcase(NAMING, check.strip()) for check in checks.split(","))


def excepted_lines(lines):
    """(number, text) of every line on which a NOLINT marker silences the
    naming check: its own line, the next line, or a BEGIN ... END block."""
    inside = False
    for number, line in enumerate(lines, start=1):
        kinds = {m.group(1) or "" for m in NOLINT.finditer(line) if silences_naming(m.group(2))}
        if "END" in kinds:
            inside = False
            continue
        if inside or "" in kinds:
            yield number, line
        if "NEXTLINE" in kinds and number < len(lines):
            yield number + 1, lines[number]
        inside = inside or "BEGIN" in kinds


def declared_name(line):
    """The name a declaration line declares: the last word before its first
    "(", "=", ";", "{" or "["; None for a line without code."""
    code = line.split("//", 1)[0]
    if code.strip().endswith(":"):  # an access specifier or a label
        return None
    code = re.split(r"[(=;{\[]", code, maxsplit=1)[0]
    names = re.findall(r"\w+", code)
    return names[-1] if names else None


def operation_problems(listed):
    """Each design-named operation is declared; each naming exception in src/
    is on the declaration of a name NAMES.md lists."""
    problems = []
    operations = [item.rsplit("::", 1)[-1] for item in backticked(operations_section())
                  if OPERATION.match(item)]
    code = "\n".join(COMMENT.sub("", s.read_text(encoding="utf-8")) for s in sources())
    for operation in operations:
        if not re.search(rf"\b{operation}\s*\(", code):
            problems.append(f"NAMES.md: the operation {operation} is not declared in src/")
    for source in sources():
        lines = source.read_text(encoding="utf-8").splitlines()
        for number, line in excepted_lines(lines):
            name = declared_name(line)
            if name is not None and name not in listed:
                problems.append(f"src/{source.relative_to(SRC).as_posix()}:{number}: {name} "
                                f"is excepted from {NAMING} but NAMES.md does not list it")
    return problems


def listed_names():
    """Every name NAMES.md gives between backticks, each part of a path."""
    text = (ROOT / "NAMES.md").read_text(encoding="utf-8")
    return {part for item in backticked(text) for part in re.findall(r"\w+", item)}


def namespace_problems(namespaces):
    problems = []
    table = {name for row in find_table("CONVENTIONS.md", ["folder", "namespace"])
             for name in backticked(row[1])}
    for namespace in sorted({"::".join(n.split("::")[:2]) for n in namespaces} - {"md"}):
        if namespace not in table:
            problems.append(f"CONVENTIONS.md: the folder table lacks {namespace}, "
                            "a namespace of src/")
    return problems


def main():
    types, namespaces = declarations()
    problems = class_problems(types, namespaces)
    problems += operation_problems(listed_names())
    problems += namespace_problems(namespaces)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print("names check: NAMES.md or CONVENTIONS.md no longer says what src/ holds",
              file=sys.stderr)
        return 1
    print(f"names check: NAMES.md and the namespace table agree with src/ "
          f"({len(types)} types, {len(namespaces)} namespaces)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
