// Running fuzzed command lines in this process; see harness.h.
//
// Standard input, output and error of a run are anonymous memory files (memfd): nothing is
// created in the file system, and what the run wrote is read back from them. The sanitizers
// keep reporting to the original standard error.
//
// Keeping a program inside the process: before it runs, its compiled code is read for what
// could reach beyond it, and such a program is not run at all (Mode::Sandboxed): system(),
// getline from a file or a command, print and printf with a redirection, and any use of ARGV
// or ARGC (which could make the main input a file). What remains reads only standard input
// and writes only standard output and error. A scan of the code, not of the text, cannot be
// fooled by the scanner's context rules ("a > b" is a comparison or a redirection by where it
// stands).
#include "harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define VOLE_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLE_FUZZ_ASAN 1
#endif
#endif
#ifndef VOLE_FUZZ_ASAN
#include <malloc.h>
#endif

#include "builtins/builtins.h"
#include "execute/instruction.h"
#include "execute/program.h"
#include "execute/state.h"
#include "main/embed.h"
#include "main/run.h"
#include "output/files.h"
#include "output/print.h"
#include "values/exit.h"
#include "values/state.h"
#include "values/symbol_table.h"
#include "values/variables.h"

#ifdef VOLE_FUZZ_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_set_report_fd(void* fd);
#endif

namespace fuzz {

namespace {

// The bounds of one run. A step is a jump or a call; the limits on output and memory are
// looked at every 256 steps, so one step can still make a text of twice the memory bound.
constexpr long kStepBudget = 200000;
constexpr off_t kOutputBound = 1 << 20;
constexpr std::size_t kMemoryBound = std::size_t{256} << 20;

struct Streams {
    int saved[3] = {-1, -1, -1};  // the process's own 0, 1, 2
    int files[3] = {-1, -1, -1};  // the memory files standing in for them
};

Streams& streams() {
    static Streams s = [] {
        Streams made;
        for (int fd = 0; fd < 3; ++fd) {
            made.saved[fd] = ::dup(fd);
            made.files[fd] = ::memfd_create("vole-fuzz", 0);
            if (made.files[fd] < 0) {
                std::perror("memfd_create");
                std::abort();
            }
        }
#ifdef VOLE_FUZZ_ASAN
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(made.saved[2])));
#endif
        return made;
    }();
    return s;
}

std::string read_back(int fd) {
    std::string text;
    off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0) return text;
    text.resize(static_cast<std::size_t>(size));
    ssize_t got = ::pread(fd, &text[0], text.size(), 0);
    text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return text;
}

void empty(int fd) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        std::perror("ftruncate");
        std::abort();
    }
}

std::size_t memory_in_use() {
#ifdef VOLE_FUZZ_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

long steps_left = 0;
bool ended_by_budget = false;

void count_step() {
    --steps_left;
    if (steps_left % 256 != 0 && steps_left > 0) return;
    if (steps_left <= 0 || ::lseek(1, 0, SEEK_CUR) > kOutputBound ||
        memory_in_use() > kMemoryBound) {
        ended_by_budget = true;
        execute_state.step_hook = nullptr;
        exit_program(0);
    }
}

// ---- the sandbox check ----

bool refused_found = false;
const AssocArray* argv_array = nullptr;

bool refuses(const Instruction* code, std::size_t words) {
    const Cell* argc_cell = &values_state.builtin_cells[BV_ARGC];
    const Instruction* last_pushint = nullptr;
    for (std::size_t i = 0; i < words;) {
        intptr_t op = code[i].op;
        if (op < 0 || op >= opcode_count) return true;  // not code as the scan knows it
        const OpcodeInfo& info = opcode_info[op];
        const Instruction* operand = code + i + 1;
        if (i + info.operands >= words) return true;  // operands past the end: not code
        switch (info.shape) {
            case SHAPE_VAR:
                if (operand->cell == argc_cell) return true;
                break;
            case SHAPE_ARRAY:
                if (argv_array && operand->array == argv_array) return true;
                break;
            case SHAPE_ROUTINE: {
                BuiltinRoutine r = operand->routine;
                intptr_t kind = last_pushint ? last_pushint[1].ival : 0;
                if (r == bi_system) return true;
                if (r == bi_getline && (kind == InPipe || kind == InFile)) return true;
                if ((r == bi_print || r == bi_printf) && kind < 0) return true;
                break;
            }
            default: break;
        }
        last_pushint = op == OP_pushint ? code + i : nullptr;
        i += 1 + info.operands;
    }
    return false;
}

bool refuses(const CodeBlock& block) {
    return block.start &&
           refuses(block.start, static_cast<std::size_t>(block.position - block.start));
}

void look_at_symbol(const Symbol* s) {
    if (s->kind == SK_FUNCTION && s->value.function && s->value.function->code &&
        refuses(s->value.function->code, s->value.function->code_words))
        refused_found = true;
}

bool accept_sandboxed() {
    const Symbol* argv = find_symbol("ARGV");
    argv_array = argv && argv->kind == SK_ARRAY ? argv->value.array : nullptr;
    refused_found =
        refuses(program.begin_block) || refuses(program.main_block) || refuses(program.end_block);
    if (!refused_found) visit_symbols(look_at_symbol);
    return !refused_found;
}

bool accept_none() {
    return false;
}

}  // namespace

