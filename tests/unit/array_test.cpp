// Associative arrays: subscript identity, the for (k in A) visiting order, holes, split loads,
// SUBSEP joins, and lookups that stay right at large sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/split.h"
#include "records/state.h"
#include "test_support.h"
#include "values/array.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// Input text "1", examined: a StrNum is still looked up by its text.
Cell strnum_one() {
    Cell c = text("1", Cell::StrNum);
    c.number = 1;
    return c;
}

Cell* find(AssocArray* a, Cell key, int mode = ARRAY_CREATE) {
    Cell* e = array_find(a, &key, mode);
    cell_release(&key);
    return e;
}

Cell* find(AssocArray* a, const std::string& key, int mode = ARRAY_CREATE) {
    return find(a, text(key), mode);
}

void erase(AssocArray* a, Cell key) {
    array_delete(a, &key);
    cell_release(&key);
}

void erase(AssocArray* a, const std::string& key) {
    erase(a, text(key));
}

// The keys in for (k in A) order.
std::vector<std::string> walk(AssocArray* a) {
    Cell var = uninit();
    ArrayLoopState st{};
    st.variable = &var;
    st.array = a;
    st.bucket = -1;
    std::vector<std::string> keys;
    while (array_next_key(&st)) {
        EXPECT_EQ(var.kind, Cell::String);
        keys.emplace_back(var.str->chars(), var.str->len);
    }
    cell_release(&var);
    return keys;
}

// Keys that all fall in bucket `b`, in a fixed order.
std::vector<std::string> keys_in_bucket(unsigned b, int count) {
    std::vector<std::string> out;
    for (int i = 0; static_cast<int>(out.size()) < count; ++i) {
        std::string k = "k" + std::to_string(i);
        if (array_bucket_of(k.data(), k.size()) == b) out.push_back(k);
    }
    return out;
}

class Arrays : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        init_builtin_cells();
        init_fields();
    }
    void SetUp() override { a = array_new(); }
    void TearDown() override { array_free(a); }
    AssocArray* a = nullptr;
};

}  // namespace

TEST_F(Arrays, SubscriptsThatNameTheSameElement) {
    struct {
        Cell first, second;
        bool same;
    } cases[] = {
        {num(1), text("1"), true},
        {num(1.0), strnum_one(), true},
        {num(1), text("1.0", Cell::MaybeStrNum), false},
        {num(1), text("01", Cell::MaybeStrNum), false},
        {num(0.1 + 0.2), text("0.3"), true},
        // An integral subscript is its integer text, also beyond the 16-bit range and beyond
        // what "%.6g" writes exactly; a non-integral one goes through CONVFMT.
        {num(1000000), text("1000000"), true},
        {num(1000000), text("1e+06"), false},
        {num(9007199254740992.0), text("9007199254740992"), true},
        {num(0.5), text("0.5"), true},
        {num(40000), text("40000"), true},
        {num(-1), text("-1"), true},
        {num(-0.0), text("0"), true},
        {num(32767), text("32767"), true},
        {num(32768), text("32768"), true},
        {uninit(), text(""), true},
        // Keys that differ only after an embedded NUL stay different elements.
        {text(std::string("a\0b", 3)), text(std::string("a\0c", 3)), false},
    };
    for (auto& c : cases) {
        Cell* x = find(a, c.first);
        Cell* y = find(a, c.second);
        EXPECT_EQ(x == y, c.same) << "case " << (&c - cases);
    }
}

TEST_F(Arrays, ReadingCreatesAndLookingDoesNot) {
    EXPECT_EQ(find(a, "x", ARRAY_LOOK), nullptr);
    Cell* e = find(a, "x");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, Cell::Uninit);
    EXPECT_EQ(find(a, "x", ARRAY_LOOK), e);
    EXPECT_EQ(find(a, num(7), ARRAY_LOOK), nullptr);
    EXPECT_EQ(array_size(a), 1u);
}

