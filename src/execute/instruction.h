// The code word and the opcodes shared by the translator, the interpreter and the listing.
//
// Every opcode word is followed by its operand words; their number and meaning are fixed by the
// opcode's operand shape (opcodes.def). A jump distance counts words from the operand word that
// holds it: the target of a jump whose operand word is at index i with distance d is index i + d.
// opcodes.def is the one table of the instruction set: the enum, opcode_info (names, operand
// shapes and word counts, stack effects) and the loop's jump table are all made from it.
// Covered by tests/unit/instruction_test.cpp.
#pragma once

#include <cstdint>

#include "values/cell.h"

struct ReMachine;
struct AssocArray;
struct ArrayLoopState;
struct FunctionInfo;
struct Symbol;

// What the operand words after an opcode hold, and how many words they take.
#define VOLE_OPERAND_SHAPES(SHAPE)                                                   \
    SHAPE(NONE, 0)      /* no operand */                                             \
    SHAPE(FIELD, 1)     /* a field cell, or the cell of NF, RS, FS, CONVFMT, OFMT */ \
    SHAPE(FIELD_NUM, 2) /* a field cell and its constant number */                   \
    SHAPE(CONST, 1)     /* a constant cell */                                        \
    SHAPE(DOUBLE, 1)    /* address of a double */                                    \
    SHAPE(STRING, 1)    /* a SharedString (the code holds one reference) */          \
    SHAPE(INT, 1)       /* a signed 16-bit integer */                                \
    SHAPE(VAR, 1)       /* a variable's cell */                                      \
    SHAPE(SLOT, 1)      /* a local slot number */                                    \
    SHAPE(ARRAY, 1)     /* an AssocArray */                                          \
    SHAPE(ALOOP, 2)     /* a distance and an ArrayLoopState */                       \
    SHAPE(COUNT, 1)     /* a count */                                                \
    SHAPE(ROUTINE, 1)   /* a BuiltinRoutine */                                       \
    SHAPE(JUMP, 1)      /* a distance */                                             \
    SHAPE(REGEX, 1)     /* a ReMachine */                                            \
    SHAPE(RANGE, 4)     /* the state word and three distances */                     \
    SHAPE(CALL, 2)      /* a FunctionInfo and an argument count */                   \
    SHAPE(SYMBOL, 1)    /* a global name's Symbol */

enum OperandShape : uint8_t {
#define SHAPE(name, words) SHAPE_##name,
    VOLE_OPERAND_SHAPES(SHAPE)
#undef SHAPE
};

inline constexpr uint8_t shape_words[] = {
#define SHAPE(name, words) words,
    VOLE_OPERAND_SHAPES(SHAPE)
#undef SHAPE
};

// Stack entries taken by an opcode whose number of them is not fixed (see opcodes.def).
inline constexpr int8_t BY_COUNT = -1;    // its count operand: a_cat, call
inline constexpr int8_t BY_ROUTINE = -2;  // whatever its routine takes: builtin, print

enum Opcode : uint16_t {
#define OPCODE(name, number, shape, takes, leaves) OP_##name = number,
#include "execute/opcodes.def"
#undef OPCODE
};

inline constexpr int opcode_count = 0
#define OPCODE(name, number, shape, takes, leaves) +1
#include "execute/opcodes.def"
#undef OPCODE
    ;

struct OpcodeInfo {
    const char* name;
    uint8_t operands;  // the words after the opcode, by its shape
    OperandShape shape;
    int8_t takes;   // stack entries removed, or BY_COUNT, BY_ROUTINE
    int8_t leaves;  // stack entries pushed
};

inline constexpr OpcodeInfo opcode_info[] = {
#define OPCODE(name, number, shape, takes, leaves) \
    {#name, shape_words[SHAPE_##shape], SHAPE_##shape, takes, leaves},
#include "execute/opcodes.def"
#undef OPCODE
};

namespace opcode_order {
// The numbers written in opcodes.def: the loop's jump table and opcode_info are indexed by
// position, so each must equal its position.
inline constexpr int numbers[] = {
#define OPCODE(name, number, shape, takes, leaves) number,
#include "execute/opcodes.def"
#undef OPCODE
};
constexpr bool numbers_are_positions() {
    for (int i = 0; i < opcode_count; ++i)
        if (numbers[i] != i) return false;
    return true;
}
static_assert(numbers_are_positions(), "every opcode's number is its position in opcodes.def");
static_assert(opcode_count == 100, "100 opcodes, numbered 0 to 99");
}  // namespace opcode_order

// One word of code.
union Instruction {
    intptr_t op;    // an opcode
    intptr_t ival;  // an integer operand (16-bit range): count, slot, field number, distance
    void* ptr;
    Cell* cell;
    double* dbl;
    SharedString* str;
    ReMachine* re;
    AssocArray* array;
    ArrayLoopState* loop;
    FunctionInfo* function;
    BuiltinRoutine routine;
    Symbol* symbol;
};
static_assert(sizeof(Instruction) == sizeof(void*), "a code word holds a pointer");
