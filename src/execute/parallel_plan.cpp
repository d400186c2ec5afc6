// The plan of a parallel run; see parallel_plan.h.
#include "execute/parallel_plan.h"

#include <cstring>
#include <map>
#include <set>

#include "builtins/builtins.h"
#include "execute/instruction.h"
#include "execute/program.h"
#include "output/files.h"
#include "records/field.h"
#include "values/state.h"
#include "values/symbol_table.h"
#include "values/variables.h"

namespace {

// What a stack entry is, as far as the plan cares.
enum EntryKind : uint8_t {
    E_VALUE,         // a computed value
    E_TEXT,          // a string constant (`text`)
    E_INTEGER,       // a raw integer (`n`)
    E_GLOBAL,        // the address of a global scalar (`cell`)
    E_ELEMENT,       // the address of an element of a global array (`array`)
    E_FIELD,         // the address of a field, NF, RS, FS, CONVFMT or OFMT (`cell`, null for $n)
    E_LOCAL,         // the address of a local or of an element of a local array
    E_GLOBAL_ARRAY,  // a global array (`array`)
    E_LOCAL_ARRAY,   // a local array
};

struct Entry {
    EntryKind kind = E_VALUE;
    const void* target = nullptr;
    intptr_t n = 0;
};

// What the main rules do to one global.
struct Use {
    bool read = false;
    bool assigned = false;
    bool accumulated = false;
    bool made = false;    // an element's value read, which makes a missing element
    bool looked = false;  // the keys looked at: in, length, for-in
    unsigned line = 0;    // of the first write
    unsigned made_line = 0;
    Cell* cell = nullptr;
    AssocArray* array = nullptr;
};

const char* const builtin_names[] = {
#define BUILTIN_VARIABLE(name, kind, start) #name,
#include "values/variables.def"
#undef BUILTIN_VARIABLE
};

class Planner {
   public:
    ParallelPlan run() {
        argv_ = find_symbol("ARGV");
        visit(&program.main_block, program.main_block.start,
              static_cast<std::size_t>(program.main_block.position - program.main_block.start));
        while (!pending_.empty()) {
            FunctionInfo* f = pending_.back();
            pending_.pop_back();
            visit(f, f->code, f->code_words);
        }
        if (reason_.empty()) settle_uses();
        if (reason_.empty() && record_changed_ && end_reads_record())
            fail("a record changed in a rule and read in END", record_line_);
        // END would read on from the record that exited; the workers have read past it.
        if (reason_.empty() && exits_)
            if (const Instruction* p = end_reads_input())
                fail("getline in END after an exit in a rule",
                     program_line_of(&program.end_block, program.end_block.start, p));
        ParallelPlan plan;
        plan.parallel = reason_.empty();
        plan.reason = reason_;
        plan.line = line_;
        plan.reads_position = values_state.diagnostics.record_counters_used;
        plan.prints = prints_;
        if (plan.parallel)
            for (const void* c : order_cells_) {
                const Use& u = uses_.at(c);
                plan.globals.push_back({u.cell, u.array,
                                        !u.assigned && !u.accumulated ? MERGE_MADE
                                        : !u.accumulated              ? MERGE_ASSIGNED
                                        : counted(c)                  ? MERGE_COUNTED
                                                                      : MERGE_ACCUMULATED});
            }
        if (plan.parallel)
            for (const auto& a : accumulations_) {
                if (!uses_.at(a.second).accumulated || counted(a.second)) continue;
                for (std::size_t g = 0; g < order_cells_.size(); ++g)
                    if (order_cells_[g] == a.second)
                        plan.accumulations.push_back({const_cast<Instruction*>(a.first), g});
            }
        return plan;
    }

   private:
    std::string reason_;
    unsigned line_ = 0;
    const void* owner_ = nullptr;
    const Instruction* start_ = nullptr;
    std::set<const FunctionInfo*> seen_;
    std::vector<FunctionInfo*> pending_;
    // The globals by their cell or array (both are addresses), in the order first met.
    std::map<const void*, Use> uses_;
    std::vector<const void*> order_cells_;
    struct Event {
        long at;  // the word of the instruction in the main rules
        const void* target;
        bool read;
        bool write;
    };
    std::vector<Event> events_;
    // Every accumulation into a global scalar or element, with the global.
    std::vector<std::pair<const Instruction*, const void*>> accumulations_;
    std::set<const void*> read_in_function_;
    const Instruction* current_ = nullptr;
    bool record_changed_ = false;
    bool exits_ = false;
    bool prints_ = false;
    unsigned record_line_ = 0;
    Symbol* argv_ = nullptr;

