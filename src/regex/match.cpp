// The matchers: REtest (is there a match?) and REmatch (the leftmost-longest match).
//
// Both run a machine over a subject of known length (every byte is data, the zero byte too) by
// backtracking with one explicit stack of alternatives, shared for the whole run and reused from
// empty by every call. A search modifier, set for the first instruction and after ".*", lets the
// next item be found anywhere from the position on: the item is located by a scan (memchr speed
// for a literal, one table lookup per byte for a class) and only the found position's successor
// is saved, so an unanchored search costs no alternative per subject position.
//
// A loop whose body can match the empty string could go round forever without consuming
// anything; its closing branch is marked `guarded` and refuses an iteration whose exit
// alternative, in exactly the same state, is already pending: that state will be explored
// anyway, so the results are those of the unguarded machine, without the endless loop. The
// optional copies of an interval over such a body are guarded alike (on their branch-next),
// which spares trying a text again in every way of cutting it into empty and non-empty copies.
//
// Everything else here only spares work, never changes a result: the hints of re_finish
// (possessive single-byte loops, peeks at what must follow a search item), the literal
// prefilter, the fast paths for a lone literal or class, the run at the first position only
// for a machine that matches empty everywhere, and the run that follows all paths at once,
// which a run falls back on when it backtracks far more than its machine and subject warrant
// or when its stack of alternatives can grow no further.
//
// A start anchor holds where the caller says the text begins: the subject's first position
// for REtest and REmatch, nowhere for a search that REmatch_from resumes further on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "regex/machine.h"
#include "regex/regex.h"
#include "regex/state.h"
#include "values/checked.h"
#include "values/exit.h"
#include "values/limits.h"

struct RegexState::Alternative {
    const ReInstr* ip;
    const char* pos;
    const char* start;  // REmatch: the alternative's match start, null for none
    int mod;
};

namespace {

using Alternative = RegexState::Alternative;

// The parallel run found no memory for its thread lists: nothing is left to match with.
[[noreturn]] void stack_exhausted() {
    std::fputs("vole: out of memory for RE run time stack\n", stderr);
    exit_program(100);
}

// Called with the stack full; returns the new top, or null when the stack cannot grow (no
// memory, or re_stack_most entries already): the run then goes on with run_parallel. Growth
// doubles (in steps of re_stack_growth), so a long subject costs no quadratic copying.
__attribute__((noinline)) Alternative* stack_grow(Alternative* top) {
    std::size_t used = static_cast<std::size_t>(top - regex_state.stack_base);
    std::size_t size = static_cast<std::size_t>(regex_state.stack_end - regex_state.stack_base);
    if (size >= limits::re_stack_most) return nullptr;
    std::size_t grown = size * 2;
    if (grown < size + limits::re_stack_growth) grown = size + limits::re_stack_growth;
    if (grown > limits::re_stack_most) grown = limits::re_stack_most;
    auto* fresh = static_cast<Alternative*>(std::malloc(grown * sizeof(Alternative)));
    if (!fresh) return nullptr;
    std::memcpy(fresh, regex_state.stack_base, used * sizeof(Alternative));
    std::free(regex_state.stack_base);
    regex_state.stack_base = fresh;
    regex_state.stack_end = fresh + grown;
    return fresh + used;
}

// True when the `n` bytes at `a` and `b` are equal; literals are short, so a plain loop beats
// a call.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline bool literal_here(const char* pos, const char* end, const ReInstr* ip) {
    const char* lit = ip->literal;
    return static_cast<std::size_t>(end - pos) >= ip->length && pos[0] == lit[0] &&
           same_bytes(pos + 1, lit + 1, ip->length - 1);
}

// The first occurrence of the `len` bytes of `lit` (len > 0) from `p` to `end`, or null.
// Candidates are the positions holding the literal's first two bytes, found sixteen at a time
// where the processor offers it; each is then compared whole.
const char* find_bytes(const char* p, const char* end, const char* lit, std::size_t len) {
    if (len == 1) return static_cast<const char*>(std::memchr(p, lit[0], to_size(end - p)));
    if (end - p < static_cast<std::ptrdiff_t>(len)) return nullptr;
    const char* last = end - len;  // the last possible start
    const char a = lit[0], b = lit[1];
#ifdef __SSE2__
    if (last - p >= 15) {
        const __m128i first = _mm_set1_epi8(a), second = _mm_set1_epi8(b);
        // Sixteen candidates q .. q + 15, all at or before `last`; the bytes read, up to q + 16,
        // lie before `end` because the literal has two bytes at least. The last block ends at
        // `last` and may overlap the one before it: candidates before `p` are masked off.
        for (;;) {
            const char* q = last - p >= 15 ? p : last - 15;
            __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
            auto hits = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
            hits &= ~0u << (p - q);
            for (; hits; hits &= hits - 1) {
                const char* c = q + __builtin_ctz(hits);
                if (same_bytes(c + 2, lit + 2, len - 2)) return c;
            }
            p = q + 16;
            if (p > last) return nullptr;
        }
    }
#endif
    for (; p <= last; ++p)
        if (p[0] == a && p[1] == b && same_bytes(p + 2, lit + 2, len - 2)) return p;
    return nullptr;
}

