// The interpreter loop, user-function calls and stack segments; see interp.h.
#include "execute/interp.h"

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "builtins/math.h"
#include "execute/program.h"
#include "execute/stack_depth.h"
#include "execute/state.h"
#include "output/print.h"
#include "records/field.h"
#include "records/input.h"
#include "records/split.h"
#include "records/state.h"
#include "regex/cache.h"
#include "regex/regex.h"
#include "values/array.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/symbol_table.h"
#include "values/variables.h"

// The calls in progress, innermost first: each call_function links one on its native frame.
struct ActiveCall {
    ActiveCall* up;
    const FunctionInfo* f;
    Cell* frame;
    int args;
};

// A stack segment in use above the base stack. They come and go in last-in, first-out order; a
// run that ends inside calls leaves them for execute_reset.
struct LiveSegment {
    Cell* cells;
    std::size_t count;
};

// Harnesses that run hostile programs in their own process (tests/fuzz) build this file with
// VOLE_STEP_HOOK, so that every jump and call gives them the chance to end a run that goes on
// too long (the reset test too, to end runs at each of their steps); vole itself pays nothing
// for it.
#ifdef VOLE_STEP_HOOK
#define STEP_TICK()                                             \
    do {                                                        \
        if (execute_state.step_hook) execute_state.step_hook(); \
    } while (0)
#else
#define STEP_TICK() ((void)0)
#endif

Cell* eval_stack_empty() {
    return execute_state.base_segment;
}

namespace {

// ---- call nesting ----

// limits::call_depth is deep enough for any real program; the native stack is checked as well
// (against execute_state.native_stack_floor), so a build or a platform with bigger frames stops
// cleanly instead of overflowing.

// Called once, when the top-level code starts: the native stack may grow to its soft limit,
// raised to limits::native_stack_bytes (64 MB) when the hard limit allows (Linux keeps at least 128
// MB free below the main stack); calls stop well before the limit. A call level takes about 300
// bytes of it (650 in the sanitizer build), so the depth bound is normally reached first.
void init_native_stack() {
    constexpr rlim_t kWanted = limits::native_stack_bytes;
    constexpr rlim_t kMargin = 1u << 20;
    rlim_t usable = 8u << 20;
    struct rlimit rl;
    if (getrlimit(RLIMIT_STACK, &rl) == 0) {
        if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < kWanted &&
            (rl.rlim_max == RLIM_INFINITY || rl.rlim_max > rl.rlim_cur)) {
            rlim_t want =
                rl.rlim_max == RLIM_INFINITY || rl.rlim_max > kWanted ? kWanted : rl.rlim_max;
            struct rlimit raised = {want, rl.rlim_max};
            if (setrlimit(RLIMIT_STACK, &raised) == 0) rl.rlim_cur = want;
        }
        usable = rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur > kWanted ? kWanted : rl.rlim_cur;
    }
    usable = usable > 4 * kMargin ? usable - 2 * kMargin : usable / 2;
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    execute_state.native_stack_floor =
        reinterpret_cast<const char*>(here > usable ? here - usable : 0);
}

// Gives back the first `count` parameter slots of a call of `f` with `a` arguments at `frame`:
// the values, and the local arrays that the call made (the arrays passed stay their owners').
__attribute__((always_inline)) inline void release_slots(const FunctionInfo* f, Cell* frame, int a,
                                                         int count) {
    for (int k = count - 1; k >= 0; --k) {
        Cell* slot = frame + k;
        if (f->param_kinds[k] == SK_LOCAL_ARRAY) {
            if (k >= a) array_free(entry_array(slot));
        } else {
            cell_release(slot);
        }
    }
}

// The bound reported is the depth reached: limits::call_depth, or less when the native stack is
// smaller than the bound needs. The call of `f` with `a` arguments at `sp` is refused: the
// arguments, which no frame holds yet, are given back first.
[[noreturn, gnu::cold, gnu::noinline]] void call_nesting_exceeded(const FunctionInfo* f, int a,
                                                                  Cell* sp) {
    release_slots(f, sp - a + 1, a, a);
    report_runtime_limit_exceeded("function call nesting", execute_state.call_depth - 1);
}

// ---- loop states of for (k in A) ----

// Each interpreter activation that runs a function body has its own number
// (execute_state.activation_counter); a loop state that an outer activation is using is saved when
// an inner one takes it, and put back when the inner activation returns.

struct SavedLoop {
    SavedLoop* next;
    ArrayLoopState* state;
    ArrayLoopState copy;
};

void save_loop(SavedLoop** list, ArrayLoopState* state) {
    auto* s = static_cast<SavedLoop*>(block_alloc(bytes_to_units(sizeof(SavedLoop))));
    s->next = *list;
    s->state = state;
    s->copy = *state;
    *list = s;
}

void restore_loops(SavedLoop* s) {
    while (s) {
        SavedLoop* next = s->next;
        *s->state = s->copy;
        block_free(s, bytes_to_units(sizeof(SavedLoop)));
        s = next;
    }
}

// ---- out-of-line pieces of the loop ----

[[noreturn]] void bad_opcode() {
    report_internal_error("bad opcode");
}
[[noreturn]] void bad_eval_type() {
    report_internal_error("bad type on eval stack");
}

// cell_copy for the value pushes of the loop: a value cell is copied whole, in one move, and
// only a string's count changes; the payload words of other kinds are copied but never read.
inline void push_copy(Cell* dst, const Cell* src) {
    if (src->kind <= Cell::MaybeStrNum) {
        std::memcpy(static_cast<void*>(dst), src, sizeof(Cell));
        if (src->kind >= Cell::String) ++src->str->ref_count;
        return;
    }
    cell_copy_slow(dst, src);
}

// A parameter passed from input (a field, a getline or split value) is examined for its numeric
// look once, in its own cell, instead of in every copy that a loop in the body makes: the kinds
// read the same, so nothing else changes. A text whose number could overflow is left as it is,
// for the use that needs the number to report.
void settle_parameter(Cell* c) {
    const SharedString* s = c->str;
    if (s->len > 64) return;
    for (uint32_t i = 0; i < s->len; ++i)
        if ((s->chars()[i] | 0x20) == 'e') return;
    cell_check_strnum(c);
}

// Truth of a value cell, releasing its string.
bool test_slow(Cell* c) {
    for (;;) {
        switch (c->kind) {
            case Cell::Uninit: return false;
            case Cell::Number: return c->number != 0.0;
            case Cell::String: {
                bool t = c->str->len != 0;
                string_release(c->str);
                return t;
            }
            case Cell::StrNum: string_release(c->str); return c->number != 0.0;
            case Cell::MaybeStrNum: cell_check_strnum(c); continue;
            default: bad_eval_type();
        }
    }
}
inline bool test_release(Cell* c) {
    if (c->kind == Cell::Number) return c->number != 0.0;
    return test_slow(c);
}

inline void set_bool(Cell* c, bool b) {
    c->kind = Cell::Number;
    c->number = b ? 1.0 : 0.0;
}

// Any field number above the largest field stands for them all: read, it is past NF and gives
// the empty value; taken to be assigned, it is the limit error.
constexpr int beyond_last_field = limits::largest_field + 1;

// The field number on top of the stack: the value truncated toward zero. NaN counts as 0.
[[gnu::noinline]] int field_index_slow(Cell* c) {
    if (c->kind != Cell::Number) cell_to_number(c);
    double d = c->number;
    if (d <= -1) {
        char buf[int_text_room + 1];
        double t = std::trunc(d);
        if (d_prints_as_integer(t))
            report_runtime_error("negative field index $%s", integer_c_text(buf, t));
        report_runtime_error("negative field index $%.6g", t);
    }
    return static_cast<int>(d_to_clamped(d, 0, beyond_last_field));
}
inline int field_index(Cell* c) {
    if (c->kind == Cell::Number && c->number >= 0 && c->number < beyond_last_field)
        return static_cast<int>(c->number);
    return field_index_slow(c);
}

