// Machine construction: the operand builders, the five combinators and the shared class sets.
//
// Every combinator produces exactly the instruction layout the matchers expect (relative jumps,
// the accept instruction last), so the machines of any expression can be checked instruction
// by instruction in the tests. Offsets are 32-bit and literal lengths are 32-bit, so no
// expression is too long for its jumps or its literals.
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "regex/machine.h"
#include "regex/regex.h"

void* re_alloc(std::size_t bytes) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p) regex_error(5);
    return p;
}

void* re_realloc(void* p, std::size_t bytes) {
    void* q = std::realloc(p, bytes ? bytes : 1);
    if (!q) regex_error(5);
    return q;
}

namespace {

ReInstr* new_code(uint32_t count) {
    return static_cast<ReInstr*>(re_alloc(sizeof(ReInstr) * count));
}

ReInstr instr(uint8_t opcode) {
    ReInstr i{};
    i.opcode = opcode;
    return i;
}

ReInstr jump(uint8_t opcode, int64_t offset) {
    ReInstr i = instr(opcode);
    i.offset = static_cast<int32_t>(offset);
    return i;
}

ReFragment item_machine(ReInstr item, bool nullable) {
    ReInstr* code = new_code(2);
    code[0] = item;
    code[1] = instr(ReAccept);
    return {code, 2, nullable};
}

// The distinct class sets of the run, found by their 32 bytes.
struct SetKey {
    const uint8_t* bits;
    bool operator==(const SetKey& o) const { return std::memcmp(bits, o.bits, 32) == 0; }
};
struct SetHash {
    std::size_t operator()(const SetKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 32; ++i) h = (h ^ k.bits[i]) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
std::unordered_map<SetKey, ReClassSet*, SetHash>& class_sets() {
    static auto* sets = new std::unordered_map<SetKey, ReClassSet*, SetHash>();
    return *sets;
}

}  // namespace

ReFragment re_string_machine(char* literal, uint32_t length) {
    ReInstr i = instr(ReString);
    i.literal = literal;
    i.length = length;
    return item_machine(i, false);
}

ReFragment re_class_machine(const ReClassSet* set) {
    ReInstr i = instr(ReClass);
    i.set = set;
    return item_machine(i, false);
}

ReFragment re_any_machine() {
    return item_machine(instr(ReAny), false);
}
ReFragment re_start_machine() {
    return item_machine(instr(ReStart), true);
}
ReFragment re_end_machine() {
    return item_machine(instr(ReEnd), true);
}
ReFragment re_anyrun_machine() {
    return item_machine(instr(ReAnyRun), true);
}

// m's items, then n's items, then n's accept.
void re_concatenate(ReFragment* m, ReFragment* n) {
    uint32_t count = m->count - 1 + n->count;
    m->code = static_cast<ReInstr*>(re_realloc(m->code, sizeof(ReInstr) * count));
    std::memcpy(m->code + m->count - 1, n->code, sizeof(ReInstr) * n->count);
    std::free(n->code);
    m->count = count;
    m->nullable = m->nullable && n->nullable;
}

// branch-next to n; m's items; jump to the accept; n's items; accept.
void re_alternate(ReFragment* m, ReFragment* n) {
    uint32_t M = m->count, N = n->count;
    ReInstr* code = new_code(M + N + 1);
    code[0] = jump(ReBranchNext, M + 1);
    std::memcpy(code + 1, m->code, sizeof(ReInstr) * (M - 1));
    code[M] = jump(ReJump, N);
    std::memcpy(code + M + 1, n->code, sizeof(ReInstr) * N);
    std::free(m->code);
    std::free(n->code);
    m->code = code;
    m->count = M + N + 1;
    m->nullable = m->nullable || n->nullable;
}

// branch-next past the loop; m's items; branch-target back to the items; accept.
void re_closure(ReFragment* m) {
    uint32_t M = m->count;
    ReInstr* code = new_code(M + 2);
    code[0] = jump(ReBranchNext, M + 1);
    std::memcpy(code + 1, m->code, sizeof(ReInstr) * (M - 1));
    code[M] = jump(ReBranchTarget, -static_cast<int64_t>(M - 1));
    code[M].guarded = m->nullable;
    code[M + 1] = instr(ReAccept);
    std::free(m->code);
    m->code = code;
    m->count = M + 2;
    m->nullable = true;
}

// m's items; branch-target back to the first item; accept.
void re_positive_closure(ReFragment* m) {
    uint32_t M = m->count;
    m->code = static_cast<ReInstr*>(re_realloc(m->code, sizeof(ReInstr) * (M + 1)));
    m->code[M - 1] = jump(ReBranchTarget, -static_cast<int64_t>(M - 1));
    m->code[M - 1].guarded = m->nullable;
    m->code[M] = instr(ReAccept);
    m->count = M + 1;
}

// branch-target to the accept (the item is skipped first); m's items and accept.
void re_optional(ReFragment* m) {
    uint32_t M = m->count;
    ReInstr* code = new_code(M + 1);
    code[0] = jump(ReBranchTarget, M);
    std::memcpy(code + 1, m->code, sizeof(ReInstr) * M);
    std::free(m->code);
    m->code = code;
    m->count = M + 1;
    m->nullable = true;
}

const ReClassSet* class_set_store(ReClassSet* set) {
    auto& sets = class_sets();
    auto found = sets.find(SetKey{set->bits});
    if (found != sets.end()) {
        std::free(set);
        return found->second;
    }
    try {
        sets.emplace(SetKey{set->bits}, set);
    } catch (const std::bad_alloc&) {
        std::free(set);
        regex_error(5);
    }
    return set;
}

ReMachine* re_finish(ReFragment m) {
    auto* machine = static_cast<ReMachine*>(re_alloc(sizeof(ReMachine)));
    machine->code = m.code;
    machine->size = m.count;
    return machine;
}

bool plain_string_of(const ReMachine* machine, const char** literal, std::size_t* length) {
    const ReInstr* code = machine->code;
    if (machine->size != 2 || code[0].opcode != ReString || code[1].opcode != ReAccept)
        return false;
    *literal = code[0].literal;
    *length = code[0].length;
    return true;
}
