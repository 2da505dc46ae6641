// The raw allocator under the tracked memory (inside the library): locked moveable global
// memory, each request tried up to ten times, exhaustion reported as a fatal error.
#pragma once

#include <windows.h>

// A locked block of size bytes, or null after ten failed attempts (reported).
void* MA_Alloc(SIZE_T size);
// The block resized (possibly moved), or null: no block at p (not reported), or ten failed
// attempts (reported; the old block then stays valid and locked at p). A null p allocates.
void* MA_Realloc(void* p, SIZE_T size);
// Frees a block; null and addresses that are not blocks are ignored.
void MA_Free(void* p);
// Reports "Not enough memory !!" as a fatal error (exit code -1 under LOGMODE_EXIT).
void MA_ReportNoMemory();