// The value of $i (i from the stack) into the entry at sp: fe_pushi's read, shared with
// fe_pushk when its field is not taken as a subscript. A field past the record reads as "".
__attribute__((always_inline)) inline void push_field(Cell* sp, int i) {
    if (const Cell* c = field_to_read(i)) {
        push_copy(sp, c);
    } else {
        sp->kind = Cell::String;
        sp->str = empty_string();
    }
}

// The value of the constant field $n, whose cell is c, into the entry at sp: f_pushi's read,
// shared with f_pushk.
__attribute__((always_inline)) inline void push_constant_field(Cell* sp, const Cell* c, int n) {
    if (!field_ready(n) && !field_to_read_slow(n)) {
        sp->kind = Cell::String;
        sp->str = empty_string();
    } else {
        push_copy(sp, c);
    }
}

// fe_pushk and f_pushk: a read of a field that the translator found to be a whole subscript of
// a global array, right before its element push (A[$i], A[$3]). While the field is still only
// its slice of the split, the push is carried out with the read, the element found by the
// field's bytes, and the field's cell is not made: a subscript taken from the input costs no
// string when its element exists. Otherwise the read is fe_pushi's or f_pushi's and the push
// follows as usual. Out of line, as the loop is laid out best without them.

// The element push at pc with the bytes of field n as subscript, its result at sp; the
// instruction after the push, or null when the field is to be read as usual.
inline Instruction* push_element_by_field(Instruction* pc, Cell* sp, int n) {
    static_assert(
        opcode_fuses(OP_fe_pushk, OP_ae_pusha) && opcode_fuses(OP_fe_pushk, OP_ae_pushi) &&
            opcode_fuses(OP_f_pushk, OP_ae_pusha) && opcode_fuses(OP_f_pushk, OP_ae_pushi),
        "opcodes.def declares the element pushes that a field read carries out");
    const char* text;
    std::size_t len;
    if (!unmade_field_bytes(n, &text, &len)) return nullptr;
    Cell* e = array_find_text(pc[1].array, text, len, ARRAY_CREATE);
    switch (pc->op) {
        case OP_ae_pusha: sp->cell = e; break;
        case OP_ae_pushi: push_copy(sp, e); break;
        default: bad_opcode();
    }
    return pc + 2;
}

// ae_pushk, lae_pushk: key -> key &A[key], the array's change count noted in the address entry.
inline Cell* push_held_element(AssocArray* a, Cell* sp) {
    Cell* e = array_find(a, sp, ARRAY_CREATE);
    ++sp;
    sp->kind = Cell::Uninit;
    sp->piece_count = 0;
    sp->cell = e;
    sp->number = static_cast<double>(array_changes(a));
    return sp;
}

// ae_again, lae_again: key &A[key] v -> &A[key] v. When elements of the array were deleted
// since the push, the address may name a hole or another element that took it: the element is
// found again by its key, made anew if it is gone, and the value lands in it.
inline Cell* element_again(AssocArray* a, Cell* sp) {
    Cell* key = sp - 2;
    Cell* e = sp[-1].cell;
    if (static_cast<double>(array_changes(a)) != sp[-1].number)
        e = array_find(a, key, ARRAY_CREATE);
    cell_release(key);
    key->cell = e;
    sp[-1] = sp[0];
    return sp - 1;
}

// ae_pushk, lae_pushk, ae_again, lae_again, pc at the operand: the new top. One case of the
// loop for the four, as they are rare.
[[gnu::noinline]] Cell* held_element(const Instruction* pc, Cell* sp, Cell* fp) {
    switch (pc[-1].op) {
        case OP_ae_pushk: return push_held_element(pc->array, sp);
        case OP_lae_pushk: return push_held_element(entry_array(fp + pc->ival), sp);
        case OP_ae_again: return element_again(pc->array, sp);
        case OP_lae_again: return element_again(entry_array(fp + pc->ival), sp);
        default: bad_opcode();
    }
}

// fe_pushk, pc at the word after it, the field number on top at sp: the next instruction.
[[gnu::noinline]] Instruction* field_subscript(Cell* sp, Instruction* pc) {
    int i = field_index(sp);
    if (Instruction* after = push_element_by_field(pc, sp, i)) return after;
    push_field(sp, i);
    return pc;
}

// f_pushk, pc at its operands, sp the entry it pushes: the next instruction.
[[gnu::noinline]] Instruction* constant_field_subscript(Cell* sp, Instruction* pc) {
    auto n = static_cast<int>(pc[1].ival);
    pc += 2;
    if (Instruction* after = push_element_by_field(pc, sp, n)) return after;
    push_constant_field(sp, pc[-2].cell, n);
    return pc;
}

inline void set_count(Cell* c, std::size_t n) {
    c->kind = Cell::Number;
    c->number = static_cast<double>(n);
}

// The length of a scalar's text, as length(x) gives it.
std::size_t text_length(const Cell* c) {
    if (cell_has_string(c)) return c->str->len;
    Cell copy;
    cell_copy(&copy, c);
    cell_to_string(&copy);
    std::size_t n = copy.str->len;
    string_release(copy.str);
    return n;
}

// l_length: the parameter `slot` of the running function (whose frame is fp) is an array or a
// value by the kind its function has, which translation settled once the whole program was
// read. A parameter whose kind stayed open is a value slot.
[[gnu::noinline]] std::size_t parameter_length(const Cell* fp, const Cell* slot) {
    const ActiveCall* c = execute_state.active_calls;
    if (!c || c->frame != fp) report_internal_error("l_length outside its function");
    if (c->f->param_kinds[slot - fp] == SK_LOCAL_ARRAY) return array_size(entry_array(slot));
    return text_length(slot);
}

// g_length: a global name is an array or a variable by the kind the rest of the program gave
// it; one that nothing else uses has no value (a command-line assignment may make it a
// variable while the program runs).
[[gnu::noinline]] std::size_t global_length(const Symbol* s) {
    switch (s->kind) {
        case SK_ARRAY: return array_size(s->value.array);
        case SK_VARIABLE: return text_length(s->value.cell);
        case SK_NONE: return 0;
        default: report_internal_error("g_length of a name of another kind");
    }
}

// Comparison of the pair at `sp`: negative, zero or positive. Neither cell holds a string
// afterwards.
inline int compare(Cell* sp) {
    if (sp[0].kind == Cell::Number && sp[1].kind == Cell::Number)
        return sp[0].number > sp[1].number ? 1 : sp[0].number < sp[1].number ? -1 : 0;
    return cell_compare(sp);
}

// Whether the word at `pc`, right after an instruction of opcode `self`, is `next`, which is
// then carried out with it. Every peek of the loop at the next word asks here, so that each pair
// it fuses is one that opcodes.def declares (its `fuses` column); the check costs nothing when
// the code runs.
template <int self, int next>
__attribute__((always_inline)) inline bool followed_by(const Instruction* pc) {
    static_assert(opcode_fuses(self, next), "opcodes.def declares the fusion");
    return pc->op == next;
}

// The truth of `order` (negative, zero or positive, from compare) for one of the comparison
// opcodes eq to gte; every caller is inlined with op a constant, so the switch folds away.
inline bool holds(int op, int order) {
    switch (op) {
        case OP_eq: return order == 0;
        case OP_neq: return order != 0;
        case OP_lt: return order < 0;
        case OP_lte: return order <= 0;
        case OP_gt: return order > 0;
        default: return order >= 0;
    }
}

