// print, printf and sprintf; see print.h.
#include "output/print.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "output/files.h"
#include "output/state.h"
#include "records/field.h"
#include "values/cell.h"
#include "values/checked.h"
#include "values/diagnostics.h"
#include "values/integer_format.h"
#include "values/limits.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// The part of write_bytes where the stream's buffer may be written out, kept out of line. A
// write that fails there ends the run at once: going on would print into a stream that loses
// everything, for as long as the program runs.
[[gnu::noinline]] void write_through(const char* p, std::size_t len, FILE* stream) {
    errno = 0;
    if (len == 1)
        putc_unlocked(*p, stream);
    else
        fwrite_unlocked(p, 1, len, stream);
    if (ferror_unlocked(stream)) output_write_failed(stream, errno);
}

// Every byte vole prints goes through here. Most pieces are short and fit in the stream's
// buffer: they are copied there directly, by the test that putc makes for one byte, instead of
// through a call of fwrite. A line buffered or unbuffered stream never shows free room there
// (its end may even lie before its write position), nor does a stream that has written nothing
// yet and has no buffer, so those take putc's or fwrite's path and flush as they should.
inline void write_bytes(const char* p, std::size_t len, FILE* stream) {
#ifdef __GLIBC__
    char* w = stream->_IO_write_ptr;
    if (stream->_IO_write_end - w >= static_cast<std::ptrdiff_t>(len)) {
        // The position moves first: the copy's stores could alias the stream for the compiler.
        stream->_IO_write_ptr = w + len;
        copy_short(w, p, len);
        return;
    }
#endif
    if (len != 0) write_through(p, len, stream);
}

[[noreturn]] void bad_print_cell() {
    report_internal_error("bad cell passed to print_cell");
}

void print_number(double d, FILE* stream) {
    if (d_prints_as_integer(d)) {
        char buf[int_text_room];
        char* end = buf + sizeof buf;
        char* p = integer_text(end, d);
        write_bytes(p, static_cast<std::size_t>(end - p), stream);
        return;
    }
    const char* fmt = cell_has_string(ofmt_cell) ? ofmt_cell->str->chars() : "%.6g";
    if (is_default_format(fmt)) {
        char buf[40];
        int len = std::snprintf(buf, sizeof buf, "%.6g", d);
        write_bytes(buf, static_cast<std::size_t>(len), stream);
        return;
    }
    SharedString* s = format_number(fmt, d);
    write_bytes(s->chars(), s->len, stream);
    string_release(s);
}

// The stream of a print or printf: a redirection on top (name below its kind), or standard
// output. Returns the stream and moves `sp` to the count entry. The name, now a string, stays
// on the stack for the caller to give back once it is done.
FILE* output_stream(Cell*& sp) {
    int kind = entry_int(sp);
    if (kind >= 0) return stdout;
    Cell* name = sp - 1;
    if (name->kind < Cell::String) cell_to_string(name);
    FILE* stream = file_find_output(name->str, kind);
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
            write_bytes(c->str->chars(), c->str->len, stream);
            return;
        }
        default: bad_print_cell();
    }
}

