// The code listing of -W dump: one line per instruction with its operands decoded.
//
// A debugging aid for the translator, written to standard error before the program runs. It
// reads only the program: globals are named by the names the program recorded
// (execute/program.h), functions by their FunctionInfo. Only the full build lists; the reduced
// build keeps these entry points but never reaches them.
// Covered by the e2e cases listing-*.t.
#pragma once

#include <cstdio>

#include "execute/instruction.h"

// Whether -W dump asks for the listing is the run state's dump_requested (state.h).

struct FunctionInfo;

// Registers a finished function body (ending in ret0, halt) for list_functions; the function
// defined last is listed first.
void push_listed_function(FunctionInfo* function);

// Lists the block starting at `code` up to, not including, its halt.
void list_code(const Instruction* code, std::FILE* out);

// "function NAME" and its code for every registered function, the last registered first;
// the list is empty afterwards.
void list_functions(std::FILE* out);

// Gives back the functions still registered. Part of execute_reset (state.h), which then makes
// the listing's state afresh.
void listing_release();
