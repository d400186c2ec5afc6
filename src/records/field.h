// The current record, its fields and the variables that behave like fields.
//
// $0, fields 1 .. bank-1 and the cells of NF, RS, FS, CONVFMT and OFMT are one array, so that
// one address test tells whether an assignment target needs the field rules. Higher fields live
// in banks allocated on first use. Fields are split from $0 lazily, and assigning a field or NF
// leaves $0 to be joined from the fields when it is next read: records_state.field_phase says
// which of the two is behind (state.h), and records_check_invariant states what each phase
// implies, checked at the entry of the routines below in debug builds.
// Covered by tests/unit/field_test.cpp and the e2e cases records-*.t.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/state.h"
#include "values/cell.h"
#include "values/limits.h"

inline constexpr Cell* record_cell = &records_state.field_table[0];
inline constexpr Cell* nf_cell = &records_state.field_table[fixed_field_cells + FV_NF];
inline constexpr Cell* rs_cell = &records_state.field_table[fixed_field_cells + FV_RS];
inline constexpr Cell* fs_cell = &records_state.field_table[fixed_field_cells + FV_FS];
inline constexpr Cell* convfmt_field_cell =
    &records_state.field_table[fixed_field_cells + FV_CONVFMT];
inline constexpr Cell* ofmt_cell = &records_state.field_table[fixed_field_cells + FV_OFMT];

// True for the cells of NF, RS, FS, CONVFMT and OFMT.
inline bool is_field_variable(const Cell* c) {
    return c >= nf_cell && c < nf_cell + FV_COUNT;
}

// Start-up: initial values of the field table. Sets values_state.convfmt_cell. (The translator
// enters NF, RS, FS, OFMT and CONVFMT as field symbols.)
void init_fields();

// True for $0, the fixed fields and the five variables.
inline bool in_field_table(const Cell* c) {
    return c >= records_state.field_table &&
           c < records_state.field_table + fixed_field_cells + FV_COUNT;
}

// Field i (0 <= i <= largest field), allocating banks as needed; above the largest field
// "maximum number of fields" ends the run.
Cell* field_cell_slow(int i);
inline Cell* field_cell(int i) {
    return i < fixed_field_cells ? &records_state.field_table[i] : field_cell_slow(i);
}

// The field number of a field cell (one of field_table's first cells or a bank cell).
int field_index_of(const Cell* c);

// A new record from the input: copied into $0 as MaybeStrNum (empty: the shared "").
void set_record(const char* text, std::size_t len);

// Splits $0 by fs_shadow to its end (going on with a split that is scanning); sets
// field_count and NF.
void split_record();
inline void split_if_needed() {
    records_check_invariant();
    if (records_state.field_phase < FieldPhase::Split) split_record();
}

// Splitting finds where the fields are; a field's cell gets its string when the field is first
// read. Code that reads a field goes through field_to_read, which splits $0 only as far as it
// needs; code that takes a field's address (to assign or change it) calls split_for_change,
// which makes every field of the record ready.

// True when field n (n >= 1) holds its value: its cell can be read as it is.
inline bool field_ready(int n) {
    return n <= records_state.fields_ready;
}
// Field n for reading, splitting $0 only as far as n when it is not split that far yet (and
// joining $0 first for n = 0); null when the record has fewer fields. field_to_read without
// its test of a ready field, which the caller made.
Cell* field_to_read_slow(int n);
// Field 0 always takes the slow way, which makes $0 ready: the unsigned test costs nothing more.
inline const Cell* field_to_read(int n) {
    records_check_invariant();
    return static_cast<unsigned>(n) - 1 < static_cast<unsigned>(records_state.fields_ready)
               ? field_cell(n)
               : field_to_read_slow(n);
}

// The bytes of field n's slice of the split; the field is above fields_ready and known.
inline void field_slice_bytes(int n, const char** text, std::size_t* len) {
    const FieldSlice& sl = records_state.field_slices[n];
    *text = records_state.split_text->chars() + sl.start;
    *len = sl.len;
}
// unmade_field_bytes of a record not split yet: splits it as far as n first, as reading the
// field would.
bool unmade_field_bytes_slow(int n, const char** text, std::size_t* len);
// For a use that needs only a field's bytes, such as an array subscript: true, with the bytes
// of field n, while the field is still only its slice of the split (splitting $0 as far as n
// if needed); such a use makes no cell and so no string. False when the field is to be read
// through field_to_read: $0, a field that holds its value, a field past NF.
inline bool unmade_field_bytes(int n, const char** text, std::size_t* len) {
    records_check_invariant();
    const RecordsState& r = records_state;
    if (field_ready(n)) return false;
    if (r.field_phase < FieldPhase::Split) return unmade_field_bytes_slow(n, text, len);
    // A field above the ready ones has its slice in the split text, which is held meanwhile.
    if (n > r.field_count) return false;
    field_slice_bytes(n, text, len);
    return true;
}

// Every field of a split record above fields_ready takes its value from its slice, and the
// split's text is let go: make_all_fields_ready without its test.
void make_fields_from_slices();
inline void make_all_fields_ready() {
    if (records_state.fields_ready < records_state.field_count) make_fields_from_slices();
}
// Cells above the field count keep what an earlier, longer record left in them (their blocks
// take the next long record's fields without allocating); nothing reads them but through a
// field's address, so they become the empty string when one is taken.
void forget_stale_fields();
inline void split_for_change() {
    split_if_needed();
    make_all_fields_ready();
    if (records_state.max_dirty > records_state.field_count) forget_stale_fields();
}

// Assignment to $0, a field or one of the five variables, with all its side effects. `value`
// is copied; the caller keeps its own reference.
void assign_field(Cell* target, const Cell* value);

// assign_field for field-table and bank cells, a plain copy into any other cell.
void assign_maybe_field(Cell* target, const Cell* value);

// $0 as the last field or NF assignment left it: joined now if the join is still pending
// (phase JoinPending). Whatever reads $0's cell calls record_ready first.
void rebuild_pending_record();
inline void record_ready() {
    records_check_invariant();
    if (records_state.field_phase == FieldPhase::JoinPending) rebuild_pending_record();
}

// The blanks of the run (values/char_class.h): space, tab and newline, where newline is no
// blank under strict_blanks except in paragraph mode (RS empty). Set when translation ends;
// set_rs_shadow keeps the rule while the program runs and changes RS.
void set_run_blanks();

// Derives rs_shadow from RS (and keeps newline's place among the blanks in step).
void set_rs_shadow();

// BINMODE as an integer: bit 0 binary input, bit 1 binary output.
int binmode_value();

// The -F option: escape processing, FS as a String, fs_shadow derived from it.
void set_field_separator_option(char* value);
