// Cells: conversions, the numeric-look test, truth and comparison; the checked integer helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "test_support.h"
#include "values/cell.h"
#include "values/char_class.h"
#include "values/checked.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// The cell is passed by value but its string is shared, so the release here uses up the caller's
// reference. After as_text(x), x must be neither used nor released again.
std::string as_text(Cell c) {
    cell_to_string(&c);
    std::string s = c.str->chars();
    cell_release(&c);
    return s;
}

// The blank class is process-wide state, so tests whose result depends on newline being a blank
// set it themselves and do not rely on test order.
struct RuntimeBlanks : ::testing::Test {
    void SetUp() override { blanks_for_run(true); }
};

}  // namespace

// The fraction is dropped toward zero and the low 16 bits are kept as a signed number: 32768
// becomes -32768, 65537 becomes 1, and -70000.5 becomes -70000 + 65536 = -4464. NaN and the
// infinities give 0.
TEST(Checked, SixteenBitTruncation) {
    struct {
        double in;
        int16_t out;
    } cases[] = {{0, 0},        {-0.0, 0},         {32767, 32767},  {32768, -32768},
                 {65537, 1},    {-70000.5, -4464}, {1e300, 0},      {-1.9, -1},
                 {2.9, 2},      {-32768, -32768},  {-32769, 32767}, {std::nan(""), 0},
                 {INFINITY, 0}, {-INFINITY, 0}};
    for (auto& c : cases) EXPECT_EQ(d_to_i16(c.in), c.out) << c.in;
}

TEST(Checked, SixtyFourBitTruncation) {
    // 2^63 is exact as a double and is the first positive value that does not fit; -2^63 still
    // does. The largest double below it is 2^63 - 1024, which the table also tries.
    const double two63 = 9223372036854775808.0;
    struct {
        double in;
        bool fits;
        int64_t out;
        int low_byte;
    } cases[] = {{0, true, 0, 0},
                 {-0.0, true, 0, 0},
                 {510499, true, 510499, 0x23},
                 {-1.9, true, -1, 0xFF},
                 {2.9, true, 2, 2},
                 {1e6, true, 1000000, 0x40},
                 {-1099511627776.0, true, -1099511627776, 0},  // -2^40
                 {-two63, true, INT64_MIN, 0},
                 {9223372036854774784.0, true, 9223372036854774784, 0},  // below 2^63
                 {two63, false, 0, 0},
                 {-two63 * 2, false, 0, 0},
                 {1e300, false, 0, 0},
                 {std::nan(""), false, 0, 0},
                 {INFINITY, false, 0, 0},
                 {-INFINITY, false, 0, 0}};
    for (auto& c : cases) {
        // A starting value that no case expects, so a conversion that claims success without
        // writing its result is noticed.
        int64_t v = 12345;
        EXPECT_EQ(d_to_i64(c.in, &v), c.fits) << c.in;
        if (c.fits) {
            EXPECT_EQ(v, c.out) << c.in;
        }
        // The low byte is defined for every input: 510499 is 0x7CA23 and gives 0x23, -1.9
        // truncates to -1 and gives 0xFF, and values outside the 64-bit range give 0.
        EXPECT_EQ(d_low_byte(c.in), c.low_byte) << c.in;
    }
    EXPECT_EQ(d_low_byte(65.7), 65);
    EXPECT_EQ(d_low_byte(256 + 65), 65);
    // Negative numbers wrap as in two's complement: -191 + 256 = 65.
    EXPECT_EQ(d_low_byte(-191), 65);
}

