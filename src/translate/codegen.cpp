// The code of each construct; see codegen.h.
#include "translate/codegen.h"

#include <cstring>

#include "builtins/builtins.h"
#include "output/print.h"
#include "records/field.h"
#include "records/split.h"
#include "records/state.h"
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

// The key of an element: [e1] for one expression, [e1] .. [en] {a_cat n} for several.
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

// True when `e` is a constant pushed by `op`, the last code written.
bool is_constant(const ExprDesc& e, Opcode op) {
    return e.shape == EXPR_CONSTANT && e.end == translation.emit_point && e.code->op == op;
}

// A descriptor of the code from `start` to the emission point, of shape `shape`.
ExprDesc desc_from(Instruction* start, ExprShape shape, Instruction* mark = nullptr) {
    return {start, translation.emit_point, mark, 0, 0, shape};
}

// A regular expression or a string constant as the pattern of match, sub and gsub, or as the
// separator of split: compiled now, pushed as a constant cell.
void rewrite_constant_pattern(const ExprDesc& e, void (*convert)(Cell*)) {
    Instruction* start = e.code;
    if (is_constant(e, OP_match0)) {
        Cell* c = new_constant_cell(Cell::Regex);
        c->ptr = start[1].re;
        start[0].op = OP_pushc;
        start[1].cell = c;
    } else if (is_constant(e, OP_pushs)) {
        Cell* c = new_constant_cell(Cell::String);
        c->str = start[1].str;  // the code's reference passes to the cell
        convert(c);
        start[0].op = OP_pushc;
        start[1].cell = c;
    }
}

// A loop condition: dropped when it is a non-zero number constant (the loop needs no test),
// otherwise moved behind the body, with a jmp to it written in its place.
LoopHead move_condition(const ExprDesc& e) {
    Instruction* condition = e.code;
    if (is_constant(e, OP_pushd) && *condition[1].dbl != 0) {
        release_number(condition[1].dbl);
        translation.emit_point = condition;
        return {condition, nullptr};
    }
    if (save_code(condition, static_cast<int>(translation.emit_point - condition)))
        translation.emit_point = condition;
    emit_op(OP_jmp);
    Instruction* jump = translation.emit_point;
    emit_int(0);
    return {condition, jump};
}

Instruction* body_after(LoopHead head) {
    return head.jump ? head.jump + 1 : head.code;
}

// Puts a moved condition back after the body: the initial jmp leads to it, and a true
// condition jumps back to the body.
void restore_condition(LoopHead head, Instruction* body, Instruction** condition_at) {
    set_jump(head.jump, translation.emit_point);
    *condition_at = translation.emit_point;
    translation.emit_point += restore_code(translation.emit_point);
    emit_jump(OP_jnz, body);
}

// The jmp that ends a then-branch, for an if-else statement and a ?: expression alike; returns
// where the else-branch starts, once its operand is resolved.
Instruction* jump_over_else() {
    emit_jump(OP_jmp);
    return translation.emit_point;
}

// Ends an else-branch: the jmp over it lands here, and the false test of the condition lands
// at `else_start`.
void close_else(Instruction* else_start) {
    resolve_jump(translation.emit_point);
    resolve_jump(else_start);
}

}  // namespace

// Operands and targets.

ExprDesc value_from(Instruction* start) {
    return desc_from(start, EXPR_VALUE);
}

// operand: NUMBER  =>  pushd d
ExprDesc gen_number(double* number) {
    Instruction* start = translation.emit_point;
    emit_op_ptr(OP_pushd, number);
    return desc_from(start, EXPR_CONSTANT);
}

// operand: STRING  =>  pushs s
ExprDesc gen_string(SharedString* string) {
    Instruction* start = translation.emit_point;
    emit_op_ptr(OP_pushs, string);
    return desc_from(start, EXPR_CONSTANT);
}

// operand: REGEX  =>  match0 re   (a regular expression alone matches $0; gen_match and the
// pattern arguments rewrite it where it stands for the expression itself)
ExprDesc gen_regex(ReMachine* regex) {
    Instruction* start = translation.emit_point;
    emit_op_ptr(OP_match0, regex);
    return desc_from(start, EXPR_CONSTANT);
}

// operand: NAME  =>  pushi v | l_pushi slot
ExprDesc gen_name_value(Symbol* name) {
    Instruction* start = translation.emit_point;
    emit_variable(name, OP_pushi, OP_l_pushi);
    return value_from(start);
}

// operand: ( expression )  =>  [expression]: a constant or a field read in parentheses is still
// one, a concatenation is no longer one that an assignment takes whole (v = (v a) is no append)
ExprDesc gen_group(ExprDesc inner) {
    if (inner.shape == EXPR_CONCATENATION) return value_from(inner.code);
    return inner;
}

