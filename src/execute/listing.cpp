// The code listing; see listing.h.
#include "execute/listing.h"

#include <cstdint>

#include "builtins/builtins.h"
#include "execute/program.h"
#include "output/print.h"
#include "records/field.h"
#include "records/split.h"
#include "regex/cache.h"
#include "values/cell.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/symbol_table.h"

bool dump_requested = false;

#ifndef VOLE_SMALL

namespace {

struct ListedFunction {
    ListedFunction* link;
    FunctionInfo* function;
};
constexpr std::size_t listed_units = bytes_to_units(sizeof(ListedFunction));

ListedFunction* listed_functions;

// The opcodes that are listed by their name alone.
bool listed_by_name(intptr_t op) {
    switch (op) {
        case OP_fe_pusha:
        case OP_fe_pushi:
        case OP_nf_pushi:
        case OP_stop:
        case OP_pop:
        case OP_dup:
        case OP_add:
        case OP_sub:
        case OP_mul:
        case OP_div:
        case OP_mod:
        case OP_pow:
        case OP_not:
        case OP_test:
        case OP_a_test:
        case OP_a_del:
        case OP_a_cat:
        case OP_uminus:
        case OP_uplus:
        case OP_assign:
        case OP_add_asg:
        case OP_sub_asg:
        case OP_mul_asg:
        case OP_div_asg:
        case OP_mod_asg:
        case OP_pow_asg:
        case OP_f_assign:
        case OP_f_add_asg:
        case OP_f_sub_asg:
        case OP_f_mul_asg:
        case OP_f_div_asg:
        case OP_f_mod_asg:
        case OP_f_pow_asg:
        case OP_cat:
        case OP_post_inc:
        case OP_post_dec:
        case OP_pre_inc:
        case OP_pre_dec:
        case OP_f_post_inc:
        case OP_f_post_dec:
        case OP_f_pre_inc:
        case OP_f_pre_dec:
        case OP_eq:
        case OP_neq:
        case OP_lt:
        case OP_lte:
        case OP_gt:
        case OP_gte:
        case OP_match2:
        case OP_exit:
        case OP_exit0:
        case OP_next:
        case OP_ret:
        case OP_ret0:
        case OP_ol_gl:
        case OP_ol_gl_nr:
        case OP_omain:
        case OP_jmain: return true;
        default: return false;
    }
}

const char* text_or_empty(const SharedString* s) {
    return s ? s->chars() : "";
}

unsigned long machine_number(const void* machine) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(machine));
}

bool is_field_variable(const Cell* c) {
    return c == nf_cell || c == rs_cell || c == fs_cell || c == convfmt_field_cell ||
           c == ofmt_cell;
}

const char* routine_name(BuiltinRoutine routine) {
    for (int i = 0; i < builtin_count; ++i)
        if (builtin_table[i].routine == routine) return builtin_table[i].name;
    struct Special {
        BuiltinRoutine routine;
        const char* name;
    };
    static const Special specials[] = {
        {bi_split, "split"}, {bi_match, "match"}, {bi_getline, "getline"},
        {bi_sub, "sub"},     {bi_gsub, "gsub"},
    };
    for (const Special& s : specials)
        if (s.routine == routine) return s.name;
    return "unknown builtin";
}

void list_constant(const Cell* c, std::FILE* out) {
    switch (c->kind) {
        case Cell::Regex:
            std::fprintf(out, "pushc\t0x%lx\t/%s/\n", machine_number(c->ptr),
                         text_or_empty(regex_source(static_cast<const ReMachine*>(c->ptr))));
            break;
        case Cell::SpaceSplit: std::fprintf(out, "pushc\tspace split\n"); break;
        case Cell::NullSplit: std::fprintf(out, "pushc\tnull split\n"); break;
        case Cell::Repl:
            std::fprintf(out, "pushc\trepl\t%s\n", text_or_empty(replacement_source(c)));
            break;
        case Cell::ReplVector:
            std::fprintf(out, "pushc\treplv\t%s\n", text_or_empty(replacement_source(c)));
            break;
        default: std::fprintf(out, "pushc\tWEIRD\n"); break;
    }
}

void list_value_push(const Cell* c, std::FILE* out) {
    if (c == record_cell)
        std::fprintf(out, "pushi\t$0\n");
    else if (c == &fs_shadow)
        std::fprintf(out, "pushi\t@fs_shadow\n");
    else if (c == rs_cell || c == fs_cell || c == convfmt_field_cell || c == ofmt_cell)
        std::fprintf(out, "pushi\t%s\n", program_name_of(SK_FIELD, c));
    else
        std::fprintf(out, "pushi\t%s\n", program_name_of(SK_VARIABLE, c));
}

int as_int(intptr_t v) {
    return static_cast<int>(v);
}

}  // namespace

void push_listed_function(FunctionInfo* function) {
    auto* entry = static_cast<ListedFunction*>(block_alloc(listed_units));
    entry->function = function;
    entry->link = listed_functions;
    listed_functions = entry;
}

