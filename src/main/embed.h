// Running programs inside another program's process: a test, a benchmark or a fuzzer.
//
// vole_run runs one whole command line as vole would and gives back its exit status instead of
// ending the process; reset_all then returns every layer to its start-up state, so that the next
// vole_run starts as a fresh process would, with nothing left over from the one before. The
// programs themselves end through exit() as always (main.cpp calls vole_main).
// Covered by tests/reset/reset_test.cpp.
#pragma once

// Runs `argv` (argv[0] is the program's name; the strings may be changed, as vole_main does)
// and returns the status the process would have ended with. Call reset_all before the next
// run. Standard output and error are those of the process; they are flushed at the end.
int vole_run(int argc, char** argv);

// vole_run with a look at the program between its translation and its run: when `accept`
// returns false, the run ends there with status 0 and nothing of the program runs. A fuzzing
// harness uses it to translate only, or to refuse a program that would reach files or commands.
// `accept` may read the compiled program (execute/program.h) and the symbol table.
int vole_run_checked(int argc, char** argv, bool (*accept)());

// Every layer back to its start-up state, from the top layer down: each reset may still use
// the layers below it, and the allocator, at the bottom, gives its chunks back last.
void reset_all();