inline const char* literal_find(const char* pos, const char* end, const ReInstr* ip) {
    if (ip->length == 1)
        return static_cast<const char*>(std::memchr(pos, ip->literal[0], to_size(end - pos)));
    return find_bytes(pos, end, ip->literal, ip->length);
}

inline const char* class_find(const char* pos, const char* end, const ReClassSet* set) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pos);
    const unsigned char* e = reinterpret_cast<const unsigned char*>(end);
    const uint8_t* in = set->member;
    for (; e - p >= 4; p += 4) {
        if (in[p[0]]) return reinterpret_cast<const char*>(p);
        if (in[p[1]]) return reinterpret_cast<const char*>(p + 1);
        if (in[p[2]]) return reinterpret_cast<const char*>(p + 2);
        if (in[p[3]]) return reinterpret_cast<const char*>(p + 3);
    }
    for (; p != e; ++p)
        if (in[*p]) return reinterpret_cast<const char*>(p);
    return nullptr;
}

inline bool member(const ReClassSet* set, char c) {
    return set->member[static_cast<unsigned char>(c)];
}

// True when the exit of a guarded loop is already pending in the same state: entries are in
// order of position, so only the top ones, at this very position, can be it.
bool loop_exit_pending(const Alternative* top, const ReInstr* exit, const char* pos, int mod,
                       const char* start) {
    for (const Alternative* a = top; a-- > regex_state.stack_base && a->pos == pos;)
        if (a->ip == exit && a->mod == mod && a->start == start) return true;
    return false;
}

using ScanSpan = RegexState::ScanSpan;

// Scans shorter than this are not worth remembering: redoing them costs a bounded amount.
constexpr std::ptrdiff_t kLongScan = 256;

// The span of instruction `ip` of `machine` if the current stamp's scans recorded one, else
// null.
__attribute__((noinline)) const ScanSpan* span_of(const ReMachine* machine, const ReInstr* ip) {
    auto i = static_cast<std::size_t>(ip - machine->code);
    if (i >= regex_state.span_capacity) return nullptr;
    const ScanSpan* s = &regex_state.spans[i];
    return s->stamp == regex_state.scan_stamp ? s : nullptr;
}

// span_of, looked at only in the runs for long subjects and once this session recorded a span.
template <bool Long>
inline const ScanSpan* live_span(const ReMachine* machine, const ReInstr* ip) {
    return Long && regex_state.session.spans_live ? span_of(machine, ip) : nullptr;
}

// Records what a long scan of instruction `ip` of `machine` found.
__attribute__((noinline)) void record_span(const ReMachine* machine, const ReInstr* ip,
                                           const char* lo, const char* found, const char* after) {
    auto i = static_cast<std::size_t>(ip - machine->code);
    if (regex_state.span_capacity < machine->size) {
        auto* grown = static_cast<ScanSpan*>(
            std::realloc(regex_state.spans, sizeof(ScanSpan) * machine->size));
        if (!grown) return;  // nothing is remembered: the scans are done again
        for (std::size_t k = regex_state.span_capacity; k < machine->size; ++k) grown[k] = {};
        regex_state.spans = grown;
        regex_state.span_capacity = machine->size;
    }
    // The first span of a session makes the spans of every earlier one stale.
    if (!regex_state.session.spans_live) ++regex_state.scan_stamp;
    regex_state.spans[i] = ScanSpan{regex_state.scan_stamp, lo, found, after};
    regex_state.session.spans_live = true;
}

// The last position where an attempt can start: the earliest of the last occurrences of the
// machine's needed bytes (which all occur: the prefilter has seen to it). Kept in *latest.
__attribute__((noinline)) const char* find_last_start(const char* subject, const char* end,
                                                      const ReMachine* machine) {
    const char* least = nullptr;
    for (const char* b = machine->needed; *b; ++b) {
        const char* at = static_cast<const char*>(
            ::memrchr(subject, *b, static_cast<std::size_t>(end - subject)));
        if (!at) return subject;  // cannot happen after the prefilter
        if (!least || at < least) least = at;
    }
    return least;
}

inline const char* last_start(const char* subject, const char* end, const ReMachine* machine) {
    const char*& latest = regex_state.session.latest;
    if (!latest) latest = find_last_start(subject, end, machine);
    return latest;
}

// A thread of the parallel run: the instruction it goes on with, the bytes of that
// instruction's literal it has matched already (0 when it has not begun it), and where its
// match started.
struct Thread {
    uint32_t ip;
    uint32_t matched;
    const char* start;
};

