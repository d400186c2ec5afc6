// Start-up and the command line.
//
// main() runs the start-up steps in a fixed order (each later step relies on the earlier ones),
// then hands control to the interpreter. The run ends only through exit_program (values/exit.h),
// which runs the close-down that start-up registers first of all.
// Covered by the e2e cases options.t.
#pragma once

// Applies a binary-mode value: RS, ORS and BINMODE.
void set_binmode(int flags);

[[noreturn]] void print_version();

// Runs the whole program; the process entry point calls it.
int vole_main(int argc, char** argv);
