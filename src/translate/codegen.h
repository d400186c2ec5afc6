// The code of each construct of the grammar, one routine per shape.
//
// Every routine writes at emit_point (code.h). Expressions leave one value on the evaluation
// stack, targets leave an address, statements leave the stack as they found it. A construct's
// start is the address of its first code word; several rewrites test whether a sub-expression's
// code is exactly one opcode and its operand (the last two words written), and replace it with
// a form prepared at translation (constant patterns, separators and replacements, field reads).
//
// Above each routine (codegen.cpp) stands the grammar it serves and, after "=>", the code it
// makes, in the listing's names. In the grammar | separates alternatives; in the code, [x] is
// the code of x, "L:" marks the word that a jump to L reaches, "a | b" is a choice made at
// translation (a global or a local name, for instance), and braces mark the words that the
// routine itself writes where several routines write one construct.
// Covered by tests/unit/code_test.cpp and the e2e cases translate-*.t.
#pragma once

#include "execute/instruction.h"
#include "output/files.h"
#include "translate/code.h"
#include "translate/symbols.h"

struct ArgRecord;

// The head of a while loop or the condition of a for loop: where the condition's code began
// and, when that code was moved behind the body, the operand word of the jmp written in its
// place (null when the condition is a non-zero number constant or absent).
struct LoopHead {
    Instruction* code;
    Instruction* jump;
};

// Two or more parenthesised expressions: the first one's code and their number.
struct ParenList {
    Instruction* code;
    int count;
};

// Operands and targets.
Instruction* gen_number(double* number);
Instruction* gen_string(SharedString* string);
Instruction* gen_regex(ReMachine* regex);
Instruction* gen_name_value(Symbol* name);
Instruction* gen_name_target(Symbol* name);
void gen_element_value(Symbol* array, int count, const Instruction* key);
void gen_element_target(Symbol* array, int count, const Instruction* key);
Instruction* gen_field(Cell* cell);
Instruction* gen_dollar_name(Symbol* name);
void gen_dollar_element(Symbol* array, int count);
void gen_dollar();
void gen_field_value(const Instruction* start);

// Operators.
void gen_op(Opcode op);
Concatenation gen_concatenation_start(Instruction* operand);
Concatenation gen_cat(Concatenation left);
Instruction* gen_concatenation_end(Concatenation c);
void gen_assign(Instruction* target, Instruction* value);
void gen_compound_assign(Instruction* target, Instruction* value, Opcode op);
void gen_match(Instruction* right, int positive);
Instruction* gen_name_incdec(Symbol* name, int which);
void gen_incdec(Opcode increment, Opcode decrement, int which);
void gen_element_incdec(Symbol* array, int count, const Instruction* key, int which);
void gen_in(Symbol* array);
void gen_paren_in(ParenList list, Symbol* array);
ParenList paren_list_start(Instruction* first);
ParenList paren_list_add(ParenList list);

// Control flow of expressions.
void gen_and_test();
void gen_or_test();
void gen_logical_end();
void gen_conditional_test();
Instruction* gen_conditional_else();
void gen_conditional_end(Instruction* else_start);

// Built-in calls.
void gen_builtin(const BuiltinEntry* entry, int count);
void gen_builtin_name(const BuiltinEntry* entry, Symbol* name);
Instruction* gen_bare_length(const BuiltinEntry* length);
void gen_split_array(Symbol* array);
void gen_split_default();
void gen_split_separator(Instruction* separator);
void gen_split();
void gen_pattern_argument(Instruction* pattern);
void gen_replacement(Instruction* replacement);
void gen_match_call();
void gen_record_target();
void gen_special(BuiltinRoutine routine);
void gen_getline(FileKind kind);
void gen_getline_file_target(Instruction* target, bool element);
void gen_getline_file(const Instruction* file);
void gen_pipe_getline(bool to_record);

// Statements.
void gen_pop();
void gen_output_count(int count);
void gen_output_redirection(FileKind kind);
void gen_output(BuiltinRoutine routine, int count);
void gen_delete(Symbol* array, int count);
Instruction* gen_delete_all(Symbol* array);
Instruction* gen_exit(bool with_value);
Instruction* gen_return(bool with_value);
Instruction* gen_next();
Instruction* gen_nextfile();
Instruction* gen_break_continue(LoopExitKind kind);

// Rules and control flow of statements.
void gen_pattern_test();
void gen_pattern_end();
Instruction* gen_print_record();
Instruction* gen_range_open(Instruction* first_pattern);
Instruction* gen_range_close();
void gen_range_end(Instruction* state, Instruction* action);
Instruction* gen_if_head(Instruction* condition);
void gen_if_end();
Instruction* gen_else_head();
void gen_if_else_end(Instruction* else_start);
LoopHead gen_while_head(Instruction* condition);
void gen_while_end(LoopHead head);
Instruction* gen_do_head();
void gen_do_end(Instruction* body, Instruction* condition);
void gen_for_init();
LoopHead gen_for_condition(Instruction* condition);
Instruction* gen_for_step(Instruction* step);
void gen_for_end(LoopHead condition, Instruction* body);
// The head's code is where the loop's words begin, its jump the s_aloop operand word.
LoopHead gen_for_in_head(Symbol* variable, Symbol* array);
void gen_for_in_end(LoopHead head);

// A user-function call: the `call` words, then the check.
void gen_call(FunctionInfo* callee, ArgRecord* arguments);
