// The keyword table, the predefined names and the settling of names; see symbols.h.
#include "translate/symbols.h"

#include "builtins/builtins.h"
#include "builtins/math.h"
#include "grammar.tab.h"
#include "records/field.h"
#include "translate/code.h"
#include "values/array.h"
#include "values/cell.h"
#include "values/diagnostics.h"
#include "values/memory.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

struct KeywordRow {
    const char* text;
    int token;
};

// The keywords, and the names of the built-in routines whose calls have grammar of their own.
const KeywordRow keyword_table[] = {
#define KEYWORD(name, token) {#name, T_##token},
#include "translate/keywords.def"
#undef KEYWORD
#define BUILTIN_FUNCTION(name, least, greatest, effect)
#define BUILTIN_KEYWORD(name, token, ...) {#name, T_##token},
#include "builtins/builtins.def"
#undef BUILTIN_FUNCTION
#undef BUILTIN_KEYWORD
};

// The names of the special variables, in the order of their cells.
struct VariableRow {
    // Each row comes from a line of variables.def, and create_builtin_variables pairs row i with
    // builtin_cells[i]. A line added or moved there must keep names and cells in step.
    const char* name;
    uint8_t kind;
};
const VariableRow builtin_variable_rows[] = {
#define BUILTIN_VARIABLE(name, kind, start) {#name, SK_##kind},
#include "values/variables.def"
#undef BUILTIN_VARIABLE
};

// Paired by position with the cells that start at nf_cell, so the order of field_variables.def has
// to match the order of those cells.
const char* const field_variable_names[] = {
#define FIELD_VARIABLE(name) #name,
#include "records/field_variables.def"
#undef FIELD_VARIABLE
};

// Keeps the function's own record of a parameter's kind in step with its symbol. Nothing is
// recorded when no function is being defined, when it has no kind array, or when the index is past
// the last parameter.
void set_param_kind(const Symbol* symbol, uint8_t kind) {
    FunctionInfo* f = translation.function_being_defined;
    if (f && f->param_kinds && symbol->param_index < f->param_count)
        f->param_kinds[symbol->param_index] = kind;
}

}  // namespace

// The cell is raw block storage on which no constructor runs, so the fields are given their values
// by hand here.
Cell* new_uninit_cell() {
    auto* c = static_cast<Cell*>(block_alloc(bytes_to_units(sizeof(Cell))));
    c->kind = Cell::Uninit;
    c->piece_count = 0;
    c->ptr = nullptr;
    c->number = 0;
    return c;
}

void create_builtin_variables() {
    init_builtin_cells();
    for (int i = 0; i < BV_COUNT; ++i) {
        Symbol* s = insert_symbol(builtin_variable_rows[i].name);
        s->kind = builtin_variable_rows[i].kind;
        // The symbol points at the shared cell instead of holding a copy, so a change to the cell
        // is seen through the name too.
        s->value.cell = &values_state.builtin_cells[i];
    }
    Symbol* env = insert_symbol("ENVIRON");
    env->kind = SK_ENVIRONMENT;
    // No array is made for ENVIRON here; the pointer stays null until something else fills it.
    env->value.ptr = nullptr;
    for (int i = 0; i < FV_COUNT; ++i) {
        Symbol* s = insert_symbol(field_variable_names[i]);
        s->kind = SK_FIELD;
        // Index 0 is nf_cell itself and the others follow it, which needs these cells to lie side
        // by side in memory.
        s->value.cell = nf_cell + i;
    }
}

// Searches the table from the top, so the first row wins if two spellings share a token. The null
// for a token without a row matters: token_display hands it on, and report_syntax_error then turns
// to its special cases.
const char* keyword_text(int token) {
    for (const KeywordRow& k : keyword_table)
        if (k.token == token) return k.text;
    return nullptr;
}

void enter_keywords() {
    for (const KeywordRow& k : keyword_table) {
        Symbol* s = insert_symbol(k.text);
        s->kind = SK_KEYWORD;
        s->value.token = k.token;
    }
}

void enter_builtins() {
    for (int i = 0; i < builtin_count; ++i) {
        Symbol* s = insert_symbol(builtin_table[i].name);
        s->kind = SK_BUILTIN;
        s->value.builtin = &builtin_table[i];
    }
    // Entering the built-ins also seeds the random generator, so its starting state depends on the
    // clock.
    seed_random_from_clock();
}

const char* type_to_str(int kind) {
    switch (kind) {
        case SK_VARIABLE: return "variable";
        case SK_ARRAY: return "array";
        case SK_FUNCTION: return "function";
        case SK_LOCAL_VARIABLE: return "local variable";
        case SK_LOCAL_ARRAY: return "local array";
        // No return follows, so this relies on report_internal_error not coming back.
        default: report_internal_error("type_to_str");
    }
}

void report_illegal_reference(int kind, const char* name) {
    report_compile_error("illegal reference to %s %s", type_to_str(kind), name);
}

// The first use as a variable fixes the kind, and later uses of the same sort change nothing. A
// global gets its cell here, while a parameter only has its kind recorded, in the symbol and in
// the function.
void settle_as_variable(Symbol* symbol) {
    switch (symbol->kind) {
        case SK_NONE:
            symbol->kind = SK_VARIABLE;
            symbol->value.cell = new_uninit_cell();
            return;
        case SK_LOCAL_NONE:
            symbol->kind = SK_LOCAL_VARIABLE;
            set_param_kind(symbol, SK_LOCAL_VARIABLE);
            return;
        case SK_VARIABLE:
        case SK_LOCAL_VARIABLE: return;
        default: report_illegal_reference(symbol->kind, symbol->name);
    }
}

// The counterpart of settle_as_variable: a global gets a new array at its first use as one, a
// parameter only the kind. A name already settled as a variable ends in the illegal-reference
// error.
void settle_as_array(Symbol* symbol) {
    switch (symbol->kind) {
        case SK_NONE:
            symbol->kind = SK_ARRAY;
            symbol->value.array = array_new();
            return;
        case SK_LOCAL_NONE:
            symbol->kind = SK_LOCAL_ARRAY;
            set_param_kind(symbol, SK_LOCAL_ARRAY);
            return;
        case SK_ARRAY:
        case SK_LOCAL_ARRAY: return;
        default: report_illegal_reference(symbol->kind, symbol->name);
    }
}
