// Harness: program text and its input through translation and execution.
//
// The bytes up to the first zero byte are the program, the rest its standard input (a program
// from the command line cannot hold a zero byte anyway). A program that could open a file, run
// a command or change ARGV is not run (harness.cpp); every other runs within the harness's
// bounds of steps, output and memory. Each input runs twice, with every layer reset after
// each run: both runs must end alike and print the same, or the first one left something
// behind. An error is an orderly end: status 1 with vole's own message. A third run asks for
// workers and pieces of a few bytes (-W jobs, -W chunk): whether the program then runs in
// parallel or serially, it must end and print exactly as the first run.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> parts = fuzz::split_input(data, size, '\0', 2);
    const std::string& program = parts[0];
    std::string input = parts.size() > 1 ? parts[1] : "";
    std::string detail = "program: " + fuzz::quoted(program) + "\ninput: " + fuzz::quoted(input);
    fuzz::RunResult first = fuzz::run({"--", program}, input, fuzz::Mode::Sandboxed);
    fuzz::check_orderly(first, detail);
    if (first.refused || first.over_budget) return 0;
    // The seed of srand() without an argument is the clock, which may move between the runs.
    if (program.find("srand") != std::string::npos) return 0;
    fuzz::RunResult second = fuzz::run({"--", program}, input, fuzz::Mode::Sandboxed);
    if (second.over_budget) return 0;
    if (second.status != first.status || second.out != first.out || second.err != first.err)
        fuzz::fail("a second run of the same program differs from the first",
                   detail + "\nfirst:  " + std::to_string(first.status) + " " +
                       fuzz::quoted(first.out) + " " + fuzz::quoted(first.err) +
                       "\nsecond: " + std::to_string(second.status) + " " +
                       fuzz::quoted(second.out) + " " + fuzz::quoted(second.err));
    fuzz::RunResult parallel =
        fuzz::run({"-W", "jobs=3", "-W", "chunk=5", "--", program}, input, fuzz::Mode::Sandboxed);
    if (parallel.over_budget) return 0;
    if (parallel.status != first.status || parallel.out != first.out || parallel.err != first.err)
        fuzz::fail("a parallel run differs from the serial run",
                   detail + "\nserial:   " + std::to_string(first.status) + " " +
                       fuzz::quoted(first.out) + " " + fuzz::quoted(first.err) +
                       "\nparallel: " + std::to_string(parallel.status) + " " +
                       fuzz::quoted(parallel.out) + " " + fuzz::quoted(parallel.err));
    return 0;
}