// The last occurrence of byte `b` from `subject` to `end`, or one before `subject`, or null.
// Kept for the session, whose searches all end at the same place, when the run is one of them;
// the session takes an id when it first keeps one.
const char* last_seen(unsigned char b, const char* subject, const char* end) {
    RegexState::Session& s = regex_state.session;
    bool in_session = s.end == end && s.text && s.text <= subject;
    if (!in_session)
        return subject == end
                   ? nullptr
                   : static_cast<const char*>(::memrchr(subject, b, to_size(end - subject)));
    if (s.id == 0) s.id = ++regex_state.sessions_begun;
    if (regex_state.last_seen_stamp[b] == s.id) return regex_state.last_seen[b];
    const char* at = s.text == end
                         ? nullptr
                         : static_cast<const char*>(::memrchr(s.text, b, to_size(end - s.text)));
    regex_state.last_seen[b] = at;
    regex_state.last_seen_stamp[b] = s.id;
    return at;
}

// For each instruction of `machine`, how far into the subject a path from it can still reach a
// match: past `limit[i]` bytes from the subject's start, some byte that every way from the
// instruction to a match consumes occurs no more (n, the subject's length: no such byte; -1:
// one of them never occurs). The bytes are found as those consumed on every way to ReAccept:
// starting from "every byte" everywhere, each instruction's set is narrowed to what its item
// consumes plus what its successors' sets share, until nothing changes.
void reach_limits(const ReMachine* machine, const char* subject, const char* end,
                  std::ptrdiff_t* limit) {
    const ReInstr* code = machine->code;
    const std::size_t size = machine->size;
    struct Bytes {
        uint64_t w[4];
    };
    std::vector<Bytes> needs(size, Bytes{{~0ull, ~0ull, ~0ull, ~0ull}});
    auto add = [](Bytes& b, unsigned char c) { b.w[c >> 6] |= uint64_t(1) << (c & 63); };
    // What each item consumes for sure: a literal's bytes, a class's only member.
    std::vector<Bytes> own(size, Bytes{});
    for (std::size_t k = 0; k < size; ++k) {
        const ReInstr* in = &code[k];
        if (in->opcode % ReAtEnd == ReString) {
            for (uint32_t j = 0; j < in->length; ++j)
                add(own[k], static_cast<unsigned char>(in->literal[j]));
        } else if (in->opcode % ReAtEnd == ReClass) {
            int members = 0, only = 0;
            for (int c = 0; c < 256 && members < 2; ++c)
                if (in->set->member[c]) ++members, only = c;
            if (members == 1) add(own[k], static_cast<unsigned char>(only));
        }
    }
    const std::ptrdiff_t n = end - subject;
    // Each round takes the instructions from the last, so forward code settles in one round;
    // loops take a round more for each level. Past the rounds allowed, nothing is assumed.
    bool changed = true;
    for (int round = 0; changed; ++round) {
        if (round == 64) {
            for (std::size_t i = 0; i < size; ++i) limit[i] = n;
            return;
        }
        changed = false;
        for (std::size_t k = size; k-- > 0;) {
            const ReInstr* in = &code[k];
            Bytes b{};
            auto at = [&](int64_t offset) -> const Bytes& {
                return needs[static_cast<std::size_t>(static_cast<int64_t>(k) + offset)];
            };
            switch (in->opcode % ReAtEnd) {
                case ReString:
                case ReClass:
                    for (int w = 0; w < 4; ++w) b.w[w] = at(1).w[w] | own[k].w[w];
                    break;
                case ReAny:
                case ReStart:
                case ReEnd:
                case ReAnyRun: b = at(1); break;
                case ReJump: b = at(in->offset); break;
                case ReBranchNext:
                case ReBranchTarget:
                    for (int w = 0; w < 4; ++w) b.w[w] = at(1).w[w] & at(in->offset).w[w];
                    break;
                default: break;  // ReAccept: nothing more is needed
            }
            Bytes& old = needs[k];
            if (std::memcmp(&old, &b, sizeof b) != 0) {
                old = b;
                changed = true;
            }
        }
    }
    for (std::size_t i = 0; i < size; ++i) {
        std::ptrdiff_t reach = n;
        for (int w = 0; w < 4 && reach >= 0; ++w)
            for (uint64_t bits = needs[i].w[w]; bits && reach >= 0; bits &= bits - 1) {
                auto c = static_cast<unsigned char>(w * 64 + __builtin_ctzll(bits));
                const char* last = last_seen(c, subject, end);
                std::ptrdiff_t here = last && last >= subject ? last - subject : -1;
                if (here < reach) reach = here;
            }
        limit[i] = reach;
    }
}

