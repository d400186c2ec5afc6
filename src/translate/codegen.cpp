// The code of each construct; see codegen.h.
#include "translate/codegen.h"

#include "builtins/builtins.h"
#include "output/print.h"
#include "records/field.h"
#include "records/split.h"
#include "regex/cache.h"
#include "translate/functions.h"
#include "translate/scanner.h"
#include "values/array.h"
#include "values/cell.h"
#include "values/diagnostics.h"
#include "values/memory.h"
#include "values/state.h"

namespace {

bool is_local(const Symbol* s) {
    return s->kind == SK_LOCAL_NONE || s->kind == SK_LOCAL_VARIABLE || s->kind == SK_LOCAL_ARRAY;
}

// A push of a name: the global form with the symbol's cell or array, or the local form with the
// parameter's slot.
void emit_name(const Symbol* s, Opcode global, Opcode local) {
    if (is_local(s))
        emit_op_int(local, s->param_index);
    else
        emit_op_ptr(global, s->value.ptr);
}

void emit_variable(Symbol* s, Opcode global, Opcode local) {
    settle_as_variable(s);
    emit_name(s, global, local);
}

void emit_array(Symbol* s, Opcode global, Opcode local) {
    settle_as_array(s);
    emit_name(s, global, local);
}

void emit_subscript(int count) {
    if (count > 1) emit_op_int(OP_a_cat, count);
}

// A constant cell made at translation; it lives for the whole run.
Cell* new_constant_cell(uint16_t kind) {
    auto* c = static_cast<Cell*>(block_alloc(bytes_to_units(sizeof(Cell))));
    c->kind = kind;
    c->piece_count = 0;
    c->ptr = nullptr;
    c->number = 0;
    return c;
}

// True when the code from `start` is exactly one opcode and its operand, the last two words.
bool is_single(const Instruction* start, Opcode op) {
    return emit_point - start == 2 && start->op == op;
}

// A regular expression or a string constant as the pattern of match, sub and gsub, or as the
// separator of split: compiled now, pushed as a constant cell.
void rewrite_constant_pattern(Instruction* start, void (*convert)(Cell*)) {
    if (is_single(start, OP_match0)) {
        Cell* c = new_constant_cell(Cell::Regex);
        c->ptr = start[1].re;
        start[0].op = OP_pushc;
        start[1].cell = c;
    } else if (is_single(start, OP_pushs)) {
        Cell* c = new_constant_cell(Cell::String);
        c->str = start[1].str;  // the code's reference passes to the cell
        convert(c);
        start[0].op = OP_pushc;
        start[1].cell = c;
    }
}

// A loop condition: dropped when it is a non-zero number constant (the loop needs no test),
// otherwise moved behind the body, with a jmp to it written in its place.
LoopHead move_condition(Instruction* condition) {
    if (is_single(condition, OP_pushd) && *condition[1].dbl != 0) {
        release_number(condition[1].dbl);
        emit_point = condition;
        return {condition, nullptr};
    }
    if (save_code(condition, static_cast<int>(emit_point - condition))) emit_point = condition;
    emit_op(OP_jmp);
    Instruction* jump = emit_point;
    emit_int(0);
    return {condition, jump};
}

Instruction* body_after(LoopHead head) {
    return head.jump ? head.jump + 1 : head.code;
}

// Puts a moved condition back after the body: the initial jmp leads to it, and a true
// condition jumps back to the body.
void restore_condition(LoopHead head, Instruction* body, Instruction** condition_at) {
    set_jump(head.jump, emit_point);
    *condition_at = emit_point;
    emit_point += restore_code(emit_point);
    emit_jump(OP_jnz, body);
}

// The jmp that ends a then-branch, for an if-else statement and a ?: expression alike; returns
// where the else-branch starts, once its operand is resolved.
Instruction* jump_over_else() {
    emit_jump(OP_jmp);
    return emit_point;
}

// Ends an else-branch: the jmp over it lands here, and the false test of the condition lands
// at `else_start`.
void close_else(Instruction* else_start) {
    resolve_jump(emit_point);
    resolve_jump(else_start);
}

}  // namespace

// Operands and targets.

Instruction* gen_number(double* number) {
    Instruction* start = emit_point;
    emit_op_ptr(OP_pushd, number);
    return start;
}

Instruction* gen_string(SharedString* string) {
    Instruction* start = emit_point;
    emit_op_ptr(OP_pushs, string);
    return start;
}

Instruction* gen_regex(ReMachine* regex) {
    Instruction* start = emit_point;
    emit_op_ptr(OP_match0, regex);
    return start;
}

Instruction* gen_name_value(Symbol* name) {
    Instruction* start = emit_point;
    emit_variable(name, OP_pushi, OP_l_pushi);
    return start;
}

Instruction* gen_name_target(Symbol* name) {
    Instruction* start = emit_point;
    emit_variable(name, OP_pusha, OP_l_pusha);
    return start;
}

void gen_element_value(Symbol* array, int count) {
    emit_subscript(count);
    emit_array(array, OP_ae_pushi, OP_lae_pushi);
}

