// File utilities of the gw library: a whole-file copy, a free temporary file name, a trace file
// and a reader of significant lines in commented text files.
#pragma once

#include <windows.h>

#include <cstdio>

// Copies source to target (written beside it and renamed into place). 0; -1 the same file
// (same name, or the same file under two names); -2 source not openable or not readable;
// -3 target not creatable; -4 no buffer; -5 write failed. On failure the target is untouched.
extern "C" ZEF_EXPORT int gwcopyfile(char* source, char* target);

// The first name prefix + n + "." + extension (n = 10 ... 99) that no file has, in out: 0.
// -1 when all 90 exist (out then holds the last name tried).
extern "C" ZEF_EXPORT int gwtmpfilename(char* out, char* prefix, char* extension);

// Appends one formatted line (cut to 127 characters) to "GWDEBUG.TXT" in the current folder;
// the first call of the process empties the file.
extern "C" ZEF_EXPORT void gwdebug(char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads the next significant line into buffer (at most size - 1 characters): leading blanks and
// control characters and the line end removed; blank lines and lines starting with ";", "//" or
// "/*" skipped. Counts every line read in *lineCounter when given. Returns the length, 0 at the
// end of the file.
extern "C" ZEF_EXPORT int gwgettextline(FILE* file, char* buffer, int size, int* lineCounter);