TEST_F(Arrays, VisitingOrderFollowsBucketsThenNewestFirst) {
    for (const char* k : {"ab", "b", "a"}) find(a, k);
    EXPECT_EQ(walk(a), (std::vector<std::string>{"a", "b", "ab"}));

    // Keys made by numbers are walked as text; within a bucket the newest comes first.
    AssocArray* b = array_new();
    auto same = keys_in_bucket(0, 3);
    for (auto& k : same) find(b, k);
    find(b, num(12));  // "12" is in bucket 0 as well, and newest
    find(b, num(1));   // "1" is in bucket 12
    EXPECT_EQ(walk(b), (std::vector<std::string>{"12", same[2], same[1], same[0], "1"}));
    array_free(b);
}

// The bucket is the 16-bit sum h = 2h + byte over the bytes before the first NUL, mod 37:
// only the last 16 of them reach it; bytes above 127 count as unsigned.
TEST(ArrayBuckets, FollowTheDesignedSum) {
    struct {
        std::string key;
        unsigned bucket;
    } cases[] = {
        {"a", 23},
        {"b", 24},
        {"ab", 33},
        {"", 0},
        {"the quick brown fox jumps over", 29},
        {"0123456789012345678", 11},
        {std::string("ab\0zz", 5), 33},
        {std::string(40, '\xff'), 13},
        {"k\x80\xfe~", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(array_bucket_of(c.key.data(), c.key.size()), c.bucket) << c.key;
}

// The sum is taken eight bytes at a time: every length around the word boundaries, with and
// without a NUL at each place, high bytes included, against the sum byte by byte.
TEST(ArrayBuckets, WordAtATimeSumMatchesByteByByte) {
    auto reference = [](const std::string& k) {
        unsigned h = 0;
        for (char c : k) {
            if (c == 0) break;
            h = (h * 2 + static_cast<unsigned char>(c)) & 0xffff;
        }
        return h % 37;
    };
    for (std::size_t len = 0; len <= 40; ++len) {
        std::string k;
        for (std::size_t i = 0; i < len; ++i) k += static_cast<char>(1 + (i * 37 + 90) % 255);
        EXPECT_EQ(array_bucket_of(k.data(), k.size()), reference(k)) << len;
        for (std::size_t nul = 0; nul < len; ++nul) {
            std::string z = k;
            z[nul] = 0;
            EXPECT_EQ(array_bucket_of(z.data(), z.size()), reference(z)) << len << " " << nul;
        }
    }
}

TEST_F(Arrays, DeletedElementsLeaveHolesThatNewElementsTake) {
    auto k = keys_in_bucket(0, 6);
    find(a, k[0]);
    find(a, k[1]);
    find(a, k[2]);  // list: 2 1 0
    EXPECT_FALSE(array_has_holes(a));
    erase(a, k[1]);
    erase(a, "not there");
    EXPECT_TRUE(array_has_holes(a));
    EXPECT_EQ(walk(a), (std::vector<std::string>{k[2], k[0]}));
    find(a, k[3]);  // takes 1's place
    EXPECT_FALSE(array_has_holes(a));
    EXPECT_EQ(walk(a), (std::vector<std::string>{k[2], k[3], k[0]}));
    erase(a, k[0]);
    erase(a, k[2]);  // holes at the first and the last place
    find(a, k[4]);   // the hole nearest the head
    find(a, k[5]);
    EXPECT_EQ(walk(a), (std::vector<std::string>{k[4], k[3], k[5]}));
    EXPECT_EQ(find(a, k[1], ARRAY_LOOK), nullptr);
    EXPECT_EQ(array_size(a), 3u);

    // A deleted integer subscript is gone from the integer index too.
    Cell* e = find(a, num(5));
    e->kind = Cell::Number;
    e->number = 9;
    erase(a, text("5"));
    EXPECT_EQ(find(a, num(5), ARRAY_LOOK), nullptr);
    EXPECT_EQ(find(a, num(5))->kind, Cell::Uninit);
}

TEST_F(Arrays, DeletingEveryElementDuringTheWalk) {
    for (int i = 0; i < 100; ++i) find(a, num(i));
    Cell var = uninit();
    ArrayLoopState st{};
    st.variable = &var;
    st.array = a;
    st.bucket = -1;
    std::set<std::string> seen;
    while (array_next_key(&st)) {
        std::string k(var.str->chars(), var.str->len);
        EXPECT_TRUE(seen.insert(k).second) << k;
        Cell key;
        cell_copy(&key, &var);
        array_delete(a, &key);
        cell_release(&key);
        // Deleting another element ahead of the walk: it must not be visited.
        if (k == "3") erase(a, num(4));
    }
    cell_release(&var);
    EXPECT_EQ(seen.size(), 99u);
    EXPECT_EQ(seen.count("4"), 0u);
    EXPECT_EQ(array_size(a), 0u);
    EXPECT_TRUE(array_has_holes(a));
    EXPECT_TRUE(walk(a).empty());
}

// delete A deletes each element as delete A[k] would: the elements made next take the holes in
// the same order, unlike those of a fresh array, and a split load afterwards fills it as usual.
TEST_F(Arrays, ClearingIsDeletingEveryElement) {
    auto k = keys_in_bucket(3, 6);
    AssocArray* b = array_new();
    for (AssocArray* x : {a, b}) {
        for (int i = 0; i < 3; ++i) find(x, k[static_cast<std::size_t>(i)]);
        find(x, num(7));
        find(x, num(1e12));
    }
    array_clear(a);
    for (const std::string& key : walk(b)) erase(b, key);
    EXPECT_EQ(array_size(a), 0u);
    EXPECT_TRUE(array_has_holes(a));
    EXPECT_TRUE(walk(a).empty());
    EXPECT_EQ(find(a, num(1e12), ARRAY_LOOK), nullptr);
    AssocArray* fresh = array_new();
    for (AssocArray* x : {a, b, fresh})
        for (int i = 3; i < 6; ++i) find(x, k[static_cast<std::size_t>(i)]);
    EXPECT_EQ(walk(a), walk(b));
    EXPECT_NE(walk(a), walk(fresh));
    array_free(b);
    array_free(fresh);

    for (const char* text : {"p q", "r s", ""}) {
        std::string t = text;
        split_load_array(a, space_split(t.data(), t.size()));
    }
    std::string t = "u v";
    split_load_array(a, space_split(t.data(), t.size()));
    array_clear(a);
    split_load_array(a, space_split(t.data(), t.size()));
    EXPECT_EQ(walk(a), (std::vector<std::string>{"1", "2"}));
    EXPECT_STREQ(find(a, num(2), ARRAY_LOOK)->str->chars(), "v");
}

// The design left elements other than 1 to n in place; every AWK program expects the array
// to hold exactly the pieces, so a split load empties it first (issue 12).
TEST_F(Arrays, SplitLoadsEmptyTheArrayFirst) {
    for (int i = 1; i <= 5; ++i) {
        Cell* e = find(a, num(i));
        e->kind = Cell::Number;
        e->number = i * 10;
    }
    find(a, "x")->kind = Cell::Number;
    std::string s = "p q";
    ASSERT_EQ(space_split(s.data(), s.size()), 2);
    split_load_array(a, 2);
    EXPECT_EQ(array_size(a), 2u);
    EXPECT_EQ(walk(a), (std::vector<std::string>{"1", "2"}));
    Cell* one = find(a, num(1));
    EXPECT_EQ(one->kind, Cell::MaybeStrNum);
    EXPECT_STREQ(one->str->chars(), "p");
    EXPECT_STREQ(find(a, "2")->str->chars(), "q");
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(find(a, num(i), ARRAY_LOOK), nullptr);
    EXPECT_EQ(find(a, "x", ARRAY_LOOK), nullptr);
    // No pieces: the array ends empty.
    split_load_array(a, 0);
    EXPECT_EQ(array_size(a), 0u);
    EXPECT_TRUE(array_has_holes(a));
    EXPECT_TRUE(walk(a).empty());

    // 1 to 11 from a split: "1" .. "9", then "10", "11".
    AssocArray* b = array_new();
    std::string eleven = "a b c d e f g h i j k";
    ASSERT_EQ(space_split(eleven.data(), eleven.size()), 11);
    split_load_array(b, 11);
    EXPECT_EQ(walk(b),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    array_free(b);
}

// The change count tells an element address taken earlier whether it may name a hole now:
// it moves whenever elements are deleted, and only then.
TEST_F(Arrays, ChangeCountMovesWhenElementsAreDeleted) {
    uint64_t before = array_changes(a);
    find(a, "k");
    find(a, num(7));
    erase(a, "missing");
    EXPECT_EQ(array_changes(a), before) << "creating and missing deletes change nothing";
    erase(a, "k");
    EXPECT_EQ(array_changes(a), before + 1);
    erase(a, num(7));
    EXPECT_EQ(array_changes(a), before + 2);
    array_clear(a);  // already empty
    EXPECT_EQ(array_changes(a), before + 2);
    find(a, "x");
    array_clear(a);
    EXPECT_EQ(array_changes(a), before + 3);
    find(a, "y");
    std::string s = "p q";
    ASSERT_EQ(space_split(s.data(), s.size()), 2);
    split_load_array(a, 2);  // empties the array first
    EXPECT_EQ(array_changes(a), before + 4);
    ASSERT_EQ(space_split(s.data(), s.size()), 2);
    split_load_array(a, 2);  // the pieces take the holes the first load's left
    EXPECT_EQ(array_changes(a), before + 5);
    // Loading the same count once more keeps every element's node: no address changes meaning.
    ASSERT_EQ(space_split(s.data(), s.size()), 2);
    Cell* one = find(a, num(1), ARRAY_LOOK);
    split_load_array(a, 2);
    EXPECT_EQ(find(a, num(1), ARRAY_LOOK), one);
    EXPECT_EQ(array_changes(a), before + 5);
}

TEST_F(Arrays, SplitLoadsAfterALargeArray) {
    for (int i = 0; i < 5000; ++i) find(a, "w" + std::to_string(i))->kind = Cell::Number;
    for (const char* s : {"p q", "r", "s t u"}) {
        std::string t = s;
        int n = space_split(t.data(), t.size());
        split_load_array(a, n);
        EXPECT_EQ(array_size(a), static_cast<std::size_t>(n));
    }
    EXPECT_EQ(walk(a), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_STREQ(find(a, num(3), ARRAY_LOOK)->str->chars(), "u");
    EXPECT_EQ(find(a, "w7", ARRAY_LOOK), nullptr);
    find(a, "w7")->kind = Cell::Number;
    EXPECT_EQ(array_size(a), 4u);
}

namespace {

// The designed table, naively: per bucket a list from the head, holes kept in place; a new
// element takes the hole nearest the head or goes to the head; a split load deletes every
// element, then makes the pieces beyond the piece table in order, then the table's pieces
// from the last one down.
struct ModelArray {
    struct Node {
        std::string key;
        std::string value;
        bool hole;
    };
    std::vector<Node> lists[37];

    Node* find(const std::string& k) {
        for (auto& n : lists[array_bucket_of(k.data(), k.size())])
            if (!n.hole && n.key == k) return &n;
        return nullptr;
    }
    Node* create(const std::string& k) {
        if (Node* n = find(k)) return n;
        auto& l = lists[array_bucket_of(k.data(), k.size())];
        for (auto& n : l)
            if (n.hole) {
                n = {k, "", false};
                return &n;
            }
        l.insert(l.begin(), Node{k, "", false});
        return &l.front();
    }
    void erase(const std::string& k) {
        if (Node* n = find(k)) n->hole = true;
    }
    void load(const std::vector<std::string>& pieces) {
        for (auto& l : lists)
            for (auto& n : l) n.hole = true;
        const std::size_t table = limits::split_pieces;
        for (std::size_t i = table + 1; i <= pieces.size(); ++i)
            create(std::to_string(i))->value = pieces[i - 1];
        for (std::size_t i = std::min(pieces.size(), table); i >= 1; --i)
            create(std::to_string(i))->value = pieces[i - 1];
    }
    std::vector<std::string> walk() {
        std::vector<std::string> out;
        for (auto& l : lists)
            for (auto& n : l)
                if (!n.hole) out.push_back(n.key + "=" + n.value);
        return out;
    }
};

std::vector<std::string> walk_values(AssocArray* a) {
    std::vector<std::string> out;
    for (auto& k : walk(a)) {
        Cell* v = find(a, k, ARRAY_LOOK);
        out.push_back(k + "=" + (v ? text_of(v) : "<missing>"));
    }
    return out;
}

}  // namespace

// Split loads of changing and repeated counts, mixed with elements made and deleted, keep the
// visiting order and the contents of the designed table.
TEST_F(Arrays, SplitLoadsFollowTheDesignedTable) {
    ModelArray model;
    uint32_t seed = 12;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        uint32_t what = next(10);
        if (what < 6) {
            // Often the same count again, sometimes more pieces than the piece table holds.
            static const int counts[] = {0, 1, 3, 3, 3, 12, 20, 20, 40, limits::split_pieces + 9};
            int n = counts[next(10)];
            std::vector<std::string> pieces;
            std::string line;
            for (int i = 1; i <= n; ++i) {
                pieces.push_back("s" + std::to_string(step) + "." + std::to_string(i));
                line += pieces.back() + " ";
            }
            int got = n ? space_split(line.data(), line.size()) : 0;
            ASSERT_EQ(got, n);
            split_load_array(a, n);
            model.load(pieces);
        } else {
            std::string k = next(2) ? "k" + std::to_string(next(12)) : std::to_string(next(45));
            if (what < 8) {
                Cell* e = find(a, k);
                cell_release(e);
                *e = text("v" + std::to_string(step));
                model.create(k)->value = "v" + std::to_string(step);
            } else {
                erase(a, k);
                model.erase(k);
            }
        }
        ASSERT_EQ(walk_values(a), model.walk()) << "step " << step;
        ASSERT_EQ(array_size(a), model.walk().size());
    }
}

TEST_F(Arrays, SplitBeyondThePieceTable) {
    const int n = limits::split_pieces + 45;
    std::string s;
    for (int i = 1; i <= n; ++i) s += "w" + std::to_string(i) + " ";
    ASSERT_EQ(space_split(s.data(), s.size()), n);
    split_load_array(a, n);
    EXPECT_EQ(records_state.split_overflow, nullptr);
    EXPECT_EQ(array_size(a), static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        Cell* e = find(a, num(i), ARRAY_LOOK);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(std::string(e->str->chars()), "w" + std::to_string(i));
    }
}

TEST_F(Arrays, JoinWithSubsep) {
    Cell stack[4];
    stack[1] = num(1);
    stack[2] = text("a");
    stack[3] = uninit();
    Cell* top = array_join(&stack[3], 3);
    EXPECT_EQ(top, &stack[1]);
    EXPECT_EQ(top->kind, Cell::String);
    EXPECT_EQ(std::string(top->str->chars(), top->str->len), "1\034a\034");
    // (1, 2) names the same element as the text "1" SUBSEP "2".
    Cell* e = find(a, *top);
    EXPECT_EQ(find(a, "1\034a\034"), e);

    // A numeric SUBSEP is used as its text.
    Cell saved = values_state.builtin_cells[BV_SUBSEP];
    values_state.builtin_cells[BV_SUBSEP] = num(0);
    stack[1] = num(1);
    stack[2] = num(2);
    top = array_join(&stack[2], 2);
    EXPECT_STREQ(top->str->chars(), "102");
    cell_release(top);
    values_state.builtin_cells[BV_SUBSEP] = saved;
}

TEST_F(Arrays, LargeArraysStayConsistent) {
    // Text keys, integer keys inside and outside the direct table, then deletions.
    const int n = 120000;
    std::vector<Cell*> cells;
    for (int i = 0; i < n; ++i) {
        Cell* e = find(a, "w" + std::to_string(i));
        e->kind = Cell::Number;
        e->number = i;
    }
    for (int i = 0; i < 40000; ++i) {
        Cell* e = find(a, num(i));
        e->kind = Cell::Number;
        e->number = -i;
    }
    EXPECT_EQ(array_size(a), static_cast<std::size_t>(n + 40000));
    for (int i = 0; i < n; i += 2) erase(a, "w" + std::to_string(i));
    for (int i = 0; i < 40000; i += 3) erase(a, num(i));
    for (int i = 0; i < n; ++i) {
        Cell* e = find(a, "w" + std::to_string(i), ARRAY_LOOK);
        if (i % 2 == 0) {
            EXPECT_EQ(e, nullptr) << i;
        } else {
            ASSERT_NE(e, nullptr) << i;
            EXPECT_EQ(e->number, i);
        }
    }
    for (int i = 0; i < 40000; ++i) {
        Cell* by_number = find(a, num(i), ARRAY_LOOK);
        Cell* by_text = find(a, std::to_string(i), ARRAY_LOOK);
        EXPECT_EQ(by_number, by_text) << i;
        if (i % 3) {
            ASSERT_NE(by_number, nullptr) << i;
            EXPECT_EQ(by_number->number, -i);
        }
    }
    auto keys = walk(a);
    std::size_t live = n / 2 + (40000 - (40000 + 2) / 3);
    EXPECT_EQ(keys.size(), live);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), live);
}

TEST_F(Arrays, FreeReleasesKeysAndValues) {
    SharedString* s = new_string("shared value");
    Cell* e = find(a, "k");
    e->kind = Cell::String;
    e->str = string_ref(s);
    Cell key = text("kept key");
    array_find(a, &key, ARRAY_CREATE);  // the element shares the key's string
    EXPECT_EQ(key.str->ref_count, 2u);
    AssocArray* b = a;
    a = array_new();
    array_free(b);
    EXPECT_EQ(s->ref_count, 1u);
    EXPECT_EQ(key.str->ref_count, 1u);
    string_release(s);
    cell_release(&key);
}

// Lookups by the very string an element holds as its key (the loop variable, a text just used
// as a subscript) must follow deletes and the reuse of holes by other keys.
TEST_F(Arrays, LookupsByAnElementsOwnKeyString) {
    Cell key = text("apple");
    array_find(a, &key, ARRAY_CREATE)->kind = Cell::Number;
    Cell* e = array_find(a, &key, ARRAY_LOOK);
    ASSERT_NE(e, nullptr);
    e->number = 5;
    // The loop variable holds the node's own key string.
    Cell var = uninit();
    ArrayLoopState st{};
    st.variable = &var;
    st.array = a;
    st.bucket = -1;
    ASSERT_TRUE(array_next_key(&st));
    EXPECT_EQ(array_find(a, &var, ARRAY_LOOK), e);
    // Deleted: the same string no longer finds it; a hole taken by another key in the same
    // bucket is that key's element, not this one's.
    array_delete(a, &var);
    EXPECT_EQ(array_find(a, &var, ARRAY_LOOK), nullptr);
    EXPECT_EQ(array_find(a, &key, ARRAY_LOOK), nullptr);
    unsigned b = array_bucket_of("apple", 5);
    std::string other = keys_in_bucket(b, 1)[0];
    Cell* o = find(a, other);
    EXPECT_EQ(o, e);  // the hole is reused
    EXPECT_EQ(array_find(a, &var, ARRAY_LOOK), nullptr);
    Cell* again = array_find(a, &key, ARRAY_CREATE);
    EXPECT_NE(again, o);
    EXPECT_EQ(again->kind, Cell::Uninit);
    EXPECT_EQ(array_size(a), 2u);
    cell_release(&var);
    cell_release(&key);
}

namespace {

// The text an element holds in the model test below: a Number as "%ld", a piece as it is.
std::string value_text(const Cell* e) {
    if (e->kind == Cell::Number) return std::to_string(static_cast<long>(e->number));
    return std::string(e->str->chars(), e->str->len);
}

std::string int_key(int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRId64, v);
    return buf;
}

// Random stores, reads, deletes and split loads, each subscript given as a number or as
// text, checked against a map from key text to value: an integer and its "%d" text must name
// one element whether it sits in the direct table, in the integer index or only among the
// texts, and texts that merely read as that integer ("01", "-0", "1e5") must stay apart.
void check_against_model(AssocArray* a, std::map<std::string, std::string>& model, unsigned seed) {
    std::vector<int64_t> ints;
    for (int64_t v = 0; v < 40; ++v) ints.push_back(v);
    for (int64_t v = 32760; v < 32776; ++v) ints.push_back(v);
    for (int64_t v = 99990; v < 100010; ++v) ints.push_back(v);
    for (int64_t i = 0; i < 60; ++i) ints.push_back(40000 + 7919 * i);
    for (int64_t v = -20; v < 0; ++v) ints.push_back(v);
    const int64_t two53 = int64_t{1} << 53;
    for (int64_t v : {two53, two53 - 1, -two53, int64_t{3000000000}, int64_t{-3000000000}})
        ints.push_back(v);
    const std::vector<std::string> texts = {
        "01", "-0", "1e5", "100000.0", " 5", "x", "+1", "9007199254740993", "032768", "-01"};
    std::mt19937 rng(seed);
    long counter = 0;
    for (int step = 0; step < 20000; ++step) {
        // A subscript: an integer as a number, as a String or as a StrNum, or another text.
        std::string key;
        Cell cell;
        auto form = static_cast<unsigned>(rng() % 4);
        if (form < 3) {
            int64_t v = ints[rng() % ints.size()];
            key = int_key(v);
            cell = form == 0 ? num(static_cast<double>(v))
                             : text(key, form == 1 ? Cell::String : Cell::StrNum);
        } else {
            key = texts[rng() % texts.size()];
            cell = text(key, Cell::MaybeStrNum);
        }
        auto op = static_cast<unsigned>(rng() % 100);
        if (op < 40) {
            Cell* e = array_find(a, &cell, ARRAY_CREATE);
            e->kind = Cell::Number;
            e->number = static_cast<double>(++counter);
            model[key] = std::to_string(counter);
        } else if (op < 70) {
            Cell* e = array_find(a, &cell, ARRAY_LOOK);
            auto it = model.find(key);
            ASSERT_EQ(e != nullptr, it != model.end()) << key << " at step " << step;
            if (e) {
                EXPECT_EQ(value_text(e), it->second) << key;
            }
        } else if (op < 98) {
            array_delete(a, &cell);
            model.erase(key);
        } else {
            int n = static_cast<int>(rng() % 40);
            std::string line;
            for (int i = 1; i <= n; ++i) line += "p" + std::to_string(++counter) + " ";
            ASSERT_EQ(space_split(line.data(), line.size()), n);
            split_load_array(a, n);
            model.clear();
            for (int i = 1, c = static_cast<int>(counter) - n; i <= n; ++i)
                model[std::to_string(i)] = "p" + std::to_string(c + i);
        }
        cell_release(&cell);
        if (step % 1000 == 999) {
            auto keys = walk(a);
            ASSERT_EQ(keys.size(), model.size()) << "at step " << step;
            for (const auto& k : keys) EXPECT_EQ(model.count(k), 1u) << k;
            EXPECT_EQ(array_size(a), model.size());
        }
    }
}

}  // namespace

TEST_F(Arrays, IntegerSubscriptsAgreeWithTheirTextInEveryTable) {
    std::map<std::string, std::string> model;
    check_against_model(a, model, 1);
    // Again in an array whose direct table reaches far past 32767 (made dense by 0 .. 69999)
    // and that holds many texts.
    AssocArray* b = array_new();
    std::map<std::string, std::string> dense;
    for (int i = 0; i < 70000; ++i) {
        Cell* e = find(b, num(i));
        e->kind = Cell::Number;
        e->number = i;
        dense[std::to_string(i)] = std::to_string(i);
        find(b, "t" + std::to_string(i))->kind = Cell::Number;
        find(b, "t" + std::to_string(i))->number = -i;
        dense["t" + std::to_string(i)] = std::to_string(-i);
    }
    check_against_model(b, dense, 2);
    array_free(b);
}
