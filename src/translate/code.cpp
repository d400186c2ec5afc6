// The emission point, the writing of the code blocks and the stacks of one-pass translation;
// see code.h.
#include "execute/state.h"
#include "translate/code.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "execute/listing.h"
#include "execute/stack_depth.h"
#include "regex/cache.h"
#include "translate/functions.h"
#include "translate/scanner.h"
#include "translate/symbols.h"
#include "values/cell.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/state.h"

namespace {

constexpr std::size_t block_words = limits::code_block_words;

Instruction* allocate_words(std::size_t words) {
    return static_cast<Instruction*>(block_alloc(bytes_to_units(words * sizeof(Instruction))));
}

// Changes a block's buffer from `old_words` to `new_words`, keeping its contents.
Instruction* resize_words(Instruction* code, std::size_t old_words, std::size_t new_words) {
    return static_cast<Instruction*>(
        block_realloc(code, old_words * sizeof(Instruction), new_words * sizeof(Instruction)));
}

// The block that receives code outside functions, by scope.
CodeBlock* section_block() {
    switch (translation.scope) {
        case SCOPE_BEGIN: return &program.begin_block;
        case SCOPE_END: return &program.end_block;
        default: return &program.main_block;
    }
}

const char* block_limit_name(const CodeBlock* block) {
    if (block == &program.begin_block) return "BEGIN code";
    if (block == &program.end_block) return "END code";
    return "MAIN code";
}

bool translation_failed() {
    return values_state.diagnostics.compile_error_count != 0;
}

// The listing names the globals the code refers to as the program names them (a build without
// the listing has no call to it).
[[maybe_unused]] void record_global_name(const Symbol* symbol) {
    if (symbol->kind == SK_VARIABLE || symbol->kind == SK_FIELD || symbol->kind == SK_ARRAY)
        program_add_name(symbol->kind, symbol->value.ptr, symbol->name);
}

// Debug builds check the stack discipline of each block as it is finished (stack_depth.h); the
// sanitizer build of the tests is one, so every end-to-end case is checked.
#ifdef NDEBUG
constexpr bool check_stack_depth = false;
#else
constexpr bool check_stack_depth = true;
#endif

// `what` names the block in the report: "BEGIN code" or the like, or "function" and `name`.
void verify_stack_depth(const Instruction* code, std::size_t words, const char* what,
                        const char* name = "") {
    if (!check_stack_depth || translation_failed()) return;
    int fault = stack_depth_fault(code, words);
    if (fault < 0) return;
    char text[120];
    std::snprintf(text, sizeof text, "stack depth at word %d of %s%s%.40s", fault, what,
                  *name ? " " : "", name);
    report_internal_error(text);
}

// The program gives back the constants of a block: the `words` at `code` become a block of
// their own for it.
void release_constants_of(const Instruction* code, std::size_t words) {
    if (words == 0) return;
    CodeBlock block;
    block.start = allocate_words(words);
    std::memcpy(block.start, code, words * sizeof(Instruction));
    block.position = block.start + words;
    block.capacity = words;
    release_code_block(&block);
}

}  // namespace

void code_block_full() {
    if (translation.scope == SCOPE_FUNCTION)
        report_limit_exceeded("function code size", limits::code_block_words);
    report_limit_exceeded(block_limit_name(section_block()), limits::code_block_words);
}

// The main block  =>  {omain} [rules] ol_gl | ol_gl_nr; halt   (the end from finish_blocks)
void create_main_block() {
    program.main_block.start = allocate_words(block_words);
    program.main_block.capacity = block_words;
    program.main_block.position = program.main_block.start;
    translation.emit_point = program.main_block.start;
    translation.emit_end = program.main_block.start + block_words;
    translation.scope = SCOPE_MAIN;
    emit_op(OP_omain);
}

void open_section(TranslationScope scope) {
    translation.scope = scope;
    CodeBlock* block = section_block();
    translation.saved_main_point = translation.emit_point;
    if (block->start) {
        std::size_t used = to_size(block->position - block->start);
        block->start = resize_words(block->start, block->capacity, block_words);
        block->position = block->start + used;
    } else {
        block->start = allocate_words(block_words);
        block->position = block->start;
    }
    block->capacity = block_words;
    translation.emit_point = block->position;
    translation.emit_end = block->start + block_words;
}

void close_section() {
    CodeBlock* block = section_block();
    translation.scope = SCOPE_MAIN;
    std::size_t used = to_size(translation.emit_point - block->start);
    translation.emit_point = translation.saved_main_point;
    translation.emit_end = program.main_block.start + program.main_block.capacity;
    if (used > block_words) report_limit_exceeded(block_limit_name(block), block_words);
    // Exactly room for the two words finish_blocks appends.
    block->start = resize_words(block->start, block->capacity, used + 2);
    block->position = block->start + used;
    block->capacity = used + 2;
}

