// A naive reference for the regex matchers, and a generator of patterns it understands.
//
// Patterns are generated as trees and printed as text for the real compiler; the tree is
// matched naively, computing every end reachable from every start. Subjects stay below 32
// bytes (a set of ends is one 32-bit word). The generator writes every form of the syntax:
// escapes, classes with named classes, "[=c=]", "[.c.]" and a leading "]", intervals, and
// braces that are literal text because they begin no interval. Used by
// tests/unit/regex_match_test.cpp and the regex fuzzing harness (tests/fuzz/regex_fuzz.cpp).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace regex_reference {

struct Node {
    // Str: a run of literal characters printed as one text (braces that begin no interval);
    // Repeat: a{min,max}, max -1 for no bound.
    enum Kind { Lit, Set, Any, Start, End, Str, Cat, Alt, Star, Plus, Opt, Repeat } kind;
    char ch = 0;
    std::string chars;  // Str
    int min = 0, max = 0;
    std::bitset<256> set;
    std::unique_ptr<Node> a, b;
    std::string text;      // how it is printed
    std::size_t size = 2;  // about the instructions of its machine, to keep intervals in bounds
};

using Ends = uint32_t;  // bit e: an end at position e (subjects stay short)

// The bytes of generated literals and subjects; the zero byte is data like the others. The
// first ones are the common ones; the others tell the named classes apart. A generated
// pattern never has a plain "}", "," or digit after a plain "{" other than in the Str leaves
// written for it, so no literal is read as an interval.
constexpr char kAlphabet[] = {'a', 'b', 'c', '.', '-', '\0', 'A', '1', ' ', '{', ']', '\t'};
constexpr int kCommon = 6;
constexpr int kAlphabetSize = sizeof kAlphabet;

struct Reference {
    const std::string& s;
    bool text_starts_here = true;  // false: s is the rest of a larger text, where "^" never holds
    static std::size_t pos(int p) { return static_cast<std::size_t>(p); }
    Ends ends(const Node* n, int p) const {
        int len = static_cast<int>(s.size());
        switch (n->kind) {
            case Node::Lit: return p < len && s[pos(p)] == n->ch ? Ends(1) << (p + 1) : 0;
            case Node::Set:
                return p < len && n->set[static_cast<unsigned char>(s[pos(p)])] ? Ends(1) << (p + 1)
                                                                                : 0;
            case Node::Any: return p < len ? Ends(1) << (p + 1) : 0;
            case Node::Start: return text_starts_here && p == 0 ? Ends(1) << p : 0;
            case Node::End: return p == len ? Ends(1) << p : 0;
            case Node::Str:
                return s.compare(pos(p), n->chars.size(), n->chars) == 0 &&
                               pos(p) + n->chars.size() <= s.size()
                           ? Ends(1) << (p + static_cast<int>(n->chars.size()))
                           : 0;
            case Node::Cat: {
                Ends out = 0, mid = ends(n->a.get(), p);
                for (int e = 0; e <= len; ++e)
                    if (mid >> e & 1) out |= ends(n->b.get(), e);
                return out;
            }
            case Node::Repeat: {
                Ends cur = Ends(1) << p;
                for (int k = 0; k < n->min; ++k) cur = step(n->a.get(), cur);
                Ends out = cur;
                if (n->max < 0) {
                    for (Ends frontier = cur; frontier;) {
                        Ends next = step(n->a.get(), frontier);
                        frontier = next & ~out;
                        out |= next;
                    }
                } else {
                    for (int k = n->min; k < n->max; ++k) out |= cur = step(n->a.get(), cur);
                }
                return out;
            }
            case Node::Alt: return ends(n->a.get(), p) | ends(n->b.get(), p);
            case Node::Opt: return (Ends(1) << p) | ends(n->a.get(), p);
            case Node::Star:
            case Node::Plus: {
                Ends reach = n->kind == Node::Star ? Ends(1) << p : 0;
                Ends frontier = n->kind == Node::Star ? reach : (reach = ends(n->a.get(), p));
                while (frontier) {
                    Ends next = step(n->a.get(), frontier);
                    frontier = next & ~reach;
                    reach |= next;
                }
                return reach;
            }
        }
        return 0;
    }
    // The ends of `n` from every end in `from`.
    Ends step(const Node* n, Ends from) const {
        Ends out = 0;
        for (int e = 0; e <= static_cast<int>(s.size()); ++e)
            if (from >> e & 1) out |= ends(n, e);
        return out;
    }
};

// `Choices` is called for each decision and gives an unsigned number: a seeded std::mt19937
// in the unit test, the fuzzer's bytes in the harness.
template <class Choices>
struct Generator {
    Choices rng;
    explicit Generator(Choices choices) : rng(std::move(choices)) {}
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    char character() {
        return kAlphabet[pick(3) ? pick(kCommon) : kCommon + pick(kAlphabetSize - kCommon)];
    }