// Both ends of the range count, +2^63 included, although d_to_i64 refuses that value; code
// printing such a number can't rely on the signed conversion alone. The last literal, 2^53 + 1, is
// already rounded to 2^53 by the compiler.
TEST(Checked, NumbersWrittenAsIntegers) {
    const double two63 = 9223372036854775808.0;
    struct {
        double in;
        bool integer;
    } cases[] = {{0, true},          {-0.0, true},
                 {1e6, true},        {-1e6, true},
                 {two63, true},      {-two63, true},
                 {two63 * 2, false}, {-two63 * 2, false},
                 {0.5, false},       {-1e-300, false},
                 {1e300, false},     {std::nan(""), false},
                 {INFINITY, false},  {9007199254740993.0, true}};
    for (auto& c : cases) EXPECT_EQ(d_prints_as_integer(c.in), c.integer) << c.in;
}

// The limit is 2^53 in either direction, itself included. 2^54 is refused although it is a whole
// number, because past 2^53 neighbouring integers share one double.
TEST(Checked, ExactIntegers) {
    const double two53 = 9007199254740992.0;
    struct {
        double in;
        bool exact;
    } cases[] = {{0, true},        {-0.0, true},   {1e6, true},           {-1e6, true},
                 {two53, true},    {-two53, true}, {two53 * 2, false},    {0.5, false},
                 {-1e-300, false}, {1e300, false}, {std::nan(""), false}, {INFINITY, false}};
    for (auto& c : cases) EXPECT_EQ(d_is_exact_integer(c.in), c.exact) << c.in;
}

// Lengths of texts being made: up to the largest string they are exact, one byte past it (or a
// sum or product that would wrap a 64-bit size) ends the run.
TEST(Checked, TextLengths) {
    constexpr std::size_t largest = limits::largest_string;
    EXPECT_EQ(length_sum(largest - 5, 5), largest);
    EXPECT_EQ(length_sum(0, largest), largest);
    EXPECT_EQ(length_product(3, largest / 3), largest / 3 * 3);
    // A zero factor makes the product zero however large the other one is, so an overflow check
    // that divides must not divide by it.
    EXPECT_EQ(length_product(SIZE_MAX, 0), 0u);
    EXPECT_EQ(checked_length(largest), largest);
    // The same number is expected from all the calls below, so it does not tell which length was
    // asked for.
    const char* message = "program limit exceeded: string length size=4294967295";
    // Each of these calls ends its process and therefore runs in a child, which lets the test go
    // on to the next.
    EXPECT_EXIT(length_sum(largest, 1), ::testing::ExitedWithCode(1), message);
    EXPECT_EXIT(length_sum(SIZE_MAX, SIZE_MAX), ::testing::ExitedWithCode(1), message);
    // Adding nothing does not excuse an operand that is already too long.
    EXPECT_EXIT(length_sum(largest + 1, 0), ::testing::ExitedWithCode(1), message);
    // The second factor is the smallest that takes a multiple of 32767 past the limit.
    EXPECT_EXIT(length_product(32767, largest / 32767 + 1), ::testing::ExitedWithCode(1), message);
    EXPECT_EXIT(length_product(SIZE_MAX / 2, 4), ::testing::ExitedWithCode(1), message);
    EXPECT_EXIT(checked_length(largest + 1), ::testing::ExitedWithCode(1), message);
}

// Whole numbers up to 2^63 in magnitude are written digit by digit and bypass the number format.
// Others go through it with six significant digits, so 1234567.5 becomes 1.23457e+06. Negative
// zero loses its sign.
TEST(NumberToText, IntegersUpTo2To63AreIntegerText) {
    struct {
        double in;
        const char* out;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {-32768, "-32768"},
                 {32768, "32768"},
                 {65537, "65537"},
                 {1e6, "1000000"},
                 {3.0, "3"},
                 {123456789, "123456789"},
                 {-70000, "-70000"},
                 {2147483648.0, "2147483648"},                    // 2^31
                 {-1099511627776.0, "-1099511627776"},            // -2^40
                 {9007199254740992.0, "9007199254740992"},        // 2^53
                 {1e16, "10000000000000000"},                     // past 2^53
                 {9223372036854775808.0, "9223372036854775808"},  // 2^63
                 {-9223372036854775808.0, "-9223372036854775808"},
                 {0.5, "0.5"},
                 {0.1 + 0.2, "0.3"},
                 {1234567.5, "1.23457e+06"},
                 {1e19, "1e+19"},  // past 2^63: through CONVFMT
                 {-1e300, "-1e+300"}};
    for (auto& c : cases) EXPECT_EQ(as_text(num(c.in)), c.out) << c.in;
}