void list_code(const Instruction* code, std::FILE* out) {
    const Instruction* p = code;
    while (p->op != OP_halt) {
        const int at = as_int(p - code);
        const intptr_t op = p->op;
        // A jump's target: the index of its operand word plus the distance it holds.
        auto target = [&](int word) { return at + word + as_int(p[word].ival); };
        std::fprintf(out, "%03d ", at);
        int words = 1;
        switch (op) {
            case OP_f_pusha:
                if (is_field_variable(p[1].cell))
                    std::fprintf(out, "f_pusha\t%s\n", program_name_of(SK_FIELD, p[1].cell));
                else
                    std::fprintf(out, "f_pusha\t$%d\n", field_index_of(p[1].cell));
                words = 2;
                break;
            case OP_f_pushi:
                std::fprintf(out, "f_pushi\t$%d\n", as_int(p[2].ival));
                words = 3;
                break;
            case OP_pushc:
                list_constant(p[1].cell, out);
                words = 2;
                break;
            case OP_pushd:
                std::fprintf(out, "pushd\t%.6g\n", *p[1].dbl);
                words = 2;
                break;
            case OP_pushs:
                std::fprintf(out, "pushs\t\"%s\"\n", p[1].str->chars());
                words = 2;
                break;
            case OP_pushint:
                std::fprintf(out, "pushint\t%d\n", as_int(p[1].ival));
                words = 2;
                break;
            case OP_pusha:
                std::fprintf(out, "pusha\t%s\n", program_name_of(SK_VARIABLE, p[1].cell));
                words = 2;
                break;
            case OP_pushi:
                list_value_push(p[1].cell, out);
                words = 2;
                break;
            case OP_l_pusha:
            case OP_l_pushi:
            case OP_lae_pusha:
            case OP_lae_pushi:
            case OP_la_pusha:
                std::fprintf(out, "%s\t%d\n", opcode_info[op].name, as_int(p[1].ival));
                words = 2;
                break;
            case OP_ae_pusha:
            case OP_ae_pushi:
            case OP_a_pusha:
                std::fprintf(out, "%s\t%s\n", opcode_info[op].name,
                             program_name_of(SK_ARRAY, p[1].array));
                words = 2;
                break;
            case OP_aloop:
                std::fprintf(out, "aloop\t%03d\n", target(1));
                words = 3;
                break;
            case OP_s_aloop:
                std::fprintf(out, "s_aloop\t%03d\n", target(1));
                words = 2;
                break;
            case OP_a_cat:
                std::fprintf(out, "%s\n", opcode_info[op].name);
                words = 2;
                break;
            case OP_builtin:
                std::fprintf(out, "%s\n", routine_name(p[1].routine));
                words = 2;
                break;
            case OP_print:
                std::fprintf(out, "%s\n", p[1].routine == bi_printf ? "printf" : "print");
                words = 2;
                break;
            case OP_jmp:
            case OP_jnz:
            case OP_jz:
                std::fprintf(out, "%s\t\t%03d\n", opcode_info[op].name, target(1));
                words = 2;
                break;
            case OP_match0:
            case OP_match1:
                std::fprintf(out, "match%d\t0x%lx\t/%s/\n", op == OP_match1 ? 1 : 0,
                             machine_number(p[1].re), text_or_empty(regex_source(p[1].re)));
                words = 2;
                break;
            case OP_range: {
                // The three distances count from the state word.
                const int state = at + 1;
                std::fprintf(out, "range\t%03d %03d %03d\n", state + as_int(p[2].ival),
                             state + as_int(p[3].ival), state + as_int(p[4].ival));
                words = 5;
                break;
            }
            case OP_call:
                std::fprintf(out, "call\t%s\t%d\n", p[1].function->name, as_int(p[2].ival));
                words = 3;
                break;
            default:
                if (listed_by_name(op)) {
                    std::fprintf(out, "%s\n", opcode_info[op].name);
                    words = 1 + opcode_info[op].operands;
                } else {
                    std::fprintf(out, "bad instruction\n");
                }
                break;
        }
        p += words;
    }
}

void list_functions(std::FILE* out) {
    while (ListedFunction* entry = listed_functions) {
        listed_functions = entry->link;
        std::fprintf(out, "function %s\n", entry->function->name);
        list_code(entry->function->code, out);
        block_free(entry, listed_units);
    }
}

void listing_reset() {
    while (ListedFunction* entry = listed_functions) {
        listed_functions = entry->link;
        block_free(entry, listed_units);
    }
    dump_requested = false;
}

#else  // The reduced build has no listing; dump_requested is never set there.

void listing_reset() {
    dump_requested = false;
}

void push_listed_function(FunctionInfo*) {}
void list_code(const Instruction*, std::FILE*) {}
void list_functions(std::FILE*) {}

#endif
