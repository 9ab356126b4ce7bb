#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The documents name what exists: every file, folder, `Class` and
`Class::member` that the project's Markdown names in backticks must be in the
tree. A name that was renamed or removed fails the check with its file and
line.

A path is found from the repository's root, from the document's folder, from
src/ and src/app/, or (a bare file name) anywhere in the tree; a file the
build generates counts when a CMake file names it. Names written as
placeholders (upper-case words such as NAME, DIR, FILE) and files that
programs write (.mLog, .osc, .json, .csv, .xlsx, .hex outside the tree's
folders) are not paths of the tree and are not checked.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_SUFFIXES = ('.h', '.cpp', '.py', '.sh', '.cmake', '.md', '.txt', '.in', '.desktop', '.xml', '.svg')
TREE_FOLDERS = ('src/', 'tests/', 'docs/', 'scripts/', 'cmake/', 'fuzz/', 'bench/', 'data/', 'packaging/')
PLACEHOLDER = re.compile(r'\b[A-Z]{2,}\b')


def git_files():
    listed = subprocess.run(['git', 'ls-files'], cwd=ROOT, capture_output=True, text=True, check=True)
    return [f for f in listed.stdout.split('\n') if f]


def main():
    tracked = set(git_files())
    folders = {os.path.dirname(f) for f in tracked}
    for folder in list(folders):
        while folder:
            folder = os.path.dirname(folder)
            folders.add(folder)
    basenames = {os.path.basename(f) for f in tracked}
    cmake_text = ''.join(open(os.path.join(ROOT, f), errors='replace').read()
                         for f in tracked if f.endswith(('CMakeLists.txt', '.cmake')))
    identifiers = set()
    for f in tracked:
        if f.endswith(('.h', '.cpp')):
            identifiers.update(re.findall(r'[A-Za-z_]\w*', open(os.path.join(ROOT, f), errors='replace').read()))

    def path_exists(token, document):
        path = re.sub(r'\.\*$', '', token.rstrip('/'))
        if re.search(r'\.(h|cpp)/\.(h|cpp)$', path):
            path = path.rsplit('/', 1)[0]
        stems = [path]
        if re.search(r'\.(h|cpp)$', path) is None and not os.path.splitext(path)[1]:
            stems.append(path)
        bases = ['', os.path.dirname(document), 'src', 'src/app', 'src/core']
        for base in bases:
            candidate = os.path.normpath(os.path.join(base, path)) if base else path
            if candidate in tracked or candidate in folders:
                return True
            if any(t.startswith(candidate + '.') for t in tracked):  # `name.*`, `name.h/.cpp`
                return True
        if '/' not in path and (path in basenames or any(b.startswith(path + '.') for b in basenames)):
            return True
        return os.path.basename(path) in cmake_text

    findings = []
    for document in sorted(f for f in tracked if f.endswith('.md') and not f.startswith('shared/')):
        with open(os.path.join(ROOT, document), errors='replace') as text:
            for number, line in enumerate(text, 1):
                if document == 'NAMES.md' and line.startswith('|'):
                    line = line.split('|', 2)[-1]  # its first column: the design's names
                for token in re.findall(r'`([^`\n]+)`', line):
                    token = token.strip()
                    if ' ' in token or any(c in token for c in '*<>{}$%[]=,"\''):
                        continue
                    member = re.fullmatch(r'([A-Z]\w*)::(~?[A-Za-z_]\w*)(\(\))?', token)
                    if member:
                        missing = [n for n in member.group(1, 2) if n.lstrip('~') not in identifiers]
                        if missing:
                            findings.append(f'{document}:{number}: `{token}` names no {missing[0]} in the sources')
                        continue
                    if re.fullmatch(r'C?[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+', token):
                        if token not in identifiers:
                            findings.append(f'{document}:{number}: `{token}` is no name in the sources')
                        continue
                    if PLACEHOLDER.search(token) or token.startswith(('/', '~', 'http', '-', '.')):
                        continue
                    looks_like_path = token.endswith(SOURCE_SUFFIXES) or token.startswith(TREE_FOLDERS)
                    if looks_like_path and not path_exists(token, document):
                        findings.append(f'{document}:{number}: `{token}` is no file or folder of the tree')
    for finding in findings:
        print(finding)
    if findings:
        print(f'docs check: {len(findings)} names above are not in the tree')
        return 1
    print('docs check: the names in backticks of the documents are in the tree')
    return 0


if __name__ == '__main__':
    sys.exit(main())
