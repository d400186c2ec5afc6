// Checked conversions from doubles to integers, of counts to sizes, and the lengths of texts.
//
// Converting a double that is out of range (or NaN) straight to an integer type is undefined
// behaviour in C++, so every such conversion in vole goes through one of these helpers.
// Covered by tests/unit/values_test.cpp.
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "values/limits.h"

// Truncates toward zero and keeps the low 16 bits: 65537 gives 1, -70000.5 gives -4464. NaN
// and the infinities give 0. Only the exit status and srand's seed take a number so.
inline int16_t d_to_i16(double d) {
    // The common case first: in range, the conversion truncates toward zero by itself. NaN
    // fails both compares.
    if (d > -32769.0 && d < 32768.0) return static_cast<int16_t>(d);
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    if (t >= -32768.0 && t <= 32767.0) return static_cast<int16_t>(t);
    // fmod of an integral value by 65536 is exact; the result lies in (-65536, 65536).
    double m = std::fmod(t, 65536.0);
    if (m < 0) m += 65536.0;
    auto u = static_cast<uint32_t>(m);
    return static_cast<int16_t>(static_cast<uint16_t>(u));
}

// Truncates toward zero and clamps into [lo, hi]; NaN gives lo. For sizes and counts that must
// stay in range rather than wrap.
inline long d_to_clamped(double d, long lo, long hi) {
    if (std::isnan(d)) return lo;
    if (d <= static_cast<double>(lo)) return lo;
    if (d >= static_cast<double>(hi)) return hi;
    return static_cast<long>(d);
}

// True when d is integral and its magnitude is at most 2^53, so that every integer up to it
// is held exactly and the conversion to int64_t is defined. NaN fails the compares.
inline bool d_is_exact_integer(double d) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    return d >= -kExact && d <= kExact && static_cast<double>(static_cast<int64_t>(d)) == d;
}

// Truncates toward zero into int64_t: true, with the value in *out, when the truncated value
// fits; false for NaN, the infinities and every value beyond the 64-bit range. The one test
// is all the conversion needs: each double in [-2^63, 2^63) truncates to a value that fits.
inline bool d_to_i64(double d, int64_t* out) {
    if (!(d >= -0x1p63 && d < 0x1p63)) return false;
    *out = static_cast<int64_t>(d);
    return true;
}

// The low 8 bits of d truncated toward zero: the byte "%c" writes for a number. A finite
// double beyond the 64-bit range is a multiple of 2^11, so its low bits are 0; NaN and the
// infinities give 0 too.
inline int d_low_byte(double d) {
    int64_t v;
    return d_to_i64(d, &v) ? static_cast<int>(static_cast<uint64_t>(v) & 0xFF) : 0;
}

// True when d is integral and its magnitude is at most 2^63: the numbers that are written as
// their integer text ("%d") rather than through CONVFMT or OFMT. 2^63 itself is integral but
// does not fit int64_t; it is the only such value, so it is tested on its own.
inline bool d_prints_as_integer(double d) {
    if (d >= -0x1p63 && d < 0x1p63) return static_cast<double>(static_cast<int64_t>(d)) == d;
    return d == 0x1p63;
}

// A count, length or pointer distance that cannot be negative, as a size for the allocator and
// the byte routines. Saying so at each use keeps -Wsign-conversion meaningful elsewhere.
template <class T>
constexpr std::size_t to_size(T n) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    assert(n >= 0);
    return static_cast<std::size_t>(n);
}

// The length of a text being made. A string holds at most limits::largest_string bytes; a text
// that would be longer ends the run with "program limit exceeded: string length" (during the
// run, with the input position) instead of a length that wraps. Every length made by adding or
// multiplying other lengths goes through these.
[[noreturn]] void string_length_exceeded();
inline std::size_t checked_length(std::size_t n) {
    if (n > limits::largest_string) string_length_exceeded();
    return n;
}
inline std::size_t length_sum(std::size_t a, std::size_t b) {
    if (a > limits::largest_string || b > limits::largest_string - a) string_length_exceeded();
    return a + b;
}
// n pieces of `len` bytes each (a separator between fields, for instance).
inline std::size_t length_product(std::size_t n, std::size_t len) {
    if (len != 0 && n > limits::largest_string / len) string_length_exceeded();
    return n * len;
}