// scalar_target: NAME  =>  pusha v | l_pusha slot
ExprDesc gen_name_target(Symbol* name) {
    Instruction* start = translation.emit_point;
    emit_variable(name, OP_pusha, OP_l_pusha);
    return desc_from(start, EXPR_SCALAR_TARGET, start);
}

// subscript: expression  =>  [e1]
Subscript subscript_start(ExprDesc key) {
    if (key.shape == EXPR_FIELD_READ) return {key.mark, key.end, 1};
    return {nullptr, nullptr, 1};
}

// subscript: subscript , expression  =>  [e1] .. [en]
Subscript subscript_add(Subscript subscript) {
    return {nullptr, nullptr, subscript.count + 1};
}

namespace {

// A subscript of a global array that is one field read and nothing else, just written: its read
// becomes the one that may carry out the element push written next (fe_pushk, f_pushk).
void mark_field_subscript(const Symbol* array, const Subscript& subscript) {
    Instruction* read = subscript.field_read;
    if (subscript.count != 1 || !read || is_local(array) || subscript.end != translation.emit_point)
        return;
    if (read->op == OP_fe_pushi)
        read->op = OP_fe_pushk;
    else if (read->op == OP_f_pushi)
        read->op = OP_f_pushk;
}

// The key of an element and the element push:  [key] {ae_pusha A | lae_pusha slot} (or the
// value push); returns the push.
Instruction* emit_element(Symbol* array, int count, Opcode global, Opcode local) {
    emit_subscript(count);
    Instruction* push = translation.emit_point;
    emit_array(array, global, local);
    return push;
}

}  // namespace

// operand: NAME [ e1, .., en ]  =>  [key] {ae_pushi A | lae_pushi slot}; the key starts at `key`
ExprDesc gen_element_value(Symbol* array, Subscript subscript, Instruction* key) {
    mark_field_subscript(array, subscript);
    emit_element(array, subscript.count, OP_ae_pushi, OP_lae_pushi);
    return value_from(key);
}

// scalar_target: NAME [ e1, .., en ]  =>  [key] {ae_pusha A | lae_pusha slot}
ExprDesc gen_element_target(Symbol* array, Subscript subscript, Instruction* key) {
    mark_field_subscript(array, subscript);
    Instruction* push = emit_element(array, subscript.count, OP_ae_pusha, OP_lae_pusha);
    return desc_from(key, EXPR_SCALAR_TARGET, push);
}

// field_target: FIELD ($ and a constant, or NF, RS, FS, CONVFMT, OFMT)  =>  f_pusha cell
ExprDesc gen_field(Cell* cell) {
    Instruction* start = translation.emit_point;
    emit_op_ptr(OP_f_pusha, cell);
    return desc_from(start, EXPR_FIELD_TARGET, start);
}

// field_target: $ NAME  =>  pushi v | l_pushi slot; fe_pusha
ExprDesc gen_dollar_name(Symbol* name) {
    Instruction* start = translation.emit_point;
    emit_variable(name, OP_pushi, OP_l_pushi);
    return gen_dollar(value_from(start));
}

// field_target: $ NAME [ e1, .., en ]  =>  [key] {ae_pushi A | lae_pushi slot; fe_pusha}; the key
// is never fused with the element push here
ExprDesc gen_dollar_element(Symbol* array, Subscript subscript, Instruction* key) {
    emit_element(array, subscript.count, OP_ae_pushi, OP_lae_pushi);
    return gen_dollar(value_from(key));
}

// field_target: $ operand  =>  [operand] {fe_pusha}
ExprDesc gen_dollar(ExprDesc operand) {
    Instruction* push = translation.emit_point;
    emit_op(OP_fe_pusha);
    return desc_from(operand.code, EXPR_FIELD_TARGET, push);
}

// operand: field_target, as a value  =>  the target's push becomes a value push:
//   [n] fe_pusha -> [n] fe_pushi        f_pusha NF -> nf_pushi
//   f_pusha $k -> f_pushi $k k          f_pusha RS, FS, CONVFMT, OFMT -> pushi
//   f_pusha $0 -> r_pushi $0 (listed as pushi)
// fe_pushi and f_pushi make a field read, which a subscript may fuse with its element push.
ExprDesc gen_field_value(ExprDesc target) {
    Instruction* push = target.mark;
    // A field target is the code written last; anything else is left as it is.
    if (target.shape != EXPR_FIELD_TARGET || target.end != translation.emit_point)
        return value_from(target.code);
    if (push->op == OP_fe_pusha) {
        push->op = OP_fe_pushi;
        return desc_from(target.code, EXPR_FIELD_READ, push);
    }
    Cell* cell = push[1].cell;
    if (cell == nf_cell) {
        push->op = OP_nf_pushi;
        translation.emit_point = push + 1;
    } else if (cell == record_cell) {
        push->op = OP_r_pushi;
    } else if (is_field_variable(cell)) {
        push->op = OP_pushi;
    } else {
        push->op = OP_f_pushi;
        emit_int(field_index_of(cell));
        return desc_from(target.code, EXPR_FIELD_READ, push);
    }
    return value_from(target.code);
}

