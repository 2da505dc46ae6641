// Device-independent bitmaps: a Windows bitmap loaded from a file (which stays mapped, read-only,
// while loaded), from a module's bitmap resource or from memory, with its size, palette, pixels
// and stretched drawing. Files and resources are outside input: every header, count and size is
// checked against the bytes really there before a pixel is read.
#pragma once

#include <windows.h>

#define DIB_MARK 0x12345678u  // the mark of a record that holds a loaded picture

// A picture record, owned by the caller. Zero-filled it is empty.
struct DIB {
    DWORD mark;                   // DIB_MARK while loaded; anything else: empty
    RGBQUAD* colorTable;          // the colour entries (blue, green, red, 0)
    const BYTE* bits;             // the pixel data
    BITMAPINFOHEADER* header;     // the 40-byte information header, with the colour table after it
    DWORD imageSize;              // bytes of pixel data (the header's value, else computed)
    DWORD colors;                 // colour-table entries
    HANDLE file, mapping;         // the open file and its mapping (pictures from files)
    const void* view;             // the mapped view (pictures from files)
    HPALETTE palette;             // made from the colour table, or a halftone palette
    DWORD fromResource, fromFile, fromMemory;  // how the picture was loaded
};

// Loads a bitmap file. A bare name (no folder part, no drive) that is not found is looked for in
// the folder of the module given to gwinit. The file is opened for reading, not shared unless
// share is set. 1, or 0 with the record empty (null record, no file, not a valid bitmap).
extern "C" ZEF_EXPORT int DIB_LoadFile(DIB* dib, const char* fileName, int share);
// Loads the module's bitmap resource of that name. 1 or 0.
extern "C" ZEF_EXPORT int DIB_LoadRes(DIB* dib, HINSTANCE module, const char* name);
// Takes a packed bitmap (information header, colour table, pixels) from memory, which must stay
// valid while the record is used; its length is the caller's word. 1, or 0 for a header that is no
// valid Windows bitmap information header.
extern "C" ZEF_EXPORT int DIB_LoadMem(DIB* dib, const void* packedBitmap);
// Releases what a loaded record holds (view, mapping, file, palette) and clears it; a record
// without the mark is just zero-filled. 1; 0 for a null record.
extern "C" ZEF_EXPORT int DIB_Unload(DIB* dib);
// Width, height (rows, also of a top-down picture) and bits per pixel, each stored where its
// pointer is given. 1; 0 when empty.
extern "C" ZEF_EXPORT int DIB_GetDim(DIB* dib, DWORD* width, DWORD* height, DWORD* bitsPerPixel);
// Selects the record's palette into dc (as background palette when background is set) and
// realises it. The entries realised; 0 without a palette.
extern "C" ZEF_EXPORT int DIB_UsePalette(DIB* dib, HDC dc, int background);
// A picture without colour table gets a halftone palette for dc: 1. Otherwise 0.
extern "C" ZEF_EXPORT int DIB_SetSystemPalette(DIB* dib, HDC dc);
// The record's palette or null.
extern "C" ZEF_EXPORT HPALETTE DIB_GetPalette(DIB* dib);
// DIB_Draw2 at the picture's own size.
extern "C" ZEF_EXPORT int DIB_Draw(DIB* dib, HDC dc, int x, int y);
// Draws the whole picture stretched into (x, y, cx, cy), colour on colour, with the palette as
// background palette while it draws. 1; 0 when empty.
extern "C" ZEF_EXPORT int DIB_Draw2(DIB* dib, HDC dc, int x, int y, int cx, int cy);
// The colour of pixel (x, y) (from the top left) as the screen shows it; 0 outside the picture.
extern "C" ZEF_EXPORT COLORREF DIB_GetPixel(DIB* dib, int x, int y);
