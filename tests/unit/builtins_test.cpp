// The string built-ins, called as the interpreter calls them: on a small stack of cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "builtins/builtins.h"
#include "execute/interp.h"
#include "records/field.h"
#include "records/state.h"
#include "regex/cache.h"
#include "test_support.h"
#include "values/char_class.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

Cell address(Cell* target) {
    Cell c{};
    c.cell = target;
    return c;
}

// Runs `routine` on the cells given (bottom first); checks that the result lands in the first
// cell and that nothing was written past the top, and returns the result.
Cell run(Cell* (*routine)(Cell*), std::initializer_list<Cell> args) {
    Cell stack[8];
    Cell guard = num(-12345);
    std::size_t n = 0;
    stack[n++] = guard;
    for (const Cell& c : args) stack[n++] = c;
    stack[n] = guard;
    Cell* top = routine(&stack[n - 1]);
    EXPECT_EQ(top, &stack[1]);
    EXPECT_EQ(stack[0].number, -12345);
    return *top;
}

double run_number(Cell* (*routine)(Cell*), std::initializer_list<Cell> args) {
    Cell r = run(routine, args);
    EXPECT_EQ(r.kind, Cell::Number);
    return r.number;
}

std::string run_text(Cell* (*routine)(Cell*), std::initializer_list<Cell> args) {
    Cell r = run(routine, args);
    EXPECT_EQ(r.kind, Cell::String);
    std::string s = text_of(&r);
    cell_release(&r);
    return s;
}

void set_var(Cell* var, Cell value) {
    cell_release(var);
    *var = value;
}

class StringBuiltins : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        init_builtin_cells();
        init_fields();
        blanks_for_run(false);
    }
    void TearDown() override { cell_release(&var); }
    Cell var{};
};

}  // namespace

TEST_F(StringBuiltins, Length) {
    EXPECT_EQ(run_number(bi_length, {text("abc"), count(1)}), 3);
    EXPECT_EQ(run_number(bi_length, {num(1.0 / 3), count(1)}), 8);  // "0.333333"
    EXPECT_EQ(run_number(bi_length, {num(-40000), count(1)}), 6);
    EXPECT_EQ(run_number(bi_length, {Cell{}, count(1)}), 0);
    EXPECT_EQ(run_number(bi_length, {text("0007", Cell::StrNum), count(1)}), 4);
    EXPECT_EQ(run_number(bi_length, {text(std::string("a\0b", 3)), count(1)}), 3);
    set_record("hello world", 11);
    EXPECT_EQ(run_number(bi_length, {count(0)}), 11);
    Cell n = num(12.5);
    assign_field(record_cell, &n);
    EXPECT_EQ(run_number(bi_length, {count(0)}), 4);
}

TEST_F(StringBuiltins, Index) {
    struct {
        const char* s;
        const char* t;
        double expect;
    } cases[] = {
        {"hello", "ll", 3}, {"hello", "", 1}, {"", "", 1},      {"", "a", 0},
        {"ab", "abc", 0},   {"aab", "ab", 2}, {"abab", "b", 2}, {"xyz", "z", 3},
    };
    for (auto& c : cases)
        EXPECT_EQ(run_number(bi_index, {text(c.s), text(c.t)}), c.expect) << c.s << " " << c.t;
    EXPECT_EQ(run_number(bi_index, {num(12345), num(34)}), 3);
    EXPECT_EQ(run_number(bi_index, {text("a1.5", Cell::StrNum), num(1.5)}), 2);
}