    unsigned line_at(const Instruction* p) const { return program_line_of(owner_, start_, p); }

    void fail(const std::string& why, unsigned line) {
        if (!reason_.empty()) return;
        reason_ = why;
        line_ = line;
    }

    Use& use_of(const void* key, Cell* cell, AssocArray* array) {
        auto it = uses_.find(key);
        if (it == uses_.end()) {
            it = uses_.emplace(key, Use{}).first;
            it->second.cell = cell;
            it->second.array = array;
            order_cells_.push_back(key);
        }
        return it->second;
    }

    const char* name_of(const Use& u) const {
        return u.array ? program_name_of(SK_ARRAY, u.array) : program_name_of(SK_VARIABLE, u.cell);
    }

    // The builtin variable a cell is, or -1.
    static int builtin_index(const void* c) {
        const Cell* cells = values_state.builtin_cells;
        for (int i = 0; i < BV_COUNT; ++i)
            if (c == cells + i) return i;
        return -1;
    }

    void read_global(const void* target, bool is_array, bool makes = false, bool looks = false) {
        if (!is_array) {
            // The record's own, or a special variable that the rules may read; RSTART and
            // RLENGTH are written by match, so they are followed as the program's own globals.
            const int b = builtin_index(target);
            if (in_field_table(static_cast<const Cell*>(target))) return;
            if (b >= 0 && b != BV_RSTART && b != BV_RLENGTH) return;
        }
        Use& u = is_array
                     ? use_of(target, nullptr, static_cast<AssocArray*>(const_cast<void*>(target)))
                     : use_of(target, static_cast<Cell*>(const_cast<void*>(target)), nullptr);
        u.read = true;
        if (makes && !u.made) u.made_line = line_at(current_);
        u.made = u.made || makes;
        u.looked = u.looked || looks;
        if (!is_array) note_event(target, true, false);
    }

    // A read or write of a global scalar by the instruction being examined, for the reads
    // that follow an assignment in the same record (record_local).
    void note_event(const void* target, bool read, bool write) {
        if (owner_ != &program.main_block) {
            if (read) read_in_function_.insert(target);
            return;
        }
        events_.push_back({current_ - start_, target, read, write});
    }

    // A write of kind `access` (ASSIGN, ACCUMULATE, UPDATE) into the place `e` names.
    void write_place(const Entry& e, Access access, bool value_used, const Instruction* p) {
        const unsigned line = line_at(p);
        switch (e.kind) {
            case E_FIELD: {
                const Cell* c = static_cast<const Cell*>(e.target);
                if (c && is_field_variable(c) && c != nf_cell) {
                    const char* names[] = {"NF", "RS", "FS", "CONVFMT", "OFMT"};
                    fail(std::string("assignment to ") + names[c - nf_cell], line);
                    return;
                }
                if (!record_changed_) record_line_ = line;
                record_changed_ = true;
                return;
            }
            case E_GLOBAL: {
                const int b = builtin_index(e.target);
                if (b >= 0 && b != BV_RSTART && b != BV_RLENGTH) {
                    fail(std::string("assignment to ") + builtin_names[b], line);
                    return;
                }
                Use& u = use_of(e.target, static_cast<Cell*>(const_cast<void*>(e.target)), nullptr);
                note_write(u, access, value_used, line);
                if (access == ACCESS_ACCUMULATE) accumulations_.push_back({p, e.target});
                note_event(e.target,
                           access == ACCESS_UPDATE || value_used || access == ACCESS_ACCUMULATE,
                           true);
                return;
            }
            case E_ELEMENT: {
                if (argv_ && argv_->kind == SK_ARRAY && e.target == argv_->value.array) {
                    fail("assignment to ARGV", line);
                    return;
                }
                Use& u = use_of(e.target, nullptr,
                                static_cast<AssocArray*>(const_cast<void*>(e.target)));
                note_write(u, access, value_used, line);
                if (access == ACCESS_ACCUMULATE) accumulations_.push_back({p, e.target});
                return;
            }
            default: return;  // a local
        }
    }

