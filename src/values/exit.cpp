// The end of the run; see exit.h.
#include "values/exit.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "values/state.h"

// Ends the run in stages: the close-down, then the run end, then the process, with both hooks kept
// in values_state.run and skipped when null.
void set_close_down(void (*close_down)()) {
    values_state.run.close_down = close_down;
}

void set_run_end(void (*end_run)(int status)) {
    values_state.run.run_end = end_run;
}

void exit_program(int status) {
    if (!values_state.run.ending) {
        // Set before the close-down, so a failure inside it that calls exit_program again does not
        // start it anew.
        values_state.run.ending = true;
        if (values_state.run.close_down) values_state.run.close_down();
    }
    exit_at_once(status);
}

void exit_at_once(int status) {
    if (values_state.run.run_end) values_state.run.run_end(status);
    std::exit(status);
}

void exit_by_signal(int signo) {
    if (values_state.run.run_end) values_state.run.run_end(128 + signo);
    // Death by a signal skips the flush that exit would do.
    std::fflush(nullptr);
    std::signal(signo, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    // A blocked signal would stay pending after raise.
    sigaddset(&only, signo);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signo);
    std::_Exit(128 + signo);  // only if the signal could not end the process
}

void exit_reset() {
    values_state.run = RunPhaseState{};
}
