// The built-in variables that are not tied to records: their cells, in a fixed order.
//
// NR and FNR are adjacent (NR first) so that one pair conversion serves both.
// Covered by the e2e cases variables-*.t.
#pragma once

#include "values/cell.h"

enum BuiltinVar {
    BV_NR,
    BV_FNR,
    BV_ARGC,
    BV_FILENAME,
    BV_OFS,
    BV_ORS,
    BV_RLENGTH,
    BV_RSTART,
    BV_SUBSEP,
    BV_BINMODE,
    BV_COUNT
};

extern Cell builtin_cells[BV_COUNT];

// Gives the ten cells their initial values.
void init_builtin_cells();

// Enters the ten variables and ENVIRON in the symbol table with their initial values.
void create_builtin_variables();

struct AssocArray;
// Fills `array` from the process environment; values are MaybeStrNum.
void fill_environ_array(AssocArray* array);
