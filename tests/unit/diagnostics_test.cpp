// Report routines: message formats, the position trailer and the statuses that end the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "test_support.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/state.h"
#include "values/variables.h"

TEST(Diagnostics, MessageWithAndWithoutSystemReason) {
    EXPECT_EQ(stderr_of([] { report_message(0, "cannot open %s", "x"); }), "vole: cannot open x\n");
    EXPECT_EQ(stderr_of([] { report_message(ENOENT, "cannot open %s", "x"); }),
              "vole: cannot open x (No such file or directory)\n");
    EXPECT_EQ(stderr_of([] { report_message(-3, "plain"); }), "vole: plain\n");
}

TEST(Diagnostics, CompileErrorNamesTheProgramFile) {
    diagnostics_reset();  // no errors yet, a command-line program
    values_state.diagnostics.token_line = 7;
    EXPECT_EQ(stderr_of([] { report_compile_error("bad %d", 1); }), "vole: line 7: bad 1\n");
    values_state.diagnostics.program_file_name = "prog.awk";
    EXPECT_EQ(stderr_of([] { report_compile_error("bad"); }), "vole: prog.awk: line 7: bad\n");
    EXPECT_EQ(values_state.diagnostics.compile_error_count, 2u);
    diagnostics_reset();
}

TEST(Diagnostics, CompileErrorPlaces) {
    // Only the usual place names the program file; the other two never do.
    for (const char* file : {static_cast<const char*>(nullptr), "prog.awk"}) {
        diagnostics_reset();
        // The line shown is the one given, not the current token's.
        values_state.diagnostics.token_line = 9;
        values_state.diagnostics.program_file_name = file;
        std::string with_file = file ? std::string(file) + ": " : "";
        EXPECT_EQ(stderr_of([] { report_compile_error_at(ErrorPlace::FileAndLine, 4, "a"); }),
                  "vole: " + with_file + "line 4: a\n");
        EXPECT_EQ(stderr_of([] { report_compile_error_at(ErrorPlace::Line, 4, "b %s", "f"); }),
                  "vole: line 4: b f\n");
        EXPECT_EQ(stderr_of([] { report_compile_error_at(ErrorPlace::BareLine, 4, "c"); }),
                  "vole: 4: c\n");
        EXPECT_EQ(values_state.diagnostics.compile_error_count, 3u);  // each form counts
    }
    diagnostics_reset();
}

TEST(DiagnosticsDeath, FifthCompileErrorEndsTheRun) {
    EXPECT_EXIT(
        {
            diagnostics_reset();
            for (int i = 0; i < 5; ++i) report_compile_error("e%d", i);
        },
        testing::ExitedWithCode(1), "e3\n.*e4\n");
}

TEST(DiagnosticsDeath, RuntimeErrorPrintsTheTrailer) {
    EXPECT_EXIT(
        {
            init_builtin_cells();
            diagnostics_reset();  // the program mentions neither NR nor FNR
            report_runtime_error("division by zero");
        },
        testing::ExitedWithCode(1), "vole: run time error: division by zero\n\tFILENAME=\"\"\n");
    EXPECT_EXIT(
        {
            init_builtin_cells();
            values_state.diagnostics.record_counters_used = true;
            values_state.builtin_cells[BV_NR].number = 12;
            values_state.builtin_cells[BV_FNR].number = 3;
            report_runtime_error("x");
        },
        testing::ExitedWithCode(1), "\tFILENAME=\"\" FNR=3 NR=12\n");
}

TEST(DiagnosticsDeath, LimitsAndInternalErrors) {
    EXPECT_EXIT(report_limit_exceeded("MAIN code", 4096), testing::ExitedWithCode(1),
                "vole: program limit exceeded: MAIN code size=4096\n");
    EXPECT_EXIT(report_internal_error("bad opcode"), testing::ExitedWithCode(1),
                "vole: bozo: bad opcode\n");
}

// An error found while the run is ending (here by the close-down itself) is reported once, and
// the run ends with status 1 without starting the close-down again.
TEST(DiagnosticsDeath, AnErrorDuringTheCloseDownEndsTheRunOnce) {
    EXPECT_EXIT(
        {
            init_builtin_cells();
            diagnostics_reset();
            exit_reset();
            set_close_down([] { report_runtime_error("in the close-down"); });
            exit_program(0);
        },
        testing::ExitedWithCode(1), "^vole: run time error: in the close-down\n\tFILENAME=\"\"\n$");
}
