// The built-in variables; see variables.h.
#include "values/variables.h"

#include <unistd.h>

#include <cstring>

#include "values/array.h"
#include "values/state.h"

namespace {

// A start-up value of variables.def.
struct StartValue {
    Cell::Kind kind;
    double number;
    const char* text;
};
constexpr StartValue number_start(double d) {
    return {Cell::Number, d, nullptr};
}
constexpr StartValue text_start(const char* t) {
    return {Cell::String, 0, t};
}
constexpr StartValue uninit_start() {
    return {Cell::Uninit, 0, nullptr};
}

// Entry i starts builtin_cells[i], so variables.def must list the variables in the order of
// BuiltinVar.
constexpr StartValue start_values[] = {
#define NUMBER_START(d) number_start(d)
#define TEXT_START(t) text_start(t)
#define UNINIT_START() uninit_start()
#define BUILTIN_VARIABLE(name, kind, start) start,
#include "values/variables.def"
#undef BUILTIN_VARIABLE
#undef UNINIT_START
#undef TEXT_START
#undef NUMBER_START
};

}  // namespace

// The translator enters the names (create_builtin_variables).
void init_builtin_cells() {
    for (int i = 0; i < BV_COUNT; ++i) {
        const StartValue& v = start_values[i];
        Cell* c = &values_state.builtin_cells[i];
        // The old content is overwritten without a release, so the cells must hold no string here,
        // as at start-up or after builtin_cells_reset.
        c->kind = v.kind;
        if (v.kind == Cell::Number) c->number = v.number;
        if (v.kind == Cell::String) c->str = new_string(v.text);
    }
}

void builtin_cells_reset() {
    for (Cell& c : values_state.builtin_cells) {
        // May free string blocks, so it has to run before memory_reset, as values_reset orders it.
        cell_release(&c);
        c = Cell{};
    }
    values_state.convfmt_cell = nullptr;
}

void fill_environ_array(AssocArray* array) {
    for (char** e = environ; *e; ++e) {
        // The first '=' splits the entry: "A=b=c" gives the one-byte key "A" and the value "b=c".
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        Cell* v = array_find_text(array, *e, static_cast<std::size_t>(eq - *e), ARRAY_CREATE);
        // A cell already filled by an earlier entry of the same name gives its string back before
        // the later value replaces it.
        cell_release(v);
        v->kind = Cell::MaybeStrNum;
        v->str = new_string(eq + 1);
    }
}
