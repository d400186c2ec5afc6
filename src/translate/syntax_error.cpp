// The syntax-error report: its wording is chosen from the scanner's current token.
#include "grammar.tab.h"
#include "translate/parse.h"
#include "translate/scanner.h"
#include "translate/symbols.h"
#include "values/diagnostics.h"
#include "values/state.h"

namespace {

// The written form of a token, for the tokens that have a fixed one or show their own text.
const char* token_display(int token) {
    switch (token) {
        case T_EOF: return "end of file";
        case T_NEWLINE: return "end of line";
        case T_SEMICOLON: return ";";
        case T_LBRACE: return "{";
        case T_RBRACE: return "}";
        case T_IMPLICIT_SEMI: return "}";  // the ";" supplied before a "}"
        case T_LPAREN: return "(";
        case T_RPAREN: return ")";
        case T_LBRACKET: return "[";
        case T_RBRACKET: return "]";
        case T_QUESTION: return "?";
        case T_COLON: return ":";
        case T_COMMA: return ",";
        case T_ASSIGN: return "=";
        case T_ADD_ASSIGN: return "+=";
        case T_SUB_ASSIGN: return "-=";
        case T_MUL_ASSIGN: return "*=";
        case T_DIV_ASSIGN: return "/=";
        case T_MOD_ASSIGN: return "%=";
        case T_POW_ASSIGN: return "^=";
        case T_EQ: return "==";
        case T_NE: return "!=";
        case T_LT: return "<";
        case T_LE: return "<=";
        case T_GT: return ">";
        case T_GE: return ">=";
        case T_PLUS: return "+";
        case T_MINUS: return "-";
        case T_STAR: return "*";
        case T_SLASH: return "/";
        case T_PERCENT: return "%";
        case T_CARET: return "^";
        case T_NOT: return "!";
        case T_INPUT_REDIR: return "<";
        // Both show only the "$", whatever else a T_FIELD token carries.
        case T_DOLLAR:
        case T_FIELD: return "$";
        case T_OR: return "||";
        case T_AND: return "&&";
        case T_PIPE: return "|";
        // These have no single spelling, so the scanner's buffer is shown. It holds the text of
        // the latest such token, so the result fits only while that token is the last one read,
        // and the pointer should not be kept.
        case T_NUMBER:
        case T_STRING:
        case T_NAME:
        case T_FUNC_NAME:
        case T_BUILTIN:
        case T_BARE_LENGTH:
        case T_OUTPUT_REDIR:
        case T_INCDEC:
        case T_MATCH_OP: return translation.token_text;
        // Keywords and the built-in names with tokens of their own are looked up; a token without
        // a row gives null, which tells report_syntax_error that it needs a message of its own.
        default: return keyword_text(token);
    }
}

// "missing ) near ..." and "missing } near ...".
void report_missing(char what, const char* near) {
    report_compile_error("missing %c near %s", what, near);
}

}  // namespace

void report_unexpected_character(int c) {
    // Codes up to 32, blank included, would be invisible in the message and are shown in
    // hexadecimal: a tab (9) gives 0x09. Higher codes are printed as the character itself.
    if (c > 32)
        report_compile_error_at(ErrorPlace::BareLine, values_state.diagnostics.token_line,
                                "unexpected character '%c'", c);
    else
        report_compile_error_at(ErrorPlace::BareLine, values_state.diagnostics.token_line,
                                "unexpected character 0x%02x", c);
}

// Makes sure a stray character is reported once: if report_syntax_error has already named it, only
// the flag is cleared, and the next one thrown away gets its own report.
void discard_unexpected_character(int c) {
    if (translation.unexpected_reported) {
        translation.unexpected_reported = false;  // the token the syntax error was reported at
        return;
    }
    report_unexpected_character(c);
}

// The parser's message is ignored; the wording comes from the last token and the open depths.
// Tokens with a text are dealt with first, the others in the switch at the end.
void report_syntax_error(const char*) {
    const int token = translation.last_token;
    if (const char* text = token_display(token)) {
        // These tokens end a statement or the program, so a "(" still open is the likelier cause
        // than the token. For "{ print (1 }" the depth is 1 at the "}", giving "missing ) near }".
        // Parentheses are tested before braces, so with both open only the ")" is reported now.
        if (translation.paren_depth != 0 &&
            (token == T_EOF || token == T_NEWLINE || token == T_SEMICOLON || token == T_RBRACE ||
             token == T_IMPLICIT_SEMI)) {
            // Cleared so that the same open parenthesis is not blamed again at a later error.
            translation.paren_depth = 0;
            report_missing(')', text);
        } else if (translation.brace_depth != 0 &&
                   (token == T_EOF || token == T_BEGIN || token == T_END)) {
            // BEGIN and END start a new top-level item, so an open brace there means a "}" was
            // left out. The depth is cleared to keep it from being reported twice.
            translation.brace_depth = 0;
            report_missing('}', text);
        } else {
            report_compile_error("syntax error at or near %s", text);
        }
        return;
    }
    switch (token) {
        case T_UNEXPECTED:
            // Tells discard_unexpected_character that this character has been reported, for when
            // recovery drops the token.
            translation.unexpected_reported = true;
            report_unexpected_character(translation.unexpected_char);
            break;
        case T_BAD_NUMBER:
            report_compile_error("syntax error in decimal constant %s", translation.token_text);
            break;
        // Handled here and not in token_display because the slashes have to be put back around the
        // text: ab+ is shown as /ab+/.
        case T_REGEX:
            report_compile_error("syntax error at or near /%s/", translation.token_text);
            break;
        default: report_compile_error("syntax error"); break;
    }
}
