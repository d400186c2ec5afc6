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
