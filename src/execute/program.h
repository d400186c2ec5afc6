// The compiled program: the code blocks, the user functions and the constants their code holds.
//
// The translator makes the program and the interpreter runs it. The type lives here, in the
// lower of the two layers, because it is what the two share: the translator already depends on
// execute/ for the instruction set, so the interpreter needs no header of the translator and the
// folders still depend one way. The code is Instruction words in four kinds of block: one for
// all BEGIN actions, one for the main rules, one for all END actions, and one per user function
// (held by its FunctionInfo). The interpreter reads the blocks' start addresses and
// main_loop_read once translation is finished.
//
// The program is one object of its own, apart from the run state of execute/state.h: the
// translator writes it and the interpreter only reads it.
// Covered by tests/unit/code_test.cpp and the e2e cases exec-*.t and functions-*.t.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "execute/instruction.h"

// A growable buffer of code words. `start` is null when the block does not exist (or has been
// released). While a block is not the active one, `position` is its next free word. `capacity`
// is the number of words allocated: once translation is finished it is exactly the size the
// owner gives back on release (release_code_block).
struct CodeBlock {
    Instruction* start;
    Instruction* position;
    std::size_t capacity;
};

// A user-defined function.
struct FunctionInfo {
    const char* name;
    Instruction* code;  // null until the function is defined
    uint16_t param_count;
    uint32_t code_words;   // words of the finished body; 0 until the body is finished
    uint8_t* param_kinds;  // SK_LOCAL_NONE / SK_LOCAL_VARIABLE / SK_LOCAL_ARRAY per parameter
};

// A name the listing gives to a global the code refers to (program_add_name).
struct ProgramName {
    int kind;
    const void* target;
    const char* name;
};

// The source line of the code from word `offset` of a block on, up to the next mark of that
// block: `owner` is the CodeBlock of BEGIN, the main rules or END, or a function's FunctionInfo.
struct LineMark {
    const void* owner;
    int offset;
    unsigned line;
};

struct Program {
    CodeBlock begin_block = {};
    CodeBlock main_block = {};
    CodeBlock end_block = {};
    // The address of the ol_gl / ol_gl_nr word that ends the main code: the target of `next`.
    Instruction* main_loop_read = nullptr;
    // The names recorded for the listing, in the order recorded.
    std::vector<ProgramName> names;
    // Number constants: the code holds the address of a double, which the code owns. The values
    // 0 and 1 are common enough to be shared: every constant of that value points at one of
    // these, which are never written.
    double shared_zero = 0.0;
    double shared_one = 1.0;
    // Whether the translator marks the source line of every opcode it writes: only when a
    // parallel run is asked for, whose plan names the line of the reason it runs serially.
    bool record_lines = false;
    // The marks, in the order written (a word may be marked again after code was moved).
    std::vector<LineMark> line_marks;
};

// The one program. The member initializers are its start-up state, which program_reset
// restores.
extern Program program;

// The source line of word `at` of the code that `owner` holds from `start` (see LineMark), or 0
// when no line was marked.
unsigned program_line_of(const void* owner, const Instruction* start, const Instruction* at);

// A number constant of value `d` for the code to hold.
double* new_number_constant(double d);
// Gives back the double of a number constant (the shared ones stay).
void release_number(double* value);

// Gives a finished BEGIN or main block back to the allocator with the constants its code owns,
// and marks it gone.
void release_code_block(CodeBlock* block);

// Back to the start-up state: the three blocks are given back with their constants, and the
// names recorded for the listing are forgotten.
void program_reset();

// Gives back one user function: its finished body with the constants the body owns (a body
// abandoned after a compile error without them), its parameter kinds and its FunctionInfo.
void release_function(FunctionInfo* f);
// Gives back every user function the symbol table names: its finished body with the constants
// the body owns, its parameter kinds and its FunctionInfo. The symbol table's references to
// them are left dangling until its own reset, so only execute_reset calls this. A body whose
// translation was abandoned after a compile error is given back without its constants (how
// much of its buffer is code is not known).
void release_functions();

// The names of the globals the code refers to, for the listing: variables, field variables
// and arrays, by their symbol kind (values/symbol_table.h) and the address the code holds. The
// translator records them when the listing is asked for.
void program_add_name(int kind, const void* target, const char* name);
// The first name recorded for `target` as a global of `kind`, or "unknown".
const char* program_name_of(int kind, const void* target);