// The run that a backtracking run falls back on when it backtracks far more than its machine and
// subject warrant (nested loops over optional parts, or the copies of an interval over a body
// that can match a text in several ways, explore exponentially many paths): every path is
// followed at once, a byte at a time. At each position an instruction is taken up once, by the
// thread with the earliest start (a later start could only lose to it), so the run costs at most
// the machine's size (its literals counted by their length) for each subject byte, whatever the
// number of paths; it keeps no alternatives and needs no loop guard. Its answers are those of
// `run`.
//
// The threads of a position are taken in order of their start, and go on to the next position
// in that order. Two threads inside the same literal began it at the same position, where only
// one of them took it up, so no list holds more threads than the machine has instructions and
// literal bytes.
template <bool Longest>
__attribute__((noinline)) const char* run_parallel(const char* subject, const char* end,
                                                   const char* anchor, int first_mod,
                                                   const ReMachine* machine,
                                                   std::size_t* length) try {
    const ReInstr* code = machine->code;
    const std::size_t size = machine->size;
    std::size_t room = 0;
    for (std::size_t i = 0; i < size; ++i)
        room += code[i].opcode % ReAtEnd == ReString ? code[i].length : 1;
    std::vector<Thread> lists(2 * room);
    Thread* now = lists.data();
    Thread* next = now + room;
    std::size_t now_count = 0, next_count = 0;
    std::vector<uint32_t> todo_list(size);
    uint32_t* const todo = todo_list.data();
    std::vector<const char*> taken(size, nullptr);  // the position each was taken up at
    std::vector<std::ptrdiff_t> reach(size);
    reach_limits(machine, subject, end, reach.data());
    const char* best_start = nullptr;
    const char* best_end = nullptr;
    for (const char* p = subject;; ++p) {
        std::swap(now, next);
        now_count = next_count;
        next_count = 0;
        bool attempt = first_mod == ReSearch || p == subject;
        for (std::size_t k = 0;; ++k) {
            Thread t;
            if (k < now_count) {
                t = now[k];
            } else if (attempt && !best_start) {
                attempt = false;
                t = Thread{0, 0, p};
            } else {
                break;
            }
            const char* start = t.start;
            if (Longest && best_start && start > best_start) continue;
            if (t.matched) {
                // Inside a literal: its next byte, and at its last an at-end literal must end
                // the subject.
                const ReInstr* in = &code[t.ip];
                if (p == end || *p != in->literal[t.matched]) continue;
                if (t.matched + 1 < in->length)
                    next[next_count++] = Thread{t.ip, t.matched + 1, start};
                else if (in->opcode == ReString || p + 1 == end)
                    next[next_count++] = Thread{t.ip + 1, 0, start};
                continue;
            }
            // Everything the thread reaches at p without consuming a byte: the successor is
            // followed at once, a branch's other way is left in `todo`.
            std::size_t pending = 0;
            todo[pending++] = t.ip;
            while (pending) {
                uint32_t i = todo[--pending];
                for (;;) {
                    if (taken[i] == p) break;
                    taken[i] = p;
                    if (p - subject > reach[i]) break;  // a byte it needs is not to come
                    const ReInstr* in = &code[i];
                    switch (in->opcode) {
                        case ReString:
                        case ReString + ReAtEnd:
                            if (p == end || *p != in->literal[0] || to_size(end - p) < in->length ||
                                (in->opcode != ReString && to_size(end - p) != in->length))
                                break;
                            next[next_count++] =
                                in->length == 1 ? Thread{i + 1, 0, start} : Thread{i, 1, start};
                            break;
                        case ReClass:
                        case ReClass + ReAtEnd:
                            if (p != end && member(in->set, *p) &&
                                (in->opcode == ReClass || end - p == 1))
                                next[next_count++] = Thread{i + 1, 0, start};
                            break;
                        case ReAny:
                        case ReAny + ReAtEnd:
                            if (p != end && (in->opcode == ReAny || end - p == 1))
                                next[next_count++] = Thread{i + 1, 0, start};
                            break;
                        case ReStart:
                            if (p != anchor) break;
                            ++i;
                            continue;
                        case ReStart + ReAtEnd:
                            if (p != anchor || p != end) break;
                            ++i;
                            continue;
                        case ReEnd:
                            if (p != end) break;
                            ++i;
                            continue;
                        case ReAnyRun:
                            if (p != end) next[next_count++] = Thread{i, 0, start};
                            ++i;
                            continue;
                        case ReJump:
                            i = static_cast<uint32_t>(static_cast<int64_t>(i) + in->offset);
                            continue;
                        case ReBranchNext:
                        case ReBranchTarget:
                            todo[pending++] =
                                static_cast<uint32_t>(static_cast<int64_t>(i) + in->offset);
                            ++i;
                            continue;
                        case ReAccept:
                            if (!Longest) return subject;
                            if (!best_start || start < best_start) {
                                best_start = start;
                                best_end = p;
                            } else if (start == best_start && p > best_end) {
                                best_end = p;
                            }
                            break;
                        default:
                            regex_panic(Longest ? "unexpected case in REmatch"
                                                : "unexpected case in REtest");
                    }
                    break;
                }
            }
        }
        bool more = next_count || (first_mod == ReSearch && !best_start);
        if (p == end || !more) break;
    }
    if (!Longest) return nullptr;
    *length = best_start ? static_cast<std::size_t>(best_end - best_start) : 0;
    return best_start;
} catch (const std::bad_alloc&) {
    stack_exhausted();
}