// A truth value just computed at `sp` by an instruction of opcode `self`: a jz or jnz right
// after it takes it at once, otherwise it becomes the Number 1 or 0. Returns where to go on;
// `sp` moves when the jump takes it.
template <int self>
inline Instruction* truth_result(Instruction* pc, Cell*& sp, bool b) {
    if (followed_by<self, OP_jnz>(pc)) {
        STEP_TICK();
        --sp;
        return b ? pc + 1 + pc[1].ival : pc + 2;
    }
    if (followed_by<self, OP_jz>(pc)) {
        STEP_TICK();
        --sp;
        return b ? pc + 2 : pc + 1 + pc[1].ival;
    }
    set_bool(sp, b);
    return pc;
}

// eq to gte: a b -> a op b, the truth in the left operand's cell unless a jz or jnz after the
// comparison takes it at once. Returns where to go on.
template <int op>
__attribute__((always_inline)) inline Instruction* comparison(Instruction* pc, Cell*& sp) {
    --sp;
    return truth_result<op>(pc, sp, holds(op, compare(sp)));
}

// Number to text for concatenation: integers (the commonest case by far) are formatted here,
// everything else by the general conversion.
void to_string(Cell* c) {
    if (c->kind == Cell::Number && d_prints_as_integer(c->number)) {
        char buf[int_text_room];
        char* e = buf + sizeof buf;
        char* p = integer_text(e, c->number);
        c->str = new_string_from(p, static_cast<std::size_t>(e - p));
        c->kind = Cell::String;
        return;
    }
    cell_to_string(c);
}

// A value as text, as concatenation takes it: text from input only changes its kind.
inline void make_text(Cell* c) {
    if (c->kind == Cell::String) return;
    if (cell_has_string(c))
        c->kind = Cell::String;
    else
        to_string(c);
}

void concatenate(Cell* a) {
    Cell* b = a + 1;
    make_text(a);
    make_text(b);
    SharedString* x = a->str;
    SharedString* y = b->str;
    if (y->len == 0) {
        string_release(y);
        return;
    }
    if (x->len == 0) {
        string_release(x);
        a->str = y;
        return;
    }
    if (x->ref_count == 1) {
        // Only this entry holds the left text (a concatenation made it): it takes the right one
        // where it lies, as the longer text is made in a chain of concatenations.
        a->str = string_append(x, y->chars(), y->len);
        string_release(y);
        return;
    }
    SharedString* s = new_string_of_length(length_sum(x->len, y->len));
    std::memcpy(s->chars(), x->chars(), x->len);
    std::memcpy(s->chars() + x->len, y->chars(), y->len);
    string_release(x);
    string_release(y);
    a->str = s;
}

// app_asg: `a` holds the target's old value, the n pieces to append follow it (text once
// app_text has run, but for the last one and, for one piece, the old value, which are made text
// here, as cat would at this point). When the target still holds the very text that was read and
// nothing but this copy shares it, the pieces go after it where it lies: no holder can see the
// change, and a run of appends costs what it appends. Otherwise (another holder, or a piece that
// assigned the target) the target gets a new text made of the old one and the pieces.
void append_assign(Cell* target, Cell* a, int n) {
    Cell* const last = a + n;
    make_text(a);
    make_text(last);
    // At most one piece per code word, each of 32-bit length: the sum cannot wrap.
    std::size_t added = 0;
    for (Cell* p = a + 1; p <= last; ++p) added += p->str->len;
    SharedString* x = a->str;
    const std::size_t old_len = x->len;
    checked_length(old_len + added);
    char* w;
    if (cell_has_string(target) && target->str == x && x->ref_count == 2) {
        --x->ref_count;  // the copy read from the target goes
        x = string_lengthen(x, added);
        w = x->chars() + old_len;
    } else {
        SharedString* s = new_string_of_length(length_sum(old_len, added));
        std::memcpy(s->chars(), x->chars(), old_len);
        string_release(x);
        x = s;
        w = s->chars() + old_len;
        cell_release(target);
    }
    for (Cell* p = a + 1; p <= last; ++p) {
        SharedString* piece = p->str;
        copy_short(w, piece->chars(), piece->len);
        w += piece->len;
        string_release(piece);
    }
    target->kind = Cell::String;
    target->str = x;  // the target takes the reference
}

// The remainder of two integers (the usual case) without the library's general fmod; the
// result is the same, the sign of a zero result included.
inline double remainder_of(double a, double b) {
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (a > -kExact && a < kExact && b > -kExact && b < kExact && b != 0.0) {
        auto ia = static_cast<int64_t>(a);
        auto ib = static_cast<int64_t>(b);
        if (static_cast<double>(ia) == a && static_cast<double>(ib) == b) {
            int64_t r = ia % ib;
            if (r == 0) return std::signbit(a) ? -0.0 : 0.0;
            return static_cast<double>(r);
        }
    }
    return checked_mod(a, b);
}

// a op b for one of the arithmetic opcodes add to pow; every caller is inlined with op a
// constant, so the switch folds away.
inline double arith(int op, double a, double b) {
    switch (op) {
        case OP_add: return checked_add(a, b);
        case OP_sub: return checked_sub(a, b);
        case OP_mul: return checked_mul(a, b);
        case OP_div: return checked_div(a, b);
        case OP_mod: return remainder_of(a, b);
        default: return checked_pow(a, b);
    }
}

// add to pow: a b -> a op b, in the left operand's cell.
__attribute__((always_inline)) inline void arithmetic(Cell*& sp, int op) {
    --sp;
    if (sp[0].kind != Cell::Number || sp[1].kind != Cell::Number) cell_pair_to_number(sp);
    sp->number = arith(op, sp[0].number, sp[1].number);
}

// Compound assignment to a variable or element, by the instruction of opcode `self`: op is the
// plain arithmetic opcode. An assignment statement skips the value it would only pop. Inlined
// with op a constant.
template <int self>
__attribute__((always_inline)) inline void compound_assign(Cell*& sp, Instruction*& pc, int op) {
    Cell* v = sp--;
    Cell* t = sp->cell;
    if (v->kind != Cell::Number) cell_to_number(v);
    if (t->kind != Cell::Number) cell_to_number(t);
    t->number = arith(op, t->number, v->number);
    if (followed_by<self, OP_pop>(pc)) {
        ++pc;
        --sp;
        return;
    }
    sp->kind = Cell::Number;
    sp->number = t->number;
}

// The value of x++ is the old value as a number (0 for an unset x or for "abc"), not the old
// cell: a[i++] with i unset must name the element 0, not the element "".
template <int self>
__attribute__((always_inline)) inline void post_increment(Cell*& sp, Instruction*& pc,
                                                          double delta) {
    Cell* t = sp->cell;
    if (followed_by<self, OP_pop>(pc)) {
        // x++ as a statement: the old value is not needed.
        ++pc;
        --sp;
    } else {
        if (t->kind != Cell::Number) cell_to_number(t);
        sp->kind = Cell::Number;
        sp->number = t->number;
    }
    if (t->kind != Cell::Number) cell_to_number(t);
    t->number += delta;
}

template <int self>
__attribute__((always_inline)) inline void pre_increment(Cell*& sp, Instruction*& pc,
                                                         double delta) {
    Cell* t = sp->cell;
    if (t->kind != Cell::Number) cell_to_number(t);
    t->number += delta;
    if (followed_by<self, OP_pop>(pc)) {
        ++pc;
        --sp;
        return;
    }
    sp->kind = Cell::Number;
    sp->number = t->number;
}

