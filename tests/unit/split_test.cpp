// Splitting on blanks and at regular-expression matches, the overflow list and split().
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins/builtins.h"
#include "records/split.h"
#include "records/state.h"
#include "regex/cache.h"
#include "test_support.h"
#include "values/array.h"
#include "values/char_class.h"
#include "values/limits.h"
#include "values/state.h"

namespace {

using Pieces = std::vector<std::string>;

// Takes the pieces of the last split (table, then overflow list), releasing them.
Pieces take_pieces(int count) {
    // The table holds the first split_pieces pieces and the list holds the rest, so a count of 300
    // empties the table and then walks the list. Pieces are copied by length, not as C strings,
    // because they may contain zero bytes.
    Pieces out;
    int in_table = count < limits::split_pieces ? count : limits::split_pieces;
    for (int i = 0; i < in_table; ++i) {
        out.emplace_back(records_state.split_piece_table[i]->chars(),
                         records_state.split_piece_table[i]->len);
        string_release(records_state.split_piece_table[i]);
    }
    SplitNode* n = records_state.split_overflow;
    // Detaching the list first keeps the shared state from pointing at nodes that the loop below
    // frees.
    records_state.split_overflow = nullptr;
    while (n) {
        out.emplace_back(n->piece->chars(), n->piece->len);
        string_release(n->piece);
        // The link has to be read before its node is freed.
        SplitNode* next = n->next;
        split_node_free(n);
        n = next;
    }
    // The list is walked to its end, not up to count, so a list that is too long is caught as well
    // as one that is too short.
    EXPECT_EQ(out.size(), static_cast<std::size_t>(count)) << "count and pieces disagree";
    return out;
}

// Starts from a string cell, which cell_to_separator turns into a Regex cell in place; its ptr is
// then the machine that regex_split and first_nonempty_match take.
ReMachine* separator(const char* text) {
    Cell c;
    c.kind = Cell::String;
    c.str = new_string(text);
    cell_to_separator(&c);
    EXPECT_EQ(c.kind, Cell::Regex) << text;
    return static_cast<ReMachine*>(c.ptr);
}

// The pieces are copied out and released before the source string is, so nothing from the split is
// still in use when the text goes.
Pieces split_blanks(const std::string& text) {
    SharedString* s = new_string_from(text.data(), text.size());
    Pieces p = take_pieces(space_split(s->chars(), s->len));
    string_release(s);
    return p;
}

Pieces split_re(const std::string& text, const char* sep) {
    SharedString* s = new_string_from(text.data(), text.size());
    Pieces p = take_pieces(regex_split(s->chars(), s->len, separator(sep)));
    string_release(s);
    return p;
}

// words(3) gives " w1 w2 w3". The blank in front of the first word must not produce an empty
// piece.
std::string words(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += " w" + std::to_string(i);
    return t;
}

// The blank table is shared by the whole process, so each test starts with newline counted as a
// blank and the earlier table is put back afterwards, even when the test itself changed it.
class Split : public ::testing::Test {
   protected:
    BlankTable saved;
    void SetUp() override {
        saved = values_state.text_blanks;
        blanks_for_run(true);
    }
    void TearDown() override { values_state.text_blanks = saved; }
};

TEST_F(Split, OnBlanks) {
    struct {
        std::string text;
        Pieces want;
    } cases[] = {
        {"  a b\t c  ", {"a", "b", "c"}},
        {"one", {"one"}},
        {" \t\n ", {}},
        {"a\nb", {"a", "b"}},            // newline is a blank at run time
        {"a\rb\vc\fd", {"a\rb\vc\fd"}},  // these are not
        {std::string("a\0b c", 5), {std::string("a\0b", 3), "c"}},  // a zero byte is text
        {std::string("x \0", 3), {"x", std::string("\0", 1)}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_blanks(c.text), c.want) << c.text;
}

TEST_F(Split, NewlineOutsideTheBlankClass) {
    // Undoes for newline what SetUp chose; the space must still split, so "a\nb c" gives two
    // pieces and not three.
    set_newline_blank(false);
    EXPECT_EQ(split_blanks("a\nb c"), (Pieces{"a\nb", "c"}));
}

// Unlike blanks, each nonempty match ends a piece, even at the edges or next to another match:
// "a,b,,c," has four commas and so five pieces, two of them empty.
TEST_F(Split, AtSeparators) {
    struct {
        std::string text;
        const char* sep;
        Pieces want;
    } cases[] = {
        {"a,b,,c,", ",", {"a", "b", "", "c", ""}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"a\t\tb", "\t", {"a", "", "b"}},
        {"aXbXc", "X*", {"a", "b", "c"}},  // empty matches never split
        {"a.b", ".", {"a", "b"}},          // a lone metacharacter stands for itself
        {"1|2", "|", {"1", "2"}},
        {"xaybz", "a|b", {"x", "y", "z"}},
        {"k1::v1:k2", ":+", {"k1", "v1", "k2"}},
        {"ab--cd-", "-+", {"ab", "cd", ""}},
        {std::string("a\0b,c", 5), ",", {std::string("a\0b", 3), "c"}},
        {std::string("a\0b-c", 5), "-+", {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_re(c.text, c.sep), c.want) << c.text << " by " << c.sep;
}

TEST_F(Split, BeyondThePieceTable) {
    // 300 pieces: the first split_pieces in the table, the rest from the list, in order.
    Pieces want;
    for (int i = 1; i <= 300; ++i) want.push_back("w" + std::to_string(i));
    EXPECT_EQ(split_blanks(words(300)), want);

    // The first word is added without a comma in front, since a leading separator would yield an
    // empty first piece.
    std::string commas = "w1";
    for (int i = 2; i <= 300; ++i) commas += ",w" + std::to_string(i);
    EXPECT_EQ(split_re(commas, ","), want);
    // With single commas, the one-character separator and the repeating pattern must produce the
    // same 300 pieces, so both are taken past the end of the table.
    EXPECT_EQ(split_re(commas, ",+"), want);
    want.push_back("");
    EXPECT_EQ(split_re(commas + ",", ","), want);  // the trailing empty piece is in the list too
}

// The splitters look at the text in chunks; a plain byte-by-byte split must agree at every
// length and every position of the separators.
TEST_F(Split, AgreesWithAPlainSplitAtEveryLength) {
    // Mixes blanks, the separator, a carriage return that is no blank, a zero byte that must not
    // end the text, and a byte above 127.
    const char alphabet[] = {'a', 'b', ' ', '\t', '\n', ':', '\r', '\0', 'x', '\xe9'};
    // A fixed seed makes every run build the same texts, so a failing length can be reproduced.
    uint32_t seed = 12345;
    // Lengths start at 1 because the colon loop below would expect one empty piece from an empty
    // text, whereas split() returns 0 for it.
    for (std::size_t len = 1; len <= 70; ++len) {
        for (int round = 0; round < 8; ++round) {
            std::string t;
            for (std::size_t i = 0; i < len; ++i) {
                seed = seed * 1103515245u + 12345u;
                // The index comes from the upper half of the seed, as the low bits of such a
                // generator repeat after short periods.
                t += alphabet[(seed >> 16) % sizeof alphabet];
            }
            Pieces blank_want, colon_want;
            std::string word;
            for (char c : t) {
                // Where char is signed, '\xe9' is negative; the cast passes it as 0xE9.
                if (is_blank(static_cast<unsigned char>(c))) {
                    if (!word.empty()) blank_want.push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
            if (!word.empty()) blank_want.push_back(word);
            // Without this, the last blank-separated word would be glued to the front of the first
            // colon piece.
            word.clear();
            for (char c : t) {
                if (c == ':') {
                    colon_want.push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
            // Pushed even when empty: "a:" must give "a" and "", and a text without a colon gives
            // itself as its one piece.
            colon_want.push_back(word);
            ASSERT_EQ(split_blanks(t), blank_want) << "length " << len;
            ASSERT_EQ(split_re(t, ":"), colon_want) << "length " << len;
        }
    }
}

TEST_F(Split, FirstNonemptyMatch) {
    const char* text = "aXbXXc";
    std::size_t len = 0;
    // X* also matches the empty string before "a" at offset 0. That match is passed over, and the
    // X at offset 1 is reported with length 1.
    const char* m = first_nonempty_match(text, text, text + 6, separator("X*"), &len, false);
    ASSERT_EQ(m, text + 1);
    EXPECT_EQ(len, 1u);
    m = first_nonempty_match(text, text + 2, text + 6, separator("X*"), &len, false);
    ASSERT_EQ(m, text + 3);
    EXPECT_EQ(len, 2u);
    // Around the final "c" the pattern matches only emptily, so there is no result.
    EXPECT_EQ(first_nonempty_match(text, text + 5, text + 6, separator("X*"), &len, false),
              nullptr);
    EXPECT_EQ(first_nonempty_match(text, text + 6, text + 6, separator("X*"), &len, false),
              nullptr);
    // A start anchor holds only at the start of the text, not where a later search begins.
    const char* aab = "aab";
    m = first_nonempty_match(aab, aab, aab + 3, separator("^a"), &len, false);
    EXPECT_EQ(m, aab);
    // The byte at offset 1 is an "a" too, so a search that took its own starting point for the
    // start of the text would wrongly match here.
    EXPECT_EQ(first_nonempty_match(aab, aab + 1, aab + 3, separator("^a"), &len, false), nullptr);
}

// split(s, A, sep) through the routine the interpreter calls.
struct SplitCall {
    // One array serves all the calls of a test, which lets a later call show what it did with the
    // elements of an earlier one.
    AssocArray* array = array_new();
    Cell stack[4];
    ~SplitCall() { array_free(array); }
    double run(const char* text, Cell sep) {
        stack[1].kind = Cell::String;
        stack[1].str = new_string(text);
        stack[2].ptr = array;
        stack[3] = sep;
        // The routine gets the address of the topmost of its three entries and returns that of the
        // lowest, where the result has replaced the text.
        Cell* top = bi_split(&stack[3]);
        EXPECT_EQ(top, &stack[1]);
        EXPECT_EQ(top->kind, Cell::Number);
        return top->number;
    }
    std::string element(double i) {
        Cell key;
        key.kind = Cell::Number;
        key.number = i;
        Cell* v = array_find(array, &key, ARRAY_LOOK);
        if (!v) return "<missing>";
        // Pieces are stored undecided: whether one looks like a number is settled later, when its
        // value is needed.
        EXPECT_EQ(v->kind, Cell::MaybeStrNum);
        return std::string(v->str->chars(), v->str->len);
    }
};

TEST_F(Split, SplitBuiltin) {
    SplitCall s;
    EXPECT_EQ(s.run("  a b\t c  ", text(" ")), 3);
    EXPECT_EQ(s.element(1), "a");
    EXPECT_EQ(s.element(3), "c");

    // The array is emptied first (issue 12; the design kept the higher elements): fewer
    // pieces leave no element above them, and an empty text leaves the array empty.
    EXPECT_EQ(s.run("x:y", text(":")), 2);
    EXPECT_EQ(s.element(2), "y");
    EXPECT_EQ(s.element(3), "<missing>");
    EXPECT_EQ(s.run("", text(":")), 0);
    EXPECT_EQ(s.element(1), "<missing>");

    // An empty separator matches nowhere, so the whole text becomes element 1.
    EXPECT_EQ(s.run("abc", text("")), 1);
    EXPECT_EQ(s.element(1), "abc");
    EXPECT_EQ(s.element(2), "<missing>");

    Cell space;
    space.kind = Cell::SpaceSplit;
    EXPECT_EQ(s.run(words(300).c_str(), space), 300);
    EXPECT_EQ(s.element(1), "w1");
    // These two elements lie on either side of the boundary between the piece table and the
    // overflow list.
    EXPECT_EQ(s.element(limits::split_pieces), "w" + std::to_string(limits::split_pieces));
    EXPECT_EQ(s.element(limits::split_pieces + 1), "w" + std::to_string(limits::split_pieces + 1));
    EXPECT_EQ(s.element(300), "w300");
    EXPECT_EQ(s.element(301), "<missing>");
}

}  // namespace
