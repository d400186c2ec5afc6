// The arithmetic built-ins, the generator and its seeding, and the floating-point error checks.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <vector>
#include <string>

#include "builtins/builtins.h"
#include "builtins/math.h"
#include "builtins/state.h"
#include "values/cell.h"
#include "test_support.h"

namespace {

// The argument sits in the middle slot between two filler cells. A one-argument routine has to
// overwrite its argument, so the pointer it returns must equal the one it was given, and the
// result must be a Number even when the argument was text or an empty cell.
double call1(Cell* (*routine)(Cell*), Cell arg) {
    Cell stack[3] = {num(-99), arg, num(-99)};
    Cell* top = routine(&stack[1]);
    EXPECT_EQ(top, &stack[1]);
    EXPECT_EQ(top->kind, Cell::Number);
    return top->number;
}

// With no argument to overwrite, the result goes one slot above the old top: passing &stack[0]
// must return &stack[1].
double rand_value() {
    Cell stack[2] = {num(-99), num(-99)};
    Cell* top = bi_rand(&stack[0]);
    EXPECT_EQ(top, &stack[1]);
    EXPECT_EQ(top->kind, Cell::Number);
    return top->number;
}

// srand(x): returns the previous seed cell, which the caller owns.
Cell srand_with(Cell arg) {
    Cell stack[3] = {num(-99), arg, count(1)};
    // The top cell holds the argument count, with the argument below it. The result replaces the
    // argument, so the top moves down by one.
    Cell* top = bi_srand(&stack[2]);
    EXPECT_EQ(top, &stack[1]);
    return *top;
}

// With a count of 0 there is no argument slot, so the old seed lands where the count was and the
// top stays put.
Cell srand_without() {
    Cell stack[2] = {num(-99), count(0)};
    Cell* top = bi_srand(&stack[1]);
    EXPECT_EQ(top, &stack[1]);
    return *top;
}

// Releases through a copy of the cell, which gives up the caller's reference; the caller must not
// use its own copy afterwards.
void drop(Cell c) {
    cell_release(&c);
}

// Copies the characters out before giving up the reference. A cell without a string yields "".
std::string seed_text(Cell c) {
    std::string s = cell_has_string(&c) ? c.str->chars() : "";
    cell_release(&c);
    return s;
}

}  // namespace