namespace {

// print_cell with the strings, the commonest values by far, written in line.
inline void put_cell(const Cell* c, FILE* stream) {
    if (cell_has_string(c))
        write_bytes(c->str->chars(), c->str->len, stream);
    else
        print_cell(c, stream);
}

// put_cell for an argument of print, which is given back once written and left Uninit.
inline void put_argument(Cell* c, FILE* stream) {
    if (cell_has_string(c)) {
        write_bytes(c->str->chars(), c->str->len, stream);
        string_release(c->str);
        c->kind = Cell::Uninit;
    } else {
        print_cell(c, stream);
    }
}

// print and printf may end the run while they write (a failed open or write, a conversion), and
// the interpreter then gives back the operands they still hold: every argument that print has
// not yet written (each string it has written is given back at once, its cell left Uninit,
// which holds nothing), every argument of printf, and the redirection's name, which both keep
// until they are done.
__attribute__((always_inline)) inline Cell* print_to(FILE* stream, Cell* sp) {
    const Cell* ors = &values_state.builtin_cells[BV_ORS];
    int n = entry_int(sp);
    if (n == 0) {
        record_ready();
        put_cell(record_cell, stream);
        put_cell(ors, stream);
        return sp - 1;
    }
    Cell* args = sp - n;  // the first argument
    const Cell* ofs = &values_state.builtin_cells[BV_OFS];
    put_argument(args, stream);
    for (int i = 1; i < n; ++i) {
        put_cell(ofs, stream);
        put_argument(args + i, stream);
    }
    put_cell(ors, stream);
    return args - 1;
}

// print or printf (`to`) with a redirection: the name is given back once the text is written.
// Kept out of line so that the plain case stays small.
template <Cell* (*to)(FILE*, Cell*)>
[[gnu::noinline]] Cell* redirected(Cell* sp) {
    const Cell* name = sp - 1;
    FILE* stream = output_stream(sp);
    Cell* below = to(stream, sp);
    string_release(name->str);
    return below;
}

}  // namespace

Cell* bi_print(Cell* sp) {
    if (entry_int(sp) < 0) return redirected<print_to>(sp);
    return print_to(stdout, sp);
}

namespace {

// Where do_printf puts its text: a stream, or the sprintf buffer from `w` up to `end`.
struct Output {
    FILE* stream;
    char* w;
    char* end;
    const char* format;  // for messages
    int counter;         // the conversion in hand, for messages
    const char* caller() const { return stream ? "printf" : "sprintf"; }
};

[[noreturn]] void sprintf_overflow() {
    report_runtime_limit_exceeded("sprintf buffer",
                                  static_cast<unsigned>(output_state.sprintf_buffer.size));
}

[[noreturn]] void not_enough_arguments(const Output& o) {
    report_runtime_error("not enough arguments passed to %s(\"%s\")", o.caller(), o.format);
}

[[noreturn]] void improper_conversion(const Output& o, int counter) {
    report_runtime_error("improper conversion(number %d) in %s(\"%s\")", counter, o.caller(),
                         o.format);
}

__attribute__((always_inline)) inline void put_text(Output& o, const char* p, std::size_t len) {
    if (o.stream) {
        write_bytes(p, len, o.stream);
        return;
    }
    if (len > static_cast<std::size_t>(o.end - o.w)) sprintf_overflow();
    copy_short(o.w, p, len);
    o.w += len;
}

// The platform's formatter refused a conversion (a result longer than it can count): the
// output it would have written is lost, so the run must not go on as if it had succeeded.
[[noreturn]] void formatter_refused(const Output& o) {
    improper_conversion(o, o.counter);
}

// One conversion handed to the platform's formatter, with the star values that it uses.
template <class T>
void emit(Output& o, const char* text, int nstar, const int* star, T v) {
    if (o.stream) {
        int n;
        errno = 0;
        switch (nstar) {
            case 0: n = std::fprintf(o.stream, text, v); break;
            case 1: n = std::fprintf(o.stream, text, star[0], v); break;
            default: n = std::fprintf(o.stream, text, star[0], star[1], v); break;
        }
        if (n < 0 && (errno == EOVERFLOW || errno == EINVAL)) formatter_refused(o);
        if (ferror_unlocked(o.stream)) output_write_failed(o.stream, errno);
        return;
    }
    auto room = static_cast<std::size_t>(o.end - o.w);
    int n;
    switch (nstar) {
        case 0: n = std::snprintf(o.w, room + 1, text, v); break;
        case 1: n = std::snprintf(o.w, room + 1, text, star[0], v); break;
        default: n = std::snprintf(o.w, room + 1, text, star[0], star[1], v); break;
    }
    if (n < 0 || static_cast<std::size_t>(n) > room) sprintf_overflow();
    o.w += n;  // all that was produced, a NUL byte of "%c" included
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
            case Cell::StrNum: return d_low_byte(c->number);
            case Cell::String: return static_cast<unsigned char>(c->str->chars()[0]);
            case Cell::MaybeStrNum: cell_check_strnum(c); continue;
            default: report_internal_error("printf %c");
        }
    }
}

