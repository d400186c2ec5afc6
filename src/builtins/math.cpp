// The arithmetic built-ins, the random generator and the floating-point error checks; see
// math.h.
//
// The maths library of the host has no error hook, so every maths call is watched from the
// outside: a result that is a normal finite number (or exactly 0) cannot be an error, so only
// the other results are looked at again, by repeating the call with errno and the floating-point
// status flags cleared and then reading them. The repeat costs nothing on the common path and
// tells a pole (log of 0) from an overflow, both of which give an infinity.
#include "builtins/math.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <csignal>
#include <cstring>
#include <ctime>

#include "builtins/builtins.h"
#include "builtins/state.h"
#include "values/cell.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/symbol_table.h"

namespace {

bool needs_second_look(double r) {
    double a = std::fabs(r);
    return !(a >= DBL_MIN && a <= DBL_MAX) && r != 0.0;
}

// Repeats a call whose result looked suspicious and reports what the library met. Returns the
// result to use when it was no error, 0 after an underflow.
template <typename Call>
double classify(Call call, const char* name, double arg1, double arg2) {
    errno = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    double r = call();
    int err = errno;
    int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
    if ((flags & FE_INVALID) || err == EDOM || std::isnan(r))
        math_error_hook(MathDomain, name, arg1, arg2);
    if (flags & FE_DIVBYZERO) math_error_hook(MathSingularity, name, arg1, arg2);
    if ((flags & FE_OVERFLOW) || std::isinf(r)) math_error_hook(MathOverflow, name, arg1, arg2);
    if ((flags & FE_UNDERFLOW) || err == ERANGE) return 0.0;
    return r;
}

template <typename Call>
inline double watched(Call call, const char* name, double arg1, double arg2 = 0.0) {
    double r = call();
    if (__builtin_expect(needs_second_look(r), 0)) return classify(call, name, arg1, arg2);
    return r;
}

inline void to_number(Cell* c) {
    cell_to_number(c);
}

inline Cell* unary(Cell* sp, double (*f)(double), const char* name) {
    to_number(sp);
    double x = sp->number;
    sp->number = watched([f, x] { return f(x); }, name, x);
    return sp;
}

// The state a seed value gives, before the first step.
int32_t state_from_seed(const Cell* seed) {
    if (cell_has_string(seed)) {
        uint16_t h = symbol_hash(seed->str->chars(), seed->str->len);
        return static_cast<int32_t>(h % 2147483647u) + 1;
    }
    double x = seed->kind == Cell::Number ? seed->number : 0.0;
    int32_t v = d_to_i16(x);  // sign-extended to 32 bits
    v &= 2147483647;
    return v % 2147483647 + 1;
}

void reseed() {
    builtins_state.random_state = random_step(state_from_seed(&builtins_state.seed));
}

void set_seed_from_clock() {
    builtins_state.seed.kind = Cell::Number;
    builtins_state.seed.number = clock_ticks_since_midnight();
    reseed();
}

void fpe_signal(int, siginfo_t* info, void*) {
    switch (info->si_code) {
        case FPE_FLTDIV:
        case FPE_INTDIV: fp_division_by_zero();
        case FPE_FLTOVF:
        case FPE_INTOVF: fp_overflow();
        default: fp_exception();
    }
}

}  // namespace

void fp_division_by_zero() {
    report_runtime_error("division by zero");
}
void fp_overflow() {
    report_runtime_error("floating point overflow");
}
void fp_exception() {
    report_runtime_error("floating point exception");
}

void fp_arithmetic_fault(double a, double b, char op) {
    if ((op == '/' || op == '%') && b == 0.0) fp_division_by_zero();
    double r;
    switch (op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        case '/': r = a / b; break;
        default: r = std::fmod(a, b); break;
    }
    if (std::isinf(r)) fp_overflow();
    fp_exception();
}

double checked_pow(double a, double b) {
    return watched([a, b] { return std::pow(a, b); }, "pow", a, b);
}

void math_error_hook(MathError kind, const char* name, double arg1, double arg2) {
    const char* text;
    switch (kind) {
        case MathDomain:
        case MathSingularity: text = "domain error"; break;
        case MathOverflow: text = "overflow"; break;
        case MathTotalLoss:
        case MathPartialLoss: text = "loss of significance"; break;
        default: report_internal_error("math_error_hook");
    }
    if (std::strcmp(name, "atan2") == 0)  // the one function whose report shows two arguments
        report_runtime_error("atan2(%g,%g) : %s", arg1, arg2, text);
    report_runtime_error("%s(%g) : %s", name, arg1, text);
}

void install_fpe_handler() {
    // Arithmetic is checked by its results; the unit must never trap on its own, so that the
    // maths library and the text-to-number conversion cannot raise a signal by accident.
    std::fenv_t env;
    std::feholdexcept(&env);
    std::feclearexcept(FE_ALL_EXCEPT);
    struct sigaction sa {};
    sa.sa_sigaction = fpe_signal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGFPE, &sa, nullptr);
}

double clock_ticks_since_midnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::time_t secs = now.tv_sec;
    std::tm local{};
    localtime_r(&secs, &local);
    double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                     static_cast<double>(now.tv_nsec) / 1e9;
    return std::floor(seconds * 18.2065);
}

void seed_random_from_clock() {
    cell_release(&builtins_state.seed);
    set_seed_from_clock();
}

Cell* bi_sin(Cell* sp) {
    return unary(
        sp, [](double x) { return std::sin(x); }, "sin");
}
Cell* bi_cos(Cell* sp) {
    return unary(
        sp, [](double x) { return std::cos(x); }, "cos");
}
Cell* bi_exp(Cell* sp) {
    return unary(
        sp, [](double x) { return std::exp(x); }, "exp");
}
Cell* bi_log(Cell* sp) {
    return unary(
        sp, [](double x) { return std::log(x); }, "log");
}
Cell* bi_sqrt(Cell* sp) {
    return unary(
        sp, [](double x) { return std::sqrt(x); }, "sqrt");
}

Cell* bi_atan2(Cell* sp) {
    Cell* y = sp - 1;
    if (y->kind != Cell::Number || sp->kind != Cell::Number) cell_pair_to_number(y);
    double a = y->number, b = sp->number;
    y->number = watched([a, b] { return std::atan2(a, b); }, "atan2", a, b);
    return y;
}

Cell* bi_int(Cell* sp) {
    to_number(sp);
    sp->number = std::trunc(sp->number);
    return sp;
}

Cell* bi_rand(Cell* sp) {
    builtins_state.random_state = random_step(builtins_state.random_state);
    ++sp;
    sp->kind = Cell::Number;
    sp->number = builtins_state.random_state / 2147483647.0;
    return sp;
}

Cell* bi_srand(Cell* sp) {
    if (entry_int(sp) == 0) {
        // No argument: the previous seed is pushed in the count's place.
        cell_copy(sp, &builtins_state.seed);
        cell_release(&builtins_state.seed);
        set_seed_from_clock();
        return sp;
    }
    Cell* arg = sp - 1;
    Cell previous = builtins_state.seed;
    builtins_state.seed = *arg;
    *arg = previous;
    reseed();
    return arg;
}
