// The integer conversions "%d %i %o %u %x %X" of a number, shared by printf and sprintf and by
// a CONVFMT or OFMT that asks for one.
//
// The value is the number truncated toward zero as a 64-bit integer: signed for d and i,
// unsigned for o, u, x and X, which take every value from -2^63 up to 2^64 - 1 (a negative one
// wraps as C converts it to unsigned: -1 gives 18446744073709551615). Nothing narrower is ever
// taken. Past those ranges:
//   - a finite number is written as its exact integer digits in the conversion's base (the
//     digits "%.0f" writes, for the decimal ones), after a minus sign when it is negative;
//   - NaN and the infinities are written as "nan", "-nan", "inf" and "-inf" ("NAN" and "INF"
//     for X), as "%f" writes them: padded with blanks to the width, the precision, "0" and "#"
//     not applying; "+" and " " apply to d and i, as they do for their numbers.
// Flags, width and precision act as C's printf makes them act on an integer: the precision is
// the least number of digits (0 writes no digit for the value 0), "0" fills with zeros to the
// width unless a precision or "-" is given, "#" makes octal begin with 0 and puts 0x or 0X
// before a hexadecimal value that is not 0, "+" and " " give d and i a sign.
// Covered by tests/unit/printf_test.cpp, against the platform's formatter.
#pragma once

#include <cstdint>

struct IntegerConversion {
    char conv;  // one of "diouxX"
    bool minus, plus, space, zero, alt;
    int width;      // -1: none
    int precision;  // -1: none
};

// Reads the printf flags "-+ #0" that begin at q into f, whose members minus, plus, space, alt
// and zero they set, and returns the first character after them. printf's format steps and a
// CONVFMT or OFMT with an integer conversion read their flags through this one loop.
template <class Flags>
const char* read_flags(const char* q, Flags* f) {
    for (;; ++q) {
        switch (*q) {
            case '-': f->minus = true; break;
            case '+': f->plus = true; break;
            case ' ': f->space = true; break;
            case '#': f->alt = true; break;
            case '0': f->zero = true; break;
            default: return q;
        }
    }
}

// A conversion's text in its parts, in the order written: `blanks` blanks (after the rest
// instead, with "-"), the lead (a sign, then 0x or 0X), `zeros` zeros, the digits.
struct IntegerText {
    char lead[4];
    int lead_len;
    int zeros;
    const char* digits;
    int digits_len;
    int blanks;
    // The longest digits: a double's integer value is below 2^1024, at most 342 octal digits.
    char room[352];
};

// integer_text for NaN, the infinities and the finite numbers past the 64-bit range.
void integer_text_wide(double d, const IntegerConversion& s, IntegerText* t);

// The lead, zeros and blanks around digits already in t, for a value that is `negative` and
// not 0 when `nonzero`.
inline void integer_layout(const IntegerConversion& s, bool negative, bool nonzero,
                           IntegerText* t) {
    int n = 0;
    if (negative)
        t->lead[n++] = '-';
    else if (s.conv == 'd' || s.conv == 'i') {
        if (s.plus)
            t->lead[n++] = '+';
        else if (s.space)
            t->lead[n++] = ' ';
    }
    if (s.alt && nonzero && (s.conv == 'x' || s.conv == 'X')) {
        t->lead[n++] = '0';
        t->lead[n++] = s.conv;
    }
    t->lead_len = n;
    long zeros = s.precision > t->digits_len ? s.precision - t->digits_len : 0;
    if (s.alt && s.conv == 'o' && zeros == 0 && (t->digits_len == 0 || t->digits[0] != '0'))
        zeros = 1;
    if (s.zero && !s.minus && s.precision < 0) {
        long fill = static_cast<long>(s.width) - n - t->digits_len;
        if (fill > zeros) zeros = fill;
    }
    t->zeros = static_cast<int>(zeros);
    long total = n + zeros + t->digits_len;
    t->blanks = s.width > total ? static_cast<int>(s.width - total) : 0;
}

// The text of the conversion `s` of the number d, into t.
inline void integer_text(double d, const IntegerConversion& s, IntegerText* t) {
    const bool is_signed = s.conv == 'd' || s.conv == 'i';
    uint64_t u;
    bool negative = false;
    if (d >= -0x1p63 && d < 0x1p63) {
        auto v = static_cast<int64_t>(d);
        negative = is_signed && v < 0;
        u = negative ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else if (!is_signed && d >= 0x1p63 && d < 0x1p64) {
        u = static_cast<uint64_t>(d);
    } else {
        integer_text_wide(d, s, t);
        return;
    }
    char* const end = t->room + sizeof t->room;
    char* p = end;
    const bool nonzero = u != 0;
    if (nonzero || s.precision != 0) {
        switch (s.conv) {
            case 'o':
                do {
                    *--p = static_cast<char>('0' + (u & 7));
                    u >>= 3;
                } while (u);
                break;
            case 'x':
            case 'X': {
                const char* digit_set = s.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
                do {
                    *--p = digit_set[u & 15];
                    u >>= 4;
                } while (u);
                break;
            }
            default:
                do {
                    *--p = static_cast<char>('0' + u % 10);
                    u /= 10;
                } while (u);
                break;
        }
    }
    t->digits = p;
    t->digits_len = static_cast<int>(end - p);
    integer_layout(s, negative, nonzero, t);
}
