// Code blocks: the jump encoding, the loop-exit and moved-code stacks, their silence after a
// compile error, and the capacity of a block.
#include <gtest/gtest.h>

#include "execute/program.h"
#include "translate/code.h"
#include "translate/parse.h"
#include "values/diagnostics.h"
#include "values/limits.h"
#include "values/state.h"

namespace {

// A fresh main block: omain at word 0, writing at word 1. The program's reset gives back the
// block of the test before.
Instruction* fresh_main() {
    diagnostics_reset();
    translation_reset();
    program_reset();
    create_main_block();
    return program.main_block.start;
}

// The block of each test is given back after it, the last one's too.
class Code : public testing::Test {
   protected:
    void TearDown() override { program_reset(); }
};

void emit_pops(int n) {
    for (int i = 0; i < n; ++i) emit_op(OP_pop);
}

}  // namespace

TEST_F(Code, JumpDistancesCountFromTheOperandWord) {
    Instruction* b = fresh_main();
    emit_jump(OP_jz);  // opcode at 1, operand at 2
    emit_pops(5);      // words 3..7
    resolve_jump(translation.emit_point);
    EXPECT_EQ(b[1].op, OP_jz);
    EXPECT_EQ(b[2].ival, 6);   // 2 + 6 = 8, the word after the pops
    emit_jump(OP_jmp, b + 3);  // opcode at 8, operand at 9
    EXPECT_EQ(b[9].ival, -6);
    EXPECT_EQ(emit_offset(), 10);
}

TEST_F(Code, EachLoopResolvesOnlyItsOwnExits) {
    Instruction* b = fresh_main();
    loop_open();
    loop_add_exit(EXIT_BREAK);
    emit_op_int(OP_jmp, 0);  // outer break: operand at 2
    loop_open();
    loop_add_exit(EXIT_CONTINUE);
    emit_op_int(OP_jmp, 0);  // inner continue: operand at 4
    loop_add_exit(EXIT_BREAK);
    emit_op_int(OP_jmp, 0);  // inner break: operand at 6
    loop_close(b + 20, b + 10);
    EXPECT_EQ(b[4].ival, 10 - 4);
    EXPECT_EQ(b[6].ival, 20 - 6);
    EXPECT_EQ(b[2].ival, 0);  // still open
    loop_close(b + 30, b + 1);
    EXPECT_EQ(b[2].ival, 30 - 2);
}

TEST_F(Code, MovedPiecesComeBackMostRecentFirst) {
    Instruction* b = fresh_main();
    emit_op(OP_dup);
    emit_op(OP_not);
    save_code(b + 1, 2);
    save_code(b + 3, 0);  // an empty piece, as an absent for step
    translation.emit_point = b + 1;
    EXPECT_EQ(restore_code(translation.emit_point), 0);
    emit_op(OP_pop);
    int n = restore_code(translation.emit_point);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(b[2].op, OP_dup);
    EXPECT_EQ(b[3].op, OP_not);
    EXPECT_EQ(restore_code(translation.emit_point), 0);  // nothing left
}

TEST_F(Code, AfterACompileErrorNoJumpIsWrittenOrRecorded) {
    Instruction* b = fresh_main();
    values_state.diagnostics.compile_error_count = 1;
    testing::internal::CaptureStderr();
    loop_add_exit(EXIT_BREAK);  // no loop, but nothing is reported now
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    emit_jump(OP_jz);
    EXPECT_EQ(translation.emit_point, b + 1);
    save_code(b, 1);
    EXPECT_EQ(restore_code(translation.emit_point), 0);
    diagnostics_reset();
    resolve_jump(translation.emit_point);  // the stack stayed empty: nothing to resolve
    EXPECT_EQ(translation.emit_point, b + 1);
}

TEST(CodeDeathTest, RestoringPastTheCapacityReportsTheBlockLimit) {
    EXPECT_EXIT(
        {
            Instruction* b = fresh_main();
            emit_pops(10);
            save_code(b + 1, 10);
            translation.emit_point = program.main_block.start + limits::code_block_words - 5;
            restore_code(translation.emit_point);
        },
        testing::ExitedWithCode(1), "program limit exceeded: MAIN code size=4096");
}
