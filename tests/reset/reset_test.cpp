// Programs run one after another in one process, with every layer reset between them: each run
// prints and ends as a fresh process would, and after the last reset the leak checker (this
// binary runs with it on in the sanitizer build) finds nothing left over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "execute/state.h"
#include "main/embed.h"
#include "values/exit.h"
#include "values/limits.h"

namespace {

struct RunResult {
    int status;
    std::string out;
};

// Runs vole with `args` (the program's name is prepended) and returns its status and what it
// wrote to standard output, which goes to a temporary file meanwhile.
RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), "vole");
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& a : args) {
        storage.emplace_back(a.begin(), a.end());
        storage.back().push_back(0);
    }
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    char name[] = "/tmp/vole-reset-out-XXXXXX";
    int fd = ::mkstemp(name);
    EXPECT_GE(fd, 0);
    std::fflush(stdout);
    int saved = ::dup(1);
    ::dup2(fd, 1);
    ::close(fd);
    RunResult r;
    r.status = vole_run(static_cast<int>(argv.size() - 1), argv.data());
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    r.out = text.str();
    ::unlink(name);
    return r;
}

std::string write_input(const char* text) {
    char name[] = "/tmp/vole-reset-in-XXXXXX";
    int fd = ::mkstemp(name);
    EXPECT_GE(fd, 0);
    std::string s = text;
    EXPECT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    ::close(fd);
    return name;
}

class RunAndReset : public testing::Test {
   protected:
    void TearDown() override {
        reset_all();
        for (const std::string& f : inputs_) ::unlink(f.c_str());
    }
    std::string input(const char* text) {
        inputs_.push_back(write_input(text));
        return inputs_.back();
    }
    std::vector<std::string> inputs_;
};

// The second program uses the first one's names, separator and regular expression again: each
// would show what the first run left in it (n and NR counted on, FS still ":", the long text
// still held, an output file still open).
TEST_F(RunAndReset, TwoProgramsEachAsInAFreshProcess) {
    std::string data = input("a:1\nb:22\nc:333\n");
    std::string copy = input("");
    std::string long_text(300, 'x');
    RunResult first = run({"-F:", "-v", "long=" + long_text,
                           "BEGIN { srand(7) } $2 ~ /2+/ { m++ } { n += $2; s[$1] = $2; "
                           "print $1 > \"" +
                               copy +
                               "\" } "
                               "END { print n, NR, m, length(long), srand() }",
                           data});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, "356 3 1 300 7\n");
    reset_all();

    RunResult second =
        run({"{ n++; t = t $1 } END { print n, NR, t, length(s), length(long), "
             "$2 ~ /2+/; "
             "while ((getline line < \"" +
                 copy +
                 "\") > 0) c = c line; "
                 "print c; exit 3 }",
             data});
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.out, "3 3 a:1b:22c:333 0 0 0\nabc\n");
}

// A nextfile in a function leaves the activations between it and the main rules at once: the
// long texts that their expressions held on the stack (in a rule's action, in a range pattern,
// in callers deep enough to run on stack segments of their own, which are freed as they are
// left) are given back, as the leak checker sees after the reset.
TEST_F(RunAndReset, ANextfileInsideCallsGivesBackWhatTheCallersHeld) {
    std::string one = input("a\nb\n");
    std::string two = input("c\nd\n");
    RunResult r =
        run({"function skip(v) { nextfile } "
             "function long() { return sprintf(\"%200s\", \"x\") } "
             "function deep(n) { return n ? long() deep(n - 1) : skip() } "
             "$0 == \"c\", deep(400) == 1 { n++ } "
             "$0 == \"a\" { s = long() deep(400) long() } END { print NR, n + 0 }",
             one, two});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2 0\n");
    reset_all();
    RunResult next = run({"BEGIN { print \"clean\" }"});
    EXPECT_EQ(next.out, "clean\n");
}

