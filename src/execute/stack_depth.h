// The stack discipline of finished code, checked against the stack effects of opcodes.def.
//
// The translator emits code whose every path keeps the evaluation stack balanced: a statement
// leaves the stack as it found it, an expression adds one value, and paths that join (after an
// if, a ?:, a loop) meet at one depth. The check follows every path of a block from its first
// word with the stack empty, applying each opcode's effect as opcodes.def gives it (for
// `builtin` and `print`, what the routine takes, read by its row of builtins.def from the
// counts and kinds that pushint left for it), and requires that no opcode takes more than the
// stack holds, that joining paths agree, that every jump stays in the block, that an opcode
// whose fusion is always there has its follower after it, and that every path ends (halt,
// stop, exit, next, nextfile, return, the end of the main rules) with the stack empty again.
// Words that no path reaches are not looked at.
//
// Debug builds run it on every block the translator finishes (translate/code.cpp); a run that
// ends by a throw inside the interpreter learns from the same walk what its stack holds.
// Covered by tests/unit/stack_depth_test.cpp.
#pragma once

#include <cstddef>
#include <vector>

#include "execute/instruction.h"

// The index of the first word of the `words` from `code` at which the discipline breaks, or -1
// when the block keeps it.
int stack_depth_fault(const Instruction* code, std::size_t words);

// The entries under the operands of the instruction that holds the word `at` (its opcode or an
// operand), deepest first, for code that starts at `code` with the stack empty: true for a
// value, false for an address, an array or an integer. A run that ends inside that instruction
// left exactly these entries as they were, so they are the ones to give back. `operands`
// receives the entries that the instruction itself takes, in the same form: what became of
// them is the instruction's to say. False when no path of the block reaches `at`.
// `instruction` receives the address of that instruction.
bool stack_values_below(const Instruction* code, std::size_t words, const Instruction* at,
                        std::vector<bool>* values, std::vector<bool>* operands,
                        const Instruction** instruction);
