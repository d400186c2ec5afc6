// Harness: regular-expression texts through compilation and matching.
//
// The first byte chooses how the rest is read:
//   even: the bytes drive the pattern generator of the reference matcher
//         (tests/unit/regex_reference.h); the pattern must compile, and every answer of both
//         matchers (REtest, REmatch, REmatch_from behind a prefix, backtracking and with the run
//         that follows all paths at once) must be the reference's;
//   odd:  the bytes up to the first newline are a pattern text, each further line a subject;
//         a text that does not compile must give an error code, and one that does must give
//         consistent answers: REtest agrees with REmatch, the match lies inside the subject,
//         and the two ways of running the machine give the same match.
// A run-time stack that runs out ends the match through the run end with status 100, the
// engine's own orderly end.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "regex/machine.h"
#include "regex/regex.h"
#include "regex/state.h"
#include "regex_reference.h"
#include "values/exit.h"

namespace {

// Every call of the engine goes through these few lines.
struct Compiled {
    ReMachine* m;
    explicit Compiled(const std::string& text) : m(REcompile(text.data(), text.size())) {}
    ~Compiled() {
        if (m) re_free_machine(m);
    }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
};
bool test(const std::string& s, const ReMachine* m) {
    return REtest(s.data(), s.size(), m);
}
// (start, length) of the match searched from `from` in `text`, or (-1, length given back).
std::pair<long, std::size_t> match(const std::string& text, std::size_t from, const ReMachine* m) {
    std::size_t len = 99;
    const char* t = text.data();
    const char* at = from == 0 ? REmatch(t, text.size(), m, &len)
                               : REmatch_from(t, t + from, t + text.size(), m, &len);
    return {at ? at - (t + from) : -1L, len};
}

struct Ended {
    int status;
};
[[noreturn]] void end_match(int status) {
    throw Ended{status};
}

struct ByteChoices {
    const uint8_t* data;
    std::size_t size;
    std::size_t next = 0;
    unsigned operator()() { return next < size ? data[next++] : 0u; }
};

std::string describe(const std::string& pattern, const std::string& s, std::size_t from,
                     bool parallel) {
    return "/" + pattern + "/ ~ " + fuzz::quoted(s) + " from " + std::to_string(from) +
           (parallel ? " (parallel)" : "");
}

void against_reference(const uint8_t* data, std::size_t size) {
    regex_reference::Generator<ByteChoices> gen{ByteChoices{data, size}};
    std::unique_ptr<regex_reference::Node> pattern = gen.tree(1 + gen.pick(5));
    Compiled compiled(pattern->text);
    const ReMachine* m = compiled.m;
    if (!m) fuzz::fail("a generated pattern does not compile", pattern->text);
    for (int j = 0; j < 6; ++j) {
        std::string s = gen.subject();
        std::string prefix = gen.subject() + "a";
        std::string text = prefix + s;
        for (bool later : {false, true}) {
            auto want = regex_reference::leftmost_longest(pattern.get(), s, !later);
            for (bool parallel : {false, true}) {
                regex_state.always_parallel = parallel;
                std::size_t from = later ? prefix.size() : 0;
                std::string where = describe(pattern->text, later ? text : s, from, parallel);
                if (!later && test(s, m) != (want.first >= 0))
                    fuzz::fail("REtest differs from the reference", where);
                auto got = match(later ? text : s, from, m);
                if (got != want)
                    fuzz::fail("the match differs from the reference",
                               where + ": got " + std::to_string(got.first) + "," +
                                   std::to_string(got.second) + " want " +
                                   std::to_string(want.first) + "," + std::to_string(want.second));
            }
            regex_state.always_parallel = false;
        }
    }
}

void consistent(const uint8_t* data, std::size_t size) {
    std::vector<std::string> lines = fuzz::split_input(data, size, '\n', 8);
    const std::string& pattern = lines[0];  // zero bytes are data, in patterns and subjects
    Compiled compiled(pattern);
    const ReMachine* m = compiled.m;
    if (!m) {
        int code = regex_state.compiler.error_code;
        if (code < 1 || !regex_error_text(code) || !*regex_error_text(code))
            fuzz::fail("a failed compile without an error text", fuzz::quoted(pattern));
        return;
    }
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string& s = lines[k];
        std::pair<long, std::size_t> first;
        for (bool parallel : {false, true}) {
            regex_state.always_parallel = parallel;
            std::string where = describe(pattern, s, 0, parallel);
            auto got = match(s, 0, m);
            if (test(s, m) != (got.first >= 0)) fuzz::fail("REtest and REmatch disagree", where);
            if (got.first < 0 && got.second != 0) fuzz::fail("no match, but a length", where);
            if (got.first >= 0 && static_cast<std::size_t>(got.first) + got.second > s.size())
                fuzz::fail("a match past the end of the subject", where);
            if (!parallel)
                first = got;
            else if (got != first)
                fuzz::fail("the two ways of matching disagree", where);
            // From inside the text: within the rest, and never before `from`.
            std::size_t from = s.size() / 2;
            auto later = match(s, from, m);
            if (later.first >= 0 &&
                from + static_cast<std::size_t>(later.first) + later.second > s.size())
                fuzz::fail("a later match past the end of the subject", where);
        }
        regex_state.always_parallel = false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    set_run_end(end_match);
    try {
        if (data[0] % 2 == 0)
            against_reference(data + 1, size - 1);
        else
            consistent(data + 1, size - 1);
    } catch (const Ended& e) {
        if (e.status != 100)
            fuzz::fail("the engine ended with status " + std::to_string(e.status), "");
    }
    regex_state.always_parallel = false;
    set_run_end(nullptr);
    regex_reset();
    return 0;
}
