// Associative arrays; see array.h.
#include "values/array.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

constexpr unsigned kBuckets = limits::array_buckets;
constexpr int kIntKeys = limits::array_direct_keys;

}  // namespace

struct ArrayNode {
    ArrayNode* next;    // the bucket's string list
    SharedString* key;  // null for a hole
    uint32_t hash;      // index hash of the key (unused when ikey is set)
    uint32_t seq;       // creation order: a larger number lies nearer the head of the list
    uint32_t bucket;    // the bucket whose list holds the node
    // The integer whose "%d" text is the key (the node is then in the direct table or in the
    // integer index, not in the text index); kNoInt for any other key and for a hole.
    int64_t ikey;
    Cell value;
};

namespace {

constexpr int64_t kNoInt = INT64_MIN;

constexpr std::size_t kNodeUnits = bytes_to_units(sizeof(ArrayNode));

// The holes of one bucket, a max-heap on `seq`: the top is the hole nearest the list head.
struct HoleHeap {
    ArrayNode** nodes;
    uint32_t count;
    uint32_t cap;
};

}  // namespace

struct AssocArray {
    ArrayNode* heads[kBuckets];
    // The elements not known by an integer, by key text: open addressing with linear
    // probing; null slots are empty.
    ArrayNode** index;
    uint32_t index_mask;  // capacity - 1, or 0 without an index
    uint32_t live;        // elements with a key
    uint32_t text_count;  // entries of `index`: the elements not known by an integer
    uint32_t next_seq;
    uint32_t int_size;  // entries of `ints`
    ArrayNode** ints;   // node of integer subscript i, or null
    // The elements whose key is an integer's text, outside the direct table, by that integer
    // (open addressing with linear probing, as `index`), so that a[NR] past 32767 finds an
    // existing element without making its text. Such elements are not in `index`.
    ArrayNode** int_index;
    uint32_t int_index_mask;  // capacity - 1, or 0 without one
    uint32_t int_count;       // entries of int_index
    HoleHeap* holes;          // kBuckets heaps, made at the first delete
    // n + 1 when the array holds exactly what a split load of n pieces left, and that load
    // made no new node (every piece took a hole); 0 otherwise. Emptying the array and loading
    // n pieces again would then give every piece the node it has now, so such a load only
    // replaces the values: a split of a fixed count per record costs no more than it did
    // before split emptied the array.
    uint32_t stable_split;
    // The node last found or visited by a loop. A subscript whose string is this node's own
    // key (the loop variable of for (k in A), a text just stored as a key) finds it at once:
    // the node holds a reference, so the pointer cannot stand for another text meanwhile.
    ArrayNode* last;
    // Counts the times elements were deleted (one by one, all at once, or by a split that
    // emptied the array): an element address taken before code that may delete is still the
    // element's while this has not moved.
    uint64_t changes;
};

namespace {

constexpr std::size_t kArrayUnits = bytes_to_units(sizeof(AssocArray));

inline uint64_t load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The last 1 to 8 bytes of a text as one little-endian word, read without passing its end.
inline uint64_t tail_word(const char* p, std::size_t len) {
    if (len >= 4) {
        // Two overlapping pieces; the bytes they share are the same.
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + len - 4, 4);
        return lo | static_cast<uint64_t>(hi) << (8 * (len - 4));
    }
    uint64_t w = static_cast<unsigned char>(p[0]);
    if (len > 1) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[1])) << 8;
    if (len > 2) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[2])) << 16;
    return w;
}

