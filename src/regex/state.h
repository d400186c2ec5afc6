// The state of the regular-expression layer, and its reset to what it is at start-up.
//
// Everything the layer changes while it runs lives in one object, regex_state: the regex and
// replacement caches (cache.cpp), the compiler's class sets and work state (build.cpp,
// lex.cpp) and the matchers' stack of alternatives (match.cpp). Its members are reached
// directly, as globals would be, so the matcher pays nothing for the grouping. Every member
// has its start-up value as its default, and regex_reset gives back what the state owns and
// then puts those defaults back.
// Covered by tests/reset/reset_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "regex/machine.h"
#include "values/limits.h"

struct Cell;
struct SharedString;

struct RegexState {
    // A cached machine and the text it was compiled from (the text's reference is the node's).
    // `dynamic`: compiled while the program runs, so it may be released again when nothing
    // holds it (`holds`: the field and record separators that use it).
    struct RegexNode {
        SharedString* text;
        ReMachine* machine;
        uint64_t hash;
        std::size_t len;
        bool dynamic;
        uint32_t holds;
    };

    // A cached replacement prototype (block-allocated, the node's) and its text.
    struct ReplNode {
        SharedString* text;
        Cell* cell;
        uint64_t hash;
        std::size_t len;
    };

    // An open-addressing index of nodes by text, with linear probing; defined in cache.cpp.
    template <class Node>
    class TextIndex {
       public:
        Node* find(const char* s, std::size_t len, uint64_t hash) const;
        void insert(Node* node);
        // Hands the nodes for which `drop` is true to `give_back` and keeps the others.
        template <class Drop, class GiveBack>
        void remove_if(Drop drop, GiveBack give_back);
        // Hands every node to `give_back` and leaves the index empty, its table given back too.
        template <class GiveBack>
        void clear(GiveBack give_back);

       private:
        void grow();

        Node** slots_ = nullptr;
        std::size_t capacity_ = 0;
        std::size_t mask_ = 0;
        std::size_t count_ = 0;
    };

    // For the code listing: the replacement prototypes by what they hold (a Repl by its string,
    // a ReplVector by its piece pointers, which every copy shares); defined in cache.cpp.
    class PrototypeIndex {
       public:
        ReplNode* find(const Cell* c) const;
        void insert(ReplNode* node);
        // Forgets every node (the replacement index owns them) and gives back the table.
        void clear();

       private:
        static void place(ReplNode** slots, std::size_t mask, ReplNode* node);
        void grow();

        ReplNode** slots_ = nullptr;
        std::size_t capacity_ = 0;
        std::size_t mask_ = 0;
        std::size_t count_ = 0;
    };

    // The distinct class sets of the run by their 256 bits; defined in build.cpp.
    struct ClassSetMap;

    // An entry of the matchers' stack of alternatives; defined in match.cpp.
    struct Alternative;

    // What one long scan of an instruction found, for the scans of the same text that come
    // after it: from any position in [lo, found] the scan ends at `found` (the end of the text
    // for "none"), `after` past it. Valid while `stamp` is the current scan stamp.
    struct ScanSpan {
        uint64_t stamp;
        const char* lo;
        const char* found;
        const char* after;
    };

    // The text the scan spans describe, for REmatch_next to go on with: the machine, the text
    // and its end, and the last position an attempt can start (null until needed).
    struct Session {
        const ReMachine* machine = nullptr;
        const char* text = nullptr;
        const char* end = nullptr;
        const char* latest = nullptr;
        bool spans_live = false;  // a span has been recorded under the current stamp
        // A run of the session went on with the run that follows all paths at once: the
        // session's later runs go on with it after far fewer backtracks.
        bool fell_back = false;
        uint64_t id = 0;  // distinct for every session that keeps last_seen, 0 until then
    };

    // The work state of a compile, and the outcome of the last one.
    struct Compiler {
        // Where the lexer is in the text being compiled.
        struct Lexer {
            const unsigned char* text = nullptr;
            std::size_t pos = 0;
            std::size_t length = 0;   // of the text; its bytes are all data, zero ones too
            int prev = 0;             // the token returned last
            bool split_plus = false;  // between the "." and the ".*" that ".+" is read as
            // The counts of the interval token returned last ("{n,}": max is re_unbounded).
            uint32_t interval_min = 0;
            uint32_t interval_max = 0;
            // For ":]", "=]" and ".]" inside classes: the first one, or "]", at or after
            // `searched` (SIZE_MAX: nothing searched yet).
            std::size_t searched[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
            std::size_t terminator[3] = {};
        } lexer;
        // The parser's operand stack: fragments it owns while the compile runs.
        ReFragment operands[limits::regex_parse_stack] = {};
        int operand_count = 0;
        // The code of the last compile error (1..7), 0 before any.
        int error_code = 0;
    };

    // The regex cache, its most recent hit checked first.
    TextIndex<RegexNode> regex_index;
    RegexNode* regex_last = nullptr;
    std::size_t dynamic_count = 0;  // nodes of the index that are dynamic
    // The replacement cache, likewise, and its prototypes by content.
    TextIndex<ReplNode> repl_index;
    ReplNode* repl_last = nullptr;
    PrototypeIndex prototypes;

    // Made on first use and given back by the reset; never destroyed at exit, so that no
    // destructor runs at the end of the process.
    ClassSetMap* class_sets = nullptr;

    Compiler compiler;

    // The matchers' stack of alternatives, made by the first compile and kept for the run.
    Alternative* stack_base = nullptr;
    Alternative* stack_end = nullptr;
    // The scan spans, one per instruction of the machine being run (grown on need, kept for
    // the run), the stamp that makes them current, and the session they belong to.
    ScanSpan* spans = nullptr;
    std::size_t span_capacity = 0;
    uint64_t scan_stamp = 0;
    Session session;
    uint64_t sessions_begun = 0;
    // The last occurrence of each byte in the session's text (null: none), valid where the
    // stamp is the session's id; the parallel run drops the paths that need a byte no longer
    // to come.
    const char* last_seen[256] = {};
    uint64_t last_seen_stamp[256] = {};
    // Tests set this to run every match with the run that follows all paths at once, which
    // runs that backtrack too much fall back on, so that both ways are checked against the
    // reference.
    bool always_parallel = false;
};

extern RegexState regex_state;

// The compile work state (lexer, operand stack, last error code) as at start-up, as
// regex_reset leaves it; the class sets, which machines share, are kept. Safe between any two
// compiles.
void regex_compiler_reset();

// The whole layer back to its start-up state: the machines of the regex cache with their class
// sets, the replacement prototypes and the matcher's stack are given back, and every member
// takes its start-up value again. The caller (main/embed.h) resets the layers above first:
// nothing may still hold a machine.
void regex_reset();
