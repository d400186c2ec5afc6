// The bottom layer's state: everything the allocator, the symbol table, the special variables,
// the messages, the end of the run and the blanks of texts change, in one object.
//
// Each part is written only by the file named at it; other layers read and write the special
// variables' cells and a few of the messages' members by name. The member initializers are the
// start-up state: one instance, values_state, is constant-initialized with them, and each part's
// reset gives back what the part owns and then assigns a fresh part, so that start and reset
// cannot disagree. Members are reached directly through the one global object: its address is
// a constant, so the allocator and the cells cost what separate globals cost.
//
// Each layer owns its state and gives a reset like values_reset; main/embed.h calls them from
// the top layer down, so that a layer's reset may still use the layers below it. This one comes
// last: the symbol table's variables and arrays, the special variables' cells, the messages'
// counts and places, the blanks of texts, the end of the run, and the allocator, whose chunks go
// back to the system.
// Covered by tests/reset/reset_test.cpp.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "values/cell.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/variables.h"

// The allocator (memory.cpp).
struct MemoryState {
    // Per size in units (1 to limits::alloc_small_sizes), the last block given back; each free
    // block holds the address of the next.
    void* free_lists[limits::alloc_small_sizes + 1] = {};
    // The rest of the chunk being carved.
    char* chunk_next = nullptr;
    std::size_t chunk_units_left = 0;

    // The reserve: areas that only the allocator uses. From the end of translation on
    // (block_reserve_advance) they serve, in order, as chunks before any chunk is taken from
    // the system, so that the run's first chunks cost no call of malloc. reserve_areas.def
    // lists them with their sizes and the reason for them; reserve_cursor is the index of the
    // next in memory.cpp's list of them.
#define RESERVE_AREA(name, units) alignas(8) unsigned char name[units * 8] = {};
#include "values/reserve_areas.def"
#undef RESERVE_AREA
    std::size_t reserve_cursor = 0;

    // The chunks taken from the system, so that a reset can give them back.
    void** system_chunks = nullptr;
    std::size_t system_chunk_count = 0;
    std::size_t system_chunk_room = 0;

    // The shared empty string (empty_string): its header and the terminating NUL after it. Its
    // count starts at 1, the reference nothing gives back, so it is never freed.
    struct EmptyString {
        SharedString head = {0, 1};
        char nul[8] = {};
    } empty;
};

// A chain entry of the symbol table (symbol_table.cpp).
struct SymbolEntry;

// The symbol table (symbol_table.cpp).
struct SymbolTableState {
    SymbolEntry* chains[limits::symbol_chains] = {};  // the hash chains, each from its head
    // The entries hide_symbol took out, most recent first, for restore_symbols.
    SymbolEntry* save_list = nullptr;
};

// The messages' state (diagnostics.cpp; the other members are written by start-up and the
// translator).
struct DiagnosticsState {
    const char* program_name = "vole";  // the prefix of every report
    unsigned compile_error_count = 0;   // the fifth ends the run
    // Set when the program mentions NR or FNR: run-time errors then show them.
    bool record_counters_used = false;
    // The translator's position, written by the scanner and read for messages.
    unsigned token_line = 0;
    const char* program_file_name = nullptr;  // null for a command-line program
    // Set while a report that ends the run is being written: a report made meanwhile (running
    // out of memory while the trailer is formatted) writes its message alone and ends the run.
    bool ending_report = false;
};

// The end of the run (exit.cpp; run.cpp sets execution_started).
struct RunPhaseState {
    // Set just before the compiled code starts to run: the reports tell by it a failure during
    // translation (a compile error) from one while the program runs.
    bool execution_started = false;
    void (*close_down)() = nullptr;         // what exit_program runs first; see set_close_down
    void (*run_end)(int status) = nullptr;  // ends the run in place of exit; see set_run_end
    // Set when exit_program has begun: an error found during the close-down ends the run at
    // once instead of starting the close-down again.
    bool ending = false;
};

// The blanks of the texts a program handles, one flag per byte (char_class.h).
struct BlankTable {
    bool is[256];
};
// The blanks of program text: tab, vertical tab, form feed, carriage return and space
// (char_class.h checks that they are the class CC_BLANK).
constexpr BlankTable blanks_of_program_text() {
    BlankTable t{};
    for (char c : {'\t', '\v', '\f', '\r', ' '}) t.is[static_cast<unsigned char>(c)] = true;
    return t;
}

struct ValuesState {
    MemoryState memory;
    SymbolTableState symbols;
    // The ten special variables not tied to records, in the order of BuiltinVar (variables.cpp).
    Cell builtin_cells[BV_COUNT] = {};
    // The CONVFMT cell of the field table, which sets it at start-up; null until then.
    Cell* convfmt_cell = nullptr;
    DiagnosticsState diagnostics;
    RunPhaseState run;
    // Set for the run by records (char_class.cpp: blanks_for_run, set_newline_blank).
    BlankTable text_blanks = blanks_of_program_text();
};

extern ValuesState values_state;

void values_reset();
