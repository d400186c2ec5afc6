// The regex matchers: a table of cases, then both matchers against a naive reference matcher
// over generated patterns and subjects, the empty-loop guard, and the run-time stack limit.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "regex/machine.h"
#include "regex/regex.h"
#include "regex/state.h"
#include "values/limits.h"
#include "owned_machine.h"
#include "regex_reference.h"

namespace {

// The ways a machine can be run: backtracking, and following all paths at once (what a run
// that backtracks too much falls back on).
enum class Way { Backtrack, Parallel };
constexpr Way kWays[] = {Way::Backtrack, Way::Parallel};
void use(Way way) {
    regex_state.always_parallel = way == Way::Parallel;
}
const char* way_name(Way way) {
    return way == Way::Parallel ? " (parallel)" : "";
}

OwnedMachine compiled(const std::string& text) {
    OwnedMachine m = owned_compile(text);
    EXPECT_TRUE(m) << text;
    return m;
}

bool matches(const std::string& subject, const ReMachine* m) {
    return REtest(subject.data(), subject.size(), m);
}

// REmatch as (start, length); (-1, 0) for no match.
std::pair<long, std::size_t> match_at(const std::string& subject, const ReMachine* m) {
    std::size_t len = 99;
    const char* at = REmatch(subject.data(), subject.size(), m, &len);
    if (!at) {
        EXPECT_EQ(len, 0u);
        return {-1, 0};
    }
    EXPECT_LE(at + len, subject.data() + subject.size());
    return {at - subject.data(), len};
}

}  // namespace

