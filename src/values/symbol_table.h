// The symbol table: every name an AWK program can mention, in 53 hash chains.
//
// The translator fills it: the scanner finds or creates the names it reads, and the predefined
// names (keywords, built-in functions and variables, field variables, ARGV, ENVIRON) are
// entered at start-up (translate/symbols.h says which and settles names by their use). It sits
// in the bottom layer because the run needs it as well: the main input finds ARGV by its name
// and performs the command-line assignments among the operands through it while the program
// runs. Function parameters shadow globals for the length of a definition (hide_symbol /
// restore_symbols).
// Covered by tests/unit/symbols_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct Cell;
struct AssocArray;
// What the translator keeps in a symbol of these kinds; the table only stores the address.
struct BuiltinEntry;
struct FunctionInfo;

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

struct Symbol {
    const char* name;
    uint8_t kind;
    uint8_t param_index;  // for the local kinds
    // Passed as a bare argument (of a user function, or of length) while still of kind none:
    // the name is a variable or an array whatever the rest of the program settles, so it can no
    // longer become a function.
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
// The name of the first symbol of `kind` (a variable, field or array) whose value is `value`,
// in the order visit_symbols takes; "unknown" when there is none.
const char* symbol_name_for(int kind, const void* value);
// Calls `visit` for every symbol, chain by chain, each chain from its head.
void visit_symbols(void (*visit)(const Symbol* symbol));

// Back to the start-up state, an empty table: the values of global variables and arrays are
// given back first (the cells of fields belong to the field table, whose reset comes before).
void symbol_table_reset();

// The hash of the `len` bytes of a text, NUL bytes included: the seed of srand for a string.
inline uint16_t symbol_hash(const char* s, std::size_t len) {
    uint16_t h = 0;
    for (std::size_t i = 0; i < len; ++i)
        h = static_cast<uint16_t>(h + h + static_cast<unsigned char>(s[i]));
    return h;
}
// The hash of a name.
inline uint16_t symbol_hash(const char* s) {
    return symbol_hash(s, std::strlen(s));
}
