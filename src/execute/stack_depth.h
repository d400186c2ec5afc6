// The stack discipline of finished code, checked against the stack effects of opcodes.def.
//
// The translator emits code whose every path keeps the evaluation stack balanced: a statement
// leaves the stack as it found it, an expression adds one value, and paths that join (after an
// if, a ?:, a loop) meet at one depth. The check follows every path of a block from its first
// word with the stack empty, applying each opcode's effect (for `builtin` and `print`, what the
// routine takes, read from the counts and kinds that pushint left for it), and requires that no
// opcode takes more than the stack holds, that joining paths agree, that every jump stays in the
// block, and that every path ends (halt, stop, exit, next, return, the end of the main rules) with
// the stack empty again. Words that no path reaches are not looked at.
//
// Debug builds run it on every block the translator finishes (translate/code.cpp).
// Covered by tests/unit/stack_depth_test.cpp.
#pragma once

#include <cstddef>

#include "execute/instruction.h"

// The index of the first word of the `words` from `code` at which the discipline breaks, or -1
// when the block keeps it.
int stack_depth_fault(const Instruction* code, std::size_t words);