TEST_F(StringBuiltins, Substr) {
    struct {
        double m, n;  // n = -9999 means no third argument
        const char* expect;
    } cases[] = {
        {0, 3, "he"},
        {-1, 3, "h"},
        {1.9, -9999, "hello"},
        {2, -9999, "ello"},
        {2, 0, ""},
        {2, -1, ""},
        {6, -9999, ""},
        {5, -9999, "o"},
        {2, 100, "ello"},
        {0, -9999, "hello"},
        {2.9, 2.9, "el"},
        {-0.9, 2.9, "h"},
        // Positions and counts are taken whole: nothing wraps at 16 bits or any other width.
        {1, 65539, "hello"},
        {65538, -9999, ""},
        {65538, 2, ""},
        {-32765, -9999, "hello"},
        {-32766, 32770, "hel"},
        {-4294967296.0, 4294967299.0, "he"},
        {-1e300, -9999, "hello"},
        {1e300, 5, ""},
        {-1e300, 1e300, ""},
        {2, 1e300, "ello"},
        // m + n - 1 is exact: -2^54 - 1 alone would round to -2^54.
        {-18014398509481984.0, 18014398509481988.0, "hel"},
        // NaN counts as 0; a count of +infinity is the rest of the text.
        {NAN, 3, "he"},
        {2, NAN, ""},
        {-INFINITY, 3, ""},
        {-INFINITY, INFINITY, "hello"},
        {-INFINITY, -9999, "hello"},
        {INFINITY, INFINITY, ""},
        {INFINITY, -9999, ""},
        {2, INFINITY, "ello"},
        {3, -INFINITY, ""},
    };
    for (auto& c : cases) {
        std::string got = c.n == -9999
                              ? run_text(bi_substr, {text("hello"), num(c.m), count(2)})
                              : run_text(bi_substr, {text("hello"), num(c.m), num(c.n), count(3)});
        EXPECT_EQ(got, c.expect) << c.m << " " << c.n;
    }
    EXPECT_EQ(run_text(bi_substr, {num(12345), text("2"), text("3"), count(3)}), "234");
    EXPECT_EQ(run_text(bi_substr, {text(""), text("x"), num(2), count(3)}), "");
    EXPECT_EQ(run_text(bi_substr, {Cell{}, num(1), count(2)}), "");
    // A long string: positions and counts past 65535 are taken as they are.
    std::string big(100000, 'x');
    big[65537] = 'a';  // position 65538
    big[65538] = 'b';
    big[99999] = 'y';
    std::string rest = run_text(bi_substr, {text(big), num(2), count(2)});
    EXPECT_EQ(rest.size(), 99999u);
    EXPECT_EQ(rest.back(), 'y');
    rest = run_text(bi_substr, {text(big), num(65538), count(2)});
    EXPECT_EQ(rest.size(), 100000u - 65537);
    EXPECT_EQ(rest.substr(0, 2), "ab");
    EXPECT_EQ(run_text(bi_substr, {text(big), num(65538), num(2), count(3)}), "ab");
    EXPECT_EQ(run_text(bi_substr, {text(big), num(1), num(65538), count(3)}).size(), 65538u);
}

