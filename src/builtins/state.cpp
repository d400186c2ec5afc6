// The state of the built-in routines and its reset; see state.h.
#include "builtins/state.h"

#include <cstdlib>

BuiltinsState builtins_state;

void builtins_reset() {
    cell_release(&builtins_state.seed);
    std::free(builtins_state.gsub_text.data);
    builtins_state = BuiltinsState{};
}
