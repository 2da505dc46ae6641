// The engine's small string routines: upper case of code page 1252 letters, blank removal,
// trimmed lengths and copies, the blank-filled parts of record IDs and the folder of a path.
#include "engine.h"

#include <cstring>

namespace vorda {

void UpperCase(char* text) {
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<unsigned char>(*p & ~0x20);
        else if (*p == 228) *p = 196;  // ä
        else if (*p == 246) *p = 214;  // ö
        else if (*p == 229) *p = 197;  // å
    }
}

void RemoveBlanks(char* text) {
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (*p != ' ') *out++ = *p;
    *out = 0;
}

size_t TrimmedLength(const char* text, size_t limit) {
    size_t n = 0;
    while (n < limit && text[n]) ++n;
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= 32) --n;
    return n;
}

// Zeroes limit + 1 bytes of `destination` and copies the trimmed text into it.
void TrimmedCopy(char* destination, const char* text, size_t limit) {
    std::memset(destination, 0, limit + 1);
    std::memcpy(destination, text, TrimmedLength(text, limit));
}

void CopyIdPart(uint8_t* to, const char* text, int length) {
    std::memset(to, ' ', length);
    if (!text) return;
    for (int i = 0; i < length && static_cast<unsigned char>(text[i]) >= 32; ++i) to[i] = static_cast<uint8_t>(text[i]);
}

// The path (at most 298 characters taken) cut before its last separator; the layer's paths use
// "\", native paths "/", and both name the same folders here.
void FolderOf(const char* path, char* folder) {
    size_t n = 0;
    while (n < 298 && path[n]) ++n;
    std::memcpy(folder, path, n);
    folder[n] = 0;
    char* cut = std::strrchr(folder, '\\');
    char* slash = std::strrchr(folder, '/');
    if (slash && (!cut || slash > cut)) cut = slash;
    if (cut) *cut = 0;
    else folder[0] = 0;
}

}  // namespace vorda
