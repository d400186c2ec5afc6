// The symbol table; see symbol_table.h.
#include "values/symbol_table.h"

#include <cstring>

#include "values/array.h"
#include "values/cell.h"
#include "values/diagnostics.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/state.h"

// A chain entry. Entries taken out by hide_symbol are linked through the same field on the
// save list.
struct SymbolEntry {
    SymbolEntry* link;
    Symbol symbol;
    bool owns_name;  // the name is a copy made by find_symbol, given back at the reset
};

namespace {

constexpr std::size_t entry_units = bytes_to_units(sizeof(SymbolEntry));

SymbolEntry** chain_of(const char* name) {
    return &values_state.symbols.chains[symbol_hash(name) % limits::symbol_chains];
}

SymbolEntry* new_entry(const char* name, SymbolEntry** chain) {
    auto* e = static_cast<SymbolEntry*>(block_alloc(entry_units));
    e->symbol.name = name;
    e->symbol.kind = SK_NONE;
    e->symbol.param_index = 0;
    e->symbol.passed_bare = false;
    e->symbol.value.ptr = nullptr;
    e->owns_name = false;
    e->link = *chain;
    *chain = e;
    return e;
}

// Unlinks the first entry named `name` from `chain` and returns it (null when there is none).
SymbolEntry* unlink_entry(SymbolEntry** chain, const char* name) {
    for (SymbolEntry** p = chain; *p; p = &(*p)->link) {
        SymbolEntry* e = *p;
        if (std::strcmp(e->symbol.name, name) == 0) {
            *p = e->link;
            return e;
        }
    }
    return nullptr;
}

}  // namespace

Symbol* insert_symbol(const char* name) {
    return &new_entry(name, chain_of(name))->symbol;
}

Symbol* find_symbol(const char* name) {
    SymbolEntry** chain = chain_of(name);
    SymbolEntry* head = *chain;
    if (head && std::strcmp(head->symbol.name, name) == 0) return &head->symbol;
    if (head) {
        for (SymbolEntry* prev = head; prev->link; prev = prev->link) {
            SymbolEntry* e = prev->link;
            if (std::strcmp(e->symbol.name, name) == 0) {
                // Move to the front: names used again are then found at the first comparison.
                prev->link = e->link;
                e->link = *chain;
                *chain = e;
                return &e->symbol;
            }
        }
    }
    std::size_t len = std::strlen(name);
    auto* copy = static_cast<char*>(block_alloc(bytes_to_units(len + 1)));
    std::memcpy(copy, name, len + 1);
    SymbolEntry* e = new_entry(copy, chain);
    e->owns_name = true;
    return &e->symbol;
}

Symbol* hide_symbol(const char* name) {
    SymbolEntry** chain = chain_of(name);
    SymbolEntry* old = unlink_entry(chain, name);
    if (!old) report_internal_error("hide_symbol");
    old->link = values_state.symbols.save_list;
    values_state.symbols.save_list = old;
    return &new_entry(old->symbol.name, chain)->symbol;
}

void restore_symbols() {
    while (SymbolEntry* saved = values_state.symbols.save_list) {
        values_state.symbols.save_list = saved->link;
        SymbolEntry** chain = chain_of(saved->symbol.name);
        // The name text belongs to the saved entry; only the shadowing entry goes.
        if (SymbolEntry* shadow = unlink_entry(chain, saved->symbol.name))
            block_free(shadow, entry_units);
        saved->link = *chain;
        *chain = saved;
    }
}

const char* symbol_name_for(int kind, const void* value) {
    if (kind != SK_VARIABLE && kind != SK_FIELD && kind != SK_ARRAY) return "unknown";
    for (SymbolEntry* head : values_state.symbols.chains)
        for (SymbolEntry* e = head; e; e = e->link)
            if (e->symbol.kind == kind && e->symbol.value.ptr == value) return e->symbol.name;
    return "unknown";
}

void visit_symbols(void (*visit)(const Symbol* symbol)) {
    for (SymbolEntry* head : values_state.symbols.chains)
        for (SymbolEntry* e = head; e; e = e->link) visit(&e->symbol);
}

void symbol_table_reset() {
    restore_symbols();
    for (SymbolEntry* head : values_state.symbols.chains)
        for (SymbolEntry* e = head; e; e = e->link) {
            Symbol& s = e->symbol;
            if (s.kind == SK_VARIABLE && s.value.cell) {
                cell_release(s.value.cell);
                *s.value.cell = Cell{};
            } else if (s.kind == SK_ARRAY && s.value.array) {
                array_free(s.value.array);
            }
            // The allocator takes back its chunks later, but not a long name's own block.
            if (e->owns_name)
                block_free(const_cast<char*>(s.name), bytes_to_units(std::strlen(s.name) + 1));
        }
    values_state.symbols = SymbolTableState{};
}
