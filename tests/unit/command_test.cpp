// The command layer: starting the shell, statuses, temporary files and the two command pipes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "output/command.h"
#include "output/state.h"
#include "records/field.h"
#include "records/input.h"
#include "test_support.h"

namespace {

std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

bool exists(const std::string& name) {
    struct stat st;
    return ::lstat(name.c_str(), &st) == 0;
}

// Each test runs in a fresh directory with the output layer, commands included, as at start-up.
class Command : public testing::Test {
   protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(scratch_.enter("/tmp/vole-command-XXXXXX"));
        ::setenv("VOLESHELL", "/bin/sh -c", 1);
        ::setenv("VOLETMPDIR", "", 1);  // the files in the scratch directory
        output_reset();
    }
    void TearDown() override {
        ASSERT_NO_FATAL_FAILURE(scratch_.leave());
        output_reset();
    }
    ScratchDir scratch_;
};

TEST_F(Command, ExitStatusesAndSignals) {
    struct {
        const char* command;
        int status;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"exit 255", 255},
        {"kill -TERM $$", 256 + 15},
        {"kill -KILL $$", 256 + 9},
    };
    for (auto& c : cases) EXPECT_EQ(run_command(c.command), c.status) << c.command;
}

TEST_F(Command, ShellOptionsAreSeparateArgumentsAndTheCommandIsOne) {
    // Split at runs of blanks and tabs: sh gets -e and -c, so "false" stops the command.
    ::setenv("VOLESHELL", "/bin/sh \t-e  -c", 1);
    reset_command_state();
    EXPECT_EQ(run_command("false; exit 7"), 1);

    // A command far longer than any command line of the old host arrives whole, quotes and all.
    ::setenv("VOLESHELL", "/bin/sh -c", 1);
    reset_command_state();
    std::string long_text(100000, 'x');
    std::string command = "v='" + long_text + "'; set -- a 'b c'; echo ${#v} $# > out";
    EXPECT_EQ(run_command(command.c_str()), 0);
    EXPECT_EQ(read_file("out"), "100000 2\n");
}

// Each way into a command: system, an input pipe and an output pipe.
void run_each_way(int way) {
    uint16_t n;
    if (way == 0) run_command("exit 0");
    if (way == 1) open_input_pipe("echo hi", &n);
    if (way == 2) open_output_pipe(&n);
    std::_Exit(9);  // not reached: the run ended
}

TEST_F(Command, ShellThatCannotStartEndsTheRunBeforeAnyTemporaryFile) {
    write_file("plain", "#!/bin/sh\n");  // a shell script without the permission to run
    ASSERT_EQ(::mkdir("sh", 0755), 0);
    struct {
        const char* shell;
        const char* message;
    } cases[] = {
        {"/nonexistent/sh -c", "\"/nonexistent/sh\" \\(No such file or directory\\)"},
        {"", "\"\" \\(No such file or directory\\)"},
        {" -c", "\"\" \\(No such file or directory\\)"},
        {"/tmp -c", "\"/tmp\" \\(Permission denied\\)"},
        {"./plain -c", "\"./plain\" \\(Permission denied\\)"},
        {"./sh -c", "\"./sh\" \\(Permission denied\\)"},
        {"no-such-shell-anywhere -c", "\"no-such-shell-anywhere\" \\(No such file or directory\\)"},
    };
    for (auto& c : cases) {
        ::setenv("VOLESHELL", c.shell, 1);
        reset_command_state();
        std::string want =
            std::string("^vole: cannot run command interpreter ") + c.message + "\n$";
        for (int way = 0; way < 3; ++way)
            EXPECT_EXIT(run_each_way(way), testing::ExitedWithCode(1), want)
                << '"' << c.shell << "\" way " << way;
        EXPECT_FALSE(exists("VOLE0000.TMP")) << c.shell;
    }
}

