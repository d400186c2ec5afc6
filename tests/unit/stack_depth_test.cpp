// The stack discipline check: blocks of the shapes the translator writes keep it, and each way
// of breaking it is found at the word where it breaks.
#include <gtest/gtest.h>

#include <vector>

#include "builtins/builtins.h"
#include "execute/stack_depth.h"
#include "output/files.h"
#include "output/print.h"
#include "records/split.h"

namespace {

double a_number = 1;

// A block written word by word; a label is the index of the next word.
struct Block {
    std::vector<Instruction> words;

    int here() const { return static_cast<int>(words.size()); }
    Instruction& word(int index) { return words[static_cast<std::size_t>(index)]; }
    Block& op(Opcode o) {
        Instruction w;
        w.op = o;
        words.push_back(w);
        return *this;
    }
    Block& num(intptr_t v) {
        Instruction w;
        w.ival = v;
        words.push_back(w);
        return *this;
    }
    Block& routine(BuiltinRoutine r) {
        Instruction w;
        w.routine = r;
        words.push_back(w);
        return *this;
    }
    Block& pushd() {
        Instruction w;
        w.dbl = &a_number;
        op(OP_pushd);
        words.push_back(w);
        return *this;
    }
    Block& pushint(int v) { return op(OP_pushint).num(v); }
    // A jump whose target is set later with land(); returns its operand word.
    int jump(Opcode o) {
        op(o).num(0);
        return here() - 1;
    }
    // Makes the jump whose operand word is `operand` lead to the next word.
    void land(int operand) { word(operand).ival = here() - operand; }
    Block& jump_back(Opcode o, int target) {
        op(o);
        return num(target - here());
    }
    int fault() const { return stack_depth_fault(words.data(), words.size()); }
};

}  // namespace

TEST(StackDepth, BalancedShapesKeepTheDiscipline) {
    {  // an expression statement
        Block b;
        b.pushd().op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // if (c) s else s
        Block b;
        b.pushd();
        int to_else = b.jump(OP_jz);
        b.pushd().op(OP_pop);
        int to_end = b.jump(OP_jmp);
        b.land(to_else);
        b.pushd().op(OP_pop);
        b.land(to_end);
        b.op(OP_halt);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // x = c ? a : b, the two branches joining with one value each
        Block b;
        b.op(OP_pusha).num(0).pushd();
        int to_else = b.jump(OP_jz);
        b.pushd();
        int to_end = b.jump(OP_jmp);
        b.land(to_else);
        b.pushd();
        b.land(to_end);
        b.op(OP_assign).op(OP_pop).op(OP_exit0);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // while (c) s: the condition after the body
        Block b;
        int to_test = b.jump(OP_jmp);
        int body = b.here();
        b.pushd().op(OP_pop);
        b.land(to_test);
        b.pushd().jump_back(OP_jnz, body).op(OP_halt);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // substr(s, 1, 2), printf "%d", 1 > "f", getline line < "f", a user-function call
        Block b;
        b.pushd().pushd().pushd().pushint(3).op(OP_builtin).routine(bi_substr).op(OP_pop);
        b.pushd().pushd().pushint(2).pushd().pushint(OutWrite).op(OP_print).routine(bi_printf);
        b.op(OP_pusha).num(0).pushd().pushint(InFile).op(OP_builtin).routine(bi_getline);
        b.op(OP_pop).pushd().pushd().op(OP_call).num(0).num(2).op(OP_pop).op(OP_ret0);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // split(s, A, fs), sub(r, s, $1), match(s, r), getline x: what each keyword's routine takes
        Block b;
        b.pushd().op(OP_a_pusha).num(0).pushd().op(OP_builtin).routine(bi_split).op(OP_pop);
        b.pushd().pushd().pushd().op(OP_fe_pusha).op(OP_builtin).routine(bi_sub).op(OP_pop);
        b.pushd().pushd().op(OP_builtin).routine(bi_match).op(OP_pop);
        b.op(OP_pusha).num(0).pushint(InMain).op(OP_builtin).routine(bi_getline).op(OP_pop);
        b.op(OP_halt);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // A[$1] = f(), the field subscript fused with the push, the target held across the call
        Block b;
        b.pushd().op(OP_fe_pushk).op(OP_ae_pushi).num(0).op(OP_pop);
        b.pushd().op(OP_fe_pushi).op(OP_ae_pushk).num(0).op(OP_call).num(0).num(0);
        b.op(OP_ae_again).num(0).op(OP_assign).op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), -1);
    }
    {  // a range rule: the patterns end in stop with their value, the action runs between
        Block b;
        b.op(OP_omain).op(OP_range);
        int state = b.here();
        b.num(1).num(0).num(0).num(0);
        b.pushd().op(OP_stop);
        b.word(state + 1).ival = b.here() - state;
        b.pushd().op(OP_stop);
        b.word(state + 2).ival = b.here() - state;
        b.op(OP_next);
        b.word(state + 3).ival = b.here() - state;
        b.op(OP_ol_gl).op(OP_halt);
        EXPECT_EQ(b.fault(), -1);
    }
}

