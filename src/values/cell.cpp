// Cell conversions, truth and comparison; see cell.h.
#include "values/cell.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "values/char_class.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/integer_format.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Reads the longest decimal prefix, so "12abc" gives 12 with *end at the 'a'. The overflow flag
// can only be raised on the strtod path, since 15 digits without an exponent cannot exceed a
// double.
double text_to_number(const char* text, const char** end, bool* overflow) {
    *overflow = false;
    const char* p = text;
    // strtod's white space: blank, tab, newline, vertical tab, form feed, carriage return.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    // One pass reads the decimal form and, on the way, its digits as an integer. With at most 15
    // digits and no exponent that integer is exact as a double, and dividing it by an exact
    // power of ten rounds once: the correctly rounded value strtod would give.
    const char* q = p;
    bool neg = false;
    if (*q == '+' || *q == '-') neg = *q++ == '-';
    uint64_t m = 0;
    int digits = 0;
    const char* r = q;
    for (; is_digit(*r); ++r) {
        // Nineteen digits keep m below 10^19, which fits in 64 bits. Later digits are still
        // counted, so the length test below rejects the truncated m.
        if (digits < 19) m = m * 10 + static_cast<unsigned>(*r - '0');
        ++digits;
    }
    int frac = 0;
    if (*r == '.') {
        ++r;
        for (; is_digit(*r); ++r) {
            if (digits < 19) m = m * 10 + static_cast<unsigned>(*r - '0');
            ++digits;
            ++frac;
        }
    }
    // Text such as "", "+" or "." has no digits. *end goes back to the very start, before any
    // skipped white space, which tells the caller that nothing was read.
    if (digits == 0) {
        *end = text;
        return 0.0;
    }
    const char* stop = r;
    bool exponent = false;
    // An exponent counts only if it has a digit: "1e+" stops before the 'e' and reads as 1.
    if (*r == 'e' || *r == 'E') {
        const char* e = r + 1;
        if (*e == '+' || *e == '-') ++e;
        if (is_digit(*e)) {
            while (is_digit(*e)) ++e;
            stop = e;
            exponent = true;
        }
    }
    *end = stop;
    // For "-12.50", m is 1250 and frac is 2, so 1250 / 100 gives 12.5 and the sign makes it -12.5.
    // Because frac never exceeds digits, the index stays within the table.
    if (!exponent && digits <= 15) {
        static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        double v = static_cast<double>(m);
        if (frac > 0) v /= powers[frac];
        return neg ? -v : v;
    }
    // Only the decimal prefix may be converted: strtod alone would also read "0x1A" as
    // hexadecimal. That happens only when the prefix is a lone 0 followed by x, which reads as 0;
    // the fast path above has already taken that case.
    errno = 0;
    double v = std::strtod(p, nullptr);
    // strtod may also set ERANGE for results too small to represent, so the infinity test
    // separates overflow from underflow.
    if (errno == ERANGE && v != 0.0 && std::isinf(v)) *overflow = true;
    return v;
}

namespace {

// A width or precision written in a user format; false when it is beyond the formatter's int.
bool written_number(const char*& q, int* out) {
    long v = 0;
    while (is_digit(*q)) {
        if (v <= 2147483647L) v = v * 10 + (*q - '0');
        ++q;
    }
    *out = static_cast<int>(v);
    return v <= 2147483647L;
}

// The text of the integer conversion that opens at `percent` (its "%") in a user format, for the
// number d, into `out`; false when its width or precision is beyond the formatter's range.
bool user_integer_text(const char* percent, double d, std::string* out) {
    IntegerConversion s{};
    s.width = s.precision = -1;
    const char* q = read_flags(percent + 1, &s);
    if (is_digit(*q) && !written_number(q, &s.width)) return false;
    if (*q == '.') {
        ++q;
        if (!written_number(q, &s.precision)) return false;
    }
    while (*q == 'h' || *q == 'l' || *q == 'L' || *q == 'q' || *q == 'j' || *q == 'z') ++q;
    s.conv = *q;
    IntegerText t;
    integer_text(d, s, &t);
    out->clear();
    if (!s.minus) out->append(static_cast<std::size_t>(t.blanks), ' ');
    out->append(t.lead, to_size(t.lead_len));
    out->append(static_cast<std::size_t>(t.zeros), '0');
    out->append(t.digits, to_size(t.digits_len));
    if (s.minus) out->append(static_cast<std::size_t>(t.blanks), ' ');
    return true;
}

}  // namespace

