// The regular-expression engine: compiler and matchers.
//
// Self-contained: it works on zero-terminated byte strings and hands out plain machines; it
// knows nothing of cells (the caches in cache.h do). A subject or an expression text ends at
// its first zero byte. Compiling goes through compile_regex (cache.h), which reports failures;
// REcompile itself only returns null and sets regex_state.compiler.error_code.
//
// Syntax: literals and escapes, ".", "[...]" classes, "^" and "$" anchors (operands wherever
// they stand), "*", "+", "?", "|" and parentheses. No intervals, no back-references.
// Matching: REtest answers whether the machine matches anywhere; REmatch finds the
// leftmost-longest match, and REmatch_from the same from a position inside a larger text. All
// are backtracking matchers sharing one run-time stack.
// Covered by tests/unit/regex_compile_test.cpp, regex_match_test.cpp (with a reference
// matcher over generated cases) and regex_cache_test.cpp.
#pragma once

#include <cstddef>

struct ReMachine;  // a compiled expression; layout in regex/machine.h

// Compiles `text`; null on a syntax error or exhausted resources, with
// regex_state.compiler.error_code set.
ReMachine* REcompile(const char* text);

// The texts of the compile error codes (index 0 is empty); the code of the last error is in
// regex_state (regex/state.h).
const char* regex_error_text(int code);

// True when `machine` matches somewhere in `subject`.
bool REtest(const char* subject, const ReMachine* machine);

// The leftmost-longest match of `machine` in `subject`: its start, or null; `*length` receives
// its length (0 when there is none).
const char* REmatch(const char* subject, const ReMachine* machine, std::size_t* length);

// REmatch for a search that starts at `from` inside the larger zero-terminated `text` (at most
// at its terminator), as the searches after the first of a global substitution do: the match
// is the leftmost-longest one from `from` on, where a start anchor matches only at the start
// of `text` itself. From a later position "^" never matches, so an expression anchored at the
// start is found once per text.
const char* REmatch_from(const char* text, const char* from, const ReMachine* machine,
                         std::size_t* length);

// First occurrence of the `length` bytes of `key` in the zero-terminated `subject`, or null.
// A key of length 0, or one holding a zero byte, is never found.
const char* find_key(const char* subject, const char* key, std::size_t length);

// A machine that is just a literal string (not anchored): gives the literal and its length.
bool plain_string_of(const ReMachine* machine, const char** literal, std::size_t* length);

// Writes "REcompile() - panic:  MESSAGE" to standard error and ends the process with 100.
[[noreturn]] void regex_panic(const char* message);
