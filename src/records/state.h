// The state of the records layer, in one object, and its reset.
//
// The field table with its banks and shadows, the progress of the lazy field split, the split
// tables and the main input: everything in records/ that changes while a program runs. There is
// one instance, records_state; a member of a global object has a fixed address, so the hot paths
// (the interpreter's field reads, print, the record reader) reach it as cheaply as the separate
// globals it replaces. records_reset gives back what the state owns and builds it afresh in
// place, so that the start-up values are the default member initializers below and nothing else.
// Covered by tests/reset/reset_test.cpp and the unit tests of records/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/input.h"
#include "records/split.h"
#include "values/cell.h"
#include "values/check.h"
#include "values/limits.h"

struct AssocArray;
struct ReMachine;

// The variables kept after the fields of bank 0 in the field table, in the order of their
// table, field_variables.def.
enum FieldVariable {
#define FIELD_VARIABLE(name) FV_##name,
#include "records/field_variables.def"
#undef FIELD_VARIABLE
    FV_COUNT
};
// assign_field (field.cpp) tells the five from the fields by the range NF .. OFMT.
static_assert(FV_NF == 0 && FV_OFMT == FV_COUNT - 1, "NF first and OFMT last");
static_assert(FV_COUNT == 5, "the comments of the field table count five variables");

inline constexpr int fixed_field_cells = limits::field_bank_size;  // $0 and fields 1 .. size-1

// The record separator in the form the reader uses.
enum RsType : uint8_t { RsChar = 1, RsString = 2, RsRegex = 3, RsParagraph = 4 };
struct RsShadow {
    uint8_t type;
    uint8_t character;  // RsChar
    union {
        SharedString* str;  // RsString, owned by the shadow
        ReMachine* re;      // RsRegex, RsParagraph, owned by the regex cache
    };
};

// Where the current record stands between $0 and its fields. The phases are ordered: a record
// is split once its phase is Split or later. Reading a field moves a record forward (Unsplit to
// Scanning or Split); a new record or an assignment to $0 makes it Unsplit, an assignment to a
// field or NF makes it JoinPending, and reading $0 then makes it Split again.
enum class FieldPhase : uint8_t {
    // $0 changed and no split of it has begun: no field is known or ready, no split text held.
    Unsplit,
    // A split on blanks or at one byte goes only as far as the fields read so far need: `scan`
    // says how many fields it found and where to go on in split_text.
    Scanning,
    // $0 and its fields agree, and field_count fields are known (NF was set by the split). The
    // fields above fields_ready are still slices of split_text, held while there are any.
    Split,
    // A field or NF was assigned: the fields are the record, all of them ready, and $0 is
    // joined from them when something reads it, so that a loop assigning every field of a
    // wide record joins once.
    JoinPending,
};

inline constexpr int initial_slice_count = 64;  // field slices before the table first grows

struct RecordsState {
    // --- The record and its fields (field.cpp) ---

