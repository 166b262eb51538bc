#!/usr/bin/env python3
"""Checks the includes of the program's folders against the dependency map of README.md.

Every `#include "..."` of engine/, ui/, plugins/, shell/ and platform/ must name a header of the
file's own folder, of a folder its layout row lists under "may include", or a service header
listed for the file's folder; the composition-root files may include any folder, and a service
header includes nothing above engine/base but other service headers and what every folder using
it may include itself. The folders the map lets each folder include must not form a cycle. Each
offending include is printed with its file and line, each cycle with the folders it runs through
and an include of each step, and the exit status is 1. Folders of the map that do not exist yet
are fine.

Usage: check_includes.py [--graph] [top-level folder of the repository]

--graph prints, instead of checking, the number of includes from each folder into each other
folder (the composition-root files counted apart), one line a pair, marking the pairs that only
the service headers allow.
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


def table_rows(lines, first_column, may_be_empty=False):
    """The rows of the Markdown table whose header starts with the given column title, as lists
    of cells."""
    rows = []
    inside = False
    found = False
    for line in lines:
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") else None
        if cells is None:
            if inside:
                break
            continue
        if not inside:
            if cells[0] == first_column:
                inside = found = True
            continue
        if set(cells[0]) <= set("-: "):
            continue
        rows.append(cells)
    if not found or (not rows and not may_be_empty):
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
        # folder (without a trailing slash) -> names it may include, in the table's order
        self.folders = {}
        for cells in table_rows(lines, "folder"):
            found = names(cells[0])
            if not found:
                raise MapError("a layout row names no folder: %s" % " | ".join(cells))
            self.folders[found[0].rstrip("/")] = names(cells[-1])
        # service header -> folders that may include it
        self.services = {}
        for cells in table_rows(lines, "service header", may_be_empty=True):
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

    def allows_service(self, path, folder):
        """True when path is a service header that folder may include."""
        return path in self.services and Map.covers(self.services[path], folder)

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


def includes(top, deps):
    """Every include of the checked folders that names a header: (source, its folder, line
    number, text as written, header path or None, header folder or None)."""
    engine_folders = {f.split("/", 1)[1] for f in deps.folders if f.startswith("engine/")}
    for source in sources(top):
        folder = deps.folder_of(source)
        with open(os.path.join(top, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                path = resolve(top, source, target, engine_folders)
                yield source, folder, number, target, path, deps.folder_of(path) if path else None


def cycles(deps):
    """The cycles of the folders the map lets each folder include, each as the list of its
    folders (the first one again at the end), each cycle once."""
    edges = {f: [g for g in deps.folders if g != f and Map.covers(deps.folders[f], g)] for f in deps.folders}
    found = []
    seen = set()
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        path.append(folder)
        for nxt in edges[folder]:
            if state.get(nxt) == "open":
                cycle = path[path.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in seen:
                    seen.add(key)
                    found.append(cycle)
            elif nxt not in state:
                visit(nxt, path)
        path.pop()
        state[folder] = "done"

    for folder in deps.folders:
        if folder not in state:
            visit(folder, [])
    return found


def graph(top):
    """The include counts between folders, as printable lines."""
    deps = Map(top)
    order = list(deps.folders)
    counts = {}
    for source, folder, _, _, path, target_folder in includes(top, deps):
        if folder is None or target_folder is None or target_folder == folder:
            continue
        if deps.is_root(source):
            note = "composition root"
        elif Map.covers(deps.folders[folder], target_folder):
            note = ""
        else:
            note = "service header" if deps.allows_service(path, folder) else "against the map"
        key = (folder, target_folder, note)
        counts[key] = counts.get(key, 0) + 1
    lines = []
    for (a, b, note), n in sorted(counts.items(), key=lambda kv: (order.index(kv[0][0]), kv[0][2], order.index(kv[0][1]))):
        lines.append("%-16s -> %-16s %5d%s" % (a, b, n, "  (%s)" % note if note else ""))
    return lines


def check(top):
    """The offending includes and the cycles of the map, as printable lines."""
    deps = Map(top)
    problems = []
    # an include of each step between folders, for the cycles
    steps = {}
    for source, folder, number, target, path, target_folder in includes(top, deps):
        if folder and target_folder and folder != target_folder and not deps.is_root(source):
            steps.setdefault((folder, target_folder), "%s:%d: #include \"%s\"" % (source, number, target))
    for cycle in cycles(deps):
        problems.append("the map of README.md lets its folders include one another in a cycle: %s" % " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            if (a, b) in steps:
                problems.append("    %s: %s includes %s" % (steps[(a, b)], a, b))
    for source in sources(top):
        if deps.folder_of(source) is None:
            problems.append("%s: the folder is not in the map of README.md" % source)
    for source, folder, number, target, path, target_folder in includes(top, deps):
        if folder is None:
            continue
        where = "%s:%d: #include \"%s\"" % (source, number, target)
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
        if deps.is_root(source) or target_folder == folder or Map.covers(deps.folders[folder], target_folder):
            continue
        if deps.allows_service(path, folder):
            continue
        problems.append("%s: %s may not include %s" % (where, folder, target_folder))
    return problems


def main(argv):
    args = [a for a in argv[1:] if a != "--graph"]
    top = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        if "--graph" in argv[1:]:
            print("\n".join(graph(top)))
            return 0
        problems = check(top)
    except MapError as e:
        print("check_includes: %s" % e, file=sys.stderr)
        return 1
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("check_includes: %d problem(s) with the map of README.md" % len([p for p in problems if not p.startswith(" ")]),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
