// Splitting a text into pieces: on runs of blanks, at the matches of a regular expression, or
// not at all. The splitters only produce pieces (new strings); the caller takes them from the
// piece table and, beyond its size, from the overflow list, and decides where they go.
// Covered by tests/unit/split_test.cpp and the e2e cases records-*.t.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/cell.h"
#include "values/limits.h"

struct ReMachine;
struct AssocArray;

// The pieces of a split go to records_state.split_piece_table (pieces 1 .. split_pieces, entry k
// holding piece k + 1), then to the list records_state.split_overflow, in order. Each holds one
// reference that passes to whoever takes it. The consumer takes the list (sets the head to null)
// and frees each node with split_node_free after taking its piece.
struct SplitNode {
    SplitNode* next;
    SharedString* piece;
};
void split_node_free(SplitNode* node);

// Both splitters need a non-empty text; they return the total number of pieces.
int space_split(const char* text, std::size_t len);
int regex_split(const char* text, std::size_t len, ReMachine* re);

// The same splits for the fields: only where each piece lies in the text is recorded, in
// records_state.field_slices (slice k describes field k), which grows as needed up to the
// largest field; more fields than that is "maximum number of fields".
struct FieldSlice {
    uint32_t start;
    uint32_t len;
    uint64_t made;  // the split whose field this slice's cell holds (the field table's count)
};
void grow_field_slices(int needed);
int regex_split_slices(const char* text, std::size_t len, ReMachine* re);

// Field splitting that stops once it has what is asked for: a scan records slices from `pos`
// on (`count` found so far) until it has `want` of them or reaches the end of the text, where
// `done` is set. Calling it again resumes where it stopped; the slices are those of one whole
// split.
struct SliceScan {
    std::size_t pos;
    int count;
    bool done;
};
void scan_blank_slices(const char* text, std::size_t len, SliceScan* scan, int want);
void scan_byte_slices(const char* text, std::size_t len, unsigned char sep, SliceScan* scan,
                      int want);
// The same scans on to the end of the text.
void scan_blank_slices_to_end(const char* text, std::size_t len, SliceScan* scan);
void scan_byte_slices_to_end(const char* text, std::size_t len, unsigned char sep, SliceScan* scan);

// The byte of a separator that is a one-character literal (",", ":", a tab), or -1.
int single_byte_separator(ReMachine* re);

// The first match of positive length at or after `pos` (text ends at `end`), or null; `*len`
// receives its length. A start anchor matches only at `text`, the start of the text being split
// (pass any other position of the same block for "nowhere"). `go_on`: an earlier call searched
// the same unchanged text with the same expression, and what it learned may serve again.
const char* first_nonempty_match(const char* text, const char* pos, const char* end, ReMachine* re,
                                 std::size_t* len, bool go_on);

// Empties `array` and stores the n pieces of the last split as its elements 1 to n, taking the
// pieces from the table and the overflow list (values/array.h: array_load_split).
void split_load_array(AssocArray* array, int n);

// The split built-in: split(text, array [, separator]) on the evaluation stack (text, array
// entry, separator cell: the grammar passes fs_shadow when there is no third argument). The
// pieces become the array's elements 1 .. n; the result is n, in place of the text.
Cell* bi_split(Cell* sp);
