// The scanner; see scanner.h.
#include "translate/scanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "builtins/builtins.h"
#include "execute/program.h"
#include "grammar.tab.h"
#include "output/files.h"
#include "records/field.h"
#include "records/input.h"
#include "regex/cache.h"
#include "translate/functions.h"
#include "translate/symbols.h"
#include "values/array.h"
#include "values/char_class.h"
#include "values/checked.h"
#include "values/escapes.h"
#include "values/exit.h"
#include "values/limits.h"
#include "values/memory.h"
#include "values/state.h"
#include "values/variables.h"

namespace {

// ---- Token text: grows as needed, so a long token is kept whole.

void text_reset() {
    // After scanner_release the capacity is 0 again, so the first token of another translation
    // allocates a fresh buffer here.
    if (translation.text_capacity == 0) {
        translation.text_capacity = limits::sprintf_buffer;
        translation.token_text =
            static_cast<char*>(block_alloc(bytes_to_units(translation.text_capacity)));
    }
    translation.text_length = 0;
    translation.token_text[0] = 0;
}

// Doubling keeps the number of moves small for a long token. The text may move, so a pointer into
// token_text must not be held across a text_add.
[[gnu::noinline]] void text_grow() {
    std::size_t bigger = translation.text_capacity * 2;
    translation.token_text = static_cast<char*>(
        block_realloc(translation.token_text, translation.text_capacity, bigger));
    translation.text_capacity = bigger;
}

// Keeps the text NUL-terminated after each character, which strtod, find_symbol and the %.10s of
// runaway rely on. The + 1 reserves the place of that NUL: with a capacity of 8 and a length of 7,
// the buffer grows before the write. An embedded_nul (256) is stored as a 0 byte, so a constant
// that may hold one must go by text_length, not by strlen.
inline void text_add(int c) {
    if (translation.text_length + 1 >= translation.text_capacity) text_grow();
    translation.token_text[translation.text_length++] = static_cast<char>(c);
    translation.token_text[translation.text_length] = 0;
}

void text_set(const char* s) {
    text_reset();
    while (*s) text_add(*s++);
}

// ---- Reading characters.

// read_char gives the end marker 0 at the end of the program text, and this value for a NUL
// byte inside a program file, which is then an unexpected character rather than an early end.
constexpr int embedded_nul = 256;
constexpr int block_size = limits::program_read_block;

// The program file's buffer: block_size bytes, an added line feed and a NUL.
constexpr std::size_t file_buffer_units = bytes_to_units(block_size + 2);

// embedded_nul lies outside the 256-entry table and is classed CC_OTHER, so it ends a name, a
// number or a run of blanks, and scan reports it as unexpected.
inline int class_of(int c) {
    return c >= 0 && c < 256 ? char_class[static_cast<unsigned char>(c)]
                             : static_cast<int>(CC_OTHER);
}

// Starts one program file; "-" is standard input. Line numbers restart at 1 so that errors count
// within the file, and the three file_ fields are cleared because fill_block decides on the added
// line feed for each file separately. A file that cannot be opened ends the run with status 1.
void open_program_file(const char* name) {
    if (std::strcmp(name, "-") == 0) {
        translation.program_fd = 0;
    } else {
        translation.program_fd = ::open(name, O_RDONLY);
        if (translation.program_fd < 0) {
            report_message(errno, "cannot open %s", name);
            exit_program(1);
        }
    }
    values_state.diagnostics.program_file_name = name;
    translation.line_number = 1;
    values_state.diagnostics.token_line = 1;
    translation.file_at_end = false;
    translation.file_had_bytes = false;
    translation.file_last_byte = 0;
}

// Descriptor 0 is left open, and -1 marks that nothing is open, so a second call (from
// release_program_text after read_more) does nothing.
void close_program_file() {
    if (translation.program_fd > 0) ::close(translation.program_fd);
    translation.program_fd = -1;
}

// Fills the buffer with the next block of the current file. A file whose last line lacks a line
// feed gets one, also when its size is a multiple of the block size.
bool fill_block() {
    std::size_t n = read_fully(translation.program_fd, translation.file_buffer, block_size);
    // A short read is taken as the end of the file. With blocks of 4 bytes, the file "abcd" fills
    // the first block without reaching the end; the second call reads 0 bytes, finds the
    // remembered last byte 'd' and delivers a block of just the line feed.
    if (n < static_cast<std::size_t>(block_size)) translation.file_at_end = true;
    if (n > 0) {
        translation.file_had_bytes = true;
        translation.file_last_byte = translation.file_buffer[n - 1];
    }
    if (translation.file_at_end && translation.file_had_bytes &&
        translation.file_last_byte != '\n') {
        // The end was reached, so n is below block_size here and both the line feed and the NUL
        // after it fit.
        translation.file_buffer[n++] = '\n';
        translation.file_last_byte = '\n';
    }
    translation.file_buffer[n] = 0;
    translation.read_pos = reinterpret_cast<unsigned char*>(translation.file_buffer);
    translation.read_end = translation.read_pos + n;
    return n > 0;
}

// The slow path of read_char, taken when the current block is used up: refills from the open file,
// then goes on to the next one, so that several files read as one text. When the program came from
// a string there is no file buffer and the answer is 0 at once. Further calls at the end give 0
// again.
[[gnu::noinline]] int read_more() {
    while (translation.file_buffer) {
        if (translation.program_fd >= 0 && !translation.file_at_end) {
            // True promises at least one byte, so the first can be taken directly. False means
            // that the end was found with nothing to deliver (an empty file, or one that ended
            // exactly with the last block); file_at_end is then set and the next round moves on to
            // the next file.
            if (fill_block())
                return *translation.read_pos++ ? translation.read_pos[-1] : embedded_nul;
            continue;
        }
        close_program_file();
        if (translation.next_file >= translation.program_file_count) break;
        open_program_file(translation.program_files[translation.next_file++]);
    }
    return 0;
}

// The result is 0 at the end, 1 to 255 for a byte, or embedded_nul. A pushed-back 0 is a real
// value, which is why the empty slot is marked by -1 and tested with >= 0.
inline int read_char() {
    if (translation.pushed_back >= 0) {
        int c = translation.pushed_back;
        translation.pushed_back = -1;
        return c;
    }
    if (translation.read_pos < translation.read_end) {
        int c = *translation.read_pos++;
        return c ? c : embedded_nul;
    }
    return read_more();
}

// There is one slot: a second unread without a read_char between them would overwrite the first
// character. Line counting is not undone either, so a line feed is put back before it is counted.
inline void unread(int c) {
    translation.pushed_back = c;
}

// Leaves the slot filled with the character that stopped it, so the caller's next step must be
// read_char, not another unread.
void skip_blanks() {
    int c;
    while (class_of(c = read_char()) == CC_BLANK) {
    }
    unread(c);
}

// Up to the line feed that ends a comment, which is left to be read.
void skip_comment() {
    int c;
    while ((c = read_char()) != '\n' && c != 0) {
    }
    // The line feed still has to become a newline token, or be counted by scanner_skip_layout; a 0
    // still has to end the text.
    unread(c);
}

// Skips ";" after the "}" that closes a top-level action, with the blanks before it.
void skip_semicolon_after_brace() {
    skip_blanks();
    int c = read_char();
    if (c != ';') unread(c);
}

// ---- Tokens.

[[noreturn]] void runaway(const char* what) {
    // Without its closing delimiter the constant has no known end, so there is no point at which
    // scanning could resume: the run ends here rather than at the error limit. The message shows
    // the first ten characters collected.
    report_compile_error("runaway %s%.10s ...", what, translation.token_text);
    exit_program(1);
}

// A decimal constant starting with `c` (a digit or "."). Gives T_NUMBER with the value in
// *value, T_BAD_NUMBER or T_UNEXPECTED.
int scan_number(int c, double* value) {
    // Collects the longest text shaped like a number, then lets strtod convert it: ".5e3" is
    // gathered as ".", "5", "e", "3" and gives 500. *value is set only when T_NUMBER is returned.
    text_reset();
    if (c == '.') {
        int d = read_char();
        if (class_of(d) != CC_DIGIT) {
            // The character after the "." goes with it, unless it ends the line or the text:
            // the line count and the end stay intact.
            if (d == '\n' || d == 0) unread(d);
            translation.unexpected_char = '.';
            yylval.ival = '.';
            return T_UNEXPECTED;
        }
        text_add('.');
        c = d;
        while (class_of(c) == CC_DIGIT) text_add(c), c = read_char();
    } else {
        while (class_of(c) == CC_DIGIT) text_add(c), c = read_char();
        if (c == '.') {
            text_add(c);
            c = read_char();
            while (class_of(c) == CC_DIGIT) text_add(c), c = read_char();
        }
    }
    if (c == 'e' || c == 'E') {
        text_add(c);
        c = read_char();
        // A sign is accepted without checking that a digit follows. For "1e+" strtod stops at the
        // "e", and the test of *end below turns it into T_BAD_NUMBER.
        if (class_of(c) == CC_DIGIT || c == '+' || c == '-') {
            text_add(c);
            c = read_char();
            while (class_of(c) == CC_DIGIT) text_add(c), c = read_char();
        } else {
            // The character that spoils the exponent joins the text, so "1ex" is consumed whole. A
            // line feed or the end is put back, since the line count and T_EOF depend on reading
            // it again.
            if (c == '\n' || c == 0)
                unread(c);
            else
                text_add(c);
            return T_BAD_NUMBER;
        }
    }
    unread(c);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise be reported against this constant.
    errno = 0;
    char* end;
    double d = std::strtod(translation.token_text, &end);
    // Out of range counts as a compile error, yet the token is still a T_NUMBER, so parsing goes
    // on and can find further errors.
    if (errno == ERANGE)
        report_compile_error("%s : decimal %sflow", translation.token_text,
                             std::isinf(d) ? "over" : "under");
    if (*end) return T_BAD_NUMBER;
    *value = d;
    return T_NUMBER;
}

// Folds "$" and a decimal constant into one T_FIELD token, blanks between them allowed. Before
// anything else the result is a bare T_DOLLAR and the parser sees the operand as tokens of its
// own. A malformed number's token is passed on unchanged.
int scan_field() {
    skip_blanks();
    int c = read_char();
    if (class_of(c) != CC_DIGIT && c != '.') {
        unread(c);
        return T_DOLLAR;
    }
    double d;
    int token = scan_number(c, &d);
    if (token != T_NUMBER) return token;
    long n;
    // Compared as a double, before any conversion, so a huge or infinite value is caught too. The
    // largest field stands in for it, which keeps yylval.cell valid for the parser.
    if (d > limits::largest_field) {
        report_compile_error("$%g exceeds maximum field(%d)", d, limits::largest_field);
        n = limits::largest_field;
    } else {
        n = d_to_clamped(d, 0, limits::largest_field);
    }
    yylval.cell = field_cell(static_cast<int>(n));
    return T_FIELD;
}

// The character after a backslash in a string or regex constant. A backslash-newline is a
// line continuation and the end of the text is left for the runaway check: both add nothing,
// and false is returned.
bool read_after_backslash(int* d) {
    *d = read_char();
    if (*d == '\n') {
        ++translation.line_number;
        return false;
    }
    if (*d == 0) {
        unread(*d);
        return false;
    }
    return true;
}

// Escapes are collected undecoded, backslash included, and decoded in one pass at the end. The
// character after a backslash is read by read_after_backslash, so the quote of \" never reaches
// the test that ends the string.
int scan_string() {
    text_reset();
    bool escaped = false;
    for (;;) {
        int c = read_char();
        if (c == '"') break;
        if (c == '\n' || c == 0) runaway("string constant \"");
        if (c == '\\') {
            int d;
            if (!read_after_backslash(&d)) continue;
            text_add('\\');
            c = d;
            escaped = true;
        }
        text_add(c);
    }
    std::size_t len = translation.text_length;
    // Decoding happens within token_text and gives the new length, which must be used from here
    // on.
    if (escaped) len = process_escapes(translation.token_text, len);
    yylval.string = new_string_from(translation.token_text, len);
    // The list holds the string until the parser claims it with parser_takes_string; one left
    // unclaimed, for instance after a syntax error, is given back by scanner_release.
    translation.parser_strings.push_back(yylval.string);
    return T_STRING;
}

int scan_regex() {
    text_reset();
    for (;;) {
        int c = read_char();
        if (c == '/') break;
        if (c == '\n' || c == 0) runaway("regular expression /");
        if (c == '\\') {
            int d;
            if (!read_after_backslash(&d)) continue;
            // Only the escape of the delimiter is removed here; other escapes keep their backslash
            // for the regex compiler. The constant /a\/b\./ becomes the text a/b\. before
            // compiling.
            if (d != '/') text_add('\\');
            c = d;
        }
        text_add(c);
    }
    // Held with the parser's constants while it compiles: a failure may end the translation.
    SharedString* source = new_string_from(translation.token_text, translation.text_length);
    translation.parser_strings.push_back(source);
    yylval.regex = compile_regex(source);
    // Taken off the list before its release, otherwise scanner_release would release the same
    // string again.
    string_release(parser_takes_string(source));
    return T_REGEX;
}

// After a name: whether "(" comes next on the line, blanks aside. Only blanks are passed over,
// which the next token would skip anyway; the "(" itself is left to be read.
bool call_follows() {
    skip_blanks();
    int c = read_char();
    unread(c);
    return c == '(';
}

// Reads a name and picks its token by the symbol's kind. Some kinds change on the first mention,
// so the same name can take another path the next time.
int scan_name(int c) {
    text_reset();
    do {
        text_add(c);
        c = read_char();
    } while (class_of(c) == CC_LETTER || class_of(c) == CC_DIGIT);
    unread(c);
    Symbol* s = find_symbol(translation.token_text);
    switch (s->kind) {
        case SK_NONE:
            // c is the character directly after the name, with no blanks skipped: an unknown f in
            // "f(x)" becomes a function, in "f (x)" it stays a plain name. The new function has no
            // code yet, and verify_call keeps its calls pending until the definition is seen.
            if (c == '(') {
                // A name already passed as a bare argument is a variable (see
                // define_function_name); the call is still read as one.
                if (s->passed_bare) report_illegal_reference(SK_VARIABLE, s->name);
                s->kind = SK_FUNCTION;
                s->value.function = new_function_info(s->name);
                yylval.function = s->value.function;
                return T_FUNC_NAME;
            }
            break;
        case SK_KEYWORD: return s->value.token;
        case SK_BUILTIN:
            // For the length function alone the "(" may follow after blanks: "length ($1)" is
            // T_BUILTIN, "length > 3" is T_BARE_LENGTH. Other builtins do not look ahead.
            yylval.builtin = s->value.builtin;
            return s->value.builtin->routine == bi_length && !call_follows() ? T_BARE_LENGTH
                                                                             : T_BUILTIN;
        case SK_FIELD: yylval.cell = s->value.cell; return T_FIELD;
        case SK_FUNCTION: yylval.function = s->value.function; return T_FUNC_NAME;
        case SK_RECORD_COUNTER:
            // Records that the program mentions a counter; from then on the name is an ordinary
            // variable, so this runs once for each such name.
            values_state.diagnostics.record_counters_used = true;
            s->kind = SK_VARIABLE;
            break;
        case SK_ENVIRONMENT:
            // The environment is copied into an array at the first mention, so a program that
            // never names it does without that work.
            s->kind = SK_ARRAY;
            s->value.array = array_new();
            fill_environ_array(s->value.array);
            break;
        case SK_VARIABLE:
        case SK_ARRAY:
        case SK_LOCAL_NONE:
        case SK_LOCAL_VARIABLE:
        case SK_LOCAL_ARRAY: break;
        default: report_internal_error("find returned bad st type");
    }
    yylval.symbol = s;
    // last_token is still the token before this one, as next_token updates it after scan returns.
    return translation.last_token == T_DOLLAR ? T_DOLLAR_NAME : T_NAME;
}

// The character after an operator's first: true (and consumed) when it is `c`.
inline bool next_is(int c) {
    int d = read_char();
    if (d == c) return true;
    unread(d);
    return false;
}

// Whether a "/" after this token divides. The tokens listed can end an operand: in "a / b" the
// T_NAME makes it a division, while after T_MATCH_OP, T_COMMA or at the start of the program it
// opens a regular expression.
bool divides_after(int token) {
    switch (token) {
        case T_NUMBER:
        case T_STRING:
        case T_RPAREN:
        case T_NAME:
        case T_DOLLAR_NAME:
        case T_REGEX:
        case T_RBRACKET:
        case T_FIELD:
        case T_GETLINE:
        case T_BARE_LENGTH: return true;
        default: return false;
    }
}

// Gives one token, with its value in yylval where it has one. What a character means can depend on
// the previous token, the brace and paren depths and the print and getline contexts. Text that
// yields no token (blanks, comments, stray closers) restarts the loop.
int scan() {
    for (;;) {
        // Taken before the token is read, so a string continued over several lines, or a newline
        // token followed by blank lines, is reported at the line where it began.
        values_state.diagnostics.token_line = translation.line_number;
        int c = read_char();
        switch (class_of(c)) {
            case CC_END: return T_EOF;
            case CC_BLANK: continue;
            case CC_NEWLINE:
                ++translation.line_number;
                // Blank lines and comments that follow are swallowed with it, so a run of line
                // feeds reaches the parser as a single T_NEWLINE.
                scanner_skip_layout();
                return T_NEWLINE;
            case CC_HASH: skip_comment(); continue;
            case CC_BACKSLASH: {
                // Blanks between the backslash and the line feed are tolerated. If something else
                // follows, it is put back and the backslash alone is the unexpected character.
                skip_blanks();
                int d = read_char();
                if (d == '\n') {
                    ++translation.line_number;
                    continue;
                }
                if (d == 0) return T_EOF;
                unread(d);
                translation.unexpected_char = '\\';
                yylval.ival = '\\';
                return T_UNEXPECTED;
            }
            case CC_SEMICOLON: scanner_skip_layout(); return T_SEMICOLON;
            case CC_LBRACE:
                scanner_skip_layout();
                ++translation.brace_depth;
                return T_LBRACE;
            case CC_RBRACE:
                // Reported and dropped: the parser does not see it, and brace_depth cannot go
                // below 0.
                if (translation.brace_depth == 0) {
                    report_compile_error("extra '}'");
                    skip_semicolon_after_brace();
                    continue;
                }
                // In "{ x }" the first look at "}" finds T_NAME before it and returns a
                // T_SEMICOLON, which next_token records as T_IMPLICIT_SEMI. The second look finds
                // that and returns T_RBRACE. The depth is lowered on the second look only, so each
                // brace counts once. An empty "{ }" gets a supplied ";" as well.
                if (translation.last_token == T_NEWLINE || translation.last_token == T_SEMICOLON ||
                    translation.last_token == T_IMPLICIT_SEMI ||
                    translation.last_token == T_RBRACE) {
                    // The ";" has to go before the layout is skipped, so that the line feed after
                    // "} ;" is swallowed too.
                    if (--translation.brace_depth == 0) skip_semicolon_after_brace();
                    scanner_skip_layout();
                    return T_RBRACE;
                }
                // A statement ends right before the "}": supply its ";" and read the "}" again.
                unread(c);
                translation.implicit_semicolon = true;
                return T_SEMICOLON;
            case CC_LPAREN: ++translation.paren_depth; return T_LPAREN;
            case CC_RPAREN:
                if (translation.paren_depth == 0) {
                    report_compile_error("extra ')'");
                    continue;
                }
                --translation.paren_depth;
                return T_RPAREN;
            case CC_LBRACKET: return T_LBRACKET;
            case CC_RBRACKET: return T_RBRACKET;
            case CC_QUESTION: return T_QUESTION;
            case CC_COLON: return T_COLON;
            case CC_COMMA: scanner_skip_layout(); return T_COMMA;
            case CC_BAR:
                if (next_is('|')) {
                    scanner_skip_layout();
                    return T_OR;
                }
                // Outside parentheses in a print context "|" sends output to a command; elsewhere
                // it is T_PIPE. The context is cleared with it, so a later "|" is a T_PIPE unless
                // the context is set again. "||" was tested first and is not affected.
                if (translation.print_context && translation.paren_depth == 0) {
                    translation.print_context = false;
                    text_set("|");
                    yylval.redirection = OutPipe;
                    return T_OUTPUT_REDIR;
                }
                return T_PIPE;
            case CC_AMP:
                if (next_is('&')) {
                    scanner_skip_layout();
                    return T_AND;
                }
                translation.unexpected_char = '&';
                yylval.ival = '&';
                return T_UNEXPECTED;
            case CC_PLUS:
                if (next_is('+')) {
                    text_set("++");
                    yylval.ival = '+';
                    return T_INCDEC;
                }
                return next_is('=') ? T_ADD_ASSIGN : T_PLUS;
            case CC_MINUS:
                if (next_is('-')) {
                    text_set("--");
                    yylval.ival = '-';
                    return T_INCDEC;
                }
                return next_is('=') ? T_SUB_ASSIGN : T_MINUS;
            case CC_STAR: return next_is('=') ? T_MUL_ASSIGN : T_STAR;
            case CC_PERCENT: return next_is('=') ? T_MOD_ASSIGN : T_PERCENT;
            case CC_CARET: return next_is('=') ? T_POW_ASSIGN : T_CARET;
            case CC_SLASH:
                if (divides_after(translation.last_token))
                    return next_is('=') ? T_DIV_ASSIGN : T_SLASH;
                if (translation.last_token == T_INCDEC) {
                    // i++ / 2 divides; after ++ or --, "/=" still starts a regular expression.
                    int d = read_char();
                    unread(d);
                    if (d != '=') return T_SLASH;
                }
                return scan_regex();
            case CC_EQUAL: return next_is('=') ? T_EQ : T_ASSIGN;
            case CC_BANG:
                if (next_is('~')) {
                    text_set("!~");
                    // Both match operators share T_MATCH_OP; the value tells them apart, 0 for the
                    // negated one and 1 for "~".
                    yylval.ival = 0;
                    return T_MATCH_OP;
                }
                return next_is('=') ? T_NE : T_NOT;
            case CC_TILDE:
                text_set("~");
                yylval.ival = 1;
                return T_MATCH_OP;
            case CC_LT:
                // "<=" is tried first, so a redirection is recognised from a lone "<". The context
                // serves one "<" and is then cleared.
                if (next_is('=')) return T_LE;
                if (translation.getline_context) {
                    translation.getline_context = false;
                    return T_INPUT_REDIR;
                }
                return T_LT;
            case CC_GT:
                // In a print context a ">" outside parentheses is a redirection, even when "="
                // follows; "print (a > b)" compares because paren_depth is 1 there.
                if (translation.print_context && translation.paren_depth == 0) {
                    translation.print_context = false;
                    if (next_is('>')) {
                        text_set(">>");
                        yylval.redirection = OutAppend;
                    } else {
                        text_set(">");
                        yylval.redirection = OutWrite;
                    }
                    return T_OUTPUT_REDIR;
                }
                return next_is('=') ? T_GE : T_GT;
            case CC_DQUOTE: return scan_string();
            case CC_DIGIT:
            case CC_DOT: {
                double d;
                int token = scan_number(c, &d);
                // Without T_NUMBER d was not set, so no constant is made. A good one stays on
                // parser_numbers until parser_takes_number claims it.
                if (token == T_NUMBER) {
                    yylval.number = new_number_constant(d);
                    translation.parser_numbers.push_back(yylval.number);
                }
                return token;
            }
            case CC_DOLLAR: return scan_field();
            case CC_LETTER: return scan_name(c);
            default:
                // The mask maps embedded_nul (256) to 0, so a NUL byte is reported as character 0;
                // other characters keep their value.
                translation.unexpected_char = c & 0xff;
                yylval.ival = translation.unexpected_char;
                return T_UNEXPECTED;
        }
    }
}

}  // namespace

