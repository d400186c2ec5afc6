#!/usr/bin/env python3
"""Runs the examples of the README's tour and compares their output with the README.

    readme_tour.py README VOLE

The section "## A short tour" is the only source of the examples. In its indented blocks a line
"$ cat NAME" and the lines after it give the input file NAME; any other "$ " line is a shell
command (continued on the next lines while a quote is open) and the lines after it, up to the
next "$ " line or the end of the block, are its exact output. Each command runs in a fresh
directory holding the files given so far, with VOLE first on PATH under the name vole.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

TIMEOUT = 20


def fail(msg):
    print(f"FAIL: {msg}", file=sys.stderr)
    sys.exit(1)


def blocks(readme):
    text = open(readme).read()
    m = re.search(r"^## A short tour\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not m:
        fail(f"{readme} has no section '## A short tour'")
    result, current = [], []
    for line in m.group(1).split("\n"):
        if line.startswith("    "):
            current.append(line[4:])
        elif line.strip():
            if current:
                result.append(current)
            current = []
    if current:
        result.append(current)
    return result


def complete(command):
    try:
        shlex.split(command)
        return True
    except ValueError:  # a quote still open: the command goes on on the next line
        return False


def steps(readme):
    """(command, expected output) pairs in order; "cat NAME" commands give files."""
    result = []
    for block in blocks(readme):
        i = 0
        if not block[0].startswith("$ "):
            fail(f"a tour block must start with a '$ ' command: {block[0]!r}")
        while i < len(block):
            command = block[i][2:]
            i += 1
            while not complete(command) and i < len(block):
                command += "\n" + block[i]
                i += 1
            if not complete(command):
                fail(f"unfinished command: {command!r}")
            output = []
            while i < len(block) and not block[i].startswith("$ "):
                output.append(block[i])
                i += 1
            result.append((command, "".join(line + "\n" for line in output)))
    return result


def main(argv):
    if len(argv) != 3:
        fail(__doc__)
    readme, vole = argv[1], os.path.abspath(argv[2])
    files = {}
    ran = 0
    problems = []
    with tempfile.TemporaryDirectory() as work:
        bindir = os.path.join(work, "bin")
        os.mkdir(bindir)
        os.symlink(vole, os.path.join(bindir, "vole"))
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C")
        for command, expected in steps(readme):
            words = shlex.split(command)
            if len(words) == 2 and words[0] == "cat":
                files[words[1]] = expected
                continue
            if words[0] != "vole":
                problems.append(f"a tour command that does not start with vole: {command}")
                continue
            run_dir = tempfile.mkdtemp(dir=work)
            for name, content in files.items():
                with open(os.path.join(run_dir, name), "w") as f:
                    f.write(content)
            r = subprocess.run(["sh", "-c", command], cwd=run_dir, env=env, capture_output=True,
                               stdin=subprocess.DEVNULL, timeout=TIMEOUT)
            ran += 1
            out = r.stdout.decode(errors="replace")
            if r.returncode != 0 or r.stderr or out != expected:
                problems.append(f"$ {command}\n--- README says:\n{expected}--- {vole} printed "
                                f"(status {r.returncode}):\n{out}{r.stderr.decode(errors='replace')}")
    if problems:
        fail("\n".join(problems))
    if ran == 0:
        fail("the tour has no vole commands")
    print(f"{ran} tour commands print what the README shows")


if __name__ == "__main__":
    main(sys.argv)
