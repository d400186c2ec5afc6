// The regex compiler: the machines it builds, its classes, its errors.
#include <gtest/gtest.h>

#include <string>

#include "regex/machine.h"
#include "regex/regex.h"
#include "regex/state.h"
#include "values/limits.h"
#include "owned_machine.h"

namespace {

// A machine as text: one word per instruction, jumps shown with their absolute target,
// "$" for the at-end modifier and "!" for a guarded loop branch.
std::string shape(const ReMachine* m) {
    std::string out;
    for (uint32_t i = 0; i < m->size; ++i) {
        const ReInstr& in = m->code[i];
        if (!out.empty()) out += ' ';
        int op = in.opcode % ReAtEnd;
        switch (op) {
            case ReString: out += "S'" + std::string(in.literal, in.length) + "'"; break;
            case ReClass: out += "C"; break;
            case ReAny: out += "ANY"; break;
            case ReStart: out += "START"; break;
            case ReEnd: out += "END"; break;
            case ReAnyRun: out += "RUN"; break;
            case ReJump: out += "J>" + std::to_string(static_cast<int64_t>(i) + in.offset); break;
            case ReBranchNext:
                out += "BN>" + std::to_string(static_cast<int64_t>(i) + in.offset);
                break;
            case ReBranchTarget:
                out += "BT>" + std::to_string(static_cast<int64_t>(i) + in.offset);
                break;
            case ReAccept: out += "ACC"; break;
            default: out += "?"; break;
        }
        if (in.opcode >= ReAtEnd) out += '$';
        if (in.guarded) out += '!';
    }
    return out;
}

OwnedMachine compile(const std::string& text) {
    return owned_compile(text);
}

std::string shape_of(const std::string& text) {
    OwnedMachine m = compile(text);
    if (!m) return "error " + std::to_string(regex_state.compiler.error_code);
    return shape(m);
}

// The members of the class that `text` compiles to (its first instruction).
std::string members(const std::string& text) {
    OwnedMachine m = compile(text);
    if (!m || m->code[0].opcode % ReAtEnd != ReClass) return "not a class";
    std::string out;
    for (int c = 0; c < 256; ++c)
        if ((m->code[0].set->bits[c / 8] >> (c % 8)) & 1) out += static_cast<char>(c);
    return out;
}

}  // namespace

