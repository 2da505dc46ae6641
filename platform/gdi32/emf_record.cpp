// Recording into metafiles: CreateEnhMetaFile and CreateMetaFile make DCs that turn each
// drawing call into an enhanced (EMR_) or Windows (META_) record; CloseEnhMetaFile and
// CloseMetaFile finish the header and hand out the metafile. Record layouts are the documented
// ones; pictures are stored as 24-bit DIBs.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"
#include "gdi32/metafile_object.h"
#include "common/userconfig.h"

#include <winport.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace winport {
namespace gdi32 {

HDC NewMetaDC(DCType type);

namespace {

// The DCs that record a metafile, by handle: a deleted object leaves their tables. The lock is
// held only to change or copy the list, never with a DC's lock taken under it.
std::mutex recordersLock;
// Callers must hold recordersLock. The list is allocated once and never freed, so it stays usable
// while other static objects are being destroyed at exit.
std::vector<HDC>& Recorders() {
    static auto* r = new std::vector<HDC>;
    return *r;
}

// Both writers store the low byte first, the order used in metafiles, whatever the host's own
// order is.
void Put32(std::vector<BYTE>& v, DWORD x) {
    for (int i = 0; i < 4; ++i) v.push_back((BYTE)(x >> (8 * i)));
}
void Put16(std::vector<BYTE>& v, WORD x) {
    v.push_back((BYTE)x);
    v.push_back((BYTE)(x >> 8));
}

// Appends an enhanced record: type, size, then the body (padded to 4 bytes).
void Emf(DC& dc, DWORD type, const std::vector<BYTE>& body) {
    // The recorder's buffer and counters have no lock of their own, so the caller must hold the
    // DC's.
    assert(dc.lock.HeldHere());
    EmfRecorder& r = *dc.emf;
    std::vector<BYTE> b = body;
    while (b.size() % 4) b.push_back(0);
    Put32(r.data, type);
    // The size covers the 8 bytes of type and size and the padding: a body of 6 bytes is padded to
    // 8 and stored as 16. Players step by this value, so it must match the bytes appended.
    Put32(r.data, (DWORD)(8 + b.size()));
    r.data.insert(r.data.end(), b.begin(), b.end());
    r.records++;
}

// Appends a Windows metafile record: size in words, function, parameter words.
void Wmf(DC& dc, WORD function, const std::vector<WORD>& params) {
    assert(dc.lock.HeldHere());
    WmfRecorder& r = *dc.wmf;
    // Two words for the size itself and one for the function, so a record with two parameters
    // counts 5. The largest size is kept for the header's mtMaxRecord.
    DWORD size = (DWORD)(3 + params.size());
    Put32(r.data, size);
    Put16(r.data, function);
    for (WORD w : params) Put16(r.data, w);
    r.maxRecord = std::max(r.maxRecord, size);
}

// Extends the picture's bounds by a logical rectangle (inclusive device pixels).
void Extend(DC& dc, const RECT& logical) {
    // Windows metafile headers have no bounds, so nothing is tracked for them.
    if (!dc.emf) return;
    Affine m = dc.ToDevice();
    double x0 = logical.left, y0 = logical.top, x1 = logical.right, y1 = logical.bottom;
    m.Apply(x0, y0);
    m.Apply(x1, y1);
    // Half the pen's width in device pixels, since a line spreads to both sides of its path: width
    // 3 at scale 2 gives 3. A thin pen still counts as one pixel wide, and a missing or PS_NULL
    // pen adds nothing.
    double pen = dc.s.pen && dc.s.pen->Dash() != PS_NULL ? std::max(1.0, dc.s.pen->width * m.Scale()) / 2 : 0;
    // The minimum and maximum put the corners in order when the mapping flips an axis. Rounding
    // goes outward so that partly covered pixels are included.
    RECT b{ToLong(std::floor(std::min(x0, x1) - pen)), ToLong(std::floor(std::min(y0, y1) - pen)),
           ToLong(std::ceil(std::max(x0, x1) + pen)), ToLong(std::ceil(std::max(y0, y1) + pen))};
    // A fill from 10 to 20 covers pixels 10 to 19. The maximum with left and top keeps a rectangle
    // without width or height from turning inside out.
    if (pen == 0) {
        // Without a pen the right and bottom edges are not drawn.
        b.right = std::max(b.left, ToLong((double)b.right - 1));
        b.bottom = std::max(b.top, ToLong((double)b.bottom - 1));
    }
    EmfRecorder& r = *dc.emf;
    // The first rectangle replaces the bounds instead of joining them, as joining would pull the
    // initial value into every picture.
    if (!r.hasBounds) {
        r.bounds = b;
        r.hasBounds = true;
    } else {
        r.bounds.left = std::min(r.bounds.left, b.left);
        r.bounds.top = std::min(r.bounds.top, b.top);
        r.bounds.right = std::max(r.bounds.right, b.right);
        r.bounds.bottom = std::max(r.bounds.bottom, b.bottom);
    }
}

void PutRect(std::vector<BYTE>& v, const RECT& r) {
    Put32(v, (DWORD)r.left); Put32(v, (DWORD)r.top); Put32(v, (DWORD)r.right); Put32(v, (DWORD)r.bottom);
}

// Needs at least one point, because the box starts from p[0]. The result includes its right and
// bottom points, which is why the callers add 1 before Extend.
RECT PointsBox(const POINT* p, int n) {
    RECT b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < n; ++i) {
        b.left = std::min(b.left, p[i].x); b.top = std::min(b.top, p[i].y);
        b.right = std::max(b.right, p[i].x); b.bottom = std::max(b.bottom, p[i].y);
    }
    return b;
}

// The slot of an object in a metafile's table, or -1.
int SlotOf(const std::vector<HGDIOBJ>& slots, HGDIOBJ h) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == h) return (int)i;
    return -1;
}

