// bi_getline, bi_close and bi_system called on hand-built stacks, as the interpreter calls them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "builtins/builtins.h"
#include "execute/interp.h"
#include "output/command.h"
#include "output/files.h"
#include "output/state.h"
#include "records/field.h"
#include "records/input.h"
#include "records/state.h"
#include "test_support.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// The cell's own string, unconverted: the cell must hold one.
std::string string_of(const Cell* c) {
    // The copy goes by the stored length, so a zero byte in the value would be kept and not end it
    // early.
    return std::string(c->str->chars(), c->str->len);
}

// Every test here runs inside its own scratch directory, so the plain names it uses ("data",
// "log", "out") are created there. The helpers lay out operands from entry 1 upward and check that
// the result lands back on entry 1.
class Getline : public testing::Test {
   protected:
    void SetUp() override {
        // A fatal failure inside a helper returns only from that helper. The wrapper makes SetUp
        // return as well, before anything goes on with relative names in the wrong directory.
        ASSERT_NO_FATAL_FAILURE(scratch_.enter("/tmp/vole-getline-XXXXXX"));
        ::setenv("VOLESHELL", "/bin/sh -c", 1);
        ::setenv("VOLETMPDIR", "", 1);  // the files in the scratch directory
        init_builtin_cells();
        init_fields();
        output_reset();
        file_table_init();
        // Starting as Uninit lets a test see that a failed read left the target untouched.
        var_.kind = Cell::Uninit;
    }
    void TearDown() override {
        // Reset before leave(), while relative names still resolve inside the scratch directory.
        output_reset();
        ASSERT_NO_FATAL_FAILURE(scratch_.leave());
    }

    // getline var < name: [target address][name][InFile]
    double from_file(const char* name, Cell* target) {
        // The form is on top, the name below it and the target lowest. Three entries go in and one
        // comes out: the result overwrites the target address in entry 1.
        stack_[1].cell = target;
        stack_[2] = text(name);
        set_entry_int(&stack_[3], InFile);
        Cell* top = bi_getline(&stack_[3]);
        EXPECT_EQ(top, &stack_[1]);
        EXPECT_EQ(top->kind, Cell::Number);
        return top->number;
    }
    // command | getline var: [command][target address][InPipe]
    double from_command(const char* command, Cell* target) {
        // The order is the reverse of the file form: the command lies below the target, so it is
        // the command's entry that the result replaces.
        stack_[1] = text(command);
        stack_[2].cell = target;
        set_entry_int(&stack_[3], InPipe);
        Cell* top = bi_getline(&stack_[3]);
        EXPECT_EQ(top, &stack_[1]);
        EXPECT_EQ(top->kind, Cell::Number);
        return top->number;
    }
    double call_close(const char* name) {
        // The one operand is replaced by the result in place. The number is the status of the
        // close, or -1 when nothing is open under that name.
        stack_[1] = text(name);
        Cell* top = bi_close(&stack_[1]);
        EXPECT_EQ(top, &stack_[1]);
        return top->number;
    }

    Cell stack_[8];
    Cell var_;
    ScratchDir scratch_;
};

TEST_F(Getline, FileIntoVariableToItsEndThenAgainAfterClose) {
    // Three records: "10", an empty one, and "last", which has no newline and must still be
    // returned.
    std::ofstream("data") << "10\n\nlast";
    values_state.builtin_cells[BV_NR].kind = Cell::Number;
    // NR gets a value that three reads from zero could not produce, so a count made by mistake
    // would show.
    values_state.builtin_cells[BV_NR].number = 7;
    EXPECT_EQ(from_file("data", &var_), 1);
    EXPECT_EQ(var_.kind, Cell::MaybeStrNum);  // so that it compares as the number 10
    EXPECT_EQ(string_of(&var_), "10");
    EXPECT_EQ(from_file("data", &var_), 1);
    EXPECT_EQ(var_.kind, Cell::String);  // the empty record is the shared empty string
    EXPECT_EQ(var_.str, empty_string());
    EXPECT_EQ(from_file("data", &var_), 1);
    EXPECT_EQ(string_of(&var_), "last");
    // Reading past the end keeps giving 0 and leaves the target as it was, however often it is
    // repeated.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(from_file("data", &var_), 0);
    EXPECT_EQ(string_of(&var_), "last");
    EXPECT_EQ(values_state.builtin_cells[BV_NR].number,
              7);  // redirected reads do not count records
    // The first close removes the entry, so the second finds nothing and gives -1. The next read
    // then opens the file anew and starts again at "10".
    EXPECT_EQ(call_close("data"), 0);
    EXPECT_EQ(call_close("data"), -1);
    EXPECT_EQ(from_file("data", &var_), 1);
    EXPECT_EQ(string_of(&var_), "10");
}