TEST(RegexMatch, Table) {
    struct {
        const char* pattern;
        const char* subject;
        long start;  // -1: no match (REtest false)
        std::size_t length;
    } cases[] = {
        // Leftmost wins over longer later matches; the longest among the leftmost.
        {"a*", "baaa", 0, 0},
        {"a+", "baaa", 1, 3},
        {"a|ab", "xabc", 1, 2},
        {"ab|a", "xabc", 1, 2},
        {"(a|ab)(c|bcd)", "abcd", 0, 4},
        {"x*", "", 0, 0},
        {"", "abc", 0, 0},
        {"", "", 0, 0},
        {"b.*", "abcbd", 1, 4},
        {".*", "abc", 0, 3},
        {".+", "", -1, 0},
        {".+", "ab", 0, 2},
        {"x.*", "axbx", 1, 3},
        {"a.*b", "xaxbxbx", 1, 5},
        // Anchors, wherever they stand.
        {"^$", "", 0, 0},
        {"^$", "a", -1, 0},
        {"a$", "ba", 1, 1},
        {"a$", "ab", -1, 0},
        {"a$b", "a$b", -1, 0},
        {"(a)$", "aa", 1, 1},
        {"$(a)", "a", -1, 0},
        {"$", "abc", 3, 0},
        {"^", "abc", 0, 0},
        {"x|^y", "yx", 0, 1},
        {"x|^y", "zy", -1, 0},
        {"x|^y", "zyx", 2, 1},
        {"a^b", "a^b", -1, 0},
        {"^a*", "aab", 0, 2},
        {"b*$", "abb", 1, 2},
        {"^.*$", "abc", 0, 3},
        {".*$", "abc", 0, 3},
        {"ab$", "abab", 2, 2},
        {"[ab]$", "xab", 2, 1},
        {".$", "xyz", 2, 1},
        {"x.*[x]$", "x", -1, 0},
        {"x.*[x]$", "xax", 0, 3},
        {"x.*[x]$", "axxb", -1, 0},
        {".*b$", "abab", 0, 4},
        {".*.$", "ab", 0, 2},
        {"^^a", "a", 0, 1},
        {"a$$", "a", 0, 1},
        {"(^a|b)+", "abab", 0, 2},
        // Classes.
        {"[0-9]+", "ab123c45", 2, 3},
        {"[^a]+", "aabca", 2, 2},
        {"[a-c-e]+", "x-e-", 1, 3},
        {"[]a]", "x]a", 1, 1},
        {"[^]a]+", "]xy]", 1, 2},
        // Named classes and the other forms inside brackets.
        {"[[:digit:]]", "5", 0, 1},
        {"[[:digit:]]+", "ab123c", 2, 3},
        {"[^[:alnum:]_-]+", "a_-!?b", 3, 2},
        {"[[:upper:][:space:]]+", "abC D\te", 2, 4},
        {"[[:punct:]]", "ab,c", 2, 1},
        {"[[:xdigit:]]+", "xyzBEEFg", 3, 4},
        {"[[=e=][.-.]]+", "ab-e-c", 2, 3},
        // Intervals, on characters, classes, groups, anchors and other intervals.
        {"^a{3}$", "aaa", 0, 3},
        {"^a{3}$", "aa", -1, 0},
        {"^a{3}$", "aaaa", -1, 0},
        {"a{2,3}", "aaaa", 0, 3},
        {"a{2,}", "xaaaaa", 1, 5},
        {"a{0}b", "aab", 2, 1},
        {"xa{0,2}y", "xaaay xay", 6, 3},
        {"(ab){2}", "abxabab", 3, 4},
        {"(ab|c){2,3}", "abcabab", 0, 5},
        {"^(ab|c){2,200}$", "abcabc", 0, 6},
        {"^(ab|c){2,200}$", "ab", -1, 0},
        {"[0-9]{1,3}\\.[0-9]{1,3}", "v10.2.33", 1, 4},
        {"(a?){3}b", "aab", 0, 3},
        {"(a*){2,}b", "aaab", 0, 4},
        {"(a|b?){2}c", "bac", 0, 3},
        {"(^a){2}", "aa", -1, 0},
        {"(^){2}a", "a", 0, 1},
        {"(^|b){1}a", "ba", 0, 2},
        {"(^|b){1}a", "ca", -1, 0},
        {"(^|b){2,}a", "bba", 0, 3},
        {"($|b){2}", "xb", 1, 1},
        {"a{1}{2}", "aaa", 0, 2},
        {".{2}$", "abc", 1, 2},
        {"x{1,2}$", "xxx", 1, 2},
        // Braces that begin no interval match themselves.
        {"a{", "xa{", 1, 2},
        {"{x}", "a{x}", 1, 3},
        {"a{,2}", "a{,2}", 0, 5},
        {"a\\{2\\}", "aa a{2}", 3, 4},
        // Bytes above 127 are ordinary bytes, in literals, escapes and ranges alike.
        {"\xc3\xa9$", "caf\xc3\xa9", 3, 2},
        {"\\xc3\\xa9$", "caf\xc3\xa9", 3, 2},
        {"[\x80-\xff]+", "ab\xc3\xa9z", 2, 2},
        {"[^\x01-\x7f]+", "ab\xc3\xa9z", 2, 2},
        {"\\351+", "x\351\351", 1, 2},
        // Literals, long ones included, and escapes.
        {"\\.", "a.b", 1, 1},
        {"a{2}", "a aa a{2}", 2, 2},
        {"a\\", "xa\\", 1, 2},
        {"\\x41+", "AAA", 0, 3},
        {"abcabd", "abcabcabd", 3, 6},
        // Optional and closures.
        {"colou?r", "my colour", 3, 6},
        {"colou?r", "my color", 3, 5},
        {"(ab)*c", "ababc", 0, 5},
        {"(ab)*c", "abac", 3, 1},
        {"(a|b)*abb", "babb", 0, 4},
        {"a?a?a?aaa", "aaa", 0, 3},
        // Loops around bodies that can match nothing end.
        {"(a*)*", "b", 0, 0},
        {"(a*)*b", "aab", 0, 3},
        {"(a*)*b", "aac", -1, 0},
        {"(a*)+c", "aac", 0, 3},
        {"(^)*a", "ba", 1, 1},
        {"($)*a", "ba", 1, 1},
        {"(.*)*x", "abx", 0, 3},
        {"(a?)*$", "aa", 0, 2},
        {"(a|b?)*c", "ababd", -1, 0},
        {"(a*|b)*c", "abbac", 0, 5},
        // Expressions that match empty everywhere: the longest match at the first position.
        {"x*|ab", "abab", 0, 2},
        {"a*b*", "bbaab", 0, 2},
        {"(x*)(ab)?", "ab", 0, 2},
        {"(a|b)*c?", "xab", 0, 0},
        {".*|x", "", 0, 0},
        // A byte every match needs, also inside a group: no attempt starts past its last
        // occurrence, and answers stay those of the full search.
        {".(.*x)c", "axcxx", 0, 3},
        {".(.*x)c", "cxxxx", -1, 0},
        {"[ab](.*x)+c", "cbxxcx", 1, 4},
        {"[y]a*b", "yyb", 1, 2},
        {"(xc|c.)(a|b*c)", "cxxxcbbcx", 3, 5},
    };
    for (auto& c : cases) {
        OwnedMachine m = owned_compile(c.pattern, std::strlen(c.pattern));
        if (!m) {
            EXPECT_EQ(c.start, -1) << c.pattern << " does not compile";
            continue;
        }
        EXPECT_EQ(matches(c.subject, m), c.start >= 0) << c.pattern << " ~ " << c.subject;
        auto got = match_at(c.subject, m);
        EXPECT_EQ(got.first, c.start) << c.pattern << " ~ " << c.subject;
        EXPECT_EQ(got.second, c.length) << c.pattern << " ~ " << c.subject;
    }
}

