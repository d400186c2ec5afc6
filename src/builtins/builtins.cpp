// The tables of the built-in routines, made from builtins.def; see builtins.h.
#include "builtins/builtins.h"

#include "output/print.h"
#include "records/split.h"

// Expands builtins.def twice, into a table of functions called by name and a wider one that adds
// the keyword routines; the lookups below search the wider one by routine address. Keyword rows
// expand to nothing here, which keeps the row count equal to builtin_count.
const BuiltinEntry builtin_table[builtin_count] = {
#define BUILTIN_FUNCTION(name, least, greatest, effect) {#name, bi_##name, least, greatest},
#define BUILTIN_KEYWORD(name, token, takes, entries, effect)
#include "builtins/builtins.def"
#undef BUILTIN_FUNCTION
#undef BUILTIN_KEYWORD
};

namespace {

// A function row with least 1 and greatest 2 becomes TAKES_COUNTED, one with 2 and 2 TAKES_FIXED;
// a keyword row names its own form and uses `entries` for both bounds.
const RoutineEntry routine_table[] = {
#define BUILTIN_FUNCTION(name, least, greatest, effect)                 \
    {#name, bi_##name, least == greatest ? TAKES_FIXED : TAKES_COUNTED, \
     least, greatest,  EFFECT_##effect},
#define BUILTIN_KEYWORD(name, token, takes, entries, effect) \
    {#name, bi_##name, TAKES_##takes, entries, entries, EFFECT_##effect},
#include "builtins/builtins.def"
#undef BUILTIN_FUNCTION
#undef BUILTIN_KEYWORD
};
// Adding or removing a BUILTIN_KEYWORD row means changing the 7; function rows are already counted
// by builtin_count.
static_assert(
    sizeof routine_table / sizeof routine_table[0] == builtin_count + 7,
    "every row of builtins.def: the functions and seven routines with grammar of their own");

}  // namespace

const RoutineEntry* builtin_routine(BuiltinRoutine routine) {
    for (const RoutineEntry& r : routine_table)
        if (r.routine == routine) return &r;
    return nullptr;
}

const char* builtin_routine_name(BuiltinRoutine routine) {
    // The null for an unlisted routine is passed on, so callers must check before using the name.
    const RoutineEntry* r = builtin_routine(routine);
    return r ? r->name : nullptr;
}
