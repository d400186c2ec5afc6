// The scanner: tokens and their values in context, line counting, constants, program files,
// escape sequences and the character classes for run time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "grammar.tab.h"
#include "test_support.h"
#include "records/field.h"
#include "records/state.h"
#include "translate/parse.h"
#include "translate/scanner.h"
#include "translate/symbols.h"
#include "values/char_class.h"
#include "values/diagnostics.h"
#include "values/escapes.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// Returns null for tokens that are keywords or carry a value; render then tries keyword_text and
// its own switch.
const char* fixed_text(int t) {
    switch (t) {
        case T_NEWLINE: return "NL";
        // A written ";" and one the scanner adds before "}" arrive as the same token. What tells
        // them apart is translation.last_token, so the text has to be made before the next call of
        // next_token changes it.
        case T_SEMICOLON: return translation.last_token == T_IMPLICIT_SEMI ? "(;)" : ";";
        case T_LBRACE: return "{";
        case T_RBRACE: return "}";
        case T_LBRACKET: return "[";
        case T_RBRACKET: return "]";
        case T_COMMA: return ",";
        case T_LPAREN: return "(";
        case T_RPAREN: return ")";
        case T_QUESTION: return "?";
        case T_COLON: return ":";
        case T_ASSIGN: return "=";
        case T_ADD_ASSIGN: return "+=";
        case T_SUB_ASSIGN: return "-=";
        case T_MUL_ASSIGN: return "*=";
        case T_DIV_ASSIGN: return "/=";
        case T_MOD_ASSIGN: return "%=";
        case T_POW_ASSIGN: return "^=";
        case T_OR: return "||";
        case T_AND: return "&&";
        case T_EQ: return "==";
        case T_NE: return "!=";
        case T_LT: return "<";
        case T_LE: return "<=";
        case T_GT: return ">";
        case T_GE: return ">=";
        case T_PLUS: return "+";
        case T_MINUS: return "-";
        case T_STAR: return "*";
        case T_SLASH: return "/";
        case T_PERCENT: return "%";
        case T_CARET: return "^";
        case T_NOT: return "!";
        case T_INPUT_REDIR: return "INPUT<";
        case T_PIPE: return "PIPE";
        case T_DOLLAR: return "$";
        default: return nullptr;
    }
}

// A field cell with a name of its own, such as NF, is shown by that name. The lookup answers
// "unknown" for a numbered field, and the index then gives text such as "$3".
std::string field_text(const Cell* c) {
    const char* name = symbol_name_for(SK_FIELD, c);
    if (std::strcmp(name, "unknown") != 0) return name;
    return "$" + std::to_string(field_index_of(c));
}

// The token just returned, with its value, as text.
std::string render(int t) {
    // The values are read from yylval and translation.token_text, which belong to the latest
    // token, so render must run before next_token is called again.
    if (const char* f = fixed_text(t)) return f;
    if (const char* k = keyword_text(t)) return k;
    char buf[64];
    switch (t) {
        case T_NAME: return std::string("NAME(") + yylval.symbol->name + ")";
        case T_DOLLAR_NAME: return std::string("DNAME(") + yylval.symbol->name + ")";
        case T_FUNC_NAME: return std::string("FUNC(") + yylval.function->name + ")";
        case T_BUILTIN: return std::string("BUILTIN(") + yylval.builtin->name + ")";
        case T_BARE_LENGTH: return "LENGTH";
        case T_NUMBER: std::snprintf(buf, sizeof buf, "NUM(%g)", *yylval.number); return buf;
        case T_STRING:
            // The stored length is used instead of the terminator, so a constant with a NUL inside
            // is shown whole.
            return "STR(" + std::string(yylval.string->chars(), yylval.string->len) + ")";
        case T_REGEX: return "RE(" + std::string(translation.token_text) + ")";
        case T_FIELD: return "FIELD(" + field_text(yylval.cell) + ")";
        case T_OUTPUT_REDIR: return "REDIR(" + std::to_string(yylval.redirection) + ")";
        // The value is the operator's character itself, which gives INCDEC(+) for "++" and
        // INCDEC(-) for "--".
        case T_INCDEC: return std::string("INCDEC(") + static_cast<char>(yylval.ival) + ")";
        case T_MATCH_OP: return "MATCH(" + std::to_string(yylval.ival) + ")";
        case T_BAD_NUMBER: return "BAD(" + std::string(translation.token_text) + ")";
        case T_UNEXPECTED:
            // Two hexadecimal digits per byte: "@" gives 40. The byte e9 must arrive as a
            // non-negative value, since a sign-extended one would print as ffffffe9.
            std::snprintf(buf, sizeof buf, "UNEXPECTED(%02x)", static_cast<unsigned>(yylval.ival));
            return buf;
        default: return "?" + std::to_string(t);
    }
}