void open_function_code(FunctionInfo* function) {
    translation.saved_main_point = translation.emit_point;
    function->code = allocate_words(block_words);
    translation.emit_point = function->code;
    translation.emit_end = function->code + block_words;
}

// function NAME ( parameters ) block  =>  [body] {ret0}, and {halt} after it when listing
void close_function_code(FunctionInfo* function, Instruction* point) {
    translation.emit_point = point;
    emit_op(OP_ret0);
    if (execute_state.dump_requested) emit_op(OP_halt);
    std::size_t used = to_size(translation.emit_point - function->code);
    if (used > block_words - 1) report_limit_exceeded("function code size", block_words);
    verify_stack_depth(function->code, used, "function", function->name);
    function->code = resize_words(function->code, block_words, used);
    function->code_words = static_cast<uint32_t>(used);
    if (execute_state.dump_requested) push_listed_function(function);
    translation.emit_point = translation.saved_main_point;
    translation.emit_end = program.main_block.start + program.main_block.capacity;
}

void abandon_function_code() {
    // The body is never run (an error has been counted); its buffer stays with the function,
    // which is still defined, but the constants written into it are given back now, while how
    // much of the buffer is code is known.
    FunctionInfo* f = translation.function_being_defined;
    if (f && f->code) release_constants_of(f->code, to_size(translation.emit_point - f->code));
    translation.emit_point = translation.saved_main_point;
    translation.emit_end = program.main_block.start + program.main_block.capacity;
}

Instruction* active_block_start() {
    if (translation.scope == SCOPE_FUNCTION && translation.function_being_defined)
        return translation.function_being_defined->code;
    return section_block()->start;
}

int emit_offset() {
    return static_cast<int>(translation.emit_point - active_block_start());
}

// {op d}: d leads to `target`, or is written when resolve_jump pops this jump
void emit_jump(Opcode op, Instruction* target) {
    if (translation_failed()) return;
    emit_op(op);
    if (target) {
        emit_int(target - translation.emit_point);
    } else {
        translation.jump_stack.push_back(translation.emit_point);
        emit_int(0);
    }
}

void resolve_jump(Instruction* target) {
    if (translation_failed() || translation.jump_stack.empty()) return;
    Instruction* operand = translation.jump_stack.back();
    translation.jump_stack.pop_back();
    set_jump(operand, target);
}

void loop_open() {
    if (translation_failed()) return;
    translation.loop_exit_stack.push_back({nullptr, EXIT_BREAK});
}

void loop_add_exit(LoopExitKind kind) {
    if (translation_failed()) return;
    if (translation.loop_exit_stack.empty()) {
        report_compile_error("%s statement outside of loop",
                             kind == EXIT_BREAK ? "break" : "continue");
        return;
    }
    // The operand word of the jmp the caller writes next.
    translation.loop_exit_stack.push_back({translation.emit_point + 1, kind});
}

void loop_close(Instruction* break_target, Instruction* continue_target) {
    if (translation_failed()) return;
    while (!translation.loop_exit_stack.empty()) {
        LoopExit exit = translation.loop_exit_stack.back();
        translation.loop_exit_stack.pop_back();
        if (!exit.operand) return;
        set_jump(exit.operand, exit.kind == EXIT_BREAK ? break_target : continue_target);
    }
}

namespace {

// The owner of the line marks of the block being written (LineMark).
const void* marks_owner() {
    if (translation.scope == SCOPE_FUNCTION && translation.function_being_defined)
        return translation.function_being_defined;
    return section_block();
}

}  // namespace

void mark_line() {
    program.line_marks.push_back(
        {marks_owner(), emit_offset(), values_state.diagnostics.token_line});
}