// Backtracks allowed before a run checks whether it should go on with run_parallel.
constexpr std::size_t kFirstBacktrackCheck = 100000;
// Backtracks for each instruction of the machine allowed to a run of a session that fell back.
constexpr std::size_t kSessionBacktracks = 16;

// A run over `subject`. A start anchor matches at `anchor` only (the subject's first position,
// or null where the subject begins later in a larger text). `first_mod` is ReSearch for a
// search, 0 for the matches at the first position only. `Bounded`: the machine's
// `starts_at_first` is set, and no attempt is made past the last start its needed bytes allow.
template <bool Longest, bool Bounded, bool Long>
__attribute__((noinline)) const char* run(const char* subject, const char* end, const char* anchor,
                                          int first_mod, const ReMachine* machine,
                                          std::size_t* length) {
    const ReInstr* ip = machine->code;
    const char* pos = subject;
    int mod = first_mod;
    const char* start = nullptr;  // REmatch: the current attempt's match start
    const char* best_start = nullptr;
    const char* best_end = nullptr;
    Alternative* top = regex_state.stack_base;
    std::size_t backtracks = 0, backtrack_budget = kFirstBacktrackCheck;
    // A session whose texts already made a run fall back (a global substitution searching again
    // from every position) hands a run over after a few backtracks per instruction, so that each
    // search costs about what the parallel run does, not the first check's budget.
    const bool fell_back = regex_state.session.fell_back;
    if (fell_back) backtrack_budget = kSessionBacktracks * machine->size;

    // False when the stack cannot take the alternative: the run goes on with run_parallel.
    auto push = [&](const ReInstr* at, const char* p, int m) {
        if (top == regex_state.stack_end && !(top = stack_grow(top))) return false;
        *top++ = Alternative{at, p, start, m};
        return true;
    };
    // Fixes the attempt's match start at p; false when the attempt cannot win any more.
    auto fix_start = [&](const char* p) {
        if (!Longest || start) return true;
        if (best_start && p > best_start) return false;
        start = p;
        return true;
    };

    for (;;) {
        switch (ip->opcode + mod) {
            case ReString:
                if (!literal_here(pos, end, ip) || !fix_start(pos)) goto fail;
                pos += ip->length;
                ++ip;
                continue;
            case ReString + ReSearch: {
                // Candidates whose successor cannot start right after them are passed over,
                // as are the later starts inside a run that a possessive loop takes whole.
                const char* from = pos;
                const char* f;
                const char* after;
                const ScanSpan* known = live_span<Long>(machine, ip);
                if (known && known->lo <= pos && pos <= known->found) {
                    if (known->found == end) goto fail;
                    f = known->found;
                    after = known->after;
                } else {
                    for (;;) {
                        f = literal_find(from, end, ip);
                        if (!f) break;
                        after = f + ip->length;
                        if (ip->run)
                            while (after != end && *after == ip->literal[0]) ++after;
                        if (!ip->peek) break;
                        if (after != end && ip->peek->member[static_cast<unsigned char>(*after)])
                            break;
                        from = ip->run ? after : f + 1;
                    }
                    if (Long && (f ? f : end) - pos >= kLongScan) {
                        record_span(machine, ip, pos, f ? f : end, f ? after : end);
                    }
                    if (!f) goto fail;
                }
                if (Longest && !start && best_start && f > best_start) goto fail;
                if (!push(ip, ip->run ? after : f + 1, ReSearch)) goto parallel;
                fix_start(f);
                pos = after;
                mod = 0;
                ip += ip->run ? 2 : 1;
                continue;
            }
            case ReString + ReAtEnd:
                if (static_cast<std::size_t>(end - pos) != ip->length ||
                    !literal_here(pos, end, ip) || !fix_start(pos))
                    goto fail;
                pos += ip->length;
                ++ip;
                continue;
            case ReString + ReSearch + ReAtEnd: {
                if (static_cast<std::size_t>(end - pos) < ip->length) goto fail;
                const char* t = end - ip->length;
                if (std::memcmp(t, ip->literal, ip->length) != 0 || !fix_start(t)) goto fail;
                pos = end;
                mod = 0;
                ++ip;
                continue;
            }
            case ReClass:
                if (pos == end || !member(ip->set, *pos) || !fix_start(pos)) goto fail;
                ++pos;
                ++ip;
                continue;
            case ReClass + ReSearch: {
                const ReClassSet* set = ip->set;
                const char* from = pos;
                const char* f;
                const char* after;
                const ScanSpan* known = live_span<Long>(machine, ip);
                if (known && known->lo <= pos && pos <= known->found) {
                    if (known->found == end) goto fail;
                    f = known->found;
                    after = known->after;
                } else {
                    for (;;) {
                        f = class_find(from, end, set);
                        if (!f) break;
                        after = f + 1;
                        if (ip->run)
                            while (after != end && member(set, *after)) ++after;
                        if (!ip->peek) break;
                        if (after != end && ip->peek->member[static_cast<unsigned char>(*after)])
                            break;
                        from = after;
                    }
                    if (Long && (f ? f : end) - pos >= kLongScan) {
                        record_span(machine, ip, pos, f ? f : end, f ? after : end);
                    }
                    if (!f) goto fail;
                }
                if (Longest && !start && best_start && f > best_start) goto fail;
                if (!push(ip, after, ReSearch)) goto parallel;
                fix_start(f);
                pos = after;
                mod = 0;
                ip += ip->run ? 2 : 1;
                continue;
            }
            case ReClass + ReAtEnd:
                if (end - pos != 1 || !member(ip->set, *pos) || !fix_start(pos)) goto fail;
                ++pos;
                ++ip;
                continue;
            case ReClass + ReSearch + ReAtEnd:
                if (pos == end) goto fail;
                if (!member(ip->set, end[-1]) || !fix_start(end - 1)) goto fail;
                pos = end;
                mod = 0;
                ++ip;
                continue;
            case ReAny:
                if (pos == end || !fix_start(pos)) goto fail;
                ++pos;
                ++ip;
                continue;
            case ReAny + ReSearch: {
                if (pos == end) goto fail;
                // Every byte is a candidate, but one whose successor cannot start right after
                // it is passed over: the search is for the successor's first bytes.
                const char* f = pos;
                if (ip->peek) {
                    const ScanSpan* known = live_span<Long>(machine, ip);
                    if (known && known->lo <= pos && pos <= known->found) {
                        f = known->found;
                    } else {
                        const char* next = class_find(pos + 1, end, ip->peek);
                        f = next ? next - 1 : end;
                        if (Long && f - pos >= kLongScan) {
                            record_span(machine, ip, pos, f, f == end ? end : f + 1);
                        }
                    }
                    if (f == end) goto fail;
                }
                if (Longest && !start && best_start && f > best_start) goto fail;
                if (!push(ip, f + 1, ReSearch)) goto parallel;
                fix_start(f);
                pos = f + 1;
                mod = 0;
                ++ip;
                continue;
            }
            case ReAny + ReAtEnd:
                if (end - pos != 1 || !fix_start(pos)) goto fail;
                ++pos;
                ++ip;
                continue;
            case ReAny + ReSearch + ReAtEnd:
                if (pos == end) goto fail;
                if (!fix_start(end - 1)) goto fail;
                pos = end;
                mod = 0;
                ++ip;
                continue;
            case ReStart:
            case ReStart + ReSearch:
                if (pos != anchor) goto fail;
                start = pos;
                mod = 0;
                ++ip;
                continue;
            case ReStart + ReAtEnd:
            case ReStart + ReSearch + ReAtEnd:
                if (pos != anchor || pos != end) goto fail;
                start = pos;
                mod = 0;
                ++ip;
                continue;
            case ReEnd:
                if (pos != end || !fix_start(pos)) goto fail;
                ++ip;
                continue;
            case ReEnd + ReSearch:
                pos = end;
                if (!fix_start(pos)) goto fail;
                mod = 0;
                ++ip;
                continue;
            case ReAnyRun:
            case ReAnyRun + ReSearch:
                if (!fix_start(pos)) goto fail;
                mod = ReSearch;
                ++ip;
                continue;
            case ReJump:
            case ReJump + ReSearch: ip += ip->offset; continue;
            case ReBranchNext:
            case ReBranchNext + ReSearch:
                if (!Longest && ip[ip->offset].opcode == ReAccept) return subject;
                // The optional copies of an interval over a body that can match nothing: a copy
                // right after an empty one, with the skip past them all already pending here.
                if (ip->guarded && loop_exit_pending(top, ip + ip->offset, pos, mod, start))
                    goto fail;
                if (!push(ip + ip->offset, pos, mod)) goto parallel;
                ++ip;
                continue;
            case ReBranchTarget:
            case ReBranchTarget + ReSearch:
                if (!Longest && ip[1].opcode == ReAccept) return subject;
                if (ip->possessive == 2 && mod == 0) {
                    // Optional copies of a single-byte item: the run, up to as many bytes as
                    // there are copies. (A search from here keeps its alternatives: the match
                    // may start later.)
                    const char* from = pos;
                    const char* stop = to_size(end - pos) > ip->length ? pos + ip->length : end;
                    const ReInstr* body = ip + 1;
                    if (body->opcode == ReClass) {
                        while (pos != stop && member(body->set, *pos)) ++pos;
                    } else {
                        while (pos != stop && *pos == body->literal[0]) ++pos;
                    }
                    if (pos != from && !fix_start(from)) goto fail;
                    ip += ip->offset;
                    continue;
                }
                if (ip->possessive == 1) {
                    // Take the rest of the run: what follows cannot start inside it. A long run
                    // is remembered, so that taking it again from another of its positions
                    // (as the alternatives of a loop before this one do) costs nothing.
                    const ScanSpan* known = live_span<Long>(machine, ip);
                    if (known && known->lo <= pos && pos <= known->found) {
                        pos = known->found;
                    } else {
                        const char* from = pos;
                        const char* joins = known ? known->lo : nullptr;  // a run known to end
                        const ReInstr* body = ip - 1;
                        if (body->opcode == ReClass) {
                            while (pos != end && pos != joins && member(body->set, *pos)) ++pos;
                        } else {
                            while (pos != end && pos != joins && *pos == body->literal[0]) ++pos;
                        }
                        if (known && pos == joins) pos = known->found;
                        if (Long && pos - from >= kLongScan) {
                            record_span(machine, ip, from, pos, pos);
                        }
                    }
                    ++ip;
                    continue;
                }
                if (ip->guarded && loop_exit_pending(top, ip + 1, pos, mod, start)) goto fail;
                if (!push(ip + 1, pos, mod)) goto parallel;
                ip += ip->offset;
                continue;
            case ReAccept:
            case ReAccept + ReSearch:
                if (!Longest) return subject;
                if (!start) {
                    start = pos;
                } else if (mod == ReSearch) {
                    pos = end;  // a trailing ".*" takes the rest of the subject
                }
                if (!best_start || start < best_start) {
                    best_start = start;
                    best_end = pos;
                } else if (start == best_start && pos > best_end) {
                    best_end = pos;
                }
                goto fail;
            default:
                regex_panic(Longest ? "unexpected case in REmatch" : "unexpected case in REtest");
        }
    fail:
        for (;;) {
            if (top == regex_state.stack_base) {
                if (!Longest) return nullptr;
                *length = best_start ? static_cast<std::size_t>(best_end - best_start) : 0;
                return best_start;
            }
            if (++backtracks > backtrack_budget) {
                if (fell_back) goto parallel;
                // Beyond as many backtracks as the run that follows all paths at once costs at
                // most, go on with that run: the whole then costs a small multiple of it, however
                // many paths there are.
                auto n = static_cast<std::size_t>(end - subject);
                std::size_t fair = machine->size * (n + 1);
                if (backtracks > fair) goto parallel;
                backtrack_budget = fair;
            }
            --top;
            ip = top->ip;
            pos = top->pos;
            mod = top->mod;
            start = top->start;
            // The last alternative, a new attempt further on: none can start past the last
            // occurrence of a byte that every match contains.
            if (Bounded && top == regex_state.stack_base && ip == machine->code &&
                pos > last_start(subject, end, machine))
                continue;
            // An alternative that cannot start at or before the best match is dropped.
            if (Longest && best_start && (start ? start > best_start : pos > best_start)) continue;
            break;
        }
    }
    // Too many backtracks, or an alternative the stack has no room for: the run that follows
    // all paths at once answers alike, at a bounded cost per byte and without a stack.
parallel:
    regex_state.session.fell_back = true;
    return run_parallel<Longest>(subject, end, anchor, first_mod, machine, length);
}

}  // namespace

