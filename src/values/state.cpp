// The bottom layer's state and its reset; see state.h.
#include "values/state.h"

#include "values/char_class.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/symbol_table.h"

// Constant-initialized from the member initializers, before any code runs.
ValuesState values_state;

void values_reset() {
    symbol_table_reset();
    builtin_cells_reset();
    diagnostics_reset();
    blanks_for_translation();
    exit_reset();
    memory_reset();
}
