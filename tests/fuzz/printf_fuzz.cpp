// Harness: printf and sprintf formats with their arguments, checked against the C library.
//
// The bytes are cut at zero bytes: the first piece is the format, each further one (at most
// eight) an argument whose first byte, modulo 4, gives its kind (the digits "0" to "3" in the
// seeds): 0 a number read by strtod from the rest, 1 a number whose bits are the rest in
// hexadecimal (NaNs, infinities, subnormals), 2 a string, 3 a string from input (a number if it
// looks like one); an empty piece is an uninitialized value. do_printf formats them into the
// sprintf buffer, and again onto standard output as printf does: both must agree.
//
// Where the format and the arguments lie inside what the C library defines the same way, the
// result must be exactly the library's, conversion by conversion, with vole's argument rules:
//   - e f g E G of a number: the double; flags "-+ #0", width and precision, also by "*";
//   - d i of a number in the signed 64-bit range: that value ("%lld"), with "h", "l" or
//     neither; o u x X of one from -2^63 up to 2^64 - 1: the value as C converts it to
//     unsigned ("%llu"); flags "-+ 0" for d i, "-0#" for o x X, "-0" for u, width and
//     precision;
//   - d i u of a finite number past those ranges, without a precision: its exact digits as
//     "%.0f" writes them with the same flags and width; d i o u x X of NaN or an infinity:
//     what "%f" ("%F" for X) writes with the same flags, width and precision;
//   - c of a number in the signed 64-bit range (its low 8 bits) or of a string: the byte;
//     flag "-" and a width;
//   - s of a string, or of a number (an integer of magnitude up to 2^63 by its digits, any
//     other by the default CONVFMT "%.6g"): flag "-", width and precision;
//   - a "*" takes a number of magnitude below 2^31 (a negative width left-justifies, a
//     negative precision is none); widths and precisions written out have at most four digits.
// Everything else (flags the C library leaves undefined for the conversion, a string where a
// number is wanted, a value a byte of code zero would come from, a string holding a zero
// byte, a number out of range) still runs, unchecked but for the orderly end. A result longer
// than the sprintf buffer must end the run with the limit error; a conversion without its
// argument with "not enough arguments", an unknown one or a forbidden "h" or "l" with
// "improper conversion". A format with seven digits in a row is not tried at all.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "output/print.h"
#include "values/cell.h"
#include "values/memory.h"

namespace {

struct Argument {
    int kind = Cell::Uninit;
    double number = 0;
    std::string text;
};

Argument argument_from(const std::string& piece) {
    Argument a;
    if (piece.empty()) return a;
    std::string rest = piece.substr(1);
    switch (static_cast<unsigned char>(piece[0]) % 4) {
        case 0:
            a.kind = Cell::Number;
            a.number = std::strtod(rest.c_str(), nullptr);
            break;
        case 1: {
            a.kind = Cell::Number;
            uint64_t bits = std::strtoull(rest.c_str(), nullptr, 16);
            std::memcpy(&a.number, &bits, sizeof bits);
            break;
        }
        case 2:
            a.kind = Cell::String;
            a.text = rest;
            break;
        default:
            a.kind = Cell::MaybeStrNum;
            a.text = rest;
            break;
    }
    return a;
}

// ---- the reference ----

enum class Expect { Exact, Unchecked, NotEnough, Improper };

struct Reference {
    Expect expect = Expect::Exact;
    std::string text;  // for an error, what comes before it
    // For an error: every conversion before it was checked, so the text before it is known
    // (a longer one than the sprintf buffer ends sprintf with the limit error first).
    bool known_before = true;
};

constexpr double two63 = 9223372036854775808.0;
constexpr double two64 = 18446744073709551616.0;

bool in_i64(double d) {
    return d >= -two63 && d < two63;
}

template <class... V>
std::string c_format(const std::string& conversion, V... values) {
    int n = std::snprintf(nullptr, 0, conversion.c_str(), values...);
    if (n < 0) return {};
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), conversion.c_str(), values...);
    return std::string(buf.data(), std::strlen(buf.data()));
}

// One conversion by the C library, with the star values in front of the value.
template <class V>
std::string with_stars(const std::string& conversion, const std::vector<int>& stars, V v) {
    switch (stars.size()) {
        case 0: return c_format(conversion, v);
        case 1: return c_format(conversion, stars[0], v);
        default: return c_format(conversion, stars[0], stars[1], v);
    }
}

