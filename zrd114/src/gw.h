// The library's own build of the gw text and message helpers it uses. They behave as the general
// library's namesakes and stay inside this library (hidden, in namespace zrd114), since the
// general library exports the same names.
#pragma once

#include <windows.h>

namespace zrd114 {

// The length of s within its first n characters, up to a NUL and without trailing blanks.
int gwstrnlen(const char* s, int n);
// Clears dst[0..n] and copies the first gwstrnlen(src, n) characters. Returns dst.
char* gwmakesz(char* dst, const char* src, int n);
// Cuts trailing blanks in place; returns the new length.
int gwtruncsz(char* s);
// 1 when s is a plain unsigned decimal number (leading and trailing blanks, at most one point, at
// least one digit), else 0.
int gwszisnumber(const char* s);
// The upper-case letter of a..z and of the Windows-1252 letters ä, ö, å; others unchanged.
char gwupcase(char c);
// Field `index` (from 0) of src, fields separated by `separator`, into dst (at most dstSize - 1
// characters, terminated). Returns the place behind that field in src, or null (dst empty) when
// src has fewer fields.
const char* gwgetsubstring(char* dst, const char* src, char separator, int index, int dstSize);
// An information box over the owner (application-modal without one), with the system's default caption.
// Returns the answer.
int gwmsg(HWND owner, const char* text);

}  // namespace zrd114
