// The blanks of the texts a program handles; see char_class.h.
#include "values/char_class.h"

// Refills the one table in values_state that is_blank reads; a run starts from an empty table, so
// vertical tab, form feed and carriage return stop being blanks.
void blanks_for_run(bool newline_is_blank) {
    values_state.text_blanks = BlankTable{};
    values_state.text_blanks.is[static_cast<unsigned char>(' ')] = true;
    values_state.text_blanks.is[static_cast<unsigned char>('\t')] = true;
    set_newline_blank(newline_is_blank);
}

void set_newline_blank(bool blank) {
    values_state.text_blanks.is[static_cast<unsigned char>('\n')] = blank;
}

void blanks_for_translation() {
    values_state.text_blanks = blanks_of_program_text();
}