// One parsed conversion.
struct Conversion {
    const char* start;     // the "%"
    const char* head_end;  // where the modifier (or the conversion character) begins
    bool minus, plus, space, zero, alt;
    int width;      // -1: none
    int precision;  // -1: none
    int nstar;
    int star[2];
    char conv;
};

// A sprintf conversion whose width is larger than the room left can only overflow: say so
// before the platform's formatter spends seconds counting out a result that cannot be kept. A
// precision says nothing of the length ("nan" has none of its digits, whether the conversion is
// a floating or an integer one; the integer conversions write their zeros themselves, meeting
// the bound at once), and a conversion that is improper is left to be reported as such.
void sprintf_room_for(const Output& o, const Conversion& c, char modifier) {
    bool integral = std::strchr("diouxX", c.conv) != nullptr;
    if (!integral && (modifier || !std::strchr("efgEGcs", c.conv))) return;
    auto room = static_cast<std::size_t>(o.end - o.w);
    if (c.width > 0 && static_cast<std::size_t>(c.width) > room) sprintf_overflow();
}

// Conversions are formatted here when the result is certain to be the platform's own (the
// floating ones through std::to_chars, which is specified to match printf in the C locale);
// anything unusual goes to the platform's formatter.
constexpr int kFastWidth = 4096;
constexpr int kFastPrecision = 64;

void put_fill_text(Output& o, char ch, int n) {
    static const char blanks[] = "                                                                ";
    static const char zeros[] = "0000000000000000000000000000000000000000000000000000000000000000";
    const char* src = ch == '0' ? zeros : blanks;
    while (n > 0) {
        int k = n < 64 ? n : 64;
        put_text(o, src, static_cast<std::size_t>(k));
        n -= k;
    }
}

// Most conversions need no fill: that test stays in line.
inline void put_fill(Output& o, char ch, int n) {
    if (n > 0) put_fill_text(o, ch, n);
}

// Sign or prefix, then zeros, then the body, padded to the width.
__attribute__((always_inline)) inline void put_padded(Output& o, const Conversion& c,
                                                      const char* sign, std::size_t sign_len,
                                                      int zeros, const char* body,
                                                      std::size_t body_len) {
    if (c.width < 0 && sign_len == 0 && zeros == 0) {
        put_text(o, body, body_len);
        return;
    }
    auto total = static_cast<long>(sign_len + body_len) + zeros;
    long pad = c.width > total ? c.width - total : 0;
    if (!c.minus) put_fill(o, ' ', static_cast<int>(pad));
    if (sign_len) put_text(o, sign, sign_len);
    put_fill(o, '0', zeros);
    if (body_len) put_text(o, body, body_len);
    if (c.minus) put_fill(o, ' ', static_cast<int>(pad));
}

// An integer conversion of the number d (every width: the fill is written in pieces).
inline void put_integer(Output& o, const Conversion& c, double d) {
    IntegerConversion ic{c.conv, c.minus, c.plus, c.space, c.zero, c.alt, c.width, c.precision};
    IntegerText t;
    integer_text(d, ic, &t);
    if (!c.minus) put_fill(o, ' ', t.blanks);
    if (t.lead_len) put_text(o, t.lead, to_size(t.lead_len));
    put_fill(o, '0', t.zeros);
    put_text(o, t.digits, to_size(t.digits_len));
    if (c.minus) put_fill(o, ' ', t.blanks);
}

