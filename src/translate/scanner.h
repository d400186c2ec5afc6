// The scanner: program text to tokens, one token per call.
//
// The program comes from the command-line text or from the -f files, read in blocks, one file
// after the other (line numbers restart with each file). Besides cutting tokens, the scanner
// keeps the little context AWK's lexical ambiguities need: whether "/" starts a regular
// expression, whether ">" and "|" are output redirections (print_context, outside
// parentheses), whether "<" reads a file (getline_context), where a statement ends right
// before a "}" without a terminator (the implicit ";"), and whether the name length is called
// or stands alone for the length of $0 (the next character on its line, blanks aside, is "(" or
// not).
// Covered by tests/unit/scanner_test.cpp and the e2e cases scanner-*.t.
#pragma once

#include <cstddef>

#include "translate/translation.h"
#include "values/diagnostics.h"

// The scanner's state is its part of the translation (translation.h): the parser reads
// last_token, token_text, unexpected_char and the depths for its error messages, sets and
// clears print_context and getline_context, and start-up names the program files.

// Starts on the command-line program `text`, or, when `text` is null, on the program files. An
// empty program reports "no program" and ends the run.
void scanner_start(const char* text);

// The next token code; its value goes into yylval (for T_NUMBER a number constant of the
// program, execute/program.h). Sets last_token and values_state.diagnostics.token_line.
int next_token();

// A string or number constant of a token that the parser puts into code or throws away: from
// now on it is no longer the scanner's to give back. Returns it.
SharedString* parser_takes_string(SharedString* s);
double* parser_takes_number(double* d);

// Skips blanks, line feeds (counting them) and comments: a line break may follow the ")" of if,
// while and for, the words else and do, and a function's parameter list.
void scanner_skip_layout();

// After translation: releases the program text and sets the blanks for the run.
void scanner_close();

// Gives back the program text, closes the program file, frees the token text and gives back
// the constants still in the parser, leaving the scanner's part of the translation as at
// start-up (translation_reset).
void scanner_release();
