#!/usr/bin/env python3
"""Runs generated cases against one vole program and keeps those that show a fault.

    fuzz.py VOLE COUNT [FIRST_SEED] [FINDINGS_DIR]

Each case (see gen.py) runs in a fresh scratch directory under /tmp with a 5-second timeout and
VOLESHELL="/bin/sh -c". A case is a finding when vole
  - trips AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer,
  - dies by a signal or does not end within the timeout,
  - ends with a status other than 0, 1, 2, 100 or one that an `exit` of the program can give,
  - writes a line to standard error that is not one of its own messages ("vole: " in front, a
    tab-led continuation line, the regular-expression panic or the matcher's stack exhaustion).
Findings are grouped by a signature; the first case of each signature is copied into
FINDINGS_DIR (default /tmp/vole-fuzz-findings) with what vole wrote, unless a case of that
signature is there already (so parallel runs can share the directory).
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen  # noqa: E402

TIMEOUT = 5
SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|"
                       rb": runtime error: ")
# A report made while the program is translated: such a case never ran.
COMPILE_ERROR = re.compile(rb"^vole: (?:[^ ]+: )?(?:line \d+: |\d+: unexpected)", re.M)
OWN_LINES = (b"vole: ", b"\t", b"REcompile() - panic:")


# Messages that quote a user's text (an expression, a format) on the lines that follow them.
QUOTING = (b"regular expression compile failed", b"printf(\"", b"sprintf(\"",
           b"overflow converting", b"syntax error at or near", b"cannot open",
           b"\tFILENAME=")


def stderr_faults(err, args):
    """The lines of standard error that are not vole's own."""
    if any(a.startswith("-W") and "dump" in a.lower() for a in args):
        return []                       # the code listing goes to standard error
    bad = []
    quoting = False
    for line in err.split(b"\n"):
        if line.startswith(OWN_LINES):
            quoting = any(q in line for q in QUOTING)
            continue
        if quoting or not line:         # the quoted text, up to the next message or trailer
            continue
        bad.append(line)
    return bad


def signature(kind, text):
    text = re.sub(rb"0x[0-9a-f]+|\d+", b"N", text)
    return kind + "-" + hashlib.sha1(text).hexdigest()[:10]


def classify(case, rc, out, err, text):
    if rc is None:
        # A mutation can remove a loop's step budget, so its timeouts are kept apart.
        kind = "timeout-mutated" if case["mutated"] else "timeout"
        return signature(kind, b""), kind
    m = SANITIZER.search(err)
    if m:
        summary = re.search(rb"SUMMARY: [^\n]*|[^\n]*runtime error:[^\n]*", err)
        key = summary.group(0) if summary else m.group(0)
        key = re.sub(rb"/[^ :]*/", b"", key)
        # Tell faults apart by the first frame in vole's own code beyond the allocator.
        frames = re.findall(rb"#\d+ 0x[0-9a-f]+ in (\S+) (/\S*/src/\S+)", err)
        own = [f for f in frames if b"values/memory" not in f[1]]
        if own:
            key += b" " + own[0][0]
        return signature("sanitizer", key), key.decode(errors="replace")
    if rc < 0:
        return signature("signal", str(rc).encode()), "signal %d" % -rc
    allowed = {0, 1, 2, 100} | set(case["exit_statuses"])
    if case["mutated"] and b"exit" in text:
        allowed = set(range(256))
    if rc not in allowed:
        return signature("status", str(rc).encode()), "status %d" % rc
    bad = stderr_faults(err, case["args"])
    if bad:
        return signature("message", bad[0][:40]), "message: " + bad[0][:200].decode(
            errors="replace")
    return None, None


def run_case(vole, case_dir, args):
    env = dict(os.environ)
    env["VOLESHELL"] = "/bin/sh -c"
    # Temporary files of command pipes stay in the case's directory, removed with it.
    env["TMPDIR"] = case_dir
    env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
    env["UBSAN_OPTIONS"] = "print_stacktrace=1"
    with open(os.path.join(case_dir, "stdin"), "rb") as stdin:
        try:
            p = subprocess.run([vole] + args, cwd=case_dir, stdin=stdin, capture_output=True,
                               env=env, timeout=TIMEOUT)
            return p.returncode, p.stdout, p.stderr
        except subprocess.TimeoutExpired as e:
            return None, e.stdout or b"", e.stderr or b""


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    vole = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2])
    first = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    findings = sys.argv[4] if len(sys.argv) > 4 else "/tmp/vole-fuzz-findings"
    os.makedirs(findings, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="vole-fuzz-")
    seen = {}
    ran = 0
    try:
        for seed in range(first, first + count):
            case_dir = os.path.join(scratch, "case")
            shutil.rmtree(case_dir, ignore_errors=True)
            os.makedirs(case_dir)
            case = gen.make_case(seed, case_dir)
            with open(os.path.join(case_dir, "prog.awk"), "rb") as f:
                text = f.read()
            rc, out, err = run_case(vole, case_dir, case["args"])
            ran += not COMPILE_ERROR.search(err)
            sig, what = classify(case, rc, out, err, text)
            if sig is None:
                continue
            seen.setdefault(sig, []).append(seed)
            dest = os.path.join(findings, sig)
            # Several runs may share FINDINGS_DIR: the first case saved for a signature stays.
            if len(seen[sig]) == 1 and not os.path.exists(dest):
                shutil.copytree(case_dir, dest)
                with open(os.path.join(dest, "result"), "wb") as f:
                    f.write(("vole: %s\nseed: %d\nstatus: %s\nfinding: %s\n" %
                             (vole, seed, rc, what)).encode())
                    f.write(b"--- stderr\n" + err[-20000:] + b"\n--- stdout tail\n" +
                            out[-2000:])
                print("seed %d: %s: %s" % (seed, sig, what), flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d cases (%d translated and ran), %d signatures" % (count, ran, len(seen)))
    for sig, seeds in sorted(seen.items()):
        print("  %s  %d case(s), seeds %s" % (sig, len(seeds),
                                             " ".join(str(x) for x in seeds[:10])))


if __name__ == "__main__":
    main()