    static void note_write(Use& u, Access access, bool value_used, unsigned line) {
        if (!u.assigned && !u.accumulated) u.line = line;
        if (access == ACCESS_ASSIGN) {
            u.assigned = true;
        } else {
            u.accumulated = true;
            // An update from the old value, or an increment whose value is used, reads it.
            if (access == ACCESS_UPDATE || value_used) u.read = true;
        }
    }

    // Every accumulation into `target` is an increment, or every one a decrement.
    bool counted(const void* target) const {
        int up = 0, down = 0, other = 0;
        for (const auto& a : accumulations_) {
            if (a.second != target) continue;
            const intptr_t op = a.first->op;
            if (op == OP_post_inc || op == OP_pre_inc)
                ++up;
            else if (op == OP_post_dec || op == OP_pre_dec)
                ++down;
            else
                ++other;
        }
        return other == 0 && (up == 0) != (down == 0);
    }

    // The scalars that the main rules always assign, in each record, before they read them
    // (a loop's index): what a record finds in them is never what an earlier record left, so
    // they merge as assigned ones whatever their writes are. Found by following the main
    // rules' paths from the start of a record with the set of scalars surely assigned so far.
    std::set<const void*> record_local() const {
        const Instruction* code = program.main_block.start;
        const auto size = static_cast<long>(program.main_block.position - code);
        std::set<const void*> candidates;
        for (const Event& e : events_)
            if (e.write && !read_in_function_.count(e.target)) candidates.insert(e.target);
        if (candidates.empty() || size <= 1) return {};
        std::vector<std::vector<const Event*>> at(static_cast<std::size_t>(size));
        for (const Event& e : events_) at[static_cast<std::size_t>(e.at)].push_back(&e);
        // The set surely assigned on entry to each word; absent: not reached yet.
        std::vector<std::set<const void*>> in(static_cast<std::size_t>(size));
        std::vector<bool> reached(static_cast<std::size_t>(size), false);
        std::vector<long> work{1};
        reached[1] = true;
        std::set<const void*> uncovered;
        while (!work.empty()) {
            const long o = work.back();
            work.pop_back();
            std::set<const void*> state = in[static_cast<std::size_t>(o)];
            for (const Event* e : at[static_cast<std::size_t>(o)]) {
                if (e->read && !state.count(e->target)) uncovered.insert(e->target);
                if (e->write) state.insert(e->target);
            }
            const Instruction* p = code + o;
            const OpcodeInfo& info = opcode_info[p->op];
            long next[4];
            int n = 0;
            if (info.flow == FLOW_ON || info.flow == FLOW_BRANCH) next[n++] = o + 1 + info.operands;
            if (info.flow == FLOW_BRANCH || info.flow == FLOW_JUMP) {
                if (info.shape == SHAPE_JUMP || info.shape == SHAPE_ALOOP)
                    next[n++] = o + 1 + p[1].ival;
                if (info.shape == SHAPE_RANGE)
                    for (int d = 2; d <= 4; ++d) next[n++] = o + 1 + p[d].ival;
            }
            for (int k = 0; k < n; ++k) {
                const long t = next[k];
                if (t < 0 || t >= size) continue;
                auto& dst = in[static_cast<std::size_t>(t)];
                if (!reached[static_cast<std::size_t>(t)]) {
                    reached[static_cast<std::size_t>(t)] = true;
                    dst = state;
                    work.push_back(t);
                    continue;
                }
                std::set<const void*> meet;
                for (const void* v : dst)
                    if (state.count(v)) meet.insert(v);
                if (meet.size() != dst.size()) {
                    dst = std::move(meet);
                    work.push_back(t);
                }
            }
        }
        std::set<const void*> local;
        for (const void* v : candidates)
            if (!uncovered.count(v)) local.insert(v);
        return local;
    }