TEST(RegexCompile, MachineLayouts) {
    using std::string_literals::operator""s;
    struct {
        std::string text;
        std::string shape;
    } cases[] = {
        {"", "ACC"},
        {"a|b", "BN>3 S'a' J>4 S'b' ACC"},
        {"a*", "BN>3 S'a' BT>1 ACC"},
        {"a+", "S'a' BT>0 ACC"},
        {"a?", "BT>2 S'a' ACC"},
        {"ab$", "S'ab'$ ACC"},
        {"abc", "S'abc' ACC"},
        // The last character of a run is handed back to a postfix operator.
        {"ab*", "S'a' BN>4 S'b' BT>2 ACC"},
        {"a\\.*", "S'a' BN>4 S'.' BT>2 ACC"},
        {"a\\x41*", "S'a' BN>4 S'A' BT>2 ACC"},
        {"ab+c", "S'a' S'b' BT>1 S'c' ACC"},
        // ".+" is "." then ".*"; ".*" is one operand.
        {".+", "ANY RUN ACC"},
        {".*", "RUN ACC"},
        {"x.*y", "S'x' RUN S'y' ACC"},
        // "$" after an operand is its at-end form, elsewhere an operand of its own.
        {"a$", "S'a'$ ACC"},
        {"a$b", "S'a'$ S'b' ACC"},
        {"(a)$", "S'a' END ACC"},
        {"a*$", "BN>3 S'a' BT>1 END ACC"},
        {".*$", "RUN END ACC"},
        {".$", "ANY$ ACC"},
        {"[ab]$", "C$ ACC"},
        {"^$", "START$ ACC"},
        {"$(a)", "END S'a' ACC"},
        {"$", "END ACC"},
        {"^", "START ACC"},
        {"x|^y", "BN>3 S'x' J>5 START S'y' ACC"},
        {"a^b", "S'a' START S'b' ACC"},
        // Alternation groups to the left and binds loosest.
        {"a|b|c", "BN>6 BN>4 S'a' J>5 S'b' J>7 S'c' ACC"},
        {"ab|cd", "BN>3 S'ab' J>4 S'cd' ACC"},
        {"(a|b)c", "BN>3 S'a' J>4 S'b' S'c' ACC"},
        {"(ab)*", "BN>3 S'ab' BT>1 ACC"},
        {"(a|b)+", "BN>3 S'a' J>4 S'b' BT>0 ACC"},
        {"((a))", "S'a' ACC"},
        // Loops whose body can match nothing are guarded.
        {"(a*)*", "BN>5 BN>4 S'a' BT>2 BT>1! ACC"},
        {"(^)+", "START BT>0! ACC"},
        {"(a|b?)*", "BN>7 BN>4 S'a' J>6 BT>6 S'b' BT>1! ACC"},
        {"(.*)*", "BN>3 RUN BT>1! ACC"},
        // "]" and "-" are ordinary outside a class.
        {"]-", "S']-' ACC"},
        // Intervals: the mandatory copies, then optional ones that skip to the end of them all
        // first; no upper bound loops the last copy; {0} leaves the empty expression. Like
        // "*", an interval takes the last character of a literal run and may follow another.
        {"a{2}", "S'a' S'a' ACC"},
        {"a{2,3}", "S'a' S'a' BT>4 S'a' ACC"},
        {"a{0,2}", "BT>4 S'a' BT>4 S'a' ACC"},
        {"a{0,1}", "BT>2 S'a' ACC"},
        {"a{2,}", "S'a' S'a' BT>1 ACC"},
        {"a{0,}", "BN>3 S'a' BT>1 ACC"},
        {"a{1,}", "S'a' BT>0 ACC"},
        {"a{1}", "S'a' ACC"},
        {"a{001}", "S'a' ACC"},
        {"a{0}", "ACC"},
        {"xa{0,0}y", "S'x' S'y' ACC"},
        {"ab{2}", "S'a' S'b' S'b' ACC"},
        {"(ab){2}", "S'ab' S'ab' ACC"},
        {"(a|b){1,2}", "BN>3 S'a' J>4 S'b' BT>9 BN>8 S'a' J>9 S'b' ACC"},
        {"a{2}{3}", "S'a' S'a' S'a' S'a' S'a' S'a' ACC"},
        {"a{2}*", "BN>4 S'a' S'a' BT>1 ACC"},
        {"[ab]{1,2}", "C BT>3 C ACC"},
        {"x{1,2}$", "S'x' BT>3 S'x' END ACC"},
        {"a${2}", "S'a'$ S'a'$ ACC"},
        // A body that can match nothing: optional copies only, the body tried first, each copy
        // after the first guarded against following an empty one; no upper bound is "*".
        {"(a?){2}", "BN>6 BT>3 S'a' BN>6! BT>6 S'a' ACC"},
        {"(a?){1,3}", "BN>9 BT>3 S'a' BN>9! BT>6 S'a' BN>9! BT>9 S'a' ACC"},
        // An anchor matches the empty string at one place only: its copies stay mandatory.
        {"^{2}", "START START ACC"},
        {"(^|a){1,2}", "BN>3 START J>4 S'a' BN>9 BN>8 START J>9 S'a' ACC"},
        {"(^|a){2,}", "BN>3 START J>4 S'a' BN>7 START J>8 S'a' BT>4! ACC"},
        {"(a*){2,}", "BN>5 BN>4 S'a' BT>2 BT>1! ACC"},
        {".+{2}", "ANY BN>5 RUN BN>5! RUN ACC"},
        // A "{" that begins no interval is an ordinary character, as is one where no operand
        // comes before it; "\{" and "\}" are always literal.
        {"a{", "S'a{' ACC"},
        {"a{x}", "S'a{x}' ACC"},
        {"a{,2}", "S'a{,2}' ACC"},
        {"a{}", "S'a{}' ACC"},
        {"a{1", "S'a{1' ACC"},
        {"a{1,", "S'a{1,' ACC"},
        {"a{1,2", "S'a{1,2' ACC"},
        {"a{ 1}", "S'a{ 1}' ACC"},
        {"{2}", "S'{2}' ACC"},
        {"({2})", "S'{2}' ACC"},
        {"a|{2}", "BN>3 S'a' J>4 S'{2}' ACC"},
        {"a\\{2}", "S'a{2}' ACC"},
        {"a{2\\}", "S'a{2}' ACC"},
        {"}{", "S'}{' ACC"},
        // A "]" closes a class unless it comes first: "[a]]" is a class and a literal.
        {"[a]]", "C S']' ACC"},
        {"[]a]]", "C S']' ACC"},
        // A name holds no "]": the first "]" still closes the class.
        {"[[:][[:]", "C C ACC"},
        {"[[:a]b:]]", "C S'b:]]' ACC"},
        // Escapes.
        {"\\n\\t\\f\\b\\r\\a\\v", "S'\n\t\f\b\r\a\v' ACC"},
        {"\\101\\1012\\60", "S'AA20' ACC"},
        {"\\x4a\\x4Az\\xg", "S'JJzxg' ACC"},
        {"\\/\\\\\\]\\q", "S'/\\]q' ACC"},
        {"a\\", "S'a\\' ACC"},
        {"\\", "S'\\' ACC"},
        // A zero byte is a literal byte, escaped or as it is; it ends nothing.
        {"a\\0", "S'a\0' ACC"s},
        {"a\\0*", "S'a' BN>4 S'\0' BT>2 ACC"s},
        {"a\0b|c"s, "BN>3 S'a\0b' J>4 S'c' ACC"s},
        {"\0$"s, "S'\0'$ ACC"s},
        {"(\0)"s, "S'\0' ACC"s},
    };
    for (auto& c : cases) EXPECT_EQ(shape_of(c.text), c.shape) << c.text;
}

