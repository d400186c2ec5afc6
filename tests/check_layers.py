#!/usr/bin/env python3
"""Checks that the source folders depend one way.

Every file under src/ may include headers of its own folder and of the folders below it in
LAYERS, never of a folder above. A header generated from a grammar (grammar.tab.h) belongs to
the folder of its grammar file. Prints each offending line and exits with status 1 when there
is one; a folder that is not in LAYERS, or an include that names no file of the tree, is an
offence too, so the check cannot pass by overlooking a file.

    check_layers.py [SRC_DIR]     check the tree (default: the src/ beside tests/)
    check_layers.py --self-test   check the checker on small trees made for the purpose
"""
import os
import re
import sys
import tempfile

# Lowest first: a folder may use only itself and the folders before it (see the README).
LAYERS = ["values", "regex", "records", "output", "builtins", "execute", "translate", "main"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp", ".y", ".def")


def check(src):
    """The offences of the tree under `src`, one line each."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    files = {}  # path relative to src -> folder
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        for name in sorted(os.listdir(os.path.join(src, folder))):
            if name.endswith(SOURCE_SUFFIXES):
                files[folder + "/" + name] = folder
    generated = {}  # "grammar.tab.h" -> folder of grammar.y
    for path, folder in files.items():
        if path.endswith(".y"):
            generated[os.path.basename(path)[:-2] + ".tab.h"] = folder

    problems = []
    for folder in sorted(set(files.values())):
        if folder not in rank:
            problems.append(f"src/{folder}: folder not in the layer order")
    for path, folder in sorted(files.items()):
        if folder not in rank:
            continue
        with open(os.path.join(src, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target in files:
                    used = files[target]
                elif target in generated:
                    used = generated[target]
                else:
                    problems.append(f"src/{path}:{number}: includes unknown file {target}")
                    continue
                if used in rank and rank[used] > rank[folder]:
                    problems.append(f"src/{path}:{number}: {folder} includes {target} "
                                    f"from {used}, a folder above it")
    return problems


def self_test():
    """Trees with one known fault each, and a clean one: the check must tell them apart."""
    cases = {
        "clean": ({"values/a.h": "", "values/a.cpp": '#include "values/a.h"\n',
                   "translate/grammar.y": '#include "values/a.h"\n',
                   "translate/scan.cpp": '#include "grammar.tab.h"\n',
                   "main/main.cpp": '#include "translate/scan.h"\n#include "values/a.h"\n',
                   "translate/scan.h": ""}, 0),
        "upward": ({"values/a.h": '#include "records/b.h"\n', "records/b.h": ""}, 1),
        "generated upward": ({"translate/grammar.y": "",
                              "execute/x.cpp": '  #  include "grammar.tab.h"\n'}, 1),
        "unknown file": ({"values/a.cpp": '#include "values/missing.h"\n'}, 1),
        "unknown folder": ({"extra/a.h": "", "values/b.h": ""}, 1),
    }
    failed = 0
    for name, (tree, want) in cases.items():
        with tempfile.TemporaryDirectory() as src:
            for path, text in tree.items():
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                    f.write(text)
            got = len(check(src))
        if (got > 0) != (want > 0) or got > 1:
            print(f"self-test {name}: {got} offences, expected {want}")
            failed = 1
    return failed


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(os.path.dirname(__file__), "..", "src"))
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print("layer order: " + " < ".join(LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
