// Buffered reading of records, and the main input stream.
//
// An InputFile reads a file, a pipe or a terminal and hands out one record at a time, cut in place
// at the record separator (rs_shadow). A regular file is read in whole blocks; anything else (a
// pipe, a FIFO, a terminal, a socket) gives what one read brings, so that a record is handed over
// as soon as its end has arrived and a reader that waits for an answer never waits for a block.
// The main input walks ARGV, performs the command-line assignments found there and keeps FILENAME
// and FNR in step. Covered by tests/unit/input_test.cpp, the e2e cases input-*.t and
// tests/streaming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "values/limits.h"
#include "values/memory.h"

enum InputFlags : unsigned {
    InputMain = 1,          // at its end the main input moves on to the next file
    InputAtEnd = 2,         // the end of the file was seen; nothing more will be read
    InputAtStart = 4,       // nothing read yet
    InputTaken = 8,         // a record has been returned: "^" of a regex RS no longer matches
    InputWholeBlocks = 16,  // a regular file: every read fills the buffer, a short one is the end
    InputInSeparator = 32,  // paragraph mode: the line feeds that come next end the last record
};

struct InputFile {
    int descriptor;          // 0 is standard input
    std::FILE* line_stream;  // terminals only: records are read line by line
    char* buffer;            // capacity + 1 bytes; the unread text always ends with a zero byte
    char* position;          // first unread character
    char* end;               // end of the buffered text (the zero byte)
    std::size_t capacity;    // bytes of text the buffer holds (a multiple of the page size)
    unsigned flags;
};

// Reads into buf until `count` bytes are in or the file ends, calling the system's read as often
// as that takes; returns the number of bytes read. A read that fails is "read error", which ends
// the process at once (report_fatal_at_once). The scanner reads program files through it too.
std::size_t read_fully(int fd, char* buf, std::size_t count);

// Opens a file ("-" is standard input) for reading records. On failure writes "cannot open %s"
// with the reason and returns null.
InputFile* input_open(const char* name, bool main);
// The same for a name that is a text of the program (ARGV, getline < name), which may hold a
// NUL byte: such a name cannot be opened ("Invalid argument").
InputFile* input_open(const SharedString* name, bool main);
InputFile* input_open_descriptor(int fd, bool main);

// The next record, zero-terminated in the buffer and valid until the next call on the same
// file, or null at the end of input. A main file moves on through ARGV by itself.
char* input_next_record(InputFile* f, std::size_t* len);

// Frees the buffer and the record and closes the descriptor (never descriptor 0).
void input_close(InputFile* f);

// The main input (records_state.main_input) is null until first needed; main_input_open in
// state.h opens it then.
InputFile* open_main_input();
InputFile* next_main_input(bool first);

// nextfile: the current file of the main input ends here, whatever it still holds. The next read
// moves on through ARGV as at the end of the file (FNR and FILENAME change, the assignments
// found on the way are done) or, after the last file, gives the end of input.
void main_input_end_file();

// Performs an ARGV element or -v value of the form name=value, `len` bytes long; false when it
// is not one. The value is every byte after the "=", NUL bytes included.
bool command_line_assign(char* text, std::size_t len);
// A -v value: an argument of the command line, which ends at its zero byte.
inline bool command_line_assign(char* text) {
    return command_line_assign(text, std::strlen(text));
}

// Frees the buffer and closes the descriptor but keeps the record, which from then on gives the
// end of input; input_close afterwards frees the record. Used by getline from a file at its end.
void input_release(InputFile* f);
