// The code word and the opcodes shared by the translator, the interpreter and the listing.
//
// Every opcode word is followed by its operand words; their number and meaning are fixed by the
// opcode (opcodes.def). A jump distance counts words from the operand word that holds it: the
// target of a jump whose operand word is at index i with distance d is index i + d.
// Covered by tests/unit/instruction_test.cpp.
#pragma once

#include <cstdint>

#include "values/cell.h"

struct ReMachine;
struct AssocArray;
struct ArrayLoopState;
struct FunctionInfo;

enum Opcode : uint16_t {
#define OPCODE(name, number, operands, shape) OP_##name = number,
#include "execute/opcodes.def"
#undef OPCODE
};

enum OperandShape : uint8_t {
    SHAPE_NONE,       // no operand
    SHAPE_FIELD,      // a field cell, or the cell of NF, RS, FS, CONVFMT, OFMT
    SHAPE_FIELD_NUM,  // a field cell and its constant number
    SHAPE_CONST,      // a constant cell
    SHAPE_DOUBLE,     // address of a double
    SHAPE_STRING,     // a SharedString (the code holds one reference)
    SHAPE_INT,        // a signed 16-bit integer
    SHAPE_VAR,        // a variable's cell
    SHAPE_SLOT,       // a local slot number
    SHAPE_ARRAY,      // an AssocArray
    SHAPE_ALOOP,      // a distance and an ArrayLoopState
    SHAPE_COUNT,      // a count
    SHAPE_ROUTINE,    // a BuiltinRoutine
    SHAPE_JUMP,       // a distance
    SHAPE_REGEX,      // a ReMachine
    SHAPE_RANGE,      // the state word and three distances
    SHAPE_CALL,       // a FunctionInfo and an argument count
};

inline constexpr int opcode_count = 86;
#define OPCODE(name, number, operands, shape) +1
static_assert(0
#include "execute/opcodes.def"
                  == opcode_count,
              "every opcode is defined once");
#undef OPCODE

struct OpcodeInfo {
    const char* name;
    uint8_t operands;
    OperandShape shape;
};
extern const OpcodeInfo opcode_info[opcode_count];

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
};
static_assert(sizeof(Instruction) == sizeof(void*), "a code word holds a pointer");
