// Escape sequences; see escapes.h.
#include "values/escapes.h"

namespace {

// Decodes escapes in one left-to-right pass that writes over text already read. The write position
// cannot overtake the read position, since an escape never yields more bytes than it occupies. The
// digit helper answers -1 for any other character, which ends a hexadecimal code.
inline int hex_digit(char h) {
    if (h >= '0' && h <= '9') return h - '0';
    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
    return -1;
}

}  // namespace

std::size_t process_escapes(char* text, std::size_t len) {
    char* out = text;
    const char* in = text;
    const char* const end = text + len;
    while (in < end) {
        if (*in != '\\') {
            *out++ = *in++;
            continue;
        }
        if (end - in == 1) {  // a backslash that ends the text stays
            *out++ = *in++;
            continue;
        }
        // At least two bytes remain here, so this read stays inside the text.
        char c = in[1];
        int value;
        switch (c) {
            case 'n': value = '\n'; break;
            case 't': value = '\t'; break;
            case 'f': value = '\f'; break;
            case 'b': value = '\b'; break;
            case 'r': value = '\r'; break;
            case 'a': value = '\a'; break;
            case 'v': value = '\v'; break;
            case '\\': value = '\\'; break;
            case '"': value = '"'; break;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7': {
                // Up to three octal digits; "\0" alone is the NUL byte, which stays in the text.
                value = 0;
                int i = 1;
                // i counts the backslash too, so it ends as the width of the escape: \101 gives 65
                // with i at 4, while \18 gives 1 and leaves the 8 as text. Three digits can exceed
                // a byte, and the mask cuts \777 from 511 to 255.
                for (; i <= 3 && in + i < end && in[i] >= '0' && in[i] <= '7'; ++i)
                    value = value * 8 + (in[i] - '0');
                *out++ = static_cast<char>(value & 0xff);
                in += i;
                continue;
            }
            case 'x': {
                value = 0;
                int i = 2;
                // At most two digits are taken: \x41B gives 65 and leaves the B as text.
                for (int h; i <= 3 && in + i < end && (h = hex_digit(in[i])) >= 0; ++i)
                    value = value * 16 + h;
                if (i == 2) {  // no hexadecimal digit: both characters stay
                    *out++ = *in++;
                    *out++ = *in++;
                    continue;
                }
                *out++ = static_cast<char>(value);
                in += i;
                continue;
            }
            // An unknown escape keeps its backslash, so \q stays two characters.
            default:
                *out++ = *in++;
                *out++ = *in++;
                continue;
        }
        *out++ = static_cast<char>(value);
        in += 2;
    }
    *out = 0;
    // Counts NUL bytes made by \0, which strlen would stop at.
    return static_cast<std::size_t>(out - text);
}
