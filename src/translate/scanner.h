// The scanner: program text to tokens, one token per call.
//
// The program comes from the command-line text or from the -f files, read in blocks, one file
// after the other (line numbers restart with each file). Besides cutting tokens, the scanner
// keeps the little context AWK's lexical ambiguities need: whether "/" starts a regular
// expression, whether ">" and "|" are output redirections (print_context, outside
// parentheses), whether "<" reads a file (getline_context), and where a statement ends right
// before a "}" without a terminator (the implicit ";").
// Covered by tests/unit/scanner_test.cpp and the e2e cases scanner-*.t.
#pragma once

#include <cstddef>

#include "values/diagnostics.h"

// The token returned last (-1 at start). After an implicit ";" before a "}" it holds
// T_IMPLICIT_SEMI although T_SEMICOLON was returned.
extern int last_token;
// The line being read; values_state.diagnostics.token_line (values/state.h) is
// its value when the current token began.
extern unsigned line_number;
// The text of the last name, number, string or regular expression, or of the operators "++",
// "--", "~", "!~" and the redirections ">", ">>", "|". NUL-terminated; grows as needed.
extern char* token_text;
// The character of the last T_UNEXPECTED token (0 to 255).
extern int unexpected_char;
// Open "{" and "(" (never negative). Cleared after a missing ")" or "}" has been reported.
extern int brace_depth;
extern int paren_depth;
// Set by the parser after print/printf and getline; cleared by the scanner when it uses them
// and by the parser at the end of each statement.
extern bool print_context;
extern bool getline_context;

// Program files named by -f, in order; empty for a command-line program.
extern const char** program_files;
extern std::size_t program_file_count;

// Starts on the command-line program `text`, or, when `text` is null, on the program files. An
// empty program reports "no program" and ends the run.
void scanner_start(const char* text);

// The next token code; its value goes into yylval (for T_NUMBER a number constant of the
// program, execute/program.h). Sets last_token and values_state.diagnostics.token_line.
int next_token();

// Skips blanks, line feeds (counting them) and comments: a line break may follow the ")" of if,
// while and for, the words else and do, and a function's parameter list.
void scanner_skip_layout();

// After translation: releases the program text and sets the blanks for the run.
void scanner_close();
