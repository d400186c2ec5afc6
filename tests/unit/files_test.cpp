// The file table: opening on first use, kinds, move-to-front, close statuses, the close-down,
// and failed writes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/command.h"
#include "output/files.h"
#include "output/state.h"
#include "records/field.h"
#include "records/input.h"
#include "test_support.h"
#include "values/char_class.h"
#include "values/exit.h"
#include "values/variables.h"

namespace {

SharedString* name_of(const char* s) {
    return new_string(s);
}

std::string contents(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const char* path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
}

void put(const char* name, int kind, const char* text) {
    SharedString* n = name_of(name);
    std::fputs(text, file_find_output(n, kind));
    string_release(n);
}

int close_name(const char* name) {
    SharedString* n = name_of(name);
    int status = file_close(n);
    string_release(n);
    return status;
}

std::vector<std::string> table_names() {
    std::vector<std::string> v;
    for (FileEntry* e = output_state.files.first; e; e = e->next)
        v.emplace_back(e->name->chars(), e->name->len);
    return v;
}

class Files : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        init_builtin_cells();
        init_fields();
        blanks_for_run(false);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(scratch.enter("/tmp/vole-files-XXXXXX"));
        setenv("VOLESHELL", "/bin/sh -c", 1);
        setenv("VOLETMPDIR", "", 1);  // the files in the scratch directory
        output_reset();
        file_table_init();
    }
    void TearDown() override { ASSERT_NO_FATAL_FAILURE(scratch.leave()); }
    ScratchDir scratch;
};

}  // namespace

TEST_F(Files, StandardErrorIsTheFirstEntry) {
    ASSERT_EQ(table_names(), std::vector<std::string>{"/dev/stderr"});
    SharedString* n = name_of("/dev/stderr");
    EXPECT_EQ(file_find_output(n, OutWrite), stderr);
    EXPECT_EQ(file_find_output(n, OutAppend), stderr);
    EXPECT_EQ(table_names().size(), 1u);
    // Closing it flushes standard error, which stays usable, and a later use gets it again.
    EXPECT_EQ(file_close(n), 0);
    EXPECT_TRUE(table_names().empty());
    EXPECT_GE(std::fprintf(stderr, "%s", ""), 0);
    EXPECT_EQ(file_find_output(n, OutAppend), stderr);
    string_release(n);
}

TEST_F(Files, WriteThenAppendShareOneStream) {
    write_file("out", "old contents\n");
    SharedString* n = name_of("out");
    std::FILE* first = file_find_output(n, OutWrite);
    std::fputs("a\n", first);
    EXPECT_EQ(file_find_output(n, OutAppend), first);
    std::fputs("b\n", first);
    EXPECT_EQ(file_close(n), 0);
    EXPECT_EQ(contents("out"), "a\nb\n");
    // After close, ">" opens and truncates again; ">>" on a new entry appends.
    put("out", OutWrite, "c\n");
    EXPECT_EQ(close_name("out"), 0);
    EXPECT_EQ(contents("out"), "c\n");
    put("out", OutAppend, "d\n");
    EXPECT_EQ(close_name("out"), 0);
    EXPECT_EQ(contents("out"), "c\nd\n");
    string_release(n);
}

TEST_F(Files, MostRecentlyUsedFirst) {
    put("a", OutWrite, "");
    put("b", OutWrite, "");
    put("c", OutAppend, "");
    EXPECT_EQ(table_names(), (std::vector<std::string>{"c", "b", "a", "/dev/stderr"}));
    put("a", OutAppend, "");
    EXPECT_EQ(table_names(), (std::vector<std::string>{"a", "c", "b", "/dev/stderr"}));
    // Names are compared as whole byte strings.
    put("a ", OutWrite, "");
    EXPECT_EQ(table_names().size(), 5u);
    // Closing does not reorder the rest.
    EXPECT_EQ(close_name("c"), 0);
    EXPECT_EQ(table_names(), (std::vector<std::string>{"a ", "a", "b", "/dev/stderr"}));
}

