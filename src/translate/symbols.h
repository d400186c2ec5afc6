// The names the translator predefines and settles: keywords, built-in functions, special
// variables, and the kinds a name takes by its use.
//
// The table itself (values/symbol_table.h) lies in the bottom layer; this part is the
// translator's: what is entered at start-up (create_builtin_variables, enter_builtins,
// enter_keywords) and how a name of kind none becomes a variable or an array where the program
// uses it as one.
// Covered by tests/unit/symbols_test.cpp.
#pragma once

#include <cstdint>

#include "builtins/builtins.h"
#include "values/symbol_table.h"

struct Cell;

// Start-up: gives the special variables that are not tied to records their initial values and
// enters the names of all special variables (values/variables.h): the ten with their cells,
// ENVIRON, and NF, RS, FS, OFMT and CONVFMT as field symbols.
void create_builtin_variables();

const char* keyword_text(int token);
void enter_keywords();
void enter_builtins();
void settle_as_variable(Symbol* symbol);
void settle_as_array(Symbol* symbol);

// A fresh Uninit cell for a variable (or a call argument whose kind is still open).
Cell* new_uninit_cell();

// The word for a kind in messages: "variable", "array", "function", "local variable",
// "local array"; any other kind is an internal error.
const char* type_to_str(int kind);
// Compile error "illegal reference to KIND NAME".
void report_illegal_reference(int kind, const char* name);
