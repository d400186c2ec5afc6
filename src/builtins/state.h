// The state of the built-in routines, and its reset to what it is at start-up.
//
// Everything the built-ins change while they run lives in one object, builtins_state: the
// random generator with its last seed (math.cpp) and the text gsub builds in (string.cpp). Every
// member has its start-up value as its default; builtins_reset gives back what the state owns
// and puts those defaults back. Called by main/embed.h after the layers above and before the
// output layer.
// Covered by tests/reset/reset_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/cell.h"

struct BuiltinsState {
    // A text built in place and reused by every call; its storage comes from the system
    // allocator and is given back by the reset.
    struct Scratch {
        char* data = nullptr;
        std::size_t len = 0;
        std::size_t cap = 0;

        // Room for `n` more bytes after `len`.
        void reserve(std::size_t n) {
            if (cap - len < n) grow(len + n);
        }
        void grow(std::size_t need);  // string.cpp
    };

    // The generator's state, 1 .. 2147483646 once seeded (1 before any seed).
    int32_t random_state = 1;
    // The value that last seeded the generator, kept exactly as given; srand returns it.
    Cell seed{};
    // The text gsub builds its result in.
    Scratch gsub_text;
};

extern BuiltinsState builtins_state;

void builtins_reset();
