// The built-in function table; see builtins.h.
#include "builtins/builtins.h"

#include "output/print.h"

const BuiltinEntry builtin_table[] = {
    {"index", bi_index, 2, 2},       {"substr", bi_substr, 2, 3},   {"length", bi_length, 0, 1},
    {"sprintf", bi_sprintf, 1, 255}, {"sin", bi_sin, 1, 1},         {"cos", bi_cos, 1, 1},
    {"atan2", bi_atan2, 2, 2},       {"exp", bi_exp, 1, 1},         {"log", bi_log, 1, 1},
    {"int", bi_int, 1, 1},           {"sqrt", bi_sqrt, 1, 1},       {"rand", bi_rand, 0, 0},
    {"srand", bi_srand, 0, 1},       {"close", bi_close, 1, 1},     {"system", bi_system, 1, 1},
    {"toupper", bi_toupper, 1, 1},   {"tolower", bi_tolower, 1, 1},
};
const int builtin_count = sizeof builtin_table / sizeof builtin_table[0];
