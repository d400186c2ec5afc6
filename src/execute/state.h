// The execute layer's run state: what the interpreter and the listing change, in one object.
//
// The interpreter (interp.cpp) keeps its stack, its calls in progress and the exit status here,
// the listing (listing.cpp) the option that asks for it and the functions waiting to be listed.
// Each part is written only by its own file. The member initializers are the start-up state:
// execute_reset gives back what the members own and then makes the object afresh in place, so
// the start and the reset cannot disagree. The compiled program that the interpreter runs is an
// object of its own (execute/program.h): the translator makes it, and it is no part of a run.
//
// The object has a fixed address, so a member costs the interpreter loop what a global would.
// Called by main/embed.h after the translator's reset and before the built-in routines'.
// Covered by tests/reset/reset_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "execute/instruction.h"
#include "execute/interp.h"
#include "values/cell.h"

struct ActivationLink;
struct ActiveCall;
struct AssocArray;
struct ListedFunction;
struct LiveSegment;

struct ExecuteState {
    // ---- The interpreter (interp.cpp); see interp.h.

    // The base stack: where the top-level code runs, and where END runs after an exit. Left
    // without an initializer, as no cell is read before it is pushed: the object then starts
    // zeroed with the program's other uninitialized storage instead of as 100 KB of its image.
    Cell base_segment[eval_limits::segment_cells];
    // The stack segment in use.
    EvalStack eval_stack = base_stack();
    // The pending exit status, set by `exit`.
    int16_t exit_code = 0;
    // The first word of the main rules, recorded by omain.
    Instruction* main_loop_top = nullptr;
    // Set when the END code has started: a later exit ends the run.
    bool end_started = false;
    // Set by a nextfile in a function body until the main rules that called it go on at the
    // next record: the activations in between return at once (interp.cpp, leave_record).
    bool leaving_record = false;
    // The range patterns being run, each in an activation of its own: while one is, an
    // activation without a frame base is that pattern's, not the main rules'.
    unsigned range_patterns = 0;
    // Compound assignments and increments of field-like targets compute here; a number after
    // every use.
    Cell scratch_cell = {};
    // User-function calls in progress, and the lowest address the native stack may reach before
    // a call is refused (null until the top-level code starts).
    unsigned call_depth = 0;
    const char* native_stack_floor = nullptr;
    // The number of the latest interpreter activation that runs a function body: a loop state
    // of for (k in A) belongs to one activation at a time.
    uint64_t activation_counter = 1;
    // The calls in progress, innermost first, each linked on its call's native frame.
    ActiveCall* active_calls = nullptr;
    // The interpreter activations in progress, innermost first, each linked on its native frame:
    // kept only when interp.cpp is built with VOLE_IN_PROCESS (ActivationLink in interp.cpp).
    ActivationLink* activations = nullptr;
    // Local arrays of calls that an exit left for good (malloc'd, abandoned_count entries).
    AssocArray** abandoned_arrays = nullptr;
    std::size_t abandoned_count = 0;
    // The segments in use above the base stack, the newest last (malloc'd, live_segment_room
    // entries, live_segment_count of them in use).
    LiveSegment* live_segments = nullptr;
    std::size_t live_segment_count = 0;
    std::size_t live_segment_room = 0;

    // Called at every jump and call when interp.cpp is built with VOLE_STEP_HOOK (the fuzzing
    // harnesses' and the reset test's build): a harness counts the steps of a run there and may
    // end it.
    void (*step_hook)() = nullptr;

    // A parallel run (main/parallel.h). main_rules_start is asked when the main rules start,
    // before the first record is read, and says how the run goes on (MainRulesStart); rule_exit
    // is called by an exit in the main rules of a worker, and does not return.
    int (*main_rules_start)() = nullptr;
    void (*rule_exit)() = nullptr;
    // Called by note_add, note_sub, note_inc and note_dec with the target, the addend,
    // whether it is subtracted and the instruction, before the target changes.
    void (*note_addend)(Cell* target, double addend, bool subtract,
                        const Instruction* at) = nullptr;

    // ---- The listing (listing.cpp); see listing.h.

    // -W dump: the translator lists the code before the program runs. Never set in the reduced
    // build.
    bool dump_requested = false;
    // The finished function bodies waiting for list_functions, the last registered first.
    ListedFunction* listed_functions = nullptr;

    // The base stack as the segment in use.
    constexpr EvalStack base_stack() {
        return {base_segment, base_segment + eval_limits::danger,
                base_segment + eval_limits::segment_cells - 1};
    }
};

// What main_rules_start says: read the records here (a serial run, or a worker with its
// first piece); the input has been read elsewhere and END comes next; an exit in the main
// rules has happened elsewhere and what follows it comes next (END, with exit_code set).
enum MainRulesStart : int { MAIN_RULES_HERE = 0, MAIN_RULES_DONE = 1, MAIN_RULES_EXITED = 2 };

// The one run state.
extern ExecuteState execute_state;

// The reset of the execute layer: the run state and the compiled program back to what they are
// at start-up, with what they own given back.
void execute_reset();
