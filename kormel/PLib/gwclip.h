// Clipboard transfer of the gw library: texts, whole text files, and named data records in a
// private format registered by name. A record is one block: a 16-bit name length, the name
// (without terminator), a 32-bit data size and the data, packed without gaps (name length +
// data size + 6 bytes). Blocks handed to the caller come from gwGmalloc and go back with gwGfree.
#pragma once

#include <windows.h>

// Puts the block (a terminated text) on the emptied clipboard as plain text: 0, and the block
// belongs to the clipboard; -1 when the clipboard cannot be opened or emptied (the block is freed).
extern "C" ZEF_EXPORT int gwtexttoclipboard(HWND owner, HGLOBAL text);
// A terminated copy of the clipboard's plain text (never longer than its block); null when there
// is none, it is empty, or on failure.
extern "C" ZEF_EXPORT char* gwtextfromclipboard(HWND owner);
// Puts the whole file on the clipboard as plain text: -2 when it cannot be opened or read, -3 when
// it is empty, -4 when no memory is had, else gwtexttoclipboard's result.
extern "C" ZEF_EXPORT int gwtextfiletoclipboard(HWND owner, const char* fileName);
// 1 when the clipboard holds data of the named format, else 0.
extern "C" ZEF_EXPORT int gwclip_has_data(const char* formatName);
// Puts a record of the name (at most 65535 bytes of it) and size bytes of data on the clipboard
// under the named format, emptying it first when empty is non-zero. 0; -1 when the format cannot
// be registered, -2 when no memory is had, -3 when the clipboard cannot be opened or emptied.
extern "C" ZEF_EXPORT int gwclip_copy(HWND owner, const char* formatName, const char* name, const void* data, int size,
                                      int empty);
// Empties nameBuf (nameSize bytes) and sets *size to 0; then, for a record of the named format:
// its name cut to nameSize - 1 bytes and terminated, its data size in *size, and a copy of its
// data. Null when there is no record (none, or shorter than 6 bytes), its data size is below 1,
// the copy cannot be had (*size still tells the stored size), or the record is damaged: it claims
// a name or data longer than its block (reported; nothing is taken from it).
extern "C" ZEF_EXPORT void* gwclip_paste(HWND owner, const char* formatName, char* nameBuf, int nameSize, int* size);