bool save_code(Instruction* start, int count) {
    if (translation_failed() || count < 0) return false;
    if (program.record_lines) {
        // The marks of the piece travel with it.
        const void* owner = marks_owner();
        const int from = static_cast<int>(start - active_block_start());
        std::vector<LineMark> moved;
        std::vector<LineMark>& marks = program.line_marks;
        for (std::size_t i = 0; i < marks.size();) {
            if (marks[i].owner == owner && marks[i].offset >= from &&
                marks[i].offset < from + count) {
                moved.push_back({owner, marks[i].offset - from, marks[i].line});
                marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        translation.moved_line_marks.push_back(std::move(moved));
    }
    translation.moved_code_stack.emplace_back(start, start + count);
    pending_code_saved(static_cast<int>(start - active_block_start()), count,
                       static_cast<int>(translation.moved_code_stack.size()));
    return true;
}

int restore_code(Instruction* at) {
    if (translation_failed() || translation.moved_code_stack.empty()) return 0;
    std::vector<Instruction>& piece = translation.moved_code_stack.back();
    int count = static_cast<int>(piece.size());
    if (translation.emit_end - at < count) code_block_full();
    if (count) std::memcpy(at, piece.data(), to_size(count) * sizeof(Instruction));
    pending_code_restored(static_cast<int>(translation.moved_code_stack.size()),
                          static_cast<int>(at - active_block_start()));
    if (program.record_lines && !translation.moved_line_marks.empty()) {
        const int to = static_cast<int>(at - active_block_start());
        for (const LineMark& m : translation.moved_line_marks.back())
            program.line_marks.push_back({m.owner, m.offset + to, m.line});
        translation.moved_line_marks.pop_back();
    }
    translation.moved_code_stack.pop_back();
    return count;
}

void release_unfinished_code() {
    // Until close_function_code hands it to the function, a body's buffer is the translation's.
    FunctionInfo* open = translation.function_being_defined;
    if (translation.scope == SCOPE_FUNCTION && open && open->code) {
        CodeBlock body{open->code, translation.emit_point, block_words};
        release_code_block(&body);
        open->code = nullptr;
    }
    // A block being written has its next free word in an emission point until it is closed
    // (the main block until finish_blocks, which leaves no emission point): the program gives
    // back the constants up to its position.
    if (translation.emit_point) {
        Instruction* main_point =
            translation.scope == SCOPE_MAIN ? translation.emit_point : translation.saved_main_point;
        if (program.main_block.start && main_point) program.main_block.position = main_point;
        if (translation.scope == SCOPE_BEGIN || translation.scope == SCOPE_END)
            section_block()->position = translation.emit_point;
    }
    // Nothing else refers to the constants of the pieces: the code a piece was cut from has
    // been written over or lies past the end of its block.
    for (const std::vector<Instruction>& piece : translation.moved_code_stack)
        release_constants_of(piece.data(), piece.size());
}

// The ends of the blocks:
//   BEGIN  [actions] {jmain | exit0; halt}   (jmain when main code follows)
//   MAIN   omain [rules] {ol_gl | ol_gl_nr; halt}   (ol_gl_nr when NR or FNR is used)
//   END    [actions] {exit0; halt}
// The main block is dropped when it holds only omain and there is no END code: no input is read.
void finish_blocks() {
    if (program.end_block.start) {
        Instruction* p = program.end_block.position;
        p[0].op = OP_exit0;
        p[1].op = OP_halt;
        program.end_block.position = p + 2;
    }
    std::size_t main_used = to_size(translation.emit_point - program.main_block.start);
    if (!program.end_block.start && main_used == 1) {
        block_free(program.main_block.start,
                   bytes_to_units(program.main_block.capacity * sizeof(Instruction)));
        program.main_block = CodeBlock{};
    } else {
        if (main_used + 2 > block_words) report_limit_exceeded("MAIN code", block_words);
        Instruction* p = translation.emit_point;
        p[0].op = values_state.diagnostics.record_counters_used ? OP_ol_gl_nr : OP_ol_gl;
        p[1].op = OP_halt;
        std::size_t words = main_used + 2;
        program.main_block.start =
            resize_words(program.main_block.start, program.main_block.capacity, words);
        program.main_block.capacity = words;
        program.main_block.position = program.main_block.start + words;
        program.main_loop_read = program.main_block.start + main_used;
    }
    translation.emit_point = nullptr;
    translation.emit_end = nullptr;
    if (program.begin_block.start) {
        Instruction* p = program.begin_block.position;
        p[0].op = program.main_block.start ? OP_jmain : OP_exit0;
        p[1].op = OP_halt;
        program.begin_block.position = p + 2;
    }
    if constexpr (limits::has_code_listing) {
        if (execute_state.dump_requested) {
            visit_symbols(record_global_name);
            list_functions(stderr);
            if (program.begin_block.start) {
                std::fputs("BEGIN\n", stderr);
                list_code(program.begin_block.start, stderr);
            }
            if (program.end_block.start) {
                std::fputs("END\n", stderr);
                list_code(program.end_block.start, stderr);
            }
            if (program.main_block.start) {
                std::fputs("MAIN\n", stderr);
                list_code(program.main_block.start, stderr);
            }
        }
    }
    for (const CodeBlock* block : {&program.begin_block, &program.main_block, &program.end_block})
        if (block->start)
            verify_stack_depth(block->start, to_size(block->position - block->start),
                               block_limit_name(block));
    if (!program.begin_block.start && !program.main_block.start) exit_program(0);
}