// Reuses the lowest empty slot from first on, or adds one at the end, so the list must already
// reach first. Enhanced metafiles pass 1, as slot 0 stands for the metafile, and Windows metafiles
// pass 0. The list does not shrink here, so its length gives the handle count for the header.
int FreeSlot(std::vector<HGDIOBJ>& slots, size_t first) {
    for (size_t i = first; i < slots.size(); ++i)
        if (!slots[i]) return (int)i;
    slots.push_back(nullptr);
    return (int)slots.size() - 1;
}

// Compares h with the stock objects up to DC_PEN, the last one. The number found is what a select
// record stores in place of a table slot.
int StockIndex(HGDIOBJ h) {
    for (int i = 0; i <= DC_PEN; ++i)
        if (Stock(i) == h) return i;
    return -1;
}

}  // namespace

// Writes a call whose arguments are plain numbers, given in the order of the drawing function. An
// enhanced record takes each as 32 bits in that order. A metaType of 0 means that the call has no
// Windows metafile record, and it is left out there.
void Record(DC& dc, DWORD emrType, WORD metaType, std::initializer_list<Arg> args, const RECT* bounds) {
    if (bounds) Extend(dc, *bounds);
    if (dc.emf) {
        std::vector<BYTE> body;
        if (emrType == EMR_RESTOREDC) {
            Put32(body, (DWORD)args.begin()->v);
        } else {
            for (const Arg& a : args) Put32(body, (DWORD)a.v);
        }
        Emf(dc, emrType, body);
    } else if (dc.wmf && metaType) {
        std::vector<WORD> p;
        std::vector<Arg> rev(args.begin(), args.end());
        // Windows metafile records list their parameters last to first. A SetPixel of x, y and
        // colour becomes the colour's low word, its high word, y, x, so a wide argument keeps its
        // low word first although the arguments are reversed.
        std::reverse(rev.begin(), rev.end());
        for (const Arg& a : rev) {
            if (a.wide) {
                p.push_back((WORD)(a.v & 0xFFFF));
                p.push_back((WORD)(((DWORD)a.v) >> 16));
            } else {
                // Going through SHORT keeps small negative values readable as signed words: -5 is
                // stored as 0xFFFB.
                p.push_back((WORD)(SHORT)a.v);
            }
        }
        Wmf(dc, metaType, p);
    }
}

