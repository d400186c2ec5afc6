// The symbol table: lookups in shared chains, parameter shadowing, settling names by their use,
// the keyword and built-in tables and the names the listing asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar.tab.h"
#include "translate/code.h"
#include "translate/parse.h"
#include "translate/symbols.h"
#include "values/array.h"
#include "values/cell.h"
#include "values/diagnostics.h"
#include "values/state.h"
#include "test_support.h"

namespace {

// Names that all fall into the chain of `first`, `first` included.
std::vector<std::string> names_in_one_chain(const std::string& first, int count) {
    // `first` must not itself have the form chain_N, or the search could add it a second time.
    // About one candidate in 53 fits, so five names take a few hundred tries.
    std::vector<std::string> names{first};
    // The names share a chain only as long as this modulus equals the number of chains in the
    // table; with another number the tests would still pass but no longer exercise long chains.
    int chain = symbol_hash(first.c_str()) % 53;
    for (int i = 0; static_cast<int>(names.size()) < count; ++i) {
        std::string n = "chain_" + std::to_string(i);
        if (symbol_hash(n.c_str()) % 53 == chain) names.push_back(n);
    }
    return names;
}

}  // namespace

// Each step doubles the hash and adds the next byte: "ab" goes from 0 to 97 and then to 97 * 2 +
// 98 = 292. A byte's weight doubles with each one after it, so modulo 65536 only the last sixteen
// bytes of a name count.
TEST(Symbols, HashDoublesAndAddsModulo65536) {
    EXPECT_EQ(symbol_hash(""), 0);
    EXPECT_EQ(symbol_hash("ab"), 97 * 2 + 98);
    // Seventeen "a"s: 97 * (2^17 - 1) wraps to 65536 - 97.
    EXPECT_EQ(symbol_hash(std::string(17, 'a').c_str()), 65439);
    EXPECT_EQ(symbol_hash("\xff"), 255);  // bytes count as unsigned
}

TEST(Symbols, FindCreatesOnceAndKeepsAPrivateCopy) {
    char name[] = "fresh_name";
    Symbol* s = find_symbol(name);
    EXPECT_EQ(s->kind, SK_NONE);
    // Compares addresses, not texts: the symbol must not point into the caller's buffer, which is
    // overwritten next.
    EXPECT_NE(s->name, name);
    name[0] = 'X';  // the caller's buffer is not the symbol's name
    EXPECT_STREQ(s->name, "fresh_name");
    EXPECT_EQ(find_symbol("fresh_name"), s);
    std::string long_name(300, 'q');
    Symbol* l = find_symbol(long_name.c_str());
    EXPECT_EQ(find_symbol(long_name.c_str()), l);
    // Here the texts are compared, so a name cut short on the way into the table would show.
    EXPECT_EQ(l->name, long_name);
}

TEST(Symbols, NamesSharingAChainAreFoundInAnyOrder) {
    std::vector<std::string> names = names_in_one_chain("shared_a", 5);
    std::vector<Symbol*> syms;
    for (const auto& n : names) syms.push_back(find_symbol(n.c_str()));
    // Every lookup moves its symbol to the front; interleave them so that every position of
    // the chain is taken out and put back.
    for (std::size_t round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < names.size(); ++i) {
            // With five names, stepping by 3 visits each of them once a round: the first round
            // takes 0, 3, 1, 4, 2 and the next starts at 1. A count divisible by 3 would leave
            // some names out.
            std::size_t k = (i * 3 + round) % names.size();
            EXPECT_EQ(find_symbol(names[k].c_str()), syms[k]) << names[k];
        }
    // Moving symbols about in the chain must change only their links, not which name belongs to
    // which symbol.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_STREQ(syms[i]->name, names[i].c_str());
}

TEST(Symbols, InsertKeepsTheTextAndShadowsWithoutLooking) {
    // The symbol keeps this very pointer, as the address comparison below checks, so the text
    // needs static storage to outlive the test as the table does.
    static const char text[] = "inserted_name";
    Symbol* first = insert_symbol(text);
    EXPECT_EQ(first->name, text);
    EXPECT_EQ(find_symbol("inserted_name"), first);
    // insert_symbol doesn't check for an existing name. The second symbol goes in ahead of the
    // first, and lookups from then on reach the newer one.
    Symbol* second = insert_symbol(text);
    EXPECT_NE(second, first);
    EXPECT_EQ(find_symbol("inserted_name"), second);
}

