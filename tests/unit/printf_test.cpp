// printf and sprintf conversions, their argument rules and errors, the sprintf buffer bound,
// and print_cell's number rule.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "execute/interp.h"
#include "output/print.h"
#include "records/field.h"
#include "test_support.h"
#include "values/checked.h"
#include "values/limits.h"
#include "values/variables.h"

namespace {

using namespace std::string_literals;

// Input text that looks numeric, already examined.
Cell strnum(const std::string& s, double d) {
    Cell c = text(s, Cell::StrNum);
    c.number = d;
    return c;
}

void release_all(std::vector<Cell>& args) {
    for (auto& c : args) cell_release(&c);
}

// sprintf through do_printf.
std::string format(const std::string& fmt, std::vector<Cell> args) {
    SharedString* s =
        do_printf(nullptr, fmt.c_str(), fmt.size(), static_cast<int>(args.size()), args.data());
    std::string out(s->chars(), s->len);
    string_release(s);
    release_all(args);
    return out;
}

// printf into a stream.
std::string format_to_stream(const std::string& fmt, std::vector<Cell> args) {
    char* buf = nullptr;
    std::size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    do_printf(f, fmt.c_str(), fmt.size(), static_cast<int>(args.size()), args.data());
    std::fclose(f);
    std::string out(buf, len);
    std::free(buf);
    release_all(args);
    return out;
}

std::string printed(Cell c) {
    char* buf = nullptr;
    std::size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    print_cell(&c, f);
    std::fclose(f);
    std::string out(buf, len);
    std::free(buf);
    cell_release(&c);
    return out;
}

class Printf : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        init_builtin_cells();
        init_fields();
    }
};

}  // namespace

TEST_F(Printf, Conversions) {
    struct {
        const char* fmt;
        std::vector<Cell> args;
        std::string want;
    } cases[] = {
        // Integers take the 64-bit value of the number truncated toward zero, with "h", "l"
        // or neither.
        {"%d|%i|%ld|%hd",
         {num(510499), num(70000), num(70000), num(70000)},
         "510499|70000|70000|70000"},
        {"%x|%o|%u|%X",
         {num(510499), num(510499), num(510499), num(510499.9)},
         "7ca23|1745043|510499|7CA23"},
        {"%d|%d|%d", {num(32768), num(-1.9), num(2147483648.0)}, "32768|-1|2147483648"},
        {"%d %d",
         {num(9007199254740992.0), num(-1099511627776.0)},
         "9007199254740992 -1099511627776"},
        {"%d|%d|%i",
         {num(-9223372036854775808.0), num(9223372036854774784.0), num(1e6)},
         "-9223372036854775808|9223372036854774784|1000000"},
        // Unsigned: a negative value wraps as C's conversion does; values up to 2^64 - 1 fit.
        {"%u %x %X %o",
         {num(-1), num(70000), num(255), num(8)},
         "18446744073709551615 11170 FF 10"},
        {"%lu %lx %hu",
         {num(-1), num(1e10), num(-2)},
         "18446744073709551615 2540be400 18446744073709551614"},
        {"%u|%x",
         {num(9223372036854775808.0), num(18446744073709549568.0)},
         "9223372036854775808|fffffffffffff800"},
        {"%d", {text("12abc")}, "12"},
        // Floating conversions, flags, widths and precisions as written.
        {"%5.2f|%-8.3e|%g|%G",
         {num(3.14159), num(1234.56), num(0.0001), num(1e-10)},
         " 3.14|1.235e+03|0.0001|1E-10"},
        {"%+d % d %05d %-4d|%#o",
         {num(3), num(3), num(-42), num(7), num(8)},
         "+3  3 -0042 7   |010"},
        // Stars take their values from the arguments before the converted one.
        {"%*d|%-*d|%.*f|%*.*s",
         {num(5), num(42), num(4), num(1), num(2), num(3.14159), num(4), num(2), text("abc")},
         "   42|1   |3.14|  ab"},
        // %c by kind.
        {"%c%c%c", {text("hello"), num(65), num(66.9)}, "hAB"},
        // A number's byte: the low 8 bits of the truncated value.
        {"%c%c%c", {num(256 + 65), num(-191), num(65536 * 3 + 67.5)}, "AAC"},
        {"%c", {text("65", Cell::MaybeStrNum)}, "A"},
        {"%c", {text("hi", Cell::MaybeStrNum)}, "h"},
        {"%c", {strnum("66", 66)}, "B"},
        // A code of 0 is a NUL byte of the result, padded as any other character.
        {"[%c][%c]", {text(""), uninit()}, "[\0][\0]"s},
        {"[%3c][%-3c][%+2c]", {text(""), num(0), num(0)}, "[  \0][\0  ][ \0]"s},
        // %s converts numbers with CONVFMT; text already collected stays.
        {"x=%s", {num(3)}, "x=3"},
        {"%s|%s|%5s|%-3s|", {num(0.1 + 0.2), uninit(), text("ab"), text("a")}, "0.3||   ab|a  |"},
        {"100%% %d%%", {num(5)}, "100% 5%"},
        // Extra arguments are ignored.
        {"plain", {num(1), num(2)}, "plain"},
    };
    for (auto& c : cases) EXPECT_EQ(format(c.fmt, c.args), c.want) << c.fmt;
}

