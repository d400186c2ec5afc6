// Buffered record reading and the main input stream; see input.h.
#include "records/input.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/field.h"
#include "records/split.h"
#include "records/state.h"
#include "values/array.h"
#include "values/char_class.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/escapes.h"
#include "values/exit.h"
#include "values/state.h"
#include "values/symbol_table.h"
#include "values/variables.h"

namespace {

[[noreturn]] void read_failed() {
    report_fatal_at_once(errno, "read error");
}

InputFile* open_descriptor(int fd, bool main, bool regular);

// One read, again after an interruption: what it brought, 0 at the end.
std::size_t read_some(int fd, char* buf, std::size_t count) {
    for (;;) {
        ssize_t n = ::read(fd, buf, count);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) read_failed();
    }
}

// Reads more text into [at, at + want) and sets InputAtEnd at the end of the file. A regular
// file is read until the space is full, and a short count is its end. Anything else gives what
// one read brings, at least a byte unless at the end: the records in it must not wait for the
// writer to fill the buffer (tail -f, a request and its answer over a FIFO).
std::size_t fill(InputFile* f, char* at, std::size_t want) {
    const bool whole = f->flags & InputWholeBlocks;
    std::size_t got =
        whole ? read_fully(f->descriptor, at, want) : read_some(f->descriptor, at, want);
    if (whole ? got < want : got == 0) f->flags |= InputAtEnd;
    return got;
}

// Doubles the buffer, which one unfinished record fills. Doubling keeps the cost of a very long
// record linear. A record that passes the largest string ends the run here, before the buffer
// grows for it.
void grow_buffer(InputFile* f) {
    if (f->capacity > limits::largest_string) string_length_exceeded();
    std::size_t cap = f->capacity * 2;
    auto* b = static_cast<char*>(std::realloc(f->buffer, cap + 1));
    if (!b) report_runtime_error("out of memory");
    f->buffer = b;
    f->capacity = cap;
}

// Line mode: one whole line from the line stream, returned at once.
char* read_line(InputFile* f, std::size_t* len) {
    std::FILE* s = f->line_stream;
    std::size_t n = 0;
    int c = 0;
    while ((c = std::getc(s)) != EOF && c != '\n') {
        if (n == f->capacity) grow_buffer(f);
        f->buffer[n++] = static_cast<char>(c);
    }
    if (c == EOF && std::ferror(s)) read_failed();
    if (n == 0 && c == EOF) return nullptr;
    char* b = f->buffer;
    b[n] = 0;
    f->position = f->end = b + n;  // nothing left unread: the next call reads again
    *len = n;
    return b;
}

// Makes room for more text after the unfinished record that starts at `start` and reads it.
// Returns the record's new start.
char* more_text(InputFile* f, char* start) {
    std::size_t have = static_cast<std::size_t>(f->end - start);
    if (start != f->buffer)
        std::memmove(f->buffer, start, have);
    else if (have == f->capacity)
        grow_buffer(f);
    // Otherwise a read from a pipe brought less than the buffer holds: the rest is room enough.
    start = f->buffer;
    std::size_t got = fill(f, start + have, f->capacity - have);
    f->end = start + have + got;
    *f->end = 0;
    f->position = start;
    return start;
}

void set_filename(const char* text) {
    Cell* fn = &values_state.builtin_cells[BV_FILENAME];
    cell_release(fn);
    fn->kind = Cell::String;
    fn->str = new_string(text);
}

InputFile* open_standard_input() {
    set_filename("-");
    records_state.main_input = input_open_descriptor(0, true);
    return records_state.main_input;
}

AssocArray* argv_array() {
    if (!records_state.argv_found) {
        Symbol* s = find_symbol("ARGV");
        if (s->kind != SK_ARRAY) report_internal_error("ARGV is not an array");
        records_state.argv_found = s->value.array;
    }
    return records_state.argv_found;
}

}  // namespace

std::size_t read_fully(int fd, char* buf, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        std::size_t n = read_some(fd, buf + got, count - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

InputFile* input_open(const char* name, bool main) {
    if (name[0] == '-' && name[1] == 0) return input_open_descriptor(0, main);
    int fd;
    do fd = ::open(name, O_RDONLY);
    while (fd < 0 && errno == EINTR);
    // A directory opens for reading but gives no records: it cannot be opened as input.
    struct stat st;
    const bool known = fd >= 0 && ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0) {
        report_message(errno, "cannot open %s", name);
        return nullptr;
    }
    return open_descriptor(fd, main, known && S_ISREG(st.st_mode));
}

InputFile* input_open(const SharedString* name, bool main) {
    if (holds_nul(name)) {
        report_message(EINVAL, "cannot open %s", name->chars());
        return nullptr;
    }
    return input_open(name->chars(), main);
}

InputFile* input_open_descriptor(int fd, bool main) {
    struct stat st;
    return open_descriptor(fd, main, ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode));
}

