// The parser's entry point and its syntax-error report.
// Covered by the e2e cases translate-*.t.
#pragma once

// Translates the whole program. Afterwards the translator's scratch storage is handed to the
// allocator and the calls still waiting for their check are checked. Returns 0 when the program
// was accepted (compile errors may still have been counted), 1 when the parser gave up.
int parse_program();

// Reports a syntax error chosen from the scanner's current token (the parser's own message text
// is ignored); counted as a compile error, the fifth ends the run.
void report_syntax_error(const char* message);