TEST_F(Getline, MissingFileGivesMinusOneAndItsMessage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(from_file("nofile", &var_), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vole: cannot open nofile (No such file or directory)\n");
    EXPECT_EQ(var_.kind, Cell::Uninit);
    EXPECT_EQ(call_close("nofile"), -1);  // nothing was entered
}

TEST_F(Getline, FileIntoRecordSetsTheFields) {
    std::ofstream("data") << "a b c\n";
    EXPECT_EQ(from_file("data", record_cell), 1);
    // Fields are split on demand: the read has only replaced the record, and the count is asked
    // for after the split.
    split_if_needed();
    EXPECT_EQ(records_state.field_count, 3);
    EXPECT_EQ(string_of(field_to_read(2)), "b");
}

TEST_F(Getline, EmptyLineHoldsOneReferenceToTheSharedEmptyString) {
    std::ofstream("data") << "\n\n\n";
    // Compared as a difference, because other cells may hold the shared empty string too. The
    // three reads take three references; overwriting the target must give back two and
    // cell_release the third. A read that forgot the old value would leave the count too high.
    uint32_t before = empty_references();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(from_file("data", &var_), 1);
    EXPECT_EQ(string_of(&var_), "");
    cell_release(&var_);
    // The reference has been given up, so the cell must no longer claim to hold a string.
    var_.kind = Cell::Uninit;
    EXPECT_EQ(empty_references(), before);
}

TEST_F(Getline, CommandRunsOnceAndIsReadThroughItsTemporaryFile) {
    // The command's text identifies the open stream, so the same text must be passed each time to
    // read on. Each run would append a line to log, which therefore counts the runs.
    EXPECT_EQ(from_command("echo run >> log; printf 'p\\nq\\n'", &var_), 1);
    EXPECT_EQ(string_of(&var_), "p");
    EXPECT_EQ(from_command("echo run >> log; printf 'p\\nq\\n'", &var_), 1);
    EXPECT_EQ(string_of(&var_), "q");
    EXPECT_EQ(from_command("echo run >> log; printf 'p\\nq\\n'", &var_), 0);
    struct stat st;
    // Reaching the end does not remove the temporary file; only the close below does.
    EXPECT_EQ(::stat("VOLE0000.TMP", &st), 0);
    EXPECT_EQ(call_close("echo run >> log; printf 'p\\nq\\n'"), 0);
    EXPECT_NE(::stat("VOLE0000.TMP", &st), 0);
    std::ifstream log("log");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "run\n");
}

TEST_F(Getline, CommandWhoseShellCannotStartEndsTheRun) {
    ::setenv("VOLESHELL", "/nonexistent/sh -c", 1);
    // Comes after the change of VOLESHELL, so that the command code does not go on with settings
    // taken up before it.
    reset_command_state();
    // The call runs in a child process, so its exit does not end the test program.
    EXPECT_EXIT(from_command("echo hi", &var_), testing::ExitedWithCode(1),
                "^vole: cannot run command interpreter \"/nonexistent/sh\" "
                "\\(No such file or directory\\)\n$");
}

TEST_F(Getline, SystemStatusesAndNumericArguments) {
    struct {
        // An exit code is passed through as it is. Death by a signal gives 256 plus the signal
        // number: HUP is 1, hence 257, which no exit code can equal.
        const char* command;
        double status;
    } cases[] = {{"exit 0", 0}, {"exit 42", 42}, {"kill -HUP $$", 257}};
    for (auto& c : cases) {
        stack_[1] = text(c.command);
        Cell* top = bi_system(&stack_[1]);
        EXPECT_EQ(top, &stack_[1]);
        EXPECT_EQ(top->kind, Cell::Number);
        EXPECT_EQ(top->number, c.status) << c.command;
    }
    // A number is run as its text: "1" is no command, so sh gives 127.
    stack_[1].kind = Cell::Number;
    stack_[1].number = 1;
    // The capture redirects the descriptor itself, so it also catches what the shell, a separate
    // process, writes.
    testing::internal::CaptureStderr();
    EXPECT_EQ(bi_system(&stack_[1])->number, 127);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not found"), std::string::npos);
}

TEST_F(Getline, CloseOfAnOutputPipeGivesItsStatus) {
    // The loop variable hides the helper text() within this body, which is why the string is made
    // with new_string.
    for (const char* text : {"cat > out", "exit 5"}) {
        SharedString* command = new_string(text);
        std::FILE* f = file_find_output(command, OutPipe);
        ASSERT_NE(f, nullptr);
        std::fputs("piped\n", f);
        // The test drops its own reference here. The closes below pass newly made strings, so the
        // entry is found by its text and not by its pointer.
        string_release(command);
    }
    struct stat st;
    EXPECT_NE(::stat("out", &st), 0);  // nothing runs before the close
    EXPECT_EQ(call_close("cat > out"), 0);
    std::ifstream out("out");
    std::string all((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "piped\n");
    // The status comes back even though this command never reads what was piped to it.
    EXPECT_EQ(call_close("exit 5"), 5);
}

TEST(GetlineDeath, UnknownFormIsAnInternalError) {
    Cell stack[4];
    // No fixture is needed: the form is checked on a bare stack, with a number that stands for
    // neither InFile nor InPipe.
    set_entry_int(&stack[1], -9);
    EXPECT_EXIT(bi_getline(&stack[1]), testing::ExitedWithCode(1), "type in bi_getline");
}

}  // namespace