TEST(RegexCompile, ErrorCodesAndTexts) {
    struct {
        const char* text;
        int code;
    } cases[] = {
        {"(a", 2},
        {"a)", 1},
        {")", 1},
        {"*a", 4},
        {"a|", 4},
        {"|a", 4},
        {"a||b", 4},
        {"()", 4},
        {"a()b", 4},
        {"(|a)", 4},
        {"+", 4},
        {"?", 4},
        {"(*)", 4},
        {"[abc", 3},
        {"[]", 3},  // a "]" first is a member: the class is not closed
        {"[^]", 3},
        {"[a\\]", 3},
        {"[[:alpha:]", 3},
        {"((a)", 2},
        {"(a))", 1},
        {"a(", 2},
        {"[", 3},
        // Names: the twelve classes of the C locale, and single characters for [= =], [. .].
        {"[[:foo:]]", 6},
        {"[[:ALPHA:]]", 6},
        {"[[::]]", 6},
        {"[x[:alpha :]]", 6},
        {"[[=ab=]]", 6},
        {"[[==]]", 6},
        {"[[.ab.]]", 6},
        {"[[.space.]]", 6},
        {"[a-[:digit:]z[:bad:]]", 6},
        // Counts up to 255, the second one not below the first; a huge count does not wrap.
        {"a{256}", 7},
        {"a{1,256}", 7},
        {"a{256,}", 7},
        {"a{3,2}", 7},
        {"a{1,0}", 7},
        {"a{4294967297}", 7},
        {"(ab){99999999999999999999,}", 7},
        // The copies an interval makes are bounded.
        {"(a{255}){255}", 5},
        {"((ab|c){0,255}){3,4}", 5},
    };
    // The end of the text is its length, never a zero byte inside it.
    struct {
        std::string text;
        int code;
    } zero_cases[] = {{std::string("(a\0", 3), 2},
                      {std::string("[a\0", 3), 3},
                      {std::string("a\0)", 3), 1},
                      {std::string("\0*|", 3), 4}};
    for (auto& c : zero_cases) {
        regex_compiler_reset();
        EXPECT_EQ(compile(c.text), nullptr) << c.text;
        EXPECT_EQ(regex_state.compiler.error_code, c.code) << c.text;
    }
    // Nothing past the given length is read: "a(" cut to "a" compiles.
    regex_compiler_reset();
    EXPECT_EQ(shape_of(std::string("a(b", 1)), "S'a' ACC");
    for (auto& c : cases) {
        regex_compiler_reset();
        EXPECT_EQ(compile(c.text), nullptr) << c.text;
        EXPECT_EQ(regex_state.compiler.error_code, c.code) << c.text;
    }
    EXPECT_STREQ(regex_error_text(0), "");
    EXPECT_STREQ(regex_error_text(1), "missing '('");
    EXPECT_STREQ(regex_error_text(2), "missing ')'");
    EXPECT_STREQ(regex_error_text(3), "bad class -- [], [^] or [");
    EXPECT_STREQ(regex_error_text(4), "missing operand");
    EXPECT_STREQ(regex_error_text(5), "resource exhaustion -- regular expression too large");
    EXPECT_STREQ(regex_error_text(6), "bad class name -- [:name:], [=c=] or [.c.]");
    EXPECT_STREQ(regex_error_text(7), "bad interval -- {n,m} with m < n, or a count over 255");
    EXPECT_STREQ(regex_error_text(8), "");
}

