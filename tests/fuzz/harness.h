// What the fuzzing harnesses share: a whole vole command line run in this process, with a
// standard input of the harness's choosing and what the run writes captured, within bounds
// of steps, memory and output; and the check that keeps a fuzzed program inside the process.
//
// Each harness defines LLVMFuzzerTestOneInput; libFuzzer calls it (the clang build), or
// replay.cpp does with every file of a corpus directory (every build). Between two inputs
// every layer is reset (main/embed.h), so whatever one input leaves behind shows in the next
// one or in the leak checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct RunResult {
    int status = 0;
    std::string out;           // standard output
    std::string err;           // standard error
    bool refused = false;      // the program would reach files or commands: it did not run
    bool over_budget = false;  // ended by the harness: too many steps, too much output or memory
};

enum class Mode {
    TranslateOnly,  // translate the program, never run it
    Sandboxed,      // run it unless it could open a file, run a command or change ARGV
};

// Runs vole with `args` (the program's name is put in front) on `input` as standard input.
// The run ends by itself, by an error, or by the harness once it has taken too many steps
// (jumps and calls), written too much or holds too much memory. Every layer is reset
// afterwards.
RunResult run(const std::vector<std::string>& args, const std::string& input, Mode mode);

// Runs `body` as a run of its own, for harnesses that call a layer directly: the start-up
// steps before the options are done first (built-in variables, names, fields), the standard
// streams are captured as for run(), and an end of the run inside `body` (an error report)
// gives its status. Every layer is reset afterwards.
RunResult call(void (*body)(void* context), void* context);

// The harness found a fault: prints `what` and the case to the original standard error, then
// aborts, which libFuzzer and the replay driver report as a crash.
[[noreturn]] void fail(const std::string& what, const std::string& detail);

// A run that ended with an error says so: status 1 comes with a message of vole's own.
void check_orderly(const RunResult& r, const std::string& detail);

// Bytes as a readable C string literal, for failure messages.
std::string quoted(const std::string& bytes);

// The fuzzer's bytes cut at every `separator` byte, at most `count` pieces (the last takes the
// rest, separators included).
std::vector<std::string> split_input(const uint8_t* data, std::size_t size, char separator,
                                     std::size_t count);

}  // namespace fuzz
