// The integer conversions of numbers past the 64-bit range; see integer_format.h.
#include "values/integer_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

void integer_text_wide(double d, const IntegerConversion& s, IntegerText* t) {
    char* const end = t->room + sizeof t->room;
    char* p = end;
    if (!std::isfinite(d)) {
        const bool upper = s.conv == 'X';
        const char* word = std::isnan(d) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        p -= 3;
        std::memcpy(p, word, 3);
        t->digits = p;
        t->digits_len = 3;
        // The sign and the width only, as "%f" writes these.
        IntegerConversion plain = s;
        plain.zero = plain.alt = false;
        plain.precision = -1;
        integer_layout(plain, std::signbit(d), true, t);
        return;
    }
    // Every finite double past the 64-bit range is an integer (its magnitude is at least 2^63,
    // far above 2^52), so no truncation is left to do.
    const double m = std::fabs(d);
    if (s.conv == 'o' || s.conv == 'x' || s.conv == 'X') {
        // m = f * 2^e with f in [0.5, 1): its 53 bits M times 2^k. In base 2^b (3 or 4 bits a
        // digit) that is M shifted by k mod b, then k div b zeros.
        int e;
        const double f = std::frexp(m, &e);
        auto mantissa = static_cast<uint64_t>(std::ldexp(f, 53));
        const int k = e - 53;
        const int bits = s.conv == 'o' ? 3 : 4;
        uint64_t v = mantissa << (k % bits);  // below 2^56
        for (int i = 0; i < k / bits; ++i) *--p = '0';
        const char* digit_set = s.conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        const unsigned mask = (1u << bits) - 1;
        do {
            *--p = digit_set[v & mask];
            v >>= bits;
        } while (v);
    } else {
        // The C library writes the exact decimal digits of an integral double.
        char digits[sizeof t->room];
        int n = std::snprintf(digits, sizeof digits, "%.0f", m);
        p -= n;
        std::memcpy(p, digits, static_cast<std::size_t>(n));
    }
    t->digits = p;
    t->digits_len = static_cast<int>(end - p);
    integer_layout(s, d < 0, true, t);
}
