// The string built-ins: length, index, substr, match, sub, gsub, toupper, tolower.
//
// Each routine takes the top of the evaluation stack and returns the new top, its result in the
// place of its first argument. substr takes its position and count whole, as every integer
// argument is taken.
// gsub builds its result in one pass in a scratch buffer kept for the whole run, so a call
// allocates only the result string.
// Covered by tests/unit/builtins_test.cpp and the e2e cases builtins-*.t.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "builtins/builtins.h"
#include "builtins/state.h"
#include "records/field.h"
#include "regex/cache.h"
#include "regex/regex.h"
#include "values/cell.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// Makes a value cell hold a string. A StrNum or MaybeStrNum already holds its text, and the
// routines below only read it before they replace the cell by their result.
inline void need_text(Cell* c) {
    if (!cell_has_string(c)) cell_to_string(c);
}

inline void set_number(Cell* c, double d) {
    c->kind = Cell::Number;
    c->number = d;
}

}  // namespace

void BuiltinsState::Scratch::grow(std::size_t need) {
    std::size_t n = cap ? cap : 256;
    while (n < need) n *= 2;
    char* p = static_cast<char*>(system_alloc(n));
    if (len) std::memcpy(p, data, len);
    std::free(data);
    data = p;
    cap = n;
}

namespace {

using Scratch = BuiltinsState::Scratch;

// A Repl or ReplVector with `matched` in place of the "&" pieces.
std::size_t replacement_length(const Cell* repl, std::size_t matched_len) {
    if (repl->kind == Cell::Repl) return repl->str->len;
    auto pieces = static_cast<SharedString* const*>(repl->ptr);
    std::size_t n = 0;
    for (unsigned i = 0; i < repl->piece_count; ++i) n += pieces[i] ? pieces[i]->len : matched_len;
    return n;
}

char* put_replacement(char* out, const Cell* repl, const char* matched, std::size_t matched_len) {
    if (repl->kind == Cell::Repl) {
        copy_short(out, repl->str->chars(), repl->str->len);
        return out + repl->str->len;
    }
    auto pieces = static_cast<SharedString* const*>(repl->ptr);
    for (unsigned i = 0; i < repl->piece_count; ++i) {
        if (pieces[i]) {
            copy_short(out, pieces[i]->chars(), pieces[i]->len);
            out += pieces[i]->len;
        } else {
            copy_short(out, matched, matched_len);
            out += matched_len;
        }
    }
    return out;
}

// The regular expression and replacement arguments of sub and gsub in their matching forms.
void prepare_sub_arguments(Cell* re, Cell* repl) {
    if (re->kind != Cell::Regex) cell_to_regex(re);
    if (repl->kind != Cell::Repl && repl->kind != Cell::ReplVector) cell_to_replacement(repl);
}

// A copy of the target's value that holds a string.
void copy_target_text(Cell* copy, const Cell* target) {
    if (target == record_cell) record_ready();
    cell_copy(copy, target);
    if (!cell_has_string(copy)) cell_to_string(copy);
}

// A sub or gsub call: its arguments in their matching forms, and a copy of the target's value
// as a string, which is what is searched. The copy is made first and given back as the call
// ends, also when the run ends inside it (a bad expression, a store into NF, FS or RS that
// fails).
struct SubCall {
    Cell* re;
    Cell* repl;
    Cell* target;
    Cell copy;
    SubCall() = default;
    SubCall(const SubCall&) = delete;
    SubCall& operator=(const SubCall&) = delete;
    ~SubCall() { string_release(copy.str); }
};

void open_sub_call(SubCall* call, Cell* sp) {
    call->re = sp - 2;
    call->repl = sp - 1;
    call->target = sp->cell;
    copy_target_text(&call->copy, call->target);
    prepare_sub_arguments(call->re, call->repl);
}

// Releases the replacement; the count of replacements is the call's result.
Cell* close_sub_call(SubCall* call, double replaced) {
    release_replacement(call->repl);
    set_number(call->re, replaced);
    return call->re;
}

// `text` becomes the target's value; the reference passed in is given back, also when the
// assignment ends the run (a negative NF, a bad FS or RS expression).
void store_into_target(Cell* target, SharedString* text) {
    struct Reference {
        SharedString* text;
        ~Reference() { string_release(text); }
    } given_back{text};
    Cell value{};
    value.kind = Cell::String;
    value.str = text;
    assign_maybe_field(target, &value);
}

inline SharedString* convert_case(Cell* sp, char from_lo, char from_hi, int shift) {
    need_text(sp);
    sp->kind = Cell::String;
    SharedString* s = sp->str;
    const char* p = s->chars();
    std::size_t n = s->len, i = 0;
    while (i < n && !(p[i] >= from_lo && p[i] <= from_hi)) ++i;
    if (i == n) return s;  // nothing to change: the same string serves
    SharedString* r = new_string_of_length(n);
    char* q = r->chars();
    std::memcpy(q, p, n);
    // Without a branch per byte, so that the compiler can convert many bytes at a time.
    const auto lo = static_cast<unsigned char>(from_lo);
    const auto span = static_cast<unsigned char>(from_hi - from_lo);
    const auto add = static_cast<unsigned char>(shift);
    for (; i < n; ++i) {
        auto c = static_cast<unsigned char>(q[i]);
        auto in_range = static_cast<unsigned char>(static_cast<unsigned char>(c - lo) <= span);
        q[i] = static_cast<char>(c + static_cast<unsigned char>(add * in_range));
    }
    string_release(s);
    return r;
}

// The length of $0, or of an argument that has no text yet.
[[gnu::noinline]] Cell* length_slow(Cell* sp) {
    if (entry_int(sp) == 0) {  // no argument: the length of $0
        std::size_t len;
        record_ready();
        if (cell_has_string(record_cell)) {
            len = record_cell->str->len;
        } else {
            Cell copy;
            cell_copy(&copy, record_cell);
            cell_to_string(&copy);
            len = copy.str->len;
            string_release(copy.str);
        }
        set_number(sp, static_cast<double>(len));
        return sp;
    }
    Cell* arg = sp - 1;
    cell_to_string(arg);
    std::size_t len = arg->str->len;
    string_release(arg->str);
    set_number(arg, static_cast<double>(len));
    return arg;
}

[[gnu::noinline]] Cell* free_and_return(SharedString* s, Cell* result) {
    string_free(s);
    return result;
}

}  // namespace

