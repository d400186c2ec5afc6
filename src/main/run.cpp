// The seams between start-up and the subsystems; see run.h.
#include "main/run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "builtins/math.h"
#include "execute/interp.h"
#include "main/parallel.h"
#include "main/startup.h"
#include "main/state.h"
#include "output/files.h"
#include "records/field.h"
#include "translate/code.h"
#include "translate/parse.h"
#include "translate/scanner.h"
#include "translate/symbols.h"
#include "values/array.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/state.h"
#include "values/variables.h"

// A standard descriptor left closed by whoever started vole would be taken by the first file
// vole opens: standard output would be written into the program's output file, messages into
// another, and the main input would read a file that getline opened. Each one that is not open
// is filled with one end of a pipe, the end that works the other way round: standard input
// gets a write end, standard output and error a read end. Using them then fails as it would on
// the closed descriptor, with "Bad file descriptor": a print to standard output is a write
// error (status 1), reading standard input a read error, and commands inherit the same. The
// null device would not do: writes to it succeed, so output would vanish without a word, and
// reading it gives an empty input instead of an error. A pipe needs no file system either.
void fill_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int ends[2];
        if (::pipe(ends) != 0) {
            report_message(errno, "cannot fill closed descriptor %d", fd);
            exit_at_once(1);
        }
        int keep = fd == 0 ? ends[1] : ends[0];
        int drop = fd == 0 ? ends[0] : ends[1];
        if (keep != fd) {
            ::dup2(keep, fd);  // also closes `drop` when the pipe put it at fd
            ::close(keep);
        }
        if (drop != fd) ::close(drop);
    }
}

void startup_before_options() {
    create_builtin_variables();
    enter_builtins();
    enter_keywords();
    init_fields();
    // ARGV is an array from the start, as ENVIRON is: a -v assignment to it is then refused as
    // the same assignment among the operands is, instead of making a variable that the array
    // made after the options would hide.
    Symbol* argv = insert_symbol("ARGV");
    argv->kind = SK_ARRAY;
    argv->value.array = array_new();
}

void build_argv(int count, char** operands) {
    Symbol* argv = find_symbol("ARGV");
    Cell key;
    key.kind = Cell::Number;
    key.number = 0;
    Cell* element = array_find(argv->value.array, &key, 1);
    element->kind = Cell::String;
    element->str = new_string(values_state.diagnostics.program_name);
    for (int i = 0; i < count; ++i) {
        key.number = i + 1;
        element = array_find(argv->value.array, &key, 1);
        element->kind = Cell::MaybeStrNum;
        element->str = new_string(operands[i]);
    }
    Cell* argc = &values_state.builtin_cells[BV_ARGC];
    cell_release(argc);
    argc->kind = Cell::Number;
    argc->number = count + 1;
}

void translate_and_run() {
    create_main_block();
    install_fpe_handler();
    file_table_init();
    if (parse_program() != 0 || values_state.diagnostics.compile_error_count != 0) exit_program(1);
    scanner_close();
    finish_blocks();
    prepare_parallel_run();
    if (startup_state.accept_program && !startup_state.accept_program()) exit_program(0);
    values_state.run.execution_started = true;
    execute(program.begin_block.start ? program.begin_block.start : program.main_block.start,
            eval_stack_empty(), nullptr);
    exit_program(0);
}

void set_binmode(int flags) {
    // Through the field rules, so that the record separator is derived again.
    Cell rs;
    rs.kind = Cell::String;
    rs.str = new_string(flags & 1 ? "\r\n" : "\n");
    assign_field(rs_cell, &rs);
    string_release(rs.str);
    Cell* ors = &values_state.builtin_cells[BV_ORS];
    cell_release(ors);
    ors->kind = Cell::String;
    ors->str = new_string(flags & 2 ? "\r\n" : "\n");
    Cell* bm = &values_state.builtin_cells[BV_BINMODE];
    cell_release(bm);
    bm->kind = Cell::Number;
    bm->number = flags;
}