void re_stack_reserve() {
    if (regex_state.stack_base) return;
    regex_state.stack_base =
        static_cast<Alternative*>(std::malloc(limits::re_stack_growth * sizeof(Alternative)));
    if (!regex_state.stack_base) regex_error(5);
    regex_state.stack_end = regex_state.stack_base + limits::re_stack_growth;
}

const char* find_key(const char* subject, std::size_t length, const char* key,
                     std::size_t key_length) {
    if (key_length == 0) return nullptr;
    return find_bytes(subject, subject + length, key, key_length);
}

std::size_t re_stack_room() {
    return static_cast<std::size_t>(regex_state.stack_end - regex_state.stack_base);
}

void re_stack_reset() {
    std::free(regex_state.stack_base);
    regex_state.stack_base = regex_state.stack_end = nullptr;
    std::free(regex_state.spans);
    regex_state.spans = nullptr;
    regex_state.span_capacity = 0;
}

namespace {

// A run, the one that bounds its attempts where the machine allows it.
template <bool Longest, bool Long>
inline const char* run_bounded(const char* subject, const char* end, const char* anchor,
                               int first_mod, const ReMachine* machine, std::size_t* length) {
    // In a session that fell back, a machine that matches empty everywhere goes straight to
    // the parallel run: its searches start at one position each, and a backtracking run there
    // may go a long way into the text (the rest of a run of c's for "((c*|a*)+b+)?") before it
    // backtracks at all, where the parallel run stops at once when no path can match further.
    if (regex_state.always_parallel || (regex_state.session.fell_back && first_mod == 0))
        return run_parallel<Longest>(subject, end, anchor, first_mod, machine, length);
    if (machine->starts_at_first)
        return run<Longest, true, Long>(subject, end, anchor, first_mod, machine, length);
    return run<Longest, false, Long>(subject, end, anchor, first_mod, machine, length);
}

// A run, the one with scan spans where the subject is long enough for a long scan.
template <bool Longest>
inline const char* run_any(const char* subject, const char* end, const char* anchor, int first_mod,
                           const ReMachine* machine, std::size_t* length) {
    if (end - subject >= kLongScan)
        return run_bounded<Longest, true>(subject, end, anchor, first_mod, machine, length);
    return run_bounded<Longest, false>(subject, end, anchor, first_mod, machine, length);
}

__attribute__((noinline)) bool needed_bytes_occur(const char* subject, std::size_t length,
                                                  const ReMachine* machine) {
    for (const char* b = machine->needed; *b; ++b)
        if (!std::memchr(subject, *b, length)) return false;
    return true;
}

// False when no literal that every match contains occurs in the subject, or a byte that
// every match contains does not.
inline bool may_match(const char* subject, std::size_t length, const ReMachine* machine) {
    if (machine->needed[0]) return needed_bytes_occur(subject, length, machine);  // no `must`
    const ReMust& must = machine->must;
    for (int i = 0; i < must.count; ++i)
        if (find_bytes(subject, subject + length, must.literal[i], must.length[i])) return true;
    return must.count == 0;
}

}  // namespace