// A text argument, by far the commonest, calls nothing unless its string is freed.
Cell* bi_length(Cell* sp) {
    Cell* arg = sp - 1;
    if (entry_int(sp) == 0 || !cell_has_string(arg)) return length_slow(sp);
    SharedString* s = arg->str;
    set_number(arg, static_cast<double>(s->len));
    if (--s->ref_count == 0) return free_and_return(s, arg);
    return arg;
}

Cell* bi_index(Cell* sp) {
    Cell* s = sp - 1;
    need_text(s);
    need_text(sp);
    std::size_t position = 1;  // an empty key is found at once
    if (sp->str->len != 0) {
        const char* found = find_key(s->str->chars(), s->str->len, sp->str->chars(), sp->str->len);
        position = found ? static_cast<std::size_t>(found - s->str->chars()) + 1 : 0;
    }
    string_release(s->str);
    string_release(sp->str);
    set_number(s, static_cast<double>(position));
    return s;
}

namespace {

// The 0-based start and the count of the bytes that substr takes from a text of `length`
// bytes, for the position m and the count n; the count is 0 or less when it takes none, and
// otherwise both are whole numbers within the text. NaN counts as 0; a count of +infinity
// (also the count of the two-argument form) takes the rest of the text whatever m is.
//
// The arithmetic is exact where it matters. After truncation m and n are integers. m - 1 is
// taken only when m lies in the text. m + n - 1, taken when m < 1, is exact when m and n are
// both within 2^53 or within a factor of 2 of each other; in every other case it lies at least
// 2^52 from 0, far past any text, on the side its exact value lies.
void substr_span(double m, double n, double length, double* start, double* count) {
    m = std::isnan(m) ? 0 : std::trunc(m);
    n = std::isnan(n) ? 0 : std::trunc(n);
    if (m >= 1) {
        // Positions from m on: none when m is past the end (m may be +infinity).
        *start = m > length ? length : m - 1;
        double rest = length - *start;
        *count = n < rest ? n : rest;
        return;
    }
    // The count is shortened by the distance of m below 1 (m may be -infinity).
    *start = 0;
    double c = n == INFINITY ? length : n + m - 1;
    *count = c < length ? c : length;
}

}  // namespace

Cell* bi_substr(Cell* sp) {
    int args = entry_int(sp);
    Cell* s = sp - args;
    Cell* m = s + 1;
    need_text(s);
    s->kind = Cell::String;
    long length = static_cast<long>(s->str->len);
    if (length == 0) {
        cell_release(m);
        if (args == 3) cell_release(m + 1);
        return s;
    }
    // The position m and the count n are truncated toward zero; the characters taken are those
    // of positions m .. m + n - 1 that lie in 1 .. length. Worked out with the whole values,
    // in doubles: see substr_span.
    double start;
    double count;
    if (args == 2) {
        cell_to_number(m);
        substr_span(m->number, INFINITY, static_cast<double>(length), &start, &count);
    } else {
        Cell* n = m + 1;
        if (m->kind != Cell::Number || n->kind != Cell::Number) cell_pair_to_number(m);
        substr_span(m->number, n->number, static_cast<double>(length), &start, &count);
    }
    SharedString* result = count > 0
                               ? new_string_from(s->str->chars() + static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(count))
                               : empty_string();
    string_release(s->str);
    s->str = result;
    return s;
}