TEST(StackDepth, WholeArraysAndNextfileKeepTheDiscipline) {
    Block b;
    // n = length(A); length(p) + length(g), names whose kind is open
    b.op(OP_pusha).num(0).op(OP_a_pusha).num(0).op(OP_a_length).op(OP_assign).op(OP_pop);
    b.op(OP_l_length).num(0).op(OP_g_length).num(0).op(OP_add).op(OP_pop);
    // delete A
    b.op(OP_a_pusha).num(0).op(OP_a_clear);
    // nextfile
    b.op(OP_nextfile);
    EXPECT_EQ(b.fault(), -1);
    // a_length takes the array it counts.
    Block empty;
    empty.op(OP_a_length).op(OP_pop).op(OP_halt);
    EXPECT_EQ(empty.fault(), 0);
    // nextfile ends its path as next does: with a value left over, it is where the fault is.
    Block left;
    left.pushd().op(OP_nextfile);
    EXPECT_EQ(left.fault(), 2);
}

TEST(StackDepth, EachBreakIsFoundWhereItHappens) {
    {  // taking from the empty stack
        Block b;
        b.op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), 0);
    }
    {  // a path that ends with a value left over
        Block b;
        b.pushd().op(OP_halt);
        EXPECT_EQ(b.fault(), 2);
    }
    {  // branches that join at different depths: the else-branch leaves two values
        Block b;
        b.pushd();
        int to_else = b.jump(OP_jz);
        b.pushd();
        int to_end = b.jump(OP_jmp);
        b.land(to_else);
        b.pushd().pushd();
        b.land(to_end);
        int join = b.here();
        b.op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), join);
    }
    {  // print without the count it reads
        Block b;
        b.pushd().op(OP_print).routine(bi_print).op(OP_halt);
        EXPECT_EQ(b.fault(), 2);
    }
    {  // a built-in given more arguments than it takes
        Block b;
        b.pushd().pushint(4).op(OP_builtin).routine(bi_substr).op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), 4);
    }
    {  // getline with a kind it does not know
        Block b;
        b.op(OP_pusha).num(0).pushint(OutAppend).op(OP_builtin).routine(bi_getline);
        b.op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), 4);
    }
    {  // a field read that carries out the element push after it, with no such push there
        Block b;
        b.pushd().op(OP_fe_pushk).op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), 2);
        Block at_end;
        at_end.pushd().op(OP_fe_pushk);
        EXPECT_EQ(at_end.fault(), 2);
    }
    {  // split given one entry too few
        Block b;
        b.op(OP_a_pusha).num(0).pushd().op(OP_builtin).routine(bi_split).op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), 4);
    }
    {  // a fault after the start of the main rules, which does not end the path
        Block b;
        b.op(OP_omain).op(OP_pop).op(OP_halt);
        EXPECT_EQ(b.fault(), 1);
    }
    {  // a jump out of the block
        Block b;
        b.op(OP_jmp).num(100).op(OP_halt);
        EXPECT_EQ(b.fault(), 0);
    }
    {  // code that runs off the end of its block
        Block b;
        b.pushd().op(OP_pop);
        EXPECT_EQ(b.fault(), 2);
    }
    {  // a word that is no opcode
        Block b;
        b.num(opcode_count).op(OP_halt);
        EXPECT_EQ(b.fault(), 0);
    }
}
