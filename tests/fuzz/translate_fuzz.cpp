// Harness: program text through the whole translator (scanner, grammar, code generation, the
// checks of function calls, finishing the blocks), never run.
//
// The first byte chooses whether the code listing is asked for too (odd: -W dump, which the
// translation makes while it finishes the blocks); the rest is the program text. A program
// that translates ends with status 0, one that does not with status 1 and vole's messages.
#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> args;
    if (data[0] % 2) args = {"-W", "dump"};
    args.push_back("--");
    args.push_back(text);
    fuzz::RunResult r = fuzz::run(args, "", fuzz::Mode::TranslateOnly);
    std::string detail = "program: " + fuzz::quoted(text);
    fuzz::check_orderly(r, detail);
    if (r.status != 0 && r.status != 1)
        fuzz::fail("translation ended with status " + std::to_string(r.status), detail);
    if (!r.out.empty()) fuzz::fail("translation wrote to standard output", detail);
    return 0;
}
