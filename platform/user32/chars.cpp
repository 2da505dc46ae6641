// Character functions of the windowing interface: case mapping and classes of code page 1252
// (letters from 0xC0 up, without the multiplication and division signs; the few letters of
// 0x80 to 0x9F), and stepping through single-byte texts.
#include "user32/user32_internal.h"

namespace {

// Lower case letters lie 32 above their capitals, except the three from the 0x80 range, which lie
// 16 above, and 0xFF, whose capital is 0x9F. So 0xE9 gives 0xC9 and 0x9A gives 0x8A. Working on a
// BYTE matters, as a signed char would be negative from 0x80 up.
char Upper(char ch) {
    BYTE c = static_cast<BYTE>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<char>(c - 16);
    if (c == 0xFF) return static_cast<char>(0x9F);
    return ch;
}

char Lower(char ch) {
    BYTE c = static_cast<BYTE>(ch);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<char>(c + 16);
    if (c == 0x9F) return static_cast<char>(0xFF);
    return ch;
}

// A character with two cases is a letter; 0xDF, 0xAA and 0xBA are letters without a partner and
// are listed by hand.
bool Alpha(char ch) { return Upper(ch) != Lower(ch) || static_cast<BYTE>(ch) == 0xDF || static_cast<BYTE>(ch) == 0xAA || static_cast<BYTE>(ch) == 0xBA; }

}  // namespace

// A value that fits in 16 bits is a single character, not a pointer, and its capital comes back
// the same way; null therefore returns null. The cast through BYTE keeps 0xC9 from being
// sign-extended. Real texts are changed in place.
WINPORT_API LPSTR CharUpperA(LPSTR text) {
    if (IS_INTRESOURCE(text))
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<BYTE>(Upper(static_cast<char>(reinterpret_cast<ULONG_PTR>(text))))));
    for (char* p = text; *p; ++p) *p = Upper(*p);
    return text;
}

WINPORT_API LPSTR CharLowerA(LPSTR text) {
    if (IS_INTRESOURCE(text))
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<BYTE>(Lower(static_cast<char>(reinterpret_cast<ULONG_PTR>(text))))));
    for (char* p = text; *p; ++p) *p = Lower(*p);
    return text;
}

// Converts exactly length characters and does not stop at a zero byte.
WINPORT_API DWORD CharUpperBuffA(LPSTR text, DWORD length) {
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i) text[i] = Upper(text[i]);
    return length;
}

WINPORT_API DWORD CharLowerBuffA(LPSTR text, DWORD length) {
    if (!text) return 0;
    for (DWORD i = 0; i < length; ++i) text[i] = Lower(text[i]);
    return length;
}

// Stays on the terminator once it is reached.
WINPORT_API LPSTR CharNextA(LPCSTR text) {
    if (!text) return nullptr;
    return const_cast<LPSTR>(*text ? text + 1 : text);
}

// Never steps back past the start of the text.
WINPORT_API LPSTR CharPrevA(LPCSTR start, LPCSTR text) {
    if (!text) return nullptr;
    return const_cast<LPSTR>(text > start ? text - 1 : start);
}

WINPORT_API BOOL IsCharAlphaA(CHAR ch) { return Alpha(ch) ? TRUE : FALSE; }
WINPORT_API BOOL IsCharAlphaNumericA(CHAR ch) { return (Alpha(ch) || (ch >= '0' && ch <= '9')) ? TRUE : FALSE; }
// A letter is upper case if Lower would change it, and lower case if Upper would.
WINPORT_API BOOL IsCharUpperA(CHAR ch) { return Alpha(ch) && Lower(ch) != ch ? TRUE : FALSE; }
WINPORT_API BOOL IsCharLowerA(CHAR ch) { return Alpha(ch) && Upper(ch) != ch ? TRUE : FALSE; }