// note_add, note_sub (takes 2), note_inc, note_dec (takes 1): the accumulation of a worker's
// merged global, its addend noted first.
[[gnu::noinline]] Cell* noted_accumulation(Cell* sp, int takes, bool subtract,
                                           const Instruction* at) {
    double a = 1.0;
    if (takes == 2) {
        Cell* v = sp--;
        if (v->kind != Cell::Number) cell_to_number(v);
        a = v->number;
    }
    Cell* t = sp->cell;
    if (t->kind != Cell::Number) cell_to_number(t);
    execute_state.note_addend(t, a, subtract, at);
    t->number = subtract ? t->number - a : t->number + a;
    sp->kind = Cell::Number;
    sp->number = t->number;
    return sp;
}

// Compound assignment to a field-like target: op is the plain arithmetic opcode.
void field_compound(Cell* sp, int op) {
    Cell& scratch = execute_state.scratch_cell;
    Cell* v = sp + 1;
    Cell* t = sp->cell;
    if (t == record_cell) record_ready();
    cell_to_number(v);
    cell_copy(&scratch, t);
    cell_to_number(&scratch);
    scratch.number = arith(op, scratch.number, v->number);
    sp->kind = Cell::Number;
    sp->number = scratch.number;
    assign_field(t, &scratch);
}

// As for variables, the value of $i++ is the old value as a number.
void field_increment(Cell* sp, bool post, double delta) {
    Cell& scratch = execute_state.scratch_cell;
    Cell* t = sp->cell;
    if (t == record_cell) record_ready();
    cell_copy(&scratch, t);
    cell_to_number(&scratch);
    double old = scratch.number;
    scratch.number = old + delta;
    sp->kind = Cell::Number;
    sp->number = post ? old : scratch.number;
    assign_field(t, &scratch);
}

bool match_record(const ReMachine* re, Cell* scratch) {
    record_ready();
    if (cell_has_string(record_cell))
        return REtest(record_cell->str->chars(), record_cell->str->len, re);
    cell_copy(scratch, record_cell);
    cell_to_string(scratch);
    bool r = REtest(scratch->str->chars(), scratch->str->len, re);
    string_release(scratch->str);
    return r;
}

bool match_value(Cell* subject, const ReMachine* re) {
    if (subject->kind < Cell::String) cell_to_string(subject);
    bool r = REtest(subject->str->chars(), subject->str->len, re);
    string_release(subject->str);
    return r;
}

void count_record() {
    Cell* nr = &values_state.builtin_cells[BV_NR];
    if (nr[0].kind != Cell::Number || nr[1].kind != Cell::Number) cell_pair_to_number(nr);
    nr[0].number += 1;
    nr[1].number += 1;
}

// The frames of calls that an exit left for good. They are never returned to, and END reuses
// the stack cells that held them: their values are given back here, and their local arrays are
// kept in execute_state.abandoned_arrays until the run ends (in storage that no destructor
// releases at exit).
void keep_abandoned_arrays() {
    for (ActiveCall* c = execute_state.active_calls; c; c = c->up)
        for (int k = 0; k < c->f->param_count; ++k)
            if (c->f->param_kinds[k] != SK_LOCAL_ARRAY) {
                cell_release(c->frame + k);
            } else if (k >= c->args) {
                auto* grown = static_cast<AssocArray**>(
                    std::realloc(execute_state.abandoned_arrays,
                                 sizeof(AssocArray*) * (execute_state.abandoned_count + 1)));
                if (!grown) report_runtime_error("out of memory");
                execute_state.abandoned_arrays = grown;
                execute_state.abandoned_arrays[execute_state.abandoned_count++] =
                    entry_array(c->frame + k);
            }
    execute_state.active_calls = nullptr;
}

#ifdef VOLE_IN_PROCESS
void release_left_activations();
#endif

// exit0: runs the END code unless it is absent or already running. Returns where to go on.
Instruction* leave_for_end(Cell** sp) {
    if (execute_state.rule_exit && !execute_state.end_started) execute_state.rule_exit();
    if (!program.end_block.start || execute_state.end_started)
        exit_program(execute_state.exit_code);
    execute_state.end_started = true;
#ifdef VOLE_IN_PROCESS
    release_left_activations();
#endif
    if (execute_state.active_calls) keep_abandoned_arrays();
    if (program.begin_block.start) release_code_block(&program.begin_block);
    if (program.main_block.start) release_code_block(&program.main_block);
    // END runs on the base stack, wherever the exit happened.
    execute_state.eval_stack = execute_state.base_stack();
    *sp = execute_state.base_segment;
    return program.end_block.start;
}

// The end of the main input: END code, or the end of the run.
Instruction* input_exhausted() {
    if (!program.end_block.start || execute_state.end_started) exit_program(0);
    execute_state.end_started = true;
    if (program.main_block.start) release_code_block(&program.main_block);
    return program.end_block.start;
}

[[gnu::noinline]] Cell* new_segment(std::size_t cells) {
    if (execute_state.live_segment_count == execute_state.live_segment_room) {
        std::size_t room =
            execute_state.live_segment_room ? execute_state.live_segment_room * 2 : 16;
        auto* grown = static_cast<LiveSegment*>(
            std::realloc(execute_state.live_segments, room * sizeof(LiveSegment)));
        if (!grown) report_runtime_error("out of memory");
        execute_state.live_segments = grown;
        execute_state.live_segment_room = room;
    }
    auto* s = static_cast<Cell*>(block_alloc(bytes_to_units(cells * sizeof(Cell))));
    execute_state.live_segments[execute_state.live_segment_count++] = {s, cells};
    return s;
}

[[gnu::noinline]] void free_segment(Cell* segment, std::size_t cells) {
    --execute_state.live_segment_count;
    block_free(segment, bytes_to_units(cells * sizeof(Cell)));
}

// A call of `f` with `a` arguments on top of the stack at `sp`; returns the new top, which
// holds the result in place of the arguments.
Cell* call_function(FunctionInfo* f, int a, Cell* sp) {
    if (++execute_state.call_depth > limits::call_depth) call_nesting_exceeded(f, a, sp);
    if (reinterpret_cast<const char*>(__builtin_frame_address(0)) <
        execute_state.native_stack_floor)
        call_nesting_exceeded(f, a, sp);
    Cell* const result_at = sp - a + 1;
    Cell* frame = result_at;
    const int p = f->param_count;
    const int missing = p - a;
    const EvalStack caller_stack = execute_state.eval_stack;
    Cell* segment = nullptr;
    std::size_t segment_cells = 0;

    // The missing parameters must fit in the segment in use; if they do not, the whole frame
    // moves to a fresh segment that is big enough for it and the body.
    if (missing > 0 && missing > execute_state.eval_stack.end - sp) {
        segment_cells = static_cast<std::size_t>(p) + eval_limits::segment_cells;
        segment = new_segment(segment_cells);
        if (a > 0) std::memcpy(static_cast<void*>(segment + 1), frame, sizeof(Cell) * to_size(a));
        frame = segment + 1;
        sp = frame + a - 1;
        execute_state.eval_stack = {segment, segment + segment_cells - 1 - eval_limits::reserve,
                                    segment + segment_cells - 1};
    }
    for (int k = a; k < p; ++k) {
        ++sp;
        sp->kind = Cell::Uninit;
        if (f->param_kinds[k] == SK_LOCAL_ARRAY) sp->ptr = array_new();
    }
    ActiveCall active = {execute_state.active_calls, f, frame, a};
    execute_state.active_calls = &active;
    // A body that starts above the danger mark runs on a fresh segment; its frame stays where
    // it was built and is reached through the frame base.
    Cell* body_top = sp;
    if (!segment && sp > execute_state.eval_stack.danger) {
        segment_cells = eval_limits::segment_cells;
        segment = new_segment(segment_cells);
        execute_state.eval_stack = {segment, segment + eval_limits::danger,
                                    segment + segment_cells - 1};
        body_top = segment;
    }

#ifdef VOLE_IN_PROCESS
    {
        // A run that ends inside the body (see execute) gives the frame back, unless an exit
        // left it to END, which took the calls in progress.
        struct FrameRelease {
            const FunctionInfo* f;
            Cell* frame;
            int a;
            ActiveCall* active;
            ~FrameRelease() {
                if (std::uncaught_exceptions() == 0 || execute_state.active_calls != active) return;
                execute_state.active_calls = active->up;
                release_slots(f, frame, a, f->param_count);
            }
        } release_on_throw{f, frame, a, &active};
        // The call's step: once the frame holds the arguments, a run that ends here gives them
        // back with it (before, they would still be the call's operands, which nothing owns).
        STEP_TICK();
        execute(f->code, body_top, frame);
    }
#else
    STEP_TICK();
    execute(f->code, body_top, frame);
#endif
    execute_state.active_calls = active.up;

    Cell result = body_top[1];
    release_slots(f, frame, a, p);
    if (segment) {
        free_segment(segment, segment_cells);
        execute_state.eval_stack = caller_stack;
    }
    *result_at = result;
    --execute_state.call_depth;
    return result_at;
}

}  // namespace

