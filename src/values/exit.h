// The end of the run, and whether the program has started to run.
//
// The run ends through exit_program, called from whichever layer finds the reason (an error
// report, the regular-expression engine's panic, the end of the input, `exit`); only the few
// failures of report_fatal_at_once (diagnostics.h) end the process past it. exit_program runs
// the close-down that start-up registered, which is the file table's (output pipes run,
// temporary files removed, files flushed, see output/files.h), and then ends the process. So
// the layers below the file table end the run without depending on it.
// Covered by the e2e cases exec-flow.t, command-output.t and redirect-files.t.
#pragma once

// Whether the program has started to run is values_state.run.execution_started (state.h), set
// just before the compiled code starts: the reports tell by it a failure during translation (a
// compile error) from one while the program runs.

// The routine exit_program runs before the process ends; none until one is registered.
void set_close_down(void (*close_down)());

// The routine that ends the run in place of the process's exit: a harness that runs programs
// in its own process (main/embed.h) registers one that returns control to it; it must not
// return. None is registered in the programs, whose runs end the process.
void set_run_end(void (*end_run)(int status));

// Runs the close-down, then ends the run with `status`: through the registered run end, or by
// ending the process.
[[noreturn]] void exit_program(int status);

// Ends the run with `status` past the close-down (see report_fatal_at_once in diagnostics.h).
[[noreturn]] void exit_at_once(int status);

// Ends the process as signal `signo` at its default action would (the close-down, if any, has
// been run by the caller); a registered run end gets the status a shell shows for it, 128 plus
// the signal's number.
[[noreturn]] void exit_by_signal(int signo);

// Back to the start-up state: the run has not started, no close-down and no run end registered.
void exit_reset();