// `words`: the text lies in a block readable in whole 8-byte words past its end, as a
// SharedString's does, so its last word is read whole and masked.
inline uint32_t key_hash(const char* p, std::size_t len, bool words = false) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (len * 0xff51afd7ed558ccdull);
    for (; len > 8; p += 8, len -= 8) {
        h = (h ^ load64(p)) * 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    if (len) {
        uint64_t w = words ? load64(p) & (~uint64_t{0} >> (64 - 8 * len)) : tail_word(p, len);
        h = (h ^ w) * 0x94d049bb133111ebull;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

// The sum h = 2h + byte of the bytes of w (little-endian: the first byte is the lowest), as if
// h started at 0: the first byte weighs 2^7, the last 1; at most 255 * 255. Adjacent bytes are
// paired first, each pair (at most 765) in a 16-bit lane; one product then moves lane j to bit
// 54 - 2j, so that the four land added at bit 48 with their weights 2^6, 2^4, 2^2 and 1. Of
// the other terms of the product, those of higher lanes pass bit 63 and those of lower ones
// add up to less than 2^47, which cannot carry into bit 48.
inline uint32_t word_sum(uint64_t w) {
    constexpr uint64_t bytes = 0x00ff00ff00ff00ffull;
    constexpr uint64_t lanes_to_48 = (1ull << 54) | (1ull << 36) | (1ull << 18) | 1u;
    uint64_t pairs = ((w & bytes) << 1) + ((w >> 8) & bytes);
    return static_cast<uint32_t>((pairs * lanes_to_48) >> 48);
}

// True when one of the bytes of w is zero.
inline bool has_zero_byte(uint64_t w) {
    return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

// The sum runs over the bytes up to the first NUL; only its low 16 bits count, and those do
// not depend on the bits above them, so it is kept in 32 bits and cut at the end. Eight bytes
// are summed at a time while none of them is a NUL. `words`: as for key_hash.
inline unsigned bucket_of(const char* p, std::size_t len, bool words = false) {
    uint32_t h = 0;
    std::size_t i = 0;
    for (; len - i >= 8; i += 8) {
        uint64_t w = load64(p + i);
        if (has_zero_byte(w)) break;
        h = (h << 8) + word_sum(w);
    }
    if (std::size_t k = len - i; k > 0 && k < 8) {
        // The last 1 to 7 bytes, the unused high bytes made non-zero for the NUL test.
        uint64_t w = words ? load64(p + i) & ~(~uint64_t{0} << (8 * k)) : tail_word(p + i, k);
        if (!has_zero_byte(w | ~uint64_t{0} << (8 * k))) {
            h = (h << k) + (word_sum(w) >> (8 - k));
            i = len;
        }
    }
    for (; i < len && p[i]; ++i) h = h * 2 + static_cast<unsigned char>(p[i]);
    return (h & 0xffff) % kBuckets;
}

// ---- the hash index ----

// Equal texts of length len, both in blocks readable in whole 8-byte words up to and past
// their terminating zero (SharedStrings, the key buffers of this file): compared a word at a
// time, the bytes past the end masked off.
inline bool same_words(const char* a, const char* b, std::size_t len) {
    for (; len >= 8; a += 8, b += 8, len -= 8)
        if (load64(a) != load64(b)) return false;
    if (len == 0) return true;
    uint64_t mask = (uint64_t{1} << (len * 8)) - 1;
    return ((load64(a) ^ load64(b)) & mask) == 0;
}

inline bool node_has_key(const ArrayNode* n, uint32_t h, const char* p, std::size_t len,
                         bool words) {
    if (n->hash != h || n->key->len != len) return false;
    return words ? same_words(n->key->chars(), p, len) : std::memcmp(n->key->chars(), p, len) == 0;
}

// `words`: p may be read in whole words, as same_words does.
inline ArrayNode* index_find(const AssocArray* a, uint32_t h, const char* p, std::size_t len,
                             bool words) {
    if (!a->index) return nullptr;
    uint32_t mask = a->index_mask;
    for (uint32_t i = h & mask;; i = (i + 1) & mask) {
        ArrayNode* n = a->index[i];
        if (!n) return nullptr;
        if (node_has_key(n, h, p, len, words)) return n;
    }
}

// Both indexes are open-addressing tables of node pointers with linear probing, kept at most
// half full; they differ only in the hash that places a node: its key text's for the text
// index, its integer's for the integer index.
struct TextHash {
    static uint32_t of(const ArrayNode* n) { return n->hash; }
};

inline uint32_t int_hash(int64_t v) {
    // Fibonacci hashing: neighbouring integers (a[NR]) land far apart.
    return static_cast<uint32_t>((static_cast<uint64_t>(v) * 0x9E3779B97F4A7C15ull) >> 32);
}

struct IntHash {
    static uint32_t of(const ArrayNode* n) { return int_hash(n->ikey); }
};

template <class Hash>
void slots_place(ArrayNode** slots, uint32_t mask, ArrayNode* n) {
    uint32_t i = Hash::of(n) & mask;
    while (slots[i]) i = (i + 1) & mask;
    slots[i] = n;
}

// Makes room for one more entry in a table holding `count`.
template <class Hash>
void slots_reserve(ArrayNode**& slots, uint32_t& mask, uint32_t count) {
    if (slots && (count + 1) * 2 <= mask + 1) return;
    uint32_t old_cap = slots ? mask + 1 : 0;
    uint32_t cap = old_cap ? old_cap * 2 : 8;
    auto** t = static_cast<ArrayNode**>(block_alloc_zeroed(cap));
    for (uint32_t i = 0; i < old_cap; ++i)
        if (slots[i]) slots_place<Hash>(t, cap - 1, slots[i]);
    if (slots) block_free(slots, old_cap);
    slots = t;
    mask = cap - 1;
}

template <class Hash>
void slots_remove(ArrayNode** slots, uint32_t mask, const ArrayNode* n) {
    uint32_t i = Hash::of(n) & mask;
    while (slots[i] != n) i = (i + 1) & mask;
    // Backward-shift deletion: pull later entries of the probe run into the gap.
    for (uint32_t j = i;;) {
        j = (j + 1) & mask;
        ArrayNode* m = slots[j];
        if (!m) break;
        uint32_t home = Hash::of(m) & mask;
        // m may fill the gap at i unless its home lies cyclically in (i, j].
        bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!stays) {
            slots[i] = m;
            i = j;
        }
    }
    slots[i] = nullptr;
}

inline void index_insert(AssocArray* a, ArrayNode* n) {
    slots_reserve<TextHash>(a->index, a->index_mask, a->text_count);
    slots_place<TextHash>(a->index, a->index_mask, n);
    ++a->text_count;
}

inline ArrayNode* int_index_find(const AssocArray* a, int64_t v) {
    if (!a->int_index) return nullptr;
    uint32_t mask = a->int_index_mask;
    for (uint32_t i = int_hash(v) & mask;; i = (i + 1) & mask) {
        ArrayNode* n = a->int_index[i];
        if (!n || n->ikey == v) return n;
    }
}

// A node known by its integer is in the direct table when it holds the node, otherwise in
// the integer index.
inline bool in_direct_table(const AssocArray* a, const ArrayNode* n) {
    int64_t v = n->ikey;
    return v >= 0 && v < a->int_size && a->ints[v] == n;
}

// The node stops being known by its integer (before it is deleted).
void forget_int(AssocArray* a, ArrayNode* n) {
    if (n->ikey == kNoInt) return;
    if (in_direct_table(a, n)) {
        a->ints[n->ikey] = nullptr;
    } else {
        slots_remove<IntHash>(a->int_index, a->int_index_mask, n);
        --a->int_count;
    }
    n->ikey = kNoInt;
}

// ---- holes ----

void hole_push(AssocArray* a, ArrayNode* n) {
    if (!a->holes) {
        a->holes =
            static_cast<HoleHeap*>(block_alloc_zeroed(bytes_to_units(sizeof(HoleHeap) * kBuckets)));
    }
    HoleHeap& h = a->holes[n->bucket];
    if (h.count == h.cap) {
        uint32_t cap = h.cap ? h.cap * 2 : 4;
        auto** nodes = static_cast<ArrayNode**>(block_alloc(cap));
        if (h.count) std::memcpy(nodes, h.nodes, h.count * sizeof(ArrayNode*));
        if (h.nodes) block_free(h.nodes, h.cap);
        h.nodes = nodes;
        h.cap = cap;
    }
    uint32_t i = h.count++;
    while (i > 0) {
        uint32_t parent = (i - 1) / 2;
        if (h.nodes[parent]->seq >= n->seq) break;
        h.nodes[i] = h.nodes[parent];
        i = parent;
    }
    h.nodes[i] = n;
}

// The hole of bucket b nearest the head of its list, taken out of the heap; null if none.
ArrayNode* hole_pop(AssocArray* a, unsigned b) {
    if (!a->holes) return nullptr;
    HoleHeap& h = a->holes[b];
    if (h.count == 0) return nullptr;
    ArrayNode* top = h.nodes[0];
    ArrayNode* last = h.nodes[--h.count];
    uint32_t i = 0;
    for (;;) {
        uint32_t c = 2 * i + 1;
        if (c >= h.count) break;
        if (c + 1 < h.count && h.nodes[c + 1]->seq > h.nodes[c]->seq) ++c;
        if (h.nodes[c]->seq <= last->seq) break;
        h.nodes[i] = h.nodes[c];
        i = c;
    }
    if (h.count) h.nodes[i] = last;
    return top;
}

// ---- lookups ----

// The integer whose "%d" text is exactly this key, if its magnitude is at most 2^53 (the
// integers a subscript can be looked up by); kNoInt for any other text ("01", "-0", "1e3").
inline int64_t int_of_key(const char* p, std::size_t len) {
    const char* end = p + len;
    bool negative = len > 1 && *p == '-';
    if (negative) ++p;
    std::size_t digits = to_size(end - p);
    if (digits == 0 || digits > 16 || (*p == '0' && (digits > 1 || negative))) return kNoInt;
    uint64_t u = 0;
    for (; p < end; ++p) {
        auto d = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
        if (d > 9) return kNoInt;
        u = u * 10 + d;
    }
    if (u > (uint64_t{1} << 53)) return kNoInt;
    return negative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
}

void ints_grow(AssocArray* a, uint32_t want) {
    uint32_t size = a->int_size ? a->int_size : 64;
    while (size < want) size *= 2;
    if (size > kIntKeys) size = kIntKeys;
    auto** t = static_cast<ArrayNode**>(block_alloc_zeroed(size));
    if (a->ints) {
        std::memcpy(t, a->ints, a->int_size * sizeof(ArrayNode*));
        block_free(a->ints, a->int_size);
    }
    a->ints = t;
    a->int_size = size;
}

// A new element whose key is the "%d" text of v enters the direct table or, outside it, the
// integer index.
void remember_int(AssocArray* a, ArrayNode* n, int64_t v) {
    n->ikey = v;
    if (v >= 0 && v < kIntKeys) {
        // The direct table grows with the array: it covers small subscripts at once and
        // larger ones while it stays within a few words per element (fewer once it is large,
        // where a sparse set of subscripts is better kept in the integer index).
        auto u = static_cast<uint32_t>(v);
        uint32_t density = u < 32768 ? 8 : 4;
        if (u >= a->int_size && (u < 1024 || u / density < a->live)) ints_grow(a, u + 1);
        if (u < a->int_size) {
            a->ints[u] = n;
            return;
        }
    }
    slots_reserve<IntHash>(a->int_index, a->int_index_mask, a->int_count);
    slots_place<IntHash>(a->int_index, a->int_index_mask, n);
    ++a->int_count;
}

// A new element for a key text whose hash is h. v is the integer of the text (int_of_key):
// an element whose key is an integer's text is known by that integer only (the direct table
// or the integer index), and every lookup of such a text goes by the integer; h then does
// not matter.
__attribute__((noinline)) ArrayNode* add_text(AssocArray* a, const char* p, std::size_t len,
                                              uint32_t h, SharedString* have, int64_t v) {
    unsigned b = bucket_of(p, len, have && p == have->chars());
    ArrayNode* n = hole_pop(a, b);
    if (n) {
        // A stale element address may have been written through after the delete.
        cell_release(&n->value);
    } else {
        n = static_cast<ArrayNode*>(block_alloc(kNodeUnits));
        n->seq = a->next_seq++;
        n->bucket = b;
        n->next = a->heads[b];
        a->heads[b] = n;
    }
    n->key = have ? string_ref(have) : new_string_from(p, len);
    n->hash = h;
    n->ikey = kNoInt;
    n->value.kind = Cell::Uninit;
    if (v != kNoInt)
        remember_int(a, n, v);
    else
        index_insert(a, n);
    ++a->live;
    a->stable_split = 0;
    return n;
}

// The node of an integer subscript not in the direct table: through the integer index, which
// with the direct table holds every element whose key is an integer's text. `have`, when not
// null, is a string holding exactly that text that a new element may share.
__attribute__((noinline)) ArrayNode* find_int_slow(AssocArray* a, int64_t v, int mode,
                                                   SharedString* have) {
    if (ArrayNode* n = int_index_find(a, v)) return n;
    if (mode == ARRAY_LOOK) return nullptr;
    if (have) return add_text(a, have->chars(), have->len, 0, have, v);
    char buf[int_text_room];
    char* end = buf + sizeof buf;
    char* text = int_text(end, v);
    return add_text(a, text, static_cast<std::size_t>(end - text), 0, nullptr, v);
}

// The node of an integral subscript (|v| <= 2^53), whose key is its "%d" text.
inline ArrayNode* find_int(AssocArray* a, int64_t v, int mode, SharedString* have = nullptr) {
    if (v >= 0 && v < a->int_size && a->ints[v]) return a->ints[v];
    return find_int_slow(a, v, mode, have);
}

// Finds the node of a key text; with a create mode, makes it. `have`, when not null, is a
// string holding exactly this text that the new element may share.
inline ArrayNode* find_text(AssocArray* a, const char* p, std::size_t len, int mode,
                            SharedString* have, bool words = false) {
    // Most texts show at their first byte that they are no integer's.
    if (len != 0 && (static_cast<unsigned char>(p[0] - '0') < 10 || p[0] == '-')) {
        int64_t v = int_of_key(p, len);
        if (v != kNoInt) return find_int(a, v, mode, have);
    }
    uint32_t h = key_hash(p, len, words);
    if (ArrayNode* n = index_find(a, h, p, len, words)) return n;
    if (mode == ARRAY_LOOK) return nullptr;
    return add_text(a, p, len, h, have, kNoInt);
}

bool default_convfmt() {
    return !values_state.convfmt_cell || is_default_format(values_state.convfmt_cell->str->chars());
}

ArrayNode* find_number(AssocArray* a, double d, int mode) {
    // An integral number names the element of its integer text, as it converts to text. Those
    // up to 2^53, which the integer index holds, are found there without making the text.
    if (d_is_exact_integer(d)) return find_int(a, static_cast<int64_t>(d), mode);
    if (d_prints_as_integer(d)) {
        char buf[int_text_room];
        char* end = buf + sizeof buf;
        char* text = integer_text(end, d);
        return find_text(a, text, static_cast<std::size_t>(end - text), mode, nullptr);
    }
    if (default_convfmt()) {
        char buf[40];
        int len = std::snprintf(buf, sizeof buf, "%.6g", d);
        return find_text(a, buf, static_cast<std::size_t>(len), mode, nullptr);
    }
    SharedString* s = number_to_string(d, values_state.convfmt_cell->str->chars());
    ArrayNode* n = find_text(a, s->chars(), s->len, mode, s);
    string_release(s);
    return n;
}

// The node of a string subscript, taken as its text.
inline ArrayNode* find_string(AssocArray* a, SharedString* key, int mode) {
    if (a->last && a->last->key == key) return a->last;
    ArrayNode* n = find_text(a, key->chars(), key->len, mode, key, true);
    if (n) a->last = n;
    return n;
}

ArrayNode* find_node(AssocArray* a, const Cell* key, int mode) {
    switch (key->kind) {
        case Cell::Uninit: return find_text(a, "", 0, mode, nullptr);
        case Cell::Number: return find_number(a, key->number, mode);
        case Cell::String:
        case Cell::StrNum:
        case Cell::MaybeStrNum: return find_string(a, key->str, mode);
        default: report_internal_error("bad cell passed to array_find");
    }
}

}  // namespace

AssocArray* array_new() {
    auto* a = static_cast<AssocArray*>(block_alloc(kArrayUnits));
    std::memset(a, 0, sizeof *a);
    return a;
}

Cell* array_find(AssocArray* array, const Cell* key, int mode) {
    // Strings first: they are most subscripts, and their path is short.
    ArrayNode* n =
        cell_has_string(key) ? find_string(array, key->str, mode) : find_node(array, key, mode);
    return n ? &n->value : nullptr;
}

Cell* array_find_text(AssocArray* array, const char* text, std::size_t len, int mode) {
    ArrayNode* n = find_text(array, text, len, mode, nullptr);
    return n ? &n->value : nullptr;
}

void array_delete(AssocArray* array, const Cell* key) {
    ArrayNode* n = find_node(array, key, ARRAY_LOOK);
    if (!n) return;
    array->stable_split = 0;
    ++array->changes;
    if (n->ikey != kNoInt) {
        forget_int(array, n);
    } else {
        slots_remove<TextHash>(array->index, array->index_mask, n);
        --array->text_count;
    }
    if (array->last == n) array->last = nullptr;
    string_release(n->key);
    n->key = nullptr;
    cell_release(&n->value);
    n->value.kind = Cell::Uninit;
    --array->live;
    hole_push(array, n);
}

Cell* array_join(Cell* sp, int n) {
    Cell* first = sp - (n - 1);
    Cell sep;
    cell_copy(&sep, &values_state.builtin_cells[BV_SUBSEP]);
    if (sep.kind < Cell::String) cell_to_string(&sep);
    std::size_t total = static_cast<std::size_t>(n - 1) * sep.str->len;
    for (Cell* c = first; c <= sp; ++c) {
        // The parts are joined as their texts (A[i, j] with i = 1000000 is "1000000" SUBSEP j);
        // the commonest, the integers the index holds, are written here.
        if (c->kind == Cell::Number && d_is_exact_integer(c->number)) {
            char buf[int_text_room];
            char* end = buf + sizeof buf;
            char* text = int_text(end, static_cast<int64_t>(c->number));
            c->str = new_string_from(text, static_cast<std::size_t>(end - text));
            c->kind = Cell::String;
        } else if (c->kind < Cell::String) {
            cell_to_string(c);
        }
        total += c->str->len;
    }
    SharedString* s = new_string_of_length(total);
    char* w = s->chars();
    for (Cell* c = first; c <= sp; ++c) {
        if (c != first) {
            std::memcpy(w, sep.str->chars(), sep.str->len);
            w += sep.str->len;
        }
        std::memcpy(w, c->str->chars(), c->str->len);
        w += c->str->len;
        string_release(c->str);
    }
    string_release(sep.str);
    first->kind = Cell::String;
    first->str = s;
    return first;
}

namespace {

// Empties an index table after its nodes were deleted; one much larger than what comes next
// is dropped (it regrows).
void clear_slots(ArrayNode**& slots, uint32_t& mask, int coming) {
    if (!slots) return;
    uint32_t cap = mask + 1;
    if (cap > 64 && cap / 8 > static_cast<uint32_t>(coming)) {
        block_free(slots, cap);
        slots = nullptr;
        mask = 0;
    } else {
        std::memset(slots, 0, cap * sizeof(ArrayNode*));
    }
}

// Deletes every element, each as array_delete would: its node stays in its list as a hole,
// so element addresses and loop positions still held stay valid, and the elements stored
// next take the holes in the designed order. `coming` is the number of elements about to be
// stored: the key strings of the elements 1 to `coming` are handed to kept[1 .. coming]
// instead of being released, for those elements to take again. The walk goes over the hash
// index, which holds exactly the live elements; an index much larger than what comes next is
// dropped (it regrows), so that a split into an array that once held many elements does not
// pay for them again on every later split.
// Makes one element a hole (see empty_array).
void empty_node(AssocArray* a, ArrayNode* n, int coming, SharedString** kept) {
    if (n->ikey >= 1 && n->ikey <= coming)
        kept[n->ikey] = n->key;
    else
        string_release(n->key);
    n->ikey = kNoInt;
    n->key = nullptr;
    cell_release(&n->value);
    n->value.kind = Cell::Uninit;
    hole_push(a, n);
}

void empty_array(AssocArray* a, int coming, SharedString** kept) {
    if (a->live == 0) return;
    ++a->changes;
    // Every live element is in exactly one of the three tables.
    for (uint32_t i = 0; a->index && i <= a->index_mask; ++i)
        if (ArrayNode* n = a->index[i]) empty_node(a, n, coming, kept);
    for (uint32_t i = 0; a->int_index && i <= a->int_index_mask; ++i)
        if (ArrayNode* n = a->int_index[i]) empty_node(a, n, coming, kept);
    for (uint32_t i = 0; i < a->int_size; ++i)
        if (ArrayNode* n = a->ints[i]) empty_node(a, n, coming, kept);
    clear_slots(a->index, a->index_mask, coming);
    clear_slots(a->int_index, a->int_index_mask, coming);
    // A direct table much larger than what comes next goes too.
    if (a->int_size > 1024 && a->int_size / 8 > static_cast<uint32_t>(coming)) {
        block_free(a->ints, a->int_size);
        a->ints = nullptr;
        a->int_size = 0;
    } else if (a->ints) {
        std::memset(a->ints, 0, a->int_size * sizeof(ArrayNode*));
    }
    a->text_count = 0;
    a->int_count = 0;
    a->live = 0;
    a->last = nullptr;
}

// Element i of a split becomes a MaybeStrNum holding `piece` (whose reference it takes).
// kept[i], when there is one, is the key string element i had before the array was emptied.
void store_piece(AssocArray* a, int i, SharedString* piece, SharedString** kept) {
    ArrayNode* n;
    if (SharedString* key = kept ? kept[i] : nullptr) {
        kept[i] = nullptr;
        n = add_text(a, key->chars(), key->len, key_hash(key->chars(), key->len, true), key, i);
        string_release(key);
    } else {
        n = find_int(a, i, ARRAY_CREATE);
    }
    cell_release(&n->value);
    n->value.kind = Cell::MaybeStrNum;
    n->value.str = piece;
}

}  // namespace

void array_clear(AssocArray* array) {
    array->stable_split = 0;
    empty_array(array, 0, nullptr);
}

void array_load_split(AssocArray* array, int n, SharedString* const* pieces) {
    constexpr int table = limits::split_pieces;
    const int count = n;
    const auto stable = static_cast<uint32_t>(n) + 1;
    // Every AWK program expects the array to hold exactly the pieces afterwards: elements
    // left from an earlier, longer split would show in for (k in A) and in `in` tests.
    // (When stable_split says so, emptying would change nothing but the values.)
    const bool same_nodes = array->stable_split == stable;
    SharedString** kept = nullptr;
    std::size_t kept_units = 0;
    if (!same_nodes && array->live > 0) {
        kept_units = bytes_to_units((static_cast<std::size_t>(count) + 1) * sizeof(SharedString*));
        kept = static_cast<SharedString**>(block_alloc(kept_units));
        std::memset(kept, 0, kept_units * limits::alloc_unit);
        empty_array(array, count, kept);
    }
    const uint32_t seq = array->next_seq;
    if (n > table) {
        for (int i = table + 1; i <= n; ++i) store_piece(array, i, pieces[i - 1], kept);
        n = table;
    }
    for (int i = n; i >= 1; --i) store_piece(array, i, pieces[i - 1], kept);
    if (kept) block_free(kept, kept_units);  // every kept string was taken again
    if (!same_nodes) array->stable_split = array->next_seq == seq ? stable : 0;
}

bool array_next_key(ArrayLoopState* state) {
    AssocArray* a = state->array;
    int b = state->bucket;
    ArrayNode* n;
    if (b < 0) {
        b = 0;
        n = a->heads[0];
    } else {
        n = state->node->next;
    }
    for (;;) {
        while (n && !n->key) n = n->next;
        if (n) {
            Cell* v = state->variable;
            cell_release(v);
            v->kind = Cell::String;
            v->str = string_ref(n->key);
            state->bucket = static_cast<int16_t>(b);
            state->node = n;
            a->last = n;
            return true;
        }
        if (b == static_cast<int>(kBuckets) - 1) return false;
        n = a->heads[++b];
    }
}

namespace {

// Gives back every element and table of the array, leaving its own block.
void free_contents(AssocArray* array) {
    for (unsigned b = 0; b < kBuckets; ++b) {
        for (ArrayNode* n = array->heads[b]; n;) {
            ArrayNode* next = n->next;
            if (n->key) string_release(n->key);
            cell_release(&n->value);
            block_free(n, kNodeUnits);
            n = next;
        }
    }
    if (array->index) block_free(array->index, array->index_mask + 1);
    if (array->ints) block_free(array->ints, array->int_size);
    if (array->int_index) block_free(array->int_index, array->int_index_mask + 1);
    if (array->holes) {
        for (unsigned b = 0; b < kBuckets; ++b)
            if (array->holes[b].nodes) block_free(array->holes[b].nodes, array->holes[b].cap);
        block_free(array->holes, bytes_to_units(sizeof(HoleHeap) * kBuckets));
    }
}

}  // namespace

void array_free(AssocArray* array) {
    free_contents(array);
    block_free(array, kArrayUnits);
}

void array_renew(AssocArray* array) {
    free_contents(array);
    std::memset(array, 0, sizeof *array);
}

const SharedString* array_element_key(const Cell* element) {
    const auto* node = reinterpret_cast<const ArrayNode*>(reinterpret_cast<const char*>(element) -
                                                          offsetof(ArrayNode, value));
    return node->key;
}

void array_visit_by_creation(AssocArray* array, ArrayVisitor visit, void* context) {
    std::vector<ArrayNode*> nodes;
    nodes.reserve(array->live);
    for (unsigned b = 0; b < kBuckets; ++b)
        for (ArrayNode* n = array->heads[b]; n; n = n->next)
            if (n->key) nodes.push_back(n);
    std::sort(nodes.begin(), nodes.end(),
              [](const ArrayNode* x, const ArrayNode* y) { return x->seq < y->seq; });
    for (ArrayNode* n : nodes) visit(context, n->key, &n->value);
}

ArrayLoopState* array_loop_state_new() {
    auto* s = static_cast<ArrayLoopState*>(block_alloc(bytes_to_units(sizeof(ArrayLoopState))));
    std::memset(s, 0, sizeof *s);
    return s;
}

uint64_t array_changes(const AssocArray* array) {
    return array->changes;
}

std::size_t array_size(const AssocArray* array) {
    return array->live;
}

bool array_has_holes(const AssocArray* array) {
    // Every node ever made has its number; a hole is a node without a key.
    return array->live != array->next_seq;
}

unsigned array_bucket_of(const char* text, std::size_t len) {
    return bucket_of(text, len);
}
