// The file table and the close-down at the end of the run; see files.h.
//
// Output files are plain stdio streams; input files are the record reader's InputFiles; the
// two command pipes are opened and finished by the command layer (command.h), which knows
// their temporary files. A write that failed never passes for success: wherever a buffer is
// written out (by print and printf when it fills, by close, by fflush, by the close-down) a failure
// is reported once, "write error on ..." with the system's reason, and the run ends with status 1.
#include "output/files.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "output/command.h"
#include "output/state.h"
#include "records/field.h"
#include "records/input.h"
#include "values/diagnostics.h"
#include "values/exit.h"
#include "values/memory.h"

namespace {

const char stderr_name[] = "/dev/stderr";

constexpr std::size_t entry_units = bytes_to_units(sizeof(FileEntry));

inline bool same_name(const SharedString* a, const SharedString* b) {
    return a == b || (a->len == b->len && std::memcmp(a->chars(), b->chars(), a->len) == 0);
}

// The link that points at the entry of `name`, or at the list's end when none is open.
FileEntry** link_to(const SharedString* name) {
    FileEntry** link = &output_state.files.first;
    while (*link && !same_name((*link)->name, name)) link = &(*link)->next;
    return link;
}

inline bool is_name(const SharedString* s, const char* text, std::size_t len) {
    return s->len == len && std::memcmp(s->chars(), text, len) == 0;
}

// The standard stream that an output name stands for, or null. A second stream opened on
// standard output or error by one of their device names would have a buffer and a file
// position of its own: what it writes would come out of order, and where the stream is
// redirected to a file, the opening would truncate it and its writes overwrite earlier
// output. Such a name is the standard stream itself.
std::FILE* standard_stream_of(const SharedString* s) {
    if (s->len < 9 || s->chars()[0] != '/') return nullptr;
    if (is_name(s, "/dev/stderr", 11) || is_name(s, "/dev/fd/2", 9)) return stderr;
    if (is_name(s, "/dev/stdout", 11) || is_name(s, "/dev/fd/1", 9)) return stdout;
    return nullptr;
}

inline bool is_standard_stream(const void* f) {
    return f == stdout || f == stderr;
}

void ensure_ready() {
    if (!output_state.files.ready) file_table_init();
}

FileEntry* new_entry(SharedString* name, int kind) {
    auto* e = static_cast<FileEntry*>(block_alloc(entry_units));
    e->next = nullptr;
    e->name = name;
    e->kind = static_cast<int16_t>(kind);
    e->temp_number = 0;
    e->stream = nullptr;
    return e;
}

[[noreturn]] void cannot_open_for_output(int err, const SharedString* name) {
    report_message(err, "cannot open \"%s\" for output", name->chars());
    exit_program(1);
}

// Flushes an output stream; false (with the reason in *err) when a write failed, now or
// earlier.
bool flush_ok(std::FILE* f, int* err) {
    errno = 0;
    int r = std::fflush(f);
    *err = errno;
    return r == 0 && !std::ferror(f);
}

// Closes an output stream; false (with the reason in *err) when a write failed.
bool close_ok(std::FILE* f, int* err) {
    bool ok = flush_ok(f, err);
    errno = 0;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *err = errno;
    }
    return ok;
}

// What a failed write names: the standard streams by their role, any other stream by the name
// of its entry (a file, or the command an output pipe collects for).
void report_write_error(const std::FILE* f, const char* name, int err) {
    if (f == stdout)
        report_message(err, "write error on standard output");
    else if (f == stderr)
        report_message(err, "write error on standard error");
    else
        report_message(err, "write error on \"%s\"", name);
}

// A failed write found on `f`: reported, or, when it found a broken pipe and SIGPIPE would
// have ended vole there, noted so that the run ends as that signal would, without a message.
void note_failed_write(const std::FILE* f, const char* name, int err) {
    if (err == EPIPE && output_state.files.broken_pipe_ends_run)
        output_state.files.broken_pipe = true;
    else
        report_write_error(f, name, err);
}

const char* name_of_stream(const std::FILE* f) {
    for (FileEntry* e = output_state.files.first; e; e = e->next)
        if (e->stream == f) return e->name->chars();
    return "";
}