TEST_F(StringBuiltins, Match) {
    struct {
        const char* s;
        const char* re;
        double rstart, rlength;
    } cases[] = {
        {"foobar", "o+", 2, 2}, {"foobar", "z", 0, -1}, {"abc", "x*", 1, 0},
        {"xabc", "a|ab", 2, 2}, {"", "x*", 1, 0},       {"abc", "c$", 3, 1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(run_number(bi_match, {text(c.s), text(c.re)}), c.rstart) << c.s << " " << c.re;
        EXPECT_EQ(values_state.builtin_cells[BV_RSTART].kind, Cell::Number);
        EXPECT_EQ(values_state.builtin_cells[BV_RSTART].number, c.rstart);
        EXPECT_EQ(values_state.builtin_cells[BV_RLENGTH].kind, Cell::Number);
        EXPECT_EQ(values_state.builtin_cells[BV_RLENGTH].number, c.rlength);
    }
    // RSTART holding a string beforehand is released and becomes a number.
    set_var(&values_state.builtin_cells[BV_RSTART], text("old"));
    EXPECT_EQ(run_number(bi_match, {num(123), text("2")}), 2);
    EXPECT_EQ(values_state.builtin_cells[BV_RSTART].kind, Cell::Number);
}

TEST_F(StringBuiltins, SubReplacementTexts) {
    struct {
        const char* target;
        const char* re;
        const char* repl;
        const char* expect;
        double result;
    } cases[] = {
        {"hello", "l", "[&]", "he[l]lo", 1},
        {"hello", "l", "\\&", "he&lo", 1},
        {"hello", "l", "a\\\\b", "hea\\\\blo", 1},  // a backslash pair stays two backslashes
        {"hello", "l+", "&&", "hellllo", 1},
        {"hello", "z", "y", "hello", 0},
        {"hello", "^", ">", ">hello", 1},
        {"hello", "$", "<", "hello<", 1},
        {"", "x*", "-", "-", 1},
        {"hello", "o", "", "hell", 1},
    };
    for (auto& c : cases) {
        set_var(&var, text(c.target));
        EXPECT_EQ(run_number(bi_sub, {text(c.re), text(c.repl), address(&var)}), c.result) << c.re;
        EXPECT_EQ(text_of(&var), c.expect) << c.re << " " << c.repl;
    }
    // A number target becomes a string; an untouched target keeps its kind.
    set_var(&var, num(1234));
    EXPECT_EQ(run_number(bi_sub, {text("3"), text("x"), address(&var)}), 1);
    EXPECT_EQ(var.kind, Cell::String);
    EXPECT_EQ(text_of(&var), "12x4");
    set_var(&var, num(1234));
    EXPECT_EQ(run_number(bi_sub, {text("9"), text("x"), address(&var)}), 0);
    EXPECT_EQ(var.kind, Cell::Number);
    set_var(&var, Cell{});
    EXPECT_EQ(run_number(bi_sub, {text("^"), text("new"), address(&var)}), 1);
    EXPECT_EQ(text_of(&var), "new");
}

TEST_F(StringBuiltins, GsubEmptyMatchesAndAnchors) {
    struct {
        const char* target;
        const char* re;
        const char* repl;
        const char* expect;
        double result;
    } cases[] = {
        {"abc", "x*", "-", "-a-b-c-", 4},
        {"abc", "b*", "-", "-a-c-", 3},
        {"aaa", "^a", "X", "Xaa", 1},
        {"aaa", "a", "X", "XXX", 3},
        {"bab", "a|^b", "X", "XXb", 2},
        // The later searches use a twin machine without the anchor; it keeps the prefilter.
        {"xyzzyxyzzy", "^xyzzy|q+xyzzy", "-", "-xyzzy", 1},
        {"abab", "^(ab)", "<&>", "<ab>ab", 1},
        {"  a b  ", "^ +| +$", "", "a b", 2},
        {"abc", "$", "!", "abc!", 1},
        {"abc", "^", ">", ">abc", 1},
        {"", "^", ">", ">", 1},
        {"", "x*", "-", "-", 1},
        {"foo", "o", "[&]", "f[o][o]", 2},
        {"a1b22", "[0-9]+", "<&>", "a<1>b<22>", 2},
        {"beautiful day", "[aeiou]+", "_", "b_t_f_l d_y", 4},
        {"abc", "z", "y", "abc", 0},
        {"aaa", "a*", "-", "-", 1},
        {"baaac", "a*", "-", "-b-c-", 3},
        {"abc", "", "-", "-a-b-c-", 4},
        {"hello", "l", "\\&", "he&&o", 2},
    };
    for (auto& c : cases) {
        set_var(&var, text(c.target));
        EXPECT_EQ(run_number(bi_gsub, {text(c.re), text(c.repl), address(&var)}), c.result)
            << c.target << " " << c.re;
        EXPECT_EQ(text_of(&var), c.expect) << c.target << " " << c.re;
    }
    // A zero byte is a byte like any other: matching goes on past it.
    set_var(&var, text(std::string("a\0a", 3)));
    EXPECT_EQ(run_number(bi_gsub, {text("a"), text("b"), address(&var)}), 2);
    EXPECT_EQ(text_of(&var), std::string("b\0b", 3));
    set_var(&var, text(std::string("a\0a", 3)));
    EXPECT_EQ(run_number(bi_sub, {text("$"), text("!"), address(&var)}), 1);
    EXPECT_EQ(text_of(&var), std::string("a\0a!", 4));
    // Empty matches step over it as over any byte.
    struct {
        const char* re;
        const char* expect;
        std::size_t expect_len;
        double result;
    } zero_cases[] = {
        {"x*", "-a-\0-a-", 7, 4}, {"$", "a\0a-", 4, 1}, {"^", "-a\0a", 4, 1},
        {"a|$", "-\0-", 3, 2},    {"a*", "-\0-", 3, 2}, {"[^a]", "a-a", 3, 1},
    };
    for (auto& c : zero_cases) {
        set_var(&var, text(std::string("a\0a", 3)));
        EXPECT_EQ(run_number(bi_gsub, {text(c.re), text("-"), address(&var)}), c.result) << c.re;
        EXPECT_EQ(text_of(&var), std::string(c.expect, c.expect_len)) << c.re;
    }
    // A long result grows the work area.
    std::string big;
    for (int i = 0; i < 5000; ++i) big += "ab";
    set_var(&var, text(big));
    EXPECT_EQ(run_number(bi_gsub, {text("b"), text("<&&>"), address(&var)}), 5000);
    EXPECT_EQ(text_of(&var).size(), 25000u);
    EXPECT_EQ(text_of(&var).substr(0, 12), "a<bb>a<bb>a<");
}

TEST_F(StringBuiltins, EmptyResultsHoldOneReferenceToTheSharedEmptyString) {
    // A result is released once, so an empty one must hold exactly one reference to the shared
    // empty string: with one more, its count would grow with every call until it wrapped.
    uint32_t before = empty_references();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(run_text(bi_substr, {text("abc"), num(5), count(2)}), "");
        set_var(&var, text("aa"));
        EXPECT_EQ(run_number(bi_gsub, {text("a"), text(""), address(&var)}), 2);
        EXPECT_EQ(text_of(&var), "");
    }
    set_var(&var, Cell{});
    EXPECT_EQ(empty_references(), before);
}