TEST_F(Files, CloseStatuses) {
    EXPECT_EQ(close_name("never used"), -1);
    put("f", OutWrite, "line 1\nline 2\n");
    EXPECT_EQ(close_name("f"), 0);
    EXPECT_EQ(close_name("f"), -1);

    SharedString* n = name_of("f");
    InputFile* in = file_find_input(n, InFile);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(file_find_input(n, InFile), in);
    std::size_t len;
    ASSERT_NE(input_next_record(in, &len), nullptr);
    EXPECT_EQ(file_close(n), 0);
    string_release(n);

    // An output pipe: the command runs at close with what was written, and gives its status.
    put("(cat; exit 3) > piped", OutPipe, "to the command\n");
    EXPECT_EQ(contents("piped"), "");
    EXPECT_EQ(close_name("(cat; exit 3) > piped"), 3);
    EXPECT_EQ(contents("piped"), "to the command\n");
    EXPECT_FALSE(std::ifstream("VOLE0000.TMP").good());  // its temporary file is gone

    // An input pipe: read at once, temporary file removed at close.
    SharedString* cmd = name_of("echo hi");
    in = file_find_input(cmd, InPipe);
    ASSERT_NE(in, nullptr);
    char* rec = input_next_record(in, &len);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(std::string(rec, len), "hi");
    EXPECT_EQ(file_close(cmd), 0);
    string_release(cmd);
    EXPECT_FALSE(std::ifstream("VOLE0001.TMP").good());
}

TEST_F(Files, InputThatCannotBeOpened) {
    SharedString* n = name_of("missing");
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_find_input(n, InFile), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot open missing"), std::string::npos) << err;
    EXPECT_EQ(table_names().size(), 1u);  // no entry is kept
    EXPECT_EQ(file_close(n), -1);
    string_release(n);
}

TEST_F(Files, CloseDownRunsOutputPipesMostRecentFirst) {
    put("cat >> log", OutPipe, "first\n");
    put("cat >>log", OutPipe, "second\n");
    put("data", OutWrite, "unflushed");
    SharedString* cmd = name_of("echo in");
    ASSERT_NE(file_find_input(cmd, InPipe), nullptr);  // VOLE0002.TMP, removed by close-down
    string_release(cmd);
    EXPECT_TRUE(std::ifstream("VOLE0002.TMP").good());
    close_down();
    EXPECT_EQ(contents("log"), "second\nfirst\n");
    EXPECT_EQ(contents("data"), "unflushed");
    for (const char* t : {"VOLE0000.TMP", "VOLE0001.TMP", "VOLE0002.TMP"})
        EXPECT_FALSE(std::ifstream(t).good()) << t;
}

using FilesDeath = Files;

TEST_F(FilesDeath, InconsistentUse) {
    auto code1 = ::testing::ExitedWithCode(1);
    const char* msg = "use of file \"x\"\n\tis inconsistent with previous use";
    put("x", OutWrite, "");
    SharedString* n = name_of("x");
    EXPECT_EXIT(file_find(n, InFile), code1, msg);
    EXPECT_EXIT(file_find(n, OutPipe), code1, msg);
    SharedString* e = name_of("/dev/stderr");
    EXPECT_EXIT(file_find(e, InFile), code1, "use of file \"/dev/stderr\"\n\tis inconsistent");
    put("cmd", OutPipe, "");
    SharedString* c = name_of("cmd");
    EXPECT_EXIT(file_find(c, OutWrite), code1, "use of file \"cmd\"");
}

TEST_F(FilesDeath, OutputThatCannotBeOpened) {
    auto code1 = ::testing::ExitedWithCode(1);
    ASSERT_EQ(mkdir("sub", 0755), 0);
    SharedString* d = name_of("sub");
    EXPECT_EXIT(file_find(d, OutWrite), code1,
                "^vole: cannot open \"sub\" for output \\(Is a directory\\)\n");
    SharedString* p = name_of("no/such/dir");
    EXPECT_EXIT(file_find(p, OutAppend), code1,
                "cannot open \"no/such/dir\" for output \\(No such file or directory\\)");
}

