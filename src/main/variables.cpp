// The built-in variables; see variables.h.
#include "main/variables.h"

// Holds the built-in variables' cells and gives them their starting values, as numbers or newly
// made strings.
Cell builtin_cells[BV_COUNT];

namespace {

void set_number(Cell* c, double d) {
    c->kind = Cell::Number;
    c->number = d;
}

// The former string pointer is overwritten without being released, so the cell must not own a
// string.
void set_text(Cell* c, const char* text) {
    c->kind = Cell::String;
    c->str = new_string(text);
}

}  // namespace

// Initial values; the symbol-table entries are made by enter_builtin_variable_symbols().
void init_builtin_cells() {
    set_number(&builtin_cells[BV_NR], 0);
    set_number(&builtin_cells[BV_FNR], 0);
    set_number(&builtin_cells[BV_ARGC], 0);
    set_text(&builtin_cells[BV_FILENAME], "");
    set_text(&builtin_cells[BV_OFS], " ");
    set_text(&builtin_cells[BV_ORS], "\n");
    // These two start uninitialized, not as the number 0.
    builtin_cells[BV_RLENGTH].kind = Cell::Uninit;
    builtin_cells[BV_RSTART].kind = Cell::Uninit;
    set_text(&builtin_cells[BV_SUBSEP], "\034");
    set_number(&builtin_cells[BV_BINMODE], 0);
}