TEST(NumberToText, UserFormat) {
    Cell fmt = text("%.2f");
    // The state holds a pointer to a local cell, so it has to be cleared again before the test
    // returns.
    values_state.convfmt_cell = &fmt;
    EXPECT_EQ(as_text(num(2.5)), "2.50");
    // A whole number ignores the user's format: "2", not "2.00".
    EXPECT_EQ(as_text(num(2)), "2");
    values_state.convfmt_cell = nullptr;
}

// Only the first conversion consumes the number; a later one, or one such as %s that takes no
// number, stays in the output as text. Integer conversions truncate first and ignore a narrower
// length modifier: %hu with -1.5 gives 2^64 - 1. A value too large for 64 bits is written out in
// full, and %c takes the low byte, so 321.5 gives 65, "A".
TEST(NumberToText, FormatsThatDoNotTakeADoubleAreSafe) {
    struct {
        const char* fmt;
        double in;
        const char* out;
    } cases[] = {{"%d", 70000.7, "70000"},
                 {"%s", 1.5, "%s"},
                 {"x%%%.1f", 1.25, "x%1.2"},
                 {"%x", 255.5, "ff"},
                 {"%5.1e|%g", 12345, "1.2e+04|%g"},
                 {"", 7.5, ""},
                 // Integer conversions take the 64-bit value, with the format's flags.
                 {"%d", 510499.5, "510499"},
                 {"<%-8x>", 510499.5, "<7ca23   >"},
                 {"%+08ld", 70000.5, "+0070000"},
                 {"%hu", -1.5, "18446744073709551615"},
                 {"%#o", 4294967296.5, "040000000000"},
                 {"[%5d]", 1e20, "[100000000000000000000]"},
                 {"[%6d]", -INFINITY, "[  -inf]"},
                 {"%c", 321.5, "A"}};
    for (auto& c : cases) {
        SharedString* s = format_number(c.fmt, c.in);
        EXPECT_STREQ(s->chars(), c.out) << c.fmt;
        string_release(s);
    }
    // The width pads a three-character number to 400, so the result must be sized by what the
    // format produces and not by a fixed guess.
    std::string wide = "%400.1f";
    SharedString* s = format_number(wide.c_str(), 1.5);
    EXPECT_EQ(s->len, 400u);
    string_release(s);
}

// The longest decimal prefix counts, and a text without one gives 0. The hexadecimal, "inf" and
// "nan" forms that strtod would accept are not numbers here: "0x1A" stops after its 0. An exponent
// without digits is left off, so "1e" is 1.
TEST(TextToNumber, DecimalFormOnly) {
    struct {
        const char* in;
        double out;
    } cases[] = {{"12abc", 12},
                 {"abc", 0},
                 {" 1e3 ", 1000},
                 {"0x1A", 0},
                 {"inf", 0},
                 {"nan", 0},
                 {"-3.5", -3.5},
                 {"+.5e3", 500},
                 {"1e", 1},
                 {".", 0},
                 {"1e-400", 0},
                 {"  -0x10", 0},
                 {"123456789012345678", 123456789012345678.0}};
    for (auto& c : cases) {
        Cell x = text(c.in);
        // Converts the cell in place: afterwards it is a Number and its text can no longer be
        // reached through it.
        cell_to_number(&x);
        EXPECT_EQ(x.kind, Cell::Number);
        EXPECT_DOUBLE_EQ(x.number, c.out) << c.in;
    }
}

