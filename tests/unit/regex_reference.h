// A naive reference for the regex matchers, and a generator of patterns it understands.
//
// Patterns are generated as trees and printed as text for the real compiler; the tree is
// matched naively, computing every end reachable from every start. Subjects stay below 32
// bytes (a set of ends is one 32-bit word). Used by tests/unit/regex_match_test.cpp and the
// regex fuzzing harness (tests/fuzz/regex_fuzz.cpp).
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
    enum Kind { Lit, Set, Any, Start, End, Cat, Alt, Star, Plus, Opt } kind;
    char ch = 0;
    std::bitset<256> set;
    std::unique_ptr<Node> a, b;
    std::string text;  // how it is printed
};

using Ends = uint32_t;  // bit e: an end at position e (subjects stay short)

// The bytes of generated literals and subjects; the zero byte is data like the others.
constexpr char kAlphabet[] = {'a', 'b', 'c', '.', '-', '\0'};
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
            case Node::Cat: {
                Ends out = 0, mid = ends(n->a.get(), p);
                for (int e = 0; e <= len; ++e)
                    if (mid >> e & 1) out |= ends(n->b.get(), e);
                return out;
            }
            case Node::Alt: return ends(n->a.get(), p) | ends(n->b.get(), p);
            case Node::Opt: return (Ends(1) << p) | ends(n->a.get(), p);
            case Node::Star:
            case Node::Plus: {
                Ends reach = n->kind == Node::Star ? Ends(1) << p : 0;
                Ends frontier = n->kind == Node::Star ? reach : (reach = ends(n->a.get(), p));
                while (frontier) {
                    Ends next = 0;
                    for (int e = 0; e <= len; ++e)
                        if (frontier >> e & 1) next |= ends(n->a.get(), e);
                    frontier = next & ~reach;
                    reach |= next;
                }
                return reach;
            }
        }
        return 0;
    }
};

// `Choices` is called for each decision and gives an unsigned number: a seeded std::mt19937
// in the unit test, the fuzzer's bytes in the harness.
template <class Choices>
struct Generator {
    Choices rng;
    explicit Generator(Choices choices) : rng(std::move(choices)) {}
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    std::unique_ptr<Node> leaf() {
        auto n = std::make_unique<Node>();
        int r = pick(20);
        if (r < 10) {
            n->kind = Node::Lit;
            n->ch = kAlphabet[pick(kAlphabetSize)];
            // Spelled plainly or as an escape, so runs mix both (a zero byte plainly too).
            char buf[8];
            switch (pick(4)) {
                case 0:
                    std::snprintf(buf, sizeof buf, "\\%03o", n->ch);
                    n->text = buf;
                    break;
                case 1:
                    std::snprintf(buf, sizeof buf, "\\x%02x", n->ch);
                    n->text = buf;
                    break;
                default: n->text = n->ch == '.' ? std::string("\\.") : std::string(1, n->ch);
            }
        } else if (r < 15) {
            static const struct {
                const char* text;
                const char* members;
                bool complement;
            } sets[] = {{"[ab]", "ab", false},  {"[^a]", "a", true},   {"[a-c]", "abc", false},
                        {"[.-]", ".-", false},  {"[-a]", "-a", false}, {"[^.b]", ".b", true},
                        {"[c-a]", "c-a", false}};
            auto& s = sets[pick(7)];
            n->kind = Node::Set;
            for (const char* m = s.members; *m; ++m) n->set.set(static_cast<unsigned char>(*m));
            if (s.complement) n->set.flip();
            n->text = s.text;
        } else if (r < 17) {
            n->kind = Node::Any;
            n->text = ".";
        } else if (r < 18) {
            n->kind = Node::Start;
            n->text = "^";
        } else {
            n->kind = Node::End;
            n->text = "$";
        }
        return n;
    }

    std::unique_ptr<Node> tree(int depth) {
        if (depth == 0 || pick(10) < 3) return leaf();
        auto n = std::make_unique<Node>();
        int r = pick(10);
        if (r < 4) {
            n->kind = Node::Cat;
            n->a = tree(depth - 1);
            n->b = tree(depth - 1);
            n->text = group_for_cat(n->a.get()) + group_for_cat(n->b.get());
        } else if (r < 6) {
            n->kind = Node::Alt;
            n->a = tree(depth - 1);
            n->b = tree(depth - 1);
            n->text = n->a->text + "|" + n->b->text;
        } else {
            static const Node::Kind kinds[] = {Node::Star, Node::Plus, Node::Opt};
            static const char ops[] = "*+?";
            int k = pick(3);
            n->kind = kinds[k];
            n->a = tree(depth - 1);
            // "a$*" would read as (a$)*: an end anchor is repeated inside a group.
            bool atom = n->a->kind < Node::End;
            n->text = (atom ? n->a->text : "(" + n->a->text + ")") + ops[k];
        }
        return n;
    }

    static std::string group_for_cat(const Node* n) {
        return n->kind == Node::Alt ? "(" + n->text + ")" : n->text;
    }

    std::string subject() {
        std::string s;
        for (int n = pick(9); n > 0; --n) s += kAlphabet[pick(kAlphabetSize)];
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
