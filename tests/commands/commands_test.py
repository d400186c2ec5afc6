#!/usr/bin/env python3
"""What a whole run of vole leaves behind when it runs commands: signals that end it while
temporary files exist or a command runs, the keyboard's signals while a command runs, signals
it was started ignoring, a command whose output did not fit in its temporary file, a shell that
is missing, an end that skips the close-down, and a run started with SIGCHLD ignored.

    commands_test.py PATH/TO/vole
"""
import fcntl
import os
import resource
import select
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

VOLE = None
TIMEOUT = int(os.environ.get("COMMANDS_TEST_TIMEOUT", "60"))


def temp_files(directory):
    return sorted(n for n in os.listdir(directory) if n.startswith("VOLE") and n.endswith(".TMP"))


def environment(**extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C",
           "VOLESHELL": "/bin/sh -c",
           "ASAN_OPTIONS": "exitcode=86:detect_leaks=0",
           "UBSAN_OPTIONS": "halt_on_error=1:exitcode=87:print_stacktrace=1"}
    env.update(extra)
    return {k: v for k, v in env.items() if v is not None}


def gone(pid):
    """Whether process `pid` has ended (a zombie waiting for its new parent counts)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def sending(proc, sig):
    """Sends `sig` to `proc`; whether it has ended."""
    os.kill(proc.pid, sig)
    return proc.poll() is not None


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


class Run:
    """vole started in a fresh directory, its temporary files going to tmp/ there."""

    def __init__(self, program, ignore=(), stdin=subprocess.DEVNULL, file_limit=None, **env):
        self.dir = tempfile.TemporaryDirectory()
        self.tmp = os.path.join(self.dir.name, "tmp")
        os.mkdir(self.tmp)

        def start():
            for sig in ignore:
                signal.signal(sig, signal.SIG_IGN)
            if file_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))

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


# The signals that end vole by default, besides SIGPIPE, which output handles on its own.
ENDING = (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1,
          signal.SIGUSR2, signal.SIGALRM, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGVTALRM,
          signal.SIGPROF)
KEYBOARD = (signal.SIGINT, signal.SIGQUIT)

# A command whose own child would write for a long time: the shell waits for it.
LONG_COMMAND = 'seq 1 1000000000 & echo $! > child; wait'


class EndingSignals(unittest.TestCase):
    def check_signal_ends_the_run(self, sig, wait):
        run = Run(HOLD_FILES + wait + " }")
        try:
            wait_for(lambda: len(temp_files(run.tmp)) >= 2, "two temporary files")
            child = os.path.join(run.dir.name, "child")
            if "child" in wait:  # the command runs: vole waits for it
                wait_for(lambda: os.path.exists(child) and os.path.getsize(child) > 0,
                         "the command")
            if sig in KEYBOARD:
                # Ignored while the input pipe's command may still run: sent until it ends vole.
                wait_for(lambda: sending(run.proc, sig), "the end of vole")
            else:
                os.kill(run.proc.pid, sig)
            run.proc.wait(timeout=TIMEOUT)
            if "child" in wait:
                with open(child) as f:
                    pid = int(f.read())
                wait_for(lambda: gone(pid), "the end of the command")
            status, out, err = run.finish()
            self.assertEqual(status, -sig, err)
            self.assertEqual(temp_files(run.tmp), [])
            self.assertNotIn(b"Sanitizer", err)
        finally:
            run.close()

    def test_each_signal_while_running_and_while_waiting_for_a_command(self):
        # Issue 21: a command went on writing into its removed file after vole had ended, and
        # the signals besides SIGINT, SIGTERM and SIGHUP left the files behind.
        waits = ("while (1) n++", 'system("%s")' % LONG_COMMAND,
                 'while (("%s" | getline y) > 0) n++' % LONG_COMMAND)
        for sig in ENDING:
            for wait in waits:
                if sig in KEYBOARD and wait != waits[0]:
                    continue  # ignored while a command runs
                with self.subTest(signal=sig.name, wait=wait):
                    self.check_signal_ends_the_run(sig, wait)

    def test_keyboard_signals_sent_to_vole_alone_while_a_command_runs(self):
        # Ignored while vole waits for the command, as system() does; caught again afterwards.
        run = Run(HOLD_FILES + 'r = system("touch waiting; while ! test -f stop; do sleep 0.02;'
                  ' done"); print "after", r; system("touch resumed"); while (1) n++ }')
        try:
            wait_for(lambda: os.path.exists(os.path.join(run.dir.name, "waiting")), "the command")
            for sig in KEYBOARD:
                os.kill(run.proc.pid, sig)
            time.sleep(0.3)
            self.assertIsNone(run.proc.poll())
            open(os.path.join(run.dir.name, "stop"), "w").close()
            # "resumed" is made while vole still waits for its command: the interrupt is sent
            # again until the loop after it is reached.
            wait_for(lambda: os.path.exists(os.path.join(run.dir.name, "resumed")), "the loop")
            wait_for(lambda: sending(run.proc, signal.SIGINT), "the end of vole")
            status, out, err = run.finish()
            self.assertEqual((status, out), (-signal.SIGINT, b"after 0\n"), err)
            self.assertEqual(temp_files(run.tmp), [])
        finally:
            run.close()

    def test_ctrl_c_at_the_terminal_reaches_the_command_alone(self):
        master, slave = os.openpty()
        tmp = tempfile.TemporaryDirectory()

        def start():  # a session whose controlling terminal is the pty, vole in its foreground
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        program = ('BEGIN { r = system("touch waiting; exec sleep 60"); print "after", r;'
                   ' "echo in" | getline x; print x }')
        proc = subprocess.Popen([VOLE, program], cwd=tmp.name, env=environment(VOLETMPDIR="./"),
                                stdin=slave, stdout=slave, stderr=slave, preexec_fn=start)
        os.close(slave)
        try:
            wait_for(lambda: os.path.exists(os.path.join(tmp.name, "waiting")), "the command")
            os.write(master, b"\x03")  # the terminal's interrupt character
            self.assertEqual(proc.wait(timeout=TIMEOUT), 0)
            text = b""
            while select.select([master], [], [], 1)[0]:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the terminal's other side is closed
                    break
                if not chunk:
                    break
                text += chunk
            self.assertIn(b"after %d\r\nin\r\n" % (256 + signal.SIGINT), text)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            os.close(master)
            tmp.cleanup()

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


class LostOutput(unittest.TestCase):
    """Issue 21: output that did not fit in a command's temporary file passed for all of it."""

    def check_reported(self, run, command):
        status, out, err = run.finish()
        self.assertEqual((status, out), (1, b"before\n"), err)
        self.assertIn(b'vole: read error on command "%s" (' % command.encode(), err)
        self.assertEqual(temp_files(run.tmp), [])

    def test_a_file_size_limit(self):
        # Ended by SIGXFSZ, or failing with EFBIG when the signal is ignored (vole then finds
        # that the file cannot grow); in the command itself, or shared with vole.
        program = 'BEGIN { print "before"; c = "%s"; while ((c | getline x) > 0) n++; print n }'
        cases = (("seq 1 100000", 65536, ()), ("seq 1 100000", 65536, (signal.SIGXFSZ,)),
                 ("ulimit -f 64; seq 1 100000", None, ()))
        for command, limit, ignore in cases:
            with self.subTest(command=command, limit=limit, ignore=ignore):
                run = Run(program % command, file_limit=limit, ignore=ignore)
                try:
                    self.check_reported(run, command)
                finally:
                    run.close()

    def test_a_command_that_fails_with_room_to_spare(self):
        run = Run('BEGIN { c = "seq 1 3; exit 2"; while ((c | getline x) > 0) n++;'
                  ' print n, close(c) }', file_limit=65536)
        try:
            status, out, err = run.finish()
            self.assertEqual((status, out, err), (0, b"3 2\n", b""))
        finally:
            run.close()

    def test_a_full_file_system(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs root")
        # vole waits for "go", made once the small file system is mounted on its tmp/.
        run = Run('BEGIN { print "before"; while (system("test -f go")) ; c = "seq 1 100000";'
                  ' while ((c | getline x) > 0) n++; print n }')
        try:
            try:
                mounted = subprocess.run(
                    ["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", run.tmp],
                    stderr=subprocess.DEVNULL).returncode == 0
            except FileNotFoundError:
                mounted = False
            if not mounted:
                self.skipTest("no tmpfs can be mounted here")
            try:
                open(os.path.join(run.dir.name, "go"), "w").close()
                self.check_reported(run, "seq 1 100000")
            finally:
                subprocess.run(["umount", run.tmp])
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
