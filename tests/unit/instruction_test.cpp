// The opcode table: numbers in order, names, and operand counts as the shapes require.
#include <gtest/gtest.h>

#include <cstring>

#include "execute/instruction.h"

// Spot checks of the fixed numbering; instruction.h checks that every number in opcodes.def is
// its position.
static_assert(OP_fe_pusha == 0 && OP_halt == 5 && OP_cat == 51 && OP_range == 77 &&
                  OP_jmain == 85 && OP_r_pushi == 86,
              "the opcode numbers stay fixed");

TEST(Opcodes, NumbersFollowTheTable) {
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
