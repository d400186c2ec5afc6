// The compiled program; see program.h.
#include "execute/program.h"

#include "regex/cache.h"
#include "values/cell.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/symbol_table.h"

Program program;

double* new_number_constant(double d) {
    if (d == 0.0) return &program.shared_zero;
    if (d == 1.0) return &program.shared_one;
    auto* p = static_cast<double*>(block_alloc(1));
    *p = d;
    return p;
}

void release_number(double* value) {
    if (value != &program.shared_zero && value != &program.shared_one) block_free(value, 1);
}

namespace {

// Gives back what the words from `code` to `end` own: string constants, the constant cells of
// the pattern, separator and replacement rewrites, and number constants. Whatever the program
// made from them holds references of its own.
void release_constants(Instruction* code, const Instruction* end) {
    for (Instruction* p = code; p < end; p += 1 + opcode_info[p->op].operands) {
        switch (p->op) {
            case OP_pushs: string_release(p[1].str); break;
            case OP_pushd: release_number(p[1].dbl); break;
            case OP_pushc:
                release_replacement(p[1].cell);
                block_free(p[1].cell, bytes_to_units(sizeof(Cell)));
                break;
            default: break;
        }
    }
}

}  // namespace

void release_code_block(CodeBlock* block) {
    if (!block->start) return;
    release_constants(block->start, block->position);
    block_free(block->start, bytes_to_units(block->capacity * sizeof(Instruction)));
    *block = CodeBlock{};
}

void release_function(FunctionInfo* f) {
    if (f->code_words > 0) {
        release_constants(f->code, f->code + f->code_words);
        block_free(f->code, bytes_to_units(f->code_words * sizeof(Instruction)));
    } else if (f->code) {
        // A body abandoned after a compile error keeps the buffer it was translated into, of a
        // whole code block; how much of it is code is not known, so its words are not read.
        block_free(f->code, bytes_to_units(limits::code_block_words * sizeof(Instruction)));
    }
    if (f->param_kinds) block_free(f->param_kinds, bytes_to_units(f->param_count));
    block_free(f, bytes_to_units(sizeof(FunctionInfo)));
}

namespace {

void release_named_function(const Symbol* symbol) {
    if (symbol->kind == SK_FUNCTION) release_function(symbol->value.function);
}

}  // namespace

void release_functions() {
    visit_symbols(release_named_function);
}

void program_reset() {
    release_code_block(&program.begin_block);
    release_code_block(&program.main_block);
    release_code_block(&program.end_block);
    program = Program{};  // the names' storage is released with the old vector
}

unsigned program_line_of(const void* owner, const Instruction* start, const Instruction* at) {
    const long offset = at - start;
    unsigned line = 0;
    long best = -1;
    for (const LineMark& m : program.line_marks)
        if (m.owner == owner && m.offset <= offset && m.offset >= best) {
            best = m.offset;
            line = m.line;
        }
    return line;
}

void program_add_name(int kind, const void* target, const char* name) {
    program.names.push_back({kind, target, name});
}

const char* program_name_of(int kind, const void* target) {
    for (const ProgramName& n : program.names)
        if (n.kind == kind && n.target == target) return n.name;
    return "unknown";
}
