// The library's own gw text helpers for blank-padded fields, numbers in text and separated lists.
#include "gw.h"

#include <algorithm>
#include <cstring>

namespace zrd114 {

// Measures, copies, trims and splits text from blank-padded fields and separated lists. The length
// without trailing blanks found here also decides how much gwmakesz copies; the other helpers work
// on terminated strings by themselves.
int gwstrnlen(const char* s, int n) {
    if (!s || n <= 0) return 0;
    int len = static_cast<int>(strnlen(s, static_cast<size_t>(n)));
    while (len > 0 && s[len - 1] == ' ') --len;
    return len;
}

char* gwmakesz(char* dst, const char* src, int n) {
    if (n < 0) n = 0;
    // dst needs n + 1 bytes, and must not overlap src, which is read only after this clearing.
    std::memset(dst, 0, static_cast<size_t>(n) + 1);
    std::memcpy(dst, src, static_cast<size_t>(gwstrnlen(src, n)));
    return dst;
}

int gwtruncsz(char* s) {
    int len = static_cast<int>(std::strlen(s));
    while (len > 0 && s[len - 1] == ' ') s[--len] = '\0';
    return len;
}

int gwszisnumber(const char* s) {
    if (!s) return 0;
    while (*s == ' ') ++s;
    int digits = 0;
    bool point = false, trailing = false;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9') {
            // A digit after a blank means a second number, so "12 5" is refused while "12. "
            // passes.
            if (trailing) return 0;
            ++digits;
        } else if (*s == '.' && !point && !trailing) {
            point = true;
        } else if (*s == ' ') {
            trailing = true;
        } else {
            return 0;
        }
    }
    return digits > 0 ? 1 : 0;
}

char gwupcase(char c) {
    // Where char is signed, 0xE4 would be negative and miss its label without the cast.
    switch (static_cast<unsigned char>(c)) {
        case 0xE4: return static_cast<char>(0xC4);  // ä
        case 0xF6: return static_cast<char>(0xD6);  // ö
        case 0xE5: return static_cast<char>(0xC5);  // å
        default: return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
}

const char* gwgetsubstring(char* dst, const char* src, char separator, int index, int dstSize) {
    if (dst && dstSize >= 1) dst[0] = '\0';
    if (!src || !dst || index < 0 || dstSize < 1) return nullptr;
    const char* p = src;
    for (int field = 0; field < index; ++field) {
        p = std::strchr(p, separator);
        if (!p) return nullptr;
        ++p;
    }
    // An empty last field counts as missing: field 1 of "a," gives null, but field 1 of "a,,b"
    // gives an empty dst and a place to go on from.
    if (!*p) return nullptr;
    const char* end = p;
    while (*end && *end != separator) ++end;
    const size_t n = std::min<size_t>(static_cast<size_t>(end - p), static_cast<size_t>(dstSize - 1));
    std::memcpy(dst, p, n);
    dst[n] = '\0';
    return *end ? end + 1 : end;
}

}  // namespace zrd114