// The device names of standard output are standard output itself: a stream of their own would
// truncate a file that standard output goes to and overwrite what was printed before.
TEST_F(FilesDeath, StandardOutputAndErrorByTheirDeviceNames) {
    EXPECT_EXIT(
        {
            if (!std::freopen("out", "w", stdout)) std::_Exit(2);
            file_table_reset();
            std::printf("first\n");
            put("/dev/stdout", OutWrite, "b\n");
            put("/dev/fd/1", OutAppend, "c\n");
            if (close_name("/dev/stdout") != 0) std::_Exit(3);
            std::printf("d\n");
            put("/dev/stdout", OutWrite, "e\n");
            SharedString* n = name_of("/dev/fd/2");
            if (file_find_output(n, OutWrite) != stderr) std::_Exit(4);
            close_down();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(contents("out"), "first\nb\nc\nd\ne\n");
}

TEST_F(FilesDeath, FailedWritesAreReported) {
    auto code1 = ::testing::ExitedWithCode(1);
    EXPECT_EXIT(
        {
            put("/dev/full", OutWrite, "lost\n");
            close_name("/dev/full");
        },
        code1, "^vole: write error on \"/dev/full\" \\(No space left on device\\)\n");
    EXPECT_EXIT(
        {
            put("/dev/full", OutAppend, "lost\n");
            close_down();
            std::exit(0);
        },
        code1, "write error on \"/dev/full\"");
    EXPECT_EXIT(
        {
            ASSERT_NE(std::freopen("/dev/full", "w", stdout), nullptr);
            file_table_reset();
            std::printf("lost\n");
            close_down();
            std::exit(0);
        },
        code1, "^vole: write error on standard output \\(No space left on device\\)\n");
}

// A write to an output pipe's file that failed is reported once, under the command's name; the
// close-down then neither runs that command on the partial text nor leaves its file, and still
// writes the other files and runs the other pipes.
TEST_F(FilesDeath, AFailedOutputPipeIsNotRunButTheOthersAre) {
    EXPECT_EXIT(
        {
            set_close_down(close_down);
            put("cat > other", OutPipe, "other pipe\n");
            put("data", OutWrite, "kept");
            put("cat > partial", OutPipe, "partial\n");
            SharedString* n = name_of("cat > partial");
            output_write_failed(file_find_output(n, OutPipe), ENOSPC);
        },
        ::testing::ExitedWithCode(1),
        "^vole: write error on \"cat > partial\" \\(No space left on device\\)\n$");
    EXPECT_EQ(contents("other"), "other pipe\n");
    EXPECT_EQ(contents("data"), "kept");
    EXPECT_FALSE(std::ifstream("partial").good());
    for (const char* t : {"VOLE0000.TMP", "VOLE0001.TMP"})
        EXPECT_FALSE(std::ifstream(t).good()) << t;
}

// More names than the system lets a process open: the design's message and status, with every
// line written before kept; input beyond the limit gives -1 to getline instead.
namespace {

rlimit saved_descriptor_limit;

void restore_descriptor_limit() {
    setrlimit(RLIMIT_NOFILE, &saved_descriptor_limit);
}

// Lowers the soft limit on open descriptors until the process exits (the sanitizers' own checks
// at exit need descriptors, so the limit is lifted again then).
bool limit_descriptors(rlim_t most) {
    if (getrlimit(RLIMIT_NOFILE, &saved_descriptor_limit) != 0) return false;
    std::atexit(restore_descriptor_limit);
    rlimit r = saved_descriptor_limit;
    r.rlim_cur = most;
    return setrlimit(RLIMIT_NOFILE, &r) == 0;
}

}  // namespace

TEST_F(FilesDeath, BeyondTheOpenFileLimit) {
    EXPECT_EXIT(
        {
            if (!limit_descriptors(40)) std::_Exit(9);
            for (int i = 0; i < 100; ++i) {
                std::string name = "f" + std::to_string(i);
                put(name.c_str(), OutWrite, (name + "\n").c_str());
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "^vole: cannot open \"f[0-9]+\" for output \\(Too many open files\\)\n$");
    int kept = 0;
    for (int i = 0; i < 100; ++i) {
        std::string name = "f" + std::to_string(i);
        std::string text = contents(name.c_str());
        if (text.empty()) break;
        EXPECT_EQ(text, name + "\n");
        ++kept;
    }
    EXPECT_GT(kept, 20);  // the files opened before the limit hold their lines
    EXPECT_LT(kept, 40);

    EXPECT_EXIT(
        {
            if (!limit_descriptors(20)) std::_Exit(9);
            int opened = 0;
            for (int i = 0; i < kept; ++i) {
                SharedString* n = name_of(("f" + std::to_string(i)).c_str());
                if (file_find_input(n, InFile)) ++opened;
                string_release(n);
            }
            // Closing names makes room again; a name closed and used again is read anew.
            while (output_state.files.first && output_state.files.first->kind == InFile)
                file_close(output_state.files.first->name);
            SharedString* n = name_of("f0");
            InputFile* in = file_find_input(n, InFile);
            std::size_t len;
            char* rec = in ? input_next_record(in, &len) : nullptr;
            bool reread = rec && std::string(rec, len) == "f0";
            std::_Exit(opened > 0 && opened < kept && reread ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "cannot open f[0-9]+ \\(Too many open files\\)");
}