// Operators.

// An operator, a comparison, an assignment to a field  =>  [a] [b] {op}  or  [a] {op}; `first`
// is the expression whose code comes first
ExprDesc gen_op(ExprDesc first, Opcode op) {
    emit_op(op);
    return value_from(first.code);
}

// concatenation: operand  =>  [operand]; until a second operand follows, the concatenation is
// its operand, with the operand's shape
ExprDesc gen_concatenation_start(ExprDesc operand) {
    return operand;
}

static_assert(limits::code_block_words / 2 <= UINT16_MAX, "the cats of a block fit a cat_count");

// concatenation: concatenation operand  =>  [concatenation] [operand] {cat}
// The cats of the concatenations still being translated are the first open_cats entries of
// concatenation_cats, each one's after those of the one it is an operand of; the first cat of a
// concatenation starts its own after them. The entries past a concatenation's own are those of
// concatenations ended inside its operands, dropped when it writes its next cat.
ExprDesc gen_cat(ExprDesc left) {
    std::vector<Instruction*>& cats = translation.concatenation_cats;
    if (left.shape != EXPR_CONCATENATION) {
        // No more entries than cats written, each one a code word: the index fits.
        const auto own = static_cast<uint32_t>(translation.open_cats);
        left = {left.code, left.end, left.end, own, 0, EXPR_CONCATENATION};
    }
    cats.resize(std::size_t{left.cats} + left.cat_count);
    cats.push_back(translation.emit_point);
    emit_op(OP_cat);
    translation.open_cats = cats.size();
    ++left.cat_count;
    left.end = translation.emit_point;
    return left;
}

// expression: concatenation  =>  [concatenation]; its cats stay readable, for the assignment
// that may take it whole (gen_assign), until the next cat is written
ExprDesc gen_concatenation_end(ExprDesc c) {
    if (c.shape == EXPR_CONCATENATION) translation.open_cats = c.cats;
    return c;
}

namespace {

// True when the code [value, value_end) reads the place whose address the scalar target's code
// pushes: the same words, with the value push in place of the address push at the end.
bool reads_target(const ExprDesc& scalar_target, const Instruction* value,
                  const Instruction* value_end) {
    const Instruction* target = scalar_target.code;
    const std::ptrdiff_t n = scalar_target.end - target;
    if (n < 2 || value_end - value != n) return false;
    const intptr_t push = target[n - 2].op;
    const int read = value_twin(push);
    if (read == OP_none || opcode_info[push].pushes != PUSH_ADDRESS) return false;
    const std::size_t key_bytes = sizeof(Instruction) * static_cast<std::size_t>(n - 2);
    return value[n - 2].op == read && std::memcmp(target, value, key_bytes) == 0 &&
           std::memcmp(target + n - 1, value + n - 1, sizeof(Instruction)) == 0;
}

// True when the cats that the concatenation `c` holds in concatenation_cats are still its cats as
// written: each inside its code after its first operand, in order, the last one its last word.
bool cats_in_place(const ExprDesc& c) {
    const std::vector<Instruction*>& cats = translation.concatenation_cats;
    if (c.cat_count == 0 || cats.size() < std::size_t{c.cats} + c.cat_count) return false;
    const auto first = cats.begin() + c.cats;
    const auto last = first + c.cat_count;
    if (*(last - 1) + 1 != c.end) return false;
    const Instruction* after = c.mark;
    for (auto p = first; p != last; ++p) {
        if (*p < after || *p >= c.end || (*p)->op != OP_cat) return false;
        after = *p + 1;
    }
    return true;
}

// True when the code from `from` to the emission point calls a user function or splits into an
// array: the code that can delete elements of an array while it runs.
bool may_delete_elements(const Instruction* from) {
    for (const Instruction* p = from; p < translation.emit_point;) {
        if (p->op < 0 || p->op >= opcode_count) return true;  // not walkable: assume it may
        if (p->op == OP_call || (p->op == OP_builtin && p[1].routine == bi_split)) return true;
        p += 1 + opcode_info[p->op].operands;
    }
    return false;
}

// A scalar target that is an element (its push ae_pusha or lae_pusha and its operand), with the
// value's code from `value` to the emission point. The target's element is taken before the
// value runs; a value that may delete elements could leave that address to a hole or to another
// element that took the hole. Such a target is held instead: the push keeps the key
// (ae_pushk, lae_pushk) and the element is found again after the value when the array changed
// (ae_again, lae_again):  [key] {ae_pushk A} [value] {ae_again A}. Returns true when it was.
// A key that is one field read fused with the push (fe_pushk, f_pushk) becomes a plain read
// again: the held push needs the key as a cell.
bool hold_element_target(const ExprDesc& scalar_target, const Instruction* value) {
    if (values_state.diagnostics.compile_error_count != 0) return false;
    if (scalar_target.shape != EXPR_SCALAR_TARGET) return false;
    Instruction* target = scalar_target.code;
    Instruction* push = scalar_target.mark;
    const int held = held_twin(push->op);
    if (held == OP_none || opcode_info[push->op].pushes != PUSH_ADDRESS) return false;
    if (!may_delete_elements(value)) return false;
    Instruction* last = nullptr;
    for (Instruction* p = target; p < push; p += 1 + opcode_info[p->op].operands) {
        if (p->op < 0 || p->op >= opcode_count) return false;  // not walkable: left alone
        last = p;
    }
    if (last && last->op == OP_fe_pushk) last->op = OP_fe_pushi;
    if (last && last->op == OP_f_pushk) last->op = OP_f_pushi;
    push->op = held;
    emit_op_int(static_cast<Opcode>(held_twin(held)), push[1].ival);  // the same array or slot
    return true;
}

}  // namespace