// Points are written as 16-bit pairs in both formats, so emrType must be one of the 16-bit record
// types. count must be at least 1 for PointsBox.
void RecordPoly(DC& dc, DWORD emrType, WORD metaType, const POINT* pts, int count) {
    RECT box = PointsBox(pts, count);
    box.right++;
    box.bottom++;
    Extend(dc, box);
    if (dc.emf) {
        std::vector<BYTE> b;
        // Read after Extend, so this shape is included. These are the bounds of the whole picture
        // so far, not of this shape alone.
        RECT dev = dc.emf->bounds;
        PutRect(b, dev);
        Put32(b, (DWORD)count);
        for (int i = 0; i < count; ++i) { Put16(b, (WORD)(SHORT)pts[i].x); Put16(b, (WORD)(SHORT)pts[i].y); }
        Emf(dc, emrType, b);
    } else if (dc.wmf) {
        std::vector<WORD> p{(WORD)count};
        for (int i = 0; i < count; ++i) { p.push_back((WORD)(SHORT)pts[i].x); p.push_back((WORD)(SHORT)pts[i].y); }
        Wmf(dc, metaType, p);
    }
}

// pts holds the polygons one after another, and counts tells where each ends: counts of 3 and 4
// use points 0 to 2 and 3 to 6. The counts must add up to at least one point.
void RecordPolyPolygon(DC& dc, const POINT* pts, const INT* counts, int polygons) {
    int total = 0;
    for (int i = 0; i < polygons; ++i) total += counts[i];
    RECT box = PointsBox(pts, total);
    box.right++;
    box.bottom++;
    Extend(dc, box);
    if (dc.emf) {
        std::vector<BYTE> b;
        PutRect(b, dc.emf->bounds);
        Put32(b, (DWORD)polygons);
        Put32(b, (DWORD)total);
        for (int i = 0; i < polygons; ++i) Put32(b, (DWORD)counts[i]);
        for (int i = 0; i < total; ++i) { Put16(b, (WORD)(SHORT)pts[i].x); Put16(b, (WORD)(SHORT)pts[i].y); }
        Emf(dc, EMR_POLYPOLYGON16, b);
    } else if (dc.wmf) {
        std::vector<WORD> p{(WORD)polygons};
        for (int i = 0; i < polygons; ++i) p.push_back((WORD)counts[i]);
        for (int i = 0; i < total; ++i) { p.push_back((WORD)(SHORT)pts[i].x); p.push_back((WORD)(SHORT)pts[i].y); }
        Wmf(dc, META_POLYPOLYGON, p);
    }
}

// Creates an object in the metafile the first time it is selected and afterwards refers to its
// slot. RecordDelete frees that slot, and until then no second create record is written for the
// same handle.
void RecordSelect(DC& dc, HGDIOBJ h, const std::shared_ptr<Object>& o) {
    if (dc.emf) {
        EmfRecorder& r = *dc.emf;
        int stock = StockIndex(h);
        DWORD ih;
        // A stock object needs no create record, only its number with the high bit set, which Slot
        // decodes when playing. Palettes go through the table even when they are stock objects.
        if (stock >= 0 && o->kind != Kind::Palette) {
            ih = 0x80000000u | (DWORD)stock;
        } else {
            int slot = SlotOf(r.slots, h);
            if (slot < 0) {
                slot = FreeSlot(r.slots, 1);
                // The slot is claimed first because its number opens the create record's body. If
                // the object cannot be described, the claim is undone and nothing is recorded for
                // the selection.
                r.slots[slot] = h;
                std::vector<BYTE> b;
                Put32(b, (DWORD)slot);
                DWORD type = EmfCreateRecord(*o, b);
                if (!type) { r.slots[slot] = nullptr; return; }
                Emf(dc, type, b);
            }
            ih = (DWORD)slot;
        }
        std::vector<BYTE> b;
        Put32(b, ih);
        Emf(dc, o->kind == Kind::Palette ? EMR_SELECTPALETTE : EMR_SELECTOBJECT, b);
    } else if (dc.wmf) {
        WmfRecorder& r = *dc.wmf;
        int slot = SlotOf(r.slots, h);
        if (slot < 0) {
            std::vector<WORD> p;
            WORD fn = WmfCreateRecord(*o, p);
            if (!fn) return;
            // Create records here do not name their slot: a player puts each new object into the
            // lowest free one. Choosing the lowest free slot from 0 makes the recorder's numbers
            // agree with the player's. It is claimed only after the object proved recordable, so
            // there is nothing to undo.
            slot = FreeSlot(r.slots, 0);
            r.slots[slot] = h;
            Wmf(dc, fn, p);
        }
        Wmf(dc, o->kind == Kind::Palette ? META_SELECTPALETTE : META_SELECTOBJECT, {(WORD)slot});
    }
}

