// The start-up layer's state, and its reset to what it is when the process starts.
//
// All that start-up itself keeps is the list of -f program files and the check that a harness
// puts between translation and the run (main/embed.h); the flags that options set
// (-W dump, -W posix_space, -W sprintf, the field separator) belong to the layers that use them.
// startup_reset is called by main/embed.h first of all, before the layers below it.
// Covered by tests/reset/reset_test.cpp.
#pragma once

#include <cstddef>
#include <vector>

struct StartupState {
    std::vector<const char*> program_file_list;  // the -f operands, in order
    // Asked once the program is translated; false ends the run there with status 0. None in
    // the programs.
    bool (*accept_program)() = nullptr;
    // -W jobs: the workers of a parallel run (0 or 1: a serial run; -1: one per online CPU);
    // -W chunk: the size of the pieces the input is cut into for them (main/parallel.h).
    int jobs = 0;
    std::size_t chunk = 0;
};

extern StartupState startup_state;

// Forgets the program files of the command line, giving back their list.
void startup_reset();
