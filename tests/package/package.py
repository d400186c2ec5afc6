#!/usr/bin/env python3
"""Checks what a user gets from installing vole.

    package.py install BUILD_DIR SOURCE_DIR
        "cmake --install BUILD_DIR --prefix TMP" puts the two programs, the compressed manual page
        and the copyright and changelog files under TMP; the installed programs run, man(1) shows
        the installed pages, and each file holds what its source in SOURCE_DIR says.
    package.py deb BUILD_DIR SOURCE_DIR
        "cpack -G DEB" makes vole_VERSION_ARCH.deb holding the same files under /usr, with the
        version that "vole -W version" prints (the changelog's latest), section interpreters and
        computed dependencies; the programs extracted from it with "dpkg -x" run.
    package.py lintian BUILD_DIR SOURCE_DIR
        lintian finds no error and no warning in that package; status 77 (skipped) when lintian
        is not installed.
"""
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 120
SKIPPED = 77

# What an installation holds, relative to its prefix, besides directories.
PROGRAMS = ["bin/vole", "bin/vole-small"]
PAGES = ["share/man/man1/vole.1.gz", "share/man/man1/vole-small.1.gz"]
DOCS = ["share/doc/vole/copyright", "share/doc/vole/changelog.gz"]
FILES = PROGRAMS + PAGES + DOCS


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


def gunzip(path):
    with gzip.open(path, "rb") as f:
        return f.read()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def license_paragraph(copyright_text):
    """The licence text of the copyright file's Files paragraph, indentation and " ." undone."""
    m = re.search(r"^Files: \*\nCopyright: (.+)\nLicense: Expat\n((?: .*\n?)+)", copyright_text, re.M)
    if not m:
        return None, None
    lines = [l[1:] for l in m.group(2).rstrip("\n").split("\n")]
    return m.group(1), "\n".join("" if l == "." else l for l in lines)


def check_installed(root, source):
    """The programs under ROOT run, its manual pages are doc/vole.1 of SOURCE and show through man,
    and its copyright and changelog files hold SOURCE's LICENSE and packaging/changelog."""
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
    if not os.path.isfile(main_page) or gunzip(main_page) != read(os.path.join(source, "doc/vole.1")):
        problems.append(f"{main_page} is missing or is not doc/vole.1 compressed")
    alias = os.path.join(root, PAGES[1])
    if not os.path.islink(alias) or os.readlink(alias) != "vole.1.gz":
        problems.append(f"{alias} should be a link to vole.1.gz")
    changelog = os.path.join(root, DOCS[1])
    if not os.path.isfile(changelog) or gunzip(changelog) != read(os.path.join(source, "packaging/changelog")):
        problems.append(f"{changelog} is missing or is not packaging/changelog compressed")
    copyright_file = os.path.join(root, DOCS[0])
    license_text = read(os.path.join(source, "LICENSE")).decode()
    holder = re.search(r"^Copyright \(c\) (.+)$", license_text, re.M)
    permission = license_text[license_text.index("Permission is hereby granted"):].rstrip("\n")
    if os.path.isfile(copyright_file):
        got_holder, got_text = license_paragraph(read(copyright_file).decode())
        if got_holder != holder.group(1) or got_text != permission:
            problems.append(f"{copyright_file} does not carry LICENSE: copyright {got_holder!r}, "
                            f"licence text {got_text!r}")
    else:
        problems.append(f"{copyright_file} is missing")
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


def check_install(build, source):
    with tempfile.TemporaryDirectory() as prefix:
        must_run(["cmake", "--install", build, "--prefix", prefix])
        check_installed(prefix, source)
        files = sorted(os.path.relpath(os.path.join(d, f), prefix)
                       for d, _, fs in os.walk(prefix) for f in fs)
        if files != sorted(FILES):
            fail(f"installed {files}, expected {sorted(FILES)}")
    print(f"installed and ran: {', '.join(FILES)}")


def make_deb(build, work):
    """Runs cpack on BUILD into WORK; returns the package's path and version."""
    vole = os.path.join(build, "vole")
    banner = must_run([vole, "-W", "version"]).stdout.decode()
    m = re.match(r"vole (\d+(?:\.\d+)*)", banner)
    if not m:
        fail(f"no version in {banner!r}")
    version = m.group(1)
    arch = must_run(["dpkg", "--print-architecture"]).stdout.decode().strip()
    out = os.path.join(work, "out")
    must_run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
             cwd=work)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    expected_name = f"vole_{version}_{arch}.deb"
    if debs != [expected_name]:
        fail(f"cpack made {debs}, expected [{expected_name}]")
    return os.path.join(out, expected_name), version, arch, banner


def check_deb(build, source):
    with tempfile.TemporaryDirectory() as work:
        deb, version, arch, banner = make_deb(build, work)
        expected_name = os.path.basename(deb)
        listing = must_run(["dpkg-deb", "--contents", deb]).stdout.decode().split("\n")
        entries = {}
        for line in filter(None, listing):
            kind, path = line[0], line.split()[5]
            if kind != "d":
                entries[os.path.normpath(path)] = line
        wanted = sorted("usr/" + p for p in FILES)
        if sorted(entries) != wanted:
            fail(f"the package holds {sorted(entries)}, expected {wanted}")
        if not entries["usr/" + PAGES[1]].endswith("-> vole.1.gz"):
            fail(f"vole-small.1.gz in the package is not a link to vole.1.gz: {entries['usr/' + PAGES[1]]}")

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
        changelog = read(os.path.join(source, "packaging/changelog")).decode()
        latest = re.match(r"vole \(([^)]+)\) ", changelog)
        if not latest or latest.group(1) != version:
            problems.append(f"the changelog's latest entry is {changelog.splitlines()[:1]}, "
                            f"expected version {version}")
        if problems:
            fail("\n".join(problems))

        root = os.path.join(work, "root")
        must_run(["dpkg", "-x", deb, root])
        check_installed(os.path.join(root, "usr"), source)
        extracted = must_run([os.path.join(root, "usr/bin/vole"), "-W", "version"]).stdout.decode()
        if extracted != banner:
            fail(f"the packaged vole prints {extracted!r}, the build {banner!r}")
    print(f"{expected_name}: {len(entries)} files, fields and programs as expected")


def check_lintian(build):
    lintian = shutil.which("lintian")
    if not lintian:
        print("lintian is not installed (scripts/deps.sh test installs it)")
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory() as work:
        deb = make_deb(build, work)[0]
        # Informational and pedantic tags are shown as well, but only errors and warnings fail.
        r = run([lintian, "--display-info", "--pedantic", "--fail-on", "error,warning", deb])
        out = r.stdout.decode(errors="replace")
        # As root lintian says on standard error that it should not be run so; nothing else
        # may appear there.
        err = [l for l in r.stderr.decode(errors="replace").splitlines()
               if l and "running with root privileges" not in l]
        bad = [l for l in out.splitlines() if re.match(r"[EW]: ", l)]
        if r.returncode != 0 or bad or err:
            fail(f"lintian {os.path.basename(deb)}: status {r.returncode}\n{out}{chr(10).join(err)}")
    print(f"lintian {os.path.basename(deb)}: no errors or warnings")
    if out:
        print(out, end="")


def main(argv):
    if len(argv) != 4 or argv[1] not in ("install", "deb", "lintian"):
        fail(__doc__)
    build, source = os.path.abspath(argv[2]), os.path.abspath(argv[3])
    if argv[1] == "install":
        check_install(build, source)
    elif argv[1] == "deb":
        check_deb(build, source)
    else:
        check_lintian(build)


if __name__ == "__main__":
    main(sys.argv)