// scalar_target = expression  =>  [target] [expression] {assign}
// An append, v = v e1 .. en (v a variable, a local or an element whose subscript is written the
// same way twice), keeps the pieces apart for app_asg to add to the old text:
//   =>  [&v] [v] [e1] {app_text} [e2] {app_text} .. [en] {app_asg n+2}
// Each app_text stands where a cat stood and converts as it would have.
ExprDesc gen_assign(ExprDesc target, ExprDesc value) {
    if (hold_element_target(target, value.code)) {
        emit_op(OP_assign);
        return value_from(target.code);
    }
    // After a compile error the code never runs: nothing is rewritten.
    if (values_state.diagnostics.compile_error_count == 0 && value.shape == EXPR_CONCATENATION &&
        value.end == translation.emit_point && reads_target(target, value.code, value.mark) &&
        cats_in_place(value)) {
        Instruction** cats = translation.concatenation_cats.data() + value.cats;
        for (uint16_t i = 0; i + 1 < value.cat_count; ++i) cats[i]->op = OP_app_text;
        translation.emit_point = cats[value.cat_count - 1];
        emit_op_int(OP_app_asg, intptr_t{value.cat_count} + 2);
        return value_from(target.code);
    }
    emit_op(OP_assign);
    return value_from(target.code);
}

// scalar_target op= expression  =>  [target] [expression] {op}, the target held when the
// expression may delete elements (hold_element_target)
ExprDesc gen_compound_assign(ExprDesc target, ExprDesc value, Opcode op) {
    hold_element_target(target, value.code);
    emit_op(op);
    return value_from(target.code);
}

// expr ~ expr, expr !~ expr  =>  [s] {match1 re} when the right side is a regular expression or
// a string constant (compiled now), [s] [r] {match2} otherwise; then {not} for !~
ExprDesc gen_match(ExprDesc left, ExprDesc right_desc, int positive) {
    Instruction* right = right_desc.code;
    if (is_constant(right_desc, OP_match0)) {
        right->op = OP_match1;
    } else if (is_constant(right_desc, OP_pushs)) {
        Cell temp;
        temp.kind = Cell::String;
        temp.piece_count = 0;
        temp.number = 0;
        temp.str = right[1].str;  // the code's reference passes to the temporary
        cell_to_regex(&temp);
        translation.emit_point = right;
        emit_op_ptr(OP_match1, temp.ptr);
        cell_release(&temp);
    } else {
        emit_op(OP_match2);
    }
    if (!positive) emit_op(OP_not);
    return value_from(left.code);
}

// operand: NAME ++ | NAME --  =>  pusha v | l_pusha slot; post_inc | post_dec
ExprDesc gen_name_incdec(Symbol* name, int which) {
    Instruction* start = translation.emit_point;
    emit_variable(name, OP_pusha, OP_l_pusha);
    emit_op(which == '+' ? OP_post_inc : OP_post_dec);
    return value_from(start);
}

