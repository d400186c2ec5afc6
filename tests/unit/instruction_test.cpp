// The opcode table of opcodes.def: its columns agree with one another, so that the routines that
// ask them (the stack check, the listing, the translator's twins, the loop's fusions) cannot be
// told two different things about one opcode. Also the two tables made from builtins.def.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "builtins/builtins.h"
#include "execute/instruction.h"

namespace {

const OpcodeInfo& info(int op) {
    return opcode_info[op];
}

bool has_target(OperandShape shape) {
    return shape == SHAPE_JUMP || shape == SHAPE_ALOOP || shape == SHAPE_RANGE;
}

}  // namespace

TEST(Opcodes, NamesAreDistinctIdentifiers) {
    std::set<std::string> seen;
    for (int op = 0; op < opcode_count; ++op) {
        const std::string name = info(op).name;
        EXPECT_TRUE(seen.insert(name).second) << name << " names two opcodes";
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789"),
                  std::string::npos)
            << name;
    }
}

TEST(Opcodes, StackEffectsAgreeWithWhatIsPushed) {
    for (int op = 0; op < opcode_count; ++op) {
        const OpcodeInfo& o = info(op);
        switch (o.pushes) {
            case PUSH_NOTHING: EXPECT_EQ(o.leaves, 0) << o.name; break;
            case PUSH_VALUE: EXPECT_GE(o.leaves, 1) << o.name; break;
            case PUSH_ADDRESS:
            case PUSH_ARRAY:
            case PUSH_INTEGER: EXPECT_EQ(o.leaves, 1) << o.name; break;
            case PUSH_COPY:
            case PUSH_KEY_ADDR:
            case PUSH_ADDR_VALUE: EXPECT_EQ(o.leaves, 2) << o.name; break;
        }
        if (o.pushes == PUSH_COPY || o.pushes == PUSH_KEY_ADDR) {
            EXPECT_GE(o.takes, 1) << o.name;
        }
        if (o.takes == BY_COUNT) {
            EXPECT_TRUE(o.shape == SHAPE_COUNT || o.shape == SHAPE_CALL) << o.name;
        }
        if (o.takes == BY_ROUTINE) {
            EXPECT_EQ(o.shape, SHAPE_ROUTINE) << o.name;
        }
        if (o.pushes == PUSH_INTEGER) {
            EXPECT_EQ(o.shape, SHAPE_INT) << o.name;
        }
    }
}

TEST(Opcodes, FlowAgreesWithTheOperands) {
    for (int op = 0; op < opcode_count; ++op) {
        const OpcodeInfo& o = info(op);
        // Only an opcode with a distance among its operands can go elsewhere than on.
        const bool jumps = o.flow == FLOW_BRANCH || o.flow == FLOW_JUMP;
        EXPECT_EQ(jumps, has_target(o.shape)) << o.name;
        // A path ends with the stack empty, so what ends it leaves nothing.
        if (o.flow == FLOW_END) {
            EXPECT_EQ(o.leaves, 0) << o.name;
        }
    }
    EXPECT_EQ(info(OP_jmp).flow, FLOW_JUMP);
    EXPECT_EQ(info(OP_halt).flow, FLOW_END);
}

TEST(Opcodes, ValueTwinsReadWhatTheirPushNames) {
    for (int op = 0; op < opcode_count; ++op) {
        const OpcodeInfo& o = info(op);
        if (o.read == OP_none) continue;
        ASSERT_TRUE(o.read >= 0 && o.read < opcode_count) << o.name;
        const OpcodeInfo& r = info(o.read);
        // The twin reads the same place with the same operand words and does nothing more.
        EXPECT_TRUE(o.pushes == PUSH_ADDRESS || o.fuses != FUSE_NONE) << o.name;
        EXPECT_EQ(r.shape, o.shape) << o.name;
        EXPECT_EQ(r.takes, o.takes) << o.name;
        EXPECT_EQ(r.leaves, 1) << o.name;
        EXPECT_EQ(r.pushes, PUSH_VALUE) << o.name;
        EXPECT_EQ(r.fuses, FUSE_NONE) << o.name;
        EXPECT_EQ(r.read, OP_none) << o.name;
    }
    EXPECT_EQ(value_twin(OP_pusha), OP_pushi);
    EXPECT_EQ(value_twin(OP_lae_pusha), OP_lae_pushi);
    EXPECT_EQ(value_twin(-1), OP_none);
    EXPECT_EQ(value_twin(opcode_count), OP_none);
}

TEST(Opcodes, HeldTwinsKeepTheKeyAndFindTheElementAgain) {
    for (int op = 0; op < opcode_count; ++op) {
        const OpcodeInfo& o = info(op);
        if (o.pushes != PUSH_ADDRESS || o.held == OP_none) continue;
        // key -> &A[key] becomes key -> key &A[key] ...
        const OpcodeInfo& k = info(o.held);
        EXPECT_EQ(k.pushes, PUSH_KEY_ADDR) << o.name;
        EXPECT_EQ(k.shape, o.shape) << o.name;
        EXPECT_EQ(k.takes, 1) << o.name;
        // ... and after the value, key &A[key] v -> &A[key] v, on the same array.
        ASSERT_NE(k.held, OP_none) << o.name;
        const OpcodeInfo& again = info(k.held);
        EXPECT_EQ(again.pushes, PUSH_ADDR_VALUE) << o.name;
        EXPECT_EQ(again.shape, o.shape) << o.name;
        EXPECT_EQ(again.takes, 3) << o.name;
        EXPECT_EQ(again.held, OP_none) << o.name;
    }
    EXPECT_EQ(held_twin(OP_pusha), OP_none);
}

