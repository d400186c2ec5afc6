// Splitting on blanks and at regular-expression matches, and the split built-in; see split.h.
#include "records/split.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "records/state.h"
#include "regex/cache.h"
#include "regex/regex.h"
#include "values/array.h"
#include "values/char_class.h"
#include "values/checked.h"
#include "values/diagnostics.h"

namespace {

constexpr int table_size = limits::split_pieces;
constexpr std::size_t node_units = bytes_to_units(sizeof(SplitNode));

// Where the pieces of a split go. TableSink: the piece table, then the overflow list (split and
// every caller that wants pieces). SliceSink: the positions of the fields (field splitting).
struct TableSink {
    int count = 0;
    SplitNode* head = nullptr;
    SplitNode** tail = &head;
    void add(const char* p, std::size_t n) {
        SharedString* piece = new_string_from(p, n);
        if (count < table_size) {
            records_state.split_piece_table[count++] = piece;
            return;
        }
        auto* node = static_cast<SplitNode*>(block_alloc(node_units));
        node->next = nullptr;
        node->piece = piece;
        *tail = node;
        tail = &node->next;
        ++count;
    }
    int close() {
        records_state.split_overflow = head;
        return count;
    }
};

// Positions of the pieces, for field splitting: slice k is field k (slice 0 is unused).
struct SliceSink {
    const char* base;
    int count = 0;
    explicit SliceSink(const char* text) : base(text) {}
    void add(const char* p, std::size_t n) {
        if (++count >= records_state.field_slice_capacity) grow_field_slices(count);
        records_state.field_slices[count].start = static_cast<uint32_t>(p - base);
        records_state.field_slices[count].len = static_cast<uint32_t>(n);
    }
    int close() { return count; }
};

// Both splitters look at 16 bytes at a time: a mask of the bytes that may end a piece, then
// each flagged byte in order. ByteMasks gives the mask of a chunk and the test of one byte.
#if defined(__SSE2__)
using Chunk = __m128i;
constexpr std::size_t chunk_size = 16;
inline Chunk load_chunk(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// Blanks are control characters or the space (tab and newline at run time; in translation also
// vertical tab, form feed and carriage return), so only bytes <= 0x20 are looked at; the class
// table decides.
struct BlankBytes {
#if defined(__SSE2__)
    const Chunk limit = _mm_set1_epi8(0x20);
    unsigned mask(Chunk x) const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, limit), x)));
    }
#endif
    static bool ends_piece(unsigned char c) {
        return is_blank(c);
    }
};

struct OneByte {
    unsigned char sep;
#if defined(__SSE2__)
    Chunk wanted;
    explicit OneByte(unsigned char c) : sep(c), wanted(_mm_set1_epi8(static_cast<char>(c))) {}
    unsigned mask(Chunk x) const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, wanted)));
    }
#else
    explicit OneByte(unsigned char c) : sep(c) {}
#endif
    bool ends_piece(unsigned char c) const {
        return c == sep;
    }
};

// Calls at(q) for every position q from `from` on whose byte ends_piece, in order, until at
// returns true; returns whether it did.
template <class Bytes, class At>
inline bool scan_bytes(const unsigned char* t, std::size_t from, std::size_t len,
                       const Bytes& bytes, At at) {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + chunk_size <= len; i += chunk_size)
        for (unsigned m = bytes.mask(load_chunk(t + i)); m; m &= m - 1) {
            std::size_t q = i + static_cast<std::size_t>(__builtin_ctz(m));
            if (bytes.ends_piece(t[q]) && at(q)) return true;
        }
    if (len >= chunk_size && i < len) {
        // The last chunk ends at the end of the text; the bytes already seen are masked off.
        std::size_t base = len - chunk_size;
        for (unsigned m = bytes.mask(load_chunk(t + base)) >> (i - base); m; m &= m - 1) {
            std::size_t q = i + static_cast<std::size_t>(__builtin_ctz(m));
            if (bytes.ends_piece(t[q]) && at(q)) return true;
        }
        return false;
    }
#endif
    for (; i < len; ++i)
        if (bytes.ends_piece(t[i]) && at(i)) return true;
    return false;
}

template <class Sink>
int split_on_blanks(const char* text, std::size_t len, Sink& sink) {
    // Runs of blanks count as one separator; leading and trailing blanks make no piece.
    std::size_t start = 0;
    scan_bytes(reinterpret_cast<const unsigned char*>(text), 0, len, BlankBytes{},
               [&](std::size_t q) {
                   if (q > start) sink.add(text + start, q - start);
                   start = q + 1;
                   return false;
               });
    if (len > start) sink.add(text + start, len - start);
    return sink.close();
}