// The handler that stands for SIGPIPE's default action: it does nothing, so that the write
// returns its error and the run can end in order.
void on_broken_pipe(int) {}

void* open_stream(FileEntry* e) {
    SharedString* name = e->name;
    switch (e->kind) {
        case OutWrite:
        case OutAppend: {
            // Also after "/dev/stderr" was closed, it is standard error again.
            if (std::FILE* standard = standard_stream_of(name)) return standard;
            bool binary = (binmode_value() & 2) != 0;
            const char* mode = e->kind == OutWrite ? (binary ? "wb" : "w") : (binary ? "ab" : "a");
            if (holds_nul(name)) cannot_open_for_output(EINVAL, name);
            std::FILE* f = std::fopen(name->chars(), mode);
            if (!f) cannot_open_for_output(errno, name);
            return f;
        }
        case InFile: return input_open(name, false);
        case OutPipe: {
            if (holds_nul(name)) cannot_open_for_output(EINVAL, name);
            void* s = open_pipe(name->chars(), OutPipe, &e->temp_number);
            if (!s) cannot_open_for_output(errno, name);
            return s;
        }
        case InPipe:
            if (refuse_command(name)) return nullptr;
            return open_pipe(name->chars(), InPipe, &e->temp_number);
        default: report_internal_error("kind in file_find");
    }
}

}  // namespace

bool refuse_command(const SharedString* command) {
    if (!holds_nul(command)) return false;
    report_message(EINVAL, "cannot run command %s", command->chars());
    return true;
}

void file_table_init() {
    if (output_state.files.ready) return;
    output_state.files.ready = true;
    FileEntry* e = new_entry(new_string(stderr_name), OutWrite);
    e->stream = stderr;
    e->next = output_state.files.first;
    output_state.files.first = e;
}

void* file_find(SharedString* name, int kind) {
    ensure_ready();
    FileEntry** link = link_to(name);
    if (FileEntry* e = *link) {
        if (e->kind != kind && (e->kind < OutAppend || kind < OutAppend))
            report_runtime_error("use of file \"%s\"\n\tis inconsistent with previous use",
                                 name->chars());
        if (e != output_state.files.first) {
            *link = e->next;
            e->next = output_state.files.first;
            output_state.files.first = e;
        }
        return e->stream;
    }
    FileEntry* e = new_entry(name, kind);
    void* stream = open_stream(e);
    if (!stream) {  // an input file or command that cannot be read: getline gives -1
        block_free(e, entry_units);
        return nullptr;
    }
    e->stream = stream;
    string_ref(name);
    e->next = output_state.files.first;
    output_state.files.first = e;
    return stream;
}

int file_close(const SharedString* name) {
    ensure_ready();
    FileEntry* e = *link_to(name);
    if (!e) return -1;
    // The entry leaves the table once the close is done: closing may end the run (a failed
    // write, an output pipe's command that cannot start), and the table's release then gives
    // the entry back. Its stream is taken out at once, as the close-down does.
    void* stream = e->stream;
    e->stream = nullptr;

    int status = 0;
    int err = 0;
    bool ok = true;
    switch (e->kind) {
        case InFile: input_close(static_cast<InputFile*>(stream)); break;
        case InPipe:
            input_close(static_cast<InputFile*>(stream));
            status = finish_input_pipe(e->temp_number);
            break;
        case OutPipe:
            ok = close_ok(static_cast<std::FILE*>(stream), &err);
            if (ok)
                status = finish_output_pipe(e->name->chars(), e->temp_number);
            else
                remove_temp_file(e->temp_number);  // the command would get partial input
            break;
        default: {
            auto* f = static_cast<std::FILE*>(stream);
            // The standard streams stay open (standard error for vole's own messages, standard
            // output for print): closing their names only flushes them.
            ok = is_standard_stream(f) ? flush_ok(f, &err) : close_ok(f, &err);
            break;
        }
    }
    if (!ok) {
        note_failed_write(static_cast<std::FILE*>(stream), e->name->chars(), err);
        exit_program(1);
    }
    *link_to(name) = e->next;
    string_release(e->name);
    block_free(e, entry_units);
    return status;
}