void gen_element_target(Symbol* array, int count) {
    emit_subscript(count);
    emit_array(array, OP_ae_pusha, OP_lae_pusha);
}

Instruction* gen_field(Cell* cell) {
    Instruction* start = emit_point;
    emit_op_ptr(OP_f_pusha, cell);
    return start;
}

Instruction* gen_dollar_name(Symbol* name) {
    Instruction* start = emit_point;
    emit_variable(name, OP_pushi, OP_l_pushi);
    emit_op(OP_fe_pusha);
    return start;
}

void gen_dollar_element(Symbol* array, int count) {
    gen_element_value(array, count);
    emit_op(OP_fe_pusha);
}

void gen_dollar() {
    emit_op(OP_fe_pusha);
}

// A field target used as a value: its address push becomes a value push. A field cell is
// never at address 0, so a last word equal to fe_pusha is that opcode.
void gen_field_value() {
    Instruction* last = emit_point - 1;
    if (last->op == OP_fe_pusha) {
        last->op = OP_fe_pushi;
        return;
    }
    Instruction* op = emit_point - 2;
    if (op->op != OP_f_pusha) return;  // only after an error: the code is never run
    Cell* cell = last->cell;
    if (cell == nf_cell) {
        op->op = OP_nf_pushi;
        emit_point = last;
    } else if (cell == record_cell || cell == rs_cell || cell == fs_cell || cell == ofmt_cell ||
               cell == convfmt_field_cell) {
        op->op = OP_pushi;
    } else {
        op->op = OP_f_pushi;
        emit_int(field_index_of(cell));
    }
}

// Operators.

void gen_op(Opcode op) {
    emit_op(op);
}

void gen_match(Instruction* right, int positive) {
    if (is_single(right, OP_match0)) {
        right->op = OP_match1;
    } else if (is_single(right, OP_pushs)) {
        Cell temp;
        temp.kind = Cell::String;
        temp.piece_count = 0;
        temp.number = 0;
        temp.str = right[1].str;  // the code's reference passes to the temporary
        cell_to_regex(&temp);
        emit_point = right;
        emit_op_ptr(OP_match1, temp.ptr);
        cell_release(&temp);
    } else {
        emit_op(OP_match2);
    }
    if (!positive) emit_op(OP_not);
}

Instruction* gen_name_incdec(Symbol* name, int which) {
    Instruction* start = emit_point;
    emit_variable(name, OP_pusha, OP_l_pusha);
    emit_op(which == '+' ? OP_post_inc : OP_post_dec);
    return start;
}

void gen_incdec(Opcode increment, Opcode decrement, int which) {
    emit_op(which == '+' ? increment : decrement);
}

void gen_in(Symbol* array) {
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_a_test);
}

void gen_paren_in(ParenList list, Symbol* array) {
    emit_op_int(OP_a_cat, list.count);
    gen_in(array);
}

ParenList paren_list_start(Instruction* first) {
    return {first, 2};
}

// Control flow of expressions.

void gen_and_test() {
    emit_op(OP_dup);
    emit_jump(OP_jz);
    emit_op(OP_pop);
}

void gen_or_test() {
    emit_op(OP_dup);
    emit_jump(OP_jnz);
    emit_op(OP_pop);
}

void gen_logical_end() {
    resolve_jump(emit_point);
    emit_op(OP_test);
}

void gen_conditional_test() {
    emit_jump(OP_jz);
}

Instruction* gen_conditional_else() {
    return jump_over_else();
}

void gen_conditional_end(Instruction* else_start) {
    close_else(else_start);
}

// Built-in calls.

void gen_builtin(const BuiltinEntry* entry, int count) {
    if (count < entry->least || count > entry->greatest)
        report_compile_error("wrong number of arguments in call to %s", entry->name);
    if (entry->least != entry->greatest) emit_op_int(OP_pushint, count);
    emit_op(OP_builtin);
    emit_routine(entry->routine);
}

void gen_split_array(Symbol* array) {
    emit_array(array, OP_a_pusha, OP_la_pusha);
}

void gen_split_default() {
    emit_op_ptr(OP_pushi, &fs_shadow);
}

void gen_split_separator(Instruction* separator) {
    rewrite_constant_pattern(separator, cell_to_separator);
}

void gen_split() {
    gen_special(bi_split);
}

void gen_pattern_argument(Instruction* pattern) {
    rewrite_constant_pattern(pattern, cell_to_regex);
}

void gen_replacement(Instruction* replacement) {
    if (!is_single(replacement, OP_pushs)) return;
    Cell* c = new_constant_cell(Cell::String);
    c->str = replacement[1].str;
    cell_to_replacement(c);
    replacement[0].op = OP_pushc;
    replacement[1].cell = c;
}

void gen_match_call() {
    gen_special(bi_match);
}

void gen_record_target() {
    emit_op_ptr(OP_f_pusha, record_cell);
}

void gen_special(BuiltinRoutine routine) {
    emit_op(OP_builtin);
    emit_routine(routine);
}