    void settle_uses() {
        const std::set<const void*> local = record_local();
        for (const void* key : local) {
            Use& u = uses_.at(key);
            u.read = false;
            u.accumulated = false;
            u.assigned = true;
        }
        for (const void* key : order_cells_) {
            const Use& u = uses_.at(key);
            if (!u.assigned && !u.accumulated) continue;
            const std::string name = name_of(u);
            if (u.read) {
                fail(name + " read and written in the main rules", u.line);
                return;
            }
            if (u.assigned && u.accumulated) {
                fail(name + " both assigned and accumulated", u.line);
                return;
            }
        }
        // An array the rules only read: the elements its reads make are the pieces' to merge,
        // unless the rules also look at its keys, which would see only their own piece's.
        for (const void* key : order_cells_) {
            const Use& u = uses_.at(key);
            if (u.made && u.looked && !u.assigned && !u.accumulated) {
                fail(std::string(name_of(u)) +
                         " made by a read and its keys looked at in the main rules",
                     u.made_line);
                return;
            }
        }
        // Only the written globals travel (the elements that reads make are writes).
        std::vector<const void*> written;
        for (const void* key : order_cells_) {
            const Use& u = uses_.at(key);
            if (u.assigned || u.accumulated || u.made) written.push_back(key);
        }
        order_cells_ = written;
    }

    // END reads the record: a field, NF or $0, or a call (which may).
    static bool end_reads_record() {
        const Instruction* p = program.end_block.start;
        if (!p) return false;
        const Instruction* end = program.end_block.position;
        while (p < end) {
            const OpcodeInfo& info = opcode_info[p->op];
            if (info.shape == SHAPE_FIELD || info.shape == SHAPE_FIELD_NUM ||
                info.shape == SHAPE_CALL || p->op == OP_fe_pushi || p->op == OP_fe_pusha ||
                p->op == OP_fe_pushk || p->op == OP_nf_pushi)
                return true;
            if (info.shape == SHAPE_VAR && in_field_table(p[1].cell)) return true;
            if (info.shape == SHAPE_ROUTINE) {
                const RoutineEntry* r = builtin_routine(p[1].routine);
                if (r && r->effect == EFFECT_INPUT) return true;
            }
            p += 1 + info.operands;
        }
        return false;
    }

    // The first getline of END, or call (which may read), or null.
    static const Instruction* end_reads_input() {
        const Instruction* p = program.end_block.start;
        if (!p) return nullptr;
        for (const Instruction* end = program.end_block.position; p < end;) {
            const OpcodeInfo& info = opcode_info[p->op];
            if (info.shape == SHAPE_CALL) return p;
            if (info.shape == SHAPE_ROUTINE) {
                const RoutineEntry* r = builtin_routine(p[1].routine);
                if (r && r->effect == EFFECT_INPUT) return p;
            }
            p += 1 + info.operands;
        }
        return nullptr;
    }

    // The stack entries an instruction takes, by its row (and for a routine, by its own).
    static int taken_by(const Instruction* p, const std::vector<Entry>& stack) {
        const OpcodeInfo& info = opcode_info[p->op];
        if (info.takes == BY_COUNT)
            return static_cast<int>(info.shape == SHAPE_CALL ? p[2].ival : p[1].ival);
        if (info.takes != BY_ROUTINE) return info.takes;
        const RoutineEntry* r = builtin_routine(p[1].routine);
        auto integer = [&](std::size_t depth) -> intptr_t {
            if (depth >= stack.size()) return 0;
            const Entry& e = stack[stack.size() - 1 - depth];
            return e.kind == E_INTEGER ? e.n : 0;
        };
        switch (r->takes) {
            case TAKES_FIXED: return r->least;
            case TAKES_COUNTED: return static_cast<int>(integer(0)) + 1;
            case TAKES_SOURCE: {
                const intptr_t kind = integer(0);
                return kind == InMain ? r->least : r->least + 1;
            }
            case TAKES_OUTPUT: {
                const intptr_t top = integer(0);
                if (top >= 0) return static_cast<int>(top) + 1;
                return static_cast<int>(integer(2)) + 3;
            }
        }
        return 0;
    }

