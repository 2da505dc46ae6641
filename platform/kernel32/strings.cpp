// The lstr string functions. Comparison folds case by the rules of code page 1252 (A-Z, the
// accented capitals 0xC0-0xDE but 0xD7, and the capitals 0x8A, 0x8C, 0x8E, 0x9F); where two
// strings differ only in case, the lower-case letter sorts first, as Windows sorts.
// Null pointers are handled as Windows handles them: no crash, an empty result.
#include <windows.h>

#include <cstring>

namespace {

unsigned char Lower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 0x10);
    if (c == 0x9F) return 0xFF;
    return c;
}

// -1, 0 or 1 for the strings' order with case folded; null sorts before any string.
int CompareFolded(LPCSTR a, LPCSTR b) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        unsigned char p = Lower1252(*x), q = Lower1252(*y);
        if (p != q) return p < q ? -1 : 1;
        if (!*x) return 0;
    }
}

}  // namespace

WINPORT_API int lstrcmpA(LPCSTR a, LPCSTR b) {
    int folded = CompareFolded(a, b);
    if (folded != 0 || !a || !b) return folded;
    // Equal but for case: the first letter that differs decides, lower case first.
    for (; *a; ++a, ++b)
        if (*a != *b) return Lower1252(static_cast<unsigned char>(*a)) == static_cast<unsigned char>(*a) ? -1 : 1;
    return 0;
}

WINPORT_API int lstrcmpiA(LPCSTR a, LPCSTR b) { return CompareFolded(a, b); }

WINPORT_API int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

WINPORT_API LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    return std::strcpy(dst, src);
}

// Copies at most maxLength - 1 characters and always terminates (for maxLength > 0).
WINPORT_API LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int maxLength) {
    if (!dst || !src) return nullptr;
    if (maxLength <= 0) return dst;
    int i = 0;
    for (; i < maxLength - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

WINPORT_API LPSTR lstrcatA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    return std::strcat(dst, src);
}