// Tells each recording DC that h is going away. The slot must be cleared, since the same handle
// value may later name a new object, which would otherwise be taken for the old one.
void RecordDelete(HGDIOBJ h) {
    std::vector<HDC> recorders;
    {
        std::lock_guard<std::mutex> hold(recordersLock);
        // A copy lets the list's lock go before GetDC is called. AddRecorder and RemoveRecorder
        // take that lock while their caller holds a DC, so nesting the two the other way round
        // could deadlock.
        recorders = Recorders();
    }
    for (HDC recorder : recorders) {
        auto dc = GetDC(recorder);
        // A recorder may be closed after the list was copied, and its handle then finds nothing.
        if (!dc) continue;
        if (dc->emf) {
            int slot = SlotOf(dc->emf->slots, h);
            if (slot > 0) {
                std::vector<BYTE> b;
                Put32(b, (DWORD)slot);
                Emf(*dc, EMR_DELETEOBJECT, b);
                dc->emf->slots[slot] = nullptr;
            }
        } else if (dc->wmf) {
            int slot = SlotOf(dc->wmf->slots, h);
            if (slot >= 0) {
                Wmf(*dc, META_DELETEOBJECT, {(WORD)slot});
                dc->wmf->slots[slot] = nullptr;
            }
        }
    }
}