    // What the instruction at `p` pushes as its entry k, from what it took.
    static Entry pushed(const Instruction* p, const std::vector<Entry>& taken, int k) {
        const OpcodeInfo& info = opcode_info[p->op];
        Entry e;
        switch (info.pushes) {
            case PUSH_INTEGER:
                e.kind = E_INTEGER;
                e.n = p[1].ival;
                return e;
            case PUSH_COPY: return taken.empty() ? e : taken.back();
            case PUSH_ADDR_VALUE:
                if (k == 0 && taken.size() >= 2) return taken[1];
                return e;
            case PUSH_KEY_ADDR:
                if (k == 0) return e;
                break;
            case PUSH_VALUE:
                if (p->op == OP_pushs) {
                    e.kind = E_TEXT;
                    e.target = p[1].str;
                }
                return e;
            default: break;
        }
        // An address or an array: what the operand names.
        switch (info.shape) {
            case SHAPE_VAR:
                e.kind = E_GLOBAL;
                e.target = p[1].cell;
                if (in_field_table(p[1].cell)) e.kind = E_FIELD;
                return e;
            case SHAPE_FIELD:
                e.kind = E_FIELD;
                e.target = p[1].cell;
                return e;
            case SHAPE_ARRAY:
                e.kind = info.pushes == PUSH_ARRAY ? E_GLOBAL_ARRAY : E_ELEMENT;
                e.target = p[1].array;
                return e;
            case SHAPE_SLOT: e.kind = info.pushes == PUSH_ARRAY ? E_LOCAL_ARRAY : E_LOCAL; return e;
            default:
                e.kind = E_FIELD;  // $n by a computed n
                return e;
        }
    }

    static bool standard_stream_name(const Entry& e) {
        if (e.kind != E_TEXT) return false;
        const auto* s = static_cast<const SharedString*>(e.target);
        for (const char* name : {"/dev/stdout", "/dev/stderr", "/dev/fd/1", "/dev/fd/2"})
            if (s->len == std::strlen(name) && std::memcmp(s->chars(), name, s->len) == 0)
                return true;
        return false;
    }

    // One instruction: what it does to what it takes and names.
    void examine(const Instruction* p, const std::vector<Entry>& taken) {
        current_ = p;
        const OpcodeInfo& info = opcode_info[p->op];
        const Instruction* next = p + 1 + info.operands;
        const bool value_dropped = info.fuses == FUSE_POP && next->op == OP_pop;
        switch (info.access) {
            case ACCESS_READ:
                if (info.shape == SHAPE_VAR) read_global(p[1].cell, false);
                // A's value A[k] makes the element when it is missing.
                if (info.shape == SHAPE_ARRAY) read_global(p[1].array, true, p->op == OP_ae_pushi);
                if (info.shape == SHAPE_SYMBOL) {
                    const Symbol* s = p[1].symbol;
                    if (s->kind == SK_ARRAY) read_global(s->value.array, true);
                    if (s->kind == SK_VARIABLE) read_global(s->value.cell, false);
                }
                break;
            case ACCESS_ASSIGN:
            case ACCESS_ACCUMULATE:
            case ACCESS_UPDATE:
                if (!taken.empty()) write_place(taken[0], info.access, !value_dropped, p);
                break;
            case ACCESS_LOOK:
                for (const Entry& e : taken) {
                    if (e.kind == E_GLOBAL_ARRAY) read_global(e.target, true, false, true);
                    // for (k in A) assigns k
                    if (e.kind == E_GLOBAL || e.kind == E_ELEMENT || e.kind == E_FIELD)
                        write_place(e, ACCESS_ASSIGN, false, p);
                }
                break;
            case ACCESS_DELETE:
                for (const Entry& e : taken)
                    if (e.kind == E_GLOBAL_ARRAY) fail("delete in a rule", line_at(p));
                break;
            case ACCESS_RANGE: fail("range pattern", line_at(p)); break;
            case ACCESS_NEXTFILE: fail("nextfile in a rule", line_at(p)); break;
            case ACCESS_EXIT: exits_ = true; break;
            case ACCESS_NONE: break;
        }
        if (info.shape == SHAPE_CALL) {
            FunctionInfo* f = p[1].function;
            for (const Entry& e : taken)
                if (e.kind == E_GLOBAL_ARRAY || e.kind == E_GLOBAL || e.kind == E_ELEMENT)
                    fail("a global array passed to a function", line_at(p));
            if (f->code && seen_.insert(f).second) pending_.push_back(f);
        }
        if (info.shape == SHAPE_ROUTINE) examine_routine(p, taken);
    }

