// Start-up order, the command line and the version report; see startup.h.
#include "execute/state.h"
#include "main/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "execute/listing.h"
#include "execute/program.h"
#include "main/run.h"
#include "main/state.h"
#include "output/files.h"
#include "output/print.h"
#include "records/field.h"
#include "records/input.h"
#include "records/state.h"
#include "translate/scanner.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

// The version is project(VERSION ...) in CMakeLists.txt, which the package name also uses.
#ifndef VOLE_VERSION
#error "VOLE_VERSION is defined by the build from project(VERSION ...) in CMakeLists.txt"
#endif

// Takes vole from its raw argument vector to a running program. vole_main prepares the
// descriptors, the close-down and the built-in names, then walks the options, each of which
// changes the state of the layer it belongs to. What follows the options is split into program
// text and operands before translation begins. A bad command line ends in usage_error, with status
// 1, and neither it nor print_version returns to its caller.
StartupState startup_state;

namespace {

const char* const usage_line =
    "usage: vole [-F fs] [-v var=value] [-W option] {'program' | -f progfile ...} [file | "
    "var=value] ...\n";

[[noreturn]] void usage_error(const char* fmt, const char* arg) {
    report_message(0, fmt, arg);
    exit_program(1);
}

// No program at all: the message, then how a command line looks.
[[noreturn]] void no_program() {
    report_message(0, "%s", "no program");
    std::fputs(usage_line, stderr);
    exit_program(1);
}

// --help and -h: what a user needs to start, on standard output; the close-down reports a
// failed write.
[[noreturn]] void print_help() {
    std::fputs(usage_line, stdout);
    std::fputs(
        "\n"
        "  -f progfile    read the program from a file (may be repeated; - is standard input)\n"
        "  -v var=value   assign before the program starts\n"
        "  -F fs          the field separator\n"
        "  -W version     the version and the compiled limits (also --version)\n"
        "  -W dump        list the compiled code on standard error, then run\n"
        "  -W sprintf=N   a sprintf buffer of N bytes\n"
        "  -W binmode=N   binary mode: 1 input, 2 output, 3 both\n"
        "  -W posix_space a newline is not a blank when fields are split on blanks\n"
        "  -W jobs=N      run the main rules in N workers when that is exact (0, auto: one\n"
        "                 per CPU)\n"
        "  -W chunk=BYTES the size of the pieces of input the workers take\n"
        "  --             the end of the options\n"
        "  -h, --help     this text\n"
        "\n"
        "The manual: man vole.\n",
        stdout);
    exit_program(0);
}

// The number after the first "=" of a -W value, read as atoi does; no "=" gives 0.
long number_after_equals(const char* value) {
    const char* eq = std::strchr(value, '=');
    return eq ? std::strtol(eq + 1, nullptr, 10) : 0;
}

// -W jobs=N: N workers; 0, "auto" or no number: one per online CPU (-1 until the main rules
// start, so that a run that never reads input never asks how many there are).
void set_jobs(const char* value) {
    const char* eq = std::strchr(value, '=');
    long n = eq && std::strcmp(eq + 1, "auto") != 0 ? std::strtol(eq + 1, nullptr, 10) : 0;
    startup_state.jobs = n <= 0 ? -1 : static_cast<int>(n > 1024 ? 1024 : n);
    // The plan names the source line of the reason a program runs serially.
    program.record_lines = startup_state.jobs != 1;
}

// Limits a number to the 16-bit range, so 40000 gives 32767 and -40000 gives -32768.
int clamp_to_int(long n) {
    return n < -32768 ? -32768 : n > 32767 ? 32767 : static_cast<int>(n);
}

void act_on_w_option(char* value) {
    if (value[0] >= 'a' && value[0] <= 'z') value[0] = static_cast<char>(value[0] - 'a' + 'A');
    switch (value[0]) {
        case 'V': print_version();
        case 'D':
            if (limits::has_code_listing)
                execute_state.dump_requested = true;
            else
                report_message(0, "-W dump option unavailable in small model");
            break;
        case 'S': {
            long n = number_after_equals(value);
            if (n > static_cast<long>(limits::sprintf_buffer))
                set_sprintf_buffer_size(static_cast<std::size_t>(n));
            break;
        }
        case 'B': set_binmode(clamp_to_int(number_after_equals(value))); break;
        case 'P': records_state.strict_blanks = true; break;
        case 'J': set_jobs(value); break;
        case 'C': {
            long n = number_after_equals(value);
            startup_state.chunk = n > 0 ? static_cast<std::size_t>(n) : 0;
            break;
        }
        default: report_message(0, "vacuous option: -W %s", value); break;
    }
}

}  // namespace