TEST(Opcodes, FusionsNameFollowersThatFit) {
    for (int op = 0; op < opcode_count; ++op) {
        const OpcodeInfo& o = info(op);
        const FusionInfo& f = fusion_info[o.fuses];
        if (o.fuses == FUSE_NONE) {
            EXPECT_EQ(f.first, OP_none);
            continue;
        }
        // What fuses takes the value the opcode leaves, or the key it leaves for an element push.
        EXPECT_EQ(o.leaves, 1) << o.name;
        EXPECT_EQ(o.pushes, PUSH_VALUE) << o.name;
        for (int next : {static_cast<int>(f.first), static_cast<int>(f.second)}) {
            if (next == OP_none) continue;
            ASSERT_TRUE(next >= 0 && next < opcode_count) << o.name;
            EXPECT_TRUE(opcode_fuses(op, next)) << o.name;
            EXPECT_EQ(info(next).takes, 1) << o.name << " then " << info(next).name;
        }
    }
    EXPECT_TRUE(opcode_fuses(OP_lt, OP_jz));
    EXPECT_TRUE(opcode_fuses(OP_app_asg, OP_pop));
    EXPECT_TRUE(opcode_fuses(OP_f_pushk, OP_ae_pushi));
    EXPECT_FALSE(opcode_fuses(OP_f_assign, OP_pop));  // a field-like target is not fused
    EXPECT_FALSE(opcode_fuses(OP_lt, OP_pop));
    EXPECT_FALSE(opcode_fuses(OP_fe_pushk, OP_lae_pusha));
    EXPECT_FALSE(opcode_fuses(opcode_count, OP_pop));
}

TEST(Routines, TheFunctionTableAndTheRoutineTableAgree) {
    for (const BuiltinEntry& b : builtin_table) {
        const RoutineEntry* r = builtin_routine(b.routine);
        ASSERT_NE(r, nullptr) << b.name;
        EXPECT_STREQ(r->name, b.name);
        EXPECT_EQ(r->takes, b.least == b.greatest ? TAKES_FIXED : TAKES_COUNTED) << b.name;
        EXPECT_EQ(r->least, b.least) << b.name;
        EXPECT_EQ(r->greatest, b.greatest) << b.name;
    }
    EXPECT_EQ(builtin_routine(nullptr), nullptr);
    EXPECT_EQ(builtin_routine_name(nullptr), nullptr);
}

// The access column, which the parallel plan asks: every opcode that takes a place and changes
// it says how, and what changes a place takes one; the value push of a global reads it.
TEST(Opcodes, AccessAgreesWithTheStackEffect) {
    for (int op = 0; op < opcode_count; ++op) {
        const OpcodeInfo& o = info(op);
        switch (o.access) {
            case ACCESS_ASSIGN: EXPECT_EQ(o.takes, 2) << o.name; break;
            case ACCESS_UPDATE: EXPECT_TRUE(o.takes == 2 || o.takes == BY_COUNT) << o.name; break;
            case ACCESS_ACCUMULATE:
                EXPECT_TRUE(o.takes == 1 || o.takes == 2) << o.name;
                EXPECT_EQ(o.leaves, 1) << o.name;
                break;
            case ACCESS_READ:
                EXPECT_EQ(o.pushes, PUSH_VALUE) << o.name;
                EXPECT_TRUE(o.shape == SHAPE_VAR || o.shape == SHAPE_ARRAY ||
                            o.shape == SHAPE_SYMBOL)
                    << o.name;
                break;
            case ACCESS_EXIT:
            case ACCESS_NEXTFILE: EXPECT_EQ(o.flow, FLOW_END) << o.name; break;
            default: break;
        }
        // An assignment statement's fused pop drops the value of a change of a place.
        if (o.fuses == FUSE_POP) {
            EXPECT_TRUE(o.access == ACCESS_ASSIGN || o.access == ACCESS_ACCUMULATE ||
                        o.access == ACCESS_UPDATE)
                << o.name;
        }
        // The address pushes of globals have a value twin that reads the same place.
        if (o.read != OP_none && (o.shape == SHAPE_VAR || o.shape == SHAPE_ARRAY)) {
            EXPECT_EQ(info(o.read).access, ACCESS_READ) << o.name;
        }
    }
}

// The effect column: the routines that tie records together are the ones the plan refuses,
// and the ones that write what they take are split and the substitutions.
TEST(Builtins, EffectsOfTheRoutines) {
    struct Row {
        BuiltinRoutine routine;
        RoutineEffect effect;
    };
    const Row rows[] = {
        {bi_getline, EFFECT_INPUT},  {bi_system, EFFECT_COMMAND},  {bi_close, EFFECT_CLOSE},
        {bi_rand, EFFECT_RANDOM},    {bi_srand, EFFECT_RANDOM},    {bi_match, EFFECT_MATCH},
        {bi_sub, EFFECT_SUBSTITUTE}, {bi_gsub, EFFECT_SUBSTITUTE}, {bi_length, EFFECT_NONE},
        {bi_substr, EFFECT_NONE},    {bi_fflush, EFFECT_NONE},
    };
    for (const Row& r : rows) {
        const RoutineEntry* e = builtin_routine(r.routine);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->effect, r.effect) << e->name;
    }
}