void interpreter_release() {
    while (execute_state.live_segment_count > 0) {
        const LiveSegment& s = execute_state.live_segments[--execute_state.live_segment_count];
        block_free(s.cells, bytes_to_units(s.count * sizeof(Cell)));
    }
    std::free(execute_state.live_segments);
    for (std::size_t i = 0; i < execute_state.abandoned_count; ++i)
        array_free(execute_state.abandoned_arrays[i]);
    std::free(execute_state.abandoned_arrays);
}

// With GNU C's label addresses, dispatch goes through a table of the cases' labels instead of
// the switch's range check and offset table: fewer instructions on every code word.
#if defined(__GNUC__) && !defined(VOLE_PLAIN_DISPATCH)
#define VOLE_THREADED 1
constexpr uintptr_t kDispatchSize = 128;
static_assert(opcode_count <= kDispatchSize, "every opcode has an entry");
static_assert((kDispatchSize & (kDispatchSize - 1)) == 0, "the index is masked to the table");
#define OPCASE(name) \
    case OP_##name:  \
        op_##name:
#define NEXT                                                                      \
    do {                                                                          \
        goto* dispatch[static_cast<uintptr_t>((pc++)->op) & (kDispatchSize - 1)]; \
    } while (0)
#else
#define VOLE_THREADED 0
#define OPCASE(name) case OP_##name:
#define NEXT break
#endif

// The compound assignments to field-like targets share one case, which finds the arithmetic
// opcode at the same distance from add as theirs from f_add_asg.
static_assert(OP_f_sub_asg - OP_f_add_asg == OP_sub - OP_add &&
                  OP_f_mul_asg - OP_f_add_asg == OP_mul - OP_add &&
                  OP_f_div_asg - OP_f_add_asg == OP_div - OP_add &&
                  OP_f_mod_asg - OP_f_add_asg == OP_mod - OP_add &&
                  OP_f_pow_asg - OP_f_add_asg == OP_pow - OP_add,
              "f_add_asg to f_pow_asg are in the order of add to pow");

namespace {

// The block that holds the code word `at`, if it is still there.
bool block_holding(const Instruction* at, const CodeBlock& b, const Instruction** code,
                   std::size_t* words) {
    if (!b.start || at < b.start || at >= b.start + b.capacity) return false;
    *code = b.start;
    *words = b.capacity;
    return true;
}

// Whether the instruction at `p`, when it ends the run, still holds every value among its
// operands: they are then given back with the entries below. Such an instruction ends the run
// only at points where each of those entries still owns its value, converted in place perhaps
// (an expression to a Regex, a replacement to a Repl or ReplVector, text to a number), or holds
// nothing (Uninit, a number):
//   match1, match2: in the conversion of the expression or in the matcher;
//   f_assign: inside the assignment (a bad FS or RS expression, a negative NF, an unusable
//     CONVFMT), while the value is still its operand;
//   builtin and print: wherever the routine ends it (a format's conversions, the compilation
//     of an expression or a replacement, a redirection or a command that cannot be opened or
//     started, a failed write), since every routine keeps each value it took until it can no
//     longer end the run. The two that give some back earlier leave their cells Uninit: print
//     each string it has written, getline the name once it has the stream.
// Every other instruction gives back what it took before it can end the run, or cannot end it.
bool operands_still_held(const Instruction* p) {
    switch (p->op) {
        case OP_match1:
        case OP_match2:
        case OP_f_assign:
        case OP_builtin:
        case OP_print: return true;
        default: return false;
    }
}

// An activation of the loop that a run ended inside, that a nextfile leaves (see
// leave_record) or that an exit leaves for END: `pc` and `sp` as they were then, and `call`, the
// call whose body it runs if it is a function's. The entries it pushed are given back, all but
// the operands of the instruction it was in, which that instruction (or a routine it called)
// had begun to take: the translator's stack discipline tells which entries are values
// (stack_depth.h). The calls end their frames themselves (call_function).
[[gnu::cold]] void release_entries(const Instruction* pc, Cell* fp, Cell* entry_sp,
                                   const ActiveCall* call) {
    const Instruction* at = pc - 1;
    const Instruction* code = nullptr;
    std::size_t words = 0;
    Cell* zero;           // the cell of the code's first entry
    std::ptrdiff_t skip;  // the entries below this activation's own
    if (block_holding(at, program.end_block, &code, &words) ||
        (!fp && (block_holding(at, program.begin_block, &code, &words) ||
                 block_holding(at, program.main_block, &code, &words)))) {
        // Top-level code (with a range pattern's activation above its rule's entries), or END
        // run on the base stack by an exit from wherever it happened.
        zero = execute_state.base_segment + 1;
        skip = fp ? 0 : entry_sp - execute_state.base_segment;
    } else if (fp && call && call->frame == fp) {
        code = call->f->code;
        words = call->f->code_words;
        zero = entry_sp + 1;
        skip = 0;
    } else {
        // Code that an exit left for END (a released block, a call that END took over): its
        // cells are END's now.
        return;
    }
    std::vector<bool> values;
    std::vector<bool> operands;
    const Instruction* instruction;
    if (!stack_values_below(code, words, at, &values, &operands, &instruction)) return;
    if (operands_still_held(instruction))
        values.insert(values.end(), operands.begin(), operands.end());
    for (std::size_t i = to_size(skip); i < values.size(); ++i) {
        if (!values[i]) continue;
        Cell* c = zero + i;
        if (c->kind == Cell::Repl || c->kind == Cell::ReplVector)
            release_replacement(c);
        else
            cell_release(c);
    }
}

// nextfile in a function body ends the record for the main rules that called it: every
// activation between them returns at once, giving back what it holds on the stack, and the
// main rules' own goes on at the read of the next record. The function that ran the nextfile
// returns with leaving_record set; each call (and each range pattern) finds it on the way out.
// Returns true in the main rules' activation, which clears it; the others return. Their
// frames are ended by call_function as at a return.
[[gnu::cold, gnu::noinline]] bool leave_record(const Instruction* pc, Cell* fp, Cell* entry_sp) {
    release_entries(pc, fp, entry_sp, execute_state.active_calls);
    if (fp || execute_state.range_patterns != 0) return false;
    execute_state.leaving_record = false;
    return true;
}

// nextfile outside the main rules: in a function that BEGIN or END called.
[[noreturn, gnu::cold, gnu::noinline]] void improper_nextfile() {
    report_runtime_error("improper use of nextfile");
}

}  // namespace