template <class Sink>
int split_at_matches(const char* text, std::size_t len, ReMachine* re, Sink& sink) {
    const char* pos = text;
    const char* end = text + len;
    int single = single_byte_separator(re);
    if (single >= 0) {
        // One literal byte (",", ":", a tab): every occurrence ends a piece.
        std::size_t start = 0;
        scan_bytes(reinterpret_cast<const unsigned char*>(text), 0, len,
                   OneByte(static_cast<unsigned char>(single)), [&](std::size_t q) {
                       sink.add(text + start, q - start);
                       start = q + 1;
                       return false;
                   });
        pos = text + start;
    } else {
        std::size_t n = 0;
        // The later searches go on with what the earlier ones learned about the text.
        while (const char* m = first_nonempty_match(text, pos, end, re, &n, pos != text)) {
            sink.add(pos, static_cast<std::size_t>(m - pos));
            pos = m + n;
        }
    }
    // The rest after the last separator is always the last piece.
    sink.add(pos, static_cast<std::size_t>(end - pos));
    return sink.close();
}

// The slice of the next field, for the scans below. Unchecked: the caller made sure of the room,
// and the scan goes to the end of the text.
template <bool Checked>
inline void add_slice(int& count, std::size_t start, std::size_t n) {
    if (Checked && ++count >= records_state.field_slice_capacity)
        grow_field_slices(count);
    else if (!Checked)
        ++count;
    records_state.field_slices[count].start = static_cast<uint32_t>(start);
    records_state.field_slices[count].len = static_cast<uint32_t>(n);
}

// Whether the rest of a text from `pos` on, holding at most `pieces` more pieces, fits in the
// slice table as it is: then the room needs no test at each slice.
inline bool room_for(const SliceScan* scan, std::size_t pieces) {
    return pieces < static_cast<std::size_t>(records_state.field_slice_capacity - scan->count);
}

template <bool Checked>
void scan_blanks(const char* text, std::size_t len, SliceScan* scan, int want) {
    std::size_t start = scan->pos;
    int count = scan->count;
    bool stopped = scan_bytes(reinterpret_cast<const unsigned char*>(text), start, len,
                              BlankBytes{}, [&](std::size_t q) {
                                  if (q > start) {
                                      add_slice<Checked>(count, start, q - start);
                                      if (Checked && count >= want) {
                                          start = q + 1;
                                          return true;
                                      }
                                  }
                                  start = q + 1;
                                  return false;
                              });
    if (!stopped) {
        if (len > start) add_slice<Checked>(count, start, len - start);
        start = len;
        scan->done = true;
    }
    scan->pos = start;
    scan->count = count;
}

template <bool Checked>
void scan_separated(const char* text, std::size_t len, unsigned char sep, SliceScan* scan,
                    int want) {
    std::size_t start = scan->pos;
    int count = scan->count;
    bool stopped = scan_bytes(reinterpret_cast<const unsigned char*>(text), start, len,
                              OneByte(sep), [&](std::size_t q) {
                                  add_slice<Checked>(count, start, q - start);
                                  start = q + 1;
                                  return Checked && count >= want;
                              });
    if (!stopped) {
        // The rest after the last separator is always the last piece.
        add_slice<Checked>(count, start, len - start);
        start = len;
        scan->done = true;
    }
    scan->pos = start;
    scan->count = count;
}

}  // namespace

int single_byte_separator(ReMachine* re) {
    const char* text;
    std::size_t len;
    if (plain_string_of(re, &text, &len) && len == 1) return static_cast<unsigned char>(text[0]);
    return -1;
}

void scan_blank_slices(const char* text, std::size_t len, SliceScan* scan, int want) {
    scan_blanks<true>(text, len, scan, want);
}

void scan_blank_slices_to_end(const char* text, std::size_t len, SliceScan* scan) {
    // Pieces of blank-separated text are at least a byte apart: at most (rest + 1) / 2 of them.
    if (room_for(scan, (len - scan->pos + 1) / 2))
        scan_blanks<false>(text, len, scan, INT_MAX);
    else
        scan_blanks<true>(text, len, scan, INT_MAX);
}

void scan_byte_slices(const char* text, std::size_t len, unsigned char sep, SliceScan* scan,
                      int want) {
    scan_separated<true>(text, len, sep, scan, want);
}