// Passes over blanks, comments and line feeds, counting the lines. It is called where a line feed
// has no meaning, as after "{", "," or "&&". It ends with the pushback slot filled, so the next
// access must be a read_char.
void scanner_skip_layout() {
    for (;;) {
        int c = read_char();
        switch (class_of(c)) {
            case CC_BLANK: continue;
            case CC_NEWLINE: ++translation.line_number; continue;
            case CC_HASH: skip_comment(); continue;
            default: unread(c); return;
        }
    }
}

void scanner_start(const char* text) {
    // No token yet: a "/" that opens the program starts a regular expression.
    translation.last_token = -1;
    translation.line_number = 1;
    translation.pushed_back = -1;
    if (text) {
        std::size_t len = std::strlen(text);
        // The copy has a line feed where the text had its NUL, so a program given as text ends its
        // last line just as a file does. "BEGIN" gives 5 + 1 characters.
        translation.program_string = new_string_of_length(len + 1);
        char* p = translation.program_string->chars();
        std::memcpy(p, text, len);
        p[len] = '\n';
        translation.read_pos = reinterpret_cast<unsigned char*>(p);
        translation.read_end = translation.read_pos + len + 1;
        values_state.diagnostics.program_file_name = nullptr;
    } else {
        translation.file_buffer = static_cast<char*>(block_alloc(file_buffer_units));
        // An empty range sends the first read_char to read_more, which fills the buffer.
        translation.read_pos = translation.read_end =
            reinterpret_cast<unsigned char*>(translation.file_buffer);
        translation.next_file = 0;
        if (translation.program_file_count > 0)
            open_program_file(translation.program_files[translation.next_file++]);
    }
    values_state.diagnostics.token_line = translation.line_number;
    scanner_skip_layout();
    int c = read_char();
    // A program of nothing but blanks, comments and empty lines is refused here. A leading NUL
    // byte reads as embedded_nul, not 0, so it does not count as an empty program.
    if (c == 0) {
        report_message(0, "no program");
        exit_program(1);
    }
    unread(c);
}