// ++ or -- (`which` is '+' or '-') on a target already pushed:  [&x] {increment | decrement}
ExprDesc gen_incdec(ExprDesc target, Opcode increment, Opcode decrement, int which) {
    emit_op(which == '+' ? increment : decrement);
    return value_from(target.code);
}

// operand: NAME [ e1, .., en ] ++ | --  =>
//   [key] {ae_pusha A | lae_pusha slot; post_inc | post_dec}
ExprDesc gen_element_incdec(Symbol* array, Subscript subscript, Instruction* key, int which) {
    return gen_incdec(gen_element_target(array, subscript, key), OP_post_inc, OP_post_dec, which);
}

// expr in NAME  =>  [key] {a_pusha A | la_pusha slot; a_test}
ExprDesc gen_in(ExprDesc key, Symbol* array) {
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_a_test);
    return value_from(key.code);
}

// ( e1, .., en ) in NAME  =>  [e1] .. [en] {a_cat n; a_pusha A | la_pusha slot; a_test}
ExprDesc gen_paren_in(ParenList list, Symbol* array) {
    emit_op_int(OP_a_cat, list.count);
    return gen_in(value_from(list.code), array);
}

// paren_list: expr , expr  =>  [e1] [e2]: no code of its own; the list counts its expressions.
ParenList paren_list_start(Instruction* first) {
    return {first, 2};
}

// paren_list: paren_list , expr  =>  .. [en]
ParenList paren_list_add(ParenList list) {
    ++list.count;
    return list;
}

// Control flow of expressions.

// expr && expr  =>  [a] {dup jz L; pop} [b] L: test
void gen_and_test() {
    emit_op(OP_dup);
    emit_jump(OP_jz);
    emit_op(OP_pop);
}

// expr || expr  =>  [a] {dup jnz L; pop} [b] L: test
void gen_or_test() {
    emit_op(OP_dup);
    emit_jump(OP_jnz);
    emit_op(OP_pop);
}

// && and ||  =>  [a] dup jz|jnz L; pop [b] {L: test}
ExprDesc gen_logical_end(ExprDesc left) {
    resolve_jump(translation.emit_point);
    emit_op(OP_test);
    return value_from(left.code);
}

// expr ? expr : expr  =>  [c] {jz L1} [a] jmp L2; L1: [b] L2:
void gen_conditional_test() {
    emit_jump(OP_jz);
}

// ?:  =>  [c] jz L1 [a] {jmp L2}; L1: [b] L2:   (returns L1)
Instruction* gen_conditional_else() {
    return jump_over_else();
}

// ?:  =>  [c] jz L1 [a] jmp L2; L1: [b] {L2:}
ExprDesc gen_conditional_end(ExprDesc condition, Instruction* else_start) {
    close_else(else_start);
    return value_from(condition.code);
}

// Built-in calls.

// builtin_call: BUILTIN ( e1, .., en )  =>  [e1] .. [en] {pushint n; builtin routine}, the count
// only for a function whose number of arguments varies; a wrong number is a compile error
// (the arguments' code starting at `start`)
ExprDesc gen_builtin(const BuiltinEntry* entry, int count, Instruction* start) {
    if (count < entry->least || count > entry->greatest)
        report_compile_error("wrong number of arguments in call to %s", entry->name);
    if (entry->least != entry->greatest) emit_op_int(OP_pushint, count);
    emit_op(OP_builtin);
    emit_routine(entry->routine);
    return value_from(start);
}

// builtin_call: BUILTIN ( NAME )  =>  as BUILTIN ( expr ), but for length:
//   length(A)  =>  a_pusha A | la_pusha slot; a_length       (an array: its element count)
//   length(x)  =>  g_length x | l_length slot                 (a name of no kind yet)
// A name that is no array yet may still become one in the rest of the program (or, for a
// parameter, in the calls of its function): length does not settle it, and its code asks at
// run time what the name is by then. A variable or a scalar parameter compiles as any value.
ExprDesc gen_builtin_name(const BuiltinEntry* entry, Symbol* name, Instruction* start) {
    if (entry->routine == bi_length) {
        switch (name->kind) {
            case SK_ARRAY:
            case SK_LOCAL_ARRAY:
                emit_name(name, OP_a_pusha, OP_la_pusha);
                emit_op(OP_a_length);
                return value_from(start);
            case SK_NONE:
                // The name is a variable or an array from now on, never a function.
                name->passed_bare = true;
                emit_op_ptr(OP_g_length, name);
                return value_from(start);
            case SK_LOCAL_NONE:
                emit_op_int(OP_l_length, name->param_index);
                return value_from(start);
            default: break;
        }
    }
    emit_variable(name, OP_pushi, OP_l_pushi);
    return gen_builtin(entry, 1, start);
}