Reference reference(const std::string& format, const std::vector<Argument>& args) {
    Reference r;
    std::size_t next = 0;
    auto unchecked = [&r] {
        if (r.expect == Expect::Exact) r.expect = Expect::Unchecked;
    };
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            r.text += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            r.text += '%';
            i += 2;
            continue;
        }
        std::size_t start = i++;
        std::string flags;
        while (i < format.size() && std::strchr("-+ #0", format[i]) && format[i])
            flags += format[i++];
        std::vector<int> stars;
        auto star = [&]() -> bool {
            if (next >= args.size()) return false;
            const Argument& a = args[next++];
            if (a.kind != Cell::Number || !(a.number > -2147483648.0 && a.number < 2147483648.0))
                unchecked();
            else
                stars.push_back(static_cast<int>(std::trunc(a.number)));
            return true;
        };
        auto digits = [&] {
            std::size_t n = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i, ++n;
            if (n > 4) unchecked();
        };
        if (i < format.size() && format[i] == '*') {
            ++i;
            if (!star()) return {Expect::NotEnough, r.text, r.expect == Expect::Exact};
        } else {
            digits();
        }
        bool precision = false;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = true;
            if (i < format.size() && format[i] == '*') {
                ++i;
                if (!star()) return {Expect::NotEnough, r.text, r.expect == Expect::Exact};
            } else {
                digits();
            }
        }
        if (next >= args.size()) return {Expect::NotEnough, r.text, r.expect == Expect::Exact};
        char modifier = 0;
        if (i < format.size() && (format[i] == 'l' || format[i] == 'h')) modifier = format[i++];
        char conv = i < format.size() ? format[i++] : 0;
        std::string conversion = format.substr(start, i - start);
        const Argument& a = args[next++];
        auto flags_within = [&](const char* allowed) {
            for (char f : flags)
                if (!std::strchr(allowed, f)) unchecked();
        };
        double number = a.kind == Cell::Number ? a.number : 0;
        bool is_number = a.kind == Cell::Number || a.kind == Cell::Uninit;
        if (r.expect != Expect::Exact && conv && std::strchr("eEfgGdiouxXcs", conv)) {
            if (modifier && std::strchr("eEfgGcs", conv))
                return {Expect::Improper, r.text, r.expect == Expect::Exact};
            continue;  // the rest is only run
        }
        switch (conv) {
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G':
                if (modifier) return {Expect::Improper, r.text, r.expect == Expect::Exact};
                if (!is_number) unchecked();
                if (r.expect == Expect::Exact) r.text += with_stars(conversion, stars, number);
                break;
            case 'd':
            case 'i':
            case 'o':
            case 'u':
            case 'x':
            case 'X': {
                bool is_signed = conv == 'd' || conv == 'i';
                flags_within(is_signed ? "-+ 0" : conv == 'u' ? "-0" : "-0#");
                if (!is_number) unchecked();
                if (r.expect != Expect::Exact) break;
                // The conversion as C is asked for it: the same flags, width and precision.
                std::string head = conversion.substr(0, conversion.size() - 1 - (modifier != 0));
                if (!std::isfinite(number)) {
                    r.text += with_stars(head + (conv == 'X' ? 'F' : 'f'), stars, number);
                } else if (is_signed && in_i64(number)) {
                    r.text += with_stars(head + "ll" + conv, stars,
                                         static_cast<long long>(std::trunc(number)));
                } else if (!is_signed && number >= -two63 && number < two64) {
                    double t = std::trunc(number);
                    auto u = in_i64(t) ? static_cast<unsigned long long>(static_cast<long long>(t))
                                       : static_cast<unsigned long long>(t);
                    r.text += with_stars(head + "ll" + conv, stars, u);
                } else if (conv != 'o' && conv != 'x' && conv != 'X' && !precision) {
                    // Past the range: the exact digits, laid out as "%.0f" lays them out.
                    r.text += with_stars(head + ".0f", stars, number);
                } else {
                    unchecked();
                }
                break;
            }
            case 'c': {
                if (modifier) return {Expect::Improper, r.text, r.expect == Expect::Exact};
                flags_within("-");
                if (precision) unchecked();
                int code = 0;
                if (a.kind == Cell::Number && in_i64(number))
                    code = static_cast<int>(static_cast<unsigned long long>(
                                                static_cast<long long>(std::trunc(number))) &
                                            0xFF);
                else if (a.kind == Cell::String && !a.text.empty())
                    code = static_cast<unsigned char>(a.text[0]);
                else
                    unchecked();
                if (code % 256 == 0) unchecked();
                if (r.expect == Expect::Exact) r.text += with_stars(conversion, stars, code);
                break;
            }
            case 's': {
                if (modifier) return {Expect::Improper, r.text, r.expect == Expect::Exact};
                flags_within("-");
                std::string text;
                if (a.kind == Cell::Number) {
                    if (std::trunc(number) == number && in_i64(number))
                        text = c_format("%lld", static_cast<long long>(number));
                    else if (number == two63)
                        text = c_format("%llu", static_cast<unsigned long long>(number));
                    else
                        text = c_format("%.6g", number);
                } else if (a.kind == Cell::Uninit) {
                    text = "";
                } else {
                    text = a.text;
                }
                if (text.find('\0') != std::string::npos) unchecked();
                if (r.expect == Expect::Exact)
                    r.text += with_stars(conversion, stars, text.c_str());
                break;
            }
            default: return {Expect::Improper, r.text, r.expect == Expect::Exact};
        }
    }
    return r;
}

// ---- vole ----

struct Case {
    std::string format;
    std::vector<Argument> args;
    std::string result;  // sprintf's
};

