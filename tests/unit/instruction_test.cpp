// The opcode table: numbers in order and operand counts as the shapes require.
#include <gtest/gtest.h>

#include <cstring>

#include "execute/instruction.h"

TEST(Opcodes, NumbersFollowTheTable) {
    EXPECT_EQ(OP_fe_pusha, 0);
    EXPECT_EQ(OP_halt, 5);
    EXPECT_EQ(OP_cat, 51);
    EXPECT_EQ(OP_range, 77);
    EXPECT_EQ(OP_jmain, 85);
    EXPECT_STREQ(opcode_info[OP_ol_gl_nr].name, "ol_gl_nr");
    EXPECT_STREQ(opcode_info[OP_not].name, "not");
}

TEST(Opcodes, OperandCountsMatchShapes) {
    for (int i = 0; i < opcode_count; ++i) {
        const OpcodeInfo& o = opcode_info[i];
        int want = 1;
        switch (o.shape) {
            case SHAPE_NONE: want = 0; break;
            case SHAPE_FIELD_NUM:
            case SHAPE_ALOOP:
            case SHAPE_CALL: want = 2; break;
            case SHAPE_RANGE: want = 4; break;
            default: break;
        }
        EXPECT_EQ(o.operands, want) << o.name;
    }
}