void reset_context() {
    predefine_names();
    blanks_for_translation();
    translation_reset();
    diagnostics_reset();
}

// Reads every token, standing in for the parser where it steers the scanner: print and printf
// set print_context, getline sets getline_context, the end of a statement clears both.
std::string scan_tokens() {
    std::string out;
    // Ends at T_EOF, which adds nothing to the text.
    for (int t; (t = next_token()) != T_EOF;) {
        if (!out.empty()) out += ' ';
        out += render(t);
        // The flags are set after the token is rendered and before the next one is read, so they
        // take effect from the following token on. In "print a > b" the ">" is therefore seen with
        // print_context set.
        if (t == T_PRINT || t == T_PRINTF) translation.print_context = true;
        if (t == T_GETLINE) translation.getline_context = true;
        // An implicit semicolon has the same token code as a written one, so it clears the flags
        // too.
        if (t == T_SEMICOLON || t == T_NEWLINE)
            translation.print_context = translation.getline_context = false;
    }
    return out;
}

// scanner_close leaves the character classes set for run time, where a line feed may count as a
// blank. Setting them back lets a later scan see line feeds as line ends again.
void finish() {
    scanner_close();
    blanks_for_translation();
}

// The result is built as a string before finish runs, so it does not depend on yylval afterwards.
// Tests can still look at translation and the symbol table after the call, because finish does not
// reset them.
std::string scan(const char* program) {
    reset_context();
    scanner_start(program);
    std::string out = scan_tokens();
    finish();
    return out;
}

// Tokens and what the scanner wrote on standard error.
std::string scan_with_errors(const char* program) {
    testing::internal::CaptureStderr();
    // The tokens are stored first so that the scan is over before the captured text is fetched.
    // Fetching also ends the capture, which lets the next call start a new one.
    std::string tokens = scan(program);
    return tokens + " | " + testing::internal::GetCapturedStderr();
}

// Input and expected text. Both are C strings, so a case with a NUL byte inside cannot be written
// here and is checked on its own. EscapeSequences uses the same pair for raw text and its
// converted form.
struct Case {
    const char* program;
    const char* tokens;
};

void check(const Case* begin, const Case* end) {
    // The program text is added to a failure message, since the line number alone would not show
    // which case failed.
    for (const Case* c = begin; c != end; ++c) EXPECT_EQ(scan(c->program), c->tokens) << c->program;
}

// A program file in a fresh temporary directory.
struct TempFiles {
    std::string dir;
    std::vector<std::string> paths;
    // Points into the strings of paths, so it is valid until paths changes. After another add, use
    // has to be called again; the object must also outlive the scan that reads the files.
    std::vector<const char*> names;
    TempFiles() {
        // A writable array is needed because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/vole_scanner_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~TempFiles() {
        // The files go first, since rmdir removes nothing but an empty directory.
        for (const auto& p : paths) unlink(p.c_str());
        rmdir(dir.c_str());
    }
    void add(const std::string& name, const std::string& content) {
        std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        // Written by length and in binary mode, so that content with NUL bytes reaches the file
        // unchanged.
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        paths.push_back(path);
    }
    // Rebuilds the name list in the order of the add calls and hands it to the scanner's state. It
    // has to run before scanner_start(nullptr), which then takes its program from these files.
    void use() {
        names.clear();
        for (const auto& p : paths) names.push_back(p.c_str());
        translation.program_files = names.data();
        translation.program_file_count = names.size();
    }
};

}  // namespace