// The advances are stored whether or not the caller gave dx, so the text keeps its widths when
// played with other font metrics.
void RecordText(DC& dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const INT* dx) {
    RealFont f = Realize(dc);
    std::u32string u = ToUnicode(f, text, (int)count);
    std::vector<INT> adv(count);
    Affine m = dc.ToDevice();
    // The horizontal scale from logical units to device pixels: with a = 3 and c = 4 it is 5. The
    // font measures in device pixels, so advances are divided by it, and a scale of 0 is replaced
    // by 1.
    double sx = std::sqrt(m.a * m.a + m.c * m.c);
    if (!sx) sx = 1;
    double total = 0;
    for (UINT i = 0; i < count; ++i) {
        // Text may decode to fewer characters than it has bytes. Each position past the decoded
        // end gets a blank's advance, so there is still one entry per byte.
        adv[i] = dx ? dx[i] : ToLong(((double)f.Advance(i < u.size() ? u[i] : U' ') + dc.s.charExtra) / sx);
        total += adv[i];
    }
    double h = std::round(((double)f.ascent + f.descent) / std::max(1e-9, m.Scale()));
    // Alignment is not considered, so the box reaches a full width to both sides of x and a full
    // height above and below y. The bounds may come out too large for it.
    RECT box{ToLong(x - total), ToLong(y - h), ToLong(x + total + 1), ToLong(y + h + 1)};
    Extend(dc, box);
    if (rect && (options & ETO_OPAQUE)) Extend(dc, *rect);
    if (dc.emf) {
        std::vector<BYTE> b;
        PutRect(b, dc.emf->bounds);
        Put32(b, (DWORD)GM_COMPATIBLE);
        FLOAT one = 1;
        DWORD bits;
        memcpy(&bits, &one, 4);
        Put32(b, bits);
        Put32(b, bits);
        Put32(b, (DWORD)x);
        Put32(b, (DWORD)y);
        Put32(b, count);
        // The fixed part is 76 bytes with the 8 of type and size: bounds 16, mode 4, scales 8,
        // position 8, count 4, offset 4, options 4, rectangle 16 and spacing offset 4. The string
        // follows it directly.
        size_t offString = 8 + 76 - 8;  // from the record's start: header 8 + fixed part
        // Rounded up so that the advances start aligned: 5 characters take 8 bytes, which puts the
        // advances at 76 + 8 = 84. The padding loop below must fill exactly this gap.
        DWORD strBytes = (count + 3) & ~3u;
        Put32(b, (DWORD)(offString + 0));
        Put32(b, options);
        RECT r = rect ? *rect : RECT{0, 0, -1, -1};
        PutRect(b, r);
        Put32(b, (DWORD)(offString + strBytes));
        for (UINT i = 0; i < count; ++i) b.push_back((BYTE)text[i]);
        while ((b.size() + 8) % 4) b.push_back(0);
        for (UINT i = 0; i < count; ++i) Put32(b, (DWORD)adv[i]);
        Emf(dc, EMR_EXTTEXTOUTA, b);
    } else if (dc.wmf) {
        std::vector<WORD> p{(WORD)(SHORT)y, (WORD)(SHORT)x, (WORD)count, (WORD)options};
        // The rectangle is present only with one of these options. A reader finds the string by
        // the same test, so a rectangle without them must not be written.
        if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED)))
            for (LONG v : {rect->left, rect->top, rect->right, rect->bottom}) p.push_back((WORD)(SHORT)v);
        // Two characters share a word, the first in the low byte, and an odd last one gets a zero
        // high byte: "abc" becomes 0x6261, 0x0063.
        for (UINT i = 0; i < count; i += 2)
            p.push_back((WORD)((BYTE)text[i] | (i + 1 < count ? (BYTE)text[i + 1] << 8 : 0)));
        for (UINT i = 0; i < count; ++i) p.push_back((WORD)(SHORT)adv[i]);
        Wmf(dc, META_EXTTEXTOUT, p);
    }
}

void RecordClipRgn(DC& dc, const RectList* rects, int mode) {
    if (!dc.emf) return;  // Windows metafiles keep clipping by rectangles only
    std::vector<BYTE> b;
    DWORD n = rects ? (DWORD)rects->size() : 0;
    // A null rects means that clipping is removed and is stored as a size of 0. An empty region is
    // different: it has a 32-byte header with no rectangles, and clips everything away when it is
    // copied in.
    Put32(b, rects ? (DWORD)(32 + 16 * n) : 0);
    Put32(b, (DWORD)mode);
    if (rects) {
        Put32(b, 32);
        Put32(b, RDH_RECTANGLES);
        Put32(b, n);
        Put32(b, 16 * n);
        PutRect(b, RegionBox(*rects));
        for (const RECT& r : *rects) PutRect(b, r);
    }
    Emf(dc, EMR_EXTSELECTCLIPRGN, b);
}

void RecordPixel(DC& dc, int x, int y, COLORREF color) {
    RECT b{x, y, ToLong((double)x + 1), ToLong((double)y + 1)};
    // The colour is marked wide because it needs more than 16 bits, while x and y fit the single
    // words of a Windows record.
    Record(dc, EMR_SETPIXELV, META_SETPIXEL, {x, y, Arg((LONG)color, true)}, &b);
}

