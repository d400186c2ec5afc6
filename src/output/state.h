// The output layer's state, and its reset to what it is at start-up.
//
// Everything the layer changes while a program runs lives in `output_state`, in three parts:
// the file table, the shell and temporary-file naming of commands, and the sprintf buffer. Each
// part starts from its default member initializers, and a reset builds it again from them, so
// that a reset state is the start-up state. The parts are reached directly (a global, no
// pointer), as the print and printf paths want.
// output_reset is called by main/embed.h after the layers above and before the records layer,
// whose readers the file table's getline entries hold.
// Covered by tests/reset/reset_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "values/limits.h"

struct FileEntry;

// The file table (files.h).
struct FileTableState {
    FileEntry* first = nullptr;  // the list, most recently used first
    bool ready = false;          // standard error has been entered
    bool closing_down = false;   // the close-down has begun: an error inside it returns at once
};

// The shell that runs commands and the temporary files of command pipes (command.h). The
// shell and the prefix are set up on first use, so a program that runs no command needs
// neither VOLESHELL nor VOLETMPDIR.
struct CommandState {
    bool shell_ready = false;
    std::vector<std::string> shell_words;  // the shell's program path, then its options
    std::vector<char*> shell_argv;  // shell_words, a slot for the command, and the final null
    bool prefix_ready = false;
    std::string temp_prefix;    // VOLETMPDIR, or empty
    uint16_t temp_counter = 0;  // the next temporary file number to try
};

// The sprintf work buffer (print.h): `size` bytes of text from `start`, plus room for the
// terminating zero that the platform's formatter writes. `start` is `fixed` unless -W sprintf
// asked for a larger buffer, which is then taken from the allocator.
struct SprintfState {
    char fixed[limits::sprintf_buffer + 1];
    char* start = fixed;
    std::size_t size = limits::sprintf_buffer;
};

struct OutputState {
    FileTableState files;
    CommandState commands;
    SprintfState sprintf_buffer;

    // Builds `part` again from its default member initializers, releasing what it owns.
    // Assigning a fresh value would not do for the sprintf buffer, whose start points into
    // itself.
    template <class Part>
    static void restart(Part& part) {
        part.~Part();
        new (&part) Part();
    }
};

extern OutputState output_state;

// The whole layer back to its start-up state: the file table released (file_table_release),
// the command state forgotten (reset_command_state), the default sprintf buffer again
// (sprintf_buffer_reset).
void output_reset();