// $0 as its readers see it, once a pending join is made.
static std::string record_text() {
    record_ready();
    return text_of(record_cell);
}

TEST_F(StringBuiltins, SubAndGsubOnFields) {
    set_record("a  b c", 6);
    split_for_change();  // what taking a field's address does
    // No match: the field is not assigned, so $0 is not rebuilt.
    EXPECT_EQ(run_number(bi_sub, {text("x"), text("y"), address(field_cell(1))}), 0);
    EXPECT_EQ(record_text(), "a  b c");
    EXPECT_EQ(run_number(bi_gsub, {text("x"), text("y"), address(field_cell(1))}), 0);
    EXPECT_EQ(record_text(), "a  b c");
    // A match rebuilds $0 with OFS.
    EXPECT_EQ(run_number(bi_sub, {text("a"), text("z"), address(field_cell(1))}), 1);
    EXPECT_EQ(record_text(), "z b c");
    // Assigning $0 splits it again.
    EXPECT_EQ(run_number(bi_gsub, {text(" "), text("  "), address(record_cell)}), 2);
    split_if_needed();
    EXPECT_EQ(records_state.field_count, 3);
    EXPECT_EQ(run_number(bi_gsub, {text("b"), text("x y"), address(record_cell)}), 1);
    split_if_needed();
    EXPECT_EQ(records_state.field_count, 4);
    EXPECT_EQ(text_of(field_to_read(3)), "y");
}

TEST_F(StringBuiltins, CaseConversion) {
    std::string mixed = "abcXYZ 123 \xe9\xc9 [`{@";
    EXPECT_EQ(run_text(bi_toupper, {text(mixed)}), "ABCXYZ 123 \xe9\xc9 [`{@");
    EXPECT_EQ(run_text(bi_tolower, {text(mixed)}), "abcxyz 123 \xe9\xc9 [`{@");
    EXPECT_EQ(run_text(bi_toupper, {num(1e19)}), "1E+19");
    EXPECT_EQ(run_text(bi_tolower, {text("", Cell::StrNum)}), "");
    EXPECT_EQ(run_text(bi_toupper, {Cell{}}), "");
    // A text with nothing to change is passed on; the original is not altered by a change.
    Cell keep = text("Mixed");
    Cell copy;
    cell_copy(&copy, &keep);
    EXPECT_EQ(run_text(bi_toupper, {copy}), "MIXED");
    EXPECT_EQ(text_of(&keep), "Mixed");
    cell_release(&keep);
}
