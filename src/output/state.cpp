// The reset of the output layer; see state.h.
#include "output/state.h"

#include "output/command.h"
#include "output/files.h"
#include "output/print.h"

OutputState output_state;

void output_reset() {
    file_table_release();
    reset_command_state();
    sprintf_buffer_reset();
}
