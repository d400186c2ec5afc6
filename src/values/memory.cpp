// Block allocator and string creation; see memory.h.
#include "values/memory.h"

#include <cstdlib>
#include <cstring>

#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/state.h"

namespace {

// Requests up to 16 units (128 bytes) are cut from chunks and recycled through the free lists; a
// larger one goes to malloc or calloc and back to free.
constexpr std::size_t kSmall = limits::alloc_small_sizes;
constexpr std::size_t kChunkUnits = limits::alloc_chunk / limits::alloc_unit;

// The reserve areas (reserve_areas.def) in the order they serve as chunks, with their sizes in
// units (each area is a whole number of units). The entry of length 0 at each end stops the
// cursor: before the advance, and when the reserve is used up.
struct ReserveArea {
    void* addr;
    std::size_t units;
};
constexpr ReserveArea reserve[] = {
    {nullptr, 0},
#define RESERVE_AREA(name, units) {values_state.memory.name, sizeof values_state.memory.name / 8},
#include "values/reserve_areas.def"
#undef RESERVE_AREA
    {nullptr, 0},
};
constexpr std::size_t reserve_units() {
    std::size_t sum = 0;
    for (const ReserveArea& r : reserve) sum += r.units;
    return sum;
}
// reserve_areas.def reasons from these figures: a change of sizes is a change of its reasons.
static_assert(sizeof reserve / sizeof reserve[0] == 9 + 2, "nine areas between the two ends");
static_assert(reserve_units() == 1789, "the reserve's sum, as reserve_areas.def gives it");

// Records a chunk just taken from the system; false when there is no room to record it.
[[gnu::noinline]] bool remember_chunk(void* chunk) {
    // The table of chunks doubles from 64 entries. When realloc fails, the old table stays valid
    // and in place, so the chunks already recorded can still be released; the new one remains the
    // caller's to free.
    MemoryState& m = values_state.memory;
    if (m.system_chunk_count == m.system_chunk_room) {
        std::size_t room = m.system_chunk_room ? m.system_chunk_room * 2 : 64;
        auto* grown = static_cast<void**>(std::realloc(m.system_chunks, room * sizeof(void*)));
        if (!grown) return false;
        m.system_chunks = grown;
        m.system_chunk_room = room;
    }
    m.system_chunks[m.system_chunk_count++] = chunk;
    return true;
}

}  // namespace

namespace {

[[noreturn]] void out_of_memory() {
    if (values_state.run.execution_started) report_runtime_error("out of memory");
    // report_compile_error returns while fewer than five errors are counted, so the exit_program
    // after it is what keeps the promise not to return.
    report_compile_error("out of memory");
    exit_program(1);
}

}  // namespace

void* system_alloc(std::size_t bytes) {
    // malloc(0) may return null without having failed, so an empty request asks for one byte.
    void* p = std::malloc(bytes ? bytes : 1);
    if (p) return p;
    out_of_memory();
}

