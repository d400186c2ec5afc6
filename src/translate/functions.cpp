// User-defined functions at translation: definitions, argument records, call checking and the
// fix-up pass; see functions.h.
#include "translate/functions.h"

#include <utility>

#include <vector>

#include "values/array.h"
#include "values/cell.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/state.h"

namespace {

constexpr std::size_t arg_units = bytes_to_units(sizeof(ArgRecord));

ArgRecord* new_record(ArgRecord* previous, uint8_t kind) {
    auto* r = static_cast<ArgRecord*>(block_alloc(arg_units));
    r->link = previous;
    r->kind = kind;
    r->position = previous ? static_cast<uint16_t>(previous->position + 1) : 0;
    r->code_offset = 0;
    r->moved_piece = 0;
    r->symbol = nullptr;
    r->kind_byte = nullptr;
    return r;
}

void free_records(ArgRecord* r) {
    while (r) {
        ArgRecord* link = r->link;
        block_free(r, arg_units);
        r = link;
    }
}

// Where the code of a call made in `scope` lives now (blocks move when resized).
Instruction* block_start_of(TranslationScope scope, FunctionInfo* caller) {
    switch (scope) {
        case SCOPE_BEGIN: return program.begin_block.start;
        case SCOPE_END: return program.end_block.start;
        case SCOPE_FUNCTION: return caller ? caller->code : nullptr;
        default: return program.main_block.start;
    }
}

// Sets a parameter kind byte of `function`; while the function is being defined its parameter
// symbol follows.
void set_kind_byte(FunctionInfo* function, uint8_t* byte, uint8_t kind) {
    *byte = kind;
    if (function != translation.function_being_defined || !function->param_kinds) return;
    std::size_t index = static_cast<std::size_t>(byte - function->param_kinds);
    if (index < translation.current_params.size() &&
        translation.current_params[index]->kind == SK_LOCAL_NONE)
        translation.current_params[index]->kind = kind;
}

// The caller that owns a kind byte of a parameter (the function being defined, or the caller
// of a pending call).
FunctionInfo* owner_of(uint8_t* byte, FunctionInfo* caller) {
    FunctionInfo* f = translation.function_being_defined;
    if (f && f->param_kinds && byte >= f->param_kinds && byte < f->param_kinds + f->param_count)
        return f;
    return caller;
}

// pushi placeholder  ->  pushi v | a_pusha A: the push of a bare global name, once the name is
// settled. Code translated after a compile error is never run and may have been moved; it is
// left alone.
void patch_global(Instruction* code, const ArgRecord* r) {
    if (values_state.diagnostics.compile_error_count || !code) return;
    Instruction* word = code + r->code_offset;
    if (r->symbol->kind == SK_ARRAY) {
        word[0].op = OP_a_pusha;
        word[1].array = r->symbol->value.array;
    } else {
        word[1].cell = r->symbol->value.cell;
    }
}

// l_pushi slot  ->  la_pusha slot: a bare parameter that turned out to be an array.
void patch_local_array(Instruction* code, const ArgRecord* r) {
    if (values_state.diagnostics.compile_error_count || !code) return;
    code[r->code_offset].op = OP_la_pusha;
}

void report_too_many(unsigned line, const char* name) {
    report_compile_error_at(ErrorPlace::Line, line, "too many arguments in call to %s", name);
}

void report_type_error(unsigned line, int position, const char* name) {
    report_compile_error_at(ErrorPlace::Line, line, "type error in arg(%d) in call to %s", position,
                            name);
}

void report_never_defined(unsigned line, const char* name) {
    report_compile_error_at(ErrorPlace::Line, line, "function %s never defined", name);
}

// The records of the calls translated in the block being written.
template <typename F>
void for_each_current_record(F f) {
    for (PendingCall& call : translation.pending_calls) {
        if (call.scope != translation.scope) continue;
        if (call.scope == SCOPE_FUNCTION && call.caller != translation.function_being_defined)
            continue;
        for (ArgRecord* r = call.arguments; r; r = r->link) f(r);
    }
}

}  // namespace

FunctionInfo* new_function_info(const char* name) {
    auto* f = static_cast<FunctionInfo*>(block_alloc(bytes_to_units(sizeof(FunctionInfo))));
    f->name = name;
    f->code = nullptr;
    f->param_count = 0;
    f->code_words = 0;
    f->param_kinds = nullptr;
    return f;
}

ArgRecord* new_value_argument(ArgRecord* previous) {
    return new_record(previous, ARG_VALUE);
}

