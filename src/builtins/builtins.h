// The built-in functions called by name: their table and the table of every routine that code
// calls by name, with how the entries it takes lie (both made from builtins.def, the one list
// of those routines), and the routines of the string and arithmetic functions, getline, close,
// fflush and system.
//
// Each routine takes the top of the evaluation stack (its arguments, and for functions whose
// argument count varies, a raw integer count on top) and returns the new top, the result in
// place of the arguments (BuiltinRoutine, values/cell.h). The routines of split (with the
// splitters, records/split.h) and of print, printf and sprintf (with the formatter,
// output/print.h) live in the folders below.
// Covered by tests/unit/builtins_test.cpp, math_test.cpp and getline_test.cpp.
#pragma once

#include <cstdint>

#include "values/cell.h"

// A row of the built-in function table: a name the program calls with "(", its routine and the
// least and greatest number of arguments.
struct BuiltinEntry {
    const char* name;
    BuiltinRoutine routine;
    uint8_t least;
    uint8_t greatest;
};

// The built-in function table: the BUILTIN_FUNCTION rows of builtins.def, in their order.
inline constexpr int builtin_count = 0
#define BUILTIN_FUNCTION(name, least, greatest, effect) +1
#define BUILTIN_KEYWORD(name, token, takes, entries, effect)
#include "builtins/builtins.def"
#undef BUILTIN_FUNCTION
#undef BUILTIN_KEYWORD
    ;
extern const BuiltinEntry builtin_table[builtin_count];

// How the stack entries that a routine takes lie, so that their number can be told from the
// entries themselves (the stack check of execute/stack_depth.h asks it).
enum RoutineTakes : uint8_t {
    TAKES_FIXED,    // `least` entries
    TAKES_COUNTED,  // a count n on top, least <= n <= greatest, and n arguments below it
    TAKES_SOURCE,   // a FileKind on top: `least` entries, one more for a file or a command
    TAKES_OUTPUT,   // a count n on top and n arguments below it, or an output kind on top and
                    // the name and such a count below it
};

// What a routine does beyond giving its result (the `effect` column of builtins.def), for the
// parallel plan (execute/parallel_plan.h), which must know what ties one record to another.
enum RoutineEffect : uint8_t {
    EFFECT_NONE,
    EFFECT_RANDOM,      // rand, srand: the generator's state runs through the whole input
    EFFECT_CLOSE,       // close: a file or command
    EFFECT_COMMAND,     // system
    EFFECT_INPUT,       // getline
    EFFECT_MATCH,       // match: sets RSTART and RLENGTH
    EFFECT_SPLIT,       // split: rewrites the array it takes
    EFFECT_SUBSTITUTE,  // sub, gsub: rewrite the target whose address they take
    EFFECT_OUTPUT,      // print, printf: to a redirection when the kind on top says so
};

// A row of the routine table: every routine of builtins.def (a function or one whose calls have
// grammar of their own: split, match, getline, sub, gsub, print, printf).
struct RoutineEntry {
    const char* name;
    BuiltinRoutine routine;
    RoutineTakes takes;
    uint8_t least;
    uint8_t greatest;
    RoutineEffect effect;
};

// The row of `routine`, or null for a routine that builtins.def does not list.
const RoutineEntry* builtin_routine(BuiltinRoutine routine);

// The name of a routine of builtins.def, or null for any other routine.
const char* builtin_routine_name(BuiltinRoutine routine);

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

// Input, output, commands.
Cell* bi_getline(Cell* sp);
Cell* bi_close(Cell* sp);
Cell* bi_system(Cell* sp);
// fflush(): every open output, fflush(name): the one named; 0, or -1 when no output of that
// name is open.
Cell* bi_fflush(Cell* sp);
