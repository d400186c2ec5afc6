// User-defined functions at translation: definitions and the checking of calls.
//
// A function may be called before it is defined, and a parameter is a scalar or an array only
// by the way it is used, possibly only in another function it is passed to. Every call records
// its arguments; what cannot be checked at once waits on a pending list, and a fix-up pass after
// the whole program has been read propagates parameter kinds between callers and callees until
// nothing changes, patching the calls whose bare-name arguments turned out to be arrays.
// Covered by the e2e cases functions-translate-*.t.
#pragma once

#include <cstdint>

#include "translate/code.h"
#include "translate/symbols.h"

// A new function record for `name` (the text is kept, not copied): no code, no parameters.
// The scanner makes one when a new name is followed directly by "(".
FunctionInfo* new_function_info(const char* name);

// Argument kinds of a call record (the parameter kinds of values/symbol_table.h for the settled
// ones).
enum ArgKind : uint8_t {
    ARG_GLOBAL_UNKNOWN = 0,             // a bare global name not used yet
    ARG_PARAM_UNKNOWN = SK_LOCAL_NONE,  // a bare parameter of the caller, kind not known yet
    ARG_VALUE = SK_LOCAL_VARIABLE,
    ARG_ARRAY = SK_LOCAL_ARRAY,
};

// One argument of a call; the list runs from the last argument back to the first.
struct ArgRecord {
    ArgRecord* link;
    uint8_t kind;
    uint16_t position;     // 0 for the first argument
    int code_offset;       // bare names: where their push begins, from the start of the block
    uint16_t moved_piece;  // while that push sits in a moved piece of code: the piece's depth
                           // on the moved-code stack (code_offset then counts from the piece)
    Symbol* symbol;        // ARG_GLOBAL_UNKNOWN
    uint8_t* kind_byte;    // ARG_PARAM_UNKNOWN: the caller's param_kinds byte
};

// The record of the next argument of a call (`previous` is the one before, or null).
ArgRecord* new_value_argument(ArgRecord* previous);
// A bare name as an argument: writes its push (by the name's kind now) and records it.
ArgRecord* emit_name_argument(ArgRecord* previous, Symbol* name);

// Definitions: `function NAME` (a T_NAME or an existing function), each parameter, the head
// (scope, parameter kinds, the code buffer) and the end of the body.
FunctionInfo* define_function_name(Symbol* name);
FunctionInfo* define_function_again(FunctionInfo* function);
int add_parameter(int count, Symbol* name);
void open_function(FunctionInfo* function, int param_count);
void close_function(FunctionInfo* function);
// After a syntax error that left a definition (or a BEGIN / END section) open: writing goes
// back to the main block and the parameters stop shadowing.
void return_to_main();

// Checks a call whose `call` words have just been written; what is still open is kept for
// settle_pending_calls.
void verify_call(FunctionInfo* callee, TranslationScope scope, FunctionInfo* caller,
                 ArgRecord* arguments, unsigned line);

// A piece of the block being written is moved away (save_code) and put back (restore_code):
// the bare-name pushes of pending calls inside it move with it. Offsets count from the block.
void pending_code_saved(int from, int count, int piece);
void pending_code_restored(int piece, int to);

// The fix-up pass, run once the whole program has been parsed.
bool calls_pending();
void settle_pending_calls();

// Gives back the argument records of calls still waiting for their check (translation_reset).
void release_pending_calls();
