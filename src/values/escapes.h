// The escape sequences of AWK text: \n, \t and the other letters, octal and hexadecimal codes.
//
// String constants of the program, the -F value and the values of command-line assignments
// (-v and the operands) are all read with them, during translation and while the program
// runs, so the routine sits in the bottom layer.
// Covered by tests/unit/scanner_test.cpp.
#pragma once

#include <cstddef>

// Rewrites the escape sequences of the `len` bytes at `text` in place and returns the new
// length, which is never greater; a zero byte is stored after the result, so the area needs
// room for one byte past `len`. Every byte is text,
// a NUL byte included, and "\0" yields one.
std::size_t process_escapes(char* text, std::size_t len);