// NUL bytes are text: in the format, in "%s" arguments with every width, precision and flag,
// to a stream and into a sprintf result alike.
TEST_F(Printf, NulBytesAreText) {
    const std::string ab = "a\0b"s;
    const struct {
        std::string fmt;
        std::string want;
    } cases[] = {
        {"<\0%s\0>"s, "<\0a\0b\0>"s},
        {"[%s]", "[a\0b]"s},
        {"[%5s|%-5s]", "[  a\0b|a\0b  ]"s},
        {"[%.2s|%.1s|%.0s]", "[a\0|a|]"s},
        // Flags that do not apply to "%s".
        {"[%05s|%+4s|% -4s|%#.2s]", "[  a\0b| a\0b|a\0b |a\0]"s},
    };
    for (const auto& c : cases) {
        // Four arguments: enough for every format, and the ones left over are ignored.
        EXPECT_EQ(format(c.fmt, {text(ab), text(ab), text(ab), text(ab)}), c.want) << c.fmt;
        EXPECT_EQ(format_to_stream(c.fmt, {text(ab), text(ab), text(ab), text(ab)}), c.want)
            << c.fmt;
    }
    // A width beyond the quick path, which only a stream can take.
    EXPECT_EQ(format_to_stream("%5000s", {text(ab)}), std::string(4997, ' ') + ab);
    // A NUL byte is no conversion character, and the end of the format none either.
    EXPECT_EXIT(format("%\0d"s, {num(1)}), ::testing::ExitedWithCode(1),
                "improper conversion\\(number 1\\) in sprintf");
}

TEST_F(Printf, StreamOutputKeepsNulBytes) {
    EXPECT_EQ(format_to_stream("<%c>", {text("")}), "<\0>"s);
    EXPECT_EQ(format_to_stream("%d %s %5.1f\n", {num(70000), text("a b"), num(2.25)}),
              "70000 a b   2.2\n");
}

TEST_F(Printf, ArgumentsAreConvertedInPlace) {
    // A numeric conversion leaves the argument a Number; the caller releases what is left.
    std::vector<Cell> args = {text("42", Cell::MaybeStrNum), num(7)};
    SharedString* s = do_printf(nullptr, "%d %s", 5, 2, args.data());
    EXPECT_STREQ(s->chars(), "42 7");
    EXPECT_EQ(args[0].kind, Cell::Number);
    EXPECT_EQ(args[1].kind, Cell::String);
    string_release(s);
    release_all(args);
}

