// The reset of the output layer; see state.h.
#include "output/state.h"

#include <cstdio>

#include "output/command.h"
#include "output/files.h"
#include "output/print.h"

OutputState output_state;

void output_reset() {
    file_table_release();
    // A write that failed in the run before is not the next run's failure.
    std::clearerr(stdout);
    std::clearerr(stderr);
    reset_command_state();
    sprintf_buffer_reset();
    OutputState::restart(output_state.printf_formats);
}
