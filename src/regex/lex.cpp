// The compiler: RE_lex cuts the text into tokens and builds a fragment for every operand;
// REcompile combines them with an operator-precedence parser on two fixed 64-entry stacks.
//
// The lexer inserts the concatenation operator between adjacent operands, hands the last
// character of a literal run back when a postfix operator follows (so "ab*" and "ab{2}" repeat
// only b), reads ".+" as "." followed by ".*", and turns "$" right after an operand into that
// operand's at-end form. An interval "{n}", "{n,}" or "{n,m}" is a postfix operator where an
// operand precedes it; any other "{" is an ordinary character. Errors leave the compile through
// an exception that REcompile catches, so no caller ever sees a half-built machine.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "regex/machine.h"
#include "regex/regex.h"
#include "regex/state.h"
#include "values/exit.h"
#include "values/limits.h"

void re_stack_reserve();  // match.cpp: the matchers' run-time stack exists from the first compile

namespace {

enum Token {
    TokNone = 0,
    TokOr = 1,
    TokCat = 2,
    TokStar = 3,
    TokPlus = 4,
    TokQuestion = 5,
    TokLParen = 6,
    TokRParen = 7,
    TokStart = 8,
    TokEnd = 9,
    TokAny = 10,
    TokClass = 11,
    ClsBackslash = 12,  // lexer classes only, never returned
    ClsOrdinary = 13,
    TokString = 14,
    TokAnyRun = 15,
    TokInterval = 16,  // "{n}", "{n,}", "{n,m}": a postfix operator ranking with "*"
};

const char* const error_texts[] = {
    "",
    "missing '('",
    "missing ')'",
    "bad class -- [], [^] or [",
    "missing operand",
    "resource exhaustion -- regular expression too large",
    "bad class name -- [:name:], [=c=] or [.c.]",
    "bad interval -- {n,m} with m < n, or a count over 255",
};
constexpr int kLastErrorCode = 7;

struct RegexFailure {};

// The lexer class of a byte; the zero byte is an ordinary one.
int char_class(unsigned char c) {
    switch (c) {
        case '|': return TokOr;
        case '*': return TokStar;
        case '+': return TokPlus;
        case '?': return TokQuestion;
        case '(': return TokLParen;
        case ')': return TokRParen;
        case '^': return TokStart;
        case '$': return TokEnd;
        case '.': return TokAny;
        case '[': return TokClass;
        case '\\': return ClsBackslash;
        default: return ClsOrdinary;
    }
}

bool is_operand(int t) {
    return (t >= TokStart && t <= TokClass) || t == TokString || t == TokAnyRun;
}
bool is_postfix(int t) {
    return t == TokStar || t == TokPlus || t == TokQuestion || t == TokInterval;
}
// After these tokens an operand, "(" or an interval needs a concatenation first.
bool ends_operand(int t) {
    return is_operand(t) || is_postfix(t) || t == TokRParen;
}

int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte at `i` of the text being compiled, or -1 at and past its end.
int byte_at(std::size_t i) {
    const RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
    return i < lx.length ? lx.text[i] : -1;
}

// The lexer class at `i`: TokNone at the end of the text.
int class_at(std::size_t i) {
    int c = byte_at(i);
    return c < 0 ? TokNone : char_class(static_cast<unsigned char>(c));
}

// True when an interval "{n}", "{n,}" or "{n,m}" (decimal counts) begins at `i`: gives its
// counts (max re_unbounded for "{n,}") and the position past its "}". A count above the limit
// is kept as the limit + 1, so that no text overflows one. Any other "{" is an ordinary
// character.
bool interval_at(std::size_t i, uint32_t* min, uint32_t* max, std::size_t* after) {
    if (byte_at(i) != '{') return false;
    std::size_t j = i + 1;
    auto count = [&j](uint32_t* value) {
        std::size_t from = j;
        uint32_t v = 0;
        for (int c; (c = byte_at(j)) >= '0' && c <= '9'; ++j) {
            v = v * 10 + static_cast<uint32_t>(c - '0');
            if (v > limits::regex_repeat_count) v = limits::regex_repeat_count + 1;
        }
        *value = v;
        return j > from;
    };
    if (!count(min)) return false;
    if (byte_at(j) == '}') {
        *max = *min;
    } else if (byte_at(j) != ',') {
        return false;
    } else if (byte_at(++j) == '}') {
        *max = re_unbounded;
    } else if (!count(max) || byte_at(j) != '}') {
        return false;
    }
    *after = j + 1;
    return true;
}

bool interval_begins(std::size_t i) {
    uint32_t min, max;
    std::size_t after;
    return interval_at(i, &min, &max, &after);
}

// Decodes the escape whose backslash is just before t[*p]; bytes from `limit` on count as the
// end of the text (inside a class, the closing bracket is the limit).
unsigned char decode_escape(const unsigned char* t, std::size_t* p, std::size_t limit) {
    std::size_t i = *p;
    if (i >= limit) return '\\';  // a trailing backslash stands for itself
    unsigned char c = t[i++];
    unsigned value = c;
    switch (c) {
        case 'n': value = 10; break;
        case 't': value = 9; break;
        case 'f': value = 12; break;
        case 'b': value = 8; break;
        case 'r': value = 13; break;
        case 'a': value = 7; break;
        case 'v': value = 11; break;
        case 'x': {
            int h = i < limit ? hex_value(t[i]) : -1;
            if (h < 0) break;  // the letter x itself
            value = static_cast<unsigned>(h);
            ++i;
            h = i < limit ? hex_value(t[i]) : -1;
            if (h >= 0) {
                value = value * 16 + static_cast<unsigned>(h);
                ++i;
            }
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                value = c - '0';
                for (int n = 1; n < 3 && i < limit && t[i] >= '0' && t[i] <= '7'; ++n)
                    value = value * 8 + (t[i++] - '0');
                value &= 255;
            }
            break;
    }
    *p = i;
    return static_cast<unsigned char>(value);
}

void set_add(uint8_t* bits, unsigned c) {
    bits[c >> 3] = static_cast<uint8_t>(bits[c >> 3] | (1u << (c & 7)));
}

// The named classes, with the members they have in the C locale.
bool is_upper(unsigned c) {
    return c >= 'A' && c <= 'Z';
}
bool is_lower(unsigned c) {
    return c >= 'a' && c <= 'z';
}
bool is_digit(unsigned c) {
    return c >= '0' && c <= '9';
}
bool is_alpha(unsigned c) {
    return is_upper(c) || is_lower(c);
}
bool is_alnum(unsigned c) {
    return is_alpha(c) || is_digit(c);
}
bool is_space(unsigned c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_blank(unsigned c) {
    return c == ' ' || c == '\t';
}
bool is_graph(unsigned c) {
    return c > ' ' && c < 127;
}
bool is_print(unsigned c) {
    return c >= ' ' && c < 127;
}
bool is_punct(unsigned c) {
    return is_graph(c) && !is_alnum(c);
}
bool is_cntrl(unsigned c) {
    return c < ' ' || c == 127;
}
bool is_xdigit(unsigned c) {
    return is_digit(c) || ((c | 32) >= 'a' && (c | 32) <= 'f');
}

const struct {
    const char* name;
    bool (*has)(unsigned);
} named_classes[] = {
    {"alpha", is_alpha}, {"digit", is_digit}, {"alnum", is_alnum}, {"upper", is_upper},
    {"lower", is_lower}, {"space", is_space}, {"blank", is_blank}, {"punct", is_punct},
    {"print", is_print}, {"graph", is_graph}, {"cntrl", is_cntrl}, {"xdigit", is_xdigit},
};

// "[:name:]", "[=c=]" or "[.c.]" inside a class: where one begins at `p` (on its "[") and ends
// before `limit`, the position past its terminator (":]", "=]" or ".]"); otherwise 0, and the
// "[" is an ordinary member. A name holds no "]", so the search for the terminator stops at
// one: "[[:]" is the class of "[" and ":". Only the single character of "[.c.]" or "[=c=]" may
// be a "]".
std::size_t element_end(std::size_t p, std::size_t limit) {
    RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
    int kind = byte_at(p + 1);
    if (byte_at(p) != '[' || (kind != ':' && kind != '=' && kind != '.')) return 0;
    if (kind != ':' && byte_at(p + 3) == kind && byte_at(p + 4) == ']')
        return p + 5 <= limit ? p + 5 : 0;
    // The first terminator or "]" from p + 2, remembered for the next search of this kind
    // from a position up to it, so that the searches of one text cost about its length.
    int k = kind == ':' ? 0 : kind == '=' ? 1 : 2;
    std::size_t from = p + 2;
    if (lx.searched[k] == SIZE_MAX || from < lx.searched[k] || from > lx.terminator[k]) {
        std::size_t q = from;
        while (q < lx.length && lx.text[q] != ']' && !(lx.text[q] == kind && byte_at(q + 1) == ']'))
            ++q;
        lx.searched[k] = from;
        lx.terminator[k] = q;
    }
    std::size_t q = lx.terminator[k];
    return q < lx.length && lx.text[q] == kind && q + 2 <= limit ? q + 2 : 0;
}

// The element from `p` to `after` (see element_end): a named class adds its members to `bits`
// and gives -1; "[=c=]" and "[.c.]" give their character. An unknown name, or anything but one
// character between "[=" or "[." and its terminator, is error 6.
int bracket_element(std::size_t p, std::size_t after, uint8_t* bits) {
    const unsigned char* t = regex_state.compiler.lexer.text;
    const char* name = reinterpret_cast<const char*>(t + p + 2);
    std::size_t length = after - 2 - (p + 2);
    if (t[p + 1] != ':') {
        if (length != 1) regex_error(6);
        return t[p + 2];
    }
    for (const auto& named : named_classes) {
        if (std::strlen(named.name) != length || std::memcmp(named.name, name, length) != 0)
            continue;
        for (unsigned c = 0; c < 256; ++c)
            if (named.has(c)) set_add(bits, c);
        return -1;
    }
    regex_error(6);
}

// "[...]" with the read position on the "[". The class closes at the first "]" that is not
// right after the "[" (or "[^"), not inside an element, and preceded by an even number of
// backslashes (zero included); escapes and elements end before it.
ReFragment lex_class() {
    RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
    const unsigned char* t = lx.text;
    std::size_t start = lx.pos + 1;
    std::size_t first = byte_at(start) == '^' ? start + 1 : start;
    std::size_t close = first + (byte_at(first) == ']');
    for (;;) {
        if (close >= lx.length) regex_error(3);
        if (std::size_t after = element_end(close, lx.length)) {
            close = after;
            continue;
        }
        if (t[close] == ']') break;
        close += t[close] == '\\' ? 2 : 1;
    }
    lx.pos = close + 1;

    uint8_t bits[32] = {};
    std::size_t p = first;
    int last = -1;  // the last member added, for a following range; -1 for none
    while (p < close) {
        unsigned char c = t[p];
        std::size_t after;
        if (c == '-' && last >= 0 && p + 1 != close) {
            // A range, when its end is not below its start. The end is the byte after the "-"
            // taken literally (an escape cannot end a range), or a "[.c.]"; a named class or
            // "[=c=]" ends none.
            int end = t[p + 1];
            after = p + 2;
            if (std::size_t element = element_end(p + 1, close)) {
                uint8_t unused[32] = {};
                int value = bracket_element(p + 1, element, unused);
                end = t[p + 2] == '.' ? value : -1;
                after = element;
            }
            if (end >= last) {
                for (unsigned b = static_cast<unsigned>(last); b <= static_cast<unsigned>(end); ++b)
                    set_add(bits, b);
                p = after;
                last = -1;
            } else {
                set_add(bits, '-');
                last = '-';
                ++p;
            }
        } else if (c == '\\') {
            ++p;
            unsigned char v = decode_escape(t, &p, close);
            set_add(bits, v);
            last = v;
        } else if ((after = element_end(p, close)) != 0) {
            int value = bracket_element(p, after, bits);
            if (value >= 0) set_add(bits, static_cast<unsigned>(value));
            // A collating element may start a range; a named class or "[=c=]" may not.
            last = t[p + 1] == '.' ? value : -1;
            p = after;
        } else {
            set_add(bits, c);
            last = c;
            ++p;
        }
    }
    if (first != start)
        for (auto& b : bits) b = static_cast<uint8_t>(~b);
    return re_class_machine(re_class_set(bits));
}

// A literal run starting at the read position (an ordinary byte or an escape).
ReFragment lex_string() {
    RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
    const unsigned char* t = lx.text;
    char* buf = static_cast<char*>(re_alloc(lx.length + 1));
    std::size_t n = 0;
    std::size_t last_start = lx.pos;  // where the source of the run's last character begins
    for (;;) {
        std::size_t here = lx.pos;
        int cls = class_at(here);
        if (cls == ClsBackslash) {
            ++lx.pos;
            buf[n++] = static_cast<char>(decode_escape(t, &lx.pos, lx.length));
        } else if (cls == ClsOrdinary && !(n > 0 && t[here] == '{' && interval_begins(here))) {
            buf[n++] = static_cast<char>(t[lx.pos++]);
        } else {
            break;
        }
        last_start = here;
    }
    int stop = class_at(lx.pos);
    bool postfix = stop == TokStar || stop == TokPlus || stop == TokQuestion ||
                   (stop == ClsOrdinary && t[lx.pos] == '{');  // only an interval stops a run
    if (n > 1 && postfix) {
        --n;  // the operator applies to the last character alone
        lx.pos = last_start;
    }
    buf[n] = 0;
    buf = static_cast<char*>(re_realloc(buf, n + 1));
    return re_string_machine(buf, static_cast<uint32_t>(n));
}

// The next token; operand tokens build their fragment into `slot`.
int RE_lex(ReFragment* slot) {
    RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
    int cls = class_at(lx.pos);
    int token;
    switch (cls) {
        case TokNone: return TokNone;
        case TokOr:
        case TokStar:
        case TokPlus:
        case TokQuestion:
        case TokRParen:
            ++lx.pos;
            lx.prev = cls;
            return cls;
        case TokLParen:
            if (ends_operand(lx.prev)) return lx.prev = TokCat;
            ++lx.pos;
            return lx.prev = TokLParen;
        case TokStart:
        case TokEnd:
        case TokAny:
        case TokClass:
        case ClsBackslash:
        case ClsOrdinary:
            if (!ends_operand(lx.prev)) break;
            if (cls == ClsOrdinary &&
                interval_at(lx.pos, &lx.interval_min, &lx.interval_max, &lx.pos)) {
                if (lx.interval_min > limits::regex_repeat_count ||
                    (lx.interval_max != re_unbounded &&
                     (lx.interval_max > limits::regex_repeat_count ||
                      lx.interval_max < lx.interval_min)))
                    regex_error(7);
                return lx.prev = TokInterval;
            }
            return lx.prev = TokCat;
        default: regex_panic("bad switch in RE_lex");
    }

    switch (cls) {
        case TokStart:
            ++lx.pos;
            *slot = re_start_machine();
            token = TokStart;
            break;
        case TokEnd:
            ++lx.pos;
            *slot = re_end_machine();
            return lx.prev = TokEnd;
        case TokAny: {
            int next = byte_at(lx.pos + 1);
            if (next == '*') {
                lx.pos += 2;
                *slot = re_anyrun_machine();
                return lx.prev = TokAnyRun;
            }
            if (next == '+') {
                if (!lx.split_plus) {
                    // Read as "." now and as ".*" on the next call, from the same "."
                    lx.split_plus = true;
                    *slot = re_any_machine();
                    return lx.prev = TokAny;
                }
                lx.split_plus = false;
                lx.pos += 2;
                *slot = re_anyrun_machine();
                return lx.prev = TokAnyRun;
            }
            ++lx.pos;
            *slot = re_any_machine();
            token = TokAny;
            break;
        }
        case TokClass:
            *slot = lex_class();
            token = TokClass;
            break;
        default:
            *slot = lex_string();
            token = TokString;
            break;
    }
    if (byte_at(lx.pos) == '$') {
        ++lx.pos;
        slot->code[0].opcode = static_cast<uint8_t>(slot->code[0].opcode + ReAtEnd);
    }
    return lx.prev = token;
}

// Parser actions.
enum Action { S = 0, M = 1, R = 2, E1 = -1, E2 = -2, E7 = -7 };

// Row: the operator on top of the stack; column: the incoming token (end, |, cat, *, +, ?, (, )).
const signed char precedence[8][8] = {
    /* bottom */ {S, S, S, S, S, S, S, E1},
    /* |      */ {R, R, S, S, S, S, S, R},
    /* cat    */ {R, R, R, S, S, S, S, R},
    /* *      */ {R, R, R, R, R, R, E7, R},
    /* +      */ {R, R, R, R, R, R, E7, R},
    /* ?      */ {R, R, R, R, R, R, E7, R},
    /* (      */ {E2, S, S, S, S, S, S, M},
    /* )      */ {R, R, R, R, R, R, E7, R},
};

constexpr int kStackSize = limits::regex_parse_stack;

// The row and column of a token: an interval ranks with "*".
int precedence_index(int token) {
    return token == TokInterval ? TokStar : token;
}

struct Operator {
    int token;
    int prec;
    int operands;  // operands pending when it was pushed: a "(" that closes on as many is empty
    uint32_t min, max;  // an interval's counts
};

void apply(const Operator& op) {
    int token = op.token;
    ReFragment* operands = regex_state.compiler.operands;
    int& operand_count = regex_state.compiler.operand_count;
    switch (token) {
        case TokOr:
        case TokCat:
            if (operand_count < 2) regex_error(4);
            --operand_count;
            if (token == TokOr)
                re_alternate(&operands[operand_count - 1], &operands[operand_count]);
            else
                re_concatenate(&operands[operand_count - 1], &operands[operand_count]);
            break;
        case TokStar:
        case TokPlus:
        case TokQuestion:
        case TokInterval: {
            if (operand_count < 1) regex_error(4);
            ReFragment* m = &operands[operand_count - 1];
            if (token == TokStar)
                re_closure(m);
            else if (token == TokPlus)
                re_positive_closure(m);
            else if (token == TokQuestion)
                re_optional(m);
            else
                re_interval(m, op.min, op.max);
            break;
        }
        default: break;  // parentheses have no effect of their own
    }
}

ReMachine* parse() {
    ReFragment* operands = regex_state.compiler.operands;
    int& operand_count = regex_state.compiler.operand_count;
    Operator ops[kStackSize];
    int top = 0;
    ops[0] = {TokNone, S, 0, 0, 0};
    operand_count = 0;
    int token = RE_lex(&operands[0]);
    for (;;) {
        if (is_operand(token)) {
            ++operand_count;
        } else if (token == TokNone && top == 0) {
            if (operand_count != 1) regex_panic("values still on machine stack");
            --operand_count;
            return re_finish(operands[0]);
        } else {
            int action = precedence[precedence_index(ops[top].token)][precedence_index(token)];
            ops[top].prec = action;
            if (action == R) {
                do apply(ops[top--]);
                while (ops[top].prec != S);
                continue;  // the same token again
            }
            if (action == E7) regex_panic("parser returns E7");
            if (action < 0) regex_error(-action);
            // "()" and the like: a group that closes without an operand.
            if (action == M && operand_count == ops[top].operands) regex_error(4);
            if (top + 1 == kStackSize) regex_error(5);
            const RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
            ops[++top] = {token, S, operand_count, lx.interval_min, lx.interval_max};
        }
        if (operand_count == kStackSize) regex_error(5);
        token = RE_lex(&operands[operand_count]);
    }
}

}  // namespace

void regex_compiler_reset() {
    regex_state.compiler = RegexState::Compiler{};
}

const char* regex_error_text(int code) {
    if (code < 0 || code > kLastErrorCode) return "";
    return error_texts[code];
}

void regex_error(int code) {
    regex_state.compiler.error_code = code;
    throw RegexFailure{};
}

void regex_panic(const char* message) {
    std::fprintf(stderr, "REcompile() - panic:  %s\n", message);
    exit_program(100);
}

ReMachine* REcompile(const char* text, std::size_t length) {
    RegexState::Compiler::Lexer& lx = regex_state.compiler.lexer;
    ReFragment* operands = regex_state.compiler.operands;
    int& operand_count = regex_state.compiler.operand_count;
    lx.text = reinterpret_cast<const unsigned char*>(text);
    lx.pos = 0;
    lx.length = length;
    lx.prev = -1;
    lx.split_plus = false;
    for (int k = 0; k < 3; ++k) lx.searched[k] = SIZE_MAX;
    operand_count = 0;
    try {
        re_stack_reserve();
        if (length == 0) {
            auto* code = static_cast<ReInstr*>(re_alloc(sizeof(ReInstr)));
            *code = ReInstr{};
            code->opcode = ReAccept;
            return re_finish({code, 1, true, {}, {}});
        }
        return parse();
    } catch (const RegexFailure&) {
    } catch (const std::bad_alloc&) {
        regex_state.compiler.error_code = 5;
    }
    for (int i = 0; i < operand_count; ++i) re_free_fragment(&operands[i]);
    operand_count = 0;
    return nullptr;
}
