// Tracked memory: the heap of the system's own libraries. Every block carries two four-byte guard
// zones (0x43) that are checked when it is freed; with tracking on, live blocks are listed with the
// source position that allocated them so overwritten and unfreed blocks can be reported.
#pragma once

#include <windows.h>

// A new block of size bytes (all bytes 0x43), or null. file/line name the caller (may be null/0).
extern "C" ZEF_EXPORT void* MT_Alloc(DWORD size, const char* file, int line);
// The block resized (possibly moved), or null; a null p allocates. On failure the old block
// stays valid and tracked.
extern "C" ZEF_EXPORT void* MT_Realloc(void* p, DWORD size, const char* file, int line);
// Releases a block; null is ignored; an unknown or foreign pointer is reported and not released.
extern "C" ZEF_EXPORT void MT_Free(void* p, const char* file, int line);
// Track: record blocks and check both guards. Threadsafe: lock around the record list.
extern "C" ZEF_EXPORT void MT_SetMode(bool track, bool threadsafe);
// Checks one tracked block's guards (true when damaged); false when tracking is off.
ZEF_EXPORT bool MT_CheckCorrupted(void* p, const char* file, int line);
// Checks every tracked block (true when any is damaged); false when tracking is off.
ZEF_EXPORT bool MT_CheckCorrupted();
// Checks the live tracked blocks, reports each when report is true, and their total.
extern "C" ZEF_EXPORT void MT_DumpUnfreed(bool report);

