// The regex and replacement caches, replacement pieces, and the cell conversions built on them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "regex/cache.h"
#include "regex/state.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"
#include "owned_machine.h"

namespace {

SharedString* text(const char* s) {
    return new_string(s);
}

Cell string_cell(const char* s) {
    Cell c{};
    c.kind = Cell::String;
    c.str = new_string(s);
    return c;
}

// A replacement cell as text: Repl 'x', or V['<',&,'>'] for a vector.
std::string describe(const Cell* c) {
    if (c->kind == Cell::Repl) return "Repl '" + std::string(c->str->chars(), c->str->len) + "'";
    if (c->kind != Cell::ReplVector) return "kind " + std::to_string(c->kind);
    std::string out = "V[";
    auto pieces = static_cast<SharedString* const*>(c->ptr);
    for (unsigned i = 0; i < c->piece_count; ++i) {
        if (i) out += ',';
        out += pieces[i] ? "'" + std::string(pieces[i]->chars(), pieces[i]->len) + "'" : "&";
    }
    return out + "]";
}

}  // namespace

TEST(RegexCache, EachTextCompilesOnce) {
    SharedString* one = text("ca+t");
    SharedString* same = text("ca+t");
    SharedString* other = text("dog");
    ReMachine* m = compile_regex(one);
    ASSERT_TRUE(m);
    EXPECT_EQ(compile_regex(other) == m, false);
    EXPECT_EQ(compile_regex(same), m);  // an equal text in another string
    EXPECT_EQ(compile_regex(one), m);
    EXPECT_STREQ(regex_source(m)->chars(), "ca+t");
    EXPECT_STREQ(regex_source(compile_regex(other))->chars(), "dog");
    EXPECT_EQ(regex_source(owned_compile("ca+t", 4)), nullptr);  // not from the cache

    // Texts compare over their whole length: a zero byte is part of the expression.
    SharedString* with_zero = new_string_from("ca+t\0x", 6);
    ReMachine* z = compile_regex(with_zero);
    EXPECT_NE(z, m);
    EXPECT_EQ(compile_regex(new_string_from("ca+t\0x", 6)), z);
    EXPECT_EQ(compile_regex(one), m);
    EXPECT_TRUE(REtest("xcaat\0x", 7, z));
    EXPECT_FALSE(REtest("xcaat\0y", 7, z));
    EXPECT_FALSE(REtest("xcaat", 5, z));

    // Many distinct texts: each keeps its own machine.
    std::vector<ReMachine*> machines;
    for (std::size_t i = 0; i < 3000; ++i)
        machines.push_back(compile_regex(text(std::to_string(i).c_str())));
    for (std::size_t i = 0; i < 3000; i += 7) {
        EXPECT_EQ(compile_regex(text(std::to_string(i).c_str())), machines[i]);
        EXPECT_EQ(std::string(regex_source(machines[i])->chars()), std::to_string(i));
    }
}