// The meaning of "/" follows from the token before it. In "/r/ / 3" after a ";", the first slash
// starts a regex, the second ends it, and the third follows an operand and divides.
TEST(Scanner, SlashDividesAfterAnOperandAndStartsARegexElsewhere) {
    const Case cases[] = {
        {"a = b / c / d", "NAME(a) = NAME(b) / NAME(c) / NAME(d) NL"},
        {"$1 ~ /x/", "FIELD($1) MATCH(1) RE(x) NL"},
        {"/a+/ { }", "RE(a+) { (;) }"},
        {"(a) / 2 ; x[1] / 3", "( NAME(a) ) / NUM(2) ; NAME(x) [ NUM(1) ] / NUM(3) NL"},
        {"getline / 2", "getline / NUM(2) NL"},
        {"length / 2", "LENGTH / NUM(2) NL"},
        {"\"s\" / 1 ; NF / 2 ; /r/ / 3",
         "STR(s) / NUM(1) ; FIELD(NF) / NUM(2) ; RE(r) / NUM(3) NL"},
        {"x /= 2", "NAME(x) /= NUM(2) NL"},
        // After ++ and --, "/" divides and keeps the character after it; "/=" starts a regex.
        {"i++ / 2", "NAME(i) INCDEC(+) / NUM(2) NL"},
        {"i--/2", "NAME(i) INCDEC(-) / NUM(2) NL"},
        {"i++ /=x/", "NAME(i) INCDEC(+) RE(=x) NL"},
        {"! /x/ , /y/", "! RE(x) , RE(y) NL"},
    };
    check(std::begin(cases), std::end(cases));
}

// In the last case the constant stops after x, so y is a name and the slash behind it, now
// following an operand, is a division.
TEST(Scanner, RegexConstants) {
    const Case cases[] = {
        {"/a\\/b/", "RE(a/b) NL"},        // an escaped slash is stored alone
        {"/a\\.b/", "RE(a\\.b) NL"},      // other escapes keep their backslash
        {"/ab\\\ncd/", "RE(abcd) NL"},    // backslash-newline continues the constant
        {"/x/y/", "RE(x) NAME(y) / NL"},  // the first unescaped "/" ends it
    };
    check(std::begin(cases), std::end(cases));
}

// The scanner supplies the statement end that the grammar wants before "}", unless a ";", a line
// end or an inner "}" is already there. "{ { a } }" therefore gets one added semicolon, not two.
// An empty "{ }" gets one as well.
TEST(Scanner, ImplicitSemicolonBeforeAClosingBrace) {
    const Case cases[] = {
        {"{ x = 1 }", "{ NAME(x) = NUM(1) (;) }"},
        {"{ x = 1; }", "{ NAME(x) = NUM(1) ; }"},
        {"{ x = 1\n}", "{ NAME(x) = NUM(1) NL }"},
        {"{ }", "{ (;) }"},
        {"{ { a } }", "{ { NAME(a) (;) } }"},
        // After the "}" of a top-level action, blanks and one ";" are skipped.
        {"{ a } ; { b }", "{ NAME(a) (;) } { NAME(b) (;) }"},
        {"{ a } ; ; b", "{ NAME(a) (;) } ; NAME(b) NL"},
        {"{ { a } ; b }", "{ { NAME(a) (;) } ; NAME(b) (;) }"},
    };
    check(std::begin(cases), std::end(cases));
}

// Breaks vanish after a comma, "&&", "||", "{" and ";", and a run of empty or comment lines yields
// a single NL. Text without a final line feed still ends in NL, except after the "}" of a
// top-level action. A backslash joins lines even with blanks before the line feed; elsewhere it is
// an unexpected character.
TEST(Scanner, LineBreaksAreSkippedWhereAStatementCannotEnd) {
    const Case cases[] = {
        {"a,\n\n b", "NAME(a) , NAME(b) NL"},
        {"a &&\n b ||\n # c\n d", "NAME(a) && NAME(b) || NAME(d) NL"},
        {"{\n a\n\n # note\n\n}\n\n", "{ NAME(a) NL }"},
        {"a ;\n b", "NAME(a) ; NAME(b) NL"},
        {"a # comment ; b\n c", "NAME(a) NL NAME(c) NL"},
        {"a = 1 \\  \n + 2", "NAME(a) = NUM(1) + NUM(2) NL"},
        {"a \\ b", "NAME(a) UNEXPECTED(5c) NAME(b) NL"},
    };
    check(std::begin(cases), std::end(cases));
}

