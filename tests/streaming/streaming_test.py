#!/usr/bin/env python3
"""Records that arrive a little at a time, from a pipe, a FIFO, a command or a terminal, are each
handled as soon as their end has arrived, while the writer still holds the input open.

    streaming_test.py PATH/TO/vole
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time
import tty
import unittest

VOLE = None
# How long a record that has arrived may take to come out. A reader that waits for a full block
# or for the end of the input never answers, so it fails here instead of hanging the suite.
WAIT = 10


def environment():
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C",
            "VOLESHELL": "/bin/sh -c",
            "ASAN_OPTIONS": "exitcode=86:detect_leaks=0",
            "UBSAN_OPTIONS": "halt_on_error=1:exitcode=87:print_stacktrace=1"}


class Reader:
    """vole's standard output, read as it comes."""

    def __init__(self, fd):
        self.fd = fd
        self.text = b""

    def expect(self, want, what):
        """Waits until the output so far ends in `want`, which must come within WAIT seconds."""
        want = want.encode()
        deadline = WAIT
        while not self.text.endswith(want):
            ready, _, _ = select.select([self.fd], [], [], deadline)
            if not ready:
                raise AssertionError("stalled waiting for %r (%s); output so far %r"
                                     % (want, what, self.text))
            chunk = os.read(self.fd, 65536)
            if not chunk:
                raise AssertionError("output ended before %r (%s); output so far %r"
                                     % (want, what, self.text))
            self.text += chunk


class Run:
    def __init__(self, args, stdin=subprocess.PIPE, cwd=None):
        self.proc = subprocess.Popen([VOLE] + args, stdin=stdin, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, env=environment(), cwd=cwd)
        self.out = Reader(self.proc.stdout.fileno())

    def send(self, text):
        self.proc.stdin.write(text.encode())
        self.proc.stdin.flush()

    def finish(self, case):
        if self.proc.stdin:
            self.proc.stdin.close()
            self.proc.stdin = None
        rest, err = self.proc.communicate(timeout=WAIT * 6)
        case.assertEqual(self.proc.returncode, 0, err)
        case.assertEqual(err, b"")
        return self.out.text + rest

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            if f:
                f.close()


