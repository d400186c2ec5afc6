// The code of each construct of the grammar, one routine per shape.
//
// Every routine writes at emit_point (code.h). Expressions leave one value on the evaluation
// stack, targets leave an address, statements leave the stack as they found it. A construct's
// start is the address of its first code word. Each expression and target is handed on as a
// descriptor (ExprDesc) of its code, which the routines that rewrite code take as arguments:
// a constant pattern, separator or replacement prepared at translation, a field read fused with
// the element push it is the whole subscript of, an append made of an assignment, an element
// target held across a value that may delete elements.
//
// Above each routine (codegen.cpp) stands the grammar it serves and, after "=>", the code it
// makes, in the listing's names. In the grammar | separates alternatives; in the code, [x] is
// the code of x, "L:" marks the word that a jump to L reaches, "a | b" is a choice made at
// translation (a global or a local name, for instance), and braces mark the words that the
// routine itself writes where several routines write one construct.
// Covered by tests/unit/code_test.cpp and the e2e cases translate-*.t.
#pragma once

#include <cstdint>
#include <type_traits>

#include "execute/instruction.h"
#include "output/files.h"
#include "translate/code.h"
#include "translate/symbols.h"

struct ArgRecord;

// What a rewrite needs to know about an expression or a target whose code has been written: the
// descriptor each expression non-terminal of the grammar carries as its value, and that the
// routines below take and give back. A rewrite decides from the descriptors it is handed, never
// from what an earlier routine left behind: a descriptor says where the code is and what shape it
// has, and the routines that make a shape are the only ones that give it.
enum ExprShape : uint8_t {
    EXPR_VALUE,          // any other value: nothing to rewrite
    EXPR_CONSTANT,       // one pushd, pushs or match0 and its operand, nothing else
    EXPR_FIELD_READ,     // a field read: [n] fe_pushi or f_pushi $k k (mark: that opcode)
    EXPR_CONCATENATION,  // two or more operands joined by cats (mark: the first operand's end)
    EXPR_SCALAR_TARGET,  // [key] and the push of a variable or an element (mark: the push)
    EXPR_FIELD_TARGET,   // [n] fe_pusha or f_pusha cell (mark: the push)
};

struct ExprDesc {
    Instruction* code;  // the first word of its code
    Instruction* end;   // the word after its last one: the emission point when it was made
    Instruction* mark;  // by shape, see ExprShape (null for a value or a constant)
    // A concatenation's cats, in the order written: cat_count entries of
    // Translation::concatenation_cats from index `cats`.
    uint32_t cats;
    uint16_t cat_count;  // at most half a code block's words (limits::code_block_words)
    ExprShape shape;
};
// The parser's value stack holds these by value: kept small and copied as bytes.
static_assert(std::is_trivially_copyable<ExprDesc>::value && sizeof(ExprDesc) <= 32,
              "an expression descriptor is a small plain value");

// The expressions between [ and ] of an element: their number and, when there is one and it is a
// field read, its descriptor's read and end (else null), for the element push that may carry
// the read out.
struct Subscript {
    Instruction* field_read;
    Instruction* end;
    int count;
};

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

// The code from `start` to the emission point as a plain value.
ExprDesc value_from(Instruction* start);

// Operands and targets.
ExprDesc gen_number(double* number);
ExprDesc gen_string(SharedString* string);
ExprDesc gen_regex(ReMachine* regex);
ExprDesc gen_name_value(Symbol* name);
ExprDesc gen_group(ExprDesc inner);
ExprDesc gen_name_target(Symbol* name);
Subscript subscript_start(ExprDesc key);
Subscript subscript_add(Subscript subscript);
ExprDesc gen_element_value(Symbol* array, Subscript subscript, Instruction* key);
ExprDesc gen_element_target(Symbol* array, Subscript subscript, Instruction* key);
ExprDesc gen_field(Cell* cell);
ExprDesc gen_dollar_name(Symbol* name);
ExprDesc gen_dollar_element(Symbol* array, Subscript subscript, Instruction* key);
ExprDesc gen_dollar(ExprDesc operand);
ExprDesc gen_field_value(ExprDesc target);

// Operators.
ExprDesc gen_op(ExprDesc first, Opcode op);
ExprDesc gen_concatenation_start(ExprDesc operand);
ExprDesc gen_cat(ExprDesc left);
ExprDesc gen_concatenation_end(ExprDesc c);
ExprDesc gen_assign(ExprDesc target, ExprDesc value);
ExprDesc gen_compound_assign(ExprDesc target, ExprDesc value, Opcode op);
ExprDesc gen_match(ExprDesc left, ExprDesc right, int positive);
ExprDesc gen_name_incdec(Symbol* name, int which);
ExprDesc gen_incdec(ExprDesc target, Opcode increment, Opcode decrement, int which);
ExprDesc gen_element_incdec(Symbol* array, Subscript subscript, Instruction* key, int which);
ExprDesc gen_in(ExprDesc key, Symbol* array);
ExprDesc gen_paren_in(ParenList list, Symbol* array);
ParenList paren_list_start(Instruction* first);
ParenList paren_list_add(ParenList list);

// Control flow of expressions.
void gen_and_test();
void gen_or_test();
ExprDesc gen_logical_end(ExprDesc left);
void gen_conditional_test();
Instruction* gen_conditional_else();
ExprDesc gen_conditional_end(ExprDesc condition, Instruction* else_start);

// Built-in calls.
ExprDesc gen_builtin(const BuiltinEntry* entry, int count, Instruction* start);
ExprDesc gen_builtin_name(const BuiltinEntry* entry, Symbol* name, Instruction* start);
ExprDesc gen_bare_length(const BuiltinEntry* length);
void gen_split_array(Symbol* array);
void gen_split_default();
void gen_split_separator(ExprDesc separator);
ExprDesc gen_split(Instruction* start);
ExprDesc gen_pattern_argument(ExprDesc pattern);
void gen_replacement(ExprDesc replacement);
ExprDesc gen_match_call(ExprDesc subject);
ExprDesc gen_record_target();
void gen_special(BuiltinRoutine routine);
ExprDesc gen_substitute(BuiltinRoutine routine, ExprDesc pattern);
void gen_getline(FileKind kind);
ExprDesc gen_getline_file(ExprDesc target, ExprDesc file);
ExprDesc gen_pipe_getline(ExprDesc command, bool to_record);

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
LoopHead gen_while_head(ExprDesc condition);
void gen_while_end(LoopHead head);
Instruction* gen_do_head();
void gen_do_end(Instruction* body, Instruction* condition);
void gen_for_init();
LoopHead gen_for_condition(ExprDesc condition);
LoopHead gen_for_no_condition();
Instruction* gen_for_step(Instruction* step);
void gen_for_end(LoopHead condition, Instruction* body);
// The head's code is where the loop's words begin, its jump the s_aloop operand word.
LoopHead gen_for_in_head(Symbol* variable, Symbol* array);
void gen_for_in_end(LoopHead head);

// A user-function call: the `call` words, then the check.
ExprDesc gen_call(FunctionInfo* callee, ArgRecord* arguments, Instruction* start);