// A search from inside a larger text: "^" holds at the text's start only; everything else
// sees the rest of the text as its subject.
TEST(RegexMatch, FromAPositionInsideAText) {
    const char* text = "abab";
    struct {
        const char* pattern;
        int from;
        long start;  // from `from`; -1: no match
        std::size_t length;
    } cases[] = {
        {"^a", 0, 0, 1},    {"^a", 2, -1, 0},   {"^", 0, 0, 0},    {"^", 1, -1, 0},
        {"^$", 4, -1, 0},   {"$", 4, 0, 0},     {"b|^a", 2, 1, 1}, {"(^a|b)+", 1, 0, 1},
        {"(^)*b", 2, 1, 1}, {"a*", 1, 0, 0},    {"ab$", 1, 1, 2},  {"^ab|ab$", 1, 1, 2},
        {"x*|^a", 2, 0, 0}, {"[ab]+", 3, 0, 1},
    };
    for (auto& c : cases) {
        OwnedMachine m = compiled(c.pattern);
        std::size_t len = 99;
        const char* at = REmatch_from(text, text + c.from, text + 4, m, &len);
        EXPECT_EQ(at ? at - (text + c.from) : -1, c.start) << c.pattern << " from " << c.from;
        EXPECT_EQ(len, c.length) << c.pattern << " from " << c.from;
    }
    // The empty text: its start is its end.
    const char* empty = "";
    std::size_t len = 99;
    EXPECT_EQ(REmatch_from(empty, empty, empty, compiled("^$"), &len), empty);
    EXPECT_EQ(len, 0u);
}

// The run that follows all paths at once drops a path once a byte every way on from it needs
// occurs no more in the text; before the position searched from (behind it in the text) does not
// count. Both ways give the same answers.
TEST(RegexMatch, PathsNeedingBytesNoLongerToComeEnd) {
    struct {
        const char* pattern;
        const char* text;
        int from;
        long start;  // from `from`; -1: no match
        std::size_t length;
    } cases[] = {
        {"((c*|a*)+b+)?", "bcccc", 1, 0, 0}, {"((c*|a*)+b+)?", "bcccc", 0, 0, 1},
        {"((c*|a*)+b+)?", "cccab", 0, 0, 5}, {"((c*|a*)+b+)?", "ccxb", 0, 0, 0},
        {"((c*|a*)+b+)?", "ccxb", 3, 0, 1},  {"(c|a)*b", "bcccc", 1, -1, 0},
        {"(c|a)*b", "bccccb", 1, 0, 5},      {"(a|b)*ab", "abab", 2, 0, 2},
        {"(x(c|a)*y)?c", "yxcc", 1, 1, 1},   {"(x(c|a)*y)?c", "yxccyc", 1, 0, 5},
    };
    for (Way way : kWays) {
        use(way);
        for (auto& c : cases) {
            OwnedMachine m = compiled(c.pattern);
            const char* text = c.text;
            const char* end = text + std::strlen(text);
            std::size_t len = 99;
            const char* at = REmatch_from(text, text + c.from, end, m, &len);
            std::string where = std::string(c.pattern) + " in " + text + " from " +
                                std::to_string(c.from) + way_name(way);
            EXPECT_EQ(at ? at - (text + c.from) : -1, c.start) << where;
            EXPECT_EQ(len, c.length) << where;
        }
    }
    use(Way::Backtrack);
}