class Pipes(unittest.TestCase):
    def run_vole(self, *args, **kw):
        run = Run(list(args), **kw)
        self.addCleanup(run.close)
        return run

    def test_each_record_separator_hands_a_record_over_once_its_end_arrives(self):
        # Each piece is sent only after the records it completes came out; the last record comes
        # at the end of the input. A piece ends where a record's end has been seen: after the
        # separator, or for a regular expression that could still grow, at some text after it.
        program = '{ printf "[%s]", $0; fflush() }'
        cases = [
            ("\n", [("one\n", "[one]"), ("two\nthr", "[two]")], "[thr]"),
            (";", [("a;", "[a]"), ("b", ""), (";c\n;", "[b][c\n]")], ""),
            ("ab", [("1ab", "[1]"), ("2a", ""), ("b3", "[2]")], "[3]"),
            ("x+", [("1xx2", "[1]"), ("xxx3x", "[2]")], "[3]"),
            ("\n+", [("one\n\nt", "[one]"), ("wo\n\n\nt", "[two]")], "[t]"),
            # Paragraph mode: the blank line ends the paragraph, whatever comes after it.
            ("", [("\n\np1\nx\n\n", "[p1\nx]"), ("\n\n\np2\n\n", "[p2]"), ("p3\n", "")],
             "[p3]"),
        ]
        for rs, pieces, last in cases:
            with self.subTest(rs=rs):
                run = self.run_vole("-v", "RS=" + rs, program)
                want = ""
                for piece, records in pieces:
                    run.send(piece)
                    want += records
                    if records:
                        run.out.expect(want, "RS %r after %r" % (rs, piece))
                self.assertEqual(run.finish(self).decode(), want + last)

    def test_paragraph_separator_split_between_reads(self):
        # The blank lines after a paragraph that was handed over early still belong to its
        # separator when they arrive, even after RS has changed: the same records as from a file.
        program = '{ printf "[%s]", $0; RS = ";"; fflush() }'
        with tempfile.NamedTemporaryFile() as f:
            f.write(b"p1\n\n\n\nq;r")
            f.flush()
            whole = subprocess.run([VOLE, "-v", "RS=", program, f.name], env=environment(),
                                   capture_output=True, timeout=WAIT * 6)
        self.assertEqual(whole.stdout, b"[p1][q][r]")
        run = self.run_vole("-v", "RS=", program)
        run.send("p1\n\n")
        run.out.expect("[p1]", "the paragraph")
        run.send("\n")
        run.send("\nq;")
        run.out.expect("[q]", "the record after the change of RS")
        run.send("r")
        self.assertEqual(run.finish(self), whole.stdout)

    def test_many_lines_then_a_pause(self):
        # All of a burst comes out before the next one is written, not only whole blocks of it.
        run = self.run_vole("{ print NR \": \" $0; fflush() }")
        burst = "".join("line %d\n" % i for i in range(1, 401))
        run.send(burst)
        run.out.expect("400: line 400\n", "the end of the first burst")
        run.send("after\n")
        run.out.expect("401: after\n", "a line after the pause")
        self.assertEqual(run.finish(self).decode().count("\n"), 401)

    def test_a_long_line_in_small_pieces(self):
        # A record that spans many short reads is whole; the buffer grows only when it is full
        # (doubling at each short read would pass the largest string long before the end). The
        # pauses make the reads short.
        run = self.run_vole("{ print length($0), substr($0, 1, 3); fflush() }")
        for _ in range(60):
            run.send("abc" * 500)
            time.sleep(0.01)
        run.send("\n")
        run.out.expect("90000 abc\n", "the long line")
        run.send("x\n")
        run.out.expect("1 x\n", "the next line")
        run.finish(self)

    def test_a_request_and_its_answer_over_fifos(self):
        # The program answers each request line read from one FIFO on another; the asker waits
        # for each answer before it asks again, with the request FIFO open all along. Once as
        # the main input, once through getline.
        programs = [
            ['{ print "re: " $0 > "answers"; fflush("answers") }', "requests"],
            ['BEGIN { while ((getline line < "requests") > 0) '
             '{ print "re: " line > "answers"; fflush("answers") } }'],
        ]
        for args in programs:
            with self.subTest(program=args[0]), tempfile.TemporaryDirectory() as d:
                os.mkfifo(os.path.join(d, "requests"))
                os.mkfifo(os.path.join(d, "answers"))
                run = self.run_vole(*args, stdin=subprocess.DEVNULL, cwd=d)
                # Opened for reading and writing, a FIFO does not wait for its other side, so a
                # vole that never answers fails the wait below instead of hanging the open.
                req = os.open(os.path.join(d, "requests"), os.O_RDWR)
                ans = os.open(os.path.join(d, "answers"), os.O_RDWR)
                os.write(req, b"ping\n")
                answers = Reader(ans)
                answers.expect("re: ping\n", "the answer to the first request")
                for q in ("second", "third"):
                    os.write(req, (q + "\n").encode())
                    answers.expect("re: %s\n" % q, "the answer to " + q)
                os.close(req)
                run.finish(self)
                os.close(ans)


class Terminal(unittest.TestCase):
    def test_lines_longer_than_a_page_from_a_terminal_are_one_record(self):
        master, slave = pty.openpty()
        # Raw: the terminal passes a long line on whole (one that edits lines keeps only so much
        # of it) and does not echo.
        tty.setraw(slave)
        run = Run(["{ print length($0), substr($0, 1, 1) substr($0, length($0)); fflush() }"],
                  stdin=slave)
        os.close(slave)
        self.addCleanup(os.close, master)
        self.addCleanup(run.close)  # ended while it still waits for more from the terminal
        for n in (5000, 2, 20000, 4096, 4097, 8193):
            os.write(master, b"a" + b"z" * (n - 2) + b"e\n")
            run.out.expect("%d ae\n" % n, "a line of %d bytes from the terminal" % n)
        os.write(master, b"\n")
        run.out.expect("0 \n", "an empty line")


if __name__ == "__main__":
    VOLE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
