#!/usr/bin/env python3
"""Runs end-to-end case files against one vole program.

    run.py --build full|small [--extra ARGS] PATH/TO/vole CASEFILE...

With --extra, ARGS (split as a POSIX shell would) go first on every command line, and every
case must still give what it expects: the second pass of the suite runs it so with -W jobs and a
tiny -W chunk, so that each case whose program and input allow it runs in parallel and the
others serially; there standard input is a regular file holding the stdin section (the workers
cut a regular file, a pipe runs serially), unless the case sets descriptor 0 itself. The one
difference allowed is the line of -W dump that says how the run goes
("parallel" or "serial: ..."), printed only when -W jobs asks for workers: it is taken out of
standard error before the comparison when the case lists the code.

A case file holds one or more cases. Each case starts with a line "### NAME" and has sections,
each introduced by a line "=== SECTION"; a section's content is the lines up to the next header.

    === args          the command line after the program name, split as a POSIX shell would
    === stdin         text fed to standard input (default: nothing)
    === env           NAME=VALUE lines added to the environment
    === file NAME     a file created in the case's working directory before the run
    === written NAME  what file NAME must hold after the run
    === fd N          descriptor N (0, 1 or 2) of vole: "closed", "full" (/dev/full) or
                      "broken pipe" (a pipe whose reading end is closed); standard output and
                      error so given are not captured; for 2 also "stdout": the descriptor
                      standard output is, so that the stdout section holds both
    === sigpipe       "ignored": vole starts with SIGPIPE ignored, as a shell's trap '' PIPE
                      leaves it (otherwise at its default action)
    === stdout        expected standard output, exactly
    === stderr        expected standard error, exactly
    === stderr-has    each line must occur somewhere in standard error
    === stdout-has    each line must occur somewhere in standard output
    === status        expected exit status (default 0); -N: ended by signal N
    === only full     (or "only small") the case runs against that build only

A section name followed by ".small" or ".full" (for example "=== stdout.small") replaces the plain
section for that build. A header ending in " -n" drops the final newline of its content, for
texts that do not end in one. Blank lines just before a "### " line separate cases and
belong to no section; a case whose output ends in blank lines puts another section after it.
In contents, a line "\\=== x" stands for "=== x".
TMPDIR names a fresh empty directory unless the case sets it, and must be empty again after
the run. Output after the files are written is compared as bytes; each case runs in a fresh directory
with a timeout, so a hang is a failure.

A long regular text is written as a repeat: inside a section, a line

    === repeat N                          stands for N copies of the line after it;
    === repeat N TEXT joined SEP as NAME  stands for the line after it with each NAME in it
                                          replaced by N copies of TEXT, SEP between them,

where TEXT, SEP and NAME are words as a POSIX shell would split them ("" is an empty SEP). In
each copy, "{i}" stands for the copy's number, counting from 0. A repeat line may come before
another: it applies to the lines that one stands for.
"""
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile

# Long enough for the million-record cases under the sanitizers on a loaded machine; a hang
# still fails.
TIMEOUT = 60


def parse(path):
    cases = []
    case = None
    section = None
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    repeats = []  # the repeat lines waiting for the line they apply to
    for raw in lines:
        if raw.startswith(b"=== repeat "):
            if section is None:
                raise SystemExit(f"{path}: a repeat outside a section")
            repeats.append(raw[4:].decode())
            continue
        if repeats and raw.startswith((b"### ", b"=== ")):
            raise SystemExit(f"{path}: === {repeats[-1]}: no line after it to repeat")
        if raw.startswith(b"### "):
            # Blank lines that separate cases belong to no section.
            while section is not None and section[1] and section[1][-1] == b"":
                section[1].pop()
            case = {"name": raw[4:].decode().strip(), "sections": {}}
            cases.append(case)
            section = None
            continue
        if raw.startswith(b"=== "):
            if case is None:
                raise SystemExit(f"{path}: section before the first case")
            header = raw[4:].decode().strip()
            strip_nl = header.endswith(" -n")
            if strip_nl:
                header = header[:-3].strip()
            section = [header, [], strip_nl]
            case["sections"].setdefault(header, section)
            case["sections"][header] = section
            continue
        if section is None:
            continue  # commentary between cases
        if raw.startswith(b"\\=== "):
            raw = raw[1:]
        made = [raw]
        while repeats:
            directive = repeats.pop()
            made = [line for one in made for line in repeated(path, directive, one)]
        section[1].extend(made)
    if repeats:
        raise SystemExit(f"{path}: === {repeats[-1]}: no line after it to repeat")
    while section is not None and section[1] and section[1][-1] == b"":
        section[1].pop()
    for case in cases:
        secs = {}
        for header, (name, body, strip_nl) in case["sections"].items():
            text = b"\n".join(body) + (b"" if strip_nl or not body else b"\n")
            secs[header] = text
        case["sections"] = secs
    return cases


