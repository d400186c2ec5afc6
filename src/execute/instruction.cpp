// The opcode table built from opcodes.def; see instruction.h.
#include "execute/instruction.h"

const OpcodeInfo opcode_info[opcode_count] = {
#define OPCODE(name, number, operands, shape) {#name, operands, shape},
#include "execute/opcodes.def"
#undef OPCODE
};
