// Path functions of the gw library for the system's backslash paths.
#pragma once

#include <windows.h>

// Copies path to dst and replaces what follows its last "." by extension (given without the
// point). 0; -1 when the path has no "." (dst then holds the path unchanged).
extern "C" ZEF_EXPORT int gwsetextension(char* dst, char* path, char* extension);
// The file name of path (after its last backslash or colon) up to its first "." (the path is
// taken at most 398 characters long). Returns dst.
extern "C" ZEF_EXPORT char* gwfilefirstname(char* dst, char* path);
// The path up to, not including, its last backslash; empty when it has none (at most 398
// characters). Returns dst.
extern "C" ZEF_EXPORT char* gwdirectoryname(char* dst, char* path);
// A shortened path for display: "C:\top\a\b\file.txt" becomes "C:\top\...\file.txt"; a path
// with its file directly in the top folder stays as it is. Returns dst.
extern "C" ZEF_EXPORT char* gwshortpathname(char* dst, char* path);