    // A leaf; `first`: it is printed at the start of the pattern, after "(" or after "|", where
    // a "{" is literal even when an interval could follow it.
    std::unique_ptr<Node> leaf(bool first) {
        auto n = std::make_unique<Node>();
        int r = pick(22);
        if (r < 10) {
            n->kind = Node::Lit;
            n->ch = character();
            // Spelled plainly or as an escape, so runs mix both (a zero byte plainly too); a
            // brace always escaped.
            char buf[8];
            switch (pick(4)) {
                case 0:
                    std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned char>(n->ch));
                    n->text = buf;
                    break;
                case 1:
                    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(n->ch));
                    n->text = buf;
                    break;
                default:
                    n->text = n->ch == '.'   ? std::string("\\.")
                              : n->ch == '{' ? std::string("\\{")
                                             : std::string(1, n->ch);
            }
        } else if (r < 16) {
            static const struct {
                const char* text;
                int members;  // index into `members`
                bool complement;
            } sets[] = {
                {"[ab]", 0, false},
                {"[^a]", 1, true},
                {"[a-c]", 2, false},
                {"[.-]", 3, false},
                {"[-a]", 4, false},
                {"[^.b]", 5, true},
                {"[c-a]", 6, false},
                {"[[:alpha:]]", 7, false},
                {"[^[:alnum:]_-]", 8, true},
                {"[[:punct:]]", 9, false},
                {"[[:space:][:cntrl:]]", 10, false},
                {"[]a]", 11, false},
                {"[^]a]", 11, true},
                {"[[.-.]a]", 4, false},
                {"[[=b=][:upper:]]", 12, false},
                {"[[.a.]-c]", 2, false},
                {"[]-a]", 13, false},
                {"[[:digit:][:blank:]]", 14, false},
                {"[^[:lower:]]", 15, true},
                {"[[:graph:]]", 16, false},
            };
            // The members of the C locale's classes, written out.
            static const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                     lower = "abcdefghijklmnopqrstuvwxyz", digit = "0123456789",
                                     punct = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
                                     space = " \t\n\v\f\r";
            static const std::string cntrl = [] {
                std::string c;
                for (int b = 0; b < 32; ++b) c += static_cast<char>(b);
                return c + '\x7f';
            }();
            static const std::string members[] = {
                "ab",
                "a",
                "abc",
                ".-",
                "-a",
                ".b",
                "c-a",
                upper + lower,
                upper + lower + digit + "_-",
                punct,
                space + cntrl,
                "]a",
                "b" + upper,
                "]^_`a",
                digit + " \t",
                lower,
                upper + lower + digit + punct,
            };
            auto& chosen = sets[pick(static_cast<int>(sizeof sets / sizeof sets[0]))];
            n->kind = Node::Set;
            for (char m : members[chosen.members]) n->set.set(static_cast<unsigned char>(m));
            if (chosen.complement) n->set.flip();
            n->text = chosen.text;
        } else if (r < 17) {
            // Braces that begin no interval are literal text; "{2}" too where no operand is
            // before it.
            static const char* const texts[] = {"{x}", "{,2}", "{}", "{1", "{1,", "{", "{a1}"};
            static const char* const first_texts[] = {"{2}", "{1,2}", "{0,}"};
            n->kind = Node::Str;
            n->chars = first && pick(2) ? first_texts[pick(3)] : texts[pick(7)];
            n->text = n->chars;
        } else if (r < 19) {
            n->kind = Node::Any;
            n->text = ".";
        } else if (r < 20) {
            n->kind = Node::Start;
            n->text = "^";
        } else {
            n->kind = Node::End;
            n->text = "$";
        }
        return n;
    }

    std::unique_ptr<Node> tree(int depth, bool first = true) {
        if (depth == 0 || pick(10) < 3) return leaf(first);
        auto n = std::make_unique<Node>();
        int r = pick(10);
        if (r < 4) {
            n->kind = Node::Cat;
            n->a = tree(depth - 1, first);
            n->b = tree(depth - 1, false);
            n->text = group_for_cat(n->a.get()) + group_for_cat(n->b.get());
            n->size = n->a->size + n->b->size;
        } else if (r < 6) {
            n->kind = Node::Alt;
            n->a = tree(depth - 1, true);
            n->b = tree(depth - 1, true);
            n->text = n->a->text + "|" + n->b->text;
            n->size = n->a->size + n->b->size + 2;
        } else {
            static const Node::Kind kinds[] = {Node::Star, Node::Plus, Node::Opt, Node::Repeat};
            static const char* const ops[] = {"*", "+", "?", ""};
            int k = pick(4);
            n->kind = kinds[k];
            // "a$*" would read as (a$)*: an end anchor is repeated inside a group, as is
            // anything longer than one character.
            n->a = tree(depth - 1, true);
            n->size = n->a->size + 2;
            int min = pick(4), max = pick(4) == 0 ? -1 : min + pick(3);
            // Intervals within intervals multiply; past the compiler's bound this is a "?".
            std::size_t copies = static_cast<std::size_t>(max < 0 ? min + 1 : max);
            if (n->kind == Node::Repeat && n->size * copies > 1000) {
                k = 2;
                n->kind = Node::Opt;
            }
            bool atom = n->a->kind < Node::End;
            n->text = (atom ? n->a->text : "(" + n->a->text + ")") + ops[k];
            if (n->kind == Node::Repeat) {
                n->size *= copies ? copies : 1;
                n->min = min;
                n->max = max;
                if (n->max < 0)
                    n->text += "{" + std::to_string(n->min) + ",}";
                else if (n->max == n->min && pick(2))
                    n->text += "{" + std::to_string(n->min) + "}";
                else
                    n->text += "{" + std::to_string(n->min) + "," + std::to_string(n->max) + "}";
            }
        }
        return n;
    }

    static std::string group_for_cat(const Node* n) {
        return n->kind == Node::Alt ? "(" + n->text + ")" : n->text;
    }

    std::string subject() {
        std::string s;
        for (int n = pick(9); n > 0; --n) s += character();
        return s;
    }
};

// The leftmost-longest match of `pattern` in `s` by the reference: (start, length), or (-1, 0).
inline std::pair<long, std::size_t> leftmost_longest(const Node* pattern, const std::string& s,
                                                     bool text_starts_here) {
    Reference ref{s, text_starts_here};
    for (int p = 0; p <= static_cast<int>(s.size()); ++p) {
        if (Ends e = ref.ends(pattern, p)) {
            int last = 31 - __builtin_clz(e);
            return {p, static_cast<std::size_t>(last - p)};
        }
    }
    return {-1, 0};
}

}  // namespace regex_reference
