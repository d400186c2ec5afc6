// The character-class table of the scanner.
//
// During translation it classifies program text. At run time (after scanner_close) its blank
// class is what blank splitting, the numeric-look test and command-line assignment names use;
// the record-separator handling moves newline in and out of the blank class.
#pragma once

#include <cstdint>

enum CharClass : uint8_t {
    CC_OTHER = 0,
    CC_END,        // NUL
    CC_BLANK,      // tab, vt, ff, cr, space (at run time: tab, space and maybe newline)
    CC_NEWLINE,    // line feed during translation
    CC_LETTER,     // A-Z a-z _
    CC_DIGIT,      // 0-9
    CC_SEMICOLON,  // one class per punctuation character below
    CC_LBRACE,
    CC_RBRACE,
    CC_QUESTION,
    CC_COLON,
    CC_BAR,
    CC_AMP,
    CC_PLUS,
    CC_MINUS,
    CC_STAR,
    CC_SLASH,
    CC_PERCENT,
    CC_CARET,
    CC_LPAREN,
    CC_RPAREN,
    CC_LBRACKET,
    CC_RBRACKET,
    CC_HASH,
    CC_EQUAL,
    CC_BANG,
    CC_LT,
    CC_GT,
    CC_COMMA,
    CC_DOT,
    CC_TILDE,
    CC_DOLLAR,
    CC_DQUOTE,
    CC_BACKSLASH,
};

extern uint8_t char_class[256];

inline bool is_blank(unsigned char c) {
    return char_class[c] == CC_BLANK;
}

// Sets the table for run time: newline becomes blank unless strict blanks are asked for;
// vertical tab, form feed and carriage return become other.
void char_class_for_runtime(bool newline_is_blank);
// Sets the table back to the classes of program text (the state at start-up).
void char_class_for_translation();