void gen_getline(int kind) {
    emit_op_int(OP_pushint, kind);
    gen_special(bi_getline);
}

void gen_pipe_getline(bool to_record) {
    if (to_record) gen_record_target();
    gen_getline(-4);
}

// Statements.

void gen_pop() {
    emit_op(OP_pop);
}

void gen_output_count(int count) {
    emit_op_int(OP_pushint, count);
}

void gen_output_redirection(int kind) {
    emit_op_int(OP_pushint, kind);
}

void gen_output(BuiltinRoutine routine, int) {
    emit_op(OP_print);
    emit_routine(routine);
}

void gen_delete(Symbol* array, int count) {
    emit_subscript(count);
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_a_del);
}

void gen_exit(bool with_value) {
    emit_op(with_value ? OP_exit : OP_exit0);
}

void gen_return(bool with_value) {
    emit_op(with_value ? OP_ret : OP_ret0);
}

void gen_next() {
    emit_op(OP_next);
}

void gen_break_continue(LoopExitKind kind) {
    loop_add_exit(kind);
    emit_op_int(OP_jmp, 0);
}

// Rules.

void gen_pattern_test() {
    emit_jump(OP_jz);
}

void gen_pattern_end() {
    resolve_jump(emit_point);
}

void gen_print_record() {
    emit_op_int(OP_pushint, 0);
    emit_op(OP_print);
    emit_routine(bi_print);
}

// pattern1, pattern2: pattern1's code moves behind the four operand words of `range`.
Instruction* gen_range_open(Instruction* first_pattern) {
    if (save_code(first_pattern, static_cast<int>(emit_point - first_pattern)))
        emit_point = first_pattern;
    emit_op(OP_range);
    Instruction* state = emit_point;
    emit_int(1);
    emit_int(0);
    emit_int(0);
    emit_int(0);
    emit_point += restore_code(emit_point);
    emit_op(OP_stop);
    state[1].ival = emit_point - state;
    return state;
}

Instruction* gen_range_close() {
    emit_op(OP_stop);
    return emit_point;
}

void gen_range_end(Instruction* state, Instruction* action) {
    state[2].ival = action - state;
    state[3].ival = emit_point - state;
}

// Statements with control flow.

Instruction* gen_if_head(Instruction* condition) {
    emit_jump(OP_jz);
    return condition;
}

void gen_if_end() {
    resolve_jump(emit_point);
}

Instruction* gen_else_head() {
    return jump_over_else();
}

void gen_if_else_end(Instruction* else_start) {
    close_else(else_start);
}

LoopHead gen_while_head(Instruction* condition) {
    loop_open();
    return move_condition(condition);
}

void gen_while_end(LoopHead head) {
    Instruction* body = body_after(head);
    if (!head.jump) {
        emit_jump(OP_jmp, body);
        loop_close(emit_point, body);
        return;
    }
    Instruction* condition;
    restore_condition(head, body, &condition);
    loop_close(emit_point, condition);
}

Instruction* gen_do_head() {
    loop_open();
    return emit_point;
}

void gen_do_end(Instruction* body, Instruction* condition) {
    emit_jump(OP_jnz, body);
    loop_close(emit_point, condition);
}

void gen_for_init() {
    emit_op(OP_pop);
}

LoopHead gen_for_condition(Instruction* condition) {
    if (!condition) return {emit_point, nullptr};
    return move_condition(condition);
}

Instruction* gen_for_step(Instruction* step) {
    loop_open();
    if (!step) {
        save_code(emit_point, 0);
    } else {
        emit_op(OP_pop);
        if (save_code(step, static_cast<int>(emit_point - step))) emit_point = step;
    }
    return emit_point;
}

void gen_for_end(LoopHead condition, Instruction* body) {
    Instruction* step = emit_point;
    emit_point += restore_code(emit_point);
    if (condition.jump) {
        Instruction* test;
        restore_condition(condition, body, &test);
    } else {
        emit_jump(OP_jmp, body);
    }
    loop_close(emit_point, step);
}

LoopHead gen_for_in_head(Symbol* variable, Symbol* array) {
    loop_open();
    Instruction* start = emit_point;
    emit_variable(variable, OP_pusha, OP_l_pusha);
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_s_aloop);
    Instruction* operand = emit_point;
    emit_int(0);
    return {start, operand};
}

void gen_for_in_end(LoopHead head) {
    set_jump(head.jump, emit_point);
    loop_close(emit_point + 3, emit_point);
    emit_jump(OP_aloop, head.jump + 1);
    emit_ptr(array_loop_state_new());
}

// A user-function call.

void gen_call(FunctionInfo* callee, ArgRecord* arguments) {
    int count = arguments ? arguments->position + 1 : 0;
    emit_op_ptr(OP_call, callee);
    emit_int(count);
    verify_call(callee, translation_scope,
                translation_scope == SCOPE_FUNCTION ? function_being_defined : nullptr, arguments,
                values_state.diagnostics.token_line);
}
