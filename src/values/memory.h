// The block allocator and the creation of shared strings.
//
// Storage is counted in 8-byte units. Blocks of 1 to 16 units come from per-size free lists
// (last in, first out) or are carved from 2048-byte chunks; larger blocks go to the system
// allocator. The owner of a block gives its unit count back on release, so blocks carry no
// header. From the end of translation on, a few areas of static storage reserved for the
// allocator serve as its first chunks (see memory.cpp).
// Covered by tests/unit/memory_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "values/limits.h"

// Reference-counted text. Lengths and counts are 32-bit: a text longer than limits::largest_string
// is refused where it would be made (checked.h), never wrapped. A string is immutable while it has
// more than one holder; its only holder may append to it (string_append).
struct SharedString {
    uint32_t len;
    uint32_t ref_count;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
    const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
};
static_assert(sizeof(SharedString) == 8, "string header is one unit");

inline constexpr std::size_t bytes_to_units(std::size_t n) {
    return (n + 7) / 8;
}
inline constexpr std::size_t string_units(std::size_t len) {
    return (len + 16) / 8;
}

// A string whose units pass the free lists' sizes is large: its block comes from the system
// allocator with one word in front, the number of units the block has for the string (header,
// text and NUL). That is string_units(len) for a string made at its length, more for one that
// grew by appending: a text lengthened past its room moves to a block half as large again as it
// needs, so a run of appends moves it a logarithmic number of times and costs in proportion to
// the text appended. A small string's block is exactly string_units(len), so that release needs
// only the length.
inline constexpr bool string_units_large(std::size_t units) {
    return units > static_cast<std::size_t>(limits::alloc_small_sizes);
}
inline std::size_t& large_string_room(SharedString* s) {
    return reinterpret_cast<std::size_t*>(s)[-1];
}

void* system_alloc(std::size_t bytes);
void* block_alloc(std::size_t units);
// block_alloc of a block whose bytes are all zero.
void* block_alloc_zeroed(std::size_t units);
void block_free(void* block, std::size_t units);
void* block_realloc(void* block, std::size_t old_bytes, std::size_t new_bytes);

// Lets the allocator carve its reserve areas; called once, when the parser returns.
void block_reserve_advance();

// Back to the start-up state: every chunk goes back to the system, the free lists and the
// reserve are empty again, the shared empty string has only its own reference. Every block
// carved from a chunk is gone with it, so this comes last, after every owner of blocks has been
// reset; blocks larger than a chunk's pieces are the owners' to give back before.
void memory_reset();

// Empties the free lists and leaves the chunk being carved, so that the blocks asked for next
// are carved one after another from a fresh chunk; the blocks left behind stay allocated until
// memory_reset gives their chunks back. The allocator's tests start with it, whatever blocks
// the tests before them gave back.
void forget_free_blocks();

// A reference just made for the caller by one of the routines below. It is the caller's
// already, to store and later release: string_ref would take a second one that nothing gives
// back. For the shared empty string, which every empty text holds, such a count only grows; it
// would wrap, come round to 0 at a release while texts still hold the string, and hand a static
// block to the free lists. So string_ref refuses a NewString at compile time; anywhere else it
// converts to SharedString*.
class NewString {
   public:
    explicit NewString(SharedString* s) : s_(s) {}
    operator SharedString*() const { return s_; }
    SharedString* operator->() const { return s_; }

   private:
    SharedString* s_;
};

// The shared empty string: a new reference to it. It is never freed; its count starts at 1.
NewString empty_string();

NewString new_string(const char* text);
NewString new_string_from(const char* text, std::size_t len);  // len 0: empty_string()
NewString new_string_of_length(std::size_t len);

// Lengthens s, whose only holder is the caller, by n bytes, and returns the string, which may
// have moved: in place while the longer text fits s's block, otherwise in a larger block. The n
// bytes after the old text are the caller's to fill; the NUL after them is stored. A text longer
// than limits::largest_string ends the run.
SharedString* string_lengthen_moving(SharedString* s, std::size_t n);
inline SharedString* string_lengthen(SharedString* s, std::size_t n);
// string_lengthen, then the n bytes, which must not lie inside s.
inline SharedString* string_append(SharedString* s, const char* bytes, std::size_t n);

// A text holding a NUL byte. The system takes a file name or a command up to its first zero
// byte, so such a text would name something other than it says: it is refused, never cut.
inline bool holds_nul(const SharedString* s) {
    return std::memchr(s->chars(), 0, s->len) != nullptr;
}

inline SharedString* string_ref(SharedString* s) {
    ++s->ref_count;
    return s;
}
void string_ref(NewString) = delete;
// Gives back the block of a string nothing holds any more: the only way to free one, since a
// large string's block starts at its room word, before the header.
void string_free(SharedString* s);
inline void string_release(SharedString* s) {
    if (--s->ref_count == 0) string_free(s);
}

// Copies n bytes (n may be 0; the areas must not overlap). Fields, output pieces and the pieces
// sub and gsub join are mostly a few bytes long, where a call of memcpy costs more than the copy:
// 4 to 16 bytes move as two fixed-size loads and stores that may overlap, 1 to 3 byte by byte.
inline void copy_short(char* to, const char* from, std::size_t n) {
    if (n <= 16) {
        if (n >= 8) {
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0) {
            to[0] = from[0];
            if (n > 1) {
                to[1] = from[1];
                if (n > 2) to[2] = from[2];
            }
        }
        return;
    }
    std::memcpy(to, from, n);
}

// True when the n bytes at a and b are equal. Format texts and keys compared against a cache
// are mostly a few bytes long: up to 16 bytes are compared as two fixed-size loads that may
// overlap, as copy_short copies them.
inline bool equal_bytes(const char* a, const char* b, std::size_t n) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    if (n >= 8) {
        uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&a1, a + n - 8, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&b1, b + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n >= 4) {
        uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&a1, a + n - 4, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&b1, b + n - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The common case in line: the longer text still fits the block of s. Two lengths with the same
// units share a block, and no length beyond the largest shares the units of one within it, so
// such a text is never too long.
static_assert(string_units(limits::largest_string) != string_units(limits::largest_string + 1));
__attribute__((always_inline)) inline SharedString* string_lengthen(SharedString* s,
                                                                    std::size_t n) {
    const std::size_t old_len = s->len;
    const std::size_t len = old_len + n;
    const std::size_t had = string_units(old_len);
    const std::size_t units = string_units(len);
    if (units != had &&
        (n > limits::largest_string || !string_units_large(had) || units > large_string_room(s)))
        return string_lengthen_moving(s, n);
    s->chars()[len] = 0;
    s->len = static_cast<uint32_t>(len);
    return s;
}
inline SharedString* string_append(SharedString* s, const char* bytes, std::size_t n) {
    const std::size_t old_len = s->len;
    s = string_lengthen(s, n);
    copy_short(s->chars() + old_len, bytes, n);
    return s;
}
