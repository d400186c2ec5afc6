#!/usr/bin/env python3
"""Parallel runs against serial runs, as whole processes timed side by side.

    bench/parallel.py [--runs N] [--jobs J] VOLE DATA_DIR

DATA_DIR holds the full-scale data of `../shared/bench/gen-data.sh DATA_DIR 1` (fields.txt,
colon.txt, words.txt), which should be in the page cache (the script reads each file once
first). Each workload runs as `VOLE -W jobs=J ...` and as plain `VOLE ...` in turn, A B A B,
after one warm-up run of each; standard output is read through a pipe and thrown away, as a
reader of the output would. For each it prints the median wall time of both, the median of the
pairwise ratios (serial / parallel: the speed-up) and the largest peak resident size of one
process in either form, and it checks that both outputs are the same (sorted first for the
workloads whose output order is unspecified). The table is Markdown, for bench/parallel.md.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

SHARED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "bench",
                      "programs")


def workloads(data, tmp):
    tiny = os.path.join(tmp, "1k.txt")
    with open(os.path.join(data, "fields.txt"), "rb") as f, open(tiny, "wb") as out:
        head = f.read(4096)
        out.write(head[: head.rindex(b"\n", 0, 1024) + 1])
    getline = os.path.join(tmp, "getline-split.awk")
    with open(getline, "w") as f:
        f.write("{ if ((getline line) > 0) n += split(line, parts) } END { print n }\n")
    fields = os.path.join(data, "fields.txt")
    prog = lambda name: ["-f", os.path.join(SHARED, name + ".awk")]
    return [
        ("sum-column", prog("sum-column") + [fields], False),
        ("count-regex", prog("count-regex") + [fields], False),
        ("wordfreq", prog("wordfreq") + [os.path.join(data, "words.txt")], True),
        ("group-by (-F:)", ["-F:", "{ n[$4]++; s[$4] += $5 } END { for (k in n) print k, n[k], s[k] }",
                            os.path.join(data, "colon.txt")], True),
        ("fields-reorder", prog("fields-reorder") + [fields], False),
        ("print-all", prog("print-all") + [fields], False),
        ("gsub-lines", prog("gsub-lines") + [fields], False),
        ("cpu-loop (BEGIN only)", prog("cpu-loop"), False),
        ("getline-split (serial plan)", ["-f", getline, fields], False),
        ("1 KB input", prog("sum-column") + [tiny], False),
    ]


def run(cmd, keep=False):
    """Wall seconds, peak resident KB of the largest process, and the output when kept (else
    it is only read, as fast as a reader that throws it away)."""
    buf = bytearray(1 << 20)
    view = memoryview(buf)
    kept = []
    fd_peak, peak_file = tempfile.mkstemp()
    os.close(fd_peak)
    start = time.perf_counter()
    # /usr/bin/time reports the peak of the largest process among vole and its workers.
    p = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file] + cmd,
                         stdout=subprocess.PIPE, bufsize=0)
    fd = p.stdout.fileno()
    while True:
        n = os.readv(fd, [view])
        if n == 0:
            break
        if keep:
            kept.append(bytes(view[:n]))
    status = p.wait()
    wall = time.perf_counter() - start
    p.stdout.close()
    with open(peak_file) as f:
        peak = int(f.read().split()[-1])
    os.unlink(peak_file)
    if status != 0:
        raise SystemExit(f"{cmd}: status {status}")
    return wall, peak, b"".join(kept)


def main():
    args = sys.argv[1:]
    runs, jobs = 5, "auto"
    while args and args[0].startswith("--"):
        if args[0] == "--runs":
            runs = int(args[1])
        elif args[0] == "--jobs":
            jobs = args[1]
        args = args[2:]
    if len(args) != 2:
        raise SystemExit(__doc__)
    vole, data = os.path.abspath(args[0]), args[1]
    for name in ("fields.txt", "colon.txt", "words.txt"):
        with open(os.path.join(data, name), "rb") as f:
            while f.read(1 << 24):
                pass
    print(f"| workload | serial s | -W jobs={jobs} s | speed-up | peak MB (one process) | same output |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for name, argv, sort in workloads(data, tmp):
            par = [vole, "-W", f"jobs={jobs}"] + argv
            ser = [vole] + argv
            # The warm-up runs keep the outputs, to compare them.
            _, _, oa = run(par, keep=True)
            _, _, ob = run(ser, keep=True)
            if sort:
                oa, ob = sorted(oa.split(b"\n")), sorted(ob.split(b"\n"))
            same = oa == ob
            del oa, ob
            a, b, ratios, peak = [], [], [], 0
            for _ in range(runs):
                wa, ma, _ = run(par)
                wb, mb, _ = run(ser)
                a.append(wa)
                b.append(wb)
                ratios.append(wb / wa)
                peak = max(peak, ma, mb)
            print(f"| {name} | {statistics.median(b):.3f} | {statistics.median(a):.3f} | "
                  f"{statistics.median(ratios):.2f}x | {peak / 1024:.1f} | {'yes' if same else 'NO'} |")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
