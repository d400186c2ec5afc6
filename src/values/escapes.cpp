// Escape sequences; see escapes.h.
#include "values/escapes.h"

char* process_escapes(char* text) {
    char* out = text;
    const char* in = text;
    while (*in) {
        if (*in != '\\') {
            *out++ = *in++;
            continue;
        }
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
                value = 0;
                int i = 1;
                for (; i <= 3 && in[i] >= '0' && in[i] <= '7'; ++i)
                    value = value * 8 + (in[i] - '0');
                *out++ = static_cast<char>(value & 0xff);
                in += i;
                continue;
            }
            case 'x': {
                value = 0;
                int i = 2;
                for (; i <= 3; ++i) {
                    int h = in[i];
                    if (h >= '0' && h <= '9')
                        h -= '0';
                    else if (h >= 'a' && h <= 'f')
                        h -= 'a' - 10;
                    else if (h >= 'A' && h <= 'F')
                        h -= 'A' - 10;
                    else
                        break;
                    value = value * 16 + h;
                }
                if (i == 2) {  // no hexadecimal digit: both characters stay
                    *out++ = *in++;
                    *out++ = *in++;
                    continue;
                }
                *out++ = static_cast<char>(value);
                in += i;
                continue;
            }
            case 0: *out++ = *in++; continue;  // a backslash that ends the text stays
            default:
                *out++ = *in++;
                *out++ = *in++;
                continue;
        }
        *out++ = static_cast<char>(value);
        in += 2;
    }
    *out = 0;
    return text;
}
