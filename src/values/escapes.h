// The escape sequences of AWK text: \n, \t and the other letters, octal and hexadecimal codes.
//
// String constants of the program, the -F value and the values of command-line assignments
// (-v and the operands) are all read with them, during translation and while the program
// runs, so the routine sits in the bottom layer.
// Covered by tests/unit/scanner_test.cpp.
#pragma once

// Rewrites escape sequences of a NUL-terminated text in place and returns it.
char* process_escapes(char* text);