// A run in another program's process ends by a throw (values/exit.h), and what the loop's
// activations hold on the stack must then be given back; in vole itself the run ends by exit()
// and nothing is. The harnesses and the reset test build this file with VOLE_IN_PROCESS, so
// that the loop of the programs stays free of the cleanup (keeping the current word where the
// cleanup can read it costs the loop a few per cent of its instructions).
#ifdef VOLE_IN_PROCESS
// Gives back what an activation holds when a throw leaves it: a cleanup on the way, not a
// catch that throws again, since every throw costs the sanitizer's unwinding a pass over the
// whole native stack, which deep recursion would pay once per level.
struct ActivationRelease {
    Instruction* const& pc;
    Cell* fp;
    Cell* entry_sp;
    ~ActivationRelease() {
        if (std::uncaught_exceptions() > 0)
            release_entries(pc, fp, entry_sp, execute_state.active_calls);
    }
};

// The activations in progress, innermost first, each linked on its native frame, for an exit
// that leaves them all for END. Each records the word after the one it is at when it runs
// another (a call, a range pattern) or takes the exit: a copy, so that the loop keeps its own
// pc in a register (an address of it that others could reach would cost the loop that).
struct ActivationLink {
    const Instruction* at;
    Cell* fp;
    Cell* entry_sp;
    ActivationLink* up;
    ActivationLink(Cell* fp_, Cell* entry_sp_)
        : at(nullptr), fp(fp_), entry_sp(entry_sp_), up(execute_state.activations) {
        execute_state.activations = this;
    }
    ActivationLink(const ActivationLink&) = delete;
    ActivationLink& operator=(const ActivationLink&) = delete;
    ~ActivationLink() { execute_state.activations = up; }
};

#define RELEASE_ON_THROW                                  \
    ActivationRelease release_on_throw{pc, fp, entry_sp}; \
    ActivationLink activation_link{fp, entry_sp};
#define MARK_ACTIVATION() (activation_link.at = pc)

namespace {

// An exit that runs END leaves every activation in progress for good: END runs on the base
// stack from the innermost one, over the cells the others held their entries in. Each gives
// back its entries here, with its call for a function body (the calls pair with the function
// activations in the same order); their frames go with keep_abandoned_arrays. When END ends the
// run, the cleanup finds their code released or their calls gone and gives back nothing more.
void release_left_activations() {
    const ActiveCall* call = execute_state.active_calls;
    for (const ActivationLink* a = execute_state.activations; a; a = a->up) {
        release_entries(a->at, a->fp, a->entry_sp, a->fp ? call : nullptr);
        if (a->fp && call) call = call->up;
    }
}

}  // namespace
#else
#define RELEASE_ON_THROW
#define MARK_ACTIVATION() ((void)0)
#endif