namespace {

// Starts what the scans of a run learn afresh, for the searches of `machine` in `text` (up to
// `end`); `go_on`: keep what earlier searches of the same text with the same machine learned.
inline void begin_scans(const ReMachine* machine, const char* text, const char* end, bool go_on) {
    RegexState::Session& s = regex_state.session;
    if (go_on && s.machine == machine && s.text == text && s.end == end) return;
    s = RegexState::Session{machine, text, end, nullptr, false, false, 0};
}

// REtest of a machine that needs the backtracking run, out of line as match_generic is.
__attribute__((noinline)) bool test_generic(const char* subject, const char* end,
                                            const ReMachine* machine) {
    if (machine->empty_anywhere) return true;
    if (!may_match(subject, to_size(end - subject), machine)) return false;
    begin_scans(machine, subject, end, false);
    return run_any<false>(subject, end, subject, ReSearch, machine, nullptr) != nullptr;
}

}  // namespace

bool REtest(const char* subject, std::size_t length, const ReMachine* machine) {
    const ReInstr* code = machine->code;
    const char* end = subject + length;
    switch (machine->shape) {
        case ReShapePlain: return literal_find(subject, end, code) != nullptr;
        case ReShapeClass:
        case ReShapeClassRun: return class_find(subject, end, code->set) != nullptr;
        default: return test_generic(subject, end, machine);
    }
}