void startup_reset() {
    startup_state = StartupState{};
}

void print_version() {
    std::printf("vole %s%s Feb 1992, %s\n\n", VOLE_VERSION, limits::build_tag,
                "a pattern-scanning language interpreter");
    // Cleared so that a failed flush reports its own reason. Flushing here also puts the version
    // line ahead of the limits when both streams go to one place.
    errno = 0;
    if (std::fflush(stdout) != 0) output_write_failed(stdout, errno);
    std::fprintf(stderr, "compiled limits:\n");
    std::fprintf(stderr, "%-14s%10u\n", "largest field",
                 static_cast<unsigned>(limits::largest_field));
    std::fprintf(stderr, "%-14s%10u\n", "sprintf buffer",
                 static_cast<unsigned>(limits::sprintf_buffer));
    exit_program(0);  // the close-down finds a failed write to standard error
}

int vole_main(int argc, char** argv) {
    fill_standard_descriptors();
    catch_broken_pipes();
    set_close_down(close_down);
    values_state.diagnostics.program_name = "vole";
    startup_before_options();
    if (const char* bm = std::getenv("VOLEBINMODE"))
        set_binmode(clamp_to_int(std::strtol(bm, nullptr, 10)));

    int i = 1;
    while (i < argc && argv[i][0] == '-') {
        char* arg = argv[i];
        if (arg[1] == 0) {
            if (startup_state.program_file_list.empty()) no_program();
            break;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) print_help();
        if (std::strcmp(arg, "--version") == 0) print_version();
        char letter = arg[1];
        char* value;
        int next;
        if (arg[2] != 0) {
            value = arg + 2;
            next = i + 1;
        } else if (letter == '-') {
            value = nullptr;
            next = i + 1;
        } else if (i + 1 < argc) {
            value = argv[i + 1];
            next = i + 2;
        } else {
            if (std::strchr("WFvf", letter)) usage_error("option %s lacks argument", arg);
            usage_error("not an option: %s", arg);
        }
        if (letter == '-') {
            if (arg[2] != 0) usage_error("not an option: %s", arg);
            i = i + 1;
            break;
        }
        switch (letter) {
            case 'f': startup_state.program_file_list.push_back(value); break;
            case 'v':
                if (!command_line_assign(value)) usage_error("improper assignment: -v %s", value);
                break;
            case 'F': set_field_separator_option(value); break;
            case 'W': act_on_w_option(value); break;
            default: usage_error("not an option: %s", arg);
        }
        i = next;
    }

    char* program_text = nullptr;
    int first_operand;
    if (!startup_state.program_file_list.empty()) {
        first_operand = i;
    } else {
        if (i >= argc) no_program();
        // The text exactly as the shell passed it: an apostrophe in a string or a regex is
        // one.
        program_text = argv[i];
        first_operand = i + 1;
    }
    translation.program_files = startup_state.program_file_list.data();
    translation.program_file_count = startup_state.program_file_list.size();
    build_argv(argc - first_operand, argv + first_operand);
    scanner_start(program_text);
    translate_and_run();
    return 0;
}
