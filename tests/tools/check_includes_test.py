#!/usr/bin/env python3
"""Tests of tools/check_includes.py: each case writes a small repository of its own (a README with
the three tables and a few sources) and runs the checker on it; the last one checks this
repository itself."""

import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(TOP, "tools", "check_includes.py")

# The layout rows of the small repositories: folder -> what it may include.
MAP = {
    "platform/": "nothing of the engine",
    "engine/base": "`platform/`",
    "engine/data": "`platform/`, `engine/base`",
    "engine/core": "`platform/`, `engine/base`, `engine/data`",
}

# What a clean small repository holds.
FILES = {
    "platform/files/Files.h": "#pragma once\n",
    "engine/base/Cadena.h": '#pragma once\n#include "platform/files/Files.h"\n',
    "engine/base/Cadena.cpp": '#include "base/Cadena.h"\n',
    "engine/base/Globals.cpp": '#include "base/Cadena.h"\n#include "core/Visor.h"\n',
    "engine/data/Elemento.h": '#pragma once\n#include "base/Cadena.h"\n#include "data/Interfaz.h"\n',
    "engine/data/Interfaz.h": "#pragma once\n",
    "engine/core/Visor.h": '#pragma once\n#include "data/Elemento.h"\n',
    "engine/core/Visor.cpp": '#include "core/Visor.h"\n#include "base/Cadena.h"\n',
}


def readme(folders, services=(), roots=("engine/base/Globals.cpp",)):
    rows = ["| folder | what it holds | may include |", "|---|---|---|"]
    rows += ["| `%s` | things | %s |" % (f, may) for f, may in folders.items()]
    rows += ["", "| service header | may be included from | why |", "|---|---|---|"]
    rows += ["| `%s` | `%s` | a reason |" % s for s in services]
    rows += ["", "| file | may include | why |", "|---|---|---|"]
    rows += ["| `%s` | every folder | the composition root |" % r for r in roots]
    return "# A repository\n\n" + "\n".join(rows) + "\n"


def run(top, *args):
    p = subprocess.run([sys.executable, CHECKER, *args, top], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


class CheckIncludesTest(unittest.TestCase):
    def tree(self, folders=None, extra=None, services=()):
        top = tempfile.mkdtemp(prefix="check-includes-")
        self.addCleanup(subprocess.run, ["rm", "-rf", top])
        files = dict(FILES)
        files.update(extra or {})
        files["README.md"] = readme(folders or MAP, services)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w") as f:
                f.write(text)
        return top

    def test_cases(self):
        # (what, extra files, service rows, map, expected lines of the output; none when it passes)
        cyclic = dict(MAP, **{"engine/base": "`platform/`, `engine/core`"})
        cases = [
            ("clean", {}, (), MAP, None),
            ("include against the map", {"engine/data/Lista.cpp": '#include "data/Elemento.h"\n#include "core/Visor.h"\n'},
             (), MAP, ['engine/data/Lista.cpp:2: #include "core/Visor.h": engine/data may not include engine/core']),
            ("bare include of another folder's header", {"engine/base/Mal.cpp": '#include "../data/Elemento.h"\n'},
             (), MAP, ['engine/base/Mal.cpp:1: #include "../data/Elemento.h": engine/base may not include engine/data']),
            ("pure interface listed upward", {"engine/base/Usa.cpp": '#include "data/Interfaz.h"\n'},
             [("engine/data/Interfaz.h", "engine/base")], MAP, None),
            ("listed header that includes above base",
             {"engine/data/Interfaz.h": '#pragma once\n#include "core/Visor.h"\n', "engine/base/Usa.cpp": '#include "data/Interfaz.h"\n'},
             [("engine/data/Interfaz.h", "engine/base")], MAP,
             ['engine/data/Interfaz.h:2: #include "core/Visor.h": a service header includes nothing above engine/base']),
            ("cycle between folders", {"engine/base/Arriba.cpp": '#include "core/Visor.h"\n'}, (), cyclic,
             ["the map of README.md lets its folders include one another in a cycle: "
              "engine/base -> engine/core -> engine/data -> engine/base",
              'engine/base/Arriba.cpp:1: #include "core/Visor.h": engine/base includes engine/core',
              'engine/core/Visor.h:2: #include "data/Elemento.h": engine/core includes engine/data',
              'engine/data/Elemento.h:2: #include "base/Cadena.h": engine/data includes engine/base']),
        ]
        for what, extra, services, folders, expected in cases:
            with self.subTest(what):
                code, out = run(self.tree(folders, extra, services))
                if expected is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    for line in expected:
                        self.assertIn(line, out)

    def test_graph_counts_includes_between_folders(self):
        code, out = run(self.tree(), "--graph")
        self.assertEqual(code, 0, out)
        lines = [" ".join(line.split()) for line in out.splitlines()]
        self.assertEqual(lines, [
            "engine/base -> platform 1",
            "engine/base -> engine/core 1 (composition root)",
            "engine/data -> engine/base 1",
            "engine/core -> engine/base 1",
            "engine/core -> engine/data 1",
        ])

    def test_this_repository_follows_its_map(self):
        code, out = run(TOP)
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
