#!/usr/bin/env python3
"""Shrinks a finding's program (and its input files) while it still shows the same fault.

    reduce.py VOLE CASE_DIR [PATTERN]

CASE_DIR holds a case as fuzz.py saved it. Without PATTERN the fault must keep the signature
that fuzz.py gives it; with PATTERN (a Python regular expression) standard error, or the word
"timeout" for a run that does not end, must match it. The smallest program found is written to
CASE_DIR/prog.min.awk (input files are shrunk in place, keeping copies as NAME.orig).
"""
import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fuzz  # noqa: E402

TOKEN = re.compile(r'"(?:[^"\\\n]|\\.)*"|\w+|\s+|.', re.S)


def main():
    vole, case_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    pattern = re.compile(sys.argv[3].encode()) if len(sys.argv) > 3 else None
    with open(os.path.join(case_dir, "case.json")) as f:
        case = json.load(f)
    prog_path = os.path.join(case_dir, "prog.awk")

    def still_fails():
        rc, out, err = fuzz.run_case(vole, case_dir, case["args"])
        with open(prog_path, "rb") as f:
            text = f.read()
        if pattern is not None:
            return bool(pattern.search(b"timeout" if rc is None else err))
        sig, _ = fuzz.classify(case, rc, out, err, text)
        return sig == target

    with open(prog_path, "rb") as f:
        original = f.read()
    target = None
    if pattern is None:
        rc, out, err = fuzz.run_case(vole, case_dir, case["args"])
        target, _ = fuzz.classify(case, rc, out, err, original)
        if target is None:
            raise SystemExit("the case shows no fault")
    elif not still_fails():
        raise SystemExit("the case does not match the pattern")

    def shrink(path, pieces, join):
        chunk = max(1, len(pieces) // 2)
        while chunk >= 1:
            i = 0
            changed = False
            while i < len(pieces):
                trial = pieces[:i] + pieces[i + chunk:]
                with open(path, "wb") as f:
                    f.write(join(trial))
                if still_fails():
                    pieces = trial
                    changed = True
                else:
                    i += chunk
            if not changed:
                chunk //= 2
        with open(path, "wb") as f:
            f.write(join(pieces))
        return pieces

    tokens = TOKEN.findall(original.decode("utf-8", "surrogateescape"))
    enc = lambda ts: "".join(ts).encode("utf-8", "surrogateescape")
    tokens = shrink(prog_path, tokens, enc)
    for name in ("in1", "in2", "stdin"):
        path = os.path.join(case_dir, name)
        if not os.path.exists(path):
            continue
        shutil.copy(path, path + ".orig")
        with open(path, "rb") as f:
            lines = f.read().split(b"\n")
        shrink(path, lines, lambda ls: b"\n".join(ls))
    shutil.copy(prog_path, os.path.join(case_dir, "prog.min.awk"))
    with open(prog_path + ".orig", "wb") as f:
        f.write(original)
    print(enc(tokens).decode("utf-8", "surrogateescape"))


if __name__ == "__main__":
    main()