def repeated(path, directive, line):
    """The lines that a "repeat" directive and the line after it stand for."""
    try:
        words = shlex.split(directive)
    except ValueError:
        words = []

    def copies(text, count):
        return [text.replace(b"{i}", str(i).encode()) for i in range(count)]

    if len(words) == 2 and words[1].isdecimal():
        return copies(line, int(words[1]))
    if len(words) == 7 and words[1].isdecimal() and words[3] == "joined" and words[5] == "as":
        name = words[6].encode()
        if name and name in line:
            text = words[4].encode().join(copies(words[2].encode(), int(words[1])))
            return [line.replace(name, text)]
    raise SystemExit(f"{path}: === {directive}: not a repeat of the line after it")


def pick(secs, name, build):
    return secs.get(f"{name}.{build}", secs.get(name))


def descriptors(secs, build):
    """The descriptors a case gives vole: the streams to pass for 0, 1 and 2, the descriptors
    to close in the child, and the descriptors opened here (closed after the run)."""
    streams, closed, opened = {}, [], []
    for fd in (0, 1, 2):
        how = pick(secs, f"fd {fd}", build)
        if how is None:
            continue
        how = how.decode().strip()
        if how == "closed":
            # Given some stream so that subprocess leaves the descriptor alone, then closed.
            streams[fd] = subprocess.DEVNULL
            closed.append(fd)
        elif how == "full":
            streams[fd] = os.open("/dev/full", os.O_RDWR)
            opened.append(streams[fd])
        elif how == "stdout" and fd == 2:
            streams[fd] = subprocess.STDOUT
        elif how == "broken pipe":
            r, w = os.pipe()
            os.close(r)
            streams[fd] = w
            opened.append(w)
        else:
            raise SystemExit(f"fd {fd}: unknown descriptor setting {how!r}")
    return streams, closed, opened


# The plan line of -W dump (see the docstring).
PLAN_LINE = re.compile(rb"^(parallel|serial: .*)\n", re.M)


def w_words(args):
    """The first letters of the -W words of a command line, in lower case."""
    letters = set()
    for i, a in enumerate(args):
        if a == "--":
            break
        word = a[2:] if a.startswith("-W") and len(a) > 2 else (
            args[i + 1] if a == "-W" and i + 1 < len(args) else None)
        if word:
            letters.add(word[:1].lower())
    return letters


