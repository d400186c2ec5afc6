// The tables of the built-in routines, made from builtins.def; see builtins.h.
#include "builtins/builtins.h"

#include "output/print.h"
#include "records/split.h"

// Expands builtins.def twice: here keyword rows vanish, so the entries match builtin_count, while
// the second table below keeps them so that a routine's address can be turned back into its name.
const BuiltinEntry builtin_table[builtin_count] = {
#define BUILTIN_FUNCTION(name, least, greatest) {#name, bi_##name, least, greatest},
#define BUILTIN_KEYWORD(name, token)
#include "builtins/builtins.def"
#undef BUILTIN_FUNCTION
#undef BUILTIN_KEYWORD
};

namespace {

struct RoutineName {
    BuiltinRoutine routine;
    const char* name;
};

const RoutineName routine_names[] = {
#define BUILTIN_FUNCTION(name, least, greatest) {bi_##name, #name},
#define BUILTIN_KEYWORD(name, token) {bi_##name, #name},
#include "builtins/builtins.def"
#undef BUILTIN_FUNCTION
#undef BUILTIN_KEYWORD
};

}  // namespace

// Compares routine addresses row by row; the name returned is a string literal, so callers never
// free it.
const char* builtin_routine_name(BuiltinRoutine routine) {
    for (const RoutineName& r : routine_names)
        if (r.routine == routine) return r.name;
    return nullptr;
}
