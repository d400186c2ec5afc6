// The reset of the bottom layer; see state.h.
#include "values/state.h"

#include "values/char_class.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/memory.h"
#include "values/symbol_table.h"
#include "values/variables.h"

void values_reset() {
    symbol_table_reset();
    builtin_cells_reset();
    diagnostics_reset();
    blanks_for_translation();
    exit_reset();
    memory_reset();
}
