// The state of the records layer and its reset; see state.h.
#include "records/state.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "records/input.h"
#include "values/cell.h"

RecordsState records_state;

// The reset rebuilds the object in place; a member with a destructor would be dropped unseen.
static_assert(std::is_trivially_destructible<RecordsState>::value,
              "what RecordsState owns is given back by records_reset, by hand");

void records_reset() {
    RecordsState& s = records_state;
    if (s.main_input) input_close(s.main_input);
    for (Cell& c : s.field_table) cell_release(&c);
    constexpr int bank_size = limits::field_bank_size;
    for (int k = 1; k < s.bank_count; ++k) {
        for (int i = 0; i < bank_size; ++i) cell_release(&s.banks[k][i]);
        block_free(s.banks[k], bytes_to_units(sizeof(Cell) * bank_size));
    }
    if (s.split_text) string_release(s.split_text);
    if (s.rebuild_ofs) string_release(s.rebuild_ofs);
    if (s.rebuild_convfmt) string_release(s.rebuild_convfmt);
    if (s.rs_shadow.type == RsString) string_release(s.rs_shadow.str);
    std::free(s.join_parts);
    if (s.field_slices != s.initial_slices) std::free(s.field_slices);
    // The pieces still in the split tables belong to whoever took them (or will).
    ::new (&s) RecordsState();
}
