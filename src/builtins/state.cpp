// The reset of the built-in routines; see state.h.
#include "builtins/state.h"

#include "builtins/builtins.h"
#include "builtins/math.h"

void builtins_reset() {
    random_reset();
    gsub_scratch_reset();
}
