# The output concat-line.awk must give, computed independently: fields.txt on standard input.
import sys

pieces = []
out = sys.stdout.buffer
for raw in sys.stdin.buffer:
    f = raw.rstrip(b"\n").split()
    pieces.append((f[1] if len(f) > 1 else b"") + b"/" + (f[0] if f else b""))
    if len(pieces) == 40:
        out.write(b";".join(pieces) + b"\n")
        pieces = []
if pieces:
    out.write(b";".join(pieces) + b"\n")