// A bare name as a call argument  =>  pushi v | a_pusha A | l_pushi slot | la_pusha slot by the
// name's kind; while its kind is open, pushi of a placeholder cell (a global) or l_pushi (a
// parameter), patched once the kind is known (patch_global, patch_local_array).
ArgRecord* emit_name_argument(ArgRecord* previous, Symbol* name) {
    ArgRecord* r = new_record(previous, ARG_VALUE);
    r->code_offset = emit_offset();
    switch (name->kind) {
        case SK_NONE:
            r->kind = ARG_GLOBAL_UNKNOWN;
            r->symbol = name;
            name->passed_bare = true;
            emit_op_ptr(OP_pushi, new_uninit_cell());
            break;
        case SK_ARRAY:
            r->kind = ARG_ARRAY;
            emit_op_ptr(OP_a_pusha, name->value.array);
            break;
        case SK_LOCAL_NONE:
            r->kind = ARG_PARAM_UNKNOWN;
            if (translation.function_being_defined &&
                translation.function_being_defined->param_kinds &&
                name->param_index < translation.function_being_defined->param_count)
                r->kind_byte = &translation.function_being_defined->param_kinds[name->param_index];
            else
                r->kind = ARG_VALUE;
            emit_op_int(OP_l_pushi, name->param_index);
            break;
        case SK_LOCAL_VARIABLE: emit_op_int(OP_l_pushi, name->param_index); break;
        case SK_LOCAL_ARRAY:
            r->kind = ARG_ARRAY;
            emit_op_int(OP_la_pusha, name->param_index);
            break;
        case SK_VARIABLE: emit_op_ptr(OP_pushi, name->value.cell); break;
        default:
            // Not a variable (for instance a name defined as a function later): compiled as a
            // value; the kind check reports nothing more.
            report_illegal_reference(name->kind, name->name);
            emit_op_ptr(OP_pushi, new_uninit_cell());
            break;
    }
    return r;
}

// Settles what can be settled now; returns the records that stay open.
static ArgRecord* settle_arguments(FunctionInfo* callee, ArgRecord* arguments, Instruction* code,
                                   FunctionInfo* caller, unsigned line) {
    ArgRecord* open = nullptr;
    ArgRecord** tail = &open;
    for (ArgRecord* r = arguments; r;) {
        ArgRecord* next = r->link;
        uint8_t* callee_byte =
            r->position < callee->param_count ? &callee->param_kinds[r->position] : nullptr;
        uint8_t wanted = callee_byte ? *callee_byte : uint8_t{SK_LOCAL_NONE};
        if (r->kind == ARG_GLOBAL_UNKNOWN) {
            Symbol* s = r->symbol;
            if (s->kind == SK_NONE && wanted == SK_LOCAL_VARIABLE) settle_as_variable(s);
            if (s->kind == SK_NONE && wanted == SK_LOCAL_ARRAY) settle_as_array(s);
            if (s->kind == SK_VARIABLE || s->kind == SK_ARRAY) {
                r->kind = s->kind == SK_VARIABLE ? ARG_VALUE : ARG_ARRAY;
                patch_global(code, r);
            }
        } else if (r->kind == ARG_PARAM_UNKNOWN) {
            uint8_t own = *r->kind_byte;
            if (own == SK_LOCAL_NONE && wanted != SK_LOCAL_NONE) {
                set_kind_byte(owner_of(r->kind_byte, caller), r->kind_byte, wanted);
                own = wanted;
            }
            if (own == SK_LOCAL_VARIABLE) r->kind = ARG_VALUE;
            if (own == SK_LOCAL_ARRAY) {
                r->kind = ARG_ARRAY;
                patch_local_array(code, r);
            }
        }
        if (r->kind == ARG_GLOBAL_UNKNOWN || r->kind == ARG_PARAM_UNKNOWN) {
            r->link = nullptr;
            *tail = r;
            tail = &r->link;
        } else {
            if (callee_byte && *callee_byte == SK_LOCAL_NONE)
                set_kind_byte(callee, callee_byte, r->kind);
            else if (callee_byte && *callee_byte != r->kind)
                report_type_error(line, r->position + 1, callee->name);
            block_free(r, arg_units);
            translation.settle_progress = true;
        }
        r = next;
    }
    return open;
}

void verify_call(FunctionInfo* callee, TranslationScope scope, FunctionInfo* caller,
                 ArgRecord* arguments, unsigned line) {
    if (scope != SCOPE_FUNCTION) caller = nullptr;
    if (!callee->code) {
        translation.pending_calls.push_back(
            PendingCall{callee, scope, caller, arguments, false, line});
        return;
    }
    if (!arguments) return;
    if (arguments->position >= callee->param_count) {
        report_too_many(line, callee->name);
        free_records(arguments);
        return;
    }
    ArgRecord* open =
        settle_arguments(callee, arguments, block_start_of(scope, caller), caller, line);
    if (open)
        translation.pending_calls.push_back(PendingCall{callee, scope, caller, open, true, line});
}

void pending_code_saved(int from, int count, int piece) {
    for_each_current_record([=](ArgRecord* r) {
        if (!r->moved_piece && r->code_offset >= from && r->code_offset < from + count) {
            r->code_offset -= from;
            r->moved_piece = static_cast<uint16_t>(piece);
        }
    });
}

