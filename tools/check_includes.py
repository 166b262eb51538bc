#!/usr/bin/env python3
"""Checks the includes of the program's folders against the dependency map of README.md.

Every `#include "..."` of engine/, ui/, plugins/, shell/ and platform/ must name a header of the
file's own folder, of a folder its layout row lists under "may include", or a service header
listed for the file's folder; the composition-root files may include any folder, and a service
header includes nothing above engine/base but other service headers and what every folder using
it may include itself. Each offending include is printed with its file and
line, and the exit status is 1. Folders of the map that do not exist yet are fine.

Usage: check_includes.py [top-level folder of the repository]
"""

import os
import re
import sys

# The folders whose sources are checked.
CHECKED_ROOTS = ("engine", "ui", "plugins", "shell", "platform")
# What a file of the checked folders is.
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".inc", ".def")
# The folders a service header may include beside its own headers: the foundation and the platform.
SERVICE_MAY_INCLUDE = ("platform/", "engine/base")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CODE = re.compile(r"`([^`]+)`")


class MapError(Exception):
    pass


def table_rows(lines, first_column):
    """The rows of the Markdown table whose header starts with the given column title, as lists
    of cells."""
    rows = []
    inside = False
    for line in lines:
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells is None:
            if inside:
                break
            continue
        if not inside:
            if cells[0] == first_column:
                inside = True
            continue
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    if not rows:
        raise MapError("README.md has no table starting with the column '%s'" % first_column)
    return rows


def names(cell):
    """The names written in backticks in a cell."""
    return CODE.findall(cell)


class Map:
    """The dependency map as README.md writes it."""

    def __init__(self, top):
        with open(os.path.join(top, "README.md"), encoding="utf-8") as f:
            lines = f.read().splitlines()
        # folder (without a trailing slash) -> names it may include
        self.folders = {}
        for cells in table_rows(lines, "folder"):
            found = names(cells[0])
            if not found:
                raise MapError("a layout row names no folder: %s" % " | ".join(cells))
            self.folders[found[0].rstrip("/")] = names(cells[-1])
        # service header -> folders that may include it
        self.services = {}
        for cells in table_rows(lines, "service header"):
            header = names(cells[0])
            if not header or len(cells) < 3 or not names(cells[1]):
                raise MapError("a service row needs a header, the folders and a reason: %s" % " | ".join(cells))
            self.services[header[0]] = names(cells[1])
        # composition-root files
        self.roots = set()
        for cells in table_rows(lines, "file"):
            found = names(cells[0])
            if not found:
                raise MapError("a composition-root row names no file: %s" % " | ".join(cells))
            self.roots.add(found[0])
        for header in self.services:
            if not os.path.isfile(os.path.join(top, header)):
                raise MapError("the service header %s is listed but missing" % header)

    def is_root(self, path):
        """True when a composition-root row names path, or a name ending in "*" that starts it."""
        return any(path == r or (r.endswith("*") and path.startswith(r[:-1])) for r in self.roots)

    def folder_of(self, path):
        """The folder of the map that holds path (the longest match); None when none does."""
        best = None
        for folder in self.folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
        return best

    @staticmethod
    def covers(allowed, folder):
        """True when one of the allowed names stands for folder."""
        for name in allowed:
            if name.endswith("/"):
                if (folder + "/").startswith(name):
                    return True
            elif name == folder:
                return True
        return False


def resolve(top, source, target, engine_folders):
    """The repository path of the header that source includes as target, found like the compiler
    finds it (beside the file, then under engine/, then from the top); a header the build writes
    is placed by its first path component. None when it cannot be placed."""
    here = os.path.dirname(source)
    for base in (here, "engine", ""):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(top, candidate)):
            return candidate.replace(os.sep, "/")
    first = target.split("/")[0]
    if "/" not in target:
        return here + "/" + target
    if first in engine_folders:
        return "engine/" + target
    if first in CHECKED_ROOTS:
        return target
    return None


def sources(top):
    for root in CHECKED_ROOTS:
        for folder, dirs, files in os.walk(os.path.join(top, root)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), top).replace(os.sep, "/")


def check(top):
    """The offending includes, as printable lines."""
    deps = Map(top)
    engine_folders = {f.split("/", 1)[1] for f in deps.folders if f.startswith("engine/")}
    problems = []
    for source in sources(top):
        folder = deps.folder_of(source)
        if folder is None:
            problems.append("%s: the folder is not in the map of README.md" % source)
            continue
        allowed = deps.folders[folder]
        with open(os.path.join(top, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                where = "%s:%d: #include \"%s\"" % (source, number, target)
                path = resolve(top, source, target, engine_folders)
                target_folder = deps.folder_of(path) if path else None
                if target_folder is None:
                    problems.append("%s: the header is in no folder of the map" % where)
                    continue
                if source in deps.services:
                    users = deps.services[source]
                    if not (Map.covers(SERVICE_MAY_INCLUDE, target_folder) or path in deps.services
                            or all(Map.covers([u], target_folder) or Map.covers(deps.folders.get(u.rstrip("/"), []), target_folder)
                                   for u in users)):
                        problems.append("%s: a service header includes nothing above engine/base but other "
                                        "service headers and what the folders using it may include" % where)
                    continue
                if deps.is_root(source) or target_folder == folder or Map.covers(allowed, target_folder):
                    continue
                if path in deps.services and Map.covers(deps.services[path], folder):
                    continue
                problems.append("%s: %s may not include %s" % (where, folder, target_folder))
    return problems


def main(argv):
    top = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        problems = check(top)
    except MapError as e:
        print("check_includes: %s" % e, file=sys.stderr)
        return 1
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("check_includes: %d include(s) outside the map of README.md" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
