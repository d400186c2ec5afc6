// Every message vole addresses to its user, and the exit statuses.
//
// All reports go to standard error and begin with "vole: ". Compile errors are counted and the
// fifth ends the run; every other report except report_message ends the run at once through
// exit_program. Nothing here returns an error to its caller.
// The syntax-error report, which needs the parser's tokens, lives with the translator.
// Covered by tests/unit/diagnostics_test.cpp and the e2e cases *-errors.t.
#pragma once

#include <cstdint>

// The messages' state is values_state.diagnostics (state.h): the program name of the reports,
// the count of compile errors, whether run-time errors show NR and FNR, and the translator's
// position. This sets it back to its start-up values.
void diagnostics_reset();

void report_message(int errnum, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Every compile error goes through report_compile_error_at, which writes "vole: ", the place,
// the message and a line feed, and counts the error. The place has three forms, each kept as
// users have always seen it:
enum class ErrorPlace {
    FileAndLine,  // "prog.awk: line 3: ", or "line 3: " for a command-line program
    Line,         // "line 3: ": the checks of user-function calls, which may run after the
                  // program file of the call has been left (a call's record keeps its line only)
    BareLine,     // "3: ": an unexpected character
};
void report_compile_error_at(ErrorPlace place, unsigned line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// The common case: at the current token, in the current program file.
void report_compile_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void report_runtime_error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void report_limit_exceeded(const char* name, unsigned size);
[[noreturn]] void report_runtime_limit_exceeded(const char* name, unsigned size);
[[noreturn]] void report_internal_error(const char* text);

// The few failures that end the run at once with status 1, past the close-down: a read
// that fails, a line stream that cannot be attached. The standard library's exit
// still flushes the open streams, but no command of an output pipe runs and no temporary file
// is removed.
[[noreturn]] void report_fatal_at_once(int errnum, const char* text);

// The trailer of run-time errors: FILENAME, and FNR and NR when the program mentions them. It
// never reports: what the cells hold is shown as far as it can be converted (an NR too large
// for a number shows as inf), and the cells are left as they are. A report that ends the run
// made while another is being written (say, memory running out meanwhile) writes its message
// without the trailer, and the run ends once.
void print_input_position();