void RecordBlt(DC& dc, int x, int y, int w, int h, cairo_surface_t* src, int sx, int sy, int sw, int sh, DWORD rop) {
    LONG x1 = ToLong((double)x + w), y1 = ToLong((double)y + h);
    RECT box{std::min(x, x1), std::min(y, y1), std::max(x, x1), std::max(y, y1)};
    DCState keep = dc.s;
    // Blits draw no outline, so the pen is taken out while Extend runs, or its width would enlarge
    // the bounds. The state is put back before anything is recorded.
    dc.s.pen.reset();
    Extend(dc, box);
    dc.s = keep;
    if (!src) {
        if (dc.emf) {
            std::vector<BYTE> b;
            PutRect(b, dc.emf->bounds);
            for (LONG v : {x, y, w, h}) Put32(b, (DWORD)v);
            Put32(b, rop);
            Put32(b, 0); Put32(b, 0);  // source origin
            FLOAT id[6] = {1, 0, 0, 1, 0, 0};
            for (FLOAT f : id) { DWORD bits; memcpy(&bits, &f, 4); Put32(b, bits); }
            // The fifth of these zeros is the bitmap header size at offset 88, and PlayOne takes a
            // 0 there as a blit without a source.
            for (int i = 0; i < 6; ++i) Put32(b, 0);  // colour, usage, no bitmap
            Emf(dc, EMR_BITBLT, b);
        } else if (dc.wmf) {
            Wmf(dc, META_PATBLT, {(WORD)(rop & 0xFFFF), (WORD)(rop >> 16), (WORD)(SHORT)h, (WORD)(SHORT)w,
                                  (WORD)(SHORT)y, (WORD)(SHORT)x});
        }
        return;
    }
    int iw = cairo_image_surface_get_width(src), ih = cairo_image_surface_get_height(src);
    // A picture of few colours (a diagram, a drawing) is kept run-length compressed; others as
    // 24-bit pixels.
    std::vector<BYTE> dib;
    if (!SurfaceToRle8Dib(src, &dib)) {
        // One zeroed buffer holds header and pixels together, so that the whole picture can be
        // appended to a record in one piece.
        dib.assign(sizeof(BITMAPINFOHEADER) + DibImageSize(iw, ih, 24), 0);
        BITMAPINFOHEADER* bh = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
        *bh = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), iw, ih, 1, 24, BI_RGB, (DWORD)DibImageSize(iw, ih, 24), 3780, 3780, 0, 0};
        SurfaceToDib(src, reinterpret_cast<BITMAPINFO*>(dib.data()), dib.data() + sizeof(BITMAPINFOHEADER), 0, ih);
    }
    // The header's own image size tells where the pixels start, so both ways of making the picture
    // must fill it in. What remains in front is 40 bytes for 24-bit pixels, and more where there
    // is a colour table.
    DWORD pixelBytes = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data())->biSizeImage;
    DWORD infoBytes = (DWORD)dib.size() - pixelBytes;  // header and colour table
    // In a picture of 50 rows, 20 rows starting at row 5 from the top begin at 50 - 5 - 20 = 25
    // from the bottom.
    int dibY = ToLong((double)ih - sy - sh);  // DIB rows count from the bottom
    if (dc.emf) {
        std::vector<BYTE> b;
        PutRect(b, dc.emf->bounds);
        Put32(b, (DWORD)x); Put32(b, (DWORD)y);
        Put32(b, (DWORD)sx); Put32(b, (DWORD)dibY); Put32(b, (DWORD)sw); Put32(b, (DWORD)sh);
        // The fixed part of the record, with type and size: 8 + 16 for bounds + 56 for the
        // fourteen fields that follow. Header and pixels come right after it, and their offsets
        // count from the record's start.
        DWORD off = 80;
        Put32(b, off); Put32(b, infoBytes);
        Put32(b, off + infoBytes); Put32(b, pixelBytes);
        Put32(b, DIB_RGB_COLORS);
        Put32(b, rop);
        Put32(b, (DWORD)w); Put32(b, (DWORD)h);
        b.insert(b.end(), dib.begin(), dib.end());
        Emf(dc, EMR_STRETCHDIBITS, b);
    } else if (dc.wmf) {
        std::vector<WORD> p{(WORD)(rop & 0xFFFF), (WORD)(rop >> 16), DIB_RGB_COLORS, (WORD)(SHORT)sh, (WORD)(SHORT)sw,
                            (WORD)(SHORT)dibY, (WORD)(SHORT)sx, (WORD)(SHORT)h, (WORD)(SHORT)w, (WORD)(SHORT)y,
                            (WORD)(SHORT)x};
        // The picture is packed into words low byte first, which Put16 writes back as the same
        // byte sequence.
        for (size_t i = 0; i < dib.size(); i += 2) p.push_back((WORD)(dib[i] | (i + 1 < dib.size() ? dib[i + 1] << 8 : 0)));
        Wmf(dc, META_STRETCHDIB, p);
    }
}