SharedString* try_format_number(const char* fmt, double d) {
    // Find the first conversion and check what it takes; copy "%%" as it is.
    const char* p = fmt;
    const char* conv = nullptr;
    char type = 0;
    while (*p) {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0", *q)) ++q;
        while (is_digit(*q)) ++q;
        if (*q == '.') {
            ++q;
            while (is_digit(*q)) ++q;
        }
        while (*q == 'h' || *q == 'l' || *q == 'L' || *q == 'q' || *q == 'j' || *q == 'z') ++q;
        if (*q && std::strchr("eEfFgGaAdiouxXc", *q)) {
            conv = p;
            type = *q;
            p = q + 1;
            break;
        }
        // Not a conversion this routine can hand a number to: it is written as text.
        p = q;
    }
    // An integer conversion is made here, with the number's 64-bit value as printf takes it,
    // and handed to the formatter as text by "%s".
    const bool integral = type != 0 && std::strchr("diouxX", type) != nullptr;
    std::string integer;
    if (integral && !user_integer_text(conv, d, &integer)) return nullptr;
    // Rebuild a format with exactly one safe conversion; every other '%' becomes "%%".
    std::size_t n = std::strlen(fmt);
    char small[256];
    char* safe_fmt =
        n * 2 + 8 <= sizeof small ? small : static_cast<char*>(system_alloc(n * 2 + 8));
    char* w = safe_fmt;
    for (const char* s = fmt; *s;) {
        if (conv && s == conv) {
            const char* head = ++s;  // flags, width and precision
            while (*s && std::strchr("-+ #0", *s)) ++s;
            while (is_digit(*s)) ++s;
            if (*s == '.') {
                ++s;
                while (is_digit(*s)) ++s;
            }
            const char* head_end = s;
            while (*s == 'h' || *s == 'l' || *s == 'L' || *s == 'q' || *s == 'j' || *s == 'z') ++s;
            *w++ = '%';
            if (integral) {
                // The flags, width and precision are in the text already.
                *w++ = 's';
            } else {
                auto head_len = static_cast<std::size_t>(head_end - head);
                std::memcpy(w, head, head_len);
                w += head_len;
                *w++ = *s;
            }
            ++s;
            continue;
        }
        if (*s == '%') {
            if (s[1] == '%') {
                *w++ = *s++;
                *w++ = *s++;
                continue;
            }
            *w++ = '%';
        }
        *w++ = *s++;
    }
    *w = 0;
    // Formats into `out` (at most `cap` bytes) and returns the full length, as snprintf does.
    auto format = [&](char* out, std::size_t cap) {
        if (integral) return std::snprintf(out, cap, safe_fmt, integer.c_str());
        switch (type) {
            case 'c': return std::snprintf(out, cap, safe_fmt, d_low_byte(d));
            case 0: return std::snprintf(out, cap, safe_fmt, 0);
            default: return std::snprintf(out, cap, safe_fmt, d);
        }
    };
    char buf[512];
    int len = format(buf, sizeof buf);
    SharedString* out;
    if (len < 0) {
        // The formatter refuses widths and precisions beyond its range.
        out = nullptr;
    } else if (static_cast<std::size_t>(len) < sizeof buf) {
        out = new_string_from(buf, static_cast<std::size_t>(len));
    } else {
        out = new_string_of_length(static_cast<std::size_t>(len));
        format(out->chars(), static_cast<std::size_t>(len) + 1);
    }
    if (safe_fmt != small) std::free(safe_fmt);
    return out;
}

SharedString* format_number(const char* fmt, double d) {
    SharedString* out = try_format_number(fmt, d);
    if (!out) report_runtime_error("cannot format a number with \"%s\"", fmt);
    return out;
}