// All three names share a chain, so hiding and restoring two of them has to relink around
// neighbours that stay in use.
TEST(Symbols, ParametersShadowGlobalsUntilRestored) {
    std::vector<std::string> names = names_in_one_chain("param_a", 3);
    Symbol* a = find_symbol(names[0].c_str());
    Symbol* b = find_symbol(names[1].c_str());
    Symbol* c = find_symbol(names[2].c_str());
    a->kind = SK_VARIABLE;
    b->kind = SK_ARRAY;

    Symbol* la = hide_symbol(names[0].c_str());
    Symbol* lb = hide_symbol(names[1].c_str());
    EXPECT_NE(la, a);
    EXPECT_EQ(la->name, a->name);  // the same text, not a copy
    EXPECT_EQ(la->kind, SK_NONE);
    la->kind = SK_LOCAL_NONE;
    lb->kind = SK_LOCAL_ARRAY;
    lb->param_index = 1;
    EXPECT_EQ(find_symbol(names[0].c_str()), la);
    EXPECT_EQ(find_symbol(names[1].c_str()), lb);
    EXPECT_EQ(find_symbol(names[2].c_str()), c);  // unrelated names in the chain stay

    // The same name hidden twice (a second definition's parameter) unwinds in order.
    Symbol* la2 = hide_symbol(names[0].c_str());
    EXPECT_EQ(find_symbol(names[0].c_str()), la2);

    // One call undoes all three hidings. They have to be undone newest first: la2 gives way to la,
    // and la then to the global. In the opposite order la would be left in the table.
    restore_symbols();
    EXPECT_EQ(find_symbol(names[0].c_str()), a);
    EXPECT_EQ(find_symbol(names[1].c_str()), b);
    EXPECT_EQ(find_symbol(names[2].c_str()), c);
    // The kinds given to the parameters were written to their own symbols and must not show in the
    // globals.
    EXPECT_EQ(a->kind, SK_VARIABLE);
    EXPECT_EQ(b->kind, SK_ARRAY);
    restore_symbols();  // an empty save list is nothing to do
    EXPECT_EQ(find_symbol(names[0].c_str()), a);
}

// Each case settles a fresh symbol by one use. An unsettled kind takes the kind of that use; a
// settled one accepts only a matching use, and otherwise reports an error and stays as it was.
TEST(Symbols, SettlingByUse) {
    struct Case {
        uint8_t kind;
        bool as_array;
        uint8_t after;
        const char* message;  // "" when accepted
    };
    const Case cases[] = {
        {SK_NONE, false, SK_VARIABLE, ""},
        {SK_NONE, true, SK_ARRAY, ""},
        {SK_VARIABLE, false, SK_VARIABLE, ""},
        {SK_VARIABLE, true, SK_VARIABLE, "illegal reference to variable v\n"},
        {SK_ARRAY, true, SK_ARRAY, ""},
        {SK_ARRAY, false, SK_ARRAY, "illegal reference to array v\n"},
        {SK_FUNCTION, false, SK_FUNCTION, "illegal reference to function v\n"},
        {SK_FUNCTION, true, SK_FUNCTION, "illegal reference to function v\n"},
        {SK_LOCAL_NONE, false, SK_LOCAL_VARIABLE, ""},
        {SK_LOCAL_NONE, true, SK_LOCAL_ARRAY, ""},
        {SK_LOCAL_VARIABLE, true, SK_LOCAL_VARIABLE, "illegal reference to local variable v\n"},
        {SK_LOCAL_ARRAY, false, SK_LOCAL_ARRAY, "illegal reference to local array v\n"},
    };
    uint8_t kinds[3] = {SK_LOCAL_NONE, SK_LOCAL_NONE, SK_LOCAL_NONE};
    FunctionInfo f{"f", nullptr, 3, 0, kinds};
    // Settling a parameter also records its kind in the function being defined, so that function
    // has to exist before the parameter cases run.
    translation.function_being_defined = &f;
    for (const Case& c : cases) {
        diagnostics_reset();
        // The line number that the expected messages carry.
        values_state.diagnostics.token_line = 4;
        // An earlier case may have written this entry, so it is put back for the check at the end
        // of the loop. The symbol below has parameter index 2 and therefore maps to it.
        kinds[2] = SK_LOCAL_NONE;
        Symbol s{"v", c.kind, 2, false, {}};
        // stderr_of takes a plain function pointer, which a lambda with captures cannot become. A
        // static variable can be used without being captured.
        static Symbol* target;
        target = &s;
        std::string err = c.as_array ? stderr_of([] { settle_as_array(target); })
                                     : stderr_of([] { settle_as_variable(target); });
        std::string want = *c.message ? std::string("vole: line 4: ") + c.message : "";
        SCOPED_TRACE(std::to_string(c.kind) + (c.as_array ? " as array" : " as scalar"));
        EXPECT_EQ(err, want);
        EXPECT_EQ(values_state.diagnostics.compile_error_count, *c.message ? 1u : 0u);
        EXPECT_EQ(s.kind, c.after);
        // Settling an unsettled global also creates its storage: an uninitialized cell for a
        // variable, an array for an array.
        if (c.kind == SK_NONE) {
            ASSERT_NE(s.value.ptr, nullptr);
            if (!c.as_array) {
                EXPECT_EQ(s.value.cell->kind, Cell::Uninit);
            }
        }
        // A parameter's use is written into the function's parameter kinds.
        EXPECT_EQ(kinds[2], c.kind == SK_LOCAL_NONE ? c.after : uint8_t{SK_LOCAL_NONE});
        // Only the case that turned SK_NONE into an array made one; the symbol is a local, so the
        // test has to free it.
        if (s.kind == SK_ARRAY && c.kind == SK_NONE) array_free(s.value.array);
    }
    // The translator's state still refers to f, a local of this test, and the last case left an
    // error counted.
    translation_reset();
    diagnostics_reset();
}