Cell* bi_match(Cell* sp) {
    Cell* s = sp - 1;
    if (sp->kind != Cell::Regex) cell_to_regex(sp);
    if (s->kind < Cell::String) cell_to_string(s);
    Cell* rstart = &values_state.builtin_cells[BV_RSTART];
    Cell* rlength = &values_state.builtin_cells[BV_RLENGTH];
    cell_release(rstart);
    cell_release(rlength);
    std::size_t len;
    const char* text = s->str->chars();
    const char* found = REmatch(text, s->str->len, static_cast<const ReMachine*>(sp->ptr), &len);
    if (found) {
        set_number(rstart, static_cast<double>(found - text) + 1);
        set_number(rlength, static_cast<double>(len));
    } else {
        set_number(rstart, 0);
        set_number(rlength, -1);
    }
    string_release(s->str);
    set_number(s, rstart->number);
    return s;
}

Cell* bi_sub(Cell* sp) {
    SubCall call;
    open_sub_call(&call, sp);
    Cell* repl = call.repl;
    Cell* target = call.target;
    const Cell& copy = call.copy;
    const char* text = copy.str->chars();
    std::size_t text_len = copy.str->len;
    std::size_t len;
    const char* found = REmatch(text, text_len, static_cast<const ReMachine*>(call.re->ptr), &len);
    int replaced = 0;
    if (found) {
        std::size_t before = static_cast<std::size_t>(found - text);
        std::size_t after = text_len - before - len;
        SharedString* result = new_string_of_length(before + replacement_length(repl, len) + after);
        char* out = result->chars();
        copy_short(out, text, before);
        out = put_replacement(out + before, repl, found, len);
        copy_short(out, found + len, after);
        store_into_target(target, result);
        replaced = 1;
    }
    return close_sub_call(&call, replaced);
}

Cell* bi_gsub(Cell* sp) {
    SubCall call;
    open_sub_call(&call, sp);
    Cell* repl = call.repl;
    Cell* target = call.target;
    const Cell& copy = call.copy;
    const char* text = copy.str->chars();
    const char* end = text + copy.str->len;
    const auto* machine = static_cast<const ReMachine*>(call.re->ptr);

    // The result is written through `dst`; `limit` is the end of the work area.
    Scratch* out = &builtins_state.gsub_text;
    char* dst = out->data;
    char* limit = out->data + out->cap;
    auto room = [&](std::size_t need) {
        if (static_cast<std::size_t>(limit - dst) < need) {
            out->len = static_cast<std::size_t>(dst - out->data);
            // A result that would pass the largest string ends the run before the work area
            // grows for it.
            out->reserve(length_sum(out->len, need) - out->len);
            dst = out->data + out->len;
            limit = out->data + out->cap;
        }
    };
    const bool plain = repl->kind == Cell::Repl;  // no "&": the same text for every match
    const char* plain_text = plain ? repl->str->chars() : nullptr;
    const std::size_t plain_len = plain ? repl->str->len : 0;

    long replaced = 0;
    const char* position = text;
    bool empty_match_allowed = true;
    for (;;) {
        // "^" anchors at the start of the whole target only, not where a search resumes. The
        // later searches go on with what the earlier ones learned about the text.
        std::size_t len;
        const char* found = position == text ? REmatch_from(text, position, end, machine, &len)
                                             : REmatch_next(text, position, end, machine, &len);
        if (!found) break;
        if (empty_match_allowed || len != 0 || found != position) {
            ++replaced;
            auto before = static_cast<std::size_t>(found - position);
            room(before + (plain ? plain_len : replacement_length(repl, len)));
            copy_short(dst, position, before);
            dst += before;
            if (plain) {
                copy_short(dst, plain_text, plain_len);
                dst += plain_len;
            } else {
                dst = put_replacement(dst, repl, found, len);
            }
            position = found + len;
            if (found == end) break;  // a match at the end: nothing is left to search
            empty_match_allowed = false;
        } else {
            // An empty match right after the previous match: step over one character.
            if (position == end) break;
            room(1);
            *dst++ = *position++;
            empty_match_allowed = true;
        }
    }
    if (replaced > 0) {
        auto rest = static_cast<std::size_t>(end - position);  // unsearched: copied unchanged
        room(rest);
        copy_short(dst, position, rest);
        dst += rest;
        auto n = static_cast<std::size_t>(dst - out->data);
        store_into_target(target, n ? new_string_from(out->data, n) : empty_string());
    }
    return close_sub_call(&call, static_cast<double>(replaced));
}

Cell* bi_toupper(Cell* sp) {
    sp->str = convert_case(sp, 'a', 'z', 'A' - 'a');
    return sp;
}

Cell* bi_tolower(Cell* sp) {
    sp->str = convert_case(sp, 'A', 'Z', 'a' - 'A');
    return sp;
}