// builtin_call: length with no "(" after it  =>  pushint 0; builtin length   (as length())
ExprDesc gen_bare_length(const BuiltinEntry* length) {
    return gen_builtin(length, 0, translation.emit_point);
}

// split ( expr , NAME ...  =>  [s] {a_pusha A | la_pusha slot} [separator] builtin split
void gen_split_array(Symbol* array) {
    emit_array(array, OP_a_pusha, OP_la_pusha);
}

// split ( s , A )  =>  [s] [A] {pushi fs_shadow} builtin split
void gen_split_default() {
    emit_op_ptr(OP_pushi, &records_state.fs_shadow);
}

// split ( s , A , expr )  =>  [s] [A] [separator] builtin split, a constant separator as
// {pushc} of its prepared form (a regular expression, a blank or an empty split)
void gen_split_separator(ExprDesc separator) {
    rewrite_constant_pattern(separator, cell_to_separator);
}

// split  =>  [s] [A] [separator] {builtin split}
ExprDesc gen_split(Instruction* start) {
    gen_special(bi_split);
    return value_from(start);
}

// The pattern of match, sub, gsub  =>  [pattern], a constant one as {pushc re}
ExprDesc gen_pattern_argument(ExprDesc pattern) {
    rewrite_constant_pattern(pattern, cell_to_regex);
    return value_from(pattern.code);
}

// The replacement of sub, gsub  =>  [replacement], a string constant as {pushc repl}
void gen_replacement(ExprDesc replacement_desc) {
    if (!is_constant(replacement_desc, OP_pushs)) return;
    Instruction* replacement = replacement_desc.code;
    Cell* c = new_constant_cell(Cell::String);
    c->str = replacement[1].str;
    cell_to_replacement(c);
    replacement[0].op = OP_pushc;
    replacement[1].cell = c;
}

// match ( expr , pattern )  =>  [s] [re] {builtin match}
ExprDesc gen_match_call(ExprDesc subject) {
    gen_special(bi_match);
    return value_from(subject.code);
}

// The target $0 of a getline or a sub, gsub that names none  =>  f_pusha $0
ExprDesc gen_record_target() {
    return gen_field(record_cell);
}

// sub, gsub ( pattern , replacement ) or ( .., target )  =>
//   [re] [repl] [&target] {builtin routine}
// also the call of the other routines with grammar of their own
void gen_special(BuiltinRoutine routine) {
    emit_op(OP_builtin);
    emit_routine(routine);
}

// sub ( .. ), gsub ( .. ), its code starting with the pattern's  =>  .. {builtin routine}
ExprDesc gen_substitute(BuiltinRoutine routine, ExprDesc pattern) {
    gen_special(routine);
    return value_from(pattern.code);
}

// getline, getline target, getline < file, getline target < file  =>
//   [&target] [file] {pushint kind; builtin getline}
// (kind InMain or InFile; the target is $0 when none is named)
void gen_getline(FileKind kind) {
    emit_op_int(OP_pushint, kind);
    gen_special(bi_getline);
}

// getline < file, getline target < file, the target's code (or $0's) before the file's  =>
//   [&target] [file] {pushint InFile; builtin getline}, an element target held across a file
//   expression that may delete elements (hold_element_target)
ExprDesc gen_getline_file(ExprDesc target, ExprDesc file) {
    hold_element_target(target, file.code);
    gen_getline(InFile);
    return value_from(target.code);
}

// expr | getline, expr | getline target  =>
//   [cmd] [&target | {f_pusha $0}] {pushint InPipe; builtin getline}
ExprDesc gen_pipe_getline(ExprDesc command, bool to_record) {
    if (to_record) gen_record_target();
    gen_getline(InPipe);
    return value_from(command.code);
}

// Statements.

// stmt: expr terminator  =>  [e] {pop}   (the loop fuses the pop with an assignment before it)
void gen_pop() {
    emit_op(OP_pop);
}

// print, printf arguments  =>  [e1] .. [en] {pushint n} ([name] pushint kind) print routine
void gen_output_count(int count) {
    emit_op_int(OP_pushint, count);
}

// output_redirection: > expr, >> expr or "|" expr  =>  .. pushint n [name] {pushint kind} print
void gen_output_redirection(FileKind kind) {
    emit_op_int(OP_pushint, kind);
}

// print | printf arguments output_redirection terminator  =>  .. {print routine}; printf needs
// an argument, its format
void gen_output(BuiltinRoutine routine, int count) {
    if (routine == bi_printf && count == 0) report_compile_error("no arguments in call to printf");
    emit_op(OP_print);
    emit_routine(routine);
}