TEST(RegexCompile, OperatorStackLimit) {
    // 63 pending operators fit above the bottom marker: 62 groups and the innermost ")".
    constexpr int groups = limits::regex_parse_stack - 2;
    std::string ok = std::string(groups, '(') + "a" + std::string(groups, ')');
    EXPECT_EQ(shape_of(ok.c_str()), "S'a' ACC");
    for (std::size_t depth : {groups + 1u, groups + 2u}) {
        std::string deep = std::string(depth, '(') + "a" + std::string(depth, ')');
        EXPECT_EQ(shape_of(deep.c_str()), "error 5") << depth;
    }
    // A compile after a failure starts afresh.
    EXPECT_EQ(shape_of("a|b"), "BN>3 S'a' J>4 S'b' ACC");
}

// Every interval up to 255 on a character, a class or a small group compiles; the copies of
// one interval may take up to limits::regex_repeat_size instructions, and one more is refused.
TEST(RegexCompile, IntervalSizeLimit) {
    for (const char* text : {"a{255}", "a{0,255}", "a{1,255}", "[[:alpha:]]{255,}", ".{0,255}",
                             "(ab|c){0,255}", "(a|b|c){1,255}", "(a{255}){16}", "x(a?){0,255}y"})
        EXPECT_NE(compile(text), nullptr) << text;
    // (a{k}){n} takes k * n instructions and the final accept.
    auto nested = [](std::size_t k, std::size_t n) {
        return "(a{" + std::to_string(k) + "}){" + std::to_string(n) + "}";
    };
    bool fits_found = false, over_found = false;
    for (std::size_t k = 1; k <= limits::regex_repeat_count; ++k) {
        std::size_t n = (limits::regex_repeat_size - 1) / k;
        if (n > limits::regex_repeat_count || k * n + 1 != limits::regex_repeat_size) continue;
        EXPECT_NE(compile(nested(k, n)), nullptr) << nested(k, n);
        fits_found = true;
        regex_compiler_reset();
        EXPECT_EQ(compile(nested(k, n + 1)), nullptr) << nested(k, n + 1);
        EXPECT_EQ(regex_state.compiler.error_code, 5);
        over_found = true;
        break;
    }
    EXPECT_TRUE(fits_found && over_found);
}

