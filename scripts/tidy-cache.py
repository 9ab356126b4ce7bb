#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Which sources clang-tidy must look at again, and which it found clean.

A source is clean for a key made of everything its findings depend on: the
clang-tidy version, the .clang-tidy configuration, the source's compile
command, and the content of every project file it includes (the compiler's
own record of its dependencies, `ninja -t deps`), with the paths of the
system headers it includes. Keys of clean sources are kept outside the
checkout (default ~/.cache/meterdesk/tidy, or MD_TIDY_CACHE), so that a new
clone on the same machine checks only what differs.

  tidy-cache.py BUILD_DIR TIDY stale      prints the sources of src/ to check
  tidy-cache.py BUILD_DIR TIDY clean F..  records the sources F as clean
"""
import hashlib
import json
import os
import shlex
import subprocess
import sys


def project_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cache_dir():
    default = os.path.join(os.path.expanduser("~"), ".cache", "meterdesk", "tidy")
    return os.environ.get("MD_TIDY_CACHE", default)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def dependencies(build):
    """Maps each object file to the files the compiler read for it."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True,
                         capture_output=True, text=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(line.strip())
    return deps


def object_file(entry, command):
    """The object a compile command writes (its -o), as ninja names it."""
    if "output" in entry:
        return entry["output"]
    words = shlex.split(command)
    return words[words.index("-o") + 1] if "-o" in words else ""


def keys(build, tidy):
    root = project_root()
    src = os.path.join(root, "src") + os.sep
    version = subprocess.run([tidy, "--version"], check=True, capture_output=True,
                             text=True).stdout
    common = hashlib.sha256(version.encode() + read(os.path.join(root, ".clang-tidy")))
    deps = dependencies(build)
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    result = {}
    for entry in commands:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if not source.startswith(src):
            continue
        command = entry.get("command") or shlex.join(entry.get("arguments", []))
        key = common.copy()
        key.update(command.encode())
        files = deps.get(object_file(entry, command), [])
        if not files:
            continue  # never compiled: no record of what it reads, checked every time
        for name in sorted(set(files) | {source}):
            path = os.path.normpath(os.path.join(build, name))
            key.update(path.encode())
            if path.startswith(root + os.sep):
                key.update(read(path) if os.path.exists(path) else b"missing")
        result[source] = key.hexdigest()
    return result, [os.path.normpath(os.path.join(e["directory"], e["file"]))
                    for e in commands
                    if os.path.normpath(os.path.join(e["directory"], e["file"])).startswith(src)]


def main():
    build, tidy, command = sys.argv[1], sys.argv[2], sys.argv[3]
    known, sources = keys(build, tidy)
    folder = cache_dir()
    if command == "stale":
        for source in sorted(set(sources)):
            key = known.get(source)
            if key is None or not os.path.exists(os.path.join(folder, key)):
                print(source)
    elif command == "clean":
        os.makedirs(folder, exist_ok=True)
        for source in sys.argv[4:]:
            key = known.get(os.path.normpath(source))
            if key is not None:
                with open(os.path.join(folder, key), "w") as f:
                    f.write(source + "\n")
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