namespace {

void begin_capture(const std::string& input) {
    Streams& s = streams();
    for (int fd : s.files) empty(fd);
    if (!input.empty() &&
        ::pwrite(s.files[0], input.data(), input.size(), 0) != static_cast<ssize_t>(input.size())) {
        std::perror("pwrite");
        std::abort();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd = 0; fd < 3; ++fd) ::dup2(s.files[fd], fd);
    steps_left = kStepBudget;
    ended_by_budget = false;
    refused_found = false;
    execute_state.step_hook = count_step;
}

void end_capture(RunResult* r) {
    Streams& s = streams();
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd = 0; fd < 3; ++fd) ::dup2(s.saved[fd], fd);
    r->refused = refused_found;
    r->over_budget = ended_by_budget;
    reset_all();
    r->out = read_back(s.files[1]);
    r->err = read_back(s.files[2]);
    // VOLE_FUZZ_VERBOSE=1 shows every run, for looking into an input by hand.
    static const bool verbose = std::getenv("VOLE_FUZZ_VERBOSE") != nullptr;
    if (verbose) {
        std::string text = "status " + std::to_string(r->status) +
                           (r->refused ? " (refused)" : "") +
                           (r->over_budget ? " (over budget)" : "") + "\nstdout " + quoted(r->out) +
                           "\nstderr " + quoted(r->err) + "\n";
        ssize_t ignored = ::write(s.saved[2], text.data(), text.size());
        (void)ignored;
    }
}

struct CallEnded {
    int status;
};
[[noreturn]] void end_call(int status) {
    throw CallEnded{status};
}

}  // namespace

RunResult run(const std::vector<std::string>& args, const std::string& input, Mode mode) {
    std::vector<std::vector<char>> storage;
    storage.push_back({'v', 'o', 'l', 'e', 0});
    for (const std::string& a : args) {
        storage.emplace_back(a.begin(), a.end());
        storage.back().push_back(0);
    }
    std::vector<char*> argv;
    for (auto& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    begin_capture(input);
    RunResult r;
    r.status = vole_run_checked(static_cast<int>(argv.size() - 1), argv.data(),
                                mode == Mode::TranslateOnly ? accept_none : accept_sandboxed);
    end_capture(&r);
    return r;
}

RunResult call(void (*body)(void* context), void* context) {
    begin_capture("");
    RunResult r;
    set_run_end(end_call);
    try {
        startup_before_options();
        body(context);
        r.status = 0;
    } catch (const CallEnded& ended) {
        r.status = ended.status;
    }
    set_run_end(nullptr);
    end_capture(&r);
    return r;
}

std::string quoted(const std::string& bytes) {
    std::string q = "\"";
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            q += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            q += buf;
        }
    }
    return q + "\"";
}

void fail(const std::string& what, const std::string& detail) {
    Streams& s = streams();
    std::string text = "fuzz harness: " + what + "\n" + detail + "\n";
    ssize_t ignored = ::write(s.saved[2], text.data(), text.size());
    (void)ignored;
    std::abort();
}

void check_orderly(const RunResult& r, const std::string& detail) {
    if (r.status == 1 && r.err.compare(0, 6, "vole: ") != 0 &&
        r.err.find("\nvole: ") == std::string::npos)
        fail("status 1 without a message of vole's own", detail + "\nstderr: " + quoted(r.err));
}

std::vector<std::string> split_input(const uint8_t* data, std::size_t size, char separator,
                                     std::size_t count) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == separator && pieces.size() < count)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

}  // namespace fuzz
