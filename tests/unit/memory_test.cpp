// The block allocator and string creation.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>

#include "values/memory.h"

// The tests that watch blocks being carved from a chunk start with forget_free_blocks: the tests
// that ran before in this process may have left blocks on the free lists.

TEST(BlockAlloc, SuccessiveRequestsAreAdjacent) {
    forget_free_blocks();  // both come from the start of a fresh chunk
    char* a = static_cast<char*>(block_alloc(3));
    char* b = static_cast<char*>(block_alloc(3));
    EXPECT_EQ(b, a + 24);
}

TEST(BlockAlloc, FreedBlockIsReusedLastInFirstOut) {
    void* a = block_alloc(5);
    void* b = block_alloc(5);
    block_free(a, 5);
    block_free(b, 5);
    EXPECT_EQ(block_alloc(5), b);
    EXPECT_EQ(block_alloc(5), a);
}

TEST(BlockAlloc, RemainderOfChunkGoesToItsFreeList) {
    // Use up chunks with 1-unit requests until exactly 3 units remain in the current one.
    // A chunk has 256 units; consume until the next 3-unit request would cross into a new chunk.
    forget_free_blocks();
    char* first = static_cast<char*>(block_alloc(1));
    char* last = first;
    for (;;) {
        char* p = static_cast<char*>(block_alloc(1));
        if (p != last + 8) {  // a new chunk started: its first unit is p
            first = p;
        }
        last = p;
        if (last + 8 - first == (256 - 3) * 8) break;
    }
    char* remainder = last + 8;
    void* four = block_alloc(4);
    EXPECT_NE(four, remainder);
    EXPECT_EQ(block_alloc(3), remainder);
}

TEST(BlockAlloc, LargeBlocksBypassTheLists) {
    void* big = block_alloc(17);
    std::memset(big, 0xab, 17 * 8);
    block_free(big, 17);
    void* small = block_alloc(16);
    EXPECT_NE(small, nullptr);
}

TEST(BlockRealloc, MovesAndFreesTheOldBlock) {
    char* old = static_cast<char*>(block_alloc(2));
    std::memcpy(old, "0123456789", 10);
    char* moved = static_cast<char*>(block_realloc(old, 10, 30));
    EXPECT_NE(moved, old);
    EXPECT_EQ(std::memcmp(moved, "0123456789", 10), 0);
    EXPECT_EQ(block_alloc(2), old);
}

// A reference just made is the caller's: string_ref must refuse it at compile time, or
// string_ref(empty_string()) would take two references where one is given back.
template <class T, class = void>
struct RefAccepts : std::false_type {};
template <class T>
struct RefAccepts<T, std::void_t<decltype(string_ref(std::declval<T>()))>> : std::true_type {};
static_assert(!RefAccepts<NewString>::value, "string_ref takes a reference just made");
static_assert(RefAccepts<SharedString*>::value, "string_ref refuses a held reference");

TEST(Strings, EmptyTextSharesOneString) {
    SharedString* a = new_string("");
    uint32_t count = a->ref_count;
    SharedString* b = new_string("");
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->ref_count, count + 1);
    EXPECT_EQ(a, empty_string());
}

TEST(Strings, OfLengthIsFreshAndTerminated) {
    SharedString* s = new_string_of_length(0);
    EXPECT_NE(s, empty_string());
    EXPECT_EQ(s->len, 0u);
    EXPECT_EQ(s->chars()[0], 0);
    SharedString* t = new_string("hello");
    EXPECT_EQ(t->len, 5u);
    EXPECT_EQ(t->ref_count, 1u);
    EXPECT_STREQ(t->chars(), "hello");
    string_release(t);
}

TEST(Strings, LongTextsAreNotCut) {
    std::string text(70000, 'x');
    SharedString* s = new_string(text.c_str());
    EXPECT_EQ(s->len, 70000u);
    string_release(s);
}

// Appending to a string only its caller holds: the text is kept whole at every step, a block
// with room takes the bytes where it lies, and a run of appends moves the text a logarithmic
// number of times (it grows by half again whenever it moves to a large block).
TEST(Strings, AppendKeepsTheTextAndMovesRarely) {
    SharedString* s = new_string("ab");
    SharedString* same = string_append(s, "cd", 2);  // "abcd" fits the 2-unit block
    EXPECT_EQ(same, s);
    EXPECT_STREQ(same->chars(), "abcd");

    std::string want = "abcd";
    s = same;
    int moves = 0;
    for (int i = 0; i < 200000; ++i) {
        const char piece[3] = {static_cast<char>('a' + i % 26), static_cast<char>('0' + i % 10), 0};
        const std::size_t n = 1 + static_cast<std::size_t>(i % 2);
        SharedString* t = string_append(s, piece, n);
        if (t != s) ++moves;
        s = t;
        want.append(piece, n);
    }
    ASSERT_EQ(s->len, want.size());
    EXPECT_EQ(std::memcmp(s->chars(), want.data(), want.size()), 0);
    EXPECT_EQ(s->chars()[s->len], 0);
    EXPECT_EQ(s->ref_count, 1u);
    // 15 small blocks up to 16 units, then one move per growth by half: about 30 for 300 KB.
    EXPECT_LT(moves, 60);
    string_release(s);
}

// A large string made at its length has exactly its units; one that grew keeps its room, so
// texts of the same units reuse it in place as records and fields do.
TEST(Strings, LargeStringsRecordTheirRoom) {
    std::string text(1000, 'y');
    SharedString* s = new_string_from(text.data(), text.size());
    EXPECT_EQ(large_string_room(s), string_units(1000));
    SharedString* t = string_append(s, "z", 1);  // within the last unit
    EXPECT_EQ(t, s);
    EXPECT_EQ(large_string_room(t), string_units(1000));
    t = string_append(t, "12345678", 8);  // past it: moves, with room to spare
    EXPECT_EQ(large_string_room(t), string_units(1009) + string_units(1009) / 2);
    EXPECT_EQ(t->len, 1009u);
    EXPECT_EQ(std::memcmp(t->chars() + 998, "yyz12345678", 12), 0);
    string_release(t);
}

// Lengthening past the largest string is refused before any memory is touched: a header that
// claims the largest length is all it takes to reach the check.
TEST(Strings, LengthenPastTheLargestIsAnError) {
    alignas(8) static unsigned char fake[sizeof(std::size_t) + sizeof(SharedString) + 8];
    auto* s = reinterpret_cast<SharedString*>(fake + sizeof(std::size_t));
    large_string_room(s) = string_units(limits::largest_string);
    s->len = static_cast<uint32_t>(limits::largest_string);
    s->ref_count = 1;
    EXPECT_EXIT(string_lengthen(s, 1), ::testing::ExitedWithCode(1),
                "program limit exceeded: string length size=4294967295");
    EXPECT_EXIT(new_string_of_length(limits::largest_string + 1), ::testing::ExitedWithCode(1),
                "string length size=4294967295");
}