// Within print, ">" outside parentheses is a redirection, even in ">=", which leaves "=" as a
// token of its own. Parentheses bring the comparison back. The values are -1 for ">", -2 for ">>"
// and -3 for "|". Outside print, ">>" is two comparisons and "|" is a pipe; after getline, "<"
// becomes an input redirection.
TEST(Scanner, RedirectionsDependOnContext) {
    const Case cases[] = {
        {"print a > \"f\"", "print NAME(a) REDIR(-1) STR(f) NL"},
        {"print a >> \"f\"", "print NAME(a) REDIR(-2) STR(f) NL"},
        {"printf a | \"cmd\"", "printf NAME(a) REDIR(-3) STR(cmd) NL"},
        {"print (a > b) > \"f\"", "print ( NAME(a) > NAME(b) ) REDIR(-1) STR(f) NL"},
        {"print a >= b", "print NAME(a) REDIR(-1) = NAME(b) NL"},
        {"a > b ; a >= b ; a >> b",
         "NAME(a) > NAME(b) ; NAME(a) >= NAME(b) ; NAME(a) > > NAME(b) NL"},
        {"\"cmd\" | getline", "STR(cmd) PIPE getline NL"},
        {"a || b | c", "NAME(a) || NAME(b) PIPE NAME(c) NL"},
        {"getline < \"f\" ; a < b ; a <= b",
         "getline INPUT< STR(f) ; NAME(a) < NAME(b) ; NAME(a) <= NAME(b) NL"},
        {"getline x < \"f\"", "getline NAME(x) INPUT< STR(f) NL"},
    };
    check(std::begin(cases), std::end(cases));
    // The operator text is kept for messages.
    reset_context();
    scanner_start("print >> a");
    // Reads the print token. The flag is then set by hand, as scan_tokens would do, or ">>" would
    // come back as two ">" tokens.
    next_token();
    translation.print_context = true;
    EXPECT_EQ(next_token(), T_OUTPUT_REDIR);
    EXPECT_STREQ(translation.token_text, ">>");
    finish();
}

// The longest operator wins, so "a!=c!d" gives "!=" and later a lone "!". MATCH(1) stands for "~"
// and MATCH(0) for "!~". A single "&" is no operator and is reported as an unexpected character.
TEST(Scanner, Operators) {
    const Case cases[] = {
        {"a+=1-=2*=3%=4^=5", "NAME(a) += NUM(1) -= NUM(2) *= NUM(3) %= NUM(4) ^= NUM(5) NL"},
        {"a==b!=c!d", "NAME(a) == NAME(b) != NAME(c) ! NAME(d) NL"},
        {"a!~b~c", "NAME(a) MATCH(0) NAME(b) MATCH(1) NAME(c) NL"},
        {"a++ + ++b - --c", "NAME(a) INCDEC(+) + INCDEC(+) NAME(b) - INCDEC(-) NAME(c) NL"},
        {"a ? b : c % d ^ e", "NAME(a) ? NAME(b) : NAME(c) % NAME(d) ^ NAME(e) NL"},
        {"a & b", "NAME(a) UNEXPECTED(26) NAME(b) NL"},
        {"a @ ` '", "NAME(a) UNEXPECTED(40) UNEXPECTED(60) UNEXPECTED(27) NL"},
        {"\x01 \xe9", "UNEXPECTED(01) UNEXPECTED(e9) NL"},
    };
    check(std::begin(cases), std::end(cases));
}