// ---- creating and closing -----------------------------------------------------------------

void AddRecorder(DC* dc) {
    std::lock_guard<std::mutex> hold(recordersLock);
    Recorders().push_back((HDC)dc->handle);
}
// Called before the handle is unregistered, so RecordDelete stops finding a DC whose recorder is
// about to go. Removing a handle that is not listed changes nothing.
void RemoveRecorder(DC* dc) {
    std::lock_guard<std::mutex> hold(recordersLock);
    auto& r = Recorders();
    r.erase(std::remove(r.begin(), r.end(), (HDC)dc->handle), r.end());
}

namespace {

// A metafile's bytes: its header followed by the parts, in one buffer sized at once.
template <class Header>
std::vector<BYTE> HeaderAndParts(const Header& h, std::initializer_list<const std::vector<BYTE>*> parts) {
    size_t total = sizeof h;
    for (const std::vector<BYTE>* part : parts) total += part->size();
    std::vector<BYTE> out(total);
    memcpy(out.data(), &h, sizeof h);
    size_t at = sizeof h;
    for (const std::vector<BYTE>* part : parts) {
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!part->empty()) memcpy(out.data() + at, part->data(), part->size());
        at += part->size();
    }
    return out;
}

}  // namespace

// Appends the EOF record and then builds the header from the final totals, so that byte and record
// counts include it. It may run only once per recording, as a second call would add another EOF.
std::vector<BYTE> FinishEmf(DC& dc) {
    EmfRecorder& r = *dc.emf;
    std::vector<BYTE> eof;
    // No palette entries, their offset 16, and the size 20: 8 bytes of type and size plus these
    // three fields.
    Put32(eof, 0); Put32(eof, 16); Put32(eof, 20);
    Emf(dc, EMR_EOF, eof);
    std::vector<BYTE> desc;
    for (char c : r.description) Put16(desc, (WORD)(BYTE)c);
    // The description is kept without its final terminators, and both are added here. The header's
    // count includes them: "app", a zero and "pic" are 7 characters, so nDescription is 9.
    if (!r.description.empty()) { Put16(desc, 0); Put16(desc, 0); }
    while (desc.size() % 4) desc.push_back(0);
    ENHMETAHEADER h{};
    h.iType = EMR_HEADER;
    h.nSize = (DWORD)(sizeof h + desc.size());
    // A picture that drew nothing gets an inverted rectangle, which reads as empty, where 0, 0, 0,
    // 0 would mean one pixel.
    RECT b = r.hasBounds ? r.bounds : RECT{0, 0, -1, -1};
    h.rclBounds = b;
    h.szlDevice = SIZE{kScreenWidth, kScreenHeight};
    h.szlMillimeters = SIZE{GetDeviceCaps(ScreenDC(), HORZSIZE), GetDeviceCaps(ScreenDC(), VERTSIZE)};
    if (r.hasFrame) {
        h.rclFrame = r.frame;
    } else {
        // Hundredths of a millimetre per pixel, the inverse of the factor in Begin. On a screen of
        // 1920 pixels over 480 mm this is 25, so a right edge at pixel 100 becomes 2500.
        double fx = h.szlMillimeters.cx * 100.0 / h.szlDevice.cx, fy = h.szlMillimeters.cy * 100.0 / h.szlDevice.cy;
        h.rclFrame = RECT{(LONG)std::lround(b.left * fx), (LONG)std::lround(b.top * fy), (LONG)std::lround(b.right * fx),
                          (LONG)std::lround(b.bottom * fy)};
    }
    h.dSignature = ENHMETA_SIGNATURE;
    h.nVersion = 0x10000;
    h.nBytes = (DWORD)(h.nSize + r.data.size());
    // The recorder counts what Emf appended, and the header is a record too.
    h.nRecords = r.records + 1;
    h.nHandles = (WORD)std::max<size_t>(1, r.slots.size());
    h.nDescription = (DWORD)(r.description.empty() ? 0 : r.description.size() + 2);
    h.offDescription = r.description.empty() ? 0 : (DWORD)sizeof h;
    h.szlMicrometers = SIZE{h.szlMillimeters.cx * 1000, h.szlMillimeters.cy * 1000};
    // The EOF record's last size field repeats its own size.
    return HeaderAndParts(h, {&desc, &r.data});
}

