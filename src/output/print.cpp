// print, printf and sprintf; see print.h.
#include "output/print.h"

#include <cstdlib>
#include <cstring>

#include "execute/interp.h"
#include "main/limits.h"
#include "main/run.h"
#include "main/variables.h"
#include "output/files.h"
#include "records/field.h"
#include "values/checked.h"
#include "values/diagnostics.h"

namespace {

// The sprintf work buffer: `sprintf_size` bytes of text plus room for the terminating zero that
// the platform's formatter writes.
char default_sprintf_buffer[limits::sprintf_buffer + 1];
char* sprintf_start = default_sprintf_buffer;
std::size_t sprintf_size = limits::sprintf_buffer;

inline bool is_default_format(const char* f) {
    return f[0] == '%' && f[1] == '.' && f[2] == '6' && f[3] == 'g' && f[4] == 0;
}

// Decimal text of a 16-bit integer into `buf` (at least 8 bytes); returns its length.
inline int small_int_text(char* buf, int v) {
    char tmp[8];
    int n = 0;
    unsigned u = v < 0 ? static_cast<unsigned>(-v) : static_cast<unsigned>(v);
    do {
        tmp[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    int len = 0;
    if (v < 0) buf[len++] = '-';
    while (n) buf[len++] = tmp[--n];
    return len;
}

[[noreturn]] void bad_print_cell() {
    report_internal_error("bad cell passed to print_cell");
}

void print_number(double d, FILE* stream) {
    if (d_is_i16(d)) {
        char buf[8];
        int len = small_int_text(buf, static_cast<int>(d));
        fwrite_unlocked(buf, 1, static_cast<std::size_t>(len), stream);
        return;
    }
    const char* fmt = cell_has_string(ofmt_cell) ? ofmt_cell->str->chars() : "%.6g";
    if (is_default_format(fmt)) {
        char buf[40];
        int len = std::snprintf(buf, sizeof buf, "%.6g", d);
        fwrite_unlocked(buf, 1, static_cast<std::size_t>(len), stream);
        return;
    }
    SharedString* s = format_number(fmt, d);
    fwrite_unlocked(s->chars(), 1, s->len, stream);
    string_release(s);
}

// The stream of a print or printf: a redirection on top (name below its kind), or standard
// output. Returns the stream and moves `sp` to the count entry.
FILE* output_stream(Cell*& sp) {
    int kind = entry_int(sp);
    if (kind >= 0) return stdout;
    Cell* name = sp - 1;
    if (name->kind < Cell::String) cell_to_string(name);
    FILE* stream = file_find_output(name->str, kind);
    string_release(name->str);
    sp -= 2;
    return stream;
}

}  // namespace

void print_cell(const Cell* c, FILE* stream) {
    switch (c->kind) {
        case Cell::Uninit: return;
        case Cell::Number: print_number(c->number, stream); return;
        case Cell::String:
        case Cell::StrNum:
        case Cell::MaybeStrNum: {
            const SharedString* s = c->str;
            if (s->len == 1)
                putc_unlocked(s->chars()[0], stream);
            else if (s->len)
                fwrite_unlocked(s->chars(), 1, s->len, stream);
            return;
        }
        default: bad_print_cell();
    }
}

Cell* bi_print(Cell* sp) {
    FILE* stream = output_stream(sp);
    int n = entry_int(sp);
    Cell* args = sp - n;  // the first argument
    if (n == 0) {
        print_cell(record_cell, stream);
    } else {
        const Cell* ofs = &builtin_cells[BV_OFS];
        for (int i = 0; i < n; ++i) {
            if (i) print_cell(ofs, stream);
            print_cell(args + i, stream);
            cell_release(args + i);
        }
    }
    print_cell(&builtin_cells[BV_ORS], stream);
    return args - 1;
}

namespace {

// Where do_printf puts its text: a stream, or the sprintf buffer from `w` up to `end`.
struct Output {
    FILE* stream;
    char* w;
    char* end;
    const char* format;  // for messages
    const char* caller() const { return stream ? "printf" : "sprintf"; }
};

[[noreturn]] void sprintf_overflow() {
    report_runtime_limit_exceeded("sprintf buffer", static_cast<unsigned>(sprintf_size));
}

[[noreturn]] void not_enough_arguments(const Output& o) {
    report_runtime_error("not enough arguments passed to %s(\"%s\")", o.caller(), o.format);
}

[[noreturn]] void improper_conversion(const Output& o, int counter) {
    report_runtime_error("improper conversion(number %d) in %s(\"%s\")", counter, o.caller(),
                         o.format);
}

inline void put_text(Output& o, const char* p, std::size_t len) {
    if (o.stream) {
        fwrite_unlocked(p, 1, len, o.stream);
        return;
    }
    if (len > static_cast<std::size_t>(o.end - o.w)) sprintf_overflow();
    std::memcpy(o.w, p, len);
    o.w += len;
}

// One conversion handed to the platform's formatter, with the star values that it uses.
template <class T>
void emit(Output& o, const char* spec, int nstar, const int* star, T v) {
    if (o.stream) {
        switch (nstar) {
            case 0: std::fprintf(o.stream, spec, v); break;
            case 1: std::fprintf(o.stream, spec, star[0], v); break;
            default: std::fprintf(o.stream, spec, star[0], star[1], v); break;
        }
        return;
    }
    auto room = static_cast<std::size_t>(o.end - o.w);
    int n;
    switch (nstar) {
        case 0: n = std::snprintf(o.w, room + 1, spec, v); break;
        case 1: n = std::snprintf(o.w, room + 1, spec, star[0], v); break;
        default: n = std::snprintf(o.w, room + 1, spec, star[0], star[1], v); break;
    }
    if (n < 0 || static_cast<std::size_t>(n) > room) sprintf_overflow();
    // The collected text ends at the first zero byte of what was produced.
    o.w += strnlen(o.w, static_cast<std::size_t>(n));
}

inline bool is_flag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a "%c" argument, by its kind.
int char_argument(Cell* c) {
    for (;;) {
        switch (c->kind) {
            case Cell::Uninit: return 0;
            case Cell::Number:
            case Cell::StrNum: return d_to_i32(c->number);
            case Cell::String: return static_cast<unsigned char>(c->str->chars()[0]);
            case Cell::MaybeStrNum: cell_check_strnum(c); continue;
            default: report_internal_error("printf %c");
        }
    }
}

}  // namespace

SharedString* do_printf(FILE* stream, const char* format, int argc, Cell* args) {
    Output o{stream, sprintf_start, sprintf_start + sprintf_size, format};
    int counter = 0;
    int next = 0;  // the next argument
    const char* p = format;
    char small_spec[64];
    for (;;) {
        const char* q = p;
        while (*q && *q != '%') ++q;
        if (q != p) put_text(o, p, static_cast<std::size_t>(q - p));
        if (!*q) break;
        ++counter;
        if (q[1] == '%') {
            put_text(o, "%", 1);
            p = q + 2;
            continue;
        }
        const char* start = q++;
        while (is_flag(*q)) ++q;
        int star[2];
        int nstar = 0;
        if (*q == '*') {
            if (next >= argc) not_enough_arguments(o);
            cell_to_number(&args[next]);
            star[nstar++] = d_to_i16(args[next++].number);
            ++q;
        } else {
            while (is_digit(*q)) ++q;
        }
        if (*q == '.') {
            ++q;
            if (*q == '*') {
                if (next >= argc) not_enough_arguments(o);
                cell_to_number(&args[next]);
                star[nstar++] = d_to_i16(args[next++].number);
                ++q;
            } else {
                while (is_digit(*q)) ++q;
            }
        }
        if (next >= argc) not_enough_arguments(o);
        const char* modifier_at = q;
        char modifier = 0;
        if (*q == 'l' || *q == 'h') modifier = *q++;
        char conv = *q;
        if (!conv) improper_conversion(o, counter);
        p = q + 1;

        // The conversion text without its modifier; "l" again for a long integer conversion.
        auto head = static_cast<std::size_t>(modifier_at - start);
        char* spec =
            head + 3 <= sizeof small_spec ? small_spec : static_cast<char*>(std::malloc(head + 3));
        std::memcpy(spec, start, head);
        std::size_t k = head;
        Cell* arg = &args[next++];
        switch (conv) {
            case 'e':
            case 'f':
            case 'g':
            case 'E':
            case 'G':
                if (modifier) improper_conversion(o, counter);
                spec[k++] = conv;
                spec[k] = 0;
                cell_to_number(arg);
                emit(o, spec, nstar, star, arg->number);
                break;
            case 'd':
            case 'i':
            case 'o':
            case 'u':
            case 'x':
            case 'X': {
                cell_to_number(arg);
                int32_t v = d_to_i32(arg->number);
                bool is_signed = conv == 'd' || conv == 'i';
                if (modifier == 'l') {
                    spec[k++] = 'l';
                    spec[k++] = conv;
                    spec[k] = 0;
                    if (is_signed)
                        emit(o, spec, nstar, star, static_cast<long>(v));
                    else
                        emit(o, spec, nstar, star,
                             static_cast<unsigned long>(static_cast<uint32_t>(v)));
                } else {
                    // Without "l" only the low 16 bits are passed, as a 16-bit integer.
                    spec[k++] = conv;
                    spec[k] = 0;
                    auto low = static_cast<uint16_t>(static_cast<uint32_t>(v));
                    if (is_signed)
                        emit(o, spec, nstar, star, static_cast<int>(static_cast<int16_t>(low)));
                    else
                        emit(o, spec, nstar, star, static_cast<unsigned>(low));
                }
                break;
            }
            case 'c':
                if (modifier) improper_conversion(o, counter);
                spec[k++] = conv;
                spec[k] = 0;
                emit(o, spec, nstar, star, char_argument(arg));
                break;
            case 's':
                if (modifier) improper_conversion(o, counter);
                spec[k++] = conv;
                spec[k] = 0;
                if (arg->kind < Cell::String) cell_to_string(arg);
                emit(o, spec, nstar, star, static_cast<const char*>(arg->str->chars()));
                break;
            default: improper_conversion(o, counter);
        }
        if (spec != small_spec) std::free(spec);
    }
    if (stream) return nullptr;
    return new_string_from(sprintf_start, static_cast<std::size_t>(o.w - sprintf_start));
}

Cell* bi_printf(Cell* sp) {
    FILE* stream = output_stream(sp);
    int n = entry_int(sp);
    Cell* args = sp - n;
    if (n > 0) {
        if (args->kind < Cell::String) cell_to_string(args);
        do_printf(stream, args->str->chars(), n - 1, args + 1);
        string_release(args->str);
        for (int i = 1; i < n; ++i) cell_release(args + i);
    }
    return args - 1;
}

Cell* bi_sprintf(Cell* sp) {
    int n = entry_int(sp);
    Cell* args = sp - n;
    if (args->kind < Cell::String) cell_to_string(args);
    SharedString* result = do_printf(nullptr, args->str->chars(), n - 1, args + 1);
    string_release(args->str);
    args->kind = Cell::String;
    args->str = result;
    for (int i = 1; i < n; ++i) cell_release(args + i);
    return args;
}

std::size_t sprintf_buffer_size() {
    return sprintf_size;
}

void set_sprintf_buffer_size(std::size_t bytes) {
    if (bytes <= limits::sprintf_buffer) return;
    sprintf_start = static_cast<char*>(block_alloc(bytes_to_units(bytes + 1)));
    sprintf_size = bytes;
}
