// Block allocator and string creation; see memory.h.
#include "values/memory.h"

#include <cstdlib>
#include <cstring>

#include "main/limits.h"
#include "values/diagnostics.h"
#include "main/startup.h"

namespace {

constexpr std::size_t kSmall = limits::alloc_small_sizes;
constexpr std::size_t kChunkUnits = limits::alloc_chunk / limits::alloc_unit;

void* free_lists[kSmall + 1];
char* chunk_next = nullptr;
std::size_t chunk_units_left = 0;

// Areas that become free when translation ends: the translator's work tables. They are only
// handed to the allocator after translation, through block_reserve_advance().
struct ReserveArea {
    void* addr;
    std::size_t units;
};
alignas(8) unsigned char scratch0[718 * 8];
alignas(8) unsigned char scratch1[718 * 8];
alignas(8) unsigned char scratch2[81 * 8];
alignas(8) unsigned char scratch3[13 * 8];
alignas(8) unsigned char scratch4[13 * 8];
alignas(8) unsigned char scratch5[42 * 8];
alignas(8) unsigned char scratch6[42 * 8];
alignas(8) unsigned char scratch7[81 * 8];
alignas(8) unsigned char scratch8[81 * 8];
ReserveArea reserve[] = {
    {nullptr, 0},   {scratch0, 718}, {scratch1, 718}, {scratch2, 81},
    {scratch3, 13}, {scratch4, 13},  {scratch5, 42},  {scratch6, 42},
    {scratch7, 81}, {scratch8, 81},  {nullptr, 0},
};
std::size_t reserve_cursor = 0;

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

SharedString* empty_string() {
    ++the_empty.head.ref_count;
    return &the_empty.head;
}

SharedString* new_string_of_length(std::size_t len) {
    auto* s = static_cast<SharedString*>(block_alloc(string_units(len)));
    s->len = static_cast<uint32_t>(len);
    s->ref_count = 1;
    s->chars()[len] = 0;
    return s;
}

SharedString* new_string_from(const char* text, std::size_t len) {
    if (len == 0) return empty_string();
    SharedString* s = new_string_of_length(len);
    std::memcpy(s->chars(), text, len);
    return s;
}

SharedString* new_string(const char* text) {
    return new_string_from(text, std::strlen(text));
}
