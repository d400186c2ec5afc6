// The interpreter loop and the evaluation stack.
//
// Compiled code runs on one stack of Cells that grows upward. `sp` always points at the top
// entry (the last occupied cell); pushing advances sp and writes the new top. Entries are:
//   - value cells (kinds Uninit .. MaybeStrNum), owned by the stack;
//   - address entries: `cell` holds the address of a variable's, field's or element's Cell
//     (the kind means nothing);
//   - array entries: `ptr` holds an AssocArray* (the kind means nothing);
//   - integer entries: the raw integer (argument counts, redirection kinds) sits in `kind`,
//     read it with entry_int() (values/cell.h).
// Built-in and output routines receive the top and return the new top (BuiltinRoutine, in
// values/cell.h with entry_int, since the routines live in the folders below this one).
//
// User functions run in nested invocations of execute() on the same stack. Their parameters
// are consecutive cells starting at the frame base. When a call starts with the top past the
// danger mark of the segment in use, the body runs on a fresh segment. Every segment keeps,
// above its danger mark, more free cells than any code block can use (a block's depth never
// exceeds its length in words), so the stack cannot overflow without a check on every push.
// Covered by the e2e cases exec-*.t and functions-*.t.
#pragma once

#include <cstdint>

#include "execute/instruction.h"
#include "values/cell.h"
#include "values/limits.h"

namespace eval_limits {
// Cells of a segment at and below the danger mark (256 / 64 cells, mark at 240 / 48).
inline constexpr int frame_cells = limits::eval_stack_cells;
inline constexpr int danger = limits::eval_stack_danger;
// Free cells kept above the danger mark: the longest code block, plus room for the cells that
// built-in routines use above their arguments.
inline constexpr int reserve = limits::code_block_words + 64;
// Cells of one segment: cell 0 is never used (an empty segment's top points at it).
inline constexpr int segment_cells = frame_cells + reserve + 1;
}  // namespace eval_limits

// The stack segment in use: its cell 0 (the empty top), its danger mark and its last cell.
struct EvalStack {
    Cell* base;
    Cell* danger;
    Cell* end;
};

// The top of the empty base stack: where execution starts.
Cell* eval_stack_empty();

// Runs code from `pc` until a halt, stop, ret or ret0 ends this invocation. `sp` is the top,
// `fp` the frame base of the running function (null outside functions). A value that the
// invocation leaves (a range pattern's, a function's result) lies in the cell above `sp`.
// Built with VOLE_IN_PROCESS (for runs inside another program, main/embed.h), a run that ends
// by a throw inside it first gives back the values this invocation holds on the stack, and an
// exit that leaves it (and every invocation below it) for END gives back theirs.
void execute(Instruction* pc, Cell* sp, Cell* fp);

// Gives back what a run that ended inside calls or after an exit left: the stack segments in
// use and the local arrays of abandoned calls. Part of execute_reset (state.h), which then
// makes the interpreter's state afresh.
void interpreter_release();
