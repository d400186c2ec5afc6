// The single point through which translation writes code, and the stacks of one-pass translation.
//
// The program's blocks (execute/program.h) are written here: one for all BEGIN actions, one for
// the main rules, one for all END actions, and one per user function. Forward jumps are
// resolved in one pass through three stacks: unresolved jumps, pending break/continue jumps per
// loop, and pieces of code moved to a later place (loop conditions and for steps).
// Covered by tests/unit/code_test.cpp and the e2e cases translate-*.t.
#pragma once

#include <cstddef>
#include <cstdint>

#include "execute/instruction.h"
#include "execute/program.h"
#include "translate/translation.h"

// The emission point, the scope and the stacks are code emission's part of the translation
// (translation.h); the code-shape routines and the parser read and set emit_point.

// Reports the size limit of the active block; called when a word would not fit.
[[noreturn]] void code_block_full();

// Marks the source line of the opcode about to be written (program.record_lines).
void mark_line();

inline void emit_op(Opcode op) {
    if (translation.emit_point == translation.emit_end) code_block_full();
    if (__builtin_expect(program.record_lines, false)) mark_line();
    (translation.emit_point++)->op = op;
}
inline void emit_int(intptr_t value) {
    if (translation.emit_point == translation.emit_end) code_block_full();
    (translation.emit_point++)->ival = value;
}
inline void emit_ptr(void* ptr) {
    if (translation.emit_point == translation.emit_end) code_block_full();
    (translation.emit_point++)->ptr = ptr;
}
inline void emit_routine(BuiltinRoutine routine) {
    if (translation.emit_point == translation.emit_end) code_block_full();
    (translation.emit_point++)->routine = routine;
}
// An opcode and its one operand word.
inline void emit_op_ptr(Opcode op, void* ptr) {
    emit_op(op);
    emit_ptr(ptr);
}
inline void emit_op_int(Opcode op, intptr_t value) {
    emit_op(op);
    emit_int(value);
}

// Start-up: the main block with `omain` as its first word, made active.
void create_main_block();

// A BEGIN or END section: writing moves to program.begin_block or program.end_block (appending to
// what earlier sections wrote) and translation_scope becomes `scope`; closing shrinks the block to
// its contents plus the two words finish_blocks appends and goes back to the main block and scope.
void open_section(TranslationScope scope);
void close_section();

// Starts a function body: a fresh buffer becomes the function's code and the active block.
void open_function_code(FunctionInfo* function);
// Ends a function body at `point` (the emit_point): ret0 (and halt when listing), the size
// limit, shrinking; writing returns to the main block.
void close_function_code(FunctionInfo* function, Instruction* point);
// Leaves a function body that a syntax error cut short: writing returns to the main block.
void abandon_function_code();

// The start of the block being written (by the translation's scope).
Instruction* active_block_start();
// Distance in words from the start of the active block to emit_point.
int emit_offset();

// Jumps. With a target, the operand is the distance from the operand word to it; without, the
// operand word is pushed on the jump stack for resolve_jump. Nothing is written or recorded
// while a compile error has been counted.
void emit_jump(Opcode op, Instruction* target = nullptr);
void resolve_jump(Instruction* target);
// Writes into the operand word `operand` the distance to `target`.
inline void set_jump(Instruction* operand, Instruction* target) {
    operand->ival = target - operand;
}

void loop_open();
// Records a break or continue at the jmp the caller writes next (reports it when no loop
// encloses it).
void loop_add_exit(LoopExitKind kind);
void loop_close(Instruction* break_target, Instruction* continue_target);

// Moves code: save_code copies `count` words from `start`; restore_code writes the most recent
// copy at `at` and returns its length (the caller advances emit_point by it). After a compile
// error nothing is copied and save_code returns false: the caller then leaves the words where
// they are instead of writing over them, since they may hold the only reference to a constant.
bool save_code(Instruction* start, int count);
int restore_code(Instruction* at);

// Gives back the code translation left unfinished (translation_reset): the pieces a compile
// error left on the moved-code stack, and the body of a function the parser gave up inside,
// each with the constants in it.
void release_unfinished_code();

// After a successful parse: the main-loop and end words, shrinking, the listing when asked
// for, and the end of the run when there is nothing to execute.
void finish_blocks();
