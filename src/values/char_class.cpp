// The character-class table; see char_class.h.
#include "values/char_class.h"

#include <initializer_list>

uint8_t char_class[256];

namespace {

struct Init {
    Init() { char_class_for_translation(); }
};
Init init_char_class;

}  // namespace

void char_class_for_translation() {
    for (uint8_t& c : char_class) c = CC_OTHER;
    for (int c = 'A'; c <= 'Z'; ++c) char_class[c] = CC_LETTER;
    for (int c = 'a'; c <= 'z'; ++c) char_class[c] = CC_LETTER;
    char_class[static_cast<unsigned char>('_')] = CC_LETTER;
    for (int c = '0'; c <= '9'; ++c) char_class[c] = CC_DIGIT;
    char_class[0] = CC_END;
    for (unsigned char c : {'\t', '\v', '\f', '\r', ' '}) char_class[c] = CC_BLANK;
    char_class[static_cast<unsigned char>('\n')] = CC_NEWLINE;
    const char* punct = ";{}?:|&+-*/%^()[]#=!<>,.~$\"\\";
    uint8_t cls = CC_SEMICOLON;
    for (const char* p = punct; *p; ++p) char_class[static_cast<unsigned char>(*p)] = cls++;
}

void char_class_for_runtime(bool newline_is_blank) {
    char_class[static_cast<unsigned char>('\n')] = newline_is_blank ? CC_BLANK : CC_OTHER;
    for (unsigned char c : {'\v', '\f', '\r'}) char_class[c] = CC_OTHER;
}
