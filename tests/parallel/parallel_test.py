#!/usr/bin/env python3
"""One job spread over several processes with GNU parallel, as the README and the manual page
show it: map.awk runs on pieces of a generated file, reduce.awk adds up the pieces' partial
counts and sums, and the result must be that of map.awk run once over the whole file, which in
turn must be the totals computed here.

    parallel_test.py PATH/TO/vole
    parallel_test.py docs README PAGE

Exits with status 77 (skipped) when GNU parallel is not installed. The second form checks that
the README's section "Beyond one machine" and the manual page's subsection of that name show
the programs that the first form runs, line for line.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 300
PIECES = 4  # job slots; --block -1 makes one piece per slot, whatever the number of cores
KEYS = 1500
LINES = 300000


def fail(msg):
    print(f"FAIL: {msg}", file=sys.stderr)
    sys.exit(1)


def generate(path):
    """Lines "key value" with integer values, from a fixed generator so every run sees the same
    file; keys come unevenly often. Returns the totals: key -> (count, sum)."""
    totals = {}
    x = 23
    with open(path, "w") as f:
        for _ in range(LINES):
            x = (x * 6364136223846793005 + 1442695040888963407) % 2**64
            key = "k%d" % ((x >> 33) % KEYS * ((x >> 20) % 7 + 1) % KEYS)
            value = (x >> 40) % 200001 - 100000
            f.write(f"{key} {value}\n")
            count, total = totals.get(key, (0, 0))
            totals[key] = (count + 1, total + value)
    return totals


def run(args, env, cwd, stdin=b""):
    """Runs a command, which must succeed without a message; returns its output."""
    r = subprocess.run(args, input=stdin, capture_output=True, env=env, cwd=cwd,
                       timeout=TIMEOUT)
    if r.returncode != 0 or r.stderr:
        fail(f"{shlex.join(args)}: status {r.returncode}, stderr {r.stderr.decode(errors='replace')!r}")
    return r.stdout


def table(output):
    """Output lines "key TAB count TAB sum" in byte order, as `sort` with LC_ALL=C gives them."""
    if not output.endswith(b"\n"):
        fail(f"the output does not end in a newline: {output[-80:]!r}")
    return sorted(output.split(b"\n")[:-1])


def program_text(name):
    """The program's lines without its comments, as the documentation shows it."""
    with open(os.path.join(HERE, name)) as f:
        return "\n".join(line.rstrip() for line in f if line.strip() and not line.startswith("#"))


def check_docs(readme, page):
    with open(readme) as f:
        m = re.search(r"^## Beyond one machine\n(.*?)(?=^## |\Z)", f.read(), re.M | re.S)
    if not m:
        fail(f"{readme} has no section '## Beyond one machine'")
    shown = {readme: [line[4:].rstrip() for line in m.group(1).split("\n")
                      if line.startswith("    ")]}
    r = subprocess.run(["groff", "-t", "-man", "-Tascii", "-P-cbou", "-rLL=200n", "-rHY=0", page],
                       capture_output=True, timeout=TIMEOUT)
    if r.returncode != 0:
        fail(f"groff could not render {page}: {r.stderr.decode(errors='replace')}")
    m = re.search(r"^   Beyond one machine\n(.*?)(?=^\S|^   \S|\Z)", r.stdout.decode(), re.M | re.S)
    if not m:
        fail(f"{page} has no subsection 'Beyond one machine'")
    shown[page] = [line.strip() for line in m.group(1).split("\n")]
    for where, lines in shown.items():
        for name in ("map.awk", "reduce.awk"):
            if program_text(name) not in "\n".join(lines):
                fail(f"{where} does not show tests/parallel/{name} as it is")
    print("the README and the manual page show both programs as they are")
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "docs":
        return check_docs(argv[2], argv[3])
    if len(argv) != 2:
        fail("usage: parallel_test.py PATH/TO/vole | parallel_test.py docs README PAGE")
    vole = os.path.abspath(argv[1])
    if shutil.which("parallel") is None:
        print("GNU parallel is not installed (Debian package parallel): skipped")
        return 77
    with tempfile.TemporaryDirectory() as work:
        # GNU parallel keeps its state under $HOME/.parallel and its buffers in $TMPDIR.
        for d in ("home", "tmp"):
            os.mkdir(os.path.join(work, d))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C",
               "HOME": os.path.join(work, "home"), "TMPDIR": os.path.join(work, "tmp"),
               "ASAN_OPTIONS": "detect_leaks=0",
               "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1"}
        version = subprocess.run(["parallel", "--version"], capture_output=True, env=env)
        if not version.stdout.startswith(b"GNU parallel"):
            print("the parallel command is not GNU parallel: skipped")
            return 77
        for name in ("map.awk", "reduce.awk"):
            shutil.copy(os.path.join(HERE, name), work)
        totals = generate(os.path.join(work, "data"))
        want = sorted(f"{k}\t{c}\t{s}".encode() for k, (c, s) in totals.items())

        serial = table(run([vole, "-f", "map.awk", "data"], env, work))
        if serial != want:
            wrong = sorted(set(serial) ^ set(want))[:4]
            fail(f"the serial run's totals are wrong: {len(serial)} lines for {len(want)} keys, "
                 f"lines of one but not the other: {wrong}")

        pieces = ["parallel", "--will-cite", "--pipepart", "-a", "data", "--block", "-1",
                  "-j", str(PIECES), vole, "-f", "map.awk"]
        partials = run(pieces, env, work)
        lines = partials.count(b"\n")
        if lines <= len(want):
            fail(f"the input was not cut into pieces: {lines} partial lines for {len(want)} keys")
        merged = table(run([vole, "-f", "reduce.awk"], env, work, partials))
        if merged != serial:
            fail("the pieces' partials, added up, differ from the serial run")

        # The same run with each piece's partials tagged by its job number: all the pieces are
        # there, and the comparison above would see one of them missing.
        tagged = run(pieces[:1] + ["--tagstring", "{#}"] + pieces[1:], env, work)
        by_piece = {}
        for line in tagged.split(b"\n")[:-1]:
            tag, rest = line.split(b"\t", 1)
            by_piece.setdefault(tag, []).append(rest + b"\n")
        if len(by_piece) != PIECES:
            fail(f"expected {PIECES} pieces, parallel ran {len(by_piece)}")
        everything = b"".join(b"".join(lines) for lines in by_piece.values())
        if table(run([vole, "-f", "reduce.awk"], env, work, everything)) != serial:
            fail("the tagged pieces' partials, added up, differ from the serial run")
        dropped = b"".join(b"".join(lines) for tag, lines in by_piece.items() if tag != b"2")
        if table(run([vole, "-f", "reduce.awk"], env, work, dropped)) == serial:
            fail("adding up all pieces but one still gives the serial result")
    print(f"{PIECES} pieces of {LINES} lines over {KEYS} keys add up to the serial totals")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
