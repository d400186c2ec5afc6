// The plan of a parallel run: whether the main rules may run on pieces of the input in separate
// workers and still give exactly what a serial run gives, and how the globals they write merge.
//
// It reads the compiled program before any input is read: the main rules and every function
// they call, path by path, with a stack of what each entry is (a value, the address of a global,
// an element, a field or a local, an array, a constant), asking the opcode table's `access`
// column and builtins.def's `effect` column what each instruction does to what it takes. The
// program runs serially, with the first reason found and its source line, when the rules use
// getline, system, close, rand or srand, output to a command or to a file other than standard
// output and error, a range pattern or nextfile, assign a special variable other than NF,
// RSTART and RLENGTH (fields and $0 are the record's own), delete from or split into a global
// array, pass a global array to a function, change the record when END reads it, or write a
// global that they also read, or both assign and accumulate into. Every global written is then
// accumulated only (+=, -=, ++, -- with the value unused: the merge adds the pieces' addends in
// input order to what BEGIN left) or assigned only (the merge keeps the last piece's assignment),
// scalars and arrays element by element. An array whose elements the rules only read is written
// too, since a read makes a missing element: the merge makes each piece's new keys in turn,
// and the rules must not look at its keys (in, length, for-in), which would see one piece's. What
// the input itself allows (regular files, a one-character RS) is the runtime's to check
// (main/parallel.h). Covered by the e2e cases parallel-*.t.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "execute/instruction.h"
#include "values/cell.h"

struct AssocArray;

enum MergeKind : uint8_t {
    MERGE_ACCUMULATED,  // the pieces' changes are added to the value before the main rules
    MERGE_ASSIGNED,     // the last piece that assigned it gives the value
    MERGE_COUNTED,      // accumulated by increments only, or by decrements only: a piece's
                        // change is a count, which tells how the serial run made it
    MERGE_MADE,         // an array whose elements the rules only read, which makes the
                        // missing ones: each piece's new keys are made in turn
};

// A global that the main rules write: a scalar's cell or an array, and how it merges.
struct PlannedGlobal {
    Cell* cell;
    AssocArray* array;
    MergeKind kind;
};

struct ParallelPlan {
    bool parallel = false;
    std::string reason;  // why it runs serially: the first reason found
    unsigned line = 0;   // that reason's source line, 0 when unknown
    std::vector<PlannedGlobal> globals;
    // NR, FNR or FILENAME is read somewhere in the program (so each piece needs its counts).
    bool reads_position = false;
    // The main rules print (to standard output or error): a worker then watches how much
    // output a piece has made as it goes.
    bool prints = false;
    // The instructions (add_asg, sub_asg, increments) that accumulate into the globals that
    // merge as accumulated (not those counted), each with the index of its global in
    // `globals`: a worker notes their addends (see note_add in opcodes.def).
    struct Accumulation {
        Instruction* at;
        std::size_t global;
    };
    std::vector<Accumulation> accumulations;
};

// The plan of the program translated (program.h). The source lines come from
// program.line_marks, which the translator writes when program.record_lines is set.
ParallelPlan plan_parallel_run();

// "parallel" or "serial: REASON, line N" (without the line when it is not known), and a line
// feed.
void print_parallel_plan(const ParallelPlan& plan, std::FILE* out);