// Stricter than conversion: the whole text must be one number, with nothing but blanks around it.
// "1e5x" would convert to 100000 but does not look numeric, and "12\r" fails because a carriage
// return is no blank.
TEST_F(RuntimeBlanks, NumericLook) {
    struct {
        const char* in;
        bool strnum;
    } cases[] = {{" 12 ", true},  {"-3.5", true},  {"+.5e3", true},  {"1.", true},
                 {"12\n", true},  {" +.5 ", true}, {"", false},      {"  ", false},
                 {"12\r", false}, {"0x1A", false}, {".", false},     {"+", false},
                 {"1e", false},   {"1e5x", false}, {"12 34", false}, {"abc", false}};
    for (auto& c : cases) {
        Cell x = text(c.in, Cell::MaybeStrNum);
        cell_check_strnum(&x);
        EXPECT_EQ(x.kind, c.strnum ? Cell::StrNum : Cell::String) << '"' << c.in << '"';
        // Whichever way the decision goes, the text itself stays unchanged.
        EXPECT_STREQ(x.str->chars(), c.in);
        cell_release(&x);
    }
}

TEST(NumericLook, NewlineIsNoBlankUnderStrictBlanks) {
    blanks_for_run(false);
    Cell x = text("12\n", Cell::MaybeStrNum);
    cell_check_strnum(&x);
    EXPECT_EQ(x.kind, Cell::String);
    cell_release(&x);
    // Puts newline back among the blanks for the tests that run after this one.
    blanks_for_run(true);
}

TEST_F(RuntimeBlanks, StrNumKeepsItsText) {
    Cell x = text(" 1e3 ", Cell::MaybeStrNum);
    cell_check_strnum(&x);
    ASSERT_EQ(x.kind, Cell::StrNum);
    EXPECT_EQ(x.number, 1000);
    // The original spelling comes back, not "1000" made from the number. as_text also uses up x's
    // reference, so there is no release after it.
    EXPECT_EQ(as_text(x), " 1e3 ");
}

// A number is true when it is not zero and a string when it is not empty, so the constant "0" is
// true. Input text is first checked for a numeric look: "0" and " 0.0 " then count as zero and are
// false, while "a" is judged as a string.
TEST_F(RuntimeBlanks, Truth) {
    struct {
        Cell c;
        bool truth;
    } cases[] = {{Cell{}, false},
                 {num(0), false},
                 {num(-0.5), true},
                 {text("0"), true},
                 {text(""), false},
                 {text("0", Cell::MaybeStrNum), false},
                 {text(" 0.0 ", Cell::MaybeStrNum), false},
                 {text("a", Cell::MaybeStrNum), true},
                 {text("", Cell::MaybeStrNum), false}};
    for (auto& c : cases) EXPECT_EQ(cell_test(&c.c), c.truth);
}

// The sign of a comparison for every pair of value kinds.
TEST_F(RuntimeBlanks, Comparison) {
    // cell_compare takes two adjacent cells, as they lie on the interpreter's stack, and uses up
    // their strings, which the check after it confirms. Only the sign of its result matters, so it
    // is reduced to -1, 0 or 1.
    auto cmp = [](Cell a, Cell b) {
        Cell pair[2] = {a, b};
        int r = cell_compare(pair);
        EXPECT_FALSE(cell_has_string(&pair[0]) || cell_has_string(&pair[1]));
        return r > 0 ? 1 : r < 0 ? -1 : 0;
    };
    // The two helpers differ in timing: input() leaves the numeric look for the comparison to
    // decide, strnum() has it decided beforehand.
    auto input = [](const char* s) { return text(s, Cell::MaybeStrNum); };
    auto strnum = [](const char* s) {
        Cell c = text(s, Cell::MaybeStrNum);
        cell_check_strnum(&c);
        return c;
    };
    // An uninitialized value equals both the empty string and zero, depending on what it is
    // compared with.
    EXPECT_EQ(cmp(Cell{}, Cell{}), 0);
    EXPECT_EQ(cmp(Cell{}, text("")), 0);
    EXPECT_EQ(cmp(Cell{}, num(0)), 0);
    EXPECT_EQ(cmp(num(0), Cell{}), 0);
    EXPECT_EQ(cmp(num(2), num(10)), -1);
    EXPECT_EQ(cmp(text("10"), num(9)), 1);  // numeric-looking constant vs number: numbers
    EXPECT_EQ(cmp(num(10), text("9.0")), 1);
    // Compared as texts, "1" sorts before "9", the opposite of the numeric order.
    EXPECT_EQ(cmp(text("10"), text("9")), -1);  // two constants: texts
    EXPECT_EQ(cmp(text("abc"), num(10)), 1);    // "abc" vs "10"
    EXPECT_EQ(cmp(input(" 1e3 "), num(1000)), 0);
    EXPECT_EQ(cmp(input("10"), input("9")), 1);
    EXPECT_EQ(cmp(input("10"), text("9")), 1);      // the constant "9" looks numeric: numbers
    EXPECT_EQ(cmp(strnum("10"), text("abc")), -1);  // StrNum vs text: by text "10" < "abc"
    EXPECT_EQ(cmp(strnum("2"), strnum("10")), -1);
    EXPECT_EQ(cmp(strnum("2"), Cell{}), 1);
    EXPECT_EQ(cmp(input("abc"), Cell{}), 1);
    // As texts, "0" would be greater than the empty string; equality shows that the numeric look
    // was used.
    EXPECT_EQ(cmp(input("0"), Cell{}), 0);
}

