// The reset of the records layer; see state.h.
#include "records/state.h"

#include "records/field.h"
#include "records/input.h"
#include "records/split.h"

void records_reset() {
    input_reset();
    fields_reset();
    split_reset();
}