namespace {

// An InputFile reading fd; `regular` (a regular file) is read in whole blocks.
InputFile* open_descriptor(int fd, bool main, bool regular) {
    auto* f = static_cast<InputFile*>(block_alloc(bytes_to_units(sizeof(InputFile))));
    f->descriptor = fd;
    f->line_stream = nullptr;
    f->capacity = records_state.input_initial_capacity;
    f->buffer = static_cast<char*>(system_alloc(f->capacity + 1));
    f->buffer[0] = 0;
    f->position = f->end = f->buffer;
    f->flags = InputAtStart | (main ? InputMain : 0u) | (regular ? InputWholeBlocks : 0u);
    if (records_state.rs_shadow.type == RsChar && records_state.rs_shadow.character == '\n' &&
        ::isatty(fd)) {
        f->line_stream = fd == 0 ? stdin : ::fdopen(fd, "r");
        if (!f->line_stream) report_fatal_at_once(errno, "fdopen failed");
    }
    return f;
}

}  // namespace

char* input_next_record(InputFile* f, std::size_t* len) {
    for (;;) {
        if (f->position == f->end) {
            if (f->flags & InputAtEnd) {
                if (f->flags & InputMain) {
                    f = next_main_input(false);
                    continue;
                }
                // A reader that is not the main input gives back its buffer and descriptor at
                // its end; it goes on answering "end of input" until it is closed.
                input_release(f);
                *len = 0;
                return nullptr;
            }
            if (f->line_stream) {
                if (char* r = read_line(f, len)) return r;
                f->flags |= InputAtEnd;
                f->buffer[0] = 0;
                f->position = f->end = f->buffer;
                continue;
            }
            std::size_t got = fill(f, f->buffer, f->capacity);
            f->position = f->buffer;
            f->end = f->buffer + got;
            *f->end = 0;
            if (got == 0) {
                f->flags |= InputAtEnd;
                continue;
            }
            f->flags &= ~InputAtStart;
        }
        // Paragraph mode: line feeds before a record never make one, across as many blocks as
        // they fill. Not only at the start of the input: RS may become "" anywhere, for example
        // with only "\n" left of the file, which must give no (empty) record.
        // So are those that go on the separator of a paragraph handed over when the text that
        // had arrived ended in it, whatever RS has become since.
        if (records_state.rs_shadow.type == RsParagraph || (f->flags & InputInSeparator)) {
            while (f->position < f->end && *f->position == '\n') ++f->position;
            if (f->position == f->end) continue;
            f->flags &= ~InputInSeparator;
        }

        char* start = f->position;
        char* searched = start;  // where a byte search may resume after more text came
        for (;;) {
            char* sep = nullptr;
            std::size_t sep_len = 0;
            switch (records_state.rs_shadow.type) {
                case RsChar:
                    sep = static_cast<char*>(
                        std::memchr(searched, records_state.rs_shadow.character,
                                    static_cast<std::size_t>(f->end - searched)));
                    sep_len = 1;
                    break;
                case RsString:
                    sep_len = records_state.rs_shadow.str->len;
                    sep = static_cast<char*>(
                        ::memmem(searched, static_cast<std::size_t>(f->end - searched),
                                 records_state.rs_shadow.str->chars(), sep_len));
                    break;
                case RsRegex:
                case RsParagraph: {
                    // "^" holds only at the start of the input: after the first record the
                    // search is anchored at the end of the buffer, where no record starts.
                    const char* anchor =
                        f->flags & InputTaken ? f->buffer + f->capacity + 1 : start;
                    // Never going on from the search for the record before: the text has
                    // changed since (its separator became a zero byte).
                    const char* m = first_nonempty_match(
                        anchor, start, f->end, records_state.rs_shadow.re, &sep_len, false);
                    // A match that reaches the end of the text read so far might grow, and
                    // what it would grow into decides where the next record starts: that takes
                    // the next read or the end of the input. In paragraph mode the record has
                    // ended whatever follows (more line feeds only lengthen its separator), so
                    // it is handed over now and those line feeds are passed over later.
                    if (m && (m + sep_len < f->end || (f->flags & InputAtEnd))) {
                        sep = const_cast<char*>(m);
                    } else if (m && records_state.rs_shadow.type == RsParagraph) {
                        sep = const_cast<char*>(m);
                        f->flags |= InputInSeparator;
                    }
                    break;
                }
                default: report_internal_error("type of rs_shadow");
            }
            if (sep) {
                *sep = 0;
                f->position = sep + sep_len;
                f->flags |= InputTaken;
                *len = static_cast<std::size_t>(sep - start);
                return start;
            }
            if (f->flags & InputAtEnd) {
                std::size_t n = static_cast<std::size_t>(f->end - start);
                f->position = f->end;
                f->flags |= InputTaken;
                if (records_state.rs_shadow.type == RsParagraph && n > 0 && start[n - 1] == '\n')
                    start[--n] = 0;
                *len = n;
                return start;
            }
            std::size_t done = static_cast<std::size_t>(f->end - start);
            if (records_state.rs_shadow.type == RsString)
                done = done >= sep_len ? done - sep_len + 1 : 0;
            start = more_text(f, start);
            searched = start + done;
        }
    }
}

