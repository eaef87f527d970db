#!/usr/bin/env python3
"""Fails when the README or a file of docs/ names a path of the repository that does not exist.

    python3 tools/check-doc-paths.py [REPOSITORY]

Checked: every relative link target (and its #anchor, against the headings of the file it points
to), and every path written in the text that starts with a top-level folder of the repository.
Paths inside build folders (build/, build-windows/ ...) are made by a build and are not checked.
A path may leave out a source file's extension (`Source/Processor/TzHostSimulator`), end in a
placeholder (`fuzz/corpus/<target>/`) or hold a wildcard (`docs/roll-*.png`).
"""

import glob
import os
import re
import sys

TOP_FOLDERS = ("Source", "tests", "tools", "scripts", "cmake", "docs", "benchmarks", "fuzz",
               "presets", "third_party", "LICENSES", ".ci")
TEXT_PATH = re.compile(r"(?<![\w/.~-])((?:%s)/[\w./*<>+-]*)" % "|".join(re.escape(f) for f in TOP_FOLDERS))
LINK = re.compile(r"\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#+\s+(.*?)\s*$", re.MULTILINE)


def slug(heading):
    """The anchor GitHub gives a heading."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    with open(path, encoding="utf-8") as handle:
        return {slug(h) for h in HEADING.findall(handle.read())}


def path_exists(repository, path):
    path = path.split("<", 1)[0].rstrip(".")
    full = os.path.join(repository, path)
    if "*" in path:
        return bool(glob.glob(full))
    return any(os.path.exists(full + ending) for ending in ("", ".h", ".cpp"))


def problems(repository):
    documents = [os.path.join(repository, "README.md")] + sorted(glob.glob(os.path.join(repository, "docs", "*.md")))
    found = []
    for document in documents:
        name = os.path.relpath(document, repository)
        with open(document, encoding="utf-8") as handle:
            text = handle.read()
        for number, line in enumerate(text.splitlines(), 1):
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue
                file_part, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(document), file_part)) if file_part else document
                if not os.path.exists(linked):
                    found.append(f"{name}:{number}: link to a missing file: {target}")
                elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                    found.append(f"{name}:{number}: link to a missing heading: {target}")
            for path in TEXT_PATH.findall(line):
                if not path_exists(repository, path):
                    found.append(f"{name}:{number}: names a missing path: {path}")
    return found


def main(arguments):
    repository = arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = problems(repository)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} path(s) named in the README or docs/ do not exist")
        return 1
    print("every path and link in the README and docs/ exists")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