void pending_code_restored(int piece, int to) {
    for_each_current_record([=](ArgRecord* r) {
        if (r->moved_piece == piece) {
            r->code_offset += to;
            r->moved_piece = 0;
        }
    });
}

bool calls_pending() {
    return !translation.pending_calls.empty();
}

void settle_pending_calls() {
    std::vector<PendingCall> kept;
    for (auto it = translation.pending_calls.rbegin(); it != translation.pending_calls.rend();
         ++it) {
        PendingCall& call = *it;
        // A report may end the translation (the fifth error): the records are given back and
        // forgotten first, so that translation_reset does not give them back again.
        if (!call.callee->code) {
            free_records(std::exchange(call.arguments, nullptr));
            report_never_defined(call.line, call.callee->name);
        } else if (!call.arguments) {
        } else if (!call.count_checked && call.arguments->position >= call.callee->param_count) {
            free_records(std::exchange(call.arguments, nullptr));
            report_too_many(call.line, call.callee->name);
        } else {
            kept.push_back(call);
        }
    }
    translation.pending_calls.clear();
    do {
        translation.settle_progress = false;
        std::vector<PendingCall> next;
        for (PendingCall& call : kept) {
            call.arguments =
                settle_arguments(call.callee, call.arguments,
                                 block_start_of(call.scope, call.caller), call.caller, call.line);
            if (call.arguments) next.push_back(call);
        }
        kept.swap(next);
    } while (translation.settle_progress && !kept.empty());
    // What is still unknown stays as compiled: a placeholder cell, or a value slot.
    for (PendingCall& call : kept) free_records(call.arguments);
}

void release_pending_calls() {
    for (PendingCall& call : translation.pending_calls) free_records(call.arguments);
    translation.pending_calls.clear();
}

FunctionInfo* define_function_name(Symbol* name) {
    if (name->kind == SK_NONE) {
        // Reported once; the definition still stands, so later calls of the name raise nothing
        // more (the run never starts, and the bare argument stays a placeholder).
        if (name->passed_bare) report_illegal_reference(SK_VARIABLE, name->name);
        name->kind = SK_FUNCTION;
        name->value.function = new_function_info(name->name);
        return name->value.function;
    }
    if (name->kind == SK_FUNCTION) return define_function_again(name->value.function);
    report_illegal_reference(name->kind, name->name);
    translation.unnamed_definitions.push_back(new_function_info(""));
    return translation.unnamed_definitions.back();
}

FunctionInfo* define_function_again(FunctionInfo* function) {
    if (!function->code) return function;
    report_compile_error("redefinition of %s", function->name);
    // The body is translated into a record of its own, so the first definition stays whole.
    translation.unnamed_definitions.push_back(new_function_info(function->name));
    return translation.unnamed_definitions.back();
}

int add_parameter(int count, Symbol* name) {
    if (name->kind == SK_LOCAL_NONE || name->kind == SK_LOCAL_VARIABLE ||
        name->kind == SK_LOCAL_ARRAY) {
        report_compile_error("%s is duplicated in argument list", name->name);
        return count;
    }
    if (count >= limits::function_parameters)
        report_limit_exceeded("function parameters", limits::function_parameters);
    Symbol* p = hide_symbol(name->name);
    p->kind = SK_LOCAL_NONE;
    p->param_index = static_cast<uint8_t>(count);
    translation.current_params.push_back(p);
    return count + 1;
}

// function NAME ( parameters )  =>  the body's code goes to a block of its own (open_function_code)
void open_function(FunctionInfo* function, int param_count) {
    translation.scope = SCOPE_FUNCTION;
    translation.function_being_defined = function;
    function->param_count = static_cast<uint16_t>(param_count);
    function->param_kinds = nullptr;
    if (param_count > 0) {
        function->param_kinds =
            static_cast<uint8_t*>(block_alloc(bytes_to_units(to_size(param_count))));
        for (int i = 0; i < param_count; ++i) function->param_kinds[i] = SK_LOCAL_NONE;
    }
    open_function_code(function);
}

// function NAME ( parameters ) block  =>  [body] ret0 (close_function_code); the parameters stop
// shadowing the globals
void close_function(FunctionInfo* function) {
    close_function_code(function, translation.emit_point);
    translation.scope = SCOPE_MAIN;
    translation.function_being_defined = nullptr;
    translation.current_params.clear();
    restore_symbols();
}

void return_to_main() {
    switch (translation.scope) {
        case SCOPE_FUNCTION: abandon_function_code(); break;
        case SCOPE_BEGIN:
        case SCOPE_END: close_section(); break;
        case SCOPE_MAIN: break;
    }
    translation.scope = SCOPE_MAIN;
    translation.function_being_defined = nullptr;
    translation.current_params.clear();
    restore_symbols();
}
