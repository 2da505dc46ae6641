// Text functions of the gw library for blank-padded fields, case, separated lists and counters.
// Bytes from 0x80 up are letters of the ANSI code page, never blanks or control characters.
#include "PLib/gwstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where char is signed, bytes from 0x80 up are negative and would pass as control characters
// without the cast.
bool IsBlankOrControl(char c) { return (unsigned char)c <= 32; }

}  // namespace

int gwstrnlen(char* s, int n) {
    if (!s || n <= 0) return 0;
    // The search for the NUL stays within n, so a field without a terminator is fine. "AB  " with
    // n = 4 gives 2.
    int len = (int)strnlen(s, (size_t)n);
    while (len > 0 && s[len - 1] == ' ') --len;
    return len;
}

char* gwmakesz(char* dst, char* src, int n) {
    if (n < 0) n = 0;
    // dst needs n + 1 bytes and must not overlap src, because it is cleared before src is read.
    memset(dst, 0, (size_t)n + 1);
    memcpy(dst, src, (size_t)gwstrnlen(src, n));
    return dst;
}

int gwtruncsz(char* s) {
    int len = (int)strlen(s);
    while (len > 0 && s[len - 1] == ' ') s[--len] = '\0';
    return len;
}

int gwszisempty(char* s) {
    // A null pointer counts as empty.
    if (s)
        for (; *s; ++s)
            if (!IsBlankOrControl(*s)) return 0;
    return 1;
}

int gwszisnumber(char* s) {
    if (!s) return 0;
    while (*s == ' ') ++s;
    int digits = 0;
    // A blank after the number sets trailing, after which only blanks may follow: "12 3" is
    // refused and "12 " accepted. A lone "." fails for want of a digit.
    bool point = false, trailing = false;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9') {
            if (trailing) return 0;
            ++digits;
        } else if (*s == '.') {
            if (point || trailing) return 0;
            point = true;
        } else if (*s == ' ') {
            trailing = true;
        } else {
            return 0;
        }
    }
    return digits > 0 ? 1 : 0;
}

char* gwmakesNz(char* dst, char* src, int n) {
    // Once ended is set src is not read again, so it may be shorter than n. dst needs n + 1 bytes.
    bool ended = !src;
    for (int i = 0; i < n; ++i) {
        if (!ended && src[i] == '\0') ended = true;
        char c = ended ? ' ' : src[i];
        dst[i] = IsBlankOrControl(c) ? ' ' : c;
    }
    dst[n < 0 ? 0 : n] = '\0';
    return dst;
}

char gwupcase(char c) {
    // The letters above 0x7F match the case labels only as unsigned values.
    unsigned char u = (unsigned char)c;
    if (u >= 'a' && u <= 'z') return (char)(u - 'a' + 'A');
    switch (u) {
        case 0xE4: return (char)0xC4;  // ä
        case 0xF6: return (char)0xD6;  // ö
        case 0xE5: return (char)0xC5;  // å
        default: return c;
    }
}

char* gwstrupr(char* s) {
    for (char* p = s; *p; ++p) *p = gwupcase(*p);
    return s;
}

char* gwstrspaceoff(char* s) {
    // out never runs ahead of p, so the text can be packed within its own buffer.
    char* out = s;
    for (char* p = s; *p; ++p)
        if (*p != ' ') *out++ = *p;
    *out = '\0';
    return out;
}

LONG gwhugestrlen(char* s) { return (LONG)strlen(s); }

char* gwgetsubstring(char* dst, char* src, char separator, int index, int dstSize) {
    if (dst && dstSize >= 1) dst[0] = '\0';
    if (!src || !dst || index < 0 || dstSize < 1) return nullptr;
    char* p = src;
    for (int skipped = 0; skipped < index; ++skipped) {
        while (*p && *p != separator) ++p;
        if (!*p) return nullptr;  // fewer fields than asked for
        ++p;
    }
    // An empty field at the very end counts as missing: index 2 of "a;b;" gives null. One in the
    // middle, index 1 of "a;;b", gives an empty dst and a pointer to "b".
    if (!*p) return nullptr;
    int n = 0;
    while (p[n] && p[n] != separator && n < dstSize - 1) {
        dst[n] = p[n];
        ++n;
    }
    dst[n] = '\0';
    p += n;
    if (!*p) return p;
    while (*p && *p != separator) ++p;  // the rest of a field that did not fit
    return *p ? p + 1 : p;
}

void gwincstrval(char* s, int width, int increment) {
    // At most 9 digits plus 9999 stay below the limit of a 32-bit long, and they fit the ten-byte
    // digits buffer with its terminator.
    if (increment < 1 || increment > 9999 || width > 9 || width < 0) return;
    int n = 0;
    while (n < width && s[n]) {
        if (s[n] < '0' || s[n] > '9') return;
        ++n;
    }
    int zeros = 0;
    while (zeros < n && s[zeros] == '0') ++zeros;
    long value;
    if (zeros == n) {
        value = increment;  // empty, or all zeros
    } else {
        char digits[10] = {};
        memcpy(digits, s + zeros, (size_t)(n - zeros));
        char* end = nullptr;
        value = strtol(digits, &end, 10);
        if (end == digits) return;
        value += increment;
    }
    char text[24];
    // Pads with blanks to the old digit count n, and the loop turns these into zeros: "0099" plus
    // 1 becomes " 100" and then "0100".
    snprintf(text, sizeof text, "%*ld", n, value);
    for (int i = 0; i < n; ++i)
        if (text[i] == ' ') text[i] = '0';
    // The result replaces the first width characters; a shorter text ends there.
    int len = (int)strlen(text);
    if (len > width) len = width;
    memcpy(s, text, (size_t)len);
    // A terminator is needed only when the number outgrew a text shorter than width: "9" with
    // width 3 plus 1 becomes "10" and its old NUL is overwritten. Otherwise what follows the
    // digits stays untouched.
    if (len > n && len < width) s[len] = '\0';
}
