// Block allocator and string creation; see memory.h.
#include "values/memory.h"

#include <cstdlib>
#include <cstring>

#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/limits.h"

namespace {

constexpr std::size_t kSmall = limits::alloc_small_sizes;
constexpr std::size_t kChunkUnits = limits::alloc_chunk / limits::alloc_unit;

void* free_lists[kSmall + 1];
char* chunk_next = nullptr;
std::size_t chunk_units_left = 0;

// The reserve: nine areas of static storage that only the allocator uses (the translator's
// tables live elsewhere). From the end of translation on (block_reserve_advance) they serve, in
// order, as chunks before any chunk is taken from the system, so the run's first chunks cost no
// call of malloc; during translation every chunk comes from the system. The entry of
// length 0 at each end stops the cursor: before the advance, and when the reserve is used up.
struct ReserveArea {
    void* addr;
    std::size_t units;
};
alignas(8) unsigned char area0[718 * 8];
alignas(8) unsigned char area1[718 * 8];
alignas(8) unsigned char area2[81 * 8];
alignas(8) unsigned char area3[13 * 8];
alignas(8) unsigned char area4[13 * 8];
alignas(8) unsigned char area5[42 * 8];
alignas(8) unsigned char area6[42 * 8];
alignas(8) unsigned char area7[81 * 8];
alignas(8) unsigned char area8[81 * 8];
ReserveArea reserve[] = {
    {nullptr, 0}, {area0, 718}, {area1, 718}, {area2, 81}, {area3, 13},  {area4, 13},
    {area5, 42},  {area6, 42},  {area7, 81},  {area8, 81}, {nullptr, 0},
};
std::size_t reserve_cursor = 0;

// The chunks taken from the system, so that a reset can give them back.
void** system_chunks = nullptr;
std::size_t system_chunk_count = 0;
std::size_t system_chunk_room = 0;

// Records a chunk just taken from the system; false when there is no room to record it.
[[gnu::noinline]] bool remember_chunk(void* chunk) {
    if (system_chunk_count == system_chunk_room) {
        std::size_t room = system_chunk_room ? system_chunk_room * 2 : 64;
        auto* grown = static_cast<void**>(std::realloc(system_chunks, room * sizeof(void*)));
        if (!grown) return false;
        system_chunks = grown;
        system_chunk_room = room;
    }
    system_chunks[system_chunk_count++] = chunk;
    return true;
}

struct EmptyString {
    SharedString head;
    char nul[8];
} the_empty = {{0, 1}, {0}};

}  // namespace

void* system_alloc(std::size_t bytes) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (p) return p;
    if (execution_started) report_runtime_error("out of memory");
    report_compile_error("out of memory");
    exit_program(1);
}

void* block_alloc(std::size_t units) {
    if (units > kSmall) return system_alloc(units * 8);
    if (void* b = free_lists[units]) {
        free_lists[units] = *static_cast<void**>(b);
        return b;
    }
    if (chunk_units_left < units) {
        if (chunk_units_left > 0) {
            *reinterpret_cast<void**>(chunk_next) = free_lists[chunk_units_left];
            free_lists[chunk_units_left] = chunk_next;
        }
        ReserveArea& r = reserve[reserve_cursor];
        if (r.units >= units) {
            auto addr = reinterpret_cast<std::uintptr_t>(r.addr);
            std::size_t n = r.units;
            if (addr % 8 != 0) {
                addr += 8 - addr % 8;
                --n;
            }
            chunk_next = reinterpret_cast<char*>(addr);
            chunk_units_left = n;
            ++reserve_cursor;
        } else {
            void* c = std::malloc(limits::alloc_chunk);
            if (c && !remember_chunk(c)) {
                std::free(c);
                c = nullptr;
            }
            if (!c) {
                chunk_units_left = 0;
                return system_alloc(units * 8);
            }
            chunk_next = static_cast<char*>(c);
            chunk_units_left = kChunkUnits;
        }
    }
    void* b = chunk_next;
    chunk_next += units * 8;
    chunk_units_left -= units;
    return b;
}

void block_free(void* block, std::size_t units) {
    if (units > kSmall) {
        std::free(block);
        return;
    }
    *static_cast<void**>(block) = free_lists[units];
    free_lists[units] = block;
}

void* block_realloc(void* block, std::size_t old_bytes, std::size_t new_bytes) {
    void* p = block_alloc(bytes_to_units(new_bytes));
    std::memcpy(p, block, old_bytes < new_bytes ? old_bytes : new_bytes);
    block_free(block, bytes_to_units(old_bytes));
    return p;
}

void block_reserve_advance() {
    if (reserve[reserve_cursor].units == 0 && reserve_cursor == 0) ++reserve_cursor;
}

void memory_reset() {
    for (std::size_t i = 0; i < system_chunk_count; ++i) std::free(system_chunks[i]);
    std::free(system_chunks);
    system_chunks = nullptr;
    system_chunk_count = system_chunk_room = 0;
    for (void*& list : free_lists) list = nullptr;
    chunk_next = nullptr;
    chunk_units_left = 0;
    reserve_cursor = 0;
    the_empty.head.ref_count = 1;
}

NewString empty_string() {
    ++the_empty.head.ref_count;
    return NewString(&the_empty.head);
}

NewString new_string_of_length(std::size_t len) {
    auto* s = static_cast<SharedString*>(block_alloc(string_units(len)));
    s->len = static_cast<uint32_t>(len);
    s->ref_count = 1;
    s->chars()[len] = 0;
    return NewString(s);
}

NewString new_string_from(const char* text, std::size_t len) {
    if (len == 0) return empty_string();
    NewString s = new_string_of_length(len);
    std::memcpy(s->chars(), text, len);
    return s;
}

NewString new_string(const char* text) {
    return new_string_from(text, std::strlen(text));
}