TEST_F(Command, ShellIsLookedUpOnPathAsAShellWould) {
    // A script that runs sh, under one name in several places of which only bin/ has a runnable
    // regular file: a file that may not be run and a directory of the name are passed over.
    ASSERT_EQ(::mkdir("bin", 0755), 0);
    ASSERT_EQ(::mkdir("plain", 0755), 0);
    ASSERT_EQ(::mkdir("dir", 0755), 0);
    ASSERT_EQ(::mkdir("dir/mysh", 0755), 0);
    write_file("bin/mysh", "#!/bin/sh\nexec /bin/sh \"$@\"\n");
    ASSERT_EQ(::chmod("bin/mysh", 0755), 0);
    write_file("plain/mysh", "#!/bin/sh\nexit 99\n");
    struct PathKept {
        std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        ~PathKept() { ::setenv("PATH", saved.c_str(), 1); }
    } path_kept;
    struct {
        const char* path;
        int status;  // of "exit 4", or -1 when the shell is not found
        const char* reason;
    } cases[] = {
        {"plain:dir:bin", 4, nullptr},  // relative entries
        {"/nonexistent:bin:plain", 4, nullptr},
        {"plain:dir", -1, "Permission denied"},
        {"/nonexistent", -1, "No such file or directory"},
    };
    ::setenv("VOLESHELL", "mysh -c", 1);
    for (auto& c : cases) {
        ::setenv("PATH", c.path, 1);
        reset_command_state();
        if (c.status >= 0) {
            EXPECT_EQ(run_command("exit 4"), c.status) << c.path;
        } else {
            std::string want = std::string("^vole: cannot run command interpreter \"mysh\" \\(") +
                               c.reason + "\\)\n$";
            EXPECT_EXIT(run_command("exit 4"), testing::ExitedWithCode(1), want) << c.path;
        }
    }
    // An empty entry, at either end or in the middle, is the current directory.
    ASSERT_EQ(::rename("bin/mysh", "mysh"), 0);
    for (const char* path : {"", ":/nonexistent", "/nonexistent:", "plain::dir"}) {
        ::setenv("PATH", path, 1);
        reset_command_state();
        EXPECT_EQ(run_command("exit 4"), 4) << '"' << path << '"';
    }
}

TEST_F(Command, ShellThatFailsLaterEndsTheRunAndRemovesEveryTemporaryFile) {
    // The system refuses a single argument this long: the shell was found, but it cannot be
    // started for this command. The collected output of a pending pipe goes with the run.
    std::string command = "echo " + std::string(300000, 'x') + " > out";
    EXPECT_EXIT(
        {
            init_fields();
            uint16_t n;
            std::FILE* f = open_output_pipe(&n);
            if (!f) std::_Exit(2);
            std::fputs("secret\n", f);
            std::fclose(f);
            if (!open_input_pipe("echo in", &n)) std::_Exit(3);
            run_command(command.c_str());
            std::_Exit(4);
        },
        testing::ExitedWithCode(1),
        "^vole: cannot run command interpreter \"/bin/sh\" \\(Argument list too long\\)\n$");
    EXPECT_FALSE(exists("out"));
    EXPECT_FALSE(exists("VOLE0000.TMP"));
    EXPECT_FALSE(exists("VOLE0001.TMP"));
}

TEST_F(Command, ShellIsReadOnceOnTheFirstCommand) {
    EXPECT_EQ(run_command("exit 5"), 5);
    ::setenv("VOLESHELL", "/nonexistent/sh -c", 1);
    EXPECT_EQ(run_command("exit 6"), 6);
}

TEST_F(Command, WithoutVoleshellCommandsRunThroughThePosixShell) {
    ::unsetenv("VOLESHELL");
    EXPECT_EQ(run_command("test \"$0\" = /bin/sh && exit 7"), 7);
}

TEST_F(Command, TemporaryNamesUseThePrefixAsItIs) {
    ::setenv("VOLETMPDIR", "pre", 1);
    EXPECT_EQ(temp_name(0), "preVOLE0000.TMP");
    EXPECT_EQ(temp_name(0xa), "preVOLE000A.TMP");
    EXPECT_EQ(temp_name(0xBEEF), "preVOLEBEEF.TMP");
    EXPECT_EQ(temp_name(0xFFFF), "preVOLEFFFF.TMP");
    ::setenv("VOLETMPDIR", "other/", 1);  // read once
    EXPECT_EQ(temp_name(1), "preVOLE0001.TMP");
    reset_command_state();
    ::setenv("VOLETMPDIR", "", 1);
    EXPECT_EQ(temp_name(1), "VOLE0001.TMP");
}

