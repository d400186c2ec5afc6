// The value cell and its conversions.
//
// Every value vole handles is a Cell: variables, fields, array elements, constants and the
// entries of the evaluation stack. Text lives in SharedStrings, so copying a cell never copies
// text. Kinds Uninit..MaybeStrNum are value kinds; the others only appear in constant cells,
// the field-separator cell and as arguments of split, sub, gsub and match.
// Covered by tests/unit/values_test.cpp.
#pragma once

#include <cstdint>

#include "values/memory.h"

struct Cell {
    // The numbering is part of the design: kinds >= String (and <= MaybeStrNum) hold a string.
    enum Kind : uint16_t {
        Uninit = 0,       // never assigned: reads as "" and 0
        Number = 1,       // number
        String = 2,       // str
        StrNum = 3,       // str (text from input) and number (its value)
        MaybeStrNum = 4,  // str from outside the program, not yet examined for numeric look
        Regex = 5,        // ptr: a ReMachine owned by the regex cache
        SpaceSplit = 6,   // split on runs of blanks
        NullSplit = 7,    // the empty separator
        Repl = 8,         // str: replacement text without "&"
        ReplVector = 9,   // ptr: piece_count SharedString pointers, null for the matched text
    };

    uint16_t kind;
    uint16_t piece_count;
    union {
        SharedString* str;
        void* ptr;
        Cell* cell;
    };
    double number;
};

inline bool cell_has_string(const Cell* c) {
    return c->kind >= Cell::String && c->kind <= Cell::MaybeStrNum;
}

// The evaluation stack holds cells that are not values too (execute/interp.h). The routines of
// the built-in functions and of the output statements, which live in several folders, take the
// top of the stack and return the new top; a raw integer entry (an argument count, a
// redirection kind) holds its integer in the kind field.
using BuiltinRoutine = Cell* (*)(Cell* sp);
inline int entry_int(const Cell* c) {
    return static_cast<int16_t>(c->kind);
}
inline void set_entry_int(Cell* c, int v) {
    c->kind = static_cast<uint16_t>(static_cast<int16_t>(v));
}

// Makes `dst` a copy of `src`; the previous content of `dst` is not released.
Cell* cell_copy_slow(Cell* dst, const Cell* src);
inline Cell* cell_copy(Cell* dst, const Cell* src) {
    switch (src->kind) {
        case Cell::Uninit: dst->kind = Cell::Uninit; return dst;
        case Cell::Number:
            dst->kind = Cell::Number;
            dst->number = src->number;
            return dst;
        case Cell::String:
        case Cell::MaybeStrNum:
            dst->kind = src->kind;
            dst->str = string_ref(src->str);
            return dst;
        case Cell::StrNum:
            dst->kind = Cell::StrNum;
            dst->str = string_ref(src->str);
            dst->number = src->number;
            return dst;
        default: return cell_copy_slow(dst, src);
    }
}

// Drops what a value cell holds; the kind is left as it was.
inline void cell_release(Cell* c) {
    if (cell_has_string(c)) string_release(c->str);
}

void cell_to_number_slow(Cell* c);
inline void cell_to_number(Cell* c) {
    if (c->kind != Cell::Number) cell_to_number_slow(c);
}
inline void cell_pair_to_number(Cell* pair) {
    cell_to_number(pair);
    cell_to_number(pair + 1);
}

void cell_to_string_slow(Cell* c);
inline void cell_to_string(Cell* c) {
    if (c->kind != Cell::String) cell_to_string_slow(c);
}

// MaybeStrNum -> String or StrNum.
void cell_check_strnum(Cell* c);

// Truth value of a value cell.
bool cell_test(Cell* c);

// Orders pair[0] against pair[1]. Afterwards neither cell holds a string reference.
int cell_compare(Cell* pair);

// The conversions to matching forms (cell_to_regex, cell_to_separator, cell_to_replacement)
// are the regex caches' (regex/cache.h).

// Text to number as AWK reads it: optional blanks, sign, digits with an optional point, optional
// exponent. No hexadecimal, "inf" or "nan". `end` receives where reading stopped (the start when
// there is no number). `overflow` is set when the value is out of range and not an underflow.
double text_to_number(const char* text, const char** end, bool* overflow);

// Formats a number with a user format (CONVFMT, OFMT) as printf would, safely: the first
// conversion takes the number (converted to an integer for integer conversions); a format
// without a usable conversion is copied as text. Returns a new string.
// A format the formatter refuses (a width or precision beyond its range) ends the run.
SharedString* format_number(const char* fmt, double d);
// As format_number, but null when the formatter refuses the format.
SharedString* try_format_number(const char* fmt, double d);

// Number to text: an integral number of magnitude up to 2^63 as its integer text, every other
// number with `fmt`.
SharedString* number_to_string(double d, const char* fmt);

// The two forms of number-to-text that need no new string, shared by the conversion above,
// print, printf, array subscripts and concatenation.
//
// The decimal text of the integer v ("%d"), written so that it ends just before `end`; returns
// where it begins. It needs int_text_room bytes before `end` (a sign and 19 digits).
inline constexpr int int_text_room = 20;
inline char* int_text(char* end, int64_t v) {
    uint64_t u = v < 0 ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    char* p = end;
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
    return p;
}
// The same for a number that d_prints_as_integer accepts. 2^63, the one such number that does
// not fit int64_t, has the digits of INT64_MIN, which int_text writes after a minus sign.
inline char* integer_text(char* end, double d) {
    if (d < 0x1p63) return int_text(end, static_cast<int64_t>(d));
    return int_text(end, INT64_MIN) + 1;
}
// integer_text as a NUL-terminated text in buf, for the writers that take one.
inline const char* integer_c_text(char (&buf)[int_text_room + 1], double d) {
    buf[int_text_room] = 0;
    return integer_text(buf + int_text_room, d);
}
// True for "%.6g", the default of CONVFMT and OFMT: a number is formatted with it directly,
// without the checks that a format the user chose needs.
inline bool is_default_format(const char* f) {
    return f[0] == '%' && f[1] == '.' && f[2] == '6' && f[3] == 'g' && f[4] == 0;
}
