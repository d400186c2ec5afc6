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
    records_check_invariant();
}

#if VOLE_CHECKS
// What the lazy split keeps true between two field routines: the counts are in range; no field
// is known before the record is split, and field_count of them after; fields 1 .. fields_ready
// hold their values; the split text is held exactly while fields may still be cut from it (a
// scan going on, or known fields above the ready ones); max_dirty covers every field of a split
// record; a pending join has every field ready and keeps the separator and format it joins with.
void records_check_invariant() {
    const RecordsState& r = records_state;
    VOLE_ASSERT(r.bank_count >= 1 && r.bank_count <= limits::field_bank_count);
    VOLE_ASSERT(r.max_dirty >= 0 && r.max_dirty <= limits::largest_field);
    VOLE_ASSERT((r.field_slices == r.initial_slices) ==
                (r.field_slice_capacity == initial_slice_count));
    VOLE_ASSERT(r.fields_ready >= 0 && r.field_count >= 0);
    VOLE_ASSERT(!r.split_text || r.split_serial > 0);
    switch (r.field_phase) {
        case FieldPhase::Unsplit:
            VOLE_ASSERT(r.field_count == 0 && r.fields_ready == 0 && !r.split_text);
            break;
        case FieldPhase::Scanning:
            // The fields found so far have their slices; a scan that reached the end has
            // finished the split.
            VOLE_ASSERT(r.field_count == 0 && r.split_text && !r.scan.done);
            VOLE_ASSERT(r.fields_ready <= r.scan.count && r.scan.count < r.field_slice_capacity);
            VOLE_ASSERT(r.scan.pos <= r.split_text->len);
            VOLE_ASSERT(r.scan_sep >= -1 && r.scan_sep <= 0xFF);
            break;
        case FieldPhase::Split:
            // The split text is held exactly while some field is still only its slice.
            VOLE_ASSERT(r.fields_ready <= r.field_count && r.field_count <= r.max_dirty);
            VOLE_ASSERT((r.split_text == nullptr) == (r.fields_ready == r.field_count));
            VOLE_ASSERT(!r.split_text || r.field_count < r.field_slice_capacity);
            break;
        case FieldPhase::JoinPending:
            VOLE_ASSERT(r.fields_ready == r.field_count && r.field_count <= r.max_dirty);
            VOLE_ASSERT(!r.split_text && r.rebuild_ofs && r.rebuild_convfmt);
            break;
        default: vole_check_failed("field_phase is a FieldPhase", __FILE__, __LINE__);
    }
    VOLE_ASSERT(r.fs_shadow.kind == Cell::SpaceSplit || r.fs_shadow.kind == Cell::NullSplit ||
                r.fs_shadow.kind == Cell::Regex);
    VOLE_ASSERT(r.rs_shadow.type >= RsChar && r.rs_shadow.type <= RsParagraph);
    VOLE_ASSERT(r.rs_shadow.type != RsString || r.rs_shadow.str);
    VOLE_ASSERT(r.rs_shadow.type < RsRegex || r.rs_shadow.re);
}
#endif
