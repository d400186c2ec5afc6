// The regex cache and the replacement texts of sub and gsub.
//
// Every distinct expression text is compiled once; its machine lives until the end of the run
// if translation compiled it, and otherwise at least until the next compile (see regex_hold).
// Every distinct replacement text is built once into a prototype Repl or ReplVector cell that
// callers copy (cell_copy) and then fill and release. Both caches are found through a
// hash index on the text, so a program that compiles a new dynamic text per record stays fast.
// The conversions of a cell to the matching forms are made here, on top of the caches.
// Covered by tests/unit/regex_cache_test.cpp.
#pragma once

#include "regex/regex.h"
#include "values/cell.h"

// The machine for `text`. A text that does not compile is a run-time error once execution has
// started; during translation it is a compile error and the result is null.
ReMachine* compile_regex(SharedString* text);

// The text a cached machine was compiled from, or null.
SharedString* regex_source(const ReMachine* machine);

// A machine compiled while the program runs stays valid until the next compile_regex; one that
// must outlive that (the field and record separators' machines) is held from when it is set
// until it is replaced. Holding a machine compiled during translation changes nothing.
void regex_hold(const ReMachine* machine);
void regex_unhold(const ReMachine* machine);

// The cached prototype cell (Repl or ReplVector) for a replacement text; it belongs to the
// cache: copy it, never change or release it.
const Cell* compile_replacement(SharedString* text);

// Cuts a replacement text at its "&" markers into a new block-allocated cell.
Cell* build_replacement(SharedString* text);

// The text a replacement cell (a prototype or a copy of one) was built from, or null.
SharedString* replacement_source(const Cell* replacement);

// Drops what a Repl or ReplVector cell holds.
void release_replacement(Cell* replacement);

// Replaces every "&" piece of a ReplVector with `matched` and joins the pieces: the cell
// becomes a Repl holding the new text. `matched` keeps its caller's reference.
Cell* fill_replacement(Cell* replacement, SharedString* matched);

// Conversions to matching forms; the objects they produce belong to the caches. A Regex cell
// from the cell's text; a separator: one blank gives SpaceSplit, the empty text NullSplit, a
// lone metacharacter its escaped expression, anything else a Regex; a Repl or ReplVector copy
// of the cached replacement for the text.
void cell_to_regex(Cell* c);
void cell_to_separator(Cell* c);
void cell_to_replacement(Cell* c);