// A zero byte is data: subjects go on past one, and one in an expression's text (written as it
// is or as an escape) is a literal byte, inside a class too. Each subject here also has its
// terminator one past its end, which must never be taken for a byte of it.
TEST(RegexMatch, ZeroBytesAreData) {
    using std::string_literals::operator""s;
    const std::string subject = "ab\0cd"s;
    struct {
        std::string pattern;
        long start;
        std::size_t length;
    } cases[] = {
        {"cd", 3, 2},      {"b$", -1, 0},       {"d$", 4, 1},        {"b.*", 1, 4},
        {".+", 0, 5},      {"b.c", 1, 3},       {"b\\0c", 1, 3},     {"b\\x00", 1, 2},
        {"b\0c"s, 1, 3},   {"\0"s, 2, 1},       {"\0+"s, 2, 1},      {"[\0]"s, 2, 1},
        {"[\\0x]+", 2, 1}, {"[^a-z]", 2, 1},    {"[a-z]+$", 3, 2},   {"[a-d]+", 0, 2},
        {"$", 5, 0},       {"^ab\0cd$"s, 0, 5}, {"(\0|c)+d"s, 2, 3}, {"x*\0"s, 2, 1},
        {"b[^a]*d", 1, 4}, {"\0d"s, -1, 0},     {"a\0"s, -1, 0},     {"[\0]$"s, -1, 0},
    };
    for (auto& c : cases) {
        OwnedMachine m = compiled(c.pattern);
        std::string shown = "/" + c.pattern + "/ (" + std::to_string(c.pattern.size()) + " bytes)";
        EXPECT_EQ(matches(subject, m), c.start >= 0) << shown;
        EXPECT_EQ(match_at(subject, m), std::make_pair(c.start, c.length)) << shown;
        use(Way::Parallel);
        EXPECT_EQ(matches(subject, m), c.start >= 0) << shown << " (parallel)";
        EXPECT_EQ(match_at(subject, m), std::make_pair(c.start, c.length))
            << shown << " (parallel)";
        use(Way::Backtrack);
    }
    // Only the given length is the subject: a match never runs into the bytes after it.
    const char* text = "abcab";
    std::size_t len = 99;
    EXPECT_EQ(REmatch(text, 2, compiled("b$"), &len), text + 1);
    EXPECT_FALSE(REtest(text, 2, compiled("c")));
    EXPECT_FALSE(REtest(text, 2, compiled("[c]")));
    EXPECT_FALSE(REtest(text, 2, compiled("b.")));
    EXPECT_FALSE(REtest(text, 2, compiled("abc")));
    EXPECT_EQ(REmatch(text, 2, compiled("a.*"), &len), text);
    EXPECT_EQ(len, 2u);
    EXPECT_EQ(REmatch_from(text, text + 1, text + 4, compiled("[ab]+$"), &len), text + 3);
    EXPECT_EQ(len, 1u);
}

TEST(RegexMatch, LongLiteralsMatchInFull) {
    std::string lit(300, 'x');
    lit += 'y';
    OwnedMachine plain = compiled(lit);
    OwnedMachine anchored = compiled(lit + "$");
    std::string near = std::string(300, 'x') + "z";  // differs past the 255th character
    EXPECT_FALSE(matches(near, plain));
    EXPECT_FALSE(matches(near, anchored));
    std::string hit = "ab" + lit;
    EXPECT_TRUE(matches(hit, anchored));
    EXPECT_EQ(match_at(hit, plain), std::make_pair(2L, lit.size()));
    EXPECT_EQ(match_at(hit, anchored), std::make_pair(2L, lit.size()));
}

TEST(RegexMatch, FindKey) {
    const char* s = "abcabd";
    EXPECT_EQ(find_key(s, 6, "abd", 3), s + 3);
    EXPECT_EQ(find_key(s, 6, "b", 1), s + 1);
    EXPECT_EQ(find_key(s, 6, "abx", 2), s);  // only `key_length` bytes of the key count
    EXPECT_EQ(find_key(s, 6, "abde", 4), nullptr);
    EXPECT_EQ(find_key(s, 6, "", 0), nullptr);
    EXPECT_EQ(find_key("", 0, "a", 1), nullptr);
    EXPECT_EQ(find_key(s, 5, "abd", 3), nullptr);  // only `length` bytes of the subject count
    // The subject's terminator is not a byte of it; a zero byte inside it is.
    EXPECT_EQ(find_key(s, 6, "d\0", 2), nullptr);
    EXPECT_EQ(find_key(s, 6, "\0", 1), nullptr);
    const char z[] = "a\0b\0c";
    EXPECT_EQ(find_key(z, 5, "\0c", 2), z + 3);
    EXPECT_EQ(find_key(z, 5, "\0", 1), z + 1);
}

