// Translation one program after another in the same process, with translation_reset between
// them: nothing the first leaves in the translator reaches the second.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "translate/code.h"
#include "translate/parse.h"
#include "translate/scanner.h"
#include "values/char_class.h"
#include "values/diagnostics.h"
#include "values/limits.h"
#include "values/state.h"

namespace {

// What translating `program` reports, then "[N]" with the number of compile errors, and
// " gave up" when the parser gave up. The error count, the blanks and the program's blocks are
// not the translator's own state: their layers' resets put them back.
std::string translate(const std::string& program) {
    predefine_names();
    diagnostics_reset();
    testing::internal::CaptureStderr();
    create_main_block();
    scanner_start(program.c_str());
    bool gave_up = parse_program() != 0;
    scanner_close();
    blanks_for_translation();
    std::string out = testing::internal::GetCapturedStderr();
    out += "[" + std::to_string(values_state.diagnostics.compile_error_count) +
           (gave_up ? " gave up]" : "]");
    program_reset();
    diagnostics_reset();
    return out;
}

}  // namespace

TEST(Translation, ASecondProgramStartsAfresh) {
    // Each line of it depends on a piece of translation state: a ">" outside print compares,
    // "break" needs a loop of its own program, and a ")" needs an open "(".
    const std::string second = "BEGIN { x = 1 > 2 }\n{ break }\n{ x = 1 ) }\n";
    const std::string alone = translate(second);
    EXPECT_EQ(alone,
              "vole: line 2: break statement outside of loop\n"
              "vole: line 3: extra ')'\n"
              "[2]");
    translation_reset();

    // The parser gives up deeper than its stack, in a print inside a loop of a function: the
    // function's scope and parameter, the open loop with its jump and moved condition (which
    // holds a string constant), the open parentheses and the print context are all left.
    const std::string first = "function f(a) {\n  while (a != \"end\") {\n    print " +
                              std::string(limits::parser_stack_depth, '(');
    EXPECT_EQ(translate(first), "vole: line 3: syntax error at or near (\n[1 gave up]");
    EXPECT_NE(translation.paren_depth, 0);
    EXPECT_TRUE(translation.print_context);
    EXPECT_FALSE(translation.loop_exit_stack.empty());
    EXPECT_FALSE(translation.moved_code_stack.empty());
    translation_reset();
    EXPECT_EQ(translation.paren_depth, 0);
    EXPECT_EQ(translation.token_text, nullptr);
    EXPECT_EQ(translation.loop_exit_stack.capacity(), 0u);
    EXPECT_EQ(translation.moved_code_stack.capacity(), 0u);
    EXPECT_EQ(translation.current_params.capacity(), 0u);

    EXPECT_EQ(translate(second), alone);
    translation_reset();
}
