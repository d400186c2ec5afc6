// The built-in variables; see variables.h.
#include "values/variables.h"

#include <unistd.h>

#include <cstring>

#include "values/array.h"
#include "values/state.h"

namespace {

void set_number(Cell* c, double d) {
    c->kind = Cell::Number;
    c->number = d;
}

// Overwrites the string pointer without releasing an earlier one, so the cell must not own a
// string on entry.
void set_text(Cell* c, const char* text) {
    c->kind = Cell::String;
    c->str = new_string(text);
}

}  // namespace

// Initial values; the translator enters the names (create_builtin_variables).
void init_builtin_cells() {
    set_number(&values_state.builtin_cells[BV_NR], 0);
    set_number(&values_state.builtin_cells[BV_FNR], 0);
    set_number(&values_state.builtin_cells[BV_ARGC], 0);
    set_text(&values_state.builtin_cells[BV_FILENAME], "");
    set_text(&values_state.builtin_cells[BV_OFS], " ");
    set_text(&values_state.builtin_cells[BV_ORS], "\n");
    values_state.builtin_cells[BV_RLENGTH].kind = Cell::Uninit;
    values_state.builtin_cells[BV_RSTART].kind = Cell::Uninit;
    set_text(&values_state.builtin_cells[BV_SUBSEP], "\034");
    set_number(&values_state.builtin_cells[BV_BINMODE], 0);
}

void builtin_cells_reset() {
    for (Cell& c : values_state.builtin_cells) {
        cell_release(&c);
        // Clearing the cell after the release leaves no stale string pointer for a second reset or
        // for init_builtin_cells to meet.
        c = Cell{};
    }
    // Only the pointer is dropped here, since the cell itself belongs to the field table.
    values_state.convfmt_cell = nullptr;
}

void fill_environ_array(AssocArray* array) {
    for (char** e = environ; *e; ++e) {
        // The first '=' divides the entry: "A=b=c" gives the name "A", passed as length 1, and the
        // value "b=c".
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        Cell* v = array_find_text(array, *e, static_cast<std::size_t>(eq - *e), ARRAY_CREATE);
        // The element may already hold a value, as when a name occurs twice; the later entry wins.
        cell_release(v);
        v->kind = Cell::MaybeStrNum;
        v->str = new_string(eq + 1);
    }
}