// Nested loops over optional parts have exponentially many ways to cut a subject; both
// matchers still answer at once.
TEST(RegexMatch, ManyPathsStayFast) {
    std::string optional_a;
    for (int i = 0; i < 25; ++i) optional_a += "a?";
    struct {
        std::string pattern;
        std::string subject;
        long start;
        std::size_t length;
    } cases[] = {
        {"(a*)*b", std::string(40, 'a'), -1, 0},
        {"(a*)*b", std::string(40, 'a') + "b", 0, 41},
        {"(a|aa)*c", std::string(60, 'a'), -1, 0},
        {"(((.?|\\.|-)+)+)+x", std::string(30, '.') + "-b", -1, 0},
        {"(((.?|\\.|-)+)+)+.", "..b--.b", 0, 7},
        {optional_a + std::string(25, 'a'), std::string(25, 'a'), 0, 25},
        {"(a?a?a?)*(b|c)", "x" + std::string(50, 'a') + "d", -1, 0},
        // Intervals over bodies that match a text in many ways, on short and long subjects.
        {"(a|aa){1,255}b", std::string(1000, 'a'), -1, 0},
        {"(a|aa){1,255}b", std::string(1000, 'a') + "b", 490, 511},
        {"(a?){1,255}b", std::string(20000, 'a') + "b", 19745, 256},
        {"(a|aa){2,30}c", std::string(30000, 'a') + "cb", 29940, 61},
        {"([ab]+ ?){1,20}d", std::string(2000, 'a') + "ed", -1, 0},
        {"((a|b)*c?){3,9}d", std::string(2000, 'a') + "ed", 2001, 1},
        {"(a|aa){1,255}b", std::string(5000, 'a'), -1, 0},
    };
    for (auto& c : cases) {
        OwnedMachine m = compiled(c.pattern);
        EXPECT_EQ(matches(c.subject, m), c.start >= 0) << c.pattern;
        auto got = match_at(c.subject, m);
        EXPECT_EQ(got.first, c.start) << c.pattern;
        EXPECT_EQ(got.second, c.length) << c.pattern;
    }
}

// The cases of the issue that brought intervals, on a line of 100 000 bytes: an interval costs
// about what the loop it bounds does, matching or failing.
TEST(RegexMatch, IntervalsOnLongLines) {
    const std::string as(100000, 'a');
    std::string abab;
    for (int i = 0; i < 50000; ++i) abab += "ab";
    struct {
        std::string pattern;
        const std::string* subject;
        std::string tail;
        long start;
        std::size_t length;
    } cases[] = {
        {"a{1,255}", &as, "", 0, 255},
        {"a{255}", &as, "", 0, 255},
        {"a{0,255}$", &as, "", 100000 - 255, 255},
        {"a{1,255}b", &as, "", -1, 0},
        {"a{1,255}b", &as, "b", 100000 - 255, 256},
        {"[[:alpha:]]{3,}x", &as, "", -1, 0},
        {"^(ab|c){2,200}$", &abab, "", -1, 0},
        {"^(ab|c){2,200}", &abab, "", 0, 400},
        {"(ab|c){2,200}x", &abab, "", -1, 0},
        {"(ab|c){2,200}x", &abab, "x", 100000 - 400, 401},
        {"(ab|c){2,200}$", &abab, "", 100000 - 400, 400},
    };
    for (auto& c : cases) {
        OwnedMachine m = compiled(c.pattern);
        std::string subject = *c.subject + c.tail;
        EXPECT_EQ(matches(subject, m), c.start >= 0) << c.pattern << " + " << c.tail;
        EXPECT_EQ(match_at(subject, m), std::make_pair(c.start, c.length))
            << c.pattern << " + " << c.tail;
    }
    // A global substitution's walk: 100 000 / 255 matches of 255 bytes, then the rest.
    OwnedMachine m = compiled("a{1,255}");
    const char* text = as.data();
    const char* end = text + as.size();
    std::size_t len = 0, count = 0;
    for (const char* from = text; from < end; from += len) {
        const char* at = count == 0 ? REmatch_from(text, from, end, m, &len)
                                    : REmatch_next(text, from, end, m, &len);
        ASSERT_EQ(at, from);
        ++count;
    }
    EXPECT_EQ(count, (as.size() + 254) / 255);
}

// The stack of alternatives grows on demand in both builds; "(ab)*" over n repetitions keeps
// n + 1 of them pending at its deepest (it matches at the first position, so no search
// alternative is kept). Past re_stack_most entries the run goes on with the parallel run, with
// the same answer and the stack no larger.
TEST(RegexMatch, RunTimeStackGrowsThenFallsBack) {
    OwnedMachine m = compiled("(ab)*");
    auto repeat = [](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += "ab";
        return s;
    };
    for (std::size_t n : {std::size_t(4080), std::size_t(100000), limits::re_stack_most + 10}) {
        std::string s = repeat(n) + "a";
        EXPECT_EQ(match_at(s, m), std::make_pair(0L, s.size() - 1)) << n;
        EXPECT_TRUE(matches(s, compiled("^(ab)*a$"))) << n;
        EXPECT_LE(re_stack_room(), limits::re_stack_most);
    }
    // A loop over one byte that nothing after it can continue keeps no alternatives.
    std::string as(100000, 'a');
    EXPECT_EQ(match_at(as, compiled("a*")), std::make_pair(0L, as.size()));
    EXPECT_EQ(match_at(as + "!", compiled("[a-z]+!")), std::make_pair(0L, as.size() + 1));
}