// A run that ends in a run-time error gives status 1 with what it printed before; the next run
// is clean.
TEST_F(RunAndReset, AnErrorEndsOnlyItsOwnRun) {
    testing::internal::CaptureStderr();
    RunResult failed =
        run({"BEGIN { x = \"kept\"; print \"before\"; print 1 / 0; print \"after\" }"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "before\n");
    EXPECT_NE(err.find("division by zero"), std::string::npos) << err;
    reset_all();

    RunResult clean = run({"BEGIN { print \"clean\", x == \"\" }"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "clean 1\n");
}

// A run that exits from deep inside calls leaves stack segments, the local arrays of the calls
// and a started END behind; after the reset the next run's exit runs its own END and ends with
// status 0, and its call runs on the base stack.
TEST_F(RunAndReset, AnExitInsideCallsLeavesNothingForTheNextRun) {
    RunResult deep =
        run({"function f(n, loc) { loc[n] = n; if (n == 0) exit 4; f(n - 1) } "
             "BEGIN { f(300) } END { print \"end\", length(loc) }"});
    EXPECT_EQ(deep.status, 4);
    EXPECT_EQ(deep.out, "end 0\n");
    reset_all();

    RunResult next =
        run({"function g(x) { return x + 1 } BEGIN { n = g(0); exit } END { print \"end\", n }"});
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.out, "end 1\n");
}

// An exit inside calls runs END on the base stack, over the entries that every activation in
// progress held: the values under each call in the rules, in a range pattern and in the callers'
// bodies (deep enough for stack segments of their own), and the arguments of the routine a call
// was computing one of. Each activation gives them back as it is left for END.
TEST_F(RunAndReset, AnExitInsideCallsGivesBackWhatEachActivationHeld) {
    std::string data = input("a\nb\n");
    const std::string s = "s = sprintf(\"%200s\", \"a\")";
    const std::string x = "function x() { exit 3 } ";
    const std::vector<std::vector<std::string>> cases = {
        {x + "BEGIN { " + s + "; print s, x() } END { print \"end\" }", "end\n"},
        {x + "{ " + s + "; t = s x() } END { print \"end\", NR }", "end 1\n"},
        {x + "BEGIN { " + s + " } /a/, s x() { print } END { print \"end\" }", "end\n"},
        {x + "function g(v, w) { w = v v; return w v x() } BEGIN { " + s +
             "; print g(s) } END { print \"end\" }",
         "end\n"},
        {x + "function f(n) { return n ? s f(n - 1) : x() } BEGIN { " + s +
             "; f(400) } END { print \"end\" }",
         "end\n"},
        {x + "BEGIN { " + s + "; printf \"%s %s\", s, x() } END { print \"end\" }", "end\n"},
        {x + "BEGIN { " + s + "; t = s; n = sub(/a/, s x(), t) } END { print \"end\", n + 0 }",
         "end 0\n"},
    };
    for (const std::vector<std::string>& c : cases) {
        RunResult r = run({c[0], data});
        EXPECT_EQ(r.status, 3) << c[0];
        EXPECT_EQ(r.out, c[1]) << c[0];
        reset_all();
    }
}

// A command whose interpreter cannot start ends the run from getline or system, one too long
// for the system to start from close (which runs an output pipe's command), and a getline from
// a name used for output ends it as an inconsistent use: each gives back the command or the
// name it was holding.
TEST_F(RunAndReset, ARoutineEndedByItsStreamGivesBackTheName) {
    const std::string s = "BEGIN { s = sprintf(\"%200s\", \"a\"); c = \"cat \" s; ";
    const std::string written = input("");
    struct Case {
        const char* shell;  // VOLESHELL, or null for the POSIX shell
        std::string program;
        const char* message;
    };
    const std::string too_long =
        "BEGIN { c = \"x\"; while (length(c) < 300000) c = c c; c = \"echo \" c; ";
    const std::vector<Case> cases = {
        {"/nonexistent/sh", s + "c | getline x }", "cannot run command interpreter"},
        {"/nonexistent/sh", s + "while ((c | getline t) > 0) n++ }",
         "cannot run command interpreter"},
        {"/nonexistent/sh", s + "system(c) }", "cannot run command interpreter"},
        {nullptr, too_long + "print \"x\" | c; close(c) }", "Argument list too long"},
        {nullptr, s + "f = \"" + written + "\" substr(s, 1, 0); print s > f; getline x < f }",
         "is inconsistent with previous use"},
        {nullptr, s + "print s | c; c | getline x }", "is inconsistent with previous use"},
    };
    for (const Case& c : cases) {
        if (c.shell)
            ::setenv("VOLESHELL", c.shell, 1);
        else
            ::unsetenv("VOLESHELL");
        testing::internal::CaptureStderr();
        RunResult r = run({c.program});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, 1) << c.program;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.program << "\n" << err;
        reset_all();
    }
    ::unsetenv("VOLESHELL");
}

