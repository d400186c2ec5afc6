// The layout of a compiled expression and the pieces the compiler builds it from.
//
// A machine is an array of fixed-size instructions ending with ReAccept; jumps are relative
// (counted in instructions from the jumping one), so pieces are copied and joined without
// relocation. Internal to src/regex and its tests.
#pragma once

#include <cstddef>
#include <cstdint>

enum ReOpcode : uint8_t {
    ReString = 0,        // the literal at the position
    ReClass = 1,         // one byte of the class set
    ReAny = 2,           // any one byte (not the end)
    ReStart = 3,         // nothing, at the start of the subject only
    ReEnd = 4,           // nothing, at the end of the subject only
    ReAnyRun = 5,        // any run of bytes: the compiled ".*"
    ReJump = 6,          // go to the offset's target
    ReBranchNext = 7,    // go on with the next; the target is the alternative
    ReBranchTarget = 8,  // go to the target; the next is the alternative
    ReAccept = 9,        // a match
};

// Added to the opcode. ReAtEnd is stored (the item must also end at the end of the subject);
// ReSearch only exists while matching (the item may be found anywhere from the position on).
inline constexpr int ReSearch = 10;
inline constexpr int ReAtEnd = 20;

// A class: the 256-bit set, plus the byte table the matchers scan with. The zero byte is a byte
// like any other.
struct ReClassSet {
    uint8_t bits[32];  // bit b is bits[b / 8] >> (b % 8)
    uint8_t member[256];
};

struct ReInstr {
    uint8_t opcode;   // ReOpcode, possibly + ReAtEnd
    uint8_t guarded;  // a loop's ReBranchTarget whose body can match the empty string
    // Set by re_finish, never changing what matches, only how much is tried:
    // possessive: 1 on a ReBranchTarget looping over the single item before it, where the item
    //   after the loop can only match once the run of that item has ended (its first byte
    //   cannot continue the run), so the loop takes the whole run and keeps no alternatives;
    //   2 on the first of the optional copies of an interval over a single-byte item, where
    //   likewise what follows them cannot start inside a run of the item: it takes the run, up
    //   to `length` bytes (as many as there are copies), and goes past the copies;
    // run: an item followed by such a loop (a search for it skips the rest of a run).
    uint8_t possessive;
    uint8_t run;
    // Literal length of a ReString: wider than a byte, so long literal runs match in full. (The
    // copies a possessive 2 takes at most.)
    uint32_t length;
    union {
        const char* literal;    // ReString: `length` bytes (zero bytes among them are data)
        const ReClassSet* set;  // ReClass: shared with every equal class
        int32_t offset;         // ReJump, ReBranchNext, ReBranchTarget
    };
    // Set by re_finish on ReString, ReClass and ReAny: the bytes that can start what must
    // follow the item (after its loop, when `run`); a search skips candidates not followed by
    // one.
    const ReClassSet* peek;
};

// Literals of which every match contains at least one; count 0 when nothing is known.
struct ReMust {
    static constexpr int kMost = 4;
    uint8_t count;
    uint32_t length[kMost];
    const char* literal[kMost];  // the literal buffers of the machine's ReString items
};

// Machines simple enough to be matched without the backtracking loop.
enum ReShape : uint8_t {
    ReShapeGeneric,
    ReShapePlain,     // one literal
    ReShapeClass,     // one class
    ReShapeClassRun,  // one class, repeated ("[...]+")
};

struct ReMachine {
    ReInstr* code;  // the first instruction
    uint32_t size;  // instructions, the final ReAccept included
    uint8_t shape;  // ReShape
    // The machine matches the empty string wherever a search starts, whatever the anchors
    // allow ("x*", "(a|b?)c*"): the leftmost match then always starts at the search's first
    // position, and only the longest match there is looked for.
    uint8_t empty_anywhere;
    // A literal prefilter: when none of these occurs in a subject, there is no match. Set only
    // where it saves work (count 0 otherwise).
    ReMust must;
    // A byte prefilter, where no literal one is set: bytes of which every match contains each
    // one, so a subject lacking any of them has no match (zero-terminated, so never the zero
    // byte itself; empty: none). Set only for machines with loops, where a failing search could
    // otherwise cost time growing with the square of the subject's length.
    char needed[ReMust::kMost + 1];
    // With `needed` set: the first instruction is an item that no loop returns to, so a state
    // there is always a new attempt, starting where the item is found. No attempt can start
    // after the last occurrence of a needed byte.
    uint8_t starts_at_first;
    // Whatever the owner of the machine notes about it (the regex cache: its text).
    void* source;
};

// A machine under construction: `count` instructions, the last one ReAccept. `nullable` says
// whether it can match without consuming a byte (anchors, ".*" and optional parts do), which
// decides whether a loop around it needs the empty-iteration guard. `must` is what every
// match of it contains; `needed` (a 256-bit set, bit b in needed[b / 8] >> (b % 8)) holds the
// bytes that every match of it contains.
struct ReFragment {
    ReInstr* code;
    uint32_t count;
    bool nullable;
    ReMust must;
    uint8_t needed[32];
};

// Operand builders: two-instruction fragments [item, ReAccept].
ReFragment re_string_machine(char* literal, uint32_t length);
ReFragment re_class_machine(const ReClassSet* set);
ReFragment re_any_machine();
ReFragment re_start_machine();
ReFragment re_end_machine();
ReFragment re_anyrun_machine();

// Combinators: the result replaces the first argument; the second one's array is consumed.
void re_concatenate(ReFragment* m, ReFragment* n);
void re_alternate(ReFragment* m, ReFragment* n);
void re_closure(ReFragment* m);
void re_positive_closure(ReFragment* m);
void re_optional(ReFragment* m);
// The interval "r{min,max}" (max re_unbounded for "r{min,}"), min <= max: copies of m's items.
// Raises error 5 when the copies would take more than limits::regex_repeat_size instructions.
void re_interval(ReFragment* m, uint32_t min, uint32_t max);
inline constexpr uint32_t re_unbounded = UINT32_MAX;

// Gives back a fragment's code and its literals (copies of a fragment share them).
void re_free_fragment(ReFragment* f);

// Takes a newly built set (from the system allocator); returns the stored equal set.
const ReClassSet* class_set_store(ReClassSet* set);

// The stored class set with these 256 bits.
const ReClassSet* re_class_set(const uint8_t* bits);

// Wraps a finished fragment into a machine, adding the possessive, run and peek hints.
ReMachine* re_finish(ReFragment m);
// Gives back a finished machine: its code and the literals its instructions own.
void re_free_machine(ReMachine* machine);
// Gives back every class set of the run (machines sharing them must be gone).
void re_class_sets_reset();
// Gives back the matcher's stack of alternatives and its scan spans.
void re_stack_reset();
// The entries the matcher's stack of alternatives has room for now.
std::size_t re_stack_room();

// Storage for the compiler: a refusal raises regex error 5.
void* re_alloc(std::size_t bytes);
void* re_realloc(void* p, std::size_t bytes);

// Leaves the current compile with `code` (REcompile then returns null).
[[noreturn]] void regex_error(int code);