std::vector<BYTE> FinishWmf(DC& dc, bool disk) {
    WmfRecorder& r = *dc.wmf;
    // Must come before the sizes below are taken, as it adds three words to the data and may raise
    // maxRecord.
    Wmf(dc, META_EOF, {});
    METAHEADER h{};
    h.mtType = disk ? 2 : 1;
    h.mtHeaderSize = 9;
    h.mtVersion = 0x300;
    // Sizes in this format are in 16-bit words, hence the division. The header is 9 words long.
    h.mtSize = (DWORD)((sizeof h + r.data.size()) / 2);
    h.mtNoObjects = (WORD)r.slots.size();
    h.mtMaxRecord = r.maxRecord;
    return HeaderAndParts(h, {&r.data});
}

bool WriteFileAtomically(const std::string& path, const std::vector<BYTE>& data) {
    std::string content(reinterpret_cast<const char*>(data.data()), data.size());
    return winport::ReplaceFile(winport::NativePath(path.c_str()), content, 0644) == 0;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

// Starts a recording and returns its DC. The reference DC is only checked for validity, since
// FinishEmf takes the device measures from the screen. Without a frame, FinishEmf derives one from
// the bounds.
HDC CreateEnhMetaFileA(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description) {
    if (reference && !GetDC(reference)) return nullptr;
    HDC h = NewMetaDC(DCType::EnhMeta);
    auto dc = GetDC(h);
    dc->emf.reset(new EmfRecorder);
    if (file) dc->emf->file = file;
    if (frame) {
        dc->emf->hasFrame = true;
        dc->emf->frame = *frame;
    }
    if (description) {
        // "application\0picture\0\0"
        const char* p = description;
        std::string d;
        // Walks the strings up to the empty one that ends the list, so description must end in two
        // zeros. Each string is copied with its own zero and the last zero is dropped, as
        // FinishEmf adds the terminators again.
        while (*p) { d += p; d.push_back('\0'); p += strlen(p) + 1; }
        if (!d.empty()) d.pop_back();
        dc->emf->description = d;
    }
    AddRecorder(dc.get());
    return h;
}

// Ends the recording and turns it into a metafile handle. The file name is copied out before the
// recorder is destroyed. hdc is no longer valid afterwards, even when writing the file fails and
// null is returned.
HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc || !dc->emf) return nullptr;
    std::vector<BYTE> bytes = FinishEmf(*dc);
    std::string file = dc->emf->file;
    RemoveRecorder(dc.get());
    dc->emf.reset();
    Unregister(hdc);
    if (!file.empty() && !WriteFileAtomically(file, bytes)) return nullptr;
    return MakeEnhMetaFile(std::move(bytes));
}

// Differs from CreateEnhMetaFileA in that there is no frame or description to keep, because the
// Windows metafile header has no place for them.
HDC CreateMetaFileA(LPCSTR file) {
    HDC h = NewMetaDC(DCType::Meta);
    auto dc = GetDC(h);
    dc->wmf.reset(new WmfRecorder);
    if (file) dc->wmf->file = file;
    AddRecorder(dc.get());
    return h;
}

HMETAFILE CloseMetaFile(HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc || !dc->wmf) return nullptr;
    std::string file = dc->wmf->file;
    // A file name decides the type written in the header, so it is read before the bytes are
    // built. The rest follows the order of CloseEnhMetaFile.
    std::vector<BYTE> bytes = FinishWmf(*dc, !file.empty());
    RemoveRecorder(dc.get());
    dc->wmf.reset();
    Unregister(hdc);
    if (!file.empty() && !WriteFileAtomically(file, bytes)) return nullptr;
    return MakeMetaFile(std::move(bytes));
}