TEST(RegexCache, CompileErrorDuringTranslation) {
    exit_reset();  // translation: the program has not started
    diagnostics_reset();
    SharedString* bad = text("a(");
    for (int i = 0; i < 2; ++i) {  // not entered: every use is reported
        testing::internal::CaptureStderr();
        EXPECT_EQ(compile_regex(bad), nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("regular expression compile failed (missing ')')\na(\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(err.rfind("vole: ", 0), 0u) << err;
    }
    EXPECT_EQ(values_state.diagnostics.compile_error_count, 2u);
    diagnostics_reset();
}

// Machines compiled while the program runs are released, beyond a bound, when nothing holds
// them; those of translation and the held ones stay, and every text still gets a machine that
// matches as its text says.
TEST(RegexCache, DynamicMachinesAreBounded) {
    ReMachine* translated = compile_regex(text("tr+anslated<bounded test>"));
    values_state.run.execution_started = true;
    ReMachine* held = compile_regex(text("he+ld<bounded test>"));
    regex_hold(held);
    std::size_t most = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string t = "^" + std::to_string(i) + "$";
        ReMachine* m = compile_regex(text(t.c_str()));
        std::string yes = std::to_string(i), no = yes + "0";
        ASSERT_TRUE(REtest(yes.data(), yes.size(), m)) << t;
        ASSERT_FALSE(REtest(no.data(), no.size(), m)) << t;
        ASSERT_STREQ(regex_source(m)->chars(), t.c_str());
        if (regex_state.dynamic_count > most) most = regex_state.dynamic_count;
    }
    EXPECT_LE(most, limits::regex_dynamic_kept);
    // The same texts again: compiled anew where they were released, with the same answers.
    ReMachine* again = compile_regex(text("^17$"));
    EXPECT_TRUE(REtest("17", 2, again));
    EXPECT_FALSE(REtest("170", 3, again));
    // Neither the held machine nor translation's was given back: the same machines, intact.
    EXPECT_EQ(compile_regex(text("he+ld<bounded test>")), held);
    EXPECT_STREQ(regex_source(held)->chars(), "he+ld<bounded test>");
    EXPECT_TRUE(REtest("xheeld<bounded test>", 20, held));
    EXPECT_EQ(compile_regex(text("tr+anslated<bounded test>")), translated);
    EXPECT_TRUE(REtest("trranslated<bounded test>", 25, translated));
    // Let go, the held machine goes with the next release.
    regex_unhold(held);
    for (int i = 0; i < 2000; ++i) compile_regex(text(("x" + std::to_string(i)).c_str()));
    EXPECT_LE(regex_state.dynamic_count, limits::regex_dynamic_kept);
    values_state.run.execution_started = false;
}

TEST(RegexCacheDeathTest, CompileErrorAtRunTime) {
    EXPECT_EXIT(
        {
            values_state.run.execution_started = true;
            compile_regex(text("[x"));
        },
        ::testing::ExitedWithCode(1),
        "^vole: run time error: regular expression compile failed \\(bad class -- \\[\\], "
        "\\[\\^\\] or "
        "\\[\\)\n\\[x\n\tFILENAME=");
}

TEST(Replacement, Pieces) {
    struct {
        const char* text;
        const char* pieces;
    } cases[] = {
        {"x", "Repl 'x'"},
        {"", "Repl ''"},
        {"&", "V[&]"},
        {"&&", "V[&,&]"},
        {"<&>", "V['<',&,'>']"},
        {"\\&", "Repl '&'"},
        {"a\\&b&", "V['a&b',&]"},
        {"\\\\", "Repl '\\\\'"},  // a backslash pair stays two
                                  // backslashes
        {"\\\\&", "Repl '\\&'"},  // only the backslash before "&" is taken
        {"\\n\\", "Repl '\\n\\'"},
        {"&x&", "V[&,'x',&]"},
    };
    for (auto& c : cases) {
        Cell* r = build_replacement(text(c.text));
        EXPECT_EQ(describe(r), c.pieces) << c.text;
    }
    EXPECT_EQ(build_replacement(text(""))->str, empty_string());
}

TEST(ReplacementDeathTest, PieceLimit) {
    const int limit = limits::split_pieces;
    SharedString* all = text(std::string(limit, '&').c_str());
    Cell* most = build_replacement(all);
    EXPECT_EQ(most->piece_count, limit);
    std::string over = std::string(limit - 1, '&') + "x";  // the limit exactly
    SharedString* exact = text(over.c_str());
    Cell* at_limit = build_replacement(exact);
    EXPECT_EQ(at_limit->piece_count, limit);
    for (Cell* c : {most, at_limit}) {
        release_replacement(c);
        block_free(c, bytes_to_units(sizeof(Cell)));
    }
    string_release(all);
    string_release(exact);
    over += "&";
    std::string message =
        "^vole: program limit exceeded: replacement pieces size=" + std::to_string(limit) + "\n$";
    EXPECT_EXIT(build_replacement(text(over.c_str())), ::testing::ExitedWithCode(1), message);
}

TEST(Replacement, CacheCopyFillRelease) {
    SharedString* source = text("<&>");
    const Cell* proto = compile_replacement(source);
    EXPECT_EQ(compile_replacement(text("<&>")), proto);
    ASSERT_EQ(describe(proto), "V['<',&,'>']");
    auto pieces = static_cast<SharedString* const*>(proto->ptr);
    uint32_t lt_refs = pieces[0]->ref_count;

    Cell copy{};
    cell_copy(&copy, proto);
    EXPECT_NE(copy.ptr, proto->ptr);
    EXPECT_EQ(pieces[0]->ref_count, lt_refs + 1);
    EXPECT_EQ(replacement_source(&copy), replacement_source(proto));
    EXPECT_STREQ(replacement_source(&copy)->chars(), "<&>");

    SharedString* matched = text("ab");
    fill_replacement(&copy, matched);
    EXPECT_EQ(describe(&copy), "Repl '<ab>'");
    EXPECT_EQ(matched->ref_count, 1u);
    EXPECT_EQ(pieces[0]->ref_count, lt_refs);
    EXPECT_EQ(replacement_source(&copy), nullptr);  // a filled copy is no prototype
    release_replacement(&copy);
    EXPECT_EQ(describe(proto), "V['<',&,'>']");

    // Releasing an unfilled copy drops the references it took on the pieces.
    Cell other{};
    cell_copy(&other, proto);
    EXPECT_EQ(pieces[2]->ref_count, lt_refs + 1);
    release_replacement(&other);
    EXPECT_EQ(pieces[2]->ref_count, lt_refs);

    Cell filled{};
    cell_copy(&filled, compile_replacement(text("&&")));
    fill_replacement(&filled, empty_string());
    EXPECT_EQ(describe(&filled), "Repl ''");
    release_replacement(&filled);

    const Cell* plain = compile_replacement(text("x"));
    EXPECT_STREQ(replacement_source(plain)->chars(), "x");
    Cell unrelated = string_cell("x");
    unrelated.kind = Cell::Repl;
    EXPECT_EQ(replacement_source(&unrelated), nullptr);
}

TEST(CellConversions, ToRegex) {
    Cell c = string_cell("ab+c?<unique to this test>");
    SharedString* s = c.str;
    string_ref(s);
    cell_to_regex(&c);
    EXPECT_EQ(c.kind, Cell::Regex);
    EXPECT_EQ(s->ref_count, 2u);  // ours and the cache's: the cell's was dropped
    EXPECT_TRUE(REtest("abbc<unique to this test>", 25, static_cast<ReMachine*>(c.ptr)));

    Cell n{};
    n.kind = Cell::Number;
    n.number = 12;
    cell_to_regex(&n);
    EXPECT_STREQ(regex_source(static_cast<ReMachine*>(n.ptr))->chars(), "12");
}

TEST(CellConversions, ToSeparator) {
    struct {
        const char* text;
        int kind;
        const char* matches;  // for a Regex: a subject it matches
        const char* misses;   // and one it does not
    } cases[] = {
        {" ", Cell::SpaceSplit, nullptr, nullptr}, {"", Cell::NullSplit, nullptr, nullptr},
        {"|", Cell::Regex, "a|b", "ab"},           {".", Cell::Regex, "a.b", "ab"},
        {"[", Cell::Regex, "a[b", "ab"},           {"(", Cell::Regex, "(", "ab"},
        {"\\", Cell::Regex, "a\\b", "ab"},         {",", Cell::Regex, "a,b", "ab"},
        {"\t", Cell::Regex, "a\tb", "a b"},        {"ab", Cell::Regex, "xaby", "a b"},
        {"  ", Cell::Regex, "a  b", "a b"},        {"[:,]", Cell::Regex, "a:b", "a;b"},
    };
    for (auto& c : cases) {
        Cell cell = string_cell(c.text);
        cell_to_separator(&cell);
        ASSERT_EQ(cell.kind, c.kind) << "'" << c.text << "'";
        if (c.kind != Cell::Regex) continue;
        auto* m = static_cast<ReMachine*>(cell.ptr);
        EXPECT_TRUE(REtest(c.matches, std::strlen(c.matches), m)) << c.text;
        EXPECT_FALSE(REtest(c.misses, std::strlen(c.misses), m)) << c.text;
    }
    // A lone zero byte is a one-byte separator, neither the empty one nor a blank.
    Cell zero{};
    zero.kind = Cell::String;
    zero.str = new_string_from("\0", 1);
    cell_to_separator(&zero);
    ASSERT_EQ(zero.kind, Cell::Regex);
    EXPECT_TRUE(REtest("a\0b", 3, static_cast<ReMachine*>(zero.ptr)));
    EXPECT_FALSE(REtest("a b", 3, static_cast<ReMachine*>(zero.ptr)));
    Cell none{};
    cell_to_separator(&none);
    EXPECT_EQ(none.kind, Cell::NullSplit);
}

TEST(CellConversions, ToReplacement) {
    Cell c = string_cell("[&]<unique to this test>");
    SharedString* s = c.str;
    string_ref(s);
    cell_to_replacement(&c);
    EXPECT_EQ(describe(&c), "V['[',&,']<unique to this test>']");
    EXPECT_NE(c.ptr, compile_replacement(s)->ptr);  // a copy of the prototype
    EXPECT_EQ(s->ref_count, 2u);                    // ours and the cache's
    release_replacement(&c);

    Cell n{};
    n.kind = Cell::Number;
    n.number = 7;
    cell_to_replacement(&n);
    EXPECT_EQ(describe(&n), "Repl '7'");
    release_replacement(&n);
}