    void examine_routine(const Instruction* p, const std::vector<Entry>& taken) {
        const RoutineEntry* r = builtin_routine(p[1].routine);
        if (!r) return;
        const unsigned line = line_at(p);
        switch (r->effect) {
            case EFFECT_NONE: break;
            case EFFECT_RANDOM:
            case EFFECT_CLOSE:
            case EFFECT_COMMAND:
            case EFFECT_INPUT: fail(std::string(r->name) + " in a rule", line); break;
            case EFFECT_MATCH:
                for (int b : {BV_RSTART, BV_RLENGTH}) {
                    Entry e;
                    e.kind = E_GLOBAL;
                    e.target = values_state.builtin_cells + b;
                    write_place(e, ACCESS_ASSIGN, false, p);
                }
                break;
            case EFFECT_SPLIT:
                for (const Entry& e : taken)
                    if (e.kind == E_GLOBAL_ARRAY) fail("split into a global array", line);
                break;
            case EFFECT_SUBSTITUTE:
                // the target's address is the last entry taken
                if (!taken.empty()) write_place(taken.back(), ACCESS_UPDATE, false, p);
                break;
            case EFFECT_OUTPUT: {
                prints_ = true;
                if (taken.empty() || taken.back().kind != E_INTEGER || taken.back().n >= 0) break;
                if (taken.back().n == OutPipe) {
                    fail("output to a command", line);
                } else if (taken.size() < 2 || !standard_stream_name(taken[taken.size() - 2])) {
                    fail("output to a file", line);
                }
                break;
            }
        }
    }

    // Follows every path of the code from `code` (`words` long), as the stack check does.
    void visit(const void* owner, const Instruction* code, std::size_t words) {
        if (!code || words == 0) return;
        owner_ = owner;
        start_ = code;
        const auto size = static_cast<long>(words);
        std::vector<bool> seen(words, false);
        struct Path {
            long at;
            std::vector<Entry> stack;
        };
        std::vector<Path> paths{{0, {}}};
        std::vector<Entry> taken;
        while (!paths.empty()) {
            Path path = std::move(paths.back());
            paths.pop_back();
            long at = path.at;
            std::vector<Entry>& stack = path.stack;
            while (at >= 0 && at < size && !seen[static_cast<std::size_t>(at)]) {
                seen[static_cast<std::size_t>(at)] = true;
                const Instruction* p = code + at;
                const OpcodeInfo& info = opcode_info[p->op];
                int n = taken_by(p, stack);
                if (n < 0 || static_cast<std::size_t>(n) > stack.size())
                    n = static_cast<int>(stack.size());
                taken.assign(stack.end() - n, stack.end());
                stack.resize(stack.size() - static_cast<std::size_t>(n));
                examine(p, taken);
                for (int k = 0; k < info.leaves; ++k) stack.push_back(pushed(p, taken, k));
                if (info.flow == FLOW_END) break;
                long targets[3] = {0, 0, 0};
                int count = 0;
                switch (info.shape) {
                    case SHAPE_JUMP:
                    case SHAPE_ALOOP: targets[count++] = at + 1 + p[1].ival; break;
                    case SHAPE_RANGE:
                        for (int d = 2; d <= 4; ++d) targets[count++] = at + 1 + p[d].ival;
                        break;
                    default: break;
                }
                if (info.flow != FLOW_JUMP)
                    for (int k = 0; k < count; ++k) paths.push_back({targets[k], stack});
                at = info.flow == FLOW_JUMP ? targets[0] : at + 1 + info.operands;
            }
        }
    }
};

}  // namespace

ParallelPlan plan_parallel_run() {
    return Planner().run();
}

void print_parallel_plan(const ParallelPlan& plan, std::FILE* out) {
    if (plan.parallel) {
        std::fputs("parallel\n", out);
    } else if (plan.line) {
        std::fprintf(out, "serial: %s, line %u\n", plan.reason.c_str(), plan.line);
    } else {
        std::fprintf(out, "serial: %s\n", plan.reason.c_str());
    }
}