// When even the parallel run finds no memory, the run ends with status 100 and vole's message.
// (The address sanitizer reserves more address space than any such limit allows.)
#if !defined(__SANITIZE_ADDRESS__)
// Runs `m` over `subject` by following all paths at once, with the address space limited to
// what the process uses plus 1 MB; exits 0 when that run succeeds, 3 when no limit was set.
void match_with_memory_used_up(const std::string& subject, const ReMachine* m) {
    regex_state.always_parallel = true;
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    auto used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    struct rlimit r = {used + (rlim_t(1) << 20), used + (rlim_t(1) << 20)};
    if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0) std::exit(3);
    match_at(subject, m);
    std::exit(0);
}
#endif

TEST(RegexMatchDeathTest, NoMemoryToMatchEndsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits do not apply under the address sanitizer";
#else
    std::string keywords;
    for (int i = 0; i < 5000; ++i) keywords += (i ? "|kw" : "kw") + std::to_string(i) + "xyz";
    OwnedMachine m = compiled(keywords);
    std::string subject = "kw4999xyz";
    EXPECT_EXIT(match_with_memory_used_up(subject, m), ::testing::ExitedWithCode(100),
                "^vole: out of memory for RE run time stack\n$");
#endif
}

// The reference matcher and the pattern generator are in regex_reference.h, which the regex
// fuzzing harness shares.
namespace {
using Generator = regex_reference::Generator<std::mt19937>;
using regex_reference::Node;
}  // namespace