// A format's parse is kept for the next call with a format at the same address: it serves only
// a format with the same bytes, whatever string now lies there.
TEST_F(Printf, AParsedFormatServesOnlyTheSameBytes) {
    char buf[16];
    auto at_buf = [&buf](const std::string& fmt, std::vector<Cell> args) {
        std::memcpy(buf, fmt.data(), fmt.size());
        buf[fmt.size()] = 0;
        SharedString* s =
            do_printf(nullptr, buf, fmt.size(), static_cast<int>(args.size()), args.data());
        std::string out(s->chars(), s->len);
        string_release(s);
        release_all(args);
        return out;
    };
    EXPECT_EQ(at_buf("%d-", {num(255)}), "255-");
    EXPECT_EQ(at_buf("%x-", {num(255)}), "ff-");  // the same length
    EXPECT_EQ(at_buf("%x-%s", {num(255), text("a")}), "ff-a");
    EXPECT_EQ(at_buf("%x", {num(255)}), "ff");  // a prefix of the one before
    EXPECT_EQ(at_buf("%*d|%.*f", {num(3), num(7), num(1), num(2.25)}), "  7|2.2");
    EXPECT_EQ(at_buf("%*d|%.*f", {num(-3), num(7), num(0), num(2.25)}), "7  |2");
    EXPECT_EQ(at_buf("a\0%d"s, {num(5)}),
              "a\0"
              "5"s);
    EXPECT_EQ(at_buf("a\0%c"s, {num(66)}), "a\0B"s);  // the same bytes up to the NUL
    EXPECT_EQ(at_buf("%%%d%%", {num(9)}), "%9%");
    EXPECT_EQ(at_buf("%%%d%%", {num(8)}), "%8%");
    // The errors of a parsed format come where they came at its first parse.
    EXPECT_EQ(at_buf("%d %d", {num(1), num(2)}), "1 2");
    EXPECT_EXIT(at_buf("%d %d", {num(1)}), testing::ExitedWithCode(1),
                "not enough arguments passed to sprintf\\(\"%d %d\"\\)");
}

TEST_F(Printf, ErrorsNameTheCallerAndTheFormat) {
    EXPECT_EXIT(format("%d%%%z", {num(1), num(2)}), testing::ExitedWithCode(1),
                "vole: run time error: improper conversion\\(number 3\\) in "
                "sprintf\\(\"%d%%%z\"\\)");
    EXPECT_EXIT(format_to_stream("%d %d", {num(1)}), testing::ExitedWithCode(1),
                "not enough arguments passed to printf\\(\"%d %d\"\\)");
    EXPECT_EXIT(format("%*d", {num(5)}), testing::ExitedWithCode(1),
                "not enough arguments passed to sprintf");
    for (const char* bad : {"%lf", "%hc", "%ls", "%lle", "%q", "%5", "%'d"})
        EXPECT_EXIT(format(bad, {num(1)}), testing::ExitedWithCode(1),
                    "improper conversion\\(number 1\\)")
            << bad;
}

TEST_F(Printf, SprintfBufferBound) {
    const int size = static_cast<int>(limits::sprintf_buffer);
    ASSERT_EQ(sprintf_buffer_size(), limits::sprintf_buffer);
    EXPECT_EQ(format("%*d", {num(size), num(1)}).size(), static_cast<std::size_t>(size));
    std::string exact(static_cast<std::size_t>(size - 2), 'x');
    EXPECT_EQ(format("ab%s", {text(exact)}).size(), static_cast<std::size_t>(size));
    std::string msg = "vole: program limit exceeded: sprintf buffer size=" + std::to_string(size);
    EXPECT_EXIT(format("%*d", {num(size + 1), num(1)}), testing::ExitedWithCode(1), msg);
    EXPECT_EXIT(format("a%s", {text(std::string(static_cast<std::size_t>(size), 'y'))}),
                testing::ExitedWithCode(1), msg);
    // Plain text past the bound, and a width too large for the formatter.
    EXPECT_EXIT(format(std::string(static_cast<std::size_t>(size + 1), 'z').c_str(), {}),
                testing::ExitedWithCode(1), msg);
    EXPECT_EXIT(format("%99999999999d", {num(1)}), testing::ExitedWithCode(1), msg);
    // An integer's precision is its least number of digits, past the bound for a number; NaN
    // and the infinities take none of it.
    EXPECT_EXIT(format("%.5000d", {num(1)}), testing::ExitedWithCode(1), msg);
    EXPECT_EQ(format("%.5000d|%-8.3000x|%.*X",
                     {num(std::nan("")), num(-INFINITY), num(99999), num(INFINITY)}),
              "nan|-inf    |INF");
}