void input_release(InputFile* f) {
    if (f == &records_state.exhausted_input || f->buffer == records_state.empty_text) return;
    std::free(f->buffer);
    f->buffer = f->position = f->end = records_state.empty_text;
    f->capacity = 0;
    if (f->line_stream) {
        if (f->line_stream != stdin) std::fclose(f->line_stream);
    } else if (f->descriptor != 0) {
        ::close(f->descriptor);
    }
    f->line_stream = nullptr;
    f->flags = InputAtEnd;
}

void input_close(InputFile* f) {
    if (f == &records_state.exhausted_input) return;
    input_release(f);
    block_free(f, bytes_to_units(sizeof(InputFile)));
}

InputFile* open_main_input() {
    Cell argc;
    cell_copy(&argc, &values_state.builtin_cells[BV_ARGC]);
    cell_to_number(&argc);
    if (argc.number != 1) return next_main_input(true);
    return open_standard_input();
}

InputFile* next_main_input(bool first) {
    if (records_state.next_piece) return records_state.main_input = records_state.next_piece();
    if (records_state.main_input) {
        input_close(records_state.main_input);
        records_state.main_input = nullptr;
    }
    Cell* fn = &values_state.builtin_cells[BV_FILENAME];
    cell_release(fn);
    fn->kind = Cell::Uninit;
    Cell* fnr = &values_state.builtin_cells[BV_FNR];
    cell_release(fnr);
    fnr->kind = Cell::Number;
    fnr->number = 0;

    Cell argc;
    cell_copy(&argc, &values_state.builtin_cells[BV_ARGC]);
    cell_to_number(&argc);
    Cell name;
    for (;;) {
        if (!(records_state.argv_index < argc.number)) {
            if (first) return open_standard_input();
            set_filename("");
            records_state.main_input = &records_state.exhausted_input;
            return records_state.main_input;
        }
        Cell key;
        key.kind = Cell::Number;
        key.number = records_state.argv_index;
        records_state.argv_index += 1;
        Cell* element = array_find(argv_array(), &key, ARRAY_LOOK);
        if (!element) continue;
        cell_copy(&name, element);
        cell_to_string(&name);
        if (name.str->len == 0 || command_line_assign(name.str->chars(), name.str->len)) {
            string_release(name.str);
            continue;
        }
        break;
    }
    records_state.main_input = input_open(name.str, true);
    if (!records_state.main_input) exit_program(1);
    cell_release(fn);
    fn->kind = Cell::String;
    fn->str = name.str;
    return records_state.main_input;
}

void main_input_end_file() {
    InputFile* f = records_state.main_input;
    if (!f || f == &records_state.exhausted_input) return;
    f->position = f->end;  // the text after the last record read is never looked at
    f->flags |= InputAtEnd;
}

bool command_line_assign(char* text, std::size_t len) {
    char* p = text;
    char* const end = text + len;
    if (p == end || char_class[static_cast<unsigned char>(*p)] != CC_LETTER) return false;
    while (p < end && (char_class[static_cast<unsigned char>(*p)] == CC_LETTER ||
                       char_class[static_cast<unsigned char>(*p)] == CC_DIGIT))
        ++p;
    if (p == end || *p != '=') return false;

    *p = 0;
    Symbol* s = find_symbol(text);
    *p = '=';
    Cell temp;
    Cell* target;
    switch (s->kind) {
        case SK_NONE:
            target = static_cast<Cell*>(block_alloc(bytes_to_units(sizeof(Cell))));
            target->kind = Cell::Uninit;
            s->kind = SK_VARIABLE;
            s->value.cell = target;
            break;
        case SK_VARIABLE:
        case SK_RECORD_COUNTER:
            target = s->value.cell;
            cell_release(target);
            break;
        case SK_FIELD: target = &temp; break;
        default:
            *p = 0;
            report_runtime_error("cannot command line assign to %s\n\ttype clash or keyword", text);
    }
    // The value is copied before its escapes are processed: the text may be an ARGV element's.
    auto n = static_cast<std::size_t>(end - (p + 1));
    SharedString* value = new_string_of_length(n);
    std::memcpy(value->chars(), p + 1, n);
    std::size_t processed = process_escapes(value->chars(), n);
    if (processed != n) {
        SharedString* shorter = new_string_from(value->chars(), processed);
        string_release(value);
        value = shorter;
    }
    target->kind = Cell::String;
    target->str = value;
    cell_check_strnum(target);
    if (target == &temp) {
        assign_field(s->value.cell, &temp);
        string_release(temp.str);
    }
    return true;
}