// Here the lookup runs backwards, from a kind and the address of a value to the name of the symbol
// holding it.
TEST(Symbols, NamesForTheListing) {
    Symbol* v = find_symbol("listed_var");
    settle_as_variable(v);
    Symbol* a = find_symbol("listed_arr");
    settle_as_array(a);
    EXPECT_STREQ(symbol_name_for(SK_VARIABLE, v->value.cell), "listed_var");
    EXPECT_STREQ(symbol_name_for(SK_ARRAY, a->value.array), "listed_arr");
    // The kind must match as well as the value.
    EXPECT_STREQ(symbol_name_for(SK_ARRAY, v->value.cell), "unknown");
    // A cell that belongs to no symbol gives the word "unknown", not a null pointer, so a listing
    // can print the result directly.
    Cell stray{};
    EXPECT_STREQ(symbol_name_for(SK_VARIABLE, &stray), "unknown");
    EXPECT_STREQ(symbol_name_for(SK_FUNCTION, v->value.cell), "unknown");
}

TEST(Symbols, KeywordsAndBuiltinsArePredefined) {
    enter_builtins();
    enter_keywords();
    Symbol* w = find_symbol("while");
    EXPECT_EQ(w->kind, SK_KEYWORD);
    EXPECT_EQ(w->value.token, T_WHILE);
    EXPECT_EQ(find_symbol("getline")->value.token, T_GETLINE);
    EXPECT_EQ(find_symbol("function")->value.token, T_FUNCTION);
    EXPECT_STREQ(keyword_text(T_BEGIN), "BEGIN");
    EXPECT_STREQ(keyword_text(T_GSUB), "gsub");
    EXPECT_EQ(find_symbol("nextfile")->value.token, T_NEXTFILE);
    // T_NAME is a token without a fixed spelling, so there is no keyword text to return.
    EXPECT_EQ(keyword_text(T_NAME), nullptr);

    struct Row {
        const char* name;
        int least, greatest;
    };
    // The two numbers are the fewest and the most arguments accepted: substr takes two or three,
    // rand none.
    for (Row r :
         {Row{"substr", 2, 3}, Row{"length", 0, 1}, Row{"sprintf", 1, 255}, Row{"rand", 0, 0},
          Row{"srand", 0, 1}, Row{"tolower", 1, 1}, Row{"fflush", 0, 1}}) {
        Symbol* s = find_symbol(r.name);
        // Stops the test at a wrong kind, because the lines below follow value.builtin, which is
        // meaningful only for a built-in.
        ASSERT_EQ(s->kind, SK_BUILTIN) << r.name;
        EXPECT_STREQ(s->value.builtin->name, r.name);
        EXPECT_EQ(s->value.builtin->least, r.least) << r.name;
        EXPECT_EQ(s->value.builtin->greatest, r.greatest) << r.name;
        EXPECT_NE(s->value.builtin->routine, nullptr);
    }
    // Adding or removing a built-in means changing this number as well.
    EXPECT_EQ(builtin_count, 18);
    // split, match, sub, gsub and getline have grammar of their own: keywords, not built-ins.
    for (const char* k : {"split", "match", "sub", "gsub", "getline"})
        EXPECT_EQ(find_symbol(k)->kind, SK_KEYWORD) << k;
}

TEST(SymbolsDeath, KindWithoutAWordIsAnInternalError) {
    // The call ends the process, so it runs in a child, whose exit status and standard error are
    // then checked.
    EXPECT_EXIT(type_to_str(SK_KEYWORD), testing::ExitedWithCode(1), "vole: bozo: type_to_str\n");
}