// delete NAME [ e1, .., en ]  =>  [key] {a_pusha A | la_pusha slot; a_del}
void gen_delete(Symbol* array, int count) {
    emit_subscript(count);
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_a_del);
}

// delete NAME  =>  a_pusha A | la_pusha slot; a_clear
Instruction* gen_delete_all(Symbol* array) {
    Instruction* start = translation.emit_point;
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_a_clear);
    return start;
}

// exit, exit expr  =>  [e] {exit} | {exit0}
Instruction* gen_exit(bool with_value) {
    Instruction* start = translation.emit_point;
    emit_op(with_value ? OP_exit : OP_exit0);
    return start;
}

// return, return expr  =>  [e] {ret} | {ret0}; only in a function body
Instruction* gen_return(bool with_value) {
    Instruction* start = translation.emit_point;
    emit_op(with_value ? OP_ret : OP_ret0);
    if (translation.scope != SCOPE_FUNCTION) report_compile_error("return outside function body");
    return start;
}

// next  =>  next; only in the main rules
Instruction* gen_next() {
    Instruction* start = translation.emit_point;
    if (translation.scope != SCOPE_MAIN) report_compile_error("improper use of next");
    emit_op(OP_next);
    return start;
}

// nextfile  =>  nextfile; in the main rules and in functions (where its code checks that the
// main rules called them), not in BEGIN or END
Instruction* gen_nextfile() {
    Instruction* start = translation.emit_point;
    if (translation.scope == SCOPE_BEGIN || translation.scope == SCOPE_END)
        report_compile_error("improper use of nextfile");
    emit_op(OP_nextfile);
    return start;
}

// break | continue  =>  jmp L, L set when the enclosing loop closes (loop_close)
Instruction* gen_break_continue(LoopExitKind kind) {
    Instruction* start = translation.emit_point;
    loop_add_exit(kind);
    emit_op_int(OP_jmp, 0);
    return start;
}

// Rules.

// pattern rule_action  =>  [pattern] {jz L} [action] L:
void gen_pattern_test() {
    emit_jump(OP_jz);
}

// pattern rule_action  =>  [pattern] jz L [action] {L:}
void gen_pattern_end() {
    resolve_jump(translation.emit_point);
}

// rule_action with no block  =>  pushint 0; print print   (print $0)
Instruction* gen_print_record() {
    Instruction* start = translation.emit_point;
    emit_op_int(OP_pushint, 0);
    emit_op(OP_print);
    emit_routine(bi_print);
    return start;
}

// pattern1 , pattern2 rule_action  =>
//   {range P; P: state=1 d1 d2 d3; [pattern1] stop} D1: [pattern2] stop; D2: [action] D3:
// The distances d1, d2, d3 lead from P to D1, D2, D3. pattern1's code, already written, moves
// behind the four operand words. Returns P.
Instruction* gen_range_open(Instruction* first_pattern) {
    if (save_code(first_pattern, static_cast<int>(translation.emit_point - first_pattern)))
        translation.emit_point = first_pattern;
    emit_op(OP_range);
    Instruction* state = translation.emit_point;
    emit_int(1);
    emit_int(0);
    emit_int(0);
    emit_int(0);
    translation.emit_point += restore_code(translation.emit_point);
    emit_op(OP_stop);
    state[1].ival = translation.emit_point - state;
    return state;
}

// range  =>  .. D1: [pattern2] {stop} D2:   (returns D2)
Instruction* gen_range_close() {
    emit_op(OP_stop);
    return translation.emit_point;
}

// range  =>  .. D2: [action] D3: — sets d2 and d3 in the words after P
void gen_range_end(Instruction* state, Instruction* action) {
    state[2].ival = action - state;
    state[3].ival = translation.emit_point - state;
}

// Statements with control flow.

// if ( expr ) stmt  =>  [c] {jz L} [s] L:
Instruction* gen_if_head(Instruction* condition) {
    emit_jump(OP_jz);
    return condition;
}

// if ( expr ) stmt  =>  [c] jz L [s] {L:}
void gen_if_end() {
    resolve_jump(translation.emit_point);
}

// if ( expr ) stmt else stmt  =>  [c] jz L1 [s1] {jmp L2}; L1: [s2] L2:   (returns L1)
Instruction* gen_else_head() {
    return jump_over_else();
}

// if ( expr ) stmt else stmt  =>  [c] jz L1 [s1] jmp L2; L1: [s2] {L2:}
void gen_if_else_end(Instruction* else_start) {
    close_else(else_start);
}

// while ( expr ) stmt  =>  {jmp L2}; L1: [s] L2: [c] jnz L1; END:
// The condition's code moves behind the body; a non-zero number constant is dropped instead,
// for  L1: [s] jmp L1; END:
LoopHead gen_while_head(ExprDesc condition) {
    loop_open();
    return move_condition(condition);
}

