// The seams between start-up and the subsystems; see run.h.
#include "main/run.h"

#include <cstdio>
#include <cstdlib>

#include "main/startup.h"
#include "main/variables.h"
#include "records/field.h"

void startup_before_options() { init_builtin_cells(); }


void build_argv(int, char**) {}

void translate_and_run(char*) { exit_program(0); }

void set_binmode(int flags) {
    // Through the field rules, so that the record separator is derived again.
    Cell rs;
    rs.kind = Cell::String;
    rs.str = new_string(flags & 1 ? "\r\n" : "\n");
    assign_field(rs_cell, &rs);
    string_release(rs.str);
    Cell* ors = &builtin_cells[BV_ORS];
    cell_release(ors);
    ors->kind = Cell::String;
    ors->str = new_string(flags & 2 ? "\r\n" : "\n");
    Cell* bm = &builtin_cells[BV_BINMODE];
    cell_release(bm);
    bm->kind = Cell::Number;
    bm->number = flags;
}