void* block_alloc(std::size_t units) {
    if (units > kSmall) return system_alloc(units * 8);
    MemoryState& m = values_state.memory;
    // The first word of a free block holds the address of the next free one, so the lists need no
    // memory of their own.
    if (void* b = m.free_lists[units]) {
        m.free_lists[units] = *static_cast<void**>(b);
        return b;
    }
    if (m.chunk_units_left < units) {
        // The tail is shorter than the request, hence at most 15 units, and fits a free list: with
        // 5 units left and 8 wanted, the 5 become a block of free_lists[5]. An empty tail is
        // skipped because chunk_next then points at no usable memory.
        if (m.chunk_units_left > 0) {
            *reinterpret_cast<void**>(m.chunk_next) = m.free_lists[m.chunk_units_left];
            m.free_lists[m.chunk_units_left] = m.chunk_next;
        }
        // At either end entry, units is 0, so the test fails and the chunk comes from malloc. An
        // area too small for this request also leaves the cursor where it is, and a later, smaller
        // request may still take it.
        const ReserveArea& r = reserve[m.reserve_cursor];
        if (r.units >= units) {
            auto addr = reinterpret_cast<std::uintptr_t>(r.addr);
            std::size_t n = r.units;
            if (addr % 8 != 0) {
                addr += 8 - addr % 8;
                // Rounding the address up skips 1 to 7 bytes; giving up one unit keeps the last
                // block inside the area.
                --n;
            }
            m.chunk_next = reinterpret_cast<char*>(addr);
            m.chunk_units_left = n;
            ++m.reserve_cursor;
        } else {
            void* c = std::malloc(limits::alloc_chunk);
            if (c && !remember_chunk(c)) {
                std::free(c);
                c = nullptr;
            }
            if (!c) {
                // The old tail is already on a free list, so the chunk must count as empty or the
                // same units would be handed out twice. The block from system_alloc joins a free
                // list like the others when block_free gets it.
                m.chunk_units_left = 0;
                return system_alloc(units * 8);
            }
            m.chunk_next = static_cast<char*>(c);
            m.chunk_units_left = kChunkUnits;
        }
    }
    void* b = m.chunk_next;
    m.chunk_next += units * 8;
    m.chunk_units_left -= units;
    return b;
}

void* block_alloc_zeroed(std::size_t units) {
    if (units > kSmall) {
        // A large table often comes fresh from the system, already zero: calloc then need not
        // write it.
        void* p = std::calloc(units, 8);
        if (p) return p;
        out_of_memory();
    }
    void* b = block_alloc(units);
    // A recycled block still holds its list link and old contents.
    std::memset(b, 0, units * 8);
    return b;
}

// `units` must be the count the block was allocated with: it alone decides between free and a
// list, and which list.
void block_free(void* block, std::size_t units) {
    if (units > kSmall) {
        std::free(block);
        return;
    }
    *static_cast<void**>(block) = values_state.memory.free_lists[units];
    values_state.memory.free_lists[units] = block;
}

// The block moves even when both sizes come to the same units, so the old pointer is invalid
// afterwards. The copy comes before block_free, which overwrites the first word with the list
// link.
void* block_realloc(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    void* p = block_alloc(bytes_to_units(new_bytes));
    std::memcpy(p, block, old_bytes < new_bytes ? old_bytes : new_bytes);
    block_free(block, bytes_to_units(old_bytes));
    return p;
}

void block_reserve_advance() {
    MemoryState& m = values_state.memory;
    // Only the first call has an effect: it moves the cursor off the leading end entry, and the
    // next chunk needed is then the first area rather than one from malloc.
    if (reserve[m.reserve_cursor].units == 0 && m.reserve_cursor == 0) ++m.reserve_cursor;
}

void forget_free_blocks() {
    MemoryState& m = values_state.memory;
    // Nothing is released here. Chunks from the system stay recorded for memory_reset, and the
    // next small request opens a new chunk.
    for (void*& list : m.free_lists) list = nullptr;
    m.chunk_next = nullptr;
    m.chunk_units_left = 0;
}

void memory_reset() {
    MemoryState& m = values_state.memory;
    // This ends the life of every small block cut from these chunks. Blocks above 16 units are not
    // recorded, so their holders must have freed them.
    for (std::size_t i = 0; i < m.system_chunk_count; ++i) std::free(m.system_chunks[i]);
    std::free(m.system_chunks);
    m = MemoryState{};
}

NewString empty_string() {
    // No memory is taken: each caller shares the one string kept in the state, with a reference
    // counted for it.
    ++values_state.memory.empty.head.ref_count;
    return NewString(&values_state.memory.empty.head);
}

void string_length_exceeded() {
    constexpr auto largest = static_cast<unsigned>(limits::largest_string);
    if (values_state.run.execution_started) report_runtime_limit_exceeded("string length", largest);
    report_limit_exceeded("string length", largest);
}