TEST(MathBuiltins, Values) {
    EXPECT_EQ(call1(bi_int, num(-3.7)), -3);
    EXPECT_EQ(call1(bi_int, num(3.7)), 3);
    // Text converts by its leading number: blanks before it and letters after it are ignored, then
    // -12.9 is truncated toward zero.
    EXPECT_EQ(call1(bi_int, text("  -12.9xyz")), -12);
    EXPECT_EQ(call1(bi_int, Cell{}), 0);
    EXPECT_DOUBLE_EQ(call1(bi_sqrt, num(2)), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(call1(bi_exp, text("1")), std::exp(1.0));
    EXPECT_DOUBLE_EQ(call1(bi_log, num(10)), std::log(10.0));
    EXPECT_DOUBLE_EQ(call1(bi_sin, num(1)), std::sin(1.0));
    EXPECT_DOUBLE_EQ(call1(bi_cos, num(1)), std::cos(1.0));
    EXPECT_EQ(call1(bi_log, num(1)), 0.0);  // an exact 0 is no error
    EXPECT_EQ(call1(bi_sin, num(0)), 0.0);

    // y lies below x, and the result takes y's slot: atan2(0, -1) is pi, where plain y/x would
    // lose the sign of x.
    Cell stack[3] = {num(-99), text("0"), num(-1)};
    Cell* top = bi_atan2(&stack[2]);
    ASSERT_EQ(top, &stack[1]);
    EXPECT_DOUBLE_EQ(top->number, M_PI);  // first argument y, signs of both used
    Cell zeros[2] = {num(0), num(0)};
    EXPECT_EQ(bi_atan2(&zeros[1])->number, 0.0);
}

TEST(MathBuiltins, UnderflowGivesZero) {
    EXPECT_EQ(call1(bi_exp, num(-1000)), 0.0);
    // exp(-709.5) is about 7.4e-309, below the smallest normal double of about 2.2e-308.
    EXPECT_EQ(call1(bi_exp, num(-709.5)), 0.0);  // a denormal result is an underflow too
    EXPECT_EQ(checked_pow(10, -400), 0.0);
    EXPECT_EQ(checked_pow(2, 10), 1024.0);
    EXPECT_EQ(checked_pow(0, 0), 1.0);
}

// A library error ends the process, so each case runs in a death-test child. The messages are
// regular expressions, hence the escaped parentheses.
TEST(MathBuiltinsDeath, LibraryErrors) {
    struct {
        Cell* (*routine)(Cell*);
        double arg;
        const char* message;
    } cases[] = {
        {bi_log, -1, "log\\(-1\\) : domain error"},
        {bi_log, 0, "log\\(0\\) : domain error"},
        {bi_sqrt, -4, "sqrt\\(-4\\) : domain error"},
        {bi_exp, 1000, "exp\\(1000\\) : overflow"},
    };
    for (auto& c : cases)
        EXPECT_EXIT(call1(c.routine, num(c.arg)), ::testing::ExitedWithCode(1),
                    std::string("^vole: run time error: ") + c.message + "\n")
            << c.message;
    // The report for pow shows the base alone, while the one for atan2 below shows both arguments.
    EXPECT_EXIT(checked_pow(10, 400), ::testing::ExitedWithCode(1), "pow\\(10\\) : overflow");
    EXPECT_EXIT(checked_pow(0, -1), ::testing::ExitedWithCode(1), "pow\\(0\\) : domain error");
    EXPECT_EXIT(checked_pow(-8, 1.0 / 3), ::testing::ExitedWithCode(1),
                "pow\\(-8\\) : domain error");
    // No function of the host's library reports these two, but their reports are fixed.
    EXPECT_EXIT(math_error_hook(MathTotalLoss, "sin", 1e300, 0), ::testing::ExitedWithCode(1),
                "sin\\(1e\\+300\\) : loss of significance");
    EXPECT_EXIT(math_error_hook(MathDomain, "atan2", 1, 2), ::testing::ExitedWithCode(1),
                "atan2\\(1,2\\) : domain error");
}

TEST(CheckedArithmetic, CommonResults) {
    EXPECT_EQ(checked_add(1, 2), 3);
    EXPECT_EQ(checked_sub(1, 3), -2);
    EXPECT_EQ(checked_mul(-4, 2.5), -10);
    EXPECT_EQ(checked_div(7, 2), 3.5);
    EXPECT_EQ(checked_div(0, -5), 0);
    EXPECT_EQ(checked_mod(7, 3), 1);
    // The remainder takes the sign of the dividend: -7 = 3 * -2 - 1.
    EXPECT_EQ(checked_mod(-7, 3), -1);
    EXPECT_EQ(checked_mod(5.5, 2), 1.5);
    EXPECT_EQ(checked_mul(1e-300, 1e-300), 0);  // underflow is no fault
}

TEST(CheckedArithmeticDeath, Faults) {
    auto code1 = ::testing::ExitedWithCode(1);
    EXPECT_EXIT(checked_div(1, 0), code1, "^vole: run time error: division by zero\n");
    EXPECT_EXIT(checked_div(0, 0), code1, "division by zero");
    // Negative zero compares equal to zero, so it counts as a zero divisor too.
    EXPECT_EXIT(checked_div(-1, -0.0), code1, "division by zero");
    EXPECT_EXIT(checked_mod(5, 0), code1, "division by zero");
    EXPECT_EXIT(checked_mul(1e300, 1e300), code1, "floating point overflow");
    EXPECT_EXIT(checked_add(1.7e308, 1.7e308), code1, "floating point overflow");
    EXPECT_EXIT(checked_sub(-1.7e308, 1.7e308), code1, "floating point overflow");
    EXPECT_EXIT(checked_div(1e300, 1e-300), code1, "floating point overflow");
    EXPECT_EXIT(fp_exception(), code1, "floating point exception");
}

TEST(CheckedArithmeticDeath, SignalHandler) {
    // The handler must be in place before raise, since the signal's default action would kill the
    // child instead of exiting with code 1.
    install_fpe_handler();
    EXPECT_EXIT(raise(SIGFPE), ::testing::ExitedWithCode(1), "floating point exception");
}

TEST(Random, MinimalStandardSequence) {
    drop(srand_with(num(1)));
    // srand(1): state 2, one step at seeding, then each rand is one more step.
    EXPECT_EQ(builtins_state.random_state, 33614);
    // Each value is the new state over the modulus: 33614 * 16807 = 564950498, still below
    // 2147483647, so this first step needs no reduction.
    EXPECT_DOUBLE_EQ(rand_value(), 564950498 / 2147483647.0);
    EXPECT_DOUBLE_EQ(rand_value(), 1097816499 / 2147483647.0);
    EXPECT_DOUBLE_EQ(rand_value(), 1969887316 / 2147483647.0);

    // Schrage's decomposition agrees with the product taken in 64 bits, at the extremes too.
    for (int64_t s : {int64_t{1}, int64_t{127773}, int64_t{127774}, int64_t{2147483646},
                      int64_t{1043618065}, int64_t{2836}}) {
        // The product stays below 3.7e13, so 64 bits hold it exactly. The seeds 127773 and 127774
        // lie at the quotient of the modulus by 16807, where the decomposition's high part becomes
        // 1.
        int64_t expect = s * 16807 % 2147483647;
        EXPECT_EQ(random_step(static_cast<int32_t>(s)), expect) << s;
    }
}

TEST(Random, SeedsThatAgreeAndDiffer) {
    // Reseeds before drawing, so each list depends on its seed alone, and the order in which a
    // comparison evaluates its two sides doesn't matter.
    auto first_values = [](Cell seed) {
        drop(srand_with(seed));
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(rand_value());
        return v;
    };
    auto one = first_values(num(1));
    EXPECT_EQ(first_values(num(65537)), one);  // only the low 16 bits count
    EXPECT_EQ(first_values(num(1.9)), one);    // truncated toward zero
    EXPECT_NE(first_values(text("1")), one);   // strings are hashed: "1" gives state 50
    // A numeric seed n starts from state n + 1, so 49 also gives state 50.
    EXPECT_EQ(first_values(num(49)), first_values(text("1")));
    EXPECT_EQ(first_values(num(-1)), first_values(num(0)));  // -1 & 0x7fffffff is the modulus
    EXPECT_EQ(first_values(Cell{}), first_values(num(0)));
    EXPECT_EQ(first_values(text("")), first_values(num(0)));
    // The bounds are strict because a state of 0 would stay 0 at every further step, and a state
    // is always less than the modulus it is divided by.
    for (double d : first_values(num(0))) {
        EXPECT_GT(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
}

TEST(Random, SrandReturnsThePreviousSeedUnchanged) {
    drop(srand_with(text("abc")));
    Cell prev = srand_with(text("10", Cell::StrNum));
    EXPECT_EQ(prev.kind, Cell::String);
    EXPECT_EQ(seed_text(prev), "abc");
    // Without an argument the new seed is the tick count, which the next call returns.
    double before = clock_ticks_since_midnight();
    // The returned cell must still be a StrNum with its text: using "10" as a seed may not turn
    // the saved cell into a number.
    prev = srand_without();
    EXPECT_EQ(prev.kind, Cell::StrNum);
    EXPECT_EQ(seed_text(prev), "10");
    prev = srand_with(num(5));
    double after = clock_ticks_since_midnight();
    ASSERT_EQ(prev.kind, Cell::Number);
    EXPECT_EQ(prev.number, std::floor(prev.number));
    // The tick count restarts at midnight. If before exceeds after, the earlier reading is no
    // lower bound, and 0 serves instead.
    EXPECT_GE(prev.number, before <= after ? before : 0);
    EXPECT_LE(prev.number, after);
    // At about 18.2 ticks a second a day has some 1573042 ticks; the 1 allows for rounding.
    EXPECT_LT(after, 24 * 3600 * 18.2065 + 1);
}
