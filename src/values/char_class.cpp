// The blanks of the texts a program handles; see char_class.h.
#include "values/char_class.h"

namespace {

constexpr BlankTable blanks_of_program_text() {
    BlankTable t{};
    for (int c = 0; c < 256; ++c) t.is[c] = char_class[static_cast<unsigned char>(c)] == CC_BLANK;
    return t;
}

}  // namespace

BlankTable text_blanks = blanks_of_program_text();

void blanks_for_run(bool newline_is_blank) {
    text_blanks = BlankTable{};
    text_blanks.is[static_cast<unsigned char>(' ')] = true;
    text_blanks.is[static_cast<unsigned char>('\t')] = true;
    set_newline_blank(newline_is_blank);
}

void set_newline_blank(bool blank) {
    text_blanks.is[static_cast<unsigned char>('\n')] = blank;
}

void blanks_for_translation() {
    text_blanks = blanks_of_program_text();
}
