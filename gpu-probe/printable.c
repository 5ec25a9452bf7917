#include "printable.h"

/* Length of the valid UTF-8 sequence at text, or 0. The terminator is never a
 * continuation byte, so no read goes past it. */
static int utf8_length(const unsigned char *text) {
    const unsigned char lead = text[0];
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    int length;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80; /* no overlong forms */
        high = lead == 0xed ? 0x9f : 0xbf; /* no surrogates */
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf; /* nothing above U+10FFFF */
    } else {
        return 0;
    }
    if (text[1] < low || text[1] > high) {
        return 0;
    }
    for (int i = 2; i < length; ++i) {
        if (text[i] < 0x80 || text[i] > 0xbf) {
            return 0;
        }
    }
    return length;
}

static int is_control(const unsigned char *text, int length) {
    if (length == 1) {
        return text[0] < 0x20 || text[0] == 0x7f;
    }
    return length == 2 && text[0] == 0xc2 && text[1] <= 0x9f; /* U+0080..U+009F */
}

void gpu_probe_write_printable(FILE *out, const char *text) {
    const unsigned char *at = (const unsigned char *)text;
    while (*at != '\0') {
        const int length = utf8_length(at);
        if (length == 0 || is_control(at, length)) {
            fputc('?', out);
            at += length == 0 ? 1 : length;
        } else {
            fwrite(at, 1, (size_t)length, out);
            at += length;
        }
    }
}
