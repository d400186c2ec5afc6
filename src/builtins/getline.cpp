// getline in its forms, close, fflush and system.
//
// getline's forms arrive as a raw integer on top of the stack: InMain for the main input, InFile
// for "getline < file", InPipe for "command | getline". Below it lie the target's address and,
// for the redirected forms, the file name or command (the command below the target, the file
// name above it). The result replaces the lowest of these cells.
// Covered by tests/unit/getline_test.cpp and the e2e cases getline-*.t, command-*.t, system-*.t.
#include <cstddef>

#include "builtins/builtins.h"
#include "output/command.h"
#include "output/files.h"
#include "records/field.h"
#include "records/input.h"
#include "records/state.h"
#include "values/cell.h"
#include "values/diagnostics.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// Stores a record read by getline: text from outside the program, so a MaybeStrNum.
void store_record(Cell* target, const char* text, std::size_t len) {
    // Into $0 this is exactly a new record, and set_record can reuse $0's block.
    if (target == record_cell) {
        set_record(text, len);
        return;
    }
    Cell value;
    if (len > 0) {
        value.kind = Cell::MaybeStrNum;
        value.str = new_string_from(text, len);
    } else {
        value.kind = Cell::String;
        value.str = empty_string();
    }
    assign_maybe_field(target, &value);
    string_release(value.str);
}

SharedString* string_of(Cell* c) {
    if (c->kind < Cell::String) cell_to_string(c);
    return c->str;
}

// The next record of a redirected getline's stream into `target`: 1, 0 at its end, -1 when the
// file or command could not be opened. The cell `name` holds the file name or command until the
// stream is found (a run that ends there gives it back with the other operands), and is then
// given back and left Uninit: the read and the store may end the run too.
double read_redirected(Cell* name, int kind, Cell* target) {
    InputFile* in = file_find_input(string_of(name), kind);
    string_release(name->str);
    name->kind = Cell::Uninit;
    if (!in) return -1;
    std::size_t len;
    char* text = input_next_record(in, &len);
    if (!text) return 0;
    store_record(target, text, len);
    return 1;
}

}  // namespace

Cell* bi_getline(Cell* sp) {
    switch (entry_int(sp)) {
        case InMain: {
            Cell* target = sp[-1].cell;
            Cell* result = sp - 1;
            main_input_open();
            std::size_t len;
            char* text = main_input_next_record(&len);
            if (text) {
                Cell* nr = &values_state.builtin_cells[BV_NR];
                Cell* fnr = &values_state.builtin_cells[BV_FNR];
                if (nr->kind != Cell::Number || fnr->kind != Cell::Number) cell_pair_to_number(nr);
                nr->number += 1;
                fnr->number += 1;
                store_record(target, text, len);
            }
            result->kind = Cell::Number;
            result->number = text ? 1 : 0;
            return result;
        }
        case InFile: {
            Cell* target = sp[-2].cell;
            Cell* result = sp - 2;
            result->number = read_redirected(sp - 1, InFile, target);
            result->kind = Cell::Number;
            return result;
        }
        case InPipe: {
            Cell* target = sp[-1].cell;
            Cell* result = sp - 2;
            result->number = read_redirected(sp - 2, InPipe, target);
            result->kind = Cell::Number;
            return result;
        }
        default: report_internal_error("type in bi_getline");
    }
}

namespace {

// close(name), fflush(name): the name at sp becomes the status `act` gives for it.
Cell* status_for_name(Cell* sp, int (*act)(const SharedString*)) {
    SharedString* name = string_of(sp);
    int status = act(name);
    string_release(name);
    sp->kind = Cell::Number;
    sp->number = status;
    return sp;
}

}  // namespace

Cell* bi_close(Cell* sp) {
    return status_for_name(sp, file_close);
}

Cell* bi_fflush(Cell* sp) {
    if (entry_int(sp) == 0) {
        file_flush_all();
        sp->kind = Cell::Number;
        sp->number = 0;
        return sp;
    }
    return status_for_name(sp - 1, file_flush);
}

Cell* bi_system(Cell* sp) {
    SharedString* command = string_of(sp);
    int status = refuse_command(command) ? -1 : run_command(command->chars());
    string_release(command);
    sp->kind = Cell::Number;
    sp->number = status;
    return sp;
}
