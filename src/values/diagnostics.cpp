// Report routines; see diagnostics.h.
#include "values/diagnostics.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "values/cell.h"
#include "values/checked.h"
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

namespace {

// An integral number of the trailer, written as print writes it.
void write_trailer_integer(double d) {
    char buf[int_text_room + 1];
    std::fputs(integer_c_text(buf, d), stderr);
}

// The trailer's texts come from what the cells hold, converted here without any report: a
// conversion that fails (an NR of "1e999", a CONVFMT the formatter refuses) would otherwise
// report again, and its report would write the trailer again.
void write_trailer_text(const Cell* c) {
    switch (c->kind) {
        case Cell::String:
        case Cell::StrNum:
        case Cell::MaybeStrNum: std::fputs(c->str->chars(), stderr); return;
        case Cell::Number: {
            if (d_prints_as_integer(c->number)) {
                write_trailer_integer(c->number);
                return;
            }
            SharedString* s = nullptr;
            if (values_state.convfmt_cell && cell_has_string(values_state.convfmt_cell))
                s = try_format_number(values_state.convfmt_cell->str->chars(), c->number);
            if (s) {
                std::fputs(s->chars(), stderr);
                string_release(s);
            } else {
                std::fprintf(stderr, "%.6g", c->number);
            }
            return;
        }
        default: return;
    }
}

double trailer_number(const Cell* c) {
    switch (c->kind) {
        case Cell::Number:
        case Cell::StrNum: return c->number;
        case Cell::String:
        case Cell::MaybeStrNum: {
            const char* end;
            bool overflow;  // an overflowing text shows as the infinity it converts to
            return text_to_number(c->str->chars(), &end, &overflow);
        }
        default: return 0;
    }
}

// FNR or NR after its label: an integer as its text, anything else (a fraction or a huge
// value assigned by the program) as "%g" writes it.
void write_trailer_counter(const char* label, double d) {
    std::fputs(label, stderr);
    if (d_prints_as_integer(d))
        write_trailer_integer(d);
    else
        std::fprintf(stderr, "%g", d);
}

}  // namespace

void print_input_position() {
    std::fprintf(stderr, "\tFILENAME=\"");
    write_trailer_text(&values_state.builtin_cells[BV_FILENAME]);
    std::fputc('"', stderr);
    if (values_state.diagnostics.record_counters_used) {
        write_trailer_counter(" FNR=", trailer_number(&values_state.builtin_cells[BV_FNR]));
        write_trailer_counter(" NR=", trailer_number(&values_state.builtin_cells[BV_NR]));
    }
    std::fputc('\n', stderr);
}

namespace {

// Begins a report that ends the run; false when another such report is already being written,
// which then gets no trailer: whatever went wrong while writing one must not write it again.
bool begin_ending_report() {
    if (values_state.diagnostics.ending_report) return false;
    values_state.diagnostics.ending_report = true;
    return true;
}

}  // namespace

void report_runtime_error(const char* fmt, ...) {
    bool outermost = begin_ending_report();
    std::fprintf(stderr, "%s: run time error: ", values_state.diagnostics.program_name);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    if (outermost) print_input_position();
    exit_program(1);
}

void report_limit_exceeded(const char* name, unsigned size) {
    report_message(0, "program limit exceeded: %s size=%u", name, size);
    exit_program(1);
}

void report_runtime_limit_exceeded(const char* name, unsigned size) {
    bool outermost = begin_ending_report();
    report_message(0, "program limit exceeded: %s size=%u", name, size);
    if (outermost) print_input_position();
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