bool fast_float(Output& o, const Conversion& c, double d) {
    if (c.alt || !std::isfinite(d) || c.precision > kFastPrecision) return false;
    int precision = c.precision < 0 ? 6 : c.precision;
    char buf[400];
    char* body;
    char* end;
    bool negative = std::signbit(d);
    if (c.conv == 'f' && d > -1e15 && d < 1e15 &&
        static_cast<double>(static_cast<int64_t>(d)) == d) {
        // An integral value: its digits, then the point and zeros that the precision asks for.
        end = buf + int_text_room;
        body = int_text(end, static_cast<int64_t>(negative ? -d : d));
        if (precision > 0) {
            *end++ = '.';
            std::memset(end, '0', static_cast<std::size_t>(precision));
            end += precision;
        }
    } else {
        std::chars_format format = c.conv == 'f'                    ? std::chars_format::fixed
                                   : c.conv == 'e' || c.conv == 'E' ? std::chars_format::scientific
                                                                    : std::chars_format::general;
        std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, d, format, precision);
        if (r.ec != std::errc()) return false;
        body = negative ? buf + 1 : buf;
        end = r.ptr;
        if (c.conv == 'E' || c.conv == 'G')
            for (char* q = body; q < end; ++q)
                if (*q == 'e') *q = 'E';
    }
    const char* sign = negative ? "-" : c.plus ? "+" : c.space ? " " : "";
    std::size_t sign_len = negative || c.plus || c.space ? 1 : 0;
    auto body_len = static_cast<std::size_t>(end - body);
    int zeros = 0;
    if (c.zero && !c.minus && c.width > static_cast<long>(body_len + sign_len))
        zeros = c.width - static_cast<int>(body_len + sign_len);
    put_padded(o, c, sign, sign_len, zeros, body, body_len);
    return true;
}

// The bytes of a "%s" argument that the precision lets through.
inline std::size_t shown_length(const Conversion& c, std::size_t len) {
    return c.precision >= 0 && static_cast<std::size_t>(c.precision) < len
               ? static_cast<std::size_t>(c.precision)
               : len;
}

bool fast_string(Output& o, const Conversion& c, const char* s, std::size_t len) {
    if (c.plus || c.space || c.zero || c.alt) return false;
    put_padded(o, c, "", 0, 0, s, shown_length(c, len));
    return true;
}

// "%s" of a text holding a NUL byte, which the platform's formatter would cut there: padded
// with blanks to the width as it pads every text (the flags other than "-" do not apply to
// "%s"). A rare case, kept out of line so that the common conversions stay as they are.
[[gnu::noinline]] void put_string(Output& o, const Conversion& c, const char* s, std::size_t len) {
    Conversion plain = c;
    plain.plus = plain.space = plain.zero = plain.alt = false;
    put_padded(o, plain, "", 0, 0, s, shown_length(c, len));
}

bool fast_char(Output& o, const Conversion& c, int code) {
    if (c.plus || c.space || c.zero || c.alt) return false;
    char ch = static_cast<char>(static_cast<unsigned char>(code));
    put_padded(o, c, "", 0, 0, &ch, 1);
    return true;
}

// The conversion text for the platform's formatter: "%", flags, width, precision as written,
// the conversion character.
struct ConversionText {
    char small[64];
    char* text;
    explicit ConversionText(const Conversion& c) {
        auto head = static_cast<std::size_t>(c.head_end - c.start);
        text = head + 2 <= sizeof small ? small : static_cast<char*>(std::malloc(head + 2));
        std::memcpy(text, c.start, head);
        text[head++] = c.conv;
        text[head] = 0;
    }
    ~ConversionText() {
        if (text != small) std::free(text);
    }
    ConversionText(const ConversionText&) = delete;
    ConversionText& operator=(const ConversionText&) = delete;
};

// A width or precision written in the format. `too_big` is set for a value the formatter
// cannot take at all (beyond its int).
int written_number(const char*& q, bool& too_big) {
    long v = 0;
    while (is_digit(*q)) {
        if (v <= 2147483647L) v = v * 10 + (*q - '0');
        ++q;
    }
    if (v > 2147483647L) {
        too_big = true;
        return 2147483647;
    }
    return static_cast<int>(v);
}

}  // namespace