TEST(CellCopy, SharesTheString) {
    Cell a = text("shared");
    Cell b;
    cell_copy(&b, &a);
    EXPECT_EQ(a.str, b.str);
    // Copying a cell adds a reference and not a second string, so each copy needs a cell_release
    // of its own.
    EXPECT_EQ(a.str->ref_count, 2u);
    cell_release(&b);
    EXPECT_EQ(a.str->ref_count, 1u);
    cell_release(&a);
}

// The fast path for short decimals must give exactly what the C library's conversion gives.
TEST(TextToNumber, ShortDecimalsRoundLikeTheLibrary) {
    const char* cases[] = {"971.00",
                           "0.1",
                           "285.79",
                           "123456789012.345",
                           "-0.000000000000001",
                           "9007199254740.993",
                           ".5",
                           "5.",
                           "99999999999999.9",
                           "0.3",
                           "1.7976931348623",
                           "-12.25",
                           "000000000000012.5"};
    for (const char* c : cases) {
        const char* end;
        bool overflow;
        // Compares exactly, since EXPECT_DOUBLE_EQ would let an error in the last bits pass. A
        // telling case is 9007199254740.993, whose digits form 2^53 + 1: as a double that integer
        // is already rounded, and dividing it by 1000 would round a second time.
        EXPECT_EQ(text_to_number(c, &end, &overflow), std::strtod(c, nullptr)) << c;
        // The end pointer must reach the terminator, which shows that the entire text was
        // consumed.
        EXPECT_EQ(*end, 0) << c;
    }
    // Exhaustive over a grid of two-decimal prices, the commonest input.
    char buf[32];
    // Covers 0.00 to 1999.97. The step of 7 shares no factor with 100, so all hundred endings
    // occur.
    for (int i = 0; i < 200000; i += 7) {
        std::snprintf(buf, sizeof buf, "%d.%02d", i / 100, i % 100);
        const char* end;
        bool overflow;
        ASSERT_EQ(text_to_number(buf, &end, &overflow), std::strtod(buf, nullptr)) << buf;
    }
}

TEST(NumberToText, FormatsTheFormatterRefusesAreReported) {
    // The precision is 2^31, one more than an int can hold. The trying variant returns null and
    // leaves the decision to its caller.
    EXPECT_EQ(try_format_number("%.2147483648g", 0.5), nullptr);
    // format_number treats the same kind of refusal as fatal: it quotes the format and exits with
    // status 1.
    EXPECT_EXIT(format_number("%99999999999d", 7), testing::ExitedWithCode(1),
                "cannot format a number with \"%99999999999d\"");
}