// Without VOLETMPDIR the files go to the temporary directory, never the working one.
TEST_F(Command, WithoutVoletmpdirNamesAreInTheTemporaryDirectory) {
    struct {
        const char* tmpdir;  // null: unset
        const char* name;
    } cases[] = {
        {nullptr, "/tmp/VOLE0002.TMP"},        {"", "/tmp/VOLE0002.TMP"},
        {"/var/tmp", "/var/tmp/VOLE0002.TMP"}, {"/var/tmp/", "/var/tmp/VOLE0002.TMP"},
        {"rel", "rel/VOLE0002.TMP"},
    };
    const char* saved = std::getenv("TMPDIR");
    std::string saved_text = saved ? saved : "";
    for (const auto& c : cases) {
        reset_command_state();
        ::unsetenv("VOLETMPDIR");
        if (c.tmpdir)
            ::setenv("TMPDIR", c.tmpdir, 1);
        else
            ::unsetenv("TMPDIR");
        EXPECT_EQ(temp_name(2), c.name) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
    if (saved)
        ::setenv("TMPDIR", saved_text.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(Command, OutputPipeRunsAtFinishOnWhatWasWritten) {
    uint16_t n = 99;
    std::FILE* f = open_output_pipe(&n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(n, 0);
    struct stat st;
    ASSERT_EQ(::stat("VOLE0000.TMP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::fputs("b\na\n", f);
    std::fclose(f);
    EXPECT_FALSE(exists("out"));  // nothing has run yet
    EXPECT_EQ(finish_output_pipe("sort > out", n), 0);
    EXPECT_EQ(read_file("out"), "a\nb\n");
    EXPECT_FALSE(exists("VOLE0000.TMP"));

    // Numbers are not reused after a close.
    f = open_output_pipe(&n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(n, 1);
    std::fclose(f);
    EXPECT_EQ(finish_output_pipe("exit 4", n), 4);
    EXPECT_FALSE(exists("VOLE0001.TMP"));
}

TEST_F(Command, ExistingFilesAndLinksAreNeverOverwrittenOrFollowed) {
    write_file("VOLE0000.TMP", "keep\n");
    ASSERT_EQ(::symlink("target", "VOLE0001.TMP"), 0);
    uint16_t n;
    std::FILE* f = open_output_pipe(&n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(n, 2);
    std::fputs("data\n", f);
    std::fclose(f);
    EXPECT_EQ(read_file("VOLE0000.TMP"), "keep\n");
    EXPECT_FALSE(exists("target"));
    EXPECT_EQ(finish_output_pipe("cat > out", n), 0);
    EXPECT_EQ(read_file("out"), "data\n");
    EXPECT_EQ(read_file("VOLE0000.TMP"), "keep\n");
    EXPECT_TRUE(exists("VOLE0001.TMP"));
    // The counter went past the skipped names.
    f = open_output_pipe(&n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(n, 3);
    std::fclose(f);
    remove_temp_file(n);
    EXPECT_FALSE(exists("VOLE0003.TMP"));
    // Nor is a link to a file that exists followed by an input pipe: the file keeps its text.
    init_fields();
    write_file("victim", "mine\n");
    ASSERT_EQ(::symlink("victim", "VOLE0004.TMP"), 0);
    InputFile* in = open_input_pipe("echo piped", &n);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(n, 5);
    std::size_t len;
    char* rec = input_next_record(in, &len);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::string(rec, len), "piped");
    input_close(in);
    remove_temp_file(n);
    EXPECT_EQ(read_file("victim"), "mine\n");
    EXPECT_TRUE(exists("VOLE0004.TMP"));
    EXPECT_FALSE(exists("VOLE0005.TMP"));
}

TEST_F(Command, TemporaryDirectoryPrefixAndItsFailure) {
    ::setenv("VOLETMPDIR", "sub/", 1);
    uint16_t n;
    errno = 0;
    EXPECT_EQ(open_output_pipe(&n), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(::mkdir("sub", 0700), 0);
    std::FILE* f = open_output_pipe(&n);  // a failed opening used up its number too
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(exists("sub/VOLE0001.TMP"));
    std::fputs("z\n", f);
    std::fclose(f);
    EXPECT_EQ(finish_output_pipe("cat > out", n), 0);
    EXPECT_EQ(read_file("out"), "z\n");
    EXPECT_FALSE(exists("sub/VOLE0001.TMP"));
}

TEST_F(Command, InputPipeRunsAtOnceAndIsReadFromItsFile) {
    init_fields();
    uint16_t n;
    InputFile* in = open_input_pipe("printf 'x\\ny y\\n' | tee flag", &n);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(read_file("flag"), "x\ny y\n");  // complete before the first record is read
    std::size_t len;
    char* rec = input_next_record(in, &len);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::string(rec, len), "x");
    rec = input_next_record(in, &len);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::string(rec, len), "y y");
    EXPECT_EQ(input_next_record(in, &len), nullptr);
    EXPECT_TRUE(exists("VOLE0000.TMP"));  // kept until the pipe is closed
    input_close(in);
    remove_temp_file(n);
    EXPECT_FALSE(exists("VOLE0000.TMP"));
}

TEST_F(Command, PipesRedirectTheWholeCommandText) {
    init_fields();
    // Every command of a list writes to the temporary file, not only the last one.
    uint16_t n;
    InputFile* in = open_input_pipe("echo a; echo b && echo c | tr c C; (echo d >&2) 2>&1", &n);
    ASSERT_NE(in, nullptr);
    std::string got;
    std::size_t len;
    while (char* rec = input_next_record(in, &len)) got += std::string(rec, len) + ",";
    EXPECT_EQ(got, "a,b,C,d,");
    input_close(in);
    EXPECT_EQ(finish_input_pipe(n), 0);

    // The status of the whole text is kept until the pipe is closed, and given then.
    in = open_input_pipe("echo a; exit 5", &n);
    ASSERT_NE(in, nullptr);
    input_close(in);
    EXPECT_EQ(finish_input_pipe(n), 5);

    // Every command of a list reads the collected file.
    std::FILE* f = open_output_pipe(&n);
    ASSERT_NE(f, nullptr);
    std::fputs("1\n2\n", f);
    std::fclose(f);
    EXPECT_EQ(finish_output_pipe("read x; echo first $x > out; cat >> out; exit 6", n), 6);
    EXPECT_EQ(read_file("out"), "first 1\n2\n");
    EXPECT_FALSE(exists(temp_name(n)));
}

TEST_F(Command, PipesWorkWithStandardInputAndOutputClosed) {
    // The temporary file's descriptor then lands on 0 or 1 itself and must reach the command.
    EXPECT_EXIT(
        {
            init_fields();
            ::close(1);
            uint16_t n;
            InputFile* in = open_input_pipe("echo through", &n);  // its file is descriptor 1
            std::size_t len;
            char* rec = in ? input_next_record(in, &len) : nullptr;
            if (!rec || std::string(rec, len) != "through") std::_Exit(2);
            input_close(in);
            std::FILE* f = open_output_pipe(&n);
            if (!f) std::_Exit(3);
            std::fputs("piped\n", f);
            std::fclose(f);
            ::close(0);  // the collected file is opened as descriptor 0
            if (finish_output_pipe("cat > out", n) != 0) std::_Exit(4);
            std::_Exit(read_file("out") == "piped\n" ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Command, PipesNeverReadTheirFileByNameAgain) {
    init_fields();
    // Someone who can write in the directory swaps the collected file for one of their own
    // before the command runs: the command still reads what the program wrote.
    uint16_t n;
    std::FILE* f = open_output_pipe(&n);
    ASSERT_NE(f, nullptr);
    std::fputs("real\n", f);
    std::fclose(f);
    ASSERT_EQ(::rename("VOLE0000.TMP", "moved"), 0);
    write_file("VOLE0000.TMP", "planted\n");
    EXPECT_EQ(finish_output_pipe("cat > out", n), 0);
    EXPECT_EQ(read_file("out"), "real\n");
    // The same for an input pipe, swapped by its own command after it wrote.
    InputFile* in =
        open_input_pipe("echo real; mv VOLE0001.TMP moved; echo planted > VOLE0001.TMP", &n);
    ASSERT_NE(in, nullptr);
    std::size_t len;
    char* rec = input_next_record(in, &len);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::string(rec, len), "real");
    EXPECT_EQ(input_next_record(in, &len), nullptr);
    input_close(in);
    remove_temp_file(n);
}

}  // namespace
