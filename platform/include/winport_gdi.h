// Seams of the drawing module that have no Windows counterpart: any device context or window
// written to a PNG file (a test helper and a debugging aid).
#pragma once

#include "windef.h"

namespace winport {

// Writes what a device context shows (a memory DC's bitmap, a window DC's area) as a PNG.
// The path takes either separator; the file is written beside and renamed into place.
ZEF_EXPORT bool WriteDCToPNG(HDC dc, const char* path);
// Writes a window's pixels (the whole window, frame included) as a PNG.
ZEF_EXPORT bool WriteWindowToPNG(HWND window, const char* path);

}  // namespace winport
