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

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "values/limits.h"

struct FileEntry;

// The file table (files.h).
struct FileTableState {
    FileEntry* first = nullptr;  // the list, most recently used first
    bool ready = false;          // standard error has been entered
    // The stream whose failed write has been reported: the close-down does not report it again
    // nor hand what an output pipe collected on it to its command.
    std::FILE* failed = nullptr;
    // Set at start-up when SIGPIPE was at its default action (catch_broken_pipes), and set
    // when a write found the pipe broken: the run then ends as that signal would.
    bool broken_pipe_ends_run = false;
    bool broken_pipe = false;
};

// A temporary file of a command pipe (temp_files.h), or a free place for one. The list is
// walked by the handler of the signals that end the run, at any instant: places are only put
// at its head and leave it only at the reset, with those signals blocked, and what the handler
// reads is atomic. `on_disk` is the name while the file exists and null otherwise; `name` and
// `number` change only while it is null.
struct TempFile {
    std::atomic<TempFile*> next{nullptr};
    std::atomic<const char*> on_disk{nullptr};
    std::string name;
    uint16_t number = 0;
    bool in_use = false;  // a pipe holds it (its file may be removed already)
    int kept = -1;        // a descriptor closed when the file is forgotten, or -1
    int status = 0;       // an input pipe's command's exit status, as run_command gives it
};
static_assert(std::atomic<TempFile*>::is_always_lock_free &&
                  std::atomic<const char*>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

// The shell that runs commands and the temporary files of command pipes (command.h). The
// shell and the prefix are set up on first use, so a program that runs no command reads
// neither VOLESHELL nor the temporary directory's variables.
struct CommandState {
    bool shell_ready = false;
    bool shell_failed = false;             // reported once; no command runs any more
    std::vector<std::string> shell_words;  // the shell's program as written, then its options
    std::string shell_path;                // the program found on PATH
    std::vector<char*> shell_argv;       // shell_words, a slot for the command, and the final null
    bool child_status_restored = false;  // SIGCHLD was ignored and is back to its default
    struct sigaction former_child_action {};
    bool prefix_ready = false;
    std::string temp_prefix;    // VOLETMPDIR, or the temporary directory and a "/"
    uint16_t temp_counter = 0;  // the next temporary file number to try
    std::atomic<TempFile*> temp_files{nullptr};
    bool own_group = false;  // commands lead process groups of their own (no terminal)
    // The command being waited for, for the handler of the ending signals: its process id, or
    // minus its process group; 0 when none.
    std::atomic<pid_t> running{0};
    // The signals that end the run (temp_files.h), looked at on the first file or command.
    static constexpr int ending_signal_count = 11;
    bool signals_checked = false;
    bool signal_caught[ending_signal_count] = {};  // handled now: the files are removed
    struct sigaction former_action[ending_signal_count] = {};
};
static_assert(std::atomic<pid_t>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

// The sprintf work buffer (print.h): `size` bytes of text from `start`, plus room for the
// terminating zero that the platform's formatter writes. `start` is `fixed` unless -W sprintf
// asked for a larger buffer, which is then taken from the allocator.
struct SprintfState {
    char fixed[limits::sprintf_buffer + 1];
    char* start = fixed;
    std::size_t size = limits::sprintf_buffer;
};

// One step of a parsed printf format (print.cpp): literal text, then a conversion unless
// `conversion` is false. What parsing decides from the format alone; the arguments come in when
// the steps are carried out. Places are offsets into the format.
struct FormatStep {
    uint32_t text_at = 0, text_len = 0;  // the literal text before the conversion
    uint32_t start = 0;                  // the conversion's "%"
    uint32_t head_end = 0;               // where its modifier (or conversion character) begins
    int counter = 0;                     // its number among the format's "%"s, for messages
    int width = -1, precision = -1;      // as written; -1: none (or a "*")
    bool conversion = false;
    bool minus = false, plus = false, space = false, zero = false, alt = false;
    bool width_star = false, precision_star = false;
    bool width_too_big = false;      // a written width beyond the formatter's int
    bool precision_too_big = false;  // the same for a precision
    char modifier = 0;
    char conv = 0;  // 0: the format ends before its conversion character
};

// Formats parsed before, each with its text, so that a printf or sprintf run again with the
// same format (most are constants in a loop) does not parse it again. A slot is chosen by the
// address of the format's text and serves any format with the same bytes; the cache holds no
// reference to the strings, so it changes no string's life.
struct PrintfFormat {
    std::string text;
    std::vector<FormatStep> steps;
};
struct PrintfFormatCache {
    static constexpr std::size_t slots = 32;
    PrintfFormat formats[slots];
};

struct OutputState {
    FileTableState files;
    CommandState commands;
    SprintfState sprintf_buffer;
    PrintfFormatCache printf_formats;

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

// The whole layer back to its start-up state: the file table released (file_table_release)
// and the error flags of standard output and error cleared,
// the command state forgotten (reset_command_state), the default sprintf buffer again
// (sprintf_buffer_reset), the parsed printf formats forgotten.
void output_reset();