namespace {

// A block for a large string with room for `units`, the room recorded in front of it.
[[gnu::noinline]] SharedString* new_large_string(std::size_t units) {
    auto* block = static_cast<std::size_t*>(system_alloc(sizeof(std::size_t) + units * 8));
    *block = units;
    return reinterpret_cast<SharedString*>(block + 1);
}

}  // namespace

void string_free(SharedString* s) {
    // The block's size is derived from len alone, so a small string's len must still give the
    // units it was allocated with. The reference count is not looked at; the last holder must be
    // gone.
    const std::size_t units = string_units(s->len);
    if (string_units_large(units)) {
        std::free(&large_string_room(s));
        return;
    }
    MemoryState& m = values_state.memory;
    *reinterpret_cast<void**>(s) = m.free_lists[units];
    m.free_lists[units] = s;
}

NewString new_string_of_length(std::size_t len) {
    const std::size_t units = string_units(len);
    SharedString* s;
    if (__builtin_expect(string_units_large(units), 0))
        s = new_large_string(string_units(checked_length(len)));
    else
        s = static_cast<SharedString*>(block_alloc(units));
    s->len = static_cast<uint32_t>(len);
    s->ref_count = 1;
    // The bytes before the terminator are left unset for the caller to fill, as new_string_from
    // does.
    s->chars()[len] = 0;
    return NewString(s);
}

// Adds n unset bytes after the text and returns the string, which may have moved; the caller must
// go on with the returned pointer. The header is copied with its ref_count, so any other holder of
// the old pointer would be left with a freed block.
SharedString* string_lengthen_moving(SharedString* s, std::size_t n) {
    const std::size_t old_len = s->len;
    const std::size_t len = length_sum(old_len, n);
    const std::size_t had = string_units(old_len);
    const std::size_t need = string_units(len);
    const bool was_large = string_units_large(had);
    // A large string may have spare room, read from the word in front of it; a small one has just
    // the units its length gives. If the new length fits, the string stays where it is.
    if (need > (was_large ? large_string_room(s) : had)) {
        if (string_units_large(need)) {
            // Half as much again as needed, within the largest string.
            std::size_t room = need + need / 2;
            // A need of 1000 units gets 1500, so repeated appends seldom move the text; near the
            // largest length only the need itself is taken.
            if (room > string_units(limits::largest_string)) room = need;
            if (was_large) {
                // The system allocator may grow the block where it lies.
                std::size_t* block = &large_string_room(s);
                const std::size_t bytes = sizeof(std::size_t) + room * 8;
                auto* grown = static_cast<std::size_t*>(std::realloc(block, bytes));
                if (!grown) {
                    grown = static_cast<std::size_t*>(system_alloc(bytes));  // or reports
                    // A failed realloc leaves the old block intact, so it can still be copied,
                    // room word included, and then freed.
                    std::memcpy(grown, block, sizeof(std::size_t) + sizeof(SharedString) + old_len);
                    std::free(block);
                }
                *grown = room;
                s = reinterpret_cast<SharedString*>(grown + 1);
            } else {
                SharedString* moved = new_large_string(room);
                std::memcpy(moved, s, sizeof(SharedString) + old_len);
                block_free(s, had);
                s = moved;
            }
        } else {
            auto* moved = static_cast<SharedString*>(block_alloc(need));
            std::memcpy(moved, s, sizeof(SharedString) + old_len);
            block_free(s, had);
            s = moved;
        }
    }
    s->chars()[len] = 0;
    s->len = static_cast<uint32_t>(len);
    return s;
}

NewString new_string_from(const char* text, std::size_t len) {
    // With len 0, `text` is never read.
    if (len == 0) return empty_string();
    NewString s = new_string_of_length(len);
    std::memcpy(s->chars(), text, len);
    return s;
}

NewString new_string(const char* text) {
    // The text ends at its first NUL byte; one that contains NULs needs new_string_from with its
    // length.
    return new_string_from(text, std::strlen(text));
}
