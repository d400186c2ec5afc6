// Start-up, the command line and the end of the run.
//
// main() runs the start-up steps in a fixed order (each later step relies on the earlier ones),
// then hands control to the interpreter. The run ends only through exit_program (values/exit.h),
// which runs the close-down that start-up registers first of all.
// Covered by the e2e cases options.t.
#pragma once

#include <cstddef>

extern bool dump_requested;     // -W dump
extern bool strict_blanks;      // -W posix_space: newline is no blank outside paragraph mode

// Program files named by -f, in order; empty for a command-line program.
extern const char** program_files;
extern std::size_t program_file_count;

// Applies a binary-mode value: RS, ORS and BINMODE.
void set_binmode(int flags);

[[noreturn]] void print_version();

// Runs the whole program; the process entry point calls it.
int vole_main(int argc, char** argv);