// A translation that fails deep inside a function, a loop and a print statement (nested
// deeper than the parser's stack) leaves nothing for the next program: its function is unknown
// there, and each line reports what it would report on its own.
TEST_F(RunAndReset, AFailedTranslationLeavesNothingBehind) {
    testing::internal::CaptureStderr();
    RunResult failed = run({"function f(a) {\n  while (a != \"end\") {\n    print " +
                            std::string(limits::parser_stack_depth, '(')});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(err, "vole: line 3: syntax error at or near (\n");
    reset_all();

    testing::internal::CaptureStderr();
    RunResult second = run({"BEGIN { x = 1 > 2 }\n{ break }\n{ x = 1 ) }\nBEGIN { f(1) }"});
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(err,
              "vole: line 2: break statement outside of loop\n"
              "vole: line 3: extra ')'\n"
              "vole: line 4: function f never defined\n");
}

// A run whose standard output fails ends with status 1; the next run, with a standard output
// that works, does not inherit the failure.
TEST_F(RunAndReset, AFailedStandardOutputIsNotTheNextRunsFailure) {
    std::fflush(stdout);
    int saved = ::dup(1);
    int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ::dup2(full, 1);
    ::close(full);
    testing::internal::CaptureStderr();
    char name[] = "vole", program[] = "BEGIN { print \"lost\" }";
    char* argv[] = {name, program, nullptr};
    int status = vole_run(2, argv);
    std::string err = testing::internal::GetCapturedStderr();
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("write error on standard output"), std::string::npos) << err;
    reset_all();

    RunResult next = run({"BEGIN { print \"written\" }"});
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.out, "written\n");
}

// A new RS that is a bad expression ends the run before the separator in force is let go: the
// reset gives that one back once (a long plain text, which the reader holds as a copy of its
// own; an expression; paragraph mode), and the next run reads lines again.
TEST_F(RunAndReset, ABadRecordSeparatorLeavesTheOneInForceToTheReset) {
    std::string data = input("a\nb\n");
    const std::vector<std::string> programs = {
        "BEGIN { RS = sprintf(\"%200s\", \"x\"); RS = \"((\" }",
        "NR == 1 { RS = sprintf(\"%200s\", $0) } END { RS = RS \"(\" }",
        "BEGIN { RS = \"x[0-9]+\"; RS = \"((\" }",
        "BEGIN { RS = \"\"; RS = \"((\" }",
    };
    for (const std::string& p : programs) {
        testing::internal::CaptureStderr();
        RunResult r = run({p, data});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, 1) << p;
        EXPECT_NE(err.find("vole: run time error: "), std::string::npos) << p << "\n" << err;
        reset_all();
        RunResult next = run({"{ n++ } END { print n, $0 }", data});
        EXPECT_EQ(next.out, "2 b\n") << p;
        reset_all();
    }
}

// The fuzzing harnesses end a run that goes on too long from the interpreter's step hook, at a
// jump or a call; this one ends it at the step numbered steps_to_go.
long steps_to_go = 0;
bool ended_at_step = false;
void end_at_step() {
    if (--steps_to_go > 0) return;
    ended_at_step = true;
    execute_state.step_hook = nullptr;
    exit_program(0);
}

// A run ended at any of its steps gives back what it held there: the condition a jump was
// taking, the arguments of a call on their way into its frame, the values under them, in the
// rules and in function bodies. Each program is ended at its first step, then at its second, and
// so on until it runs to its end.
TEST_F(RunAndReset, ARunEndedAtAnyStepGivesBackWhatItHeld) {
    const std::string line(200, 'y');
    std::string data = input((line + "\n" + line + "\n").c_str());
    const std::vector<std::vector<std::string>> cases = {
        {"function g(x, y) { return x y } "
         "BEGIN { s = sprintf(\"%200s\", \"a\"); "
         "for (i = 0; i < 3; i++) if (s && g(s, s) ~ s || !s) t = t g(s, i); "
         "while (s) if (++n > 2) break; print length(t), n }",
         "603 3\n"},
        {"function g(a, b) { while (a) return a b } "
         "{ while (x $0) if (++n % 3 == 0) break; c[g($0, $0)]++ } END { print n, length(c) }",
         "6 1\n"},
    };
    for (const std::vector<std::string>& c : cases) {
        for (long k = 1;; ++k) {
            ASSERT_LT(k, 2000) << c[0] << " never ran to its end";
            steps_to_go = k;
            ended_at_step = false;
            execute_state.step_hook = end_at_step;
            RunResult r = run({c[0], data});
            reset_all();
            EXPECT_EQ(r.status, 0) << c[0] << " ended at step " << k;
            if (ended_at_step) continue;
            EXPECT_EQ(r.out, c[1]) << c[0];
            EXPECT_GT(k, 10) << c[0] << " took too few steps to show anything";
            break;
        }
    }
}

