#!/usr/bin/env python3
"""Checks what a user gets from installing vole.

    package.py install BUILD_DIR PAGE
        "cmake --install BUILD_DIR --prefix TMP" puts the two programs and the manual page under
        TMP; the installed programs run and man(1) shows the installed pages.
    package.py deb BUILD_DIR PAGE
        "cpack -G DEB" makes vole_VERSION_ARCH.deb holding the same files under /usr, with the
        version that "vole -W version" prints, section interpreters and computed dependencies;
        the programs extracted from it with "dpkg -x" run.

PAGE is the source of the manual page, which the installed one must equal.
"""
import filecmp
import os
import re
import subprocess
import sys
import tempfile

TIMEOUT = 120

# What an installation holds, relative to its prefix, besides directories.
PROGRAMS = ["bin/vole", "bin/vole-small"]
PAGES = ["share/man/man1/vole.1", "share/man/man1/vole-small.1"]


def fail(msg):
    print(f"FAIL: {msg}", file=sys.stderr)
    sys.exit(1)


def run(args, **kw):
    r = subprocess.run(args, capture_output=True, timeout=TIMEOUT, **kw)
    return r


def must_run(args, **kw):
    r = run(args, **kw)
    if r.returncode != 0:
        fail(f"{' '.join(args)}: status {r.returncode}\n{(r.stdout + r.stderr).decode(errors='replace')}")
    return r


def check_installed(root, page):
    """The programs under ROOT run, and its manual pages are the page and show through man."""
    problems = []
    for prog in PROGRAMS:
        path = os.path.join(root, prog)
        if not os.access(path, os.X_OK):
            problems.append(f"{path} is missing or not executable")
            continue
        r = run([path, "-F:", "{ print $2 * $3, NR }"], input=b"a:6:7\nb:2:3\n")
        if r.returncode != 0 or r.stdout != b"42 1\n6 2\n" or r.stderr:
            problems.append(f"{path} on a one-liner: status {r.returncode}, out {r.stdout!r}, err {r.stderr!r}")
    main_page = os.path.join(root, PAGES[0])
    if not os.path.isfile(main_page) or not filecmp.cmp(main_page, page, shallow=False):
        problems.append(f"{main_page} is missing or differs from {page}")
    alias = os.path.join(root, PAGES[1])
    if not os.path.islink(alias) or os.readlink(alias) != "vole.1":
        problems.append(f"{alias} should be a link to vole.1")
    env = dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80", LC_ALL="C")
    mandir = os.path.join(root, "share/man")
    shows = [["man", "-l", os.path.join(root, p)] for p in PAGES]
    shows.append(["man", "-M", mandir, "vole-small"])
    for args in shows:
        r = run(args, env=env, stdin=subprocess.DEVNULL)
        out = r.stdout.decode(errors="replace")
        if r.returncode != 0 or r.stderr or not re.search(r"^NAME\n\s+vole, vole-small - ", out, re.M):
            problems.append(f"{' '.join(args)}: status {r.returncode}, err {r.stderr!r}, "
                            f"starts {out[:200]!r}")
    if problems:
        fail("\n".join(problems))


def check_install(build, page):
    with tempfile.TemporaryDirectory() as prefix:
        must_run(["cmake", "--install", build, "--prefix", prefix])
        check_installed(prefix, page)
        files = sorted(os.path.relpath(os.path.join(d, f), prefix)
                       for d, _, fs in os.walk(prefix) for f in fs)
        if files != sorted(PROGRAMS + PAGES):
            fail(f"installed {files}, expected {sorted(PROGRAMS + PAGES)}")
    print(f"installed and ran: {', '.join(PROGRAMS + PAGES)}")


def check_deb(build, page):
    vole = os.path.join(build, "vole")
    banner = must_run([vole, "-W", "version"]).stdout.decode()
    m = re.match(r"vole (\d+(?:\.\d+)*)", banner)
    if not m:
        fail(f"no version in {banner!r}")
    version = m.group(1)
    arch = must_run(["dpkg", "--print-architecture"]).stdout.decode().strip()
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out")
        must_run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                 cwd=work)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        expected_name = f"vole_{version}_{arch}.deb"
        if debs != [expected_name]:
            fail(f"cpack made {debs}, expected [{expected_name}]")
        deb = os.path.join(out, expected_name)

        listing = must_run(["dpkg-deb", "--contents", deb]).stdout.decode().split("\n")
        entries = {}
        for line in filter(None, listing):
            kind, path = line[0], line.split()[5]
            if kind != "d":
                entries[os.path.normpath(path)] = line
        wanted = sorted("usr/" + p for p in PROGRAMS + PAGES)
        if sorted(entries) != wanted:
            fail(f"the package holds {sorted(entries)}, expected {wanted}")
        if not entries["usr/" + PAGES[1]].endswith("-> vole.1"):
            fail(f"vole-small.1 in the package is not a link to vole.1: {entries['usr/' + PAGES[1]]}")

        def field(name):
            return must_run(["dpkg-deb", "--field", deb, name]).stdout.decode().strip()

        problems = []
        for name, value in [("Package", "vole"), ("Version", version), ("Architecture", arch),
                            ("Section", "interpreters")]:
            if field(name) != value:
                problems.append(f"{name} is {field(name)!r}, expected {value!r}")
        if not re.match(r"libc6 \(>= [\d.]+\)", field("Depends")):
            problems.append(f"Depends is {field('Depends')!r}, expected the computed libc6 (>= ...)")
        description = field("Description").split("\n")
        if "AWK" not in description[0] or len(description) < 2 or any(len(l) > 80 for l in description):
            problems.append(f"Description should be a summary naming AWK and a wrapped text: {description}")
        if problems:
            fail("\n".join(problems))

        root = os.path.join(work, "root")
        must_run(["dpkg", "-x", deb, root])
        check_installed(os.path.join(root, "usr"), page)
        extracted = must_run([os.path.join(root, "usr/bin/vole"), "-W", "version"]).stdout.decode()
        if extracted != banner:
            fail(f"the packaged vole prints {extracted!r}, the build {banner!r}")
    print(f"{expected_name}: {len(entries)} files, fields and programs as expected")


def main(argv):
    if len(argv) != 4 or argv[1] not in ("install", "deb"):
        fail(__doc__)
    build, page = os.path.abspath(argv[2]), os.path.abspath(argv[3])
    if argv[1] == "install":
        check_install(build, page)
    else:
        check_deb(build, page)


if __name__ == "__main__":
    main(sys.argv)
