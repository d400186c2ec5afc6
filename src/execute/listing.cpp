// The code listing; see listing.h.
#include "execute/listing.h"

#include <cstdint>

#include "builtins/builtins.h"
#include "execute/program.h"
#include "execute/state.h"
#include "output/print.h"
#include "records/field.h"
#include "records/split.h"
#include "records/state.h"
#include "regex/cache.h"
#include "values/cell.h"
#include "values/checked.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/symbol_table.h"

#ifndef VOLE_SMALL

// An entry of the functions waiting to be listed.
struct ListedFunction {
    // The entry registered just before this one, or null at the end of the list.
    ListedFunction* link;
    FunctionInfo* function;
};

namespace {

// Blocks are allocated and freed by a size in units, so push_listed_function and both places that
// free an entry must use this same count.
constexpr std::size_t listed_units = bytes_to_units(sizeof(ListedFunction));

// A text of the program between `before` and `after`, written whole: NUL bytes in it too. No
// text (a source not known) is written as an empty one.
void put_source(std::FILE* out, const char* before, const SharedString* s, const char* after) {
    // The fixed parts are C strings and can go through fputs, but the text itself needs fwrite
    // with its stored length, since fputs would stop at the first NUL byte.
    std::fputs(before, out);
    if (s) std::fwrite(s->chars(), 1, s->len, out);
    std::fputs(after, out);
}

// The pointer goes through uintptr_t to become an integer, then to unsigned long because that is
// the type the callers' %lx reads.
unsigned long machine_number(const void* machine) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(machine));
}

// The fallback keeps a null pointer from reaching a %s in list_code.
const char* routine_name(BuiltinRoutine routine) {
    const char* name = builtin_routine_name(routine);
    return name ? name : "unknown builtin";
}

// Only the cell's kind tells how its `ptr` may be read, so the switch comes before any cast. The
// instruction name is spelled out in each case because the caller passes only the cell.
void list_constant(const Cell* c, std::FILE* out) {
    switch (c->kind) {
        case Cell::Regex:
            std::fprintf(out, "pushc\t0x%lx\t", machine_number(c->ptr));
            put_source(out, "/", regex_source(static_cast<const ReMachine*>(c->ptr)), "/\n");
            break;
        case Cell::SpaceSplit: std::fprintf(out, "pushc\tspace split\n"); break;
        case Cell::NullSplit: std::fprintf(out, "pushc\tnull split\n"); break;
        case Cell::Repl: put_source(out, "pushc\trepl\t", replacement_source(c), "\n"); break;
        case Cell::ReplVector:
            put_source(out, "pushc\treplv\t", replacement_source(c), "\n");
            break;
        default: std::fprintf(out, "pushc\tWEIRD\n"); break;
    }
}

// A cell is recognized by its address, not its contents: the two special cells are compared first,
// then the name is looked up among the fields or the variables.
void list_value_push(const Cell* c, std::FILE* out) {
    if (c == record_cell)
        std::fprintf(out, "pushi\t$0\n");
    else if (c == &records_state.fs_shadow)
        std::fprintf(out, "pushi\t@fs_shadow\n");
    else if (is_field_variable(c))  // NF is read by nf_pushi, never by pushi
        std::fprintf(out, "pushi\t%s\n", program_name_of(SK_FIELD, c));
    else
        std::fprintf(out, "pushi\t%s\n", program_name_of(SK_VARIABLE, c));
}

// A number constant, written as print writes numbers: an integer as its text, anything else
// as "%.6g" does.
void list_number(const char* name, double d, std::FILE* out) {
    if (d_prints_as_integer(d)) {
        char buf[int_text_room + 1];
        std::fprintf(out, "%s\t%s\n", name, integer_c_text(buf, d));
    } else {
        std::fprintf(out, "%s\t%.6g\n", name, d);
    }
}

// Operand words and pointer differences can be wider than int, while %d and %03d take exactly an
// int from the variable arguments.
int as_int(intptr_t v) {
    return static_cast<int>(v);
}

}  // namespace

void push_listed_function(FunctionInfo* function) {
    auto* entry = static_cast<ListedFunction*>(block_alloc(listed_units));
    entry->function = function;
    // The new entry must take the old head before it becomes the head, or the older entries would
    // be lost. Adding at the front is what makes the last function come out first.
    entry->link = execute_state.listed_functions;
    execute_state.listed_functions = entry;
}