// A second -W sprintf gives back the buffer of the first (the leak checker would find it), and
// the last one given is the size in force.
TEST_F(RunAndReset, ASecondSprintfBufferReplacesTheFirst) {
    RunResult r = run({"-W", "sprintf=5000", "-Wsprintf=6000",
                       "BEGIN { print length(sprintf(\"%5500s\", \"a\")) }"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "5500\n");
}

}  // namespace

// Runs that end by an error (or leave calls by an exit) while long texts are held where only the
// run knew of them: on the evaluation stack under an expression, as the operands of a routine
// that ends the run (an error in a format, a bad expression), in the parameters and local arrays
// of calls in progress, in the code of a block or a function being translated. The leak checker
// finds any that the reset does not give back; the next run still works.
TEST_F(RunAndReset, AnEndedRunGivesBackWhatItsStackAndItsParserHeld) {
    const std::string x(200, 'x');
    const std::string four_errors = "BEGIN { a = 1 ) }\n" + std::string("BEGIN { a = 1 ) }\n") +
                                    "BEGIN { a = 1 ) }\n" + "BEGIN { a = 1 ) }\n";
    const std::string s = "BEGIN { s = sprintf(\"%200s\", \"a\"); ";
    const std::string written = input("");
    const std::vector<std::string> programs = {
        s + "t = sprintf(\"" + x + "%s %s\", s) }",
        s + "t = sprintf(\"%s %hc\", s, s) }",
        s + "t = sprintf(\"%c %*d\", s, 1e300, 2) }",
        s + "printf \"%s %s\", s }",
        s + "printf \"%s %s\", s > \"" + written + "\" }",
        s + "print match(s, s \"(\") }",
        s + "print split(s, parts, s \"(\") }",
        s + "print sub(s \"(\", s, s) }",
        s + "print gsub(\"a\", s \"&\", s); print gsub(s \"(\", s \"&\", s) }",
        s + "$0 = \"0\"; sub(/^/, \"-1&\" s, NF) }",
        "BEGIN { RS = sprintf(\"%200s\", \"a\"); gsub(/a/, \"((\", RS) }",
        "function f(t) { return sprintf(t \"%s\") } " + s + "print f(s) }",
        "BEGIN { s = sprintf(\"%200s\", \"a\"); print s, 1 / 0 }",
        "function f(v, w, loc) { loc[1] = v; w = v \"b\"; return w (1 / 0) } "
        "BEGIN { s = sprintf(\"%200s\", \"a\"); print s, f(s) }",
        "function f(v) { return f(v) } BEGIN { f(sprintf(\"%200s\", \"a\")) }",
        "function f(v) { return v (1 / 0) } $0 ~ \"a\", f(sprintf(\"%200s\", \"a\")) { print }",
        four_errors + "BEGIN { a = \"" + x + "\" 1 ) }",
        four_errors + "{ a = \"" + x + "\"; print 1 ) }",
        "function f() { a = \"" + x + "\"; 1 ) }\nBEGIN { f() }",
        four_errors + "BEGIN { delete \"" + x + "\" }",
        // A redirection that cannot be opened, and a write that fails with arguments still to
        // be written (the first one longer than the stream's buffer).
        s + "print s, s > (\"/nonexistent/\" s) }",
        s + "printf \"%s\", s > (\"/nonexistent/\" s) }",
        s + "while (length(t) < 70000) t = t s; print t, s, s > \"/dev/full\" }",
        s + "while (length(t) < 70000) t = t s; printf \"%s%s\", t, s > \"/dev/full\" }",
    };
    std::string data = input("a\nb\n");
    for (const std::string& p : programs) {
        testing::internal::CaptureStderr();
        RunResult r = run({p, data});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, 1) << p;
        EXPECT_NE(err.find("vole: "), std::string::npos) << p;
        reset_all();
    }
    // An exit inside a call leaves its frame for END, which gives back the frame's values.
    RunResult left = run(
        {"function f(v) { exit 2 } BEGIN { f(sprintf(\"%200s\", \"a\")) } END { print \"end\" }"});
    EXPECT_EQ(left.status, 2);
    EXPECT_EQ(left.out, "end\n");
    reset_all();
    RunResult next = run({"BEGIN { print \"clean\" }"});
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(next.out, "clean\n");
}
