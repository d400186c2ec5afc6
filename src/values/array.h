// Associative arrays: every AWK array (globals, function locals, ARGV, ENVIRON, split targets).
//
// An array is a value, as a cell is: it sits in the bottom layer, below its users (the main
// input walking ARGV, split, the interpreter), and knows nothing of where its elements come from.
//
// The visible structure is a table of 37 buckets, each with a list of its elements ("string
// list"): a new element goes to the head of its bucket's list, a deleted element stays in the
// list as a hole that the next new element of the same bucket takes over. That structure alone
// decides the order in which for (k in A) visits the keys, so it is kept exactly.
//
// Lookups do not walk those lists: each element whose key is the "%d" text of an integer (up
// to 2^53 in magnitude) is found by that integer, through a direct table while the integers
// are dense enough and an integer index otherwise, so that a[i] needs no text and a text that
// is an integer's goes by the integer too; every other element is found through a hash index
// from key text to node. Finding an element costs the same in an array of ten elements or of
// a million. Holes are found through a per-bucket heap ordered by list position, so the hole
// nearest the head is taken without a walk.
//
// Subscripts: a Number names the element of its text as it converts to text, an integer up to
// 2^63 in magnitude its "%d" text (also in the SUBSEP join of A[i, j]), every other number its
// text under CONVFMT.
// Strings (also StrNum and MaybeStrNum) are looked up by their text as it stands, so the field
// "01" and the number 1 are different subscripts; Uninit is the empty key.
// Covered by tests/unit/array_test.cpp and the e2e cases arrays-*.t.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/cell.h"

struct ArrayNode;
struct AssocArray;

// The state of one for (k in A) loop, made once per loop by the translator
// (array_loop_state_new) and referenced by the loop's `aloop` instruction. The interpreter
// keeps a separate state for each active run of the loop, so a recursive call that runs the
// same loop does not disturb the outer run.
struct ArrayLoopState {
    Cell* variable;     // the loop variable's cell
    AssocArray* array;  // the array being walked
    int16_t bucket;     // -1 before the first key, else the bucket of `node`
    ArrayNode* node;    // the current node
    uint64_t owner;     // the interpreter activation that runs this state (0: none yet)
};

// An array entry of the evaluation stack: the array's address in `ptr`.
inline AssocArray* entry_array(const Cell* c) {
    return static_cast<AssocArray*>(c->ptr);
}

// Lookup modes of array_find.
enum ArrayFindMode : int {
    ARRAY_LOOK = 0,    // only look: a missing element gives null
    ARRAY_CREATE = 1,  // create a missing element (Uninit)
};

// A new, empty array.
AssocArray* array_new();

// The value cell of the element with subscript `key` (not changed or released), or null when
// it is missing and `mode` is ARRAY_LOOK. The address stays valid while the array lives.
Cell* array_find(AssocArray* array, const Cell* key, int mode);

// The same by a key text (the array takes its own reference when it creates the element).
Cell* array_find_text(AssocArray* array, const char* text, std::size_t len, int mode);

// Removes the element with subscript `key`, if it exists.
void array_delete(AssocArray* array, const Cell* key);

// Removes every element, each as array_delete would (delete A).
void array_clear(AssocArray* array);

// Replaces the top n (>= 1) value cells by one String: their texts joined with SUBSEP.
// Returns the new top.
Cell* array_join(Cell* sp, int n);

// Empties the array (every element deleted, as by array_delete), then stores the n pieces of a
// split as elements 1 to n (MaybeStrNum), taking the pieces' references: pieces[k] is piece
// k + 1. n may be 0. The pieces beyond the splitters' fixed table (limits::split_pieces) are
// stored first, in order, then the table's from the last down: the order the elements take
// their places in the lists, and so the order for (k in A) visits them.
void array_load_split(AssocArray* array, int n, SharedString* const* pieces);

// Assigns the next key (as a String) to the loop variable and returns true, or returns false
// when the walk is over. Elements deleted during the walk are skipped; elements created
// during it are visited only if they land after the current position.
bool array_next_key(ArrayLoopState* state);

// Releases every element and the array itself.
void array_free(AssocArray* array);
// Releases every element and makes the array as array_new makes one, in place: unlike
// array_clear, no hole is left, so the elements made next take the places a new array gives.
void array_renew(AssocArray* array);
// Calls `visit` with each live element's key and value, in the order the elements were made.
using ArrayVisitor = void (*)(void* context, const SharedString* key, Cell* value);
void array_visit_by_creation(AssocArray* array, ArrayVisitor visit, void* context);
// The key of the element whose value cell `element` is (an address array_find gave, of an
// element still there).
const SharedString* array_element_key(const Cell* element);

// A new loop state for the translator (zeroed).
ArrayLoopState* array_loop_state_new();

// How many times elements of the array were deleted so far (by delete, delete A or a split
// that emptied it): while this stays the same, an element address taken earlier still holds
// that element.
uint64_t array_changes(const AssocArray* array);

// The number of live elements.
std::size_t array_size(const AssocArray* array);
// Whether a delete left places that the next elements made take (they then come earlier in
// creation order than the elements made before them).
bool array_has_holes(const AssocArray* array);

// The bucket of a key text: h = 2h + byte (mod 65536) over the bytes up to the first NUL,
// then h mod 37. Exposed for tests of the visiting order.
unsigned array_bucket_of(const char* text, std::size_t len);
