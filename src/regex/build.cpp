// Machine construction: the operand builders, the five combinators and the shared class sets.
//
// Every combinator produces exactly the instruction layout the matchers expect (relative jumps,
// the accept instruction last), so the machines of any expression can be checked instruction
// by instruction in the tests. Offsets are 32-bit and literal lengths are 32-bit, so no
// expression is too long for its jumps or its literals.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "regex/machine.h"
#include "regex/regex.h"
#include "regex/state.h"
#include "values/limits.h"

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

// Gives back `count` instructions and their literals. A literal sits in every copy an interval
// made of its instruction: each is given back once.
void free_code(ReInstr* code, uint32_t count) {
    std::vector<const char*> literals;
    for (uint32_t i = 0; i < count; ++i) {
        const ReInstr& in = code[i];
        if (in.opcode % ReAtEnd == ReString && in.literal) literals.push_back(in.literal);
    }
    std::sort(literals.begin(), literals.end());
    literals.erase(std::unique(literals.begin(), literals.end()), literals.end());
    for (const char* l : literals) std::free(const_cast<char*>(l));
    std::free(code);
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
    ReFragment f{code, 2, nullable, {}, {}};
    if (item.opcode == ReString) {
        f.must.count = 1;
        f.must.length[0] = item.length;
        f.must.literal[0] = item.literal;
        for (uint32_t k = 0; k < item.length; ++k) {
            auto c = static_cast<unsigned char>(item.literal[k]);
            f.needed[c >> 3] = static_cast<uint8_t>(f.needed[c >> 3] | 1u << (c & 7));
        }
    }
    if (item.opcode == ReClass) {
        // A class of one byte needs that byte.
        int members = 0, only = 0;
        for (int c = 0; c < 256 && members < 2; ++c)
            if (item.set->member[c]) {
                ++members;
                only = c;
            }
        if (members == 1) f.needed[only >> 3] = static_cast<uint8_t>(1u << (only & 7));
    }
    return f;
}

uint32_t shortest(const ReMust& m) {
    uint32_t least = UINT32_MAX;
    for (int i = 0; i < m.count; ++i) least = m.length[i] < least ? m.length[i] : least;
    return least;
}

// How much a prefilter of these literals is worth: long literals, few of them.
long must_score(const ReMust& m) {
    if (m.count == 0) return -1000000;
    return static_cast<long>(shortest(m)) - 2 * (m.count - 1);
}

bool contains(const char* big, uint32_t big_len, const char* small, uint32_t small_len) {
    if (small_len > big_len) return false;
    for (uint32_t i = 0; i + small_len <= big_len; ++i)
        if (std::memcmp(big + i, small, small_len) == 0) return true;
    return false;
}

// True when the accept instruction can be reached from the first one without consuming a
// byte and without passing an anchor: through jumps, branches and ".*" only.
bool reaches_accept_empty(const ReInstr* code, uint32_t count) {
    std::vector<uint8_t> seen(count, 0);
    std::vector<uint32_t> pending{0};
    seen[0] = 1;
    while (!pending.empty()) {
        uint32_t i = pending.back();
        pending.pop_back();
        const ReInstr& in = code[i];
        uint32_t next[2];
        int n = 0;
        switch (in.opcode) {
            case ReAccept: return true;
            case ReAnyRun: next[n++] = i + 1; break;
            case ReJump:
                next[n++] = static_cast<uint32_t>(static_cast<int64_t>(i) + in.offset);
                break;
            case ReBranchNext:
            case ReBranchTarget:
                next[n++] = i + 1;
                next[n++] = static_cast<uint32_t>(static_cast<int64_t>(i) + in.offset);
                break;
            default: break;  // an item consumes a byte; an anchor does not hold everywhere
        }
        for (int k = 0; k < n; ++k)
            if (next[k] < count && !seen[next[k]]) {
                seen[next[k]] = 1;
                pending.push_back(next[k]);
            }
    }
    return false;
}