// Both ways of running a machine; REtest and REmatch, and REmatch_from at the start of a text
// and further on in one (behind a prefix, where "^" never matches).
TEST(RegexMatch, AgreesWithReferenceOnGeneratedCases) {
    Generator gen{std::mt19937(20240611)};
    int checked = 0;
    for (int i = 0; i < 6000; ++i) {
        std::unique_ptr<Node> pattern = gen.tree(1 + i % 5);
        OwnedMachine m = owned_compile(pattern->text);
        ASSERT_TRUE(m) << pattern->text;
        for (int j = 0; j < 12; ++j) {
            std::string s = gen.subject();
            std::string prefix = gen.subject() + "a";  // never empty
            std::string text = prefix + s;
            for (bool later : {false, true}) {
                auto [want_start, want_len] =
                    regex_reference::leftmost_longest(pattern.get(), s, !later);
                const char* from = later ? text.c_str() + prefix.size() : s.c_str();
                const char* whole = later ? text.c_str() : s.c_str();
                for (Way way : kWays) {
                    use(way);
                    std::string where = "/" + pattern->text + "/ ~ \"" + s + "\"" +
                                        (later ? " behind \"" + prefix + "\"" : "") + way_name(way);
                    if (!later) {
                        ASSERT_EQ(matches(s, m), want_start >= 0) << where;
                        ASSERT_EQ(match_at(s, m), std::make_pair(want_start, want_len)) << where;
                    }
                    std::size_t len = 99;
                    const char* at =
                        REmatch_from(whole, from, whole + (later ? text : s).size(), m, &len);
                    ASSERT_EQ(at ? std::make_pair(at - from, len) : std::make_pair(-1L, len),
                              std::make_pair(want_start, want_len))
                        << where << " (from)";
                    use(Way::Backtrack);
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 6000 * 12 * 2 * 2);
}

// The reference again for long subjects: the ends from every start as a wide bit set, each
// (node, start) computed once. On one text it answers searches from any position, since "^"
// can only hold at position 0, which no later search reaches.
namespace {

constexpr std::size_t kLongSubject = 700;
using LongEnds = std::bitset<kLongSubject + 1>;

struct LongReference {
    const std::string& s;
    std::vector<std::vector<std::unique_ptr<LongEnds>>> memo;  // [node index][start]
    std::vector<const Node*> nodes;

    LongEnds single(int p) const {
        LongEnds e;
        e.set(static_cast<std::size_t>(p));
        return e;
    }
    const LongEnds& ends(const Node* n, int p) {
        std::size_t k = 0;
        while (k < nodes.size() && nodes[k] != n) ++k;
        if (k == nodes.size()) {
            nodes.push_back(n);
            memo.emplace_back(s.size() + 1);
        }
        auto& slot = memo[k][static_cast<std::size_t>(p)];
        if (!slot) slot = std::make_unique<LongEnds>(compute(n, p));
        return *slot;
    }
    LongEnds compute(const Node* n, int p) {
        int len = static_cast<int>(s.size());
        auto at = [&](int q) { return static_cast<unsigned char>(s[static_cast<std::size_t>(q)]); };
        switch (n->kind) {
            case Node::Lit:
                return p < len && at(p) == static_cast<unsigned char>(n->ch) ? single(p + 1)
                                                                             : LongEnds();
            case Node::Set: return p < len && n->set[at(p)] ? single(p + 1) : LongEnds();
            case Node::Any: return p < len ? single(p + 1) : LongEnds();
            case Node::Start: return p == 0 ? single(p) : LongEnds();
            case Node::End: return p == len ? single(p) : LongEnds();
            case Node::Str:
                return s.compare(static_cast<std::size_t>(p), n->chars.size(), n->chars) == 0 &&
                               static_cast<std::size_t>(p) + n->chars.size() <= s.size()
                           ? single(p + static_cast<int>(n->chars.size()))
                           : LongEnds();
            case Node::Cat: return step(n->b.get(), ends(n->a.get(), p), p);
            case Node::Repeat: {
                LongEnds cur = single(p);
                for (int k = 0; k < n->min; ++k) cur = step(n->a.get(), cur, p);
                LongEnds out = cur;
                if (n->max < 0) {
                    for (LongEnds frontier = cur; frontier.any();) {
                        LongEnds next = step(n->a.get(), frontier, p);
                        frontier = next & ~out;
                        out |= next;
                    }
                } else {
                    for (int k = n->min; k < n->max; ++k) out |= cur = step(n->a.get(), cur, p);
                }
                return out;
            }
            case Node::Alt: return ends(n->a.get(), p) | ends(n->b.get(), p);
            case Node::Opt: return single(p) | ends(n->a.get(), p);
            case Node::Star:
            case Node::Plus: {
                LongEnds reach = n->kind == Node::Star ? single(p) : ends(n->a.get(), p);
                LongEnds frontier = reach;
                while (frontier.any()) {
                    LongEnds next = step(n->a.get(), frontier, p);
                    frontier = next & ~reach;
                    reach |= next;
                }
                return reach;
            }
        }
        return LongEnds();
    }
    // The ends of `n` from every end in `from` (none of them before `p`).
    LongEnds step(const Node* n, const LongEnds& from, int p) {
        LongEnds out;
        for (int e = p; e <= static_cast<int>(s.size()); ++e)
            if (from[static_cast<std::size_t>(e)]) out |= ends(n, e);
        return out;
    }
    // The leftmost-longest match at or after `from`: (start, length), or (-1, 0).
    std::pair<long, std::size_t> search(const Node* root, int from) {
        for (int p = from; p <= static_cast<int>(s.size()); ++p) {
            const LongEnds& e = ends(root, p);
            if (e.any()) {
                int last = static_cast<int>(s.size());
                while (!e[static_cast<std::size_t>(last)]) --last;
                return {p, static_cast<std::size_t>(last - p)};
            }
        }
        return {-1, 0};
    }
};

// Pattern trees written by hand, with the text the compiler reads.
std::unique_ptr<Node> make(Node::Kind kind, std::string text, std::unique_ptr<Node> a = nullptr,
                           std::unique_ptr<Node> b = nullptr) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->text = std::move(text);
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}
std::unique_ptr<Node> lit(char c) {
    auto n = make(Node::Lit, std::string(1, c));
    n->ch = c;
    return n;
}
std::unique_ptr<Node> set_of(const char* members) {
    auto n = make(Node::Set, "");
    for (const char* m = members; *m; ++m) n->set.set(static_cast<unsigned char>(*m));
    return n;
}
std::unique_ptr<Node> any() {
    return make(Node::Any, ".");
}
std::unique_ptr<Node> cat(std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    return make(Node::Cat, "", std::move(a), std::move(b));
}
std::unique_ptr<Node> alt(std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    return make(Node::Alt, "", std::move(a), std::move(b));
}
std::unique_ptr<Node> star(std::unique_ptr<Node> a) {
    return make(Node::Star, "", std::move(a));
}
std::unique_ptr<Node> opt(std::unique_ptr<Node> a) {
    return make(Node::Opt, "", std::move(a));
}
std::unique_ptr<Node> with_text(std::unique_ptr<Node> n, std::string text) {
    n->text = std::move(text);
    return n;
}

// Checks REtest and REmatch (both ways), and the walk of a global substitution (REmatch_from,
// then REmatch_next from after each match) over `s` against the long reference.
void check_long(const Node* pattern, const std::string& s) {
    ASSERT_LE(s.size(), kLongSubject);
    OwnedMachine m = owned_compile(pattern->text);
    ASSERT_TRUE(m) << pattern->text;
    LongReference ref{s, {}, {}};
    std::string where = "/" + pattern->text + "/ on " + std::to_string(s.size()) + " bytes \"" +
                        s.substr(0, 12) + "...\"";
    auto first = ref.search(pattern, 0);
    for (Way way : kWays) {
        use(way);
        ASSERT_EQ(matches(s, m), first.first >= 0) << where << way_name(way);
        ASSERT_EQ(match_at(s, m), first) << where << way_name(way);
    }
    use(Way::Backtrack);
    const char* text = s.data();
    const char* end = text + s.size();
    int from = 0;
    for (int step = 0; from <= static_cast<int>(s.size()); ++step) {
        auto want = ref.search(pattern, from);
        std::size_t len = 99;
        const char* at = step == 0 ? REmatch_from(text, text + from, end, m, &len)
                                   : REmatch_next(text, text + from, end, m, &len);
        auto got =
            at ? std::make_pair(static_cast<long>(at - text), len) : std::make_pair(-1L, len);
        ASSERT_EQ(got, want) << where << " searched from " << from;
        if (!at) break;
        from = static_cast<int>(at - text + static_cast<long>(len ? len : 1));
    }
}

}  // namespace

// Long subjects, where scans are long enough to be remembered: the expressions whose first
// steps can match empty, searches that find no candidate, and long runs taken again and again.
TEST(RegexMatch, LongSubjectsAgreeWithReference) {
    std::vector<std::unique_ptr<Node>> patterns;
    patterns.push_back(with_text(cat(star(set_of("qz")), lit('x')), "[qz]*x"));
    patterns.push_back(with_text(cat(cat(any(), cat(star(any()), lit('x'))), lit('c')), ".(.*x)c"));
    patterns.push_back(with_text(
        alt(cat(cat(cat(cat(opt(lit('x')), star(star(any()))), lit('x')), set_of("[")), lit('x')),
            lit('q')),
        "(x?)(.*)*x[[](x)|q"));
    patterns.push_back(
        with_text(cat(cat(star(lit('x')), star(lit('x'))), set_of("bd")), "x*x*[bd]"));
    patterns.push_back(with_text(
        alt(alt(cat(cat(opt(any()), set_of("0123456789")), cat(lit('0'), set_of("bcdxy"))), any()),
            cat(opt(lit('x')), any())),
        "(.)?[0-9](0[bcdxy])|.|x?."));
    patterns.push_back(with_text(cat(star(lit('x')), lit('c')), "x*c"));
    patterns.push_back(with_text(cat(set_of("xc"), star(alt(lit('x'), lit('c')))), "[xc](x|c)*"));
    Generator gen{std::mt19937(4242)};
    for (int i = 0; i < 12; ++i) patterns.push_back(gen.tree(1 + i % 4));

    std::mt19937 rng(99);
    auto pick = [&](const char* from) { return from[rng() % std::strlen(from)]; };
    std::vector<std::string> subjects;
    for (const char* run : {"x", "xxxxxxxxxc", "ab", "a"}) {
        for (const char* tails : {"", "c", "xcq[x", "b-a.", "0b"}) {
            std::string s;
            while (s.size() < 300) s += run;
            subjects.push_back(s + tails);
            subjects.push_back(std::string(tails) + s);
            if (*tails) subjects.push_back(s + tails + s);
        }
    }
    for (int i = 0; i < 6; ++i) {
        std::string s;
        while (s.size() < 400) s += std::string(1 + rng() % 40, pick("xabc.-q"));
        subjects.push_back(s);
    }
    for (const auto& pattern : patterns)
        for (const auto& s : subjects) {
            check_long(pattern.get(), s);
            if (HasFatalFailure()) return;
        }
}

// Arbitrary texts, valid or not: compiling never fails other than by an error code, and the
// two matchers agree on whether there is a match, which lies inside the subject.
TEST(RegexMatch, ArbitraryTextsAreSafe) {
    std::mt19937 rng(7);
    static const char alphabet[] = "ab.*+?|()^$[]-\\x0{},12:=";
    for (int i = 0; i < 40000; ++i) {
        std::string text;
        for (auto n = rng() % 12; n > 0; --n) text += alphabet[rng() % (sizeof alphabet - 1)];
        regex_compiler_reset();
        OwnedMachine m = owned_compile(text);
        if (!m) {
            int code = regex_state.compiler.error_code;
            EXPECT_TRUE((code >= 1 && code <= 4) || code == 6 || code == 7) << text << " " << code;
            continue;
        }
        for (const char* s : {"", "a", "ab.x", "b-a]a0", "x\\a$^"}) {
            std::size_t n = std::strlen(s);
            std::size_t len;
            const char* at = REmatch(s, n, m, &len);
            ASSERT_EQ(REtest(s, n, m), at != nullptr) << text << " ~ " << s;
            if (at) {
                ASSERT_LE(at + len, s + n) << text << " ~ " << s;
            }
        }
    }
}
