// The arithmetic built-ins' generator and the floating-point error checks.
//
// vole never lets a floating-point fault pass silently: a quotient by zero, an overflowing sum,
// difference, product or quotient, and an error inside a maths function (the power operator
// included) end the run with a run-time error. Faults are found by looking at the result, so
// the common path of each operation costs one compare; the classification of a fault is done
// out of line. Underflow is not a fault: a result too small to represent becomes 0.
// The bi_ routines themselves are declared in builtins/builtins.h.
// Covered by tests/unit/math_test.cpp and the e2e cases math-*.t.
#pragma once

#include <cmath>
#include <cstdint>

// The faults of the interpreter's arithmetic; each reports the run-time error and ends the run.
[[noreturn]] void fp_division_by_zero();  // "division by zero"
[[noreturn]] void fp_overflow();          // "floating point overflow"
[[noreturn]] void fp_exception();         // "floating point exception"

// Classifies a non-finite result of a op b and reports it (op is '+', '-', '*', '/', '%').
[[noreturn]] void fp_arithmetic_fault(double a, double b, char op);

// Arithmetic with the checks of the interpreter: each returns a finite result or ends the run.
// The one compare of the common path is the finiteness of the result; a quotient by zero gives
// an infinity or a NaN, so it is caught by the same compare.
inline double checked_add(double a, double b) {
    double r = a + b;
    if (__builtin_expect(!std::isfinite(r), 0)) fp_arithmetic_fault(a, b, '+');
    return r;
}
inline double checked_sub(double a, double b) {
    double r = a - b;
    if (__builtin_expect(!std::isfinite(r), 0)) fp_arithmetic_fault(a, b, '-');
    return r;
}
inline double checked_mul(double a, double b) {
    double r = a * b;
    if (__builtin_expect(!std::isfinite(r), 0)) fp_arithmetic_fault(a, b, '*');
    return r;
}
inline double checked_div(double a, double b) {
    double r = a / b;
    if (__builtin_expect(!std::isfinite(r), 0)) fp_arithmetic_fault(a, b, '/');
    return r;
}
// The floating remainder (fmod); x % 0 is a quotient by zero like x / 0.
inline double checked_mod(double a, double b) {
    double r = std::fmod(a, b);
    if (__builtin_expect(std::isnan(r), 0)) fp_arithmetic_fault(a, b, '%');
    return r;
}

// The power operator (^, **, ^=): pow with the maths-function errors, reported as "pow(%g) : %s".
double checked_pow(double a, double b);

// The kinds of error a maths function can meet, and their report: "%s(%g) : %s" (or
// "atan2(%g,%g) : %s") with "domain error", "overflow" or "loss of significance". Underflow is
// absorbed by the callers (result 0) and never reported.
enum MathError {
    MathDomain,
    MathSingularity,
    MathOverflow,
    MathUnderflow,
    MathTotalLoss,
    MathPartialLoss
};
[[noreturn]] void math_error_hook(MathError kind, const char* name, double arg1, double arg2);

// Installs the handler that turns a floating-point exception signal into a run-time error, and
// makes sure the floating-point unit does not trap; called once at start-up.
void install_fpe_handler();

// The random generator: the minimal standard generator (16807 mod 2^31 - 1).
// Seeds as srand() with no argument does: the seed becomes the time of day in timer ticks since
// local midnight. Called once at start-up, after the built-in names are entered.
void seed_random_from_clock();

// The generator's state and its last seed are in builtins_state (builtins/state.h).

// One step of the generator on `s` (Schrage's decomposition, no overflow).
inline int32_t random_step(int32_t s) {
    s = 16807 * (s % 127773) - 2836 * (s / 127773);
    if (s <= 0) s += 2147483647;
    return s;
}

// The time of day in timer ticks since local midnight: floor(seconds * 18.2065).
double clock_ticks_since_midnight();