namespace {

// The steps of a format, as far as the format alone decides them (see FormatStep). Parsing
// stops after a conversion without its character: carrying that one out always ends the run.
void parse_format(const char* format, std::size_t format_len, std::vector<FormatStep>& steps) {
    steps.clear();
    const char* const format_end = format + format_len;
    auto at = [format](const char* q) { return static_cast<uint32_t>(q - format); };
    const char* p = format;  // the start of the literal text not yet in a step
    const char* q = format;  // where the search for the next "%" goes on
    int counter = 0;
    for (;;) {
        // The zero byte after the format stops every scan below that does not test for the end.
        while (q < format_end && *q != '%') ++q;
        FormatStep s;
        s.text_at = at(p);
        s.text_len = at(q) - at(p);
        if (q == format_end) {
            if (s.text_len) steps.push_back(s);
            return;
        }
        ++counter;
        if (q[1] == '%') {
            // The second "%" is literal text, which goes on after it.
            if (s.text_len) steps.push_back(s);
            p = q + 1;
            q += 2;
            continue;
        }
        s.conversion = true;
        s.counter = counter;
        s.start = at(q++);
        q = read_flags(q, &s);
        if (*q == '*') {
            s.width_star = true;
            ++q;
        } else if (is_digit(*q)) {
            s.width = written_number(q, s.width_too_big);
        }
        if (*q == '.') {
            ++q;
            if (*q == '*') {
                s.precision_star = true;
                ++q;
            } else {
                s.precision = written_number(q, s.precision_too_big);
            }
        }
        s.head_end = at(q);
        if (*q == 'l' || *q == 'h') s.modifier = *q++;
        s.conv = q < format_end ? *q : 0;
        steps.push_back(s);
        if (!s.conv) return;
        p = q = q + 1;
    }
}

// The parsed steps of a format: from the cache when its slot holds the same bytes, otherwise
// parsed into that slot.
__attribute__((always_inline)) inline const std::vector<FormatStep>& format_steps(
    const char* format, std::size_t format_len) {
    constexpr unsigned slot_bits = 5;
    static_assert(PrintfFormatCache::slots == 1u << slot_bits);
    auto slot =
        (reinterpret_cast<std::uintptr_t>(format) * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits);
    PrintfFormat& f = output_state.printf_formats.formats[slot];
    if (f.text.size() != format_len || !equal_bytes(f.text.data(), format, format_len)) {
        f.text.assign(format, format_len);
        parse_format(format, format_len, f.steps);
    }
    return f.steps;
}

// The value of a "*" width or precision: the next argument truncated toward zero, NaN counting
// as 0. A value the formatter's int cannot hold (nor its negation, for a width) sets
// `too_big` and gives the largest magnitude, with its sign.
int star_argument(const Output& o, int argc, Cell* args, int& next, bool& too_big) {
    if (next >= argc) not_enough_arguments(o);
    cell_to_number(&args[next]);
    double d = args[next++].number;
    if (std::isnan(d)) return 0;
    if (d <= -2147483648.0 || d >= 2147483648.0) {
        too_big = true;
        return d < 0 ? -2147483647 : 2147483647;
    }
    return static_cast<int>(d);
}

}  // namespace

