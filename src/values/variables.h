// AWK's special variables: one home, low enough for every layer that reads them.
//
// The ten that are not tied to records are the cells of values_state.builtin_cells (state.h), in
// the order of their table, variables.def, which also gives their names and start-up values. NF,
// RS, FS, CONVFMT and OFMT are cells of the field table (records/field.h), since assigning them
// follows the field rules; number-to-text conversion, which every layer does, reads CONVFMT through
// values_state.convfmt_cell, which the field table keeps a String. The translator enters all their
// names in the symbol table (translate/symbols.h: create_builtin_variables); the code reads and
// writes the cells directly.
// Covered by the e2e cases variables-*.t.
#pragma once

#include "values/cell.h"

enum BuiltinVar {
#define BUILTIN_VARIABLE(name, kind, start) BV_##name,
#include "values/variables.def"
#undef BUILTIN_VARIABLE
    BV_COUNT
};
// NR and FNR are adjacent (NR first) so that one pair conversion serves both (count_record,
// getline).
static_assert(BV_FNR == BV_NR + 1, "NR and FNR must be neighbours, NR first");
static_assert(BV_COUNT == 10, "the comments of this file and of state.h count ten cells");

// Gives the ten cells their initial values.
void init_builtin_cells();
// Gives back what the ten cells hold and forgets the CONVFMT cell, as at start-up.
void builtin_cells_reset();

struct AssocArray;
// Fills `array` from the process environment; values are MaybeStrNum.
void fill_environ_array(AssocArray* array);