namespace {

// REmatch of a machine that needs the backtracking run. Kept out of line, so that the lone
// literals and classes are matched by a function that saves no registers.
__attribute__((noinline)) const char* match_generic(const char* text, const char* subject,
                                                    const char* end, const char* anchor,
                                                    const ReMachine* machine, std::size_t* length,
                                                    bool go_on) {
    // A machine that matches empty everywhere matches at the first position: a search further
    // on could only find later starts (and, on a long subject, costs a scan to its end for
    // every call of a caller that steps along it).
    int first_mod = machine->empty_anywhere ? 0 : ReSearch;
    if (first_mod && !may_match(subject, to_size(end - subject), machine)) {
        if (!go_on) regex_state.session.machine = nullptr;  // nothing to go on with
        return nullptr;
    }
    begin_scans(machine, text, end, go_on);
    return run_any<true>(subject, end, anchor, first_mod, machine, length);
}

// REmatch from `subject` to `end` inside `text`, where a start anchor matches at `anchor` only
// (null: nowhere); `go_on` as for begin_scans.
__attribute__((always_inline)) inline const char* match_in(const char* text, const char* subject,
                                                           const char* end, const char* anchor,
                                                           const ReMachine* machine,
                                                           std::size_t* length, bool go_on) {
    *length = 0;
    const ReInstr* code = machine->code;
    switch (machine->shape) {
        case ReShapePlain: {
            const char* f = literal_find(subject, end, code);
            if (f) *length = code->length;
            return f;
        }
        case ReShapeClass:
        case ReShapeClassRun: {
            const char* f = class_find(subject, end, code->set);
            if (!f) return nullptr;
            const char* after = f + 1;
            if (machine->shape == ReShapeClassRun)
                while (after != end && member(code->set, *after)) ++after;
            *length = static_cast<std::size_t>(after - f);
            return f;
        }
        default: return match_generic(text, subject, end, anchor, machine, length, go_on);
    }
}

}  // namespace

const char* REmatch(const char* subject, std::size_t length, const ReMachine* machine,
                    std::size_t* match_length) {
    return match_in(subject, subject, subject + length, subject, machine, match_length, false);
}

const char* REmatch_from(const char* text, const char* from, const char* end,
                         const ReMachine* machine, std::size_t* match_length) {
    return match_in(text, from, end, from == text ? from : nullptr, machine, match_length, false);
}

const char* REmatch_next(const char* text, const char* from, const char* end,
                         const ReMachine* machine, std::size_t* match_length) {
    return match_in(text, from, end, from == text ? from : nullptr, machine, match_length, true);
}