def run_case(vole, build, case, extra=()):
    secs = case["sections"]
    if "only full" in secs and build != "full":
        return None
    if "only small" in secs and build != "small":
        return None
    args = shlex.split(pick(secs, "args", build).decode()) if pick(secs, "args", build) is not None else []
    # The plan line that only the extra words bring is not the case's to expect.
    strip_plan = bool(extra) and "d" in w_words(args) and "j" not in w_words(args)
    args = list(extra) + args
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
    # A sanitizer report must never pass for an expected status of 1.
    env["ASAN_OPTIONS"] = "exitcode=86:detect_leaks=0"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:exitcode=87:print_stacktrace=1"
    envsec = pick(secs, "env", build)
    if envsec:
        for line in envsec.decode().splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                env[k] = v
    with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as tmpdir:
        # Each case has a temporary directory of its own, so cases never see each other's
        # temporary files, and one left behind is found.
        env.setdefault("TMPDIR", tmpdir)
        for header, body in secs.items():
            if header.startswith("file "):
                name = header[5:].strip()
                full = os.path.join(tmp, name)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "wb") as f:
                    f.write(body)
        stdin = pick(secs, "stdin", build) or b""
        streams, closed, opened = descriptors(secs, build)
        ignore_sigpipe = (pick(secs, "sigpipe", build) or b"").strip() == b"ignored"

        def child_setup():
            if ignore_sigpipe:
                signal.signal(signal.SIGPIPE, signal.SIG_IGN)
            for fd in closed:
                os.close(fd)

        if extra and 0 not in streams:
            with tempfile.TemporaryFile() as f:
                f.write(stdin)
                f.flush()
                f.seek(0)
                streams[0] = os.dup(f.fileno())
            opened.append(streams[0])
        try:
            p = subprocess.run([vole] + args, input=None if 0 in streams else stdin,
                               stdin=streams.get(0), stdout=streams.get(1, subprocess.PIPE),
                               stderr=streams.get(2, subprocess.PIPE), cwd=tmp, env=env,
                               timeout=TIMEOUT, preexec_fn=child_setup)
        except subprocess.TimeoutExpired:
            return ["timed out"]
        finally:
            for fd in opened:
                os.close(fd)
        p.stdout = p.stdout or b""
        p.stderr = p.stderr or b""
        if strip_plan:
            p.stderr = PLAN_LINE.sub(b"", p.stderr, count=1)
        problems = []
        for header, body in secs.items():
            if header.startswith("written "):
                name = header[8:].strip()
                try:
                    with open(os.path.join(tmp, name), "rb") as f:
                        got = f.read()
                except OSError as e:
                    got = repr(e).encode()
                if got != body:
                    problems.append(f"file {name}:\n  got  {got!r}\n  want {body!r}")
        want_status = int((pick(secs, "status", build) or b"0").decode().strip())
        if p.returncode != want_status:
            problems.append(f"status {p.returncode}, want {want_status}")
        want_out = pick(secs, "stdout", build)
        if want_out is None and pick(secs, "stdout-has", build) is None:
            want_out = b""
        if want_out is not None and p.stdout != want_out:
            problems.append(f"stdout:\n  got  {p.stdout!r}\n  want {want_out!r}")
        want_err = pick(secs, "stderr", build)
        has = pick(secs, "stderr-has", build)
        if want_err is not None and p.stderr != want_err:
            problems.append(f"stderr:\n  got  {p.stderr!r}\n  want {want_err!r}")
        if has is not None:
            for line in has.split(b"\n"):
                if line and line not in p.stderr:
                    problems.append(f"stderr lacks {line!r}; got {p.stderr!r}")
        out_has = pick(secs, "stdout-has", build)
        if out_has is not None:
            for line in out_has.split(b"\n"):
                if line and line not in p.stdout:
                    problems.append(f"stdout lacks {line!r}; got {p.stdout!r}")
        if b"Sanitizer" in p.stderr or b"runtime error:" in p.stderr:
            problems.append(f"sanitizer report: {p.stderr!r}")
        left = sorted(os.listdir(tmpdir))
        if left:
            problems.append(f"left in TMPDIR: {left}")
        return problems


def main():
    argv = sys.argv[1:]
    if len(argv) < 3 or argv[0] != "--build":
        raise SystemExit(__doc__)
    build, argv = argv[1], argv[2:]
    extra = []
    if argv and argv[0] == "--extra":
        if len(argv) < 2:
            raise SystemExit(__doc__)
        extra, argv = shlex.split(argv[1]), argv[2:]
    if not argv:
        raise SystemExit(__doc__)
    vole, files = os.path.abspath(argv[0]), argv[1:]
    failed = 0
    ran = 0
    for path in files:
        for case in parse(path):
            problems = run_case(vole, build, case, extra)
            if problems is None:
                continue
            ran += 1
            if problems:
                failed += 1
                print(f"FAIL {os.path.basename(path)}: {case['name']}")
                for pr in problems:
                    print("   ", pr)
    print(f"{ran - failed} of {ran} cases passed ({build} build)")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