void scan_byte_slices_to_end(const char* text, std::size_t len, unsigned char sep,
                             SliceScan* scan) {
    // Every separator ends a piece and the rest is one more: at most rest + 1 of them.
    if (room_for(scan, len - scan->pos + 1))
        scan_separated<false>(text, len, sep, scan, INT_MAX);
    else
        scan_separated<true>(text, len, sep, scan, INT_MAX);
}

void split_node_free(SplitNode* node) {
    block_free(node, node_units);
}

int space_split(const char* text, std::size_t len) {
    TableSink sink;
    return split_on_blanks(text, len, sink);
}

int regex_split(const char* text, std::size_t len, ReMachine* re) {
    TableSink sink;
    return split_at_matches(text, len, re, sink);
}

int regex_split_slices(const char* text, std::size_t len, ReMachine* re) {
    SliceSink sink(text);
    return split_at_matches(text, len, re, sink);
}

void grow_field_slices(int needed) {
    // A record with more fields than the largest field cannot be stored: report it before the
    // table grows without bound.
    if (needed > limits::largest_field)
        report_runtime_limit_exceeded("maximum number of fields", limits::largest_field);
    int cap = records_state.field_slice_capacity * 2;
    if (cap <= needed) cap = needed + 1;
    if (cap > limits::largest_field + 1) cap = limits::largest_field + 1;
    auto* grown = static_cast<FieldSlice*>(std::realloc(
        records_state.field_slices == records_state.initial_slices ? nullptr
                                                                   : records_state.field_slices,
        sizeof(FieldSlice) * static_cast<std::size_t>(cap)));
    if (!grown) report_runtime_error("out of memory");
    if (records_state.field_slices == records_state.initial_slices)
        std::memcpy(grown, records_state.initial_slices, sizeof records_state.initial_slices);
    // New slices belong to no split yet.
    std::memset(
        static_cast<void*>(grown + records_state.field_slice_capacity), 0,
        sizeof(FieldSlice) * static_cast<std::size_t>(cap - records_state.field_slice_capacity));
    records_state.field_slices = grown;
    records_state.field_slice_capacity = cap;
}

const char* first_nonempty_match(const char* text, const char* pos, const char* end, ReMachine* re,
                                 std::size_t* len, bool go_on) {
    for (;;) {
        std::size_t n = 0;
        const char* m =
            go_on ? REmatch_next(text, pos, end, re, &n) : REmatch_from(text, pos, end, re, &n);
        if (!m) return nullptr;
        if (n > 0) {
            *len = n;
            return m;
        }
        // An empty match never separates: look again from the next byte.
        if (m >= end) return nullptr;
        pos = m + 1;
        go_on = true;
    }
}

void split_load_array(AssocArray* array, int n) {
    constexpr int table = limits::split_pieces;
    if (n <= table) {
        array_load_split(array, n, records_state.split_piece_table);
        return;
    }
    // A split longer than the table: its pieces are gathered in one row behind the table's.
    auto** pieces = static_cast<SharedString**>(system_alloc(sizeof(SharedString*) * to_size(n)));
    std::memcpy(pieces, records_state.split_piece_table, sizeof records_state.split_piece_table);
    int i = table;
    SplitNode* node = records_state.split_overflow;
    records_state.split_overflow = nullptr;
    while (node) {
        SplitNode* next = node->next;
        pieces[i++] = node->piece;
        split_node_free(node);
        node = next;
    }
    array_load_split(array, n, pieces);
    std::free(pieces);
}

// split(s, A, sep): the text is taken and cut before A is emptied, so split(A[1], A) works.
Cell* bi_split(Cell* sp) {
    Cell* sep = sp;
    Cell* array = sp - 1;
    Cell* str = sp - 2;
    if (sep->kind < Cell::Regex) cell_to_separator(sep);
    if (!cell_has_string(str)) cell_to_string(str);
    SharedString* s = str->str;
    int count;
    if (s->len == 0) {
        count = 0;
    } else {
        switch (sep->kind) {
            case Cell::Regex:
                count = regex_split(s->chars(), s->len, static_cast<ReMachine*>(sep->ptr));
                break;
            case Cell::SpaceSplit: count = space_split(s->chars(), s->len); break;
            case Cell::NullSplit:
                records_state.split_piece_table[0] = string_ref(s);
                count = 1;
                break;
            default: report_internal_error("bad splitting cell in bi_split");
        }
    }
    string_release(s);
    str->kind = Cell::Number;
    str->number = count;
    // Also for an empty text: split("", A) empties A, as AWK programs use it to.
    split_load_array(entry_array(array), count);
    return str;
}