TEST(RegexCompile, ClassMembers) {
    using std::string_literals::operator""s;
    struct {
        std::string text;
        std::string members;
    } cases[] = {
        {"[abc]", "abc"},
        {"[a-c-e]", "-abce"},
        {"[z-a]", "-az"},
        {"[-a]", "-a"},
        {"[a-]", "-a"},
        {"[a\\]b]", "]ab"},
        {"[a-\\x7a]", "-az"},  // an escape cannot end a range
        {"[\\x61-c]", "abc"},  // but it can start one
        {"[a-a]", "a"},
        {"[\\n\\t]", "\t\n"},
        {"[.*+?|()^$]", "$()*+.?^|"},
        {"[a^]", "^a"},
        {"[\\\\]", "\\"},
        {"[!-\\\\]", "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\"},
        {"[\\0a]", "\0a"s},  // the zero byte is a byte like the others
        {"[\0-\x02]"s, "\0\x01\x02"s},
        {"[\x02-\0]"s, "\0\x02-"s},  // no range down to a lower byte
        {"[0-9]$", "0123456789"},
        // A "]" right after "[" or "[^" is a member, and may start a range.
        {"[]]", "]"},
        {"[]a]", "]a"},
        {"[]-a]", "]^_`a"},
        {"[][]", "[]"},
        // Named classes of the C locale, alone, together, with ranges and members.
        {"[[:digit:]]", "0123456789"},
        {"[[:upper:]]", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"[[:lower:]]", "abcdefghijklmnopqrstuvwxyz"},
        {"[[:alpha:]]", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {"[[:alnum:]]", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
        {"[[:xdigit:]]", "0123456789ABCDEFabcdef"},
        {"[[:space:]]", "\t\n\v\f\r "},
        {"[[:blank:]]", "\t "},
        {"[[:punct:]]", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {"[[:cntrl:]]",
         "\0\x01\x02\x03\x04\x05\x06\x07\x08\t\n\v\f\r\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
         "\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f"s},
        {"[[:digit:][:blank:]x-z]", "\t 0123456789xyz"},
        {"[a[:digit:]-]", "-0123456789a"},
        {"[[:digit:]-z]", "-0123456789z"},  // a named class starts no range
        {"[a-[:digit:]]", "-0123456789a"},  // nor ends one
        // [=c=] and [.c.] stand for their character; [.c.] may start or end a range, [=c=]
        // neither.
        {"[[=a=]b]", "ab"},
        {"[[.-.]a]", "-a"},
        {"[[.].]x]", "]x"},
        {"[[.a.]-c]", "abc"},
        {"[a-[.c.]]", "abc"},
        {"[[=a=]-c]", "-ac"},
        {"[[.[.]]", "["},
        // A "[" with no terminator after it is an ordinary member.
        {"[[:]", ":["},
        {"[[.]", ".["},
        {"[[=x]", "=[x"},
        {"[[]", "["},
    };
    for (auto& c : cases) EXPECT_EQ(members(c.text), c.members) << c.text;

    std::string all_but_a = members("[^a]");
    EXPECT_EQ(all_but_a.size(), 255u);
    EXPECT_EQ(all_but_a.find('a'), std::string::npos);
    EXPECT_EQ(all_but_a.find('\0'), 0u);
    EXPECT_EQ(members("[^\x01-\xff]"), std::string(1, '\0'));
}

TEST(RegexCompile, EqualClassesShareOneSet) {
    OwnedMachine one = compile("[0-9]");
    OwnedMachine two = compile("x[0123456789]y");
    OwnedMachine other = compile("[0-8]");
    ASSERT_TRUE(one && two && other);
    EXPECT_EQ(one->code[0].set, two->code[1].set);
    EXPECT_NE(one->code[0].set, other->code[0].set);
}

TEST(RegexCompile, LongLiteralKeepsItsLength) {
    std::string text(1000, 'q');
    text[999] = 'r';
    OwnedMachine m = compile(text);
    ASSERT_TRUE(m);
    const char* lit;
    std::size_t len;
    ASSERT_TRUE(plain_string_of(m, &lit, &len));
    EXPECT_EQ(len, 1000u);
    EXPECT_EQ(std::string(lit, len), text);
}

TEST(RegexCompile, PlainStringOf) {
    struct {
        const char* text;
        const char* literal;  // null: not a plain literal
    } cases[] = {
        {"x", "x"},       {"a\\.b", "a.b"}, {"x$", nullptr},  {"^x", nullptr},
        {"x|y", nullptr}, {"x*", nullptr},  {"[x]", nullptr}, {"", nullptr},
    };
    for (auto& c : cases) {
        OwnedMachine m = compile(c.text);
        ASSERT_TRUE(m) << c.text;
        const char* lit = nullptr;
        std::size_t len = 0;
        bool plain = plain_string_of(m, &lit, &len);
        EXPECT_EQ(plain, c.literal != nullptr) << c.text;
        if (plain && c.literal) {
            EXPECT_EQ(std::string(lit, len), c.literal) << c.text;
        }
    }
}

// Internal contradictions, which no text reaches, end the process without the program name.
TEST(RegexCompileDeathTest, PanicMessage) {
    EXPECT_EXIT(regex_panic("parser returns E7"), ::testing::ExitedWithCode(100),
                "^REcompile\\(\\) - panic:  parser returns E7\n$");
}