    // $0, fields 1 .. bank-1 and the cells of NF, RS, FS, CONVFMT and OFMT (field.h).
    Cell field_table[fixed_field_cells + FV_COUNT] = {};
    // Bank k holds fields k * bank size .. k * bank size + bank size - 1; bank 0 is the fixed
    // array, the others are allocated on first use.
    Cell* banks[limits::field_bank_count] = {field_table};
    int bank_count = 1;  // banks in use, bank 0 included
    // The numbers of banks 1 .. bank_count - 1 in the order of their addresses, so that the bank
    // of a cell is found by a binary search: a loop over the fields of a wide record asks for
    // it at each assignment.
    uint8_t banks_by_address[limits::field_bank_count] = {};
    // Where the record stands between $0 and its fields (FieldPhase above); at start-up $0 is
    // empty and split, into no fields.
    FieldPhase field_phase = FieldPhase::Split;
    // Number of fields of the current record once it is split (phase Split or JoinPending);
    // 0 before, so that `n <= field_count` alone tells a field of a finished split.
    int field_count = 0;
    // Fields 1 .. fields_ready hold their values; the others are still only slices.
    int fields_ready = 0;
    // -W posix_space: a newline is not a blank when fields are split on blanks, except in
    // paragraph mode.
    bool strict_blanks = false;
    // The field separator in split form: SpaceSplit, NullSplit or Regex.
    Cell fs_shadow = {Cell::SpaceSplit, 0, {nullptr}, 0.0};
    // The record separator in the form the reader uses.
    RsShadow rs_shadow = {RsChar, '\n', {nullptr}};
    // The text the fields that are not ready yet are cut from (one reference held), or null.
    SharedString* split_text = nullptr;
    // In phase Scanning: where the scan goes on and how many fields it found, and the separator
    // byte it splits at, or -1 for blanks.
    SliceScan scan = {0, 0, false};
    int scan_sep = -1;
    // Counts the splits; a slice whose `made` equals it has its field made for this split. Never
    // wraps in practice (64 bits).
    uint64_t split_serial = 0;
    // In phase JoinPending: the separator and number format of the last field or NF assignment
    // (one reference each), which the join uses: the text an immediate join would have made,
    // whatever OFS or CONVFMT become before $0 is read.
    SharedString* rebuild_ofs = nullptr;
    SharedString* rebuild_convfmt = nullptr;
    // Cells above this field hold nothing but the empty string (or were never used); those
    // from field_count + 1 up to it may still hold an earlier record's fields.
    int max_dirty = 0;
    // The fields' texts while $0 is rebuilt (join_capacity entries, allocated with malloc); kept
    // between calls so that rebuilding allocates nothing but the new record.
    SharedString** join_parts = nullptr;
    std::size_t join_capacity = 0;

    // --- Splitting (split.cpp) ---

    // Pieces 1 .. n of the last split (entry k holds piece k + 1), until the caller takes them.
    SharedString* split_piece_table[limits::split_pieces] = {};
    // Pieces beyond the table, in order; the consumer takes the list.
    SplitNode* split_overflow = nullptr;
    // Where the fields of the current split lie: initial_slices, or a grown table from malloc.
    FieldSlice initial_slices[initial_slice_count] = {};
    FieldSlice* field_slices = initial_slices;
    int field_slice_capacity = initial_slice_count;  // entries of field_slices

    // --- The main input (input.cpp) ---

    // The main input: null until first needed.
    InputFile* main_input = nullptr;
    // A worker of a parallel run (main/parallel.h) reads pieces of the input, not ARGV: at the
    // end of each piece the main input asks this for the next one (it never returns null: a
    // worker whose pieces are done ends there).
    InputFile* (*next_piece)() = nullptr;
    // The buffer size of a new reader (a page; tests lower it to force every boundary case).
    std::size_t input_initial_capacity = limits::input_page;
    // The text of a released or exhausted reader: always empty.
    char empty_text[1] = {0};
    // The exhausted main input: every read gives the end of input. Never closed.
    InputFile exhausted_input = {-1, nullptr, empty_text, empty_text, empty_text, 0, InputAtEnd};
    // The ARGV element the main input reads next.
    double argv_index = 1;
    // ARGV's array, found by its name on first use.
    AssocArray* argv_found = nullptr;

    RecordsState() = default;
    // Members point into the object itself (banks, field_slices, exhausted_input): a copy would
    // point into the original.
    RecordsState(const RecordsState&) = delete;
    RecordsState& operator=(const RecordsState&) = delete;
};

extern RecordsState records_state;

// The rules the lazy split keeps, written once and checked at the entry of the field routines
// (field.h) in debug builds, the sanitizer build of the tests among them: a lazy update that went
// wrong is caught at the next field read or assignment, not where its effect shows. Nothing at
// all in release builds. See the body in state.cpp for the rules themselves.
#if VOLE_CHECKS
void records_check_invariant();
#else
inline void records_check_invariant() {}
#endif

// The main input for the readers above this layer: opened when first needed, then read record
// by record (input_next_record) until it gives the end of input.
inline void main_input_open() {
    if (!records_state.main_input) open_main_input();
}
inline char* main_input_next_record(std::size_t* len) {
    return input_next_record(records_state.main_input, len);
}

// Back to the start-up state: the main input is closed, the fields, banks, split texts, grown
// slice table and separator shadows are given back, and every member takes its initial value
// again. Called by main/embed.h after the layers above (the file table closes its getline
// readers first) and before the layers below; tests of the layer call it (and then init_fields)
// to start from a known state.
void records_reset();