// The arguments as cells; given back also when the formatting ends the run.
struct Cells {
    std::vector<Cell> cells;
    explicit Cells(const std::vector<Argument>& args) {
        for (const Argument& a : args) {
            Cell c{};
            c.kind = static_cast<uint16_t>(a.kind);
            if (a.kind == Cell::Number) c.number = a.number;
            if (a.kind >= Cell::String) c.str = new_string_from(a.text.data(), a.text.size());
            cells.push_back(c);
        }
    }
    ~Cells() {
        for (Cell& c : cells) cell_release(&c);
    }
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    int count() const { return static_cast<int>(cells.size()); }
};

void run_sprintf(void* context) {
    auto* k = static_cast<Case*>(context);
    Cells args(k->args);
    SharedString* s =
        do_printf(nullptr, k->format.c_str(), k->format.size(), args.count(), args.cells.data());
    k->result.assign(s->chars(), s->len);
    string_release(s);
}

void run_printf(void* context) {
    auto* k = static_cast<Case*>(context);
    Cells args(k->args);
    do_printf(stdout, k->format.c_str(), k->format.size(), args.count(), args.cells.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> pieces = fuzz::split_input(data, size, '\0', 9);
    // A width or precision of seven digits or more asks for megabytes of padding, which printf
    // writes and the C library counts out for sprintf: slow by request, so not tried.
    std::size_t digits = 0;
    for (char c : pieces[0]) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits >= 7) return 0;
    }
    Case k;
    k.format = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) k.args.push_back(argument_from(pieces[i]));
    // The same for a "*" that may take a number of seven digits or more, from a number or from
    // a text that reads as one (a larger one is refused at once).
    if (k.format.find('*') != std::string::npos) {
        for (const Argument& a : k.args) {
            double v = a.kind == Cell::Number ? a.number : std::strtod(a.text.c_str(), nullptr);
            if (std::fabs(v) >= 1e6 && std::fabs(v) < 2147483648.0) return 0;
        }
    }

    std::string detail =
        "format: " + fuzz::quoted(k.format) + ", " + std::to_string(k.args.size()) + " arguments:";
    for (const Argument& a : k.args) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " [kind %d %.17g ", a.kind, a.number);
        detail += buf + fuzz::quoted(a.text) + "]";
    }

    fuzz::RunResult as_sprintf = fuzz::call(run_sprintf, &k);
    fuzz::RunResult as_printf = fuzz::call(run_printf, &k);
    fuzz::check_orderly(as_sprintf, detail);
    fuzz::check_orderly(as_printf, detail);
    if (as_sprintf.status != 0 && as_sprintf.status != 1)
        fuzz::fail("sprintf ended with status " + std::to_string(as_sprintf.status), detail);

    Reference want = reference(k.format, k.args);
    // Before the error, a conversion that was only run may itself have ended the run (a width
    // too large for the C library is an improper conversion), or the text before it may be
    // longer than the sprintf buffer: then any orderly error will do.
    bool known = want.known_before;
    bool may_overflow = !known || want.text.size() > sprintf_buffer_size();
    auto expect_error = [&](const char* what, const fuzz::RunResult& r, const char* name) {
        bool sprintf_overflow = std::string(name) == "sprintf" && may_overflow &&
                                r.err.find("sprintf buffer") != std::string::npos;
        if (r.status == 1 && (!known || sprintf_overflow)) return;
        if (r.status != 1 || r.err.find(what) == std::string::npos)
            fuzz::fail(std::string(name) + " does not report " + what,
                       detail + "\nstatus " + std::to_string(r.status) + ", stderr " +
                           fuzz::quoted(r.err));
    };
    switch (want.expect) {
        case Expect::NotEnough:
            expect_error("not enough arguments passed to sprintf", as_sprintf, "sprintf");
            expect_error("not enough arguments passed to printf", as_printf, "printf");
            return 0;
        case Expect::Improper:
            expect_error("improper conversion", as_sprintf, "sprintf");
            expect_error("improper conversion", as_printf, "printf");
            return 0;
        case Expect::Exact:
            if (want.text.size() > sprintf_buffer_size()) {
                expect_error("sprintf buffer", as_sprintf, "sprintf");
                if (as_printf.status == 0 && as_printf.out != want.text)
                    fuzz::fail("printf differs from the C library",
                               detail + "\ngot  " + fuzz::quoted(as_printf.out) + "\nwant " +
                                   fuzz::quoted(want.text));
                return 0;
            }
            if (as_sprintf.status != 0 || as_sprintf.out.size() || k.result != want.text)
                fuzz::fail("sprintf differs from the C library",
                           detail + "\ngot  " + fuzz::quoted(k.result) + " (status " +
                               std::to_string(as_sprintf.status) + ")\nwant " +
                               fuzz::quoted(want.text));
            break;
        case Expect::Unchecked: break;
    }
    // printf writes what sprintf returns, when sprintf's result fits: NUL bytes too, those of
    // "%c" of code 0 and of strings, which the C library cannot be asked about.
    if (as_sprintf.status == 0 && as_printf.status == 0 && as_printf.out != k.result)
        fuzz::fail("printf and sprintf differ", detail + "\nprintf  " +
                                                    fuzz::quoted(as_printf.out) + "\nsprintf " +
                                                    fuzz::quoted(k.result));
    return 0;
}