TEST_F(Printf, WidthOrPrecisionBeyondTheFormatterIsAnError) {
    // The platform's formatter refuses these; the conversion must not vanish silently.
    for (const char* bad : {"[%.2147483648s]", "[%2147483648s]", "[%5.99999999999d]"})
        EXPECT_EXIT(format_to_stream(bad, {text("abc")}), testing::ExitedWithCode(1),
                    "improper conversion\\(number 1\\) in printf")
            << bad;
    // A precision alone says nothing about the length of a sprintf result.
    EXPECT_EXIT(format("%.2147483648s", {text("abc")}), testing::ExitedWithCode(1),
                "improper conversion\\(number 1\\) in sprintf");
    // The largest width the formatter takes still works as written.
    EXPECT_EQ(format("%.2147483647s|", {text("abc")}), "abc|");
}

TEST_F(Printf, LargerSprintfBuffer) {
    // -W sprintf=N: smaller sizes are ignored, a larger one takes effect.
    EXPECT_EXIT(
        {
            set_sprintf_buffer_size(10);
            if (sprintf_buffer_size() != limits::sprintf_buffer) std::exit(2);
            set_sprintf_buffer_size(5000);
            if (format("%*d", {num(5000), num(1)}).size() != 5000) std::exit(3);
            format("%*d", {num(5001), num(1)});
        },
        testing::ExitedWithCode(1), "sprintf buffer size=5000");
}

TEST_F(Printf, PrintCellNumberRule) {
    struct {
        double d;
        const char* want;
    } cases[] = {{32767, "32767"},
                 {-32768, "-32768"},
                 {32768, "32768"},
                 {300000, "300000"},
                 {1e6, "1000000"},
                 {0.1 + 0.2, "0.3"},
                 {-0.0, "0"},
                 {2.5, "2.5"},
                 {65537, "65537"},
                 {1e300, "1e+300"},
                 {123456789, "123456789"},
                 {1e10 * 1e10 / 1e10, "10000000000"},
                 {9007199254740992.0, "9007199254740992"},
                 {-9223372036854775808.0, "-9223372036854775808"},
                 {9223372036854775808.0, "9223372036854775808"},
                 {18446744073709551616.0, "1.84467e+19"},
                 {1234567.5, "1.23457e+06"}};
    for (auto& c : cases) EXPECT_EQ(printed(num(c.d)), c.want) << c.d;
    EXPECT_EQ(printed(uninit()), "");
    EXPECT_EQ(printed(text("a\0b"s)), "a\0b"s);
    EXPECT_EQ(printed(text("7", Cell::MaybeStrNum)), "7");

    // OFMT applies to non-integral numbers only.
    Cell fmt = text("%.2f");
    assign_field(ofmt_cell, &fmt);
    cell_release(&fmt);
    EXPECT_EQ(printed(num(3.14159)), "3.14");
    EXPECT_EQ(printed(num(40000)), "40000");
    EXPECT_EQ(printed(num(12)), "12");
    EXPECT_EQ(printed(num(4e18)), "4000000000000000000");
    EXPECT_EQ(printed(num(1e19)), "10000000000000000000.00");
    fmt = text("%.6g");
    assign_field(ofmt_cell, &fmt);
    cell_release(&fmt);
}

TEST_F(Printf, PrintCellRejectsNonValues) {
    Cell c{};
    c.kind = Cell::Regex;
    EXPECT_EXIT(print_cell(&c, stdout), testing::ExitedWithCode(1),
                "bad cell passed to print_cell");
}

