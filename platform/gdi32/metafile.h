// Recording of drawing calls into metafiles: a DC made by CreateEnhMetaFile or CreateMetaFile
// records each call instead of drawing it. The drawing functions call these hooks.
#pragma once

#include "gdi32/gdi32_internal.h"

#include <initializer_list>

namespace winport {
namespace gdi32 {

// An enhanced metafile being recorded: its records after the header, the picture's bounds in
// device pixels of the reference device, the object slots of its handle table.
struct EmfRecorder {
    std::vector<BYTE> data;
    DWORD records = 0;
    bool hasBounds = false;
    RECT bounds{0, 0, 0, 0};
    bool hasFrame = false;
    RECT frame{0, 0, 0, 0};  // hundredths of a millimetre
    std::string file, description;
    std::vector<HGDIOBJ> slots{nullptr};  // slot 0 is the metafile itself
};

// A Windows metafile being recorded.
struct WmfRecorder {
    std::vector<BYTE> data;
    DWORD maxRecord = 0;
    std::string file;
    std::vector<HGDIOBJ> slots;
};

// An argument of a recorded call: 32-bit values (colours) stay 32 bits in Windows metafiles,
// everything else is a 16-bit word there.
struct Arg {
    Arg(LONG value, bool wide = false) : v(value), wide(wide) {}
    LONG v;
    bool wide;
};

// A call with plain arguments, in the order of the enhanced record (the Windows metafile record
// takes them in reverse). The bounds, in logical units, extend the picture's bounding box.
void Record(DC& dc, DWORD emrType, WORD metaType, std::initializer_list<Arg> args, const RECT* bounds = nullptr);
void RecordPoly(DC& dc, DWORD emrType, WORD metaType, const POINT* points, int count);
void RecordPolyPolygon(DC& dc, const POINT* points, const INT* counts, int polygons);
void RecordSelect(DC& dc, HGDIOBJ handle, const std::shared_ptr<Object>& object);
void RecordDelete(HGDIOBJ handle);
void RecordText(DC& dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx);
void RecordClipRgn(DC& dc, const RectList* rects, int mode);
// A picture copy: the source pixels (or none for a pattern-only operation) stretched into the
// destination rectangle with the raster operation.
void RecordBlt(DC& dc, int x, int y, int w, int h, cairo_surface_t* src, int sx, int sy, int sw, int sh, DWORD rop);
void RecordPixel(DC& dc, int x, int y, COLORREF color);

}  // namespace gdi32
}  // namespace winport
