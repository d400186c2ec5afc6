// The parser's entry point, the reset of the translation and the syntax-error report.
// Covered by the e2e cases translate-*.t and tests/unit/translation_test.cpp.
#pragma once

// Translates the whole program. Afterwards the translator's scratch storage is handed to the
// allocator and the calls still waiting for their check are checked. Returns 0 when the program
// was accepted (compile errors may still have been counted), 1 when the parser gave up.
int parse_program();

// Gives back everything the translation holds (the token and program text, the program file,
// the stacks of one-pass translation, code left unfinished with the constants in it, the calls
// still waiting for their check) and returns the translator to its start-up state, so that
// another program can be translated. What translation made stays: the program's blocks and
// functions (execute/program.h) and the names (values/symbol_table.h) have owners of their own.
void translation_reset();

// Reports a syntax error chosen from the scanner's current token (the parser's own message text
// is ignored); counted as a compile error, the fifth ends the run.
void report_syntax_error(const char* message);

// "unexpected character ..." for the character c (0 to 255), a compile error.
void report_unexpected_character(int c);

// An unexpected character that error recovery throws away is an error of its own, reported
// and counted as any other: a program text of nothing but such characters (-f /dev/zero) ends
// at the error limit instead of being read forever. The one the syntax error was reported at
// is not reported again.
void discard_unexpected_character(int c);
