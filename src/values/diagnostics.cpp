// Report routines; see diagnostics.h.
#include "values/diagnostics.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "values/cell.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

void diagnostics_reset() {
    values_state.diagnostics = DiagnosticsState{};
}

namespace {

void vreport(int errnum, const char* fmt, va_list ap) {
    std::fprintf(stderr, "%s: ", values_state.diagnostics.program_name);
    std::vfprintf(stderr, fmt, ap);
    // strerror knows every error number the host can produce; negative and zero mean none.
    if (errnum > 0 && errnum < 4096) std::fprintf(stderr, " (%s)", std::strerror(errnum));
    std::fputc('\n', stderr);
}

}  // namespace

void report_message(int errnum, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vreport(errnum, fmt, ap);
    va_end(ap);
}

namespace {

void vreport_compile_error(ErrorPlace place, unsigned line, const char* fmt, va_list ap) {
    std::fprintf(stderr, "%s: ", values_state.diagnostics.program_name);
    if (place == ErrorPlace::FileAndLine && values_state.diagnostics.program_file_name)
        std::fprintf(stderr, "%s: ", values_state.diagnostics.program_file_name);
    if (place == ErrorPlace::BareLine)
        std::fprintf(stderr, "%u: ", line);
    else
        std::fprintf(stderr, "line %u: ", line);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
    if (++values_state.diagnostics.compile_error_count >=
        static_cast<unsigned>(limits::compile_error_limit))
        exit_program(1);
}

}  // namespace

void report_compile_error_at(ErrorPlace place, unsigned line, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vreport_compile_error(place, line, fmt, ap);
    va_end(ap);
}

void report_compile_error(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vreport_compile_error(ErrorPlace::FileAndLine, values_state.diagnostics.token_line, fmt, ap);
    va_end(ap);
}

void print_input_position() {
    Cell* filename = &values_state.builtin_cells[BV_FILENAME];
    if (filename->kind != Cell::String) cell_to_string(filename);
    std::fprintf(stderr, "\tFILENAME=\"%s\"", filename->str->chars());
    if (values_state.diagnostics.record_counters_used) {
        Cell* nr = &values_state.builtin_cells[BV_NR];
        Cell* fnr = &values_state.builtin_cells[BV_FNR];
        if (nr->kind != Cell::Number || fnr->kind != Cell::Number) cell_pair_to_number(nr);
        std::fprintf(stderr, " FNR=%g NR=%g", fnr->number, nr->number);
    }
    std::fputc('\n', stderr);
}

void report_runtime_error(const char* fmt, ...) {
    std::fprintf(stderr, "%s: run time error: ", values_state.diagnostics.program_name);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    print_input_position();
    exit_program(1);
}

void report_limit_exceeded(const char* name, unsigned size) {
    report_message(0, "program limit exceeded: %s size=%u", name, size);
    exit_program(1);
}

void report_runtime_limit_exceeded(const char* name, unsigned size) {
    report_message(0, "program limit exceeded: %s size=%u", name, size);
    print_input_position();
    exit_program(1);
}

void report_internal_error(const char* text) {
    report_message(0, "bozo: %s", text);
    exit_program(1);
}

void report_fatal_at_once(int errnum, const char* text) {
    report_message(errnum, "%s", text);
    exit_at_once(1);
}