// while ( expr ) stmt  =>  jmp L2; L1: [s] {L2: [c] jnz L1;} END:   or  L1: [s] {jmp L1;} END:
// break goes to END, continue to L2 (to L1 without a test)
void gen_while_end(LoopHead head) {
    Instruction* body = body_after(head);
    if (!head.jump) {
        emit_jump(OP_jmp, body);
        loop_close(translation.emit_point, body);
        return;
    }
    Instruction* condition;
    restore_condition(head, body, &condition);
    loop_close(translation.emit_point, condition);
}

// do stmt while ( expr )  =>  L1: [s] LC: [c] jnz L1; END:   (returns L1)
Instruction* gen_do_head() {
    loop_open();
    return translation.emit_point;
}

// do stmt while ( expr )  =>  L1: [s] LC: [c] {jnz L1;} END:   break to END, continue to LC
void gen_do_end(Instruction* body, Instruction* condition) {
    emit_jump(OP_jnz, body);
    loop_close(translation.emit_point, condition);
}

// for ( expr ; ..  =>  [init] {pop}   (an absent initialisation writes nothing)
void gen_for_init() {
    emit_op(OP_pop);
}

// for ( init ; expr ; ..  =>  {jmp L2}: the condition moves as for while
LoopHead gen_for_condition(ExprDesc condition) {
    return move_condition(condition);
}

// for ( init ; ; ..  =>  nothing: the loop has no test
LoopHead gen_for_no_condition() {
    return {translation.emit_point, nullptr};
}

// for ( init ; cond ; expr )  =>  the step and its {pop} move behind the body (an absent step is
// an empty piece); returns L1, where the body starts
Instruction* gen_for_step(Instruction* step) {
    loop_open();
    if (!step) {
        save_code(translation.emit_point, 0);
    } else {
        emit_op(OP_pop);
        if (save_code(step, static_cast<int>(translation.emit_point - step)))
            translation.emit_point = step;
    }
    return translation.emit_point;
}

// for ( init ; c ; step ) stmt  =>
//   [init] pop; jmp L2; L1: [s] {LN: [step] pop; L2: [c] jnz L1;} END:
//   [init] pop; L1: [s] {LN: [step] pop; jmp L1;} END:   (no test)
// break goes to END, continue to LN
void gen_for_end(LoopHead condition, Instruction* body) {
    Instruction* step = translation.emit_point;
    translation.emit_point += restore_code(translation.emit_point);
    if (condition.jump) {
        Instruction* test;
        restore_condition(condition, body, &test);
    } else {
        emit_jump(OP_jmp, body);
    }
    loop_close(translation.emit_point, step);
}

// for ( NAME in NAME ) stmt  =>  {pusha k | l_pusha slot; a_pusha A | la_pusha slot; s_aloop LA}
//   L1: [s] LA: aloop L1 state; END:
LoopHead gen_for_in_head(Symbol* variable, Symbol* array) {
    loop_open();
    Instruction* start = translation.emit_point;
    emit_variable(variable, OP_pusha, OP_l_pusha);
    emit_array(array, OP_a_pusha, OP_la_pusha);
    emit_op(OP_s_aloop);
    Instruction* operand = translation.emit_point;
    emit_int(0);
    return {start, operand};
}

// for ( NAME in NAME ) stmt  =>  .. s_aloop LA; L1: [s] {LA: aloop L1 state;} END:
// break goes to END, continue to LA; the state record is made now, once per loop
void gen_for_in_end(LoopHead head) {
    set_jump(head.jump, translation.emit_point);
    loop_close(translation.emit_point + 3, translation.emit_point);
    // After a compile error emit_jump writes nothing, and then neither does its state word:
    // a word without its opcode would make the block unreadable to whoever walks it.
    if (values_state.diagnostics.compile_error_count != 0) return;
    emit_jump(OP_aloop, head.jump + 1);
    emit_ptr(array_loop_state_new());
}

// A user-function call.

// FUNC_NAME ( e1, .., en )  =>  [e1] .. [en] {call f n}; the arguments are checked against f's
// parameters now or, when f is not known yet, after the whole program (functions.h)
ExprDesc gen_call(FunctionInfo* callee, ArgRecord* arguments, Instruction* start) {
    int count = arguments ? arguments->position + 1 : 0;
    emit_op_ptr(OP_call, callee);
    emit_int(count);
    verify_call(callee, translation.scope,
                translation.scope == SCOPE_FUNCTION ? translation.function_being_defined : nullptr,
                arguments, values_state.diagnostics.token_line);
    return value_from(start);
}
