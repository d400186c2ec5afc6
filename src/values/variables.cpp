// The built-in variables; see variables.h.
#include "values/variables.h"

#include <unistd.h>

#include <cstring>

#include "values/array.h"
#include "values/symbol_table.h"

Cell builtin_cells[BV_COUNT];

namespace {

void set_number(Cell* c, double d) {
    c->kind = Cell::Number;
    c->number = d;
}

void set_text(Cell* c, const char* text) {
    c->kind = Cell::String;
    c->str = new_string(text);
}

}  // namespace

// Initial values; the symbol-table entries are made by create_builtin_variables().
void init_builtin_cells() {
    set_number(&builtin_cells[BV_NR], 0);
    set_number(&builtin_cells[BV_FNR], 0);
    set_number(&builtin_cells[BV_ARGC], 0);
    set_text(&builtin_cells[BV_FILENAME], "");
    set_text(&builtin_cells[BV_OFS], " ");
    set_text(&builtin_cells[BV_ORS], "\n");
    builtin_cells[BV_RLENGTH].kind = Cell::Uninit;
    builtin_cells[BV_RSTART].kind = Cell::Uninit;
    set_text(&builtin_cells[BV_SUBSEP], "\034");
    set_number(&builtin_cells[BV_BINMODE], 0);
}

void create_builtin_variables() {
    init_builtin_cells();
    static const char* const names[BV_COUNT] = {"NR",  "FNR",     "ARGC",   "FILENAME", "OFS",
                                                "ORS", "RLENGTH", "RSTART", "SUBSEP",   "BINMODE"};
    for (int i = 0; i < BV_COUNT; ++i) {
        Symbol* s = insert_symbol(names[i]);
        s->kind = i == BV_NR || i == BV_FNR ? SK_RECORD_COUNTER : SK_VARIABLE;
        s->value.cell = &builtin_cells[i];
    }
    Symbol* env = insert_symbol("ENVIRON");
    env->kind = SK_ENVIRONMENT;
    env->value.ptr = nullptr;
}

void fill_environ_array(AssocArray* array) {
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        Cell* v = array_find_text(array, *e, static_cast<std::size_t>(eq - *e), ARRAY_CREATE);
        cell_release(v);
        v->kind = Cell::MaybeStrNum;
        v->str = new_string(eq + 1);
    }
}