SharedString* do_printf(FILE* stream, const char* format, std::size_t format_len, int argc,
                        Cell* args) {
    char* const buffer = output_state.sprintf_buffer.start;
    Output o{stream, buffer, buffer + output_state.sprintf_buffer.size, format, 0};
    int next = 0;  // the next argument
    for (const FormatStep& step : format_steps(format, format_len)) {
        if (step.text_len) put_text(o, format + step.text_at, step.text_len);
        if (!step.conversion) continue;
        o.counter = step.counter;
        Conversion c{};
        c.start = format + step.start;
        c.head_end = format + step.head_end;
        c.minus = step.minus;
        c.plus = step.plus;
        c.space = step.space;
        c.zero = step.zero;
        c.alt = step.alt;
        c.width = step.width;
        c.precision = step.precision;
        c.conv = step.conv;
        bool unformattable = false;  // a written width or precision beyond the formatter's int
        if (step.width_star) {
            bool too_big = false;
            int w = star_argument(o, argc, args, next, too_big);
            c.star[c.nstar++] = w;
            if (w < 0) {
                c.minus = true;
                w = -w;
            }
            c.width = w;
            if (too_big) {
                if (!stream) sprintf_overflow();
                unformattable = true;
            }
        } else if (step.width_too_big) {
            // A sprintf result at least this wide cannot fit the buffer.
            if (!stream) sprintf_overflow();
            unformattable = true;
        }
        if (step.precision_star) {
            bool too_big = false;
            int v = star_argument(o, argc, args, next, too_big);
            c.star[c.nstar++] = v;
            c.precision = v < 0 ? -1 : v;
            // A negative precision is none, however large.
            if (too_big && v > 0) unformattable = true;
        } else if (step.precision_too_big) {
            unformattable = true;
        }
        if (next >= argc) not_enough_arguments(o);
        const char modifier = step.modifier;
        if (!c.conv || unformattable) improper_conversion(o, step.counter);
        bool fast = c.width <= kFastWidth && c.precision <= kFastWidth;
        if (!fast && !o.stream) sprintf_room_for(o, c, modifier);

        Cell* arg = &args[next++];
        const int counter = step.counter;
        switch (c.conv) {
            case 'e':
            case 'f':
            case 'g':
            case 'E':
            case 'G':
                if (modifier) improper_conversion(o, counter);
                cell_to_number(arg);
                if (!fast || !fast_float(o, c, arg->number))
                    emit(o, ConversionText(c).text, c.nstar, c.star, arg->number);
                break;
            case 'd':
            case 'i':
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                // "h" and "l" are accepted and change nothing: the value is always 64-bit.
                cell_to_number(arg);
                put_integer(o, c, arg->number);
                break;
            case 'c': {
                if (modifier) improper_conversion(o, counter);
                int code = char_argument(arg);
                if (!fast || !fast_char(o, c, code))
                    emit(o, ConversionText(c).text, c.nstar, c.star, code);
                break;
            }
            case 's': {
                if (modifier) improper_conversion(o, counter);
                if (arg->kind < Cell::String) cell_to_string(arg);
                const char* s = arg->str->chars();
                std::size_t len = arg->str->len;
                if (fast && fast_string(o, c, s, len)) break;
                if (std::memchr(s, 0, shown_length(c, len)))
                    put_string(o, c, s, len);
                else
                    emit(o, ConversionText(c).text, c.nstar, c.star, s);
                break;
            }
            default: improper_conversion(o, counter);
        }
    }
    if (stream) return nullptr;
    return new_string_from(buffer, static_cast<std::size_t>(o.w - buffer));
}

namespace {

__attribute__((always_inline)) inline Cell* printf_to(FILE* stream, Cell* sp) {
    int n = entry_int(sp);
    Cell* args = sp - n;
    if (n > 0) {
        if (args->kind < Cell::String) cell_to_string(args);
        do_printf(stream, args->str->chars(), args->str->len, n - 1, args + 1);
        string_release(args->str);
        for (int i = 1; i < n; ++i) cell_release(args + i);
    }
    return args - 1;
}

}  // namespace

Cell* bi_printf(Cell* sp) {
    if (entry_int(sp) < 0) return redirected<printf_to>(sp);
    return printf_to(stdout, sp);
}

Cell* bi_sprintf(Cell* sp) {
    int n = entry_int(sp);
    Cell* args = sp - n;
    if (args->kind < Cell::String) cell_to_string(args);
    SharedString* result = do_printf(nullptr, args->str->chars(), args->str->len, n - 1, args + 1);
    string_release(args->str);
    args->kind = Cell::String;
    args->str = result;
    for (int i = 1; i < n; ++i) cell_release(args + i);
    return args;
}

std::size_t sprintf_buffer_size() {
    return output_state.sprintf_buffer.size;
}

void sprintf_buffer_reset() {
    SprintfState& b = output_state.sprintf_buffer;
    if (b.start != b.fixed) block_free(b.start, bytes_to_units(b.size + 1));
    OutputState::restart(b);
}

void set_sprintf_buffer_size(std::size_t bytes) {
    if (bytes <= limits::sprintf_buffer) return;
    sprintf_buffer_reset();
    SprintfState& b = output_state.sprintf_buffer;
    b.start = static_cast<char*>(block_alloc(bytes_to_units(bytes + 1)));
    b.size = bytes;
}