TEST_F(Printf, ConversionsMatchThePlatformFormatter) {
    // Random flags, widths, precisions and values: every conversion must come out exactly as the
    // platform's formatter writes it, given the value that the argument rules pass: for the
    // integer conversions the 64-bit value ("ll"), whatever modifier the format has.
    std::mt19937 rng(12345);
    const char convs[] = "diouxXeEfgGcs";
    const char flags[] = "-+ #0";
    const char* modifiers[] = {"", "l", "h"};
    double samples[] = {0,
                        -0.0,
                        1,
                        -1,
                        42,
                        70000,
                        -70000.75,
                        0.5,
                        2.5,
                        0.125,
                        1e-5,
                        123456.789,
                        1e15,
                        -3.75e-300,
                        65535,
                        32768,
                        510499,
                        4294967295.0,
                        2147483648.0,
                        -1099511627776.0,
                        9007199254740992.0,
                        9223372036854774784.0,
                        -9223372036854775808.0,
                        9223372036854775808.0,
                        18446744073709549568.0,
                        1e300,
                        9.995,
                        0.05};
    const int sample_count = sizeof samples / sizeof samples[0];
    int integers_checked = 0;
    for (int it = 0; it < 30000; ++it) {
        std::string head = "%";
        for (const char* f = flags; *f; ++f)
            if (rng() % 4 == 0) head += *f;
        if (rng() % 2) head += std::to_string(rng() % 25);
        if (rng() % 2) head += "." + std::to_string(rng() % 25);
        char conv = convs[rng() % (sizeof convs - 1)];
        bool integral = std::strchr("diouxX", conv) != nullptr;
        std::string ours = head + (integral ? modifiers[rng() % 3] : "") + conv;
        std::string theirs = head + (integral ? "ll" : "") + conv;
        double d = samples[rng() % sample_count];
        if (rng() % 3 == 0) d = static_cast<double>(static_cast<int>(rng() % 200001) - 100000) / 64;
        char want[512];
        Cell arg;
        switch (conv) {
            case 's':
                std::snprintf(want, sizeof want, theirs.c_str(), "text");
                arg = text("text");
                break;
            case 'c': {
                int code = 'A' + static_cast<int>(rng() % 26) + 256 * static_cast<int>(rng() % 5);
                arg = num(code);
                std::snprintf(want, sizeof want, theirs.c_str(), code);
                break;
            }
            case 'd':
            case 'i':
                // Past the signed range: the rule for wide values, tested on its own below.
                if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) continue;
                std::snprintf(want, sizeof want, theirs.c_str(), static_cast<long long>(d));
                arg = num(d);
                ++integers_checked;
                break;
            case 'o':
            case 'u':
            case 'x':
            case 'X': {
                unsigned long long u;
                if (d >= -9223372036854775808.0 && d < 9223372036854775808.0)
                    u = static_cast<unsigned long long>(static_cast<long long>(d));
                else if (d >= 0 && d < 18446744073709551616.0)
                    u = static_cast<unsigned long long>(d);
                else
                    continue;
                std::snprintf(want, sizeof want, theirs.c_str(), u);
                arg = num(d);
                ++integers_checked;
                break;
            }
            default:
                std::snprintf(want, sizeof want, theirs.c_str(), d);
                arg = num(d);
                break;
        }
        ASSERT_EQ(format(ours.c_str(), {arg}), want) << ours << " of " << d;
    }
    EXPECT_GT(integers_checked, 10000);
}