// A second "." starts a new number, so "1.5.5" is 1.5 and .5. When no exponent digits follow, the
// character after the "e" joins the bad text: a blank in "1e x", the x in "1ex", the sign in
// "1e+x", where x then stays a separate name.
TEST(Scanner, Numbers) {
    const Case cases[] = {
        {"0 1 12 1.5 .5 1. 1e3 1E-2 2.5e+1",
         "NUM(0) NUM(1) NUM(12) NUM(1.5) NUM(0.5) NUM(1) NUM(1000) NUM(0.01) NUM(25) NL"},
        {"1.5.5", "NUM(1.5) NUM(0.5) NL"},
        {"1e x", "BAD(1e ) NAME(x) NL"},
        {"1ex", "BAD(1ex) NL"},
        {"1e+x", "BAD(1e+) NAME(x) NL"},
        {".x", "UNEXPECTED(2e) NL"},        // the character after the "." goes with it
        {"1e\n2", "BAD(1e) NL NUM(2) NL"},  // but a line feed stays a line feed
        {"x.y", "NAME(x) UNEXPECTED(2e) NL"},
    };
    check(std::begin(cases), std::end(cases));

    // 0 and 1 share two constants; other values get storage of their own.
    reset_context();
    scanner_start("0 1 2 0.0 1e0");
    std::vector<double*> values;
    while (next_token() == T_NUMBER) values.push_back(yylval.number);
    // The collected pointers are compared as addresses below. Sharing goes by value and not by
    // spelling: 0.0 gets the constant of 0, and 1e0 that of 1.
    finish();
    // Has to be an assertion that stops the test, because the lines below index up to values[4].
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0], &program.shared_zero);
    EXPECT_EQ(values[1], &program.shared_one);
    EXPECT_NE(values[2], &program.shared_zero);
    EXPECT_NE(values[2], &program.shared_one);
    EXPECT_EQ(values[3], &program.shared_zero);
    EXPECT_EQ(values[4], &program.shared_one);
}

// The message does not stop the scan: the token still comes back, with infinity for 1e999 and zero
// for 1e-999.
TEST(Scanner, NumbersOutOfRangeAreReportedAndUsed) {
    EXPECT_EQ(scan_with_errors("1e999"), "NUM(inf) NL | vole: line 1: 1e999 : decimal overflow\n");
    EXPECT_EQ(scan_with_errors("x\n1e-999"),
              "NAME(x) NL NUM(0) NL | vole: line 2: 1e-999 : decimal underflow\n");
    // A result that is tiny but not zero is still an underflow, not an overflow.
    EXPECT_EQ(scan_with_errors("2e-310").substr(0, 11), "NUM(2e-310)");
    EXPECT_NE(scan_with_errors("2e-310").find("decimal underflow"), std::string::npos);
}

// Known escapes are converted, as in "\101" and "\x41", which both give A. An unknown one such as
// "\q" keeps its backslash, and backslash-newline disappears.
TEST(Scanner, StringConstants) {
    const Case cases[] = {
        {"\"a\\101b\\x41\"", "STR(aAbA) NL"},
        {"\"q\\q\\\"x\"", "STR(q\\q\"x) NL"},
        {"\"ab\\\ncd\" x", "STR(abcd) NAME(x) NL"},
        {"\"\"", "STR() NL"},
        {"\"a'b\"", "STR(a'b) NL"},
    };
    check(std::begin(cases), std::end(cases));
    // An escape that yields NUL keeps the rest of the constant.
    EXPECT_EQ(scan("\"nul\\0kept\" x"), std::string("STR(nul\0kept) NAME(x) NL", 24));
}

