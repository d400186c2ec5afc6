// The code word and the opcodes shared by the translator, the interpreter and the listing.
//
// Every opcode word is followed by its operand words; their number and meaning are fixed by the
// opcode's operand shape (opcodes.def). A jump distance counts words from the operand word that
// holds it: the target of a jump whose operand word is at index i with distance d is index i + d.
// opcodes.def is the one table of the instruction set: the enum, opcode_info (names, operand
// shapes and word counts, stack effects, what the pushes leave, flow, fusions and twins) and the
// loop's jump table are all made from it. The consistency of its columns is checked by the test.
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
inline constexpr int8_t BY_COUNT = -1;    // its count operand: a_cat, app_asg, call
inline constexpr int8_t BY_ROUTINE = -2;  // whatever its routine takes: builtin, print

// What the entries an opcode leaves on the stack are (the `pushes` column).
enum PushKind : uint8_t {
    PUSH_VALUE,       // values, each one
    PUSH_ADDRESS,     // the address of a variable, a field-like cell or an element
    PUSH_ARRAY,       // an array
    PUSH_INTEGER,     // the raw integer of its operand
    PUSH_COPY,        // the entry it took, then that entry again
    PUSH_KEY_ADDR,    // the key it took, then the address of that key's element
    PUSH_ADDR_VALUE,  // an element's address, then a value
    PUSH_NOTHING,     // no entry
};

// Where the path goes after an opcode (the `flow` column).
enum Flow : uint8_t {
    FLOW_ON,      // to the next instruction
    FLOW_BRANCH,  // to the next instruction or to a target of its operands
    FLOW_JUMP,    // to its target only
    FLOW_END,     // nowhere: the block, the record, the call or the run ends, the stack empty
};

// What an opcode does to the place or array it takes or names (the `access` column), for the
// parallel plan (parallel_plan.h).
enum Access : uint8_t {
    ACCESS_NONE,
    ACCESS_READ,        // reads the value of the global its operand names
    ACCESS_ASSIGN,      // assigns the place it takes
    ACCESS_ACCUMULATE,  // adds to or subtracts from the place it takes (increments too)
    ACCESS_UPDATE,      // rewrites the place it takes from its old value otherwise
    ACCESS_LOOK,        // looks at the keys of the array it takes (in, length, for-in)
    ACCESS_DELETE,      // deletes elements of the array it takes
    ACCESS_RANGE,       // a range pattern: its state runs from record to record
    ACCESS_NEXTFILE,    // skips the rest of the file
    ACCESS_EXIT,        // ends the main rules: the rest of the input is left unread
};

enum Opcode : uint16_t {
#define OPCODE(name, number, ...) OP_##name = number,
#include "execute/opcodes.def"
#undef OPCODE
};

// "none" in the opcode columns (read, held) of opcodes.def: no such opcode.
inline constexpr int16_t OP_none = -1;

// The opcodes that may follow an opcode and be carried out with it (the `fuses` column): each
// kind of fusion, with the one or two opcodes it takes in (none for the second when there is
// one), and whether that follower is always there.
#define VOLE_FUSIONS(FUSION)                                                               \
    FUSION(NONE, none, none, false)           /* nothing after it changes what it does */  \
    FUSION(JZ_JNZ, jz, jnz, false)            /* a comparison's truth taken by the jump */ \
    FUSION(POP, pop, none, false)             /* an assignment statement's value */        \
    FUSION(AE_PUSH, ae_pusha, ae_pushi, true) /* the element push a field read names */

enum Fusion : uint8_t {
#define FUSION(name, first, second, always) FUSE_##name,
    VOLE_FUSIONS(FUSION)
#undef FUSION
};

struct FusionInfo {
    int16_t first;  // the opcodes that may follow and fuse, or OP_none
    int16_t second;
    bool always;  // the translator never writes the opcode without one of them after it
};

inline constexpr FusionInfo fusion_info[] = {
#define FUSION(name, first, second, always) {OP_##first, OP_##second, always},
    VOLE_FUSIONS(FUSION)
#undef FUSION
};

inline constexpr int opcode_count = 0
#define OPCODE(...) +1
#include "execute/opcodes.def"
#undef OPCODE
    ;

struct OpcodeInfo {
    const char* name;
    uint8_t operands;  // the words after the opcode, by its shape
    OperandShape shape;
    int8_t takes;   // stack entries removed, or BY_COUNT, BY_ROUTINE
    int8_t leaves;  // stack entries pushed
    PushKind pushes;
    Flow flow;
    Fusion fuses;
    int16_t read;  // the value push of the same place, or OP_none
    int16_t held;  // the element push that holds the key, or what finds it again, or OP_none
    Access access;
};

// A row of opcodes.def as opcode_info holds it.
constexpr OpcodeInfo opcode_row(const char* name, OperandShape shape, int8_t takes, int8_t leaves,
                                PushKind pushes, Flow flow, Fusion fuses, int16_t read,
                                int16_t held, Access access) {
    return {name,  shape_words[shape], shape, takes, leaves, pushes, flow, fuses, read, held,
            access};
}

inline constexpr OpcodeInfo opcode_info[] = {
#define OPCODE(name, number, shape, takes, leaves, pushes, flow, fuses, read, held, access)   \
    opcode_row(#name, SHAPE_##shape, takes, leaves, PUSH_##pushes, FLOW_##flow, FUSE_##fuses, \
               OP_##read, OP_##held, ACCESS_##access),
#include "execute/opcodes.def"
#undef OPCODE
};

// True when `next` may follow an instruction of opcode `op` and be carried out with it. The
// loop's peeks at the next word check their pair by this at compile time.
constexpr bool opcode_fuses(intptr_t op, intptr_t next) {
    if (op < 0 || op >= opcode_count || next < 0) return false;
    const FusionInfo& f = fusion_info[opcode_info[op].fuses];
    return next == f.first || next == f.second;
}

// The read or held column of any code word read as an opcode: OP_none for a word that is not
// an opcode (an operand word, when code is read from the wrong place).
constexpr int value_twin(intptr_t op) {
    return op >= 0 && op < opcode_count ? opcode_info[op].read : OP_none;
}
constexpr int held_twin(intptr_t op) {
    return op >= 0 && op < opcode_count ? opcode_info[op].held : OP_none;
}

namespace opcode_order {
// The numbers written in opcodes.def: the loop's jump table and opcode_info are indexed by
// position, so each must equal its position.
inline constexpr int numbers[] = {
#define OPCODE(name, number, ...) number,
#include "execute/opcodes.def"
#undef OPCODE
};
constexpr bool numbers_are_positions() {
    for (int i = 0; i < opcode_count; ++i)
        if (numbers[i] != i) return false;
    return true;
}
static_assert(numbers_are_positions(), "every opcode's number is its position in opcodes.def");
static_assert(opcode_count == 104, "104 opcodes, numbered 0 to 103");
static_assert(sizeof fusion_info / sizeof fusion_info[0] == 4, "four kinds of fusion");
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
