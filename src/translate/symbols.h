// The symbol table: every name an AWK program can mention, in 53 hash chains.
//
// Predefined names (keywords, built-in functions and variables, field variables, ARGV, ENVIRON)
// are entered at start-up with insert_symbol; the scanner finds or creates the rest. Function
// parameters shadow globals for the length of a definition (hide_symbol / restore_symbols).
// Covered by tests/unit/symbols_test.cpp.
#pragma once

#include <cstdint>

#include "execute/instruction.h"

struct Cell;
struct AssocArray;

// The numbering is shared with function parameter kinds and call checking (9, 10, 11).
enum SymbolKind : uint8_t {
    SK_NONE = 0,
    SK_VARIABLE = 1,
    SK_KEYWORD = 2,
    SK_BUILTIN = 3,
    SK_ARRAY = 4,
    SK_FIELD = 5,
    SK_FUNCTION = 6,
    SK_RECORD_COUNTER = 7,
    SK_ENVIRONMENT = 8,
    SK_LOCAL_NONE = 9,
    SK_LOCAL_VARIABLE = 10,
    SK_LOCAL_ARRAY = 11,
};

// A row of the built-in function table.
struct BuiltinEntry {
    const char* name;
    BuiltinRoutine routine;
    uint8_t least;
    uint8_t greatest;
};

// A user-defined function.
struct FunctionInfo {
    const char* name;
    Instruction* code;  // null until the function is defined
    uint16_t param_count;
    uint8_t* param_kinds;  // SK_LOCAL_NONE / SK_LOCAL_VARIABLE / SK_LOCAL_ARRAY per parameter
};

struct Symbol {
    const char* name;
    uint8_t kind;
    uint8_t param_index;  // for the local kinds
    // Passed as a bare argument while still of kind none: the name is a variable or an array
    // whatever the call settles, so it can no longer become a function.
    bool passed_bare;
    union {
        Cell* cell;                   // SK_VARIABLE, SK_FIELD, SK_RECORD_COUNTER
        AssocArray* array;            // SK_ARRAY
        int token;                    // SK_KEYWORD
        const BuiltinEntry* builtin;  // SK_BUILTIN
        FunctionInfo* function;       // SK_FUNCTION
        void* ptr;
    } value;
};

Symbol* insert_symbol(const char* name);
Symbol* find_symbol(const char* name);
Symbol* hide_symbol(const char* name);
void restore_symbols();
const char* symbol_name_for(int kind, const void* value);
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

// The built-in function table, in its fixed order.
extern const BuiltinEntry builtin_table[];
extern const int builtin_count;

// The hash of a name (also the seed of srand for a string).
inline uint16_t symbol_hash(const char* s) {
    uint16_t h = 0;
    for (; *s; ++s) h = static_cast<uint16_t>(h + h + static_cast<unsigned char>(*s));
    return h;
}