// In "\0618" the escape takes the three digits 061, which is "1", and leaves the 8 as text. "\777"
// is 511, and 511 modulo 256 is 255, the byte ff. A backslash with no valid escape behind it, or
// at the very end, stays as it is.
TEST(Scanner, EscapeSequences) {
    const Case cases[] = {
        {"\\n\\t\\f\\b\\r\\a\\v", "\n\t\f\b\r\a\v"},
        {"\\\\ \\\"", "\\ \""},
        {"\\101\\60\\0618", "A018"},         // up to three octal digits
        {"\\777", "\xff"},                   // taken modulo 256
        {"\\x41\\x4a\\x4A\\x414", "AJJA4"},  // at most two hexadecimal digits
        {"\\x \\xg", "\\x \\xg"},
        {"\\q\\8", "\\q\\8"},
        {"end\\", "end\\"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        std::string buf = c.program;
        // The conversion works in place and returns the new length, so the string has to be cut to
        // it or old bytes would remain at the end.
        buf.resize(process_escapes(&buf[0], buf.size()));
        EXPECT_EQ(buf, c.tokens) << c.program;
    }
    // "\0" is one NUL byte, and NUL bytes already in the text are text like any other.
    char nul[] = "a\\0b\\00\0c\\";
    // The length comes from sizeof less the terminator, since strlen would stop at the NUL in the
    // middle. The 10 bytes shrink to 7: "\0" loses one byte and "\00" loses two, while the bare
    // NUL and the final backslash stay.
    ASSERT_EQ(process_escapes(nul, sizeof nul - 1), 7u);
    EXPECT_EQ(std::memcmp(nul, "a\0b\0\0c\\", 7), 0);
}

TEST(Scanner, FieldReferences) {
    char over[64];
    std::snprintf(over, sizeof over, "FIELD($%d)", limits::largest_field);
    // A field number above the limit is reported and then replaced by the largest field, so the
    // token is still a usable field.
    const std::string big = std::string(over) +
                            " NL | vole: line 1: $40000 exceeds maximum field(" +
                            std::to_string(limits::largest_field) + ")\n";
    EXPECT_EQ(scan_with_errors("$40000"), big);
    // A number after "$" is joined to it in one token, with blanks allowed between and the
    // fraction dropped: $2.9 is $2. Before anything else "$" is an operator, so "$$1" is "$"
    // applied to the field $1.
    const Case cases[] = {
        {"$3 $ 3 $0 $0.5 $2.9",
         "FIELD($3) FIELD($3) FIELD($0) FIELD($0) FIELD($2)"
         " NL"},
        {"$x $NF $(1)", "$ DNAME(x) $ FIELD(NF) $ ( NUM(1) ) NL"},
        {"$1e", "BAD(1e) NL"},
        {"$.x", "UNEXPECTED(2e) NL"},
        {"NF RS FS OFMT CONVFMT", "FIELD(NF) FIELD(RS) FIELD(FS) FIELD(OFMT) FIELD(CONVFMT) NL"},
        {"$$1", "$ FIELD($1) NL"},
    };
    check(std::begin(cases), std::end(cases));
}

// An unknown name directly followed by "(" becomes a function, and stays one in later mentions
// without "(". With a blank between, as in "fn_b (2)", it is an ordinary name.
TEST(Scanner, NamesByKind) {
    const Case cases[] = {
        {"print printf getline in", "print printf getline in NL"},
        {"index(a) length substr (", "BUILTIN(index) ( NAME(a) ) LENGTH BUILTIN(substr) ( NL"},
        // length is called when "(" follows on its line, blanks aside; else it stands alone.
        {"length(x) length \t (x) length\n(x) length x",
         "BUILTIN(length) ( NAME(x) ) BUILTIN(length) ( NAME(x) ) LENGTH NL ( NAME(x) ) LENGTH"
         " NAME(x) NL"},
        {"nextfile fflush()", "nextfile BUILTIN(fflush) ( ) NL"},
        {"fn_a(1) fn_b (2) fn_a x",
         "FUNC(fn_a) ( NUM(1) ) NAME(fn_b) ( NUM(2) ) FUNC(fn_a) NAME(x) NL"},
        {"_u1 a_b9", "NAME(_u1) NAME(a_b9) NL"},
    };
    check(std::begin(cases), std::end(cases));
    EXPECT_EQ(find_symbol("fn_a")->kind, SK_FUNCTION);
    // The call alone creates the function entry. Its code is still null because no definition has
    // been read.
    EXPECT_EQ(find_symbol("fn_a")->value.function->code, nullptr);
    EXPECT_STREQ(find_symbol("fn_a")->value.function->name, "fn_a");
    // The scanner leaves a plain name without a kind.
    EXPECT_EQ(find_symbol("fn_b")->kind, SK_NONE);
}

TEST(Scanner, FirstMentionOfRecordCountersAndEnviron) {
    diagnostics_reset();  // no mention of NR or FNR yet
    // Scanning a program that mentions neither name shows the starting state: the flag is off and
    // ENVIRON has its special kind.
    ASSERT_EQ(scan("BEGIN"), "BEGIN NL");
    EXPECT_FALSE(values_state.diagnostics.record_counters_used);
    EXPECT_EQ(find_symbol("ENVIRON")->kind, SK_ENVIRONMENT);
    EXPECT_EQ(scan("FNR ENVIRON"), "NAME(FNR) NAME(ENVIRON) NL");
    EXPECT_TRUE(values_state.diagnostics.record_counters_used);
    Symbol* fnr = find_symbol("FNR");
    EXPECT_EQ(fnr->kind, SK_VARIABLE);
    EXPECT_EQ(fnr->value.cell, &values_state.builtin_cells[BV_FNR]);
    // The first mention turns ENVIRON from its special kind into an ordinary array with storage.
    Symbol* env = find_symbol("ENVIRON");
    EXPECT_EQ(env->kind, SK_ARRAY);
    EXPECT_NE(env->value.array, nullptr);
    // A further mention, and NR after a "$", must still come out as names.
    EXPECT_EQ(scan("ENVIRON $NR"), "NAME(ENVIRON) $ DNAME(NR) NL");
}

TEST(Scanner, LineNumbers) {
    reset_context();
    scanner_start("a\n\n\"s\\\nt\" b \\\n c\n/r\\\ne/ d");
    std::vector<unsigned> lines;
    std::vector<int> tokens;
    for (int t; (t = next_token()) != T_EOF;) {
        tokens.push_back(t);
        // A token that covers several lines is counted where it starts: 3 for the string and 6 for
        // the regex, while b and d, which follow them, get 4 and 7.
        lines.push_back(values_state.diagnostics.token_line);
    }
    finish();
    // a NL "st" b c NL /re/ d NL
    const std::vector<unsigned> want = {1, 1, 3, 4, 5, 5, 6, 7, 7};
    EXPECT_EQ(lines, want);
    // The line end supplied after the last line is counted too, which takes the count from 7 to 8.
    EXPECT_EQ(translation.line_number, 8u);
}

// A closer without an opener is reported and dropped, so no token reaches the parser. After the
// extra "}" the ";" is dropped as well, as it is after a top-level action.
TEST(Scanner, UnbalancedClosers) {
    EXPECT_EQ(scan_with_errors(") a"), "NAME(a) NL | vole: line 1: extra ')'\n");
    EXPECT_EQ(scan_with_errors("} ; a"), "NAME(a) NL | vole: line 1: extra '}'\n");
    EXPECT_EQ(scan_with_errors("(a))"), "( NAME(a) ) NL | vole: line 1: extra ')'\n");
    // Both depths must stop at zero; a negative depth would upset the nesting checks for the text
    // that follows.
    EXPECT_EQ(translation.brace_depth, 0);
    EXPECT_EQ(translation.paren_depth, 0);
}

TEST(Scanner, LongTokensAreKeptWhole) {
    std::string name(5000, 'n');
    std::string body(3000, 's');
    // 2000 digits exceed the range of a double, so the last token also brings an overflow message.
    std::string source = "/" + body + "/ " + name + " \"" + body + "\" " + std::string(2000, '7');
    reset_context();
    scanner_start(source.c_str());
    EXPECT_EQ(next_token(), T_REGEX);
    EXPECT_EQ(std::string(translation.token_text), body);
    EXPECT_EQ(next_token(), T_NAME);
    EXPECT_EQ(std::string(yylval.symbol->name), name);
    EXPECT_EQ(next_token(), T_STRING);
    EXPECT_EQ(std::string(yylval.string->chars()), body);
    testing::internal::CaptureStderr();
    EXPECT_EQ(next_token(), T_NUMBER);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("decimal overflow"), std::string::npos);
    finish();
    diagnostics_reset();
}