namespace {

bool is_output(int kind) {
    return kind == OutWrite || kind == OutAppend || kind == OutPipe;
}

void flush_or_fail(std::FILE* f) {
    int err;
    if (!flush_ok(f, &err)) output_write_failed(f, err);
}

}  // namespace

void file_flush_all() {
    ensure_ready();
    for (FileEntry* e = output_state.files.first; e; e = e->next)
        if (is_output(e->kind) && e->stream && !is_standard_stream(e->stream))
            flush_or_fail(static_cast<std::FILE*>(e->stream));
    flush_or_fail(stdout);
    flush_or_fail(stderr);
}

int file_flush(const SharedString* name) {
    ensure_ready();
    if (std::FILE* standard = standard_stream_of(name)) {
        flush_or_fail(standard);
        return 0;
    }
    FileEntry* e = *link_to(name);
    if (!e || !is_output(e->kind) || !e->stream) return -1;
    flush_or_fail(static_cast<std::FILE*>(e->stream));
    return 0;
}

void close_down() {
    FileTableState& t = output_state.files;
    bool failed = false;
    int err;

    for (FileEntry* e = t.first; e; e = e->next) {
        if (e->kind != InPipe || !e->stream) continue;
        input_close(static_cast<InputFile*>(e->stream));
        remove_temp_file(e->temp_number);
        e->stream = nullptr;
    }
    // Files and standard output are flushed before the commands of output pipes run, so that
    // a command sees what the program wrote to a file.
    for (FileEntry* e = t.first; e; e = e->next) {
        if ((e->kind != OutWrite && e->kind != OutAppend) || !e->stream ||
            is_standard_stream(e->stream) || e->stream == t.failed)
            continue;
        if (!flush_ok(static_cast<std::FILE*>(e->stream), &err)) {
            note_failed_write(static_cast<std::FILE*>(e->stream), e->name->chars(), err);
            failed = true;
        }
    }
    for (std::FILE* f : {stdout, stderr}) {
        if (f != t.failed && !flush_ok(f, &err)) {
            note_failed_write(f, "", err);
            failed = true;
        }
    }
    for (FileEntry* e = t.first; e; e = e->next) {
        if (e->kind != OutPipe || !e->stream) continue;
        auto* f = static_cast<std::FILE*>(e->stream);
        e->stream = nullptr;
        if (f == t.failed) {  // reported already; the command would get partial input
            std::fclose(f);
            remove_temp_file(e->temp_number);
        } else if (close_ok(f, &err)) {
            finish_output_pipe(e->name->chars(), e->temp_number);
        } else {
            note_failed_write(f, e->name->chars(), err);
            remove_temp_file(e->temp_number);
            failed = true;
        }
    }
    if (t.broken_pipe) exit_by_signal(SIGPIPE);
    if (failed) {
        std::fflush(stderr);
        exit_at_once(1);
    }
}

void output_write_failed(std::FILE* stream, int err) {
    output_state.files.failed = stream;
    note_failed_write(stream, name_of_stream(stream), err);
    exit_program(1);
}

void catch_broken_pipes() {
    struct sigaction now;
    if (::sigaction(SIGPIPE, nullptr, &now) != 0) return;
    if (now.sa_handler != SIG_DFL && now.sa_handler != on_broken_pipe) return;
    struct sigaction catcher {};
    catcher.sa_handler = on_broken_pipe;
    sigemptyset(&catcher.sa_mask);
    catcher.sa_flags = SA_RESTART;
    if (::sigaction(SIGPIPE, &catcher, nullptr) == 0)
        output_state.files.broken_pipe_ends_run = true;
}

void file_table_release() {
    while (FileEntry* e = output_state.files.first) {
        output_state.files.first = e->next;
        if (e->stream) {
            switch (e->kind) {
                case InPipe:
                case InFile: input_close(static_cast<InputFile*>(e->stream)); break;
                default: {
                    auto* f = static_cast<std::FILE*>(e->stream);
                    if (is_standard_stream(f))
                        std::fflush(f);
                    else
                        std::fclose(f);
                    break;
                }
            }
            if (e->kind == OutPipe || e->kind == InPipe) remove_temp_file(e->temp_number);
        }
        string_release(e->name);
        block_free(e, entry_units);
    }
    OutputState::restart(output_state.files);
}

void file_table_reset() {
    file_table_release();
    file_table_init();
}
