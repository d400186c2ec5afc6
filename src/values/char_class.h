// The character classes of program text, and the blanks of the texts a program handles.
//
// The scanner classifies program text through char_class, a constant table; command-line
// assignments test their names with it too. The texts a program handles have blanks of their
// own, read through is_blank by the numeric-look test of strings (values/cell.h) and by
// splitting on blanks (records/split.h). Until the program runs they are the blanks of program
// text (tab, vertical tab, form feed, carriage return, space); when translation ends records
// sets them for the run, where newline is a blank or not by its rules (records/field.h:
// set_run_blanks, set_rs_shadow), and vertical tab, form feed and carriage return are not.
// Covered by tests/unit/scanner_test.cpp, values_test.cpp and split_test.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "values/state.h"

enum CharClass : uint8_t {
    CC_OTHER = 0,
    CC_END,        // NUL
    CC_BLANK,      // tab, vt, ff, cr, space
    CC_NEWLINE,    // line feed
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

// The class of each byte in program text; it never changes.
struct CharClassTable {
    uint8_t of[256];
    constexpr uint8_t operator[](unsigned char c) const { return of[c]; }
};
constexpr CharClassTable make_char_class_table() {
    CharClassTable t{};
    for (int c = 'A'; c <= 'Z'; ++c) t.of[c] = CC_LETTER;
    for (int c = 'a'; c <= 'z'; ++c) t.of[c] = CC_LETTER;
    t.of[static_cast<unsigned char>('_')] = CC_LETTER;
    for (int c = '0'; c <= '9'; ++c) t.of[c] = CC_DIGIT;
    t.of[0] = CC_END;
    for (char c : {'\t', '\v', '\f', '\r', ' '}) t.of[static_cast<unsigned char>(c)] = CC_BLANK;
    t.of[static_cast<unsigned char>('\n')] = CC_NEWLINE;
    const char* punct = ";{}?:|&+-*/%^()[]#=!<>,.~$\"\\";
    uint8_t cls = CC_SEMICOLON;
    for (const char* p = punct; *p; ++p) t.of[static_cast<unsigned char>(*p)] = cls++;
    return t;
}
inline constexpr CharClassTable char_class = make_char_class_table();
static_assert(char_class['\\'] == CC_BACKSLASH, "one class per punctuation character, in order");

// The blanks of the texts a program handles (values_state.text_blanks): the blanks of program
// text until the run.
static_assert(
    [] {
        constexpr BlankTable start = blanks_of_program_text();
        for (int c = 0; c < 256; ++c)
            if (start.is[c] != (char_class[static_cast<unsigned char>(c)] == CC_BLANK))
                return false;
        return true;
    }(),
    "the blanks of program text are the class CC_BLANK");

inline bool is_blank(unsigned char c) {
    return values_state.text_blanks.is[c];
}

// The blanks for the run: space, tab and, when `newline_is_blank`, newline.
void blanks_for_run(bool newline_is_blank);
// Newline joins or leaves the blanks.
void set_newline_blank(bool blank);
// The blanks of program text again, as at start-up.
void blanks_for_translation();
