// The reset of the execute layer; see state.h.
#include "execute/state.h"

#include "execute/interp.h"
#include "execute/listing.h"
#include "execute/program.h"

void execute_reset() {
    interpreter_reset();
    program_reset();
    listing_reset();
}
