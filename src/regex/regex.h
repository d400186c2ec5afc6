// The regular-expression engine: compiler and matchers.
//
// Self-contained: it works on byte strings given as a pointer and a length and hands out plain
// machines; it knows nothing of cells (the caches in cache.h do). Every byte is data, the zero
// byte included, in subjects and in expression texts alike; nothing is read past a length.
// Compiling goes through compile_regex (cache.h), which reports failures; REcompile itself only
// returns null and sets regex_state.compiler.error_code.
//
// Syntax: literals and escapes, ".", "[...]" classes (with the C locale's named classes
// "[:alpha:]" and the like, "[=c=]" and "[.c.]"), "^" and "$" anchors (operands wherever they
// stand), "*", "+", "?", the intervals "{n}", "{n,}" and "{n,m}" (n <= m <= 255; any other "{"
// is literal), "|" and parentheses. No back-references.
// Matching: REtest answers whether the machine matches anywhere; REmatch finds the
// leftmost-longest match, and REmatch_from the same from a position inside a larger text. All
// are backtracking matchers sharing one run-time stack, which grows on demand; they fall back on
// following all paths at once when backtracking would cost more or the stack can grow no more.
// Covered by tests/unit/regex_compile_test.cpp, regex_match_test.cpp (with a reference
// matcher over generated cases) and regex_cache_test.cpp.
#pragma once

#include <cstddef>

struct ReMachine;  // a compiled expression; layout in regex/machine.h

// Compiles the `length` bytes of `text`; null on a syntax error or exhausted resources, with
// regex_state.compiler.error_code set.
ReMachine* REcompile(const char* text, std::size_t length);

// The texts of the compile error codes (index 0 is empty); the code of the last error is in
// regex_state (regex/state.h).
const char* regex_error_text(int code);

// True when `machine` matches somewhere in the `length` bytes of `subject`.
bool REtest(const char* subject, std::size_t length, const ReMachine* machine);

// The leftmost-longest match of `machine` in the `length` bytes of `subject`: its start, or
// null; `*match_length` receives its length (0 when there is none).
const char* REmatch(const char* subject, std::size_t length, const ReMachine* machine,
                    std::size_t* match_length);

// REmatch for a search of the bytes from `from` to `end`, as the searches after the first of a
// global substitution do: the match is the leftmost-longest one from `from` on, where a start
// anchor matches only if `from` is `text`, the start of the text being searched (pass any other
// position for "nowhere"). From a later position "^" never matches, so an expression anchored at
// the start is found once per text.
const char* REmatch_from(const char* text, const char* from, const char* end,
                         const ReMachine* machine, std::size_t* match_length);

// REmatch_from for the next search of the same text with the same machine, after an
// REmatch_from or REmatch_next of it, the text unchanged in between: what the earlier searches
// learned about where no candidate lies is used again, so that the searches of a global
// substitution or a split together cost time in proportion to the text. (After any other
// search in between it is simply REmatch_from.)
const char* REmatch_next(const char* text, const char* from, const char* end,
                         const ReMachine* machine, std::size_t* match_length);

// First occurrence of the `key_length` bytes of `key` in the `length` bytes of `subject`, or
// null. A key of length 0 is never found.
const char* find_key(const char* subject, std::size_t length, const char* key,
                     std::size_t key_length);

// A machine that is just a literal string (not anchored): gives the literal and its length.
bool plain_string_of(const ReMachine* machine, const char** literal, std::size_t* length);

// Writes "REcompile() - panic:  MESSAGE" to standard error and ends the process with 100.
[[noreturn]] void regex_panic(const char* message);