TEST(Scanner, ProgramFilesInOrder) {
    TempFiles files;
    files.add("one.awk", "a\n# last line without a line feed");
    files.add("two.awk", "\n\nb c");  // no final line feed either
    reset_context();
    files.use();
    // A null program text makes the scanner read from the files set by use.
    scanner_start(nullptr);
    std::vector<std::string> seen;
    for (int t; (t = next_token()) != T_EOF;) {
        std::string where = values_state.diagnostics.program_file_name;
        seen.push_back(render(t) + "@" + where.substr(where.rfind('/') + 1) + ":" +
                       std::to_string(values_state.diagnostics.token_line));
    }
    finish();
    const std::vector<std::string> want = {"NAME(a)@one.awk:1", "NL@two.awk:1", "NAME(b)@two.awk:3",
                                           "NAME(c)@two.awk:3", "NL@two.awk:3"};
    EXPECT_EQ(seen, want);
}

TEST(Scanner, ProgramFileBlocks) {
    // A name across the boundary of the first block, and a file of exactly two blocks whose
    // last line has no line feed and ends in a comment: the next file still starts a new line.
    std::string text = std::string(limits::program_read_block - 3, ' ') + "abcdef ";
    // The padding before the name leaves "abc" as the last three bytes of the first block and puts
    // "def" into the second. These blanks and "#c" then bring the text to one byte short of two
    // blocks.
    text += std::string(2 * limits::program_read_block - text.size() - 3, ' ') + "#c";
    ASSERT_EQ(text.size() % limits::program_read_block, limits::program_read_block - 1u);
    text += "x";  // the last byte of the second block
    TempFiles files;
    files.add("a.awk", text);
    files.add("b.awk", "y");
    reset_context();
    files.use();
    scanner_start(nullptr);
    // The comment must end with its file: if it ran on, y would be swallowed, and without a line
    // end between the files NL would be missing.
    EXPECT_EQ(scan_tokens(), "NAME(abcdef) NL NAME(y) NL");
    finish();
}