// The parser receives T_SEMICOLON for a written and a supplied semicolon alike; last_token keeps
// the difference. The flag is cleared first because scan only ever sets it.
int next_token() {
    translation.implicit_semicolon = false;
    int token = scan();
    translation.last_token = translation.implicit_semicolon ? T_IMPLICIT_SEMI : token;
    return token;
}

namespace {

// The program text of the translation just ended.
void release_program_text() {
    // Each owner is cleared once released, so scanner_close followed by scanner_release gives
    // nothing back twice. With the read pointers and the buffer null, a later read_char yields 0.
    if (translation.program_string) {
        string_release(translation.program_string);
        translation.program_string = nullptr;
    }
    if (translation.file_buffer) {
        block_free(translation.file_buffer, file_buffer_units);
        translation.file_buffer = nullptr;
    }
    close_program_file();
    translation.read_pos = translation.read_end = nullptr;
    translation.pushed_back = -1;
}

}  // namespace

// Ends reading but keeps the token text and the constants not yet claimed; those wait for
// scanner_release.
void scanner_close() {
    release_program_text();
    set_run_blanks();
}

namespace {

// Hands ownership to the caller by removing one entry from the list; the value itself is
// untouched. The loop must stop after the erase, which invalidates the iterator. A value that is
// not on the list is returned all the same.
template <typename T>
T* taken_from(std::vector<T*>* held, T* value) {
    for (auto i = held->begin(); i != held->end(); ++i)
        if (*i == value) {
            held->erase(i);
            break;
        }
    return value;
}

}  // namespace

SharedString* parser_takes_string(SharedString* s) {
    return taken_from(&translation.parser_strings, s);
}

double* parser_takes_number(double* d) {
    return taken_from(&translation.parser_numbers, d);
}

// Gives back what the scanner still owns. Constants the parser has claimed are no longer on the
// lists, so they stay with their new owners.
void scanner_release() {
    for (SharedString* s : translation.parser_strings) string_release(s);
    for (double* d : translation.parser_numbers) release_number(d);
    release_program_text();
    if (translation.text_capacity) {
        // The block is freed by its size, so the capacity must still be intact at this point and
        // is reset afterwards.
        block_free(translation.token_text, bytes_to_units(translation.text_capacity));
        translation.token_text = nullptr;
        translation.text_capacity = 0;
        translation.text_length = 0;
    }
}
