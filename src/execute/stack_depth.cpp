// The stack discipline of finished code; see stack_depth.h.
#include "execute/stack_depth.h"

#include <climits>
#include <vector>

#include "builtins/builtins.h"
#include "output/files.h"
#include "output/print.h"
#include "records/split.h"
#include "values/checked.h"

namespace {

// The stack as the check sees it: one entry per cell, the integer that pushint left there, or
// one of the marks below for a value, an address or an array.
constexpr int kValue = INT_MIN;
constexpr int kAddress = INT_MIN + 1;
constexpr int kArray = INT_MIN + 2;
using Stack = std::vector<int>;

// What the opcode at `p` pushes as its entry k (0: the lowest), given the entry on top before
// its operands were taken (for dup, which repeats the entry it takes).
int pushed(const Instruction* p, int top, int k) {
    switch (opcode_info[p->op].pushes) {
        case PUSH_ADDRESS: return kAddress;
        case PUSH_ARRAY: return kArray;
        case PUSH_INTEGER: return static_cast<int>(p[1].ival);
        case PUSH_COPY: return top;
        case PUSH_KEY_ADDR: return k == 0 ? kValue : kAddress;
        case PUSH_ADDR_VALUE: return k == 0 ? kAddress : kValue;
        case PUSH_VALUE:
        case PUSH_NOTHING: break;
    }
    return kValue;
}

// The integer `depth` entries below the top (0: the top), or kValue.
int integer_at(const Stack& stack, std::size_t depth) {
    return depth < stack.size() ? stack[stack.size() - 1 - depth] : kValue;
}

// The entries a routine takes from `stack`, or -1 when the counts and kinds it reads are not
// there, by the way its row of builtins.def says they lie.
int routine_takes(BuiltinRoutine routine, const Stack& stack) {
    const RoutineEntry* r = builtin_routine(routine);
    if (!r) return -1;
    const int top = integer_at(stack, 0);
    switch (r->takes) {
        case TAKES_FIXED: return r->least;
        case TAKES_COUNTED: return top >= r->least && top <= r->greatest ? top + 1 : -1;
        case TAKES_SOURCE:
            if (top == InMain) return r->least;
            return top == InFile || top == InPipe ? r->least + 1 : -1;
        case TAKES_OUTPUT: {
            if (top >= 0) return top + 1;
            if (top != OutWrite && top != OutAppend && top != OutPipe) return -1;
            const int n = integer_at(stack, 2);
            return n >= 0 ? n + 3 : -1;
        }
    }
    return -1;
}

// The entries the opcode at `p` takes, or -1 when that cannot be known.
int takes(const Instruction* p, const Stack& stack) {
    const OpcodeInfo& info = opcode_info[p->op];
    switch (info.takes) {
        case BY_COUNT: return static_cast<int>(info.shape == SHAPE_CALL ? p[2].ival : p[1].ival);
        case BY_ROUTINE: return routine_takes(p[1].routine, stack);
        default: return info.takes;
    }
}

// Follows every path of the block as stack_depth_fault describes. With `target`, it stops at the
// first word that holds `target` (an opcode or one of its operands) and leaves in `entries` the
// stack before that opcode, its operands on top, and in `taken_there` how many they are; it
// then returns -2.
int walk(const Instruction* code, std::size_t words, const Instruction* target, Stack* entries,
         int* taken_there, const Instruction** instruction) {
    if (words == 0) return 0;  // a block ends with a word of its own
    const auto size = static_cast<long>(words);
    // The depth at each word reached so far (-1: not reached), and the paths still to follow.
    std::vector<long> depth_at(words, -1);
    struct Path {
        long at;
        Stack stack;
    };
    std::vector<Path> paths{{0, Stack{}}};
    while (!paths.empty()) {
        Path path = std::move(paths.back());
        paths.pop_back();
        long at = path.at;
        Stack& stack = path.stack;
        for (;;) {
            if (at >= size) return static_cast<int>(size - 1);  // runs off the end
            const long depth = static_cast<long>(stack.size());
            long& depth_here = depth_at[to_size(at)];  // every path starts in the block
            if (depth_here >= 0) {
                if (depth_here != depth) return static_cast<int>(at);
                break;  // joins a path already followed
            }
            depth_here = depth;
            const Instruction* p = code + at;
            if (p->op < 0 || p->op >= opcode_count) return static_cast<int>(at);
            const OpcodeInfo& info = opcode_info[p->op];
            if (at + info.operands >= size) return static_cast<int>(at);
            // A read that always carries out the push after it needs that push there.
            if (fusion_info[info.fuses].always &&
                (at + 1 + info.operands >= size || !opcode_fuses(p->op, p[1 + info.operands].op)))
                return static_cast<int>(at);
            const int taken = takes(p, stack);
            if (taken < 0 || taken > depth) return static_cast<int>(at);
            if (target >= p && target <= p + info.operands) {
                *entries = stack;
                *taken_there = taken;
                *instruction = p;
                return -2;
            }
            const int top = depth > 0 ? stack.back() : kValue;
            stack.resize(stack.size() - static_cast<std::size_t>(taken));
            for (int k = 0; k < info.leaves; ++k) stack.push_back(pushed(p, top, k));
            if (info.flow == FLOW_END) {
                if (!stack.empty()) return static_cast<int>(at);
                break;
            }
            // A jump's target is its operand word plus the distance there; the distances of a
            // range count from its state word, and its start pattern follows its operands.
            long targets[3];
            int target_count = 0;
            switch (info.shape) {
                case SHAPE_JUMP:
                case SHAPE_ALOOP: targets[target_count++] = at + 1 + p[1].ival; break;
                case SHAPE_RANGE:
                    for (int d = 2; d <= 4; ++d) targets[target_count++] = at + 1 + p[d].ival;
                    break;
                default: break;
            }
            for (int k = 0; k < target_count; ++k) {
                if (targets[k] < 0 || targets[k] >= size) return static_cast<int>(at);
                if (info.flow != FLOW_JUMP) paths.push_back({targets[k], stack});
            }
            at = info.flow == FLOW_JUMP ? targets[0] : at + 1 + info.operands;
        }
    }
    return -1;
}

}  // namespace

int stack_depth_fault(const Instruction* code, std::size_t words) {
    return walk(code, words, nullptr, nullptr, nullptr, nullptr);
}

bool stack_values_below(const Instruction* code, std::size_t words, const Instruction* at,
                        std::vector<bool>* values, std::vector<bool>* operands,
                        const Instruction** instruction) {
    Stack entries;
    int taken = 0;
    if (walk(code, words, at, &entries, &taken, instruction) != -2) return false;
    const std::size_t below = entries.size() - static_cast<std::size_t>(taken);
    values->clear();
    operands->clear();
    for (std::size_t i = 0; i < entries.size(); ++i)
        (i < below ? values : operands)->push_back(entries[i] == kValue);
    return true;
}
