// The routines of the built-in functions, called by the `builtin` instruction.
//
// Each takes the top of the evaluation stack (its arguments, and for functions whose argument
// count varies, a raw integer count on top) and returns the new top, the result in place of
// the arguments.
#pragma once

#include "execute/instruction.h"

// String functions.
Cell* bi_length(Cell* sp);
Cell* bi_index(Cell* sp);
Cell* bi_substr(Cell* sp);
Cell* bi_match(Cell* sp);
Cell* bi_sub(Cell* sp);
Cell* bi_gsub(Cell* sp);
Cell* bi_toupper(Cell* sp);
Cell* bi_tolower(Cell* sp);

// Arithmetic.
Cell* bi_sin(Cell* sp);
Cell* bi_cos(Cell* sp);
Cell* bi_atan2(Cell* sp);
Cell* bi_exp(Cell* sp);
Cell* bi_log(Cell* sp);
Cell* bi_int(Cell* sp);
Cell* bi_sqrt(Cell* sp);
Cell* bi_rand(Cell* sp);
Cell* bi_srand(Cell* sp);

// Splitting, input, commands.
Cell* bi_split(Cell* sp);
Cell* bi_getline(Cell* sp);
Cell* bi_close(Cell* sp);
Cell* bi_system(Cell* sp);

// Output (print.cpp).
Cell* bi_print(Cell* sp);
Cell* bi_printf(Cell* sp);
Cell* bi_sprintf(Cell* sp);
