#!/usr/bin/env python3
"""What a whole run of vole leaves behind when it runs commands: signals that end it while
temporary files exist, signals it was started ignoring, a shell that is missing, an end that
skips the close-down, and a run started with SIGCHLD ignored.

    commands_test.py PATH/TO/vole
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

VOLE = None
TIMEOUT = 60


def temp_files(directory):
    return sorted(n for n in os.listdir(directory) if n.startswith("VOLE") and n.endswith(".TMP"))


def environment(**extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C",
           "VOLESHELL": "/bin/sh -c",
           "ASAN_OPTIONS": "exitcode=86:detect_leaks=0",
           "UBSAN_OPTIONS": "halt_on_error=1:exitcode=87:print_stacktrace=1"}
    env.update(extra)
    return {k: v for k, v in env.items() if v is not None}


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


class Run:
    """vole started in a fresh directory, its temporary files going to tmp/ there."""

    def __init__(self, program, ignore=(), stdin=subprocess.DEVNULL, **env):
        self.dir = tempfile.TemporaryDirectory()
        self.tmp = os.path.join(self.dir.name, "tmp")
        os.mkdir(self.tmp)

        def start():
            for sig in ignore:
                signal.signal(sig, signal.SIG_IGN)

        self.proc = subprocess.Popen(
            [VOLE, program], cwd=self.dir.name, env=environment(VOLETMPDIR="tmp/", **env),
            stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=start,
            start_new_session=True)

    def finish(self):
        # A command vole left running keeps its output open: it is ended once vole has ended.
        self.proc.wait(timeout=TIMEOUT)
        self.kill_commands()
        out, err = self.proc.communicate(timeout=TIMEOUT)
        return self.proc.returncode, out, err

    def kill_commands(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.kill_commands()
        for f in (self.proc.stdout, self.proc.stderr):
            f.close()
        self.dir.cleanup()


# An output pipe with text collected for it and an input pipe being read: two files exist.
HOLD_FILES = 'BEGIN { print "secret" | "cat"; "echo in" | getline x; '


class EndingSignals(unittest.TestCase):
    def check_signal_removes_files(self, sig, wait):
        run = Run(HOLD_FILES + wait + " }")
        try:
            wait_for(lambda: len(temp_files(run.tmp)) == 2, "two temporary files")
            if "system" in wait:  # the command runs: vole waits for it
                wait_for(lambda: os.path.exists(os.path.join(run.dir.name, "waiting")),
                         "the command")
            os.kill(run.proc.pid, sig)
            status, out, err = run.finish()
            self.assertEqual(status, -sig, err)
            self.assertEqual(temp_files(run.tmp), [])
            self.assertNotIn(b"Sanitizer", err)
        finally:
            run.close()

    def test_each_signal_while_running_and_while_waiting_for_a_command(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            for wait in ("while (1) n++", 'system("touch waiting; sleep 60")'):
                with self.subTest(signal=sig.name, wait=wait):
                    self.check_signal_removes_files(sig, wait)

    def test_a_signal_started_ignored_stays_ignored(self):
        run = Run(HOLD_FILES + 'while (system("sleep 0.05; test -f stop")) n++ }',
                  ignore=(signal.SIGHUP,))
        try:
            wait_for(lambda: len(temp_files(run.tmp)) == 2, "two temporary files")
            os.kill(run.proc.pid, signal.SIGHUP)
            time.sleep(0.3)
            self.assertIsNone(run.proc.poll())
            self.assertEqual(len(temp_files(run.tmp)), 2)
            open(os.path.join(run.dir.name, "stop"), "w").close()
            status, out, err = run.finish()
            self.assertEqual((status, out), (0, b"secret\n"), err)
            self.assertEqual(temp_files(run.tmp), [])
        finally:
            run.close()


class OtherEnds(unittest.TestCase):
    def test_a_missing_shell_leaves_no_collected_output(self):
        for shell in ("no-such-shell -c", "/nonexistent/sh -c"):
            with self.subTest(shell=shell):
                run = Run('BEGIN { print "out"; print "secret" | "cat" }', VOLESHELL=shell)
                try:
                    status, out, err = run.finish()
                    self.assertEqual((status, out), (1, b"out\n"), err)
                    self.assertEqual(err.count(b"\n"), 1, err)
                    self.assertEqual(temp_files(run.tmp), [])
                finally:
                    run.close()

    def test_an_end_past_the_close_down_leaves_no_file(self):
        # Standard input open for writing only: reading the main input is a read error, which
        # ends the process at once, with an output pipe pending and an input pipe open.
        write_only = os.open(os.devnull, os.O_WRONLY)
        run = Run(HOLD_FILES + '} { print }', stdin=write_only)
        os.close(write_only)
        try:
            status, out, err = run.finish()
            self.assertEqual((status, out), (1, b""), err)
            self.assertIn(b"vole: read error", err)
            self.assertEqual(temp_files(run.tmp), [])
        finally:
            run.close()

    def test_statuses_with_sigchld_ignored_at_start(self):
        run = Run('BEGIN { print system("exit 3"); print "x" | "exit 4"; print close("exit 4"); '
                  '"echo in" | getline x; print x }', ignore=(signal.SIGCHLD,))
        try:
            status, out, err = run.finish()
            self.assertEqual((status, out, err), (0, b"3\n4\nin\n", b""))
        finally:
            run.close()


if __name__ == "__main__":
    VOLE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