TEST(Scanner, NulByteInAProgramFileIsUnexpected) {
    TempFiles files;
    // The length is passed explicitly, as the literal alone would end at the NUL after "a".
    files.add("nul.awk", std::string("a\0b\n", 4));
    reset_context();
    files.use();
    scanner_start(nullptr);
    EXPECT_EQ(scan_tokens(), "NAME(a) UNEXPECTED(00) NAME(b) NL");
    finish();
}

TEST(Scanner, CharacterClassesForRunTime) {
    // Hides the outer Case within this test. In strict mode a line feed is a blank when RS is
    // empty; otherwise it is a blank in the non-strict mode alone.
    struct Case {
        bool strict;
        const char* rs;
        bool newline_blank;
    };
    for (Case c : {Case{false, "\n", true}, Case{true, "\n", false}, Case{true, "", true}}) {
        reset_context();
        records_state.strict_blanks = c.strict;
        // The old content is released before the cell gets a new string. Both RS and strict_blanks
        // must be in place before the scanner is closed, as the run-time classes depend on them.
        cell_release(rs_cell);
        rs_cell->kind = Cell::String;
        rs_cell->str = new_string(c.rs);
        scanner_start("x");
        scanner_close();
        EXPECT_EQ(is_blank('\n'), c.newline_blank) << c.strict << " RS=" << c.rs;
        EXPECT_TRUE(is_blank(' ') && is_blank('\t'));
        EXPECT_FALSE(is_blank('\r') || is_blank('\v') || is_blank('\f'));
        blanks_for_translation();
    }
    // These are globals shared with the other tests, so the non-strict mode and an RS of one line
    // feed are put back. The cell's kind is already String from the loop.
    records_state.strict_blanks = false;
    cell_release(rs_cell);
    rs_cell->str = new_string("\n");
}

// Each exit happens in a child process, so the test's own state survives. The message quotes just
// the start of the constant: of "0123456789abc" ten characters are shown.
TEST(ScannerDeath, Runaways) {
    reset_context();
    EXPECT_EXIT(scan("x = \"0123456789abc\n"), testing::ExitedWithCode(1),
                "^vole: line 1: runaway string constant \"0123456789 \\.\\.\\.\n$");
    EXPECT_EXIT(scan("\n$0 ~ /abc"), testing::ExitedWithCode(1),
                "^vole: line 2: runaway regular expression /abc \\.\\.\\.\n$");
    // A backslash as the last character has nothing to continue with, so the constant counts as
    // unfinished.
    EXPECT_EXIT(scan("\"ab\\"), testing::ExitedWithCode(1),
                "runaway string constant \"ab \\.\\.\\.");
}

// Blanks, comments and line feeds make no token, so such a text counts as empty. The message
// carries no line number.
TEST(ScannerDeath, NoProgram) {
    reset_context();
    EXPECT_EXIT(scan("  \n# only a comment\n\n"), testing::ExitedWithCode(1),
                "^vole: no program\n$");
}

TEST(ScannerDeath, ProgramFileThatCannotBeOpened) {
    reset_context();
    // Static, so the array that translation points to outlasts the test body.
    static const char* missing[] = {"/nonexistent/vole/prog.awk"};
    translation.program_files = missing;
    translation.program_file_count = 1;
    // No token is requested here: scanner_start itself opens the first file and exits when that
    // fails.
    EXPECT_EXIT(scanner_start(nullptr), testing::ExitedWithCode(1),
                "^vole: cannot open /nonexistent/vole/prog.awk \\(No such file or directory\\)\n$");
}
