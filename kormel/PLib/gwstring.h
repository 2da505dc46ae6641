// Text functions of the gw library for fixed-width, blank-padded fields (as they come out of
// records and dialog fields), upper case in Windows-1252, fields of separated lists and
// digit-string counters. Texts are single-byte Windows ANSI.
#pragma once

#include <windows.h>

// The length of s within its first n characters, up to a NUL and without trailing blanks.
extern "C" ZEF_EXPORT int gwstrnlen(char* s, int n);
// Clears dst[0..n] and copies the first gwstrnlen(src, n) characters: a NUL-terminated text from
// a blank-padded field. Returns dst.
extern "C" ZEF_EXPORT char* gwmakesz(char* dst, char* src, int n);
// Cuts trailing blanks in place; returns the new length.
extern "C" ZEF_EXPORT int gwtruncsz(char* s);
// 1 when s holds only blanks and control characters (or nothing), else 0.
extern "C" ZEF_EXPORT int gwszisempty(char* s);
// 1 when s is an unsigned decimal number (leading and trailing blanks and one "." allowed), else 0.
extern "C" ZEF_EXPORT int gwszisnumber(char* s);
// A blank-padded field of n characters from src (blanks and control characters, and the room
// after src's end, become blanks), terminated at dst[n]. Returns dst.
extern "C" ZEF_EXPORT char* gwmakesNz(char* dst, char* src, int n);
// The upper-case letter for a..z and for the Windows-1252 letters ä, ö, å; others unchanged.
extern "C" ZEF_EXPORT char gwupcase(char c);
// gwupcase on every character in place; returns s.
extern "C" ZEF_EXPORT char* gwstrupr(char* s);
// Removes every blank in place; returns a pointer to the new terminating NUL.
extern "C" ZEF_EXPORT char* gwstrspaceoff(char* s);
// The length of s, counted in 32 bits.
extern "C" ZEF_EXPORT LONG gwhugestrlen(char* s);
// Field number index (from 0) of src, fields separated by separator, into dst (at most
// dstSize - 1 characters). Returns the start of the next field, or the end of src; null (with an
// empty dst) when there is no such field.
extern "C" ZEF_EXPORT char* gwgetsubstring(char* dst, char* src, char separator, int index, int dstSize);
// Adds increment (1 ... 9999) to the zero-padded number in the first width (at most 9)
// characters of s, keeping its width; a text that is not all digits is left alone.
extern "C" ZEF_EXPORT void gwincstrval(char* s, int width, int increment);
