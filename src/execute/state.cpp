// The execute layer's run state and its reset; see state.h.
#include "execute/state.h"

#include <new>

#include "execute/listing.h"
#include "execute/program.h"

ExecuteState execute_state;

void execute_reset() {
    interpreter_release();
    listing_release();
    release_functions();
    // Made afresh in place rather than assigned a fresh copy: the base stack's pointers must
    // point into this object. Value-initialized, so the base stack starts zeroed as at start-up:
    // a stale cell there would keep a value that the run lost reachable, hiding the loss from
    // the leak checker of the in-process runs.
    execute_state.~ExecuteState();
    new (&execute_state) ExecuteState();
    program_reset();
}
