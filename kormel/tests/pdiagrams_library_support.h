// The product library's own diagrams, for comparing the diagram classes with them: its
// pressure-drop and sound diagram and its throw-length diagram drawn into a rectangle of a device
// context through the library's drawing protocol. The library's record types share names with
// the diagram classes' ones, so only this header's plain functions cross between the two.
#pragma once

#include <windows.h>

#include "vorda.h"

namespace pdtest {

// The air-flow and pressure range the library reads from a product record.
struct LibraryRanges {
  float qmin, qmax, dpmin, dpmax;
};
LibraryRanges LibraryRangesOf(vdfilehandle fh, const BYTE* record);

// The library's sound power of the record at (qv, dp), 8 bands into lw, without a duct size: the
// library's result code, or 1 when the record does not load.
int LibrarySound(vdfilehandle fh, const BYTE* record, float qv, float dp, float* lw);
// The library's A-weighted room level of 8 band levels.
float LibraryLpA(const float* lw);

// The library's pressure-drop and sound diagram of the record with the operating point (qv, dp),
// in the device rectangle r of dc.
void DrawLibraryPressure(HDC dc, vdfilehandle fh, const BYTE* record, float qv, float dp, RECT r);

// The library's throw-length diagram of the record with the operating air flow qv in r: the result
// of the library's load (negative for a record without throw data, which draws nothing).
int DrawLibraryThrow(HDC dc, vdfilehandle fh, const BYTE* record, float qv, RECT r);

}  // namespace pdtest
