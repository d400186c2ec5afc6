// print, printf and sprintf.
//
// The three statements are routines called by the interpreter with their arguments on the
// evaluation stack (see execute/interp.h): the arguments in source order, a raw integer count,
// and for a redirected print or printf two more entries on top: the file name and the
// redirection kind as a raw negative integer (-1 ">", -2 ">>", -3 "|").
//   bi_print, bi_printf remove all of their entries;
//   bi_sprintf leaves the result String where the format was.
// Covered by tests/unit/printf_test.cpp and the e2e cases print-*.t.
#pragma once

#include <cstddef>
#include <cstdio>

#include "values/cell.h"

Cell* bi_print(Cell* sp);
Cell* bi_printf(Cell* sp);
Cell* bi_sprintf(Cell* sp);

// Writes one value: nothing for Uninit; a number with "%d" when it is an integer of magnitude
// up to 2^63, otherwise with OFMT; a string's bytes, embedded NULs included.
void print_cell(const Cell* c, FILE* stream);

// Interprets the `format_len` bytes of `format` (followed by a zero byte) against `argc`
// arguments starting at `args`. With a stream, writes to it and returns null; with a null
// stream, collects into the sprintf buffer and returns a new string. Errors name the
// statement: "printf" with a stream, "sprintf" without. Arguments are converted in place (their
// strings stay theirs to release). NUL bytes of the format and of "%s" arguments are written
// as they are, and "%c" of code 0 writes one, to a stream and into a sprintf result alike.
// The integer conversions take the number's 64-bit value (values/integer_format.h), with "h",
// "l" or neither; "%c" of a number writes the low 8 bits of its truncated value; a "*" takes
// its argument's whole value.
SharedString* do_printf(FILE* stream, const char* format, std::size_t format_len, int argc,
                        Cell* args);

// The size of the sprintf buffer in use (the default, or a larger -W sprintf size).
std::size_t sprintf_buffer_size();

// -W sprintf=N: use a buffer of N bytes when N is larger than the default.
void set_sprintf_buffer_size(std::size_t bytes);

// The default sprintf buffer again, as at start-up.
void sprintf_buffer_reset();