SharedString* number_to_string(double d, const char* fmt) {
    if (d_prints_as_integer(d)) {
        char buf[int_text_room];
        char* end = buf + sizeof buf;
        char* p = integer_text(end, d);
        return new_string_from(p, static_cast<std::size_t>(end - p));
    }
    if (is_default_format(fmt)) {
        char buf[32];
        int n = std::snprintf(buf, sizeof buf, "%.6g", d);
        return new_string_from(buf, static_cast<std::size_t>(n));
    }
    return format_number(fmt, d);
}

// Overwrites dst without releasing what it held, so the caller must have dealt with any old
// reference. Kinds not listed here are an internal error.
Cell* cell_copy_slow(Cell* dst, const Cell* src) {
    switch (src->kind) {
        case Cell::SpaceSplit:
        case Cell::NullSplit: dst->kind = src->kind; return dst;
        case Cell::Repl:
            dst->kind = Cell::Repl;
            dst->str = string_ref(src->str);
            return dst;
        case Cell::Regex:
            dst->kind = Cell::Regex;
            // The pointer is shared and no reference is counted, unlike the string cases.
            dst->ptr = src->ptr;
            return dst;
        // The copy gets its own pointer table but shares the piece strings, taking one reference
        // for each. Null pieces stay null.
        case Cell::ReplVector: {
            dst->kind = Cell::ReplVector;
            dst->piece_count = src->piece_count;
            auto** from = static_cast<SharedString**>(src->ptr);
            auto** to = static_cast<SharedString**>(
                block_alloc(bytes_to_units(sizeof(SharedString*) * src->piece_count)));
            for (unsigned i = 0; i < src->piece_count; ++i)
                to[i] = from[i] ? string_ref(from[i]) : nullptr;
            dst->ptr = to;
            return dst;
        }
        default: report_internal_error("bad cell passed to cellcpy()");
    }
}

// Converts in place and drops the cell's string reference. The release comes after parsing and the
// overflow report, since both still read the text.
void cell_to_number_slow(Cell* c) {
    switch (c->kind) {
        case Cell::Uninit: c->number = 0; break;
        case Cell::Number: return;
        case Cell::String:
        case Cell::MaybeStrNum: {
            const char* end;
            bool overflow;
            double v = text_to_number(c->str->chars(), &end, &overflow);
            if (overflow) report_runtime_error("overflow converting %s to double", c->str->chars());
            string_release(c->str);
            c->number = v;
            break;
        }
        // A StrNum already carries its number beside the text, so only the text is let go.
        case Cell::StrNum: string_release(c->str); break;
        default: report_internal_error("cast on bad type");
    }
    c->kind = Cell::Number;
}

// Converts in place. The two numeric-string kinds already own their text, so only the kind changes
// and the reference carries over.
void cell_to_string_slow(Cell* c) {
    switch (c->kind) {
        case Cell::Uninit: c->str = empty_string(); break;
        case Cell::Number:
            c->str = number_to_string(c->number, values_state.convfmt_cell
                                                     ? values_state.convfmt_cell->str->chars()
                                                     : "%.6g");
            break;
        case Cell::String: return;
        case Cell::StrNum:
        case Cell::MaybeStrNum: break;
        default: report_internal_error("bad type on cast");
    }
    c->kind = Cell::String;
}

// Decides whether a text looks like a number as a whole, leaving the cell as StrNum or String. "
// 12 " becomes StrNum 12, while "1x2" stays String because parsing stops at the 'x'. The text
// itself is not altered.
void cell_check_strnum(Cell* c) {
    c->kind = Cell::String;
    const char* s = c->str->chars();
    const char* e = s + c->str->len;
    while (s < e && is_blank(static_cast<unsigned char>(*s))) ++s;
    // Besides settling empty and blank text, this guarantees a non-blank character at s, which
    // stops the backward loop below.
    if (s == e) return;
    while (is_blank(static_cast<unsigned char>(e[-1]))) --e;
    char last = e[-1];
    // A cheap filter ahead of parsing: a complete decimal number ends in a digit or a point, as in
    // "1e5" or "5.".
    if (!is_digit(last) && last != '.') return;
    char first = *s;
    if (!is_digit(first) && first != '+' && first != '-' && first != '.') return;
    const char* stop;
    bool overflow;
    double v = text_to_number(s, &stop, &overflow);
    if (overflow) report_runtime_error("overflow converting %s to double", s);
    c->number = v;
    // e excludes trailing blanks, so reaching it means that the whole text was used. For a lone
    // ".", stop is still s and the cell stays String.
    if (stop >= e) c->kind = Cell::StrNum;
}

