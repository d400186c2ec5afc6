// The file table: every redirection the program names, open under its name until closed.
//
// A name is opened on first use with a kind (">", ">>", "|" to a command, a command into
// getline, getline from a file) and reused afterwards; ">" and ">>" on one name share the
// stream first opened, any other mix of kinds is a run-time error. The list is kept most
// recently used first. Standard error is the first entry, under "/dev/stderr". For output,
// "/dev/stderr" and "/dev/fd/2" name standard error and "/dev/stdout" and "/dev/fd/1" standard
// output themselves, never a second stream on them; closing those names only flushes them.
// Covered by tests/unit/files_test.cpp and the e2e cases redirect-*.t.
#pragma once

#include <cstdint>
#include <cstdio>

struct SharedString;
struct InputFile;

// The kinds of getline and of redirections, as the translator writes them (pushint) and the
// routines read them from the top of the evaluation stack (raw integers).
enum FileKind : int16_t {
    InMain = 0,      // getline from the main input: no file entry
    OutWrite = -1,   // print > name
    OutAppend = -2,  // print >> name
    OutPipe = -3,    // print | command
    InPipe = -4,     // command | getline
    InFile = -5,     // getline < name
};
// print and printf tell a redirection's kind from their argument count by its sign.
static_assert(OutWrite < 0 && OutAppend < 0 && OutPipe < 0, "output kinds are negative");

struct FileEntry {
    FileEntry* next;
    SharedString* name;    // the entry holds one reference
    int16_t kind;          // a FileKind
    uint16_t temp_number;  // OutPipe, InPipe: the number of the temporary file
    void* stream;          // std::FILE* for the output kinds, InputFile* for the input kinds
};

// The list itself, most recently used first, is output_state.files.first (output/state.h).

// Start-up: enters standard error under "/dev/stderr" as the first entry (kind OutWrite). The
// table also enters it by itself on first use, so calling this is optional but harmless.
void file_table_init();

// The stream for `name` used as `kind`, opened on first use. Output kinds return a std::FILE*
// or end the run ("cannot open \"%s\" for output"); input kinds return an InputFile* or null
// when the file or command cannot be opened. Inconsistent use of a name ends the run.
void* file_find(SharedString* name, int kind);
inline std::FILE* file_find_output(SharedString* name, int kind) {
    return static_cast<std::FILE*>(file_find(name, kind));
}
inline InputFile* file_find_input(SharedString* name, int kind) {
    return static_cast<InputFile*>(file_find(name, kind));
}

// A command text holding a NUL byte cannot be handed to the command interpreter whole: true,
// after "cannot run command %s" with the reason "Invalid argument", for such a text.
bool refuse_command(const SharedString* command);

// Closes the entry of `name`: 0 for files, the command's exit status for a pipe either way, -1
// when the name is not open.
int file_close(const SharedString* name);

// fflush: writes out what output holds in its buffer. file_flush_all flushes every output file,
// the temporary file of every output pipe (its command runs only when the pipe is closed) and
// standard output and error; file_flush(name) the output file or pipe of that name, or the
// standard stream that "/dev/stdout", "/dev/stderr", "/dev/fd/1" or "/dev/fd/2" names, and
// gives 0, or -1 when no output of that name is open (a name open for getline only has nothing
// to flush). A write that failed is reported and ends the run, as output_write_failed says.
void file_flush_all();
int file_flush(const SharedString* name);

// The end of the run: input pipes closed and their temporary files removed, output files and
// the standard streams flushed, then the commands of output pipes run. A write that failed is
// reported ("vole: " and the system's reason) and the process then ends with status 1, whatever
// status exit_program was given (a broken pipe ends it as SIGPIPE, see catch_broken_pipes).
// Start-up registers it as the close-down that exit_program runs before it ends the process
// (values/exit.h).
void close_down();

// A write to `stream` has failed (its error flag is set; `err` is the system's reason, 0 when
// unknown). Reports "write error on ..." with the file's or command's name, or "standard
// output" or "standard error", and ends the run with status 1; the close-down still flushes
// every other stream and runs the other output pipes, but does not report this stream again
// nor run the command of an output pipe on what it collected. A broken pipe while SIGPIPE
// would have ended vole (see catch_broken_pipes) is not reported: the run ends, after the
// same close-down, as that signal ends it.
[[noreturn]] void output_write_failed(std::FILE* stream, int err);

// Start-up: when SIGPIPE is at its default action, a write into a broken pipe must still end
// vole as the signal does, but only once what was written to other files is out. The signal
// is caught by a handler that does nothing (commands started later get the default action
// again, as a caught signal is not inherited), so the write returns its error and the run
// ends in order, through the close-down. An ignored SIGPIPE stays ignored: a broken pipe is
// then a write error like any other.
void catch_broken_pipes();

// Back to the start-up state: every entry is given back, its stream closed (the standard
// streams only flushed) and its temporary file removed, without running any command; nothing
// is reported. The table is then empty and not ready, as before file_table_init.
void file_table_release();
// file_table_release, then file_table_init.
void file_table_reset();