// Past the 64-bit range: a finite number writes its exact digits, a minus sign before them
// when it is negative, laid out as any integer; NaN and the infinities write what "%f" writes
// for them with the same flags and width. The decimal digits are checked against "%.0f" of the
// same flags and width, where C lays those out as it would an integer's.
TEST_F(Printf, IntegerConversionsPastTheRange) {
    const double wide[] = {9223372036854775808.0,
                           -9223372036854777856.0,
                           1e19,
                           -1e19,
                           18446744073709551616.0,
                           1e25,
                           -1e25,
                           1.7976931348623157e308};
    const char* heads[] = {"%", "%-30", "%30", "%030", "%+", "% ", "%+040", "%-+35", "%5"};
    for (double d : wide) {
        for (const char* head : heads) {
            std::string ours = std::string(head) + "d";
            char want[400];
            std::snprintf(want, sizeof want, (std::string(head) + ".0f").c_str(), d);
            bool is_signed_range = d >= -9223372036854775808.0 && d < 9223372036854775808.0;
            ASSERT_FALSE(is_signed_range);
            EXPECT_EQ(format(ours, {num(d)}), want) << ours << " of " << d;
        }
    }
    // %u: 2^64 and beyond, and below -2^63, by the same digits, with the minus sign.
    EXPECT_EQ(format("%u|%u", {num(18446744073709551616.0), num(-1e19)}),
              "18446744073709551616|-10000000000000000000");
    // A precision is the least number of digits, as for any integer.
    EXPECT_EQ(format("%.25d|%-24.22hi|", {num(1e20), num(-1e20)}),
              "0000100000000000000000000|-0100000000000000000000 |");
    // Octal and hexadecimal digits are exact too: 2^64 and 2^70 + 2^20, and the flags.
    EXPECT_EQ(
        format("%o|%x|%X|%#x|%#o", {num(18446744073709551616.0), num(1180591620717412352000.0),
                                    num(1180591620717412352000.0), num(18446744073709551616.0),
                                    num(18446744073709551616.0)}),
        "2000000000000000000000|400000000000100000|400000000000100000|0x10000000000000000|"
        "02000000000000000000000");
    EXPECT_EQ(format("%x|%025x|%-22X|",
                     {num(-18446744073709551616.0), num(18446744073709551616.0), num(-1e20)}),
              "-10000000000000000|0000000010000000000000000|-56BC75E2D63100000    |");
    // The largest double has 309 decimal digits and 256 hexadecimal ones.
    EXPECT_EQ(format("%x", {num(1.7976931348623157e308)}),
              "fffffffffffff8" + std::string(242, '0'));
    EXPECT_EQ(format("%o", {num(1.7976931348623157e308)}).size(), 342u);
    EXPECT_EQ(format("%d", {num(1.7976931348623157e308)}).size(), 309u);

    // NaN and the infinities, against "%f" of the same flags and width ("%F" for X).
    const double non_finite[] = {INFINITY, -INFINITY, std::nan(""), -std::nan("")};
    const char* non_finite_heads[] = {"%", "%8", "%-8", "%08", "%+", "% ", "%+8.3", "%#"};
    for (double d : non_finite) {
        for (const char* head : non_finite_heads) {
            for (char conv : std::string("dixX")) {
                // "+" and " " give no sign to the unsigned conversions (tested below).
                bool is_signed = conv == 'd' || conv == 'i';
                if (!is_signed && std::strpbrk(head, "+ ")) continue;
                std::string ours = std::string(head) + conv;
                std::string theirs = std::string(head) + (conv == 'X' ? 'F' : 'f');
                char want[64];
                std::snprintf(want, sizeof want, theirs.c_str(), d);
                EXPECT_EQ(format(ours, {num(d)}), want) << ours << " of " << d;
            }
        }
    }
    // The unsigned conversions give no "+" or " " sign.
    EXPECT_EQ(format("%+u|% o|%5u", {num(INFINITY), num(INFINITY), num(-INFINITY)}),
              "inf|inf| -inf");
}

TEST_F(Printf, LineBufferedStreamsFlushAtEachNewline) {
    // Output to a terminal is line buffered: every line must leave the buffer when it ends,
    // also when its pieces are written one by one.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    FILE* f = fdopen(fds[1], "w");
    ASSERT_NE(f, nullptr);
    setvbuf(f, nullptr, _IOLBF, 4096);
    std::string got;
    char buf[256];
    for (int round = 0; round < 3; ++round) {
        Cell word = text("ab");
        Cell nl = text("\n");
        print_cell(&word, f);
        print_cell(&nl, f);
        cell_release(&word);
        cell_release(&nl);
        std::vector<Cell> args = {num(round), text("x")};
        do_printf(f, "%d-%s\n", 6, 2, args.data());
        release_all(args);
        ssize_t n = read(fds[0], buf, sizeof buf);
        ASSERT_GT(n, 0) << "round " << round;
        got.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, "ab\n0-x\nab\n1-x\nab\n2-x\n");
    std::fclose(f);
    close(fds[0]);
}
