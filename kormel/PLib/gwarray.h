// Growable arrays of the gw library: gwarray (elements of any fixed size), gwlongarray (32-bit
// integers) and gwszarray (owned copies of texts), over one block of gw global memory that is
// resized to exactly count x element size; plus insertion into and deletion from a caller-owned
// fixed table of records. Results: 0 success, -1 index outside 0..count-1 (or refused input),
// -2 the block cannot grow (the array is then unchanged), -3 element sizes differ.
#pragma once

#include <windows.h>

#include <cstdint>

// The array header, owned by the caller.
typedef struct GWARRAY {
    void* data;        // count x size bytes from gwGrealloc; null while empty
    int32_t count;     // number of elements
    int32_t size;      // element size in bytes
} GWARRAY;

extern "C" ZEF_EXPORT int gwarray_init(GWARRAY* array, int elementSize);  // counts the array as alive
extern "C" ZEF_EXPORT int gwarray_release(GWARRAY* array);  // frees, clears the header (size too)
extern "C" ZEF_EXPORT int gwarray_reset(GWARRAY* array);    // frees, empty; the size stays
extern "C" ZEF_EXPORT int gwarray_append(GWARRAY* array, const void* element);
extern "C" ZEF_EXPORT int gwarray_append_array(GWARRAY* target, const GWARRAY* source);
// An index beyond the count appends; a negative index is refused (-1).
extern "C" ZEF_EXPORT int gwarray_insert(GWARRAY* array, int index, const void* element);
extern "C" ZEF_EXPORT int gwarray_update(GWARRAY* array, int index, const void* element);
extern "C" ZEF_EXPORT int gwarray_delete(GWARRAY* array, int index);  // the block keeps its size
// Copies the element to out; outside the array out is zero-filled and the result -1.
extern "C" ZEF_EXPORT int gwarray_get(const GWARRAY* array, int index, void* out);

// Registers the monitor window class "GWADEBWND" once and creates and shows a small tool window at
// (x, y) that shows how many arrays are alive ("Initialized arrays: %ld"); its window handle.
extern "C" ZEF_EXPORT HWND gwarray_debugwnd_create(HINSTANCE instance, int x, int y);

// 32-bit integer arrays (element size 4).
extern "C" ZEF_EXPORT int gwlongarray_init(GWARRAY* array);
extern "C" ZEF_EXPORT int gwlongarray_reset(GWARRAY* array);
extern "C" ZEF_EXPORT int gwlongarray_release(GWARRAY* array);
extern "C" ZEF_EXPORT int gwlongarray_get(const GWARRAY* array, int index, LONG* out);
extern "C" ZEF_EXPORT int gwlongarray_append(GWARRAY* array, LONG value);
extern "C" ZEF_EXPORT int gwlongarray_append_array(GWARRAY* target, const GWARRAY* source);
extern "C" ZEF_EXPORT int gwlongarray_update(GWARRAY* array, int index, LONG value);
extern "C" ZEF_EXPORT int gwlongarray_delete(GWARRAY* array, int index);
// The first index at or after start (a negative start counts as 0) holding value, or -1.
extern "C" ZEF_EXPORT int gwlongarray_find_index(const GWARRAY* array, LONG value, int start);

// Text arrays: each element is a pointer to the array's own copy of a text (malloc).
extern "C" ZEF_EXPORT int gwszarray_init(GWARRAY* array);
extern "C" ZEF_EXPORT int gwszarray_reset(GWARRAY* array);
extern "C" ZEF_EXPORT int gwszarray_release(GWARRAY* array);
// The text cut to size - 1 characters in buffer (emptied first); -1 outside or for an empty slot.
extern "C" ZEF_EXPORT int gwszarray_get(const GWARRAY* array, int index, char* buffer, int size);
extern "C" ZEF_EXPORT int gwszarray_insert(GWARRAY* array, int index, const char* text);
extern "C" ZEF_EXPORT int gwszarray_append(GWARRAY* array, const char* text);
extern "C" ZEF_EXPORT int gwszarray_append_array(GWARRAY* target, const GWARRAY* source);  // 0
extern "C" ZEF_EXPORT int gwszarray_update(GWARRAY* array, int index, const char* text);
extern "C" ZEF_EXPORT int gwszarray_delete(GWARRAY* array, int index);

// A table of count records of recordSize bytes with room for one more: the record goes to place
// index, the records from index on move one place up. Returns 0.
extern "C" ZEF_EXPORT int gwinserttablerec(void* table, int index, const void* record, int recordSize, int count);
// The records behind index move one place down; the last place (count - 1) becomes zero bytes.
extern "C" ZEF_EXPORT int gwdeletetablerec(void* table, int index, int recordSize, int count);