bool cell_test(Cell* c) {
    switch (c->kind) {
        case Cell::Uninit: return false;
        case Cell::Number:
        case Cell::StrNum: return c->number != 0.0;
        case Cell::String: return c->str->len != 0;
        // The check leaves String or StrNum, so the recursion goes one level deep. A MaybeStrNum
        // "0" is therefore false, while a String "0" is true.
        case Cell::MaybeStrNum: cell_check_strnum(c); return cell_test(c);
        default: report_internal_error("bad cell type in call to test");
    }
}

namespace {

// If either value is NaN, both tests fail and the result is 0, the same as for equal numbers.
inline int compare_numbers(double a, double b) {
    return a > b ? 1 : a < b ? -1 : 0;
}

// One bit per kind makes the sum of two codes name an unordered pair. Bits 1 and 2 give 3 in
// either order, while equal kinds give 2 or 4, so no two pairs collide.
constexpr unsigned code(unsigned kind) {
    return 1u << kind;
}
constexpr unsigned U = code(Cell::Uninit), N = code(Cell::Number), S = code(Cell::String),
                   SN = code(Cell::StrNum);

}  // namespace

// Compares two adjacent cells, converting them in place until their kinds match a final case. Only
// the sign of the result has meaning, as memcmp may return any magnitude.
int cell_compare(Cell* pair) {
    Cell* a = pair;
    Cell* b = pair + 1;
    for (;;) {
        // Relies on the comparable kinds coming first in the enum, with MaybeStrNum as the last of
        // them.
        if (a->kind > Cell::MaybeStrNum || b->kind > Cell::MaybeStrNum)
            report_internal_error("bad cell type passed to compare");
        if (a->kind == Cell::MaybeStrNum || b->kind == Cell::MaybeStrNum) {
            if (a->kind == Cell::MaybeStrNum) cell_check_strnum(a);
            if (b->kind == Cell::MaybeStrNum) cell_check_strnum(b);
            continue;
        }
        unsigned sum = code(a->kind) + code(b->kind);
        switch (sum) {
            case U + U: return 0;
            case N + N: return compare_numbers(a->number, b->number);
            case U + SN:
            case N + SN:
            case SN + SN:
            case U + N: cell_pair_to_number(pair); return compare_numbers(a->number, b->number);
            case S + S: {
                // Byte by byte as unsigned values over the whole of both texts, NUL bytes
                // included: at the end of the shorter one, it is the lesser.
                const SharedString* x = a->str;
                const SharedString* y = b->str;
                int r = std::memcmp(x->chars(), y->chars(), x->len < y->len ? x->len : y->len);
                // On a common prefix the length decides: "ab" against "abc" gives -1.
                if (r == 0) r = x->len < y->len ? -1 : x->len > y->len ? 1 : 0;
                string_release(a->str);
                string_release(b->str);
                // Both references are gone, so the cells must stop being String, or a later
                // release would drop them twice.
                a->kind = b->kind = Cell::Uninit;
                return r;
            }
            case S + U:
            case S + N:
            case S + SN: {
                Cell* s = a->kind == Cell::String ? a : b;
                Cell* other = s == a ? b : a;
                cell_check_strnum(s);
                // A text that stays String, such as "abc" against 5, forces the other cell to
                // text, so the next pass ends in the S + S case.
                if (s->kind != Cell::StrNum) cell_to_string(other);
                continue;
            }
            default: report_internal_error("bad cell type passed to compare");
        }
    }
}
