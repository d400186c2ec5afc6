// A parallel run: the main rules on pieces of the input in forked workers, with the output,
// the variables END sees, the messages and the exit status of a serial run.
//
// Processes, not threads: every layer keeps its state in process-wide singletons, which a fork
// copies as BEGIN left them. When the main rules start, the coordinator (the vole process)
// checks what the input allows: every operand a regular file (standard input too, when it is
// one), no assignment operand among them, RS one character, nothing read of the main input
// yet, standard output and error not one open file (their interleaving there is the serial
// run's buffering), and no hole that a delete in BEGIN left in an array whose elements the
// rules' reads make (the piece's new elements are found as the last made). It cuts each file into
// pieces of about -W chunk bytes, each ending just after an RS byte, and, when the program uses NR
// or FNR, counts the records before each piece. Piece k goes to worker k mod N. A worker runs the
// main rules on its pieces' records only, with NR, FNR and FILENAME as the serial run would have
// them, its standard output and error going to two in-memory files; at the end of each piece it
// sends the coordinator, through its own pipe, one frame: the bytes of output and error, then the
// changes of the globals the plan merges (parallel_plan.h: the accumulated ones reset to nothing
// before each piece, the assigned ones to an untouched mark, arrays emptied), and the piece's last
// record. The coordinator takes the frames in piece order, copies the output and error to its own,
// and merges: assigned values replaced, array elements made in the order a serial run makes them
// (piece by piece, each in its own order), which is what decides the order of for (k in A),
// and accumulated values given the piece's addends in turn, onto what BEGIN left. The addends
// themselves travel, not their sum: a sum of fractions depends on the order of its additions,
// and only the serial order gives the serial sum to the last bit (the worker's copy of the code
// notes them, through note_add and its kin of opcodes.def). END then runs in the coordinator.
// Each frame also bounds how far its addends move a sum; when that bound, added to the bound of
// the values so far, comes near the largest double, a merge might not give the serial run's
// overflow at its record, so the coordinator ends the workers and runs the rest of the input
// itself from that piece, serially.
//
// An exit in a rule ends the worker's piece there, and a run-time error ends the worker: the
// coordinator writes what came before, stops the other workers, and runs END with the exit
// status (after an exit) or ends with the error's status. A worker that ends any other way
// ends the run with "vole: a worker of the parallel run ended unexpectedly" and status 2.
// Workers die with the coordinator (PR_SET_PDEATHSIG); nothing is written to the file system.
// Covered by the e2e cases parallel-*.t and the second pass of the whole e2e suite.
#pragma once

#include <cstddef>

// The size of the pieces when -W chunk does not give one.
inline constexpr std::size_t default_chunk_bytes = 1u << 20;
// The most pieces a run's input is cut into: a smaller -W chunk is raised to the input's size
// over this (an input under this many bytes keeps the chunk it was given).
inline constexpr std::size_t max_pieces = 1u << 16;

// After translation: plans the run when -W jobs asks for workers, prints the plan when -W dump
// lists the code, and when the plan is parallel arranges for the main rules to start through
// the coordinator.
void prepare_parallel_run();