// Either branch of an alternation: one of the literals of each. A literal containing
// another of the set adds nothing.
ReMust must_either(const ReMust& a, const ReMust& b) {
    ReMust out{};
    if (a.count == 0 || b.count == 0 || a.count + b.count > ReMust::kMost) return out;
    const char* lit[2 * ReMust::kMost];
    uint32_t len[2 * ReMust::kMost];
    int n = 0;
    for (const ReMust* m : {&a, &b})
        for (int i = 0; i < m->count; ++i, ++n) {
            lit[n] = m->literal[i];
            len[n] = m->length[i];
        }
    for (int i = 0; i < n; ++i) {
        bool implied = false;
        for (int j = 0; j < n && !implied; ++j) {
            if (j == i) continue;
            bool same = len[j] == len[i] && std::memcmp(lit[j], lit[i], len[i]) == 0;
            implied = same ? j < i : contains(lit[i], len[i], lit[j], len[j]);
        }
        if (!implied) {
            out.literal[out.count] = lit[i];
            out.length[out.count++] = len[i];
        }
    }
    return out;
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

}  // namespace

struct RegexState::ClassSetMap : std::unordered_map<SetKey, ReClassSet*, SetHash> {};

namespace {

RegexState::ClassSetMap& class_sets() {
    if (!regex_state.class_sets) regex_state.class_sets = new RegexState::ClassSetMap();
    return *regex_state.class_sets;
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
    if (must_score(n->must) > must_score(m->must)) m->must = n->must;
    for (int k = 0; k < 32; ++k) m->needed[k] |= n->needed[k];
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
    m->must = must_either(m->must, n->must);
    for (int k = 0; k < 32; ++k) m->needed[k] &= n->needed[k];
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
    m->must = ReMust{};
    std::memset(m->needed, 0, sizeof m->needed);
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
    m->must = ReMust{};
    std::memset(m->needed, 0, sizeof m->needed);
}

// r{min,max}. Matching cares only for the texts an expression matches, never for how its parts
// divide them, so the copies are laid out for cheap searching:
// - min copies of the items, then, when max is finite, max - min optional copies, each a
//   branch to the end of them all, so that a failing search drops every copy still to come at
//   once; the copies skip first, so no alternative is kept pending per copy;
// - with no upper bound, the last mandatory copy loops (r{2,} is r r+);
// - a body that matches the empty string wherever it stands makes mandatory copies pointless
//   (r{2,3} then matches what r{0,3} does; not so for "^", which matches it at the start only);
// - optional copies of a body that can match the empty string try the body first and refuse a
//   copy that follows an empty one at the same position (marked `guarded`), so no text is tried
//   again in ever more ways of cutting it into empty and non-empty copies.
void re_interval(ReFragment* m, uint32_t min, uint32_t max) {
    bool unbounded = max == re_unbounded;
    if (reaches_accept_empty(m->code, m->count)) min = 0;
    if (max == 0) {
        re_free_fragment(m);
        m->code = new_code(1);
        m->code[0] = instr(ReAccept);
        m->count = 1;
        m->nullable = true;
        m->must = ReMust{};
        std::memset(m->needed, 0, sizeof m->needed);
        return;
    }
    if (min == 1 && max == 1) return;
    if (unbounded && min == 0) return re_closure(m);
    if (unbounded && min == 1) return re_positive_closure(m);

    uint64_t items = m->count - 1;
    uint64_t size = unbounded ? min * items + 2 : min * items + (max - min) * (items + 1) + 1;
    if (size > limits::regex_repeat_size) regex_error(5);
    ReInstr* code = new_code(static_cast<uint32_t>(size));
    ReInstr* out = code;
    ReInstr* const end = code + size - 1;
    for (uint32_t k = 0; k < min; ++k) {
        std::memcpy(out, m->code, sizeof(ReInstr) * items);
        out += items;
    }
    if (unbounded) {
        *out = jump(ReBranchTarget, -static_cast<int64_t>(items));
        out->guarded = m->nullable;
        ++out;
    }
    for (uint32_t k = min; !unbounded && k < max; ++k) {
        *out = jump(m->nullable ? ReBranchNext : ReBranchTarget, end - out);
        out->guarded = m->nullable && k > min;
        ++out;
        std::memcpy(out, m->code, sizeof(ReInstr) * items);
        out += items;
    }
    *out = instr(ReAccept);
    std::free(m->code);
    m->code = code;
    m->count = static_cast<uint32_t>(size);
    if (min == 0) {
        m->nullable = true;
        m->must = ReMust{};
        std::memset(m->needed, 0, sizeof m->needed);
    }
}

void re_free_fragment(ReFragment* f) {
    free_code(f->code, f->count);
    f->code = nullptr;
    f->count = 0;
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

const ReClassSet* re_class_set(const uint8_t* bits) {
    auto* set = static_cast<ReClassSet*>(re_alloc(sizeof(ReClassSet)));
    std::memcpy(set->bits, bits, 32);
    for (unsigned c = 0; c < 256; ++c) set->member[c] = (set->bits[c >> 3] >> (c & 7)) & 1;
    return class_set_store(set);
}

namespace {

// The instruction that runs after `i` when nothing branches: jumps are followed.
const ReInstr* successor(const ReInstr* i) {
    ++i;
    while (i->opcode == ReJump) i += i->offset;
    return i;
}

// The bytes a single-byte item (a class, or a one-character literal) matches; null otherwise.
const ReClassSet* single_byte_set(const ReInstr* i) {
    if (i->opcode == ReClass) return i->set;
    if (i->opcode == ReString && i->length == 1) {
        uint8_t bits[32] = {};
        auto c = static_cast<unsigned char>(i->literal[0]);
        bits[c >> 3] = static_cast<uint8_t>(1u << (c & 7));
        return re_class_set(bits);
    }
    return nullptr;
}

// The bytes that can start `next` when it must match at once, or null when anything can.
const ReClassSet* first_bytes(const ReInstr* next) {
    if (next->opcode % ReAtEnd == ReString) {
        uint8_t bits[32] = {};
        auto c = static_cast<unsigned char>(next->literal[0]);
        bits[c >> 3] = static_cast<uint8_t>(1u << (c & 7));
        return re_class_set(bits);
    }
    if (next->opcode % ReAtEnd == ReClass) return next->set;
    return nullptr;
}

// A loop over `body` may take its whole run at once when nothing that follows can start
// inside the run.
bool run_must_end_first(const ReClassSet* body, const ReInstr* next) {
    if (next->opcode == ReAccept || next->opcode == ReEnd) return true;
    const ReClassSet* first = first_bytes(next);
    if (!first) return false;
    for (int c = 0; c < 256; ++c)
        if (body->member[c] && first->member[c]) return false;
    return true;
}

void add_hints(ReInstr* code, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        code[i].possessive = 0;
        code[i].run = 0;
        code[i].peek = nullptr;
    }
    for (uint32_t i = 1; i < count; ++i) {
        ReInstr& bt = code[i];
        if (bt.opcode != ReBranchTarget || bt.offset != -1 || bt.guarded) continue;
        const ReClassSet* body = single_byte_set(&code[i - 1]);
        if (body && run_must_end_first(body, successor(&bt))) {
            bt.possessive = 1;
            code[i - 1].run = 1;
        }
    }
    // The optional copies of an interval over a single-byte item: branches that skip to the end
    // of them all, each before a copy of the item. Where what follows cannot start inside a run
    // of the item, the first branch may take the run at once, up to as many bytes as there are
    // copies.
    for (uint32_t i = 0; i < count; ++i) {
        ReInstr& bt = code[i];
        if (bt.opcode != ReBranchTarget || bt.offset <= 0 || bt.guarded) continue;
        const uint32_t end = i + static_cast<uint32_t>(bt.offset);
        const ReClassSet* body = single_byte_set(&code[i + 1]);
        if (!body) continue;
        uint32_t j = i, copies = 0;
        while (j < end && code[j].opcode == ReBranchTarget &&
               static_cast<int64_t>(j) + code[j].offset == end && !code[j].guarded &&
               single_byte_set(&code[j + 1]) == body) {
            ++copies;
            j += 2;
        }
        if (j != end || !run_must_end_first(body, successor(&code[end - 1]))) continue;
        bt.possessive = 2;
        bt.length = copies;
        i = end - 1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ReInstr& item = code[i];
        if (item.opcode != ReString && item.opcode != ReClass && item.opcode != ReAny) continue;
        item.peek = first_bytes(successor(item.run ? &code[i + 1] : &item));
    }
}

// Machines this large (as the copies of an interval make them) are worth a byte prefilter even
// without a loop: a failing search costs up to the subject's length times their size.
constexpr uint32_t kLargeMachine = 64;

// True when some part of the machine repeats (a loop or ".*"): only then can a failing search
// cost more than the subject's length times the machine's.
bool has_loop(const ReInstr* code, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (code[i].opcode == ReAnyRun || (code[i].opcode == ReBranchTarget && code[i].offset < 0))
            return true;
    return false;
}

// Up to ReMust::kMost of the fragment's needed bytes, zero-terminated, the ones likely rarer
// in text first (not lower-case letters, digits or blanks). The bytes of a leading literal
// are left out: the search for it fails as fast as a scan for them would.
void pick_needed(const ReFragment& m, char* out) {
    uint8_t bits[32];
    std::memcpy(bits, m.needed, 32);
    const ReInstr& first = m.code[0];
    if (first.opcode % ReAtEnd == ReString)
        for (uint32_t k = 0; k < first.length; ++k) {
            auto c = static_cast<unsigned char>(first.literal[k]);
            bits[c >> 3] = static_cast<uint8_t>(bits[c >> 3] & ~(1u << (c & 7)));
        }
    int n = 0;
    for (int common = 0; common < 2; ++common)
        for (int c = 1; c < 256 && n < ReMust::kMost; ++c) {
            bool is_common =
                (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '\t';
            if (((bits[c >> 3] >> (c & 7)) & 1) && is_common == (common == 1))
                out[n++] = static_cast<char>(c);
        }
    out[n] = 0;
}

}  // namespace

ReMachine* re_finish(ReFragment m) {
    add_hints(m.code, m.count);
    auto* machine = static_cast<ReMachine*>(re_alloc(sizeof(ReMachine)));
    machine->code = m.code;
    machine->size = m.count;
    machine->source = nullptr;
    const ReInstr* c = m.code;
    machine->shape = ReShapeGeneric;
    machine->empty_anywhere = reaches_accept_empty(m.code, m.count);
    if (m.count == 2 && c[0].opcode == ReString) machine->shape = ReShapePlain;
    if (m.count == 2 && c[0].opcode == ReClass) machine->shape = ReShapeClass;
    if (m.count == 3 && c[0].opcode == ReClass && c[1].possessive == 1)
        machine->shape = ReShapeClassRun;
    // The prefilter pays where a long literal must occur but the machine would search for
    // something else first; not where it searches for that literal anyway, nor where it is
    // anchored at the start and looks at one place only.
    machine->must = ReMust{};
    bool first_is_it =
        m.must.count == 1 && c[0].opcode % ReAtEnd == ReString && c[0].literal == m.must.literal[0];
    bool anchored = c[0].opcode % ReAtEnd == ReStart;
    if (machine->shape == ReShapeGeneric && m.must.count && shortest(m.must) >= 2 && !first_is_it &&
        !anchored)
        machine->must = m.must;
    machine->needed[0] = 0;
    if (machine->shape == ReShapeGeneric && machine->must.count == 0 && !anchored &&
        (m.count >= kLargeMachine || has_loop(m.code, m.count)))
        pick_needed(m, machine->needed);
    machine->starts_at_first = 0;
    if (machine->needed[0] &&
        (c[0].opcode == ReString || c[0].opcode == ReClass || c[0].opcode == ReAny)) {
        machine->starts_at_first = 1;
        for (uint32_t i = 0; i < m.count; ++i)
            if (c[i].opcode == ReBranchTarget && static_cast<int64_t>(i) + c[i].offset == 0)
                machine->starts_at_first = 0;
    }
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

void re_free_machine(ReMachine* machine) {
    free_code(machine->code, machine->size);
    std::free(machine);
}

void re_class_sets_reset() {
    if (!regex_state.class_sets) return;
    for (auto& entry : *regex_state.class_sets) std::free(entry.second);
    delete regex_state.class_sets;
    regex_state.class_sets = nullptr;
}