void execute(Instruction* pc, Cell* sp, Cell* fp) {
    Cell* const entry_sp = sp;
    RELEASE_ON_THROW
    const uint64_t activation = fp ? ++execute_state.activation_counter : 1;
    SavedLoop* saved_loops = nullptr;
    if (!execute_state.native_stack_floor) init_native_stack();
#if VOLE_THREADED
        // Indexed by the opcode's low bits: the entries past the last opcode report a bad opcode.
#define BAD4 &&op_bad, &&op_bad, &&op_bad, &&op_bad,
    static const void* const dispatch[] = {
#define OPCODE(name, ...) &&op_##name,
#include "execute/opcodes.def"
#undef OPCODE
        BAD4 BAD4 BAD4 BAD4 BAD4 BAD4};
#undef BAD4
    static_assert(sizeof dispatch / sizeof dispatch[0] == kDispatchSize, "a label per entry");
#endif

    // In each case pc has passed the opcode word and points at its first operand; the comments
    // repeat the stack effect of opcodes.def where the case moves the stack. The cases are
    // grouped by what they do, not in the order of their numbers: GCC lays the loop out by the
    // order of the cases, and the order of the numbers measured up to 1.3% more instructions on
    // the benchmarks (bench/counts.sh).
    for (;;) {
#if VOLE_THREADED
        // Every case ends by jumping straight to the next instruction's code; the switch only
        // names the cases.
        NEXT;
#endif
        switch ((pc++)->op) {
            // ---- fields ----
            OPCASE(fe_pusha) {  // n -> &$n
                int i = field_index(sp);
                if (i != 0) split_for_change();
                sp->cell = field_cell(i);
                NEXT;
            }
            OPCASE(fe_pushi) {  // n -> $n
                push_field(sp, field_index(sp));
                NEXT;
            }
            OPCASE(f_pusha) {  // -> &f
                Cell* c = (pc++)->cell;
                if (c != record_cell) split_for_change();
                (++sp)->cell = c;
                NEXT;
            }
            OPCASE(f_pushi) {  // -> $k
                Cell* c = pc[0].cell;
                auto n = static_cast<int>(pc[1].ival);
                pc += 2;
                push_constant_field(++sp, c, n);
                NEXT;
            }
            OPCASE(nf_pushi) {  // -> NF
                ++sp;
                split_if_needed();
                push_copy(sp, nf_cell);
                NEXT;
            }

            // ---- ends of code ----
            OPCASE(halt)
            OPCASE(stop) {  // v -> : the value stays above the top for the caller
                if (saved_loops) restore_loops(saved_loops);
                return;
            }

            // ---- constants and variables ----
            OPCASE(pushc) {  // -> c
                cell_copy(++sp, (pc++)->cell);
                NEXT;
            }
            OPCASE(pushd) {  // -> d
                ++sp;
                sp->kind = Cell::Number;
                sp->number = *(pc++)->dbl;
                NEXT;
            }
            OPCASE(pushs) {  // -> s
                ++sp;
                sp->kind = Cell::String;
                sp->str = string_ref((pc++)->str);
                NEXT;
            }
            OPCASE(pushint) {  // -> int
                ++sp;
                set_entry_int(sp, static_cast<int>((pc++)->ival));
                NEXT;
            }
            OPCASE(pusha) {  // -> &v
                (++sp)->ptr = (pc++)->ptr;
                NEXT;
            }
            OPCASE(a_pusha) {  // -> A
                ++sp;
                sp->kind = Cell::Uninit;  // an array entry is never mistaken for a string
                sp->ptr = (pc++)->ptr;
                NEXT;
            }
            OPCASE(pushi) {  // -> v
                push_copy(++sp, (pc++)->cell);
                NEXT;
            }
            OPCASE(r_pushi) {  // -> $0
                record_ready();
                push_copy(++sp, (pc++)->cell);
                NEXT;
            }
            OPCASE(l_pusha) {  // -> &l
                (++sp)->cell = fp + (pc++)->ival;
                NEXT;
            }
            OPCASE(l_pushi) {  // -> l
                Cell* c = fp + (pc++)->ival;
                if (c->kind == Cell::MaybeStrNum) settle_parameter(c);
                push_copy(++sp, c);
                NEXT;
            }
            OPCASE(la_pusha) {  // -> L
                ++sp;
                sp->kind = Cell::Uninit;
                sp->ptr = fp[(pc++)->ival].ptr;
                NEXT;
            }

            // ---- arrays ----
            OPCASE(ae_pusha) {  // key -> &A[key]
                Cell* e = array_find((pc++)->array, sp, ARRAY_CREATE);
                cell_release(sp);
                sp->cell = e;
                NEXT;
            }
            OPCASE(ae_pushi) {  // key -> A[key]
                Cell* e = array_find((pc++)->array, sp, ARRAY_CREATE);
                cell_release(sp);
                push_copy(sp, e);
                NEXT;
            }
            OPCASE(lae_pusha) {  // key -> &L[key]
                Cell* e = array_find(entry_array(fp + (pc++)->ival), sp, ARRAY_CREATE);
                cell_release(sp);
                sp->cell = e;
                NEXT;
            }
            OPCASE(lae_pushi) {  // key -> L[key]
                Cell* e = array_find(entry_array(fp + (pc++)->ival), sp, ARRAY_CREATE);
                cell_release(sp);
                push_copy(sp, e);
                NEXT;
            }
            OPCASE(a_test) {  // key A -> (key in A)
                bool found = array_find(entry_array(sp), sp - 1, ARRAY_LOOK) != nullptr;
                --sp;
                cell_release(sp);
                set_bool(sp, found);
                NEXT;
            }
            OPCASE(a_del) {  // key A ->
                array_delete(entry_array(sp), sp - 1);
                cell_release(sp - 1);
                sp -= 2;
                NEXT;
            }
            OPCASE(a_cat) {  // k1 .. kn -> k1 SUBSEP .. kn
                sp = array_join(sp, static_cast<int>((pc++)->ival));
                NEXT;
            }
            OPCASE(s_aloop) {  // &k A ->
                // The loop's state is the second operand of its aloop, the target of this jump.
                Instruction* q = pc;
                ArrayLoopState* st = q[q->ival + 2].loop;
                if (st->owner != activation) {
                    if (st->owner != 0) save_loop(&saved_loops, st);
                    st->owner = activation;
                }
                st->variable = sp[-1].cell;
                st->array = entry_array(sp);
                st->bucket = -1;
                sp -= 2;
                pc = array_next_key(st) ? q + 1 : q + q->ival + 3;
                NEXT;
            }
            OPCASE(aloop) {  // -> : the next key, or out of the loop
                Instruction* q = pc;
                pc = array_next_key(q[1].loop) ? q + q->ival : q + 2;
                NEXT;
            }

            // ---- stack ----
            OPCASE(pop) {  // a ->
                cell_release(sp--);
                NEXT;
            }
            OPCASE(dup) {  // a -> a a
                push_copy(sp + 1, sp);
                ++sp;
                NEXT;
            }

            // ---- arithmetic: a b -> a op b ----
            OPCASE(add) {
                arithmetic(sp, OP_add);
                NEXT;
            }
            OPCASE(sub) {
                arithmetic(sp, OP_sub);
                NEXT;
            }
            OPCASE(mul) {
                arithmetic(sp, OP_mul);
                NEXT;
            }
            OPCASE(div) {
                arithmetic(sp, OP_div);
                NEXT;
            }
            OPCASE(mod) {
                arithmetic(sp, OP_mod);
                NEXT;
            }
            OPCASE(pow) {
                arithmetic(sp, OP_pow);
                NEXT;
            }

            // ---- truth and signs ----
            OPCASE(not) {  // a -> !a
                set_bool(sp, !test_release(sp));
                NEXT;
            }
            OPCASE(test) {  // a -> truth of a
                set_bool(sp, test_release(sp));
                NEXT;
            }
            OPCASE(uminus) {  // a -> -a
                if (sp->kind != Cell::Number) cell_to_number(sp);
                sp->number = -sp->number;
                NEXT;
            }
            OPCASE(uplus) {  // a -> +a
                if (sp->kind != Cell::Number) cell_to_number(sp);
                NEXT;
            }

            // ---- assignment: &v a -> v ----
            OPCASE(assign) {
                Cell* v = sp--;
                Cell* t = sp->cell;
                if (v->kind == Cell::MaybeStrNum) cell_check_strnum(v);
                cell_release(t);
                *t = *v;  // the target takes the value's reference
                // An assignment statement: its value would only be popped.
                if (followed_by<OP_assign, OP_pop>(pc)) {
                    ++pc;
                    --sp;
                    NEXT;
                }
                push_copy(sp, t);
                NEXT;
            }
            OPCASE(add_asg) {
                compound_assign<OP_add_asg>(sp, pc, OP_add);
                NEXT;
            }
            OPCASE(sub_asg) {
                compound_assign<OP_sub_asg>(sp, pc, OP_sub);
                NEXT;
            }
            OPCASE(mul_asg) {
                compound_assign<OP_mul_asg>(sp, pc, OP_mul);
                NEXT;
            }
            OPCASE(div_asg) {
                compound_assign<OP_div_asg>(sp, pc, OP_div);
                NEXT;
            }
            OPCASE(mod_asg) {
                compound_assign<OP_mod_asg>(sp, pc, OP_mod);
                NEXT;
            }
            OPCASE(pow_asg) {
                compound_assign<OP_pow_asg>(sp, pc, OP_pow);
                NEXT;
            }
            OPCASE(f_assign) {
                Cell* v = sp--;
                Cell* t = sp->cell;
                if (v->kind == Cell::MaybeStrNum) cell_check_strnum(v);
                assign_field(t, v);
                cell_release(v);
                push_copy(sp, t);
                NEXT;
            }
            OPCASE(f_add_asg)
            OPCASE(f_sub_asg)
            OPCASE(f_mul_asg)
            OPCASE(f_div_asg)
            OPCASE(f_mod_asg)
            OPCASE(f_pow_asg) {
                --sp;
                field_compound(sp, static_cast<int>(pc[-1].op) - OP_f_add_asg + OP_add);
                NEXT;
            }

            // ---- concatenation ----
            OPCASE(cat) {  // a b -> ab
                --sp;
                concatenate(sp);
                NEXT;
            }

            // ---- built-ins and output: the routine takes what it needs ----
            OPCASE(builtin)
            OPCASE(print) {
                sp = pc->routine(sp);
                ++pc;
                NEXT;
            }

            // ---- increments: &v -> v ----
            OPCASE(post_inc) {
                post_increment<OP_post_inc>(sp, pc, 1.0);
                NEXT;
            }
            OPCASE(post_dec) {
                post_increment<OP_post_dec>(sp, pc, -1.0);
                NEXT;
            }
            OPCASE(pre_inc) {
                pre_increment<OP_pre_inc>(sp, pc, 1.0);
                NEXT;
            }
            OPCASE(pre_dec) {
                pre_increment<OP_pre_dec>(sp, pc, -1.0);
                NEXT;
            }
            OPCASE(f_post_inc) {
                field_increment(sp, true, 1.0);
                NEXT;
            }
            OPCASE(f_post_dec) {
                field_increment(sp, true, -1.0);
                NEXT;
            }
            OPCASE(f_pre_inc) {
                field_increment(sp, false, 1.0);
                NEXT;
            }
            OPCASE(f_pre_dec) {
                field_increment(sp, false, -1.0);
                NEXT;
            }

            // ---- jumps: the target is the operand word plus its distance ----
            OPCASE(jmp) {  // ->
                STEP_TICK();
                pc += pc->ival;
                NEXT;
            }
            // The step comes after the test has taken the condition: a run that ends there
            // leaves no operand of the jump on the stack.
            OPCASE(jnz) {  // a ->
                const bool truth = test_release(sp--);
                STEP_TICK();
                pc = truth ? pc + pc->ival : pc + 1;
                NEXT;
            }
            OPCASE(jz) {  // a ->
                const bool truth = test_release(sp--);
                STEP_TICK();
                pc = truth ? pc + 1 : pc + pc->ival;
                NEXT;
            }

            // ---- comparisons: a b -> a op b ----
            OPCASE(eq) {
                pc = comparison<OP_eq>(pc, sp);
                NEXT;
            }
            OPCASE(neq) {
                pc = comparison<OP_neq>(pc, sp);
                NEXT;
            }
            OPCASE(lt) {
                pc = comparison<OP_lt>(pc, sp);
                NEXT;
            }
            OPCASE(lte) {
                pc = comparison<OP_lte>(pc, sp);
                NEXT;
            }
            OPCASE(gt) {
                pc = comparison<OP_gt>(pc, sp);
                NEXT;
            }
            OPCASE(gte) {
                pc = comparison<OP_gte>(pc, sp);
                NEXT;
            }

            // ---- matching ----
            OPCASE(match0) {  // -> $0 ~ re
                const ReMachine* re = (pc++)->re;
                ++sp;
                set_bool(sp, match_record(re, sp));
                NEXT;
            }
            OPCASE(match1) {  // a -> a ~ re
                set_bool(sp, match_value(sp, (pc++)->re));
                NEXT;
            }
            OPCASE(match2) {  // a r -> a ~ r
                cell_to_regex(sp);
                const auto* re = static_cast<const ReMachine*>(sp->ptr);
                --sp;
                set_bool(sp, match_value(sp, re));
                NEXT;
            }

            // ---- program flow ----
            OPCASE(exit) {  // status ->
                if (sp->kind != Cell::Number) cell_to_number(sp);
                execute_state.exit_code = d_to_i16(sp->number);
                --sp;
                MARK_ACTIVATION();
                pc = leave_for_end(&sp);
                NEXT;
            }
            OPCASE(exit0) {
                MARK_ACTIVATION();
                pc = leave_for_end(&sp);
                NEXT;
            }
            OPCASE(next) {
                pc = program.main_loop_read;
                NEXT;
            }
            OPCASE(range) {
                // The state word, then the distances (from it) to the end pattern, the action and
                // the word after the action; the start pattern follows the four words.
                // A pattern that calls a function may leave the record (nextfile): the range
                // stays as it was, and the rules go on at the next record.
                Instruction* P = pc;
                if (P[0].ival != 0) {
                    ++execute_state.range_patterns;
                    MARK_ACTIVATION();
                    execute(P + 4, sp, fp);
                    --execute_state.range_patterns;
                    if (execute_state.leaving_record) goto record_left;
                    if (!test_release(sp + 1)) {
                        pc = P + P[3].ival;
                        NEXT;
                    }
                    P[0].ival = 0;
                }
                ++execute_state.range_patterns;
                MARK_ACTIVATION();
                execute(P + P[1].ival, sp, fp);
                --execute_state.range_patterns;
                if (execute_state.leaving_record) goto record_left;
                P[0].ival = test_release(sp + 1) ? 1 : 0;
                pc = P + P[2].ival;
                NEXT;
            }
            OPCASE(call) {  // a1 .. an -> result
                FunctionInfo* f = pc[0].function;
                int a = static_cast<int>(pc[1].ival);
                pc += 2;
                MARK_ACTIVATION();
                sp = call_function(f, a, sp);
                if (__builtin_expect(execute_state.leaving_record, 0)) goto record_left;
                NEXT;
            }
            OPCASE(ret) {  // result -> : the result goes above the entry top
                if (sp != entry_sp + 1) entry_sp[1] = *sp;
                if (saved_loops) restore_loops(saved_loops);
                return;
            }
            OPCASE(ret0) {
                entry_sp[1].kind = Cell::Uninit;
                if (saved_loops) restore_loops(saved_loops);
                return;
            }
            OPCASE(ol_gl)
            OPCASE(ol_gl_nr) {
                std::size_t len;
                char* record = main_input_next_record(&len);
                if (!record) {
                    pc = input_exhausted();
                    NEXT;
                }
                set_record(record, len);
                if (pc[-1].op == OP_ol_gl_nr) count_record();
                pc = execute_state.main_loop_top;
                NEXT;
            }
            OPCASE(omain) {
                if (execute_state.main_rules_start) {
                    const int how = execute_state.main_rules_start();
                    if (how == MAIN_RULES_DONE) {
                        pc = input_exhausted();
                        NEXT;
                    }
                    if (how == MAIN_RULES_EXITED) {
                        pc = leave_for_end(&sp);
                        NEXT;
                    }
                }
                main_input_open();
                execute_state.main_loop_top = pc;
                pc = program.main_loop_read;
                NEXT;
            }
            OPCASE(jmain) {
                release_code_block(&program.begin_block);
                pc = program.main_block.start;
                NEXT;
            }

            // ---- appending (last: earlier in the loop they cost the other cases) ----
            OPCASE(app_text) {  // a b -> a b, both text
                make_text(sp - 1);
                make_text(sp);
                NEXT;
            }
            OPCASE(app_asg) {  // &v v e1 .. en -> v
                const int taken = static_cast<int>((pc++)->ival);
                sp -= taken - 1;
                Cell* t = sp->cell;
                append_assign(t, sp + 1, taken - 2);
                if (!followed_by<OP_app_asg, OP_pop>(pc)) {
                    push_copy(sp, t);  // the value, as assign leaves it
                    NEXT;
                }
                ++pc;  // an assignment statement: the pop goes with it
                --sp;
                NEXT;
            }

            OPCASE(fe_pushk) {  // n -> $n, before an element push that it may carry out
                pc = field_subscript(sp, pc);
                NEXT;
            }
            OPCASE(f_pushk) {  // -> $k, before an element push that it may carry out
                pc = constant_field_subscript(++sp, pc);
                NEXT;
            }

            // ---- whole arrays: length(A), delete A ----
            OPCASE(a_length) {  // A -> n
                const std::size_t n = array_size(entry_array(sp));
                set_count(sp, n);
                NEXT;
            }
            OPCASE(l_length) {  // -> n
                Cell* slot = fp + (pc++)->ival;
                set_count(++sp, parameter_length(fp, slot));
                NEXT;
            }
            OPCASE(g_length) {  // -> n
                set_count(++sp, global_length((pc++)->symbol));
                NEXT;
            }
            OPCASE(a_clear) {  // A ->
                array_clear(entry_array(sp--));
                NEXT;
            }

            // ---- nextfile ----
            OPCASE(nextfile) {
                // Only the main rules read records: BEGIN and END code cannot hold nextfile,
                // but a function they call can.
                if (program.begin_block.start || execute_state.end_started) improper_nextfile();
                main_input_end_file();
                if (!fp) {
                    pc = program.main_loop_read;
                    NEXT;
                }
                execute_state.leaving_record = true;  // see leave_record
                entry_sp[1].kind = Cell::Uninit;
                if (saved_loops) restore_loops(saved_loops);
                return;
            }

            // ---- an element held across a value that may delete elements ----
            OPCASE(ae_pushk)     // key -> key &A[key]
            OPCASE(lae_pushk)    // key -> key &L[key]
            OPCASE(ae_again)     // key &A[key] v -> &A[key] v
            OPCASE(lae_again) {  // key &L[key] v -> &L[key] v
                sp = held_element(pc, sp, fp);
                ++pc;
                NEXT;
            }

            // ---- a worker's accumulations into merged globals ----
            OPCASE(note_add) {  // &v a -> v+a
                sp = noted_accumulation(sp, 2, false, pc - 1);
                NEXT;
            }
            OPCASE(note_sub) {  // &v a -> v-a
                sp = noted_accumulation(sp, 2, true, pc - 1);
                NEXT;
            }
            OPCASE(note_inc) {  // &v -> v+1
                sp = noted_accumulation(sp, 1, false, pc - 1);
                NEXT;
            }
            OPCASE(note_dec) {  // &v -> v-1
                sp = noted_accumulation(sp, 1, true, pc - 1);
                NEXT;
            }

        // A nested run (a call, a range pattern) ended in a nextfile that left the record:
        // this activation gives back what it holds and returns, or, in the main rules, goes
        // on at the read of the next record (leave_record).
        record_left:
            if (!leave_record(pc, fp, entry_sp)) {
                entry_sp[1].kind = Cell::Uninit;
                if (saved_loops) restore_loops(saved_loops);
                return;
            }
            sp = entry_sp;
            pc = program.main_loop_read;
            NEXT;

            default:
#if VOLE_THREADED
            op_bad:
#endif
                bad_opcode();
        }
    }
}
