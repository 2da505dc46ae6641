// Breaking a memo text into rows of a given width for printing: rows break after the last blank
// that fits, at carriage returns and at the end of the text. One memo at a time (not thread-safe).
#pragma once

#include <windows.h>

// Starts breaking text (textLength characters, or up to a NUL) into rows of at most rowWidth
// characters and returns the first row in row (as gwgetnextmemorow).
extern "C" ZEF_EXPORT char* gwgetfirstmemorow(char* text, int textLength, char* row, int rowWidth);
// The next row in row (at most the row width plus NUL) and row itself; null at the end.
extern "C" ZEF_EXPORT char* gwgetnextmemorow(char* row);