void list_code(const Instruction* code, std::FILE* out) {
    const Instruction* p = code;
    // The test looks only at words where an instruction starts, so an operand that happens to
    // equal OP_halt does not end the listing. The block must hold a halt, as there is no other
    // bound.
    while (p->op != OP_halt) {
        const int at = as_int(p - code);
        const intptr_t op = p->op;
        // The index counts words, not instructions: after an instruction with two operands at 000
        // the next is shown at 003. Jump targets use the same count.
        std::fprintf(out, "%03d ", at);
        // The range check must precede the lookup in opcode_info. With no table entry the operand
        // count is unknown, so the listing moves on by a single word.
        if (op < 0 || op >= opcode_count) {
            std::fprintf(out, "bad instruction\n");
            ++p;
            continue;
        }
        const OpcodeInfo& info = opcode_info[op];
        const char* name = info.name;
        // A jump's target: the index of its operand word plus the distance it holds.
        auto target = [&](int word) { return at + word + as_int(p[word].ival); };
        // The shape fixes what type each operand word holds, and so which member of the word may
        // be read; the opcode matters only where one shape is written in two ways.
        switch (info.shape) {
            case SHAPE_NONE: std::fprintf(out, "%s\n", name); break;
            case SHAPE_COUNT:  // a_cat: its count is not listed
                if (op == OP_app_asg)
                    std::fprintf(out, "%s\t%d\n", name, as_int(p[1].ival));
                else
                    std::fprintf(out, "%s\n", name);
                break;
            case SHAPE_FIELD:
                if (is_field_variable(p[1].cell))
                    std::fprintf(out, "%s\t%s\n", name, program_name_of(SK_FIELD, p[1].cell));
                else
                    std::fprintf(out, "%s\t$%d\n", name, field_index_of(p[1].cell));
                break;
            // Here the number stands ready in the second operand word, whereas SHAPE_FIELD works
            // it out from the cell's address.
            case SHAPE_FIELD_NUM: std::fprintf(out, "%s\t$%d\n", name, as_int(p[2].ival)); break;
            case SHAPE_CONST: list_constant(p[1].cell, out); break;
            case SHAPE_DOUBLE: list_number(name, *p[1].dbl, out); break;
            case SHAPE_STRING:
                std::fprintf(out, "%s\t", name);
                put_source(out, "\"", p[1].str, "\"\n");
                break;
            case SHAPE_INT:
            case SHAPE_SLOT: std::fprintf(out, "%s\t%d\n", name, as_int(p[1].ival)); break;
            case SHAPE_VAR:
                if (op == OP_pushi || op == OP_r_pushi)
                    list_value_push(p[1].cell, out);
                else
                    std::fprintf(out, "%s\t%s\n", name, program_name_of(SK_VARIABLE, p[1].cell));
                break;
            case SHAPE_ARRAY:
                std::fprintf(out, "%s\t%s\n", name, program_name_of(SK_ARRAY, p[1].array));
                break;
            // With the instruction at 10 and a distance of -6 in its operand word at 11, the
            // target is 10 + 1 - 6, written 005.
            case SHAPE_ALOOP: std::fprintf(out, "%s\t%03d\n", name, target(1)); break;
            case SHAPE_ROUTINE: std::fprintf(out, "%s\n", routine_name(p[1].routine)); break;
            case SHAPE_JUMP:
                // s_aloop, like aloop, has one tab before its target; the short jump names two.
                std::fprintf(out, op == OP_s_aloop ? "%s\t%03d\n" : "%s\t\t%03d\n", name,
                             target(1));
                break;
            case SHAPE_REGEX:
                // The address is written in the same form as in list_constant, so uses of one
                // machine can be matched across the listing.
                std::fprintf(out, "%s\t0x%lx\t", name, machine_number(p[1].re));
                put_source(out, "/", regex_source(p[1].re), "/\n");
                break;
            case SHAPE_RANGE: {
                // The three distances count from the state word.
                const int state = at + 1;
                // For an instruction at 20 the state word is at 21, so distances of 4, 9 and 15
                // are written as 025 030 036.
                std::fprintf(out, "%s\t%03d %03d %03d\n", name, state + as_int(p[2].ival),
                             state + as_int(p[3].ival), state + as_int(p[4].ival));
                break;
            }
            case SHAPE_CALL:
                std::fprintf(out, "%s\t%s\t%d\n", name, p[1].function->name, as_int(p[2].ival));
                break;
            case SHAPE_SYMBOL: std::fprintf(out, "%s\t%s\n", name, p[1].symbol->name); break;
        }
        // One word for the opcode plus its operands. The count in opcode_info must agree with the
        // words the code really holds, or every later line would decode operands as instructions.
        p += 1 + info.operands;
    }
}

void list_functions(std::FILE* out) {
    // Each entry is unlinked before it is written and freed last, since its function is still
    // needed for the name and the code. Only the entry is freed here, not the FunctionInfo.
    while (ListedFunction* entry = execute_state.listed_functions) {
        execute_state.listed_functions = entry->link;
        std::fprintf(out, "function %s\n", entry->function->name);
        list_code(entry->function->code, out);
        block_free(entry, listed_units);
    }
}

void listing_release() {
    // Takes the list apart as list_functions does, but writes nothing; on an empty list it does
    // nothing, so calling it after a full listing is harmless.
    while (ListedFunction* entry = execute_state.listed_functions) {
        execute_state.listed_functions = entry->link;
        block_free(entry, listed_units);
    }
}

#else  // The reduced build has no listing; execute_state.dump_requested is never set there.

void listing_release() {}

// Nothing is registered in this build, which is why listing_release has nothing to free.
void push_listed_function(FunctionInfo*) {}
void list_code(const Instruction*, std::FILE*) {}
void list_functions(std::FILE*) {}

#endif
