// The library's own build of the gw text and message helpers it uses. They behave as the general
// library's namesakes and stay inside this library (hidden, in namespace zrd114), since the
// general library exports the same names.
#pragma once

#include <windows.h>

#include "zrarray.h"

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
// Formats the arguments (printf style, at most 255 characters) and shows them with gwmsg.
int gwnearmsg(HWND owner, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Locked blocks of movable global memory. A failed allocation or resize first shows the task-modal
// warning "Not enough memory !!" and then returns null (a failed resize keeps the old block).
void* gwGmalloc(unsigned size);
void* gwGrealloc(void* block, unsigned size);
void gwGfree(void* block);

// List and combo boxes of a dialog. gwLBgettext and gwCBgettext: an index below 0 takes the
// selected entry; the entry's index, or -1 without a selection or for an index above 20000; the
// text (when text is given) is cut to size - 1 characters.
void gwLBreset(HWND dialog, int id);
void gwLBadd(HWND dialog, int id, const char* text);
void gwLBsetcursel(HWND dialog, int id, int index);
int gwLBgettext(HWND dialog, int id, int index, char* text, int size);
void gwCBreset(HWND dialog, int id);
void gwCBadd(HWND dialog, int id, const char* text);
int gwCBgettext(HWND dialog, int id, int index, char* text, int size);

// Growable arrays of fixed-size elements over one gw memory block (the header is the public
// zrarraytype). Results: 0, -1 index outside 0..count-1, -2 the block cannot grow (the array is
// then unchanged).
void gwarray_init(zrarraytype* array, int32_t elementSize);
int gwarray_append(zrarraytype* array, const void* element);
// Copies the element into out; outside the array out is zero-filled and the result -1.
int gwarray_get(const zrarraytype* array, int32_t index, void* out);
int gwarray_update(zrarraytype* array, int32_t index, const void* element);
// The element's place in the block (null outside the array).
void* gwarray_at(const zrarraytype* array, int32_t index);
// Frees the elements; the element size stays.
void gwarray_reset(zrarraytype* array);
// Frees the elements and clears the whole header.
void gwarray_release(zrarraytype* array);

}  // namespace zrd114
