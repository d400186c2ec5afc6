// Splitting on blanks and at regular-expression matches, and the split built-in; see split.h.
#include "records/split.h"

#include <cstring>

#include "builtins/builtins.h"
#include "execute/array.h"
#include "execute/interp.h"
#include "regex/regex.h"
#include "translate/char_class.h"
#include "values/diagnostics.h"

SharedString* split_piece_table[limits::split_pieces];
SplitNode* split_overflow = nullptr;

namespace {

constexpr int table_size = limits::split_pieces;
constexpr std::size_t node_units = bytes_to_units(sizeof(SplitNode));

// Appends pieces to the overflow list; close() stores the head.
struct OverflowBuilder {
    SplitNode* head = nullptr;
    SplitNode** tail = &head;
    int count = 0;
    void add(SharedString* piece) {
        auto* n = static_cast<SplitNode*>(block_alloc(node_units));
        n->next = nullptr;
        n->piece = piece;
        *tail = n;
        tail = &n->next;
        ++count;
    }
    int close() {
        split_overflow = head;
        return count;
    }
};

// A byte at which a word of blank splitting stops: a blank, or a zero byte (the end of the
// text, or a zero byte inside it, which the caller checks against the end). CC_END and
// CC_BLANK are adjacent, so one comparison decides.
static_assert(CC_BLANK == CC_END + 1, "the word scan relies on the class order");
inline bool stops_word(unsigned char c) {
    return static_cast<uint8_t>(char_class[c] - CC_END) <= 1;
}

// The end of the word that starts at p (text ends at end, where a zero byte is).
inline const unsigned char* word_end(const unsigned char* p, const unsigned char* end) {
    for (;;) {
        while (!stops_word(*p)) ++p;
        if (*p != 0 || p == end) return p;
        ++p;  // a zero byte inside the text belongs to the word
    }
}

// The single byte of a separator that is a one-character literal, or -1.
int single_byte_literal(ReMachine* re) {
    const char* text;
    std::size_t len;
    if (plain_string_of(re, &text, &len) && len == 1) return static_cast<unsigned char>(text[0]);
    return -1;
}

}  // namespace

void split_node_free(SplitNode* node) {
    block_free(node, node_units);
}

int space_split(const char* text, std::size_t len) {
    auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + len;
    int count = 0;
    while (count < table_size) {
        while (is_blank(*p)) ++p;
        if (p == end) return count;
        const unsigned char* w = p;
        p = word_end(p, end);
        split_piece_table[count++] =
            new_string_from(reinterpret_cast<const char*>(w), static_cast<std::size_t>(p - w));
    }
    OverflowBuilder list;
    for (;;) {
        while (is_blank(*p)) ++p;
        if (p == end) break;
        const unsigned char* w = p;
        p = word_end(p, end);
        list.add(
            new_string_from(reinterpret_cast<const char*>(w), static_cast<std::size_t>(p - w)));
    }
    return table_size + list.close();
}

const char* first_nonempty_match(const char* pos, const char* end, ReMachine* re,
                                 std::size_t* len) {
    for (;;) {
        std::size_t n = 0;
        const char* m = REmatch(pos, re, &n);
        if (!m) {
            // The matcher stops at a zero byte; one inside the text is skipped over.
            const char* z = pos + std::strlen(pos);
            if (z >= end) return nullptr;
            pos = z + 1;
            continue;
        }
        if (n > 0) {
            *len = n;
            return m;
        }
        // An empty match never separates: look again from the next byte.
        if (m >= end) return nullptr;
        pos = m + 1;
    }
}

int regex_split(const char* text, std::size_t len, ReMachine* re) {
    const char* pos = text;
    const char* end = text + len;
    int count = 0;
    int single = single_byte_literal(re);
    if (single >= 0) {
        // One literal byte (",", ":", a tab): a plain byte search.
        auto c = static_cast<char>(single);
        while (count < table_size) {
            auto* m =
                static_cast<const char*>(std::memchr(pos, c, static_cast<std::size_t>(end - pos)));
            if (!m) {
                split_piece_table[count++] =
                    new_string_from(pos, static_cast<std::size_t>(end - pos));
                return count;
            }
            split_piece_table[count++] = new_string_from(pos, static_cast<std::size_t>(m - pos));
            pos = m + 1;
        }
        OverflowBuilder list;
        for (;;) {
            auto* m =
                static_cast<const char*>(std::memchr(pos, c, static_cast<std::size_t>(end - pos)));
            if (!m) break;
            list.add(new_string_from(pos, static_cast<std::size_t>(m - pos)));
            pos = m + 1;
        }
        list.add(new_string_from(pos, static_cast<std::size_t>(end - pos)));
        return table_size + list.close();
    }
    std::size_t n = 0;
    while (count < table_size) {
        const char* m = first_nonempty_match(pos, end, re, &n);
        if (!m) {
            split_piece_table[count++] = new_string_from(pos, static_cast<std::size_t>(end - pos));
            return count;
        }
        split_piece_table[count++] = new_string_from(pos, static_cast<std::size_t>(m - pos));
        pos = m + n;
    }
    OverflowBuilder list;
    for (;;) {
        const char* m = first_nonempty_match(pos, end, re, &n);
        if (!m) break;
        list.add(new_string_from(pos, static_cast<std::size_t>(m - pos)));
        pos = m + n;
    }
    list.add(new_string_from(pos, static_cast<std::size_t>(end - pos)));
    return table_size + list.close();
}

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
                split_piece_table[0] = string_ref(s);
                count = 1;
                break;
            default: report_internal_error("bad splitting cell in bi_split");
        }
    }
    string_release(s);
    str->kind = Cell::Number;
    str->number = count;
    if (count > 0) array_load_split(entry_array(array), count);
    return str;
}
