// Playing enhanced metafiles: PlayEnhMetaFile maps the picture's frame onto a rectangle of the
// target DC and plays each record through the drawing functions; EnumEnhMetaFile and
// PlayEnhMetaFileRecord let a caller play records one by one. Every record is checked against
// its size before its fields are read.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile_object.h"

#include <cmath>
#include <cstring>

namespace winport {
namespace gdi32 {

namespace {

// A view of one record's bytes, which it does not own. Each reader checks Has first, so a field
// that lies past size reads as 0 instead of touching memory beyond the record.
struct Rec {
    const BYTE* p;
    DWORD size;
    // Subtracting only after off <= size is known keeps the test from wrapping: with size 8, off 4
    // and n 0xFFFFFFFF, n is compared with 4 and refused, while off + n would have wrapped to 3.
    bool Has(DWORD off, DWORD n) const { return off <= size && n <= size - off; }
    // Room for count items of unit bytes from off, counted without the product wrapping.
    bool HasItems(DWORD off, DWORD count, DWORD unit) const { return off <= size && count <= (size - off) / unit; }
    // Built byte by byte, low byte first, so the record may sit at any alignment and the result
    // does not depend on the host's byte order.
    DWORD U(DWORD off) const {
        if (!Has(off, 4)) return 0;
        return (DWORD)p[off] | (DWORD)p[off + 1] << 8 | (DWORD)p[off + 2] << 16 | (DWORD)p[off + 3] << 24;
    }
    LONG L(DWORD off) const { return (LONG)U(off); }
    // The cast to SHORT carries the sign: bytes FF FF give -1, which 16-bit coordinates left of or
    // above the origin depend on.
    SHORT S(DWORD off) const { return Has(off, 2) ? (SHORT)(p[off] | p[off + 1] << 8) : 0; }
    RECT R(DWORD off) const { return RECT{L(off), L(off + 4), L(off + 8), L(off + 12)}; }
};

// What PlayOne needs to run one record. The table is borrowed from the caller, and objects is its
// number of slots, the limit that Slot and Store check against.
struct Player {
    HDC hdc;
    HGDIOBJ* table;
    UINT objects;
};

// Turns an object index from a record into a handle. With the high bit set the rest is a stock
// object number, so 0x80000005 gives GetStockObject(5). An index past the table gives null, as an
// empty slot does, and the select records report that as failure.
HGDIOBJ Slot(const Player& pl, DWORD ih) {
    if (ih & 0x80000000u) return GetStockObject((int)(ih & 0x7FFFFFFF));
    return ih < pl.objects ? pl.table[ih] : nullptr;
}

// Takes over o. Slot 0 belongs to the metafile itself, so an object sent there or past the table
// is deleted at once, since nothing else would hold its handle. An earlier object in a valid slot
// is deleted before it is replaced.
void Store(Player& pl, DWORD ih, HGDIOBJ o) {
    if (ih == 0 || ih >= pl.objects) {
        if (o) DeleteObject(o);
        return;
    }
    if (pl.table[ih]) DeleteObject(pl.table[ih]);
    pl.table[ih] = o;
}

// Reads count points of two signed 16-bit values. The result is empty when they do not fit in the
// record, so callers must compare its size with count. The check comes before the loop, which
// keeps a huge count from growing the vector.
std::vector<POINT> Points16(const Rec& r, DWORD off, DWORD count) {
    std::vector<POINT> pts;
    if (!r.HasItems(off, count, 4)) return pts;
    for (DWORD i = 0; i < count; ++i) pts.push_back(POINT{r.S(off + 4 * i), r.S(off + 4 * i + 2)});
    return pts;
}

// The same contract as Points16, with 8 bytes a point.
std::vector<POINT> Points32(const Rec& r, DWORD off, DWORD count) {
    std::vector<POINT> pts;
    if (!r.HasItems(off, count, 8)) return pts;
    for (DWORD i = 0; i < count; ++i) pts.push_back(POINT{r.L(off + 8 * i), r.L(off + 8 * i + 4)});
    return pts;
}

// Reads a DIB stored in a record; false when its parts lie outside the record, or its header,
// masks and colour table outside their cbBmi bytes. Header and bits are copied so that they are
// aligned whatever the record's offsets; a compressed picture is read no further than its cbBits.
bool DibIn(const Rec& r, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits, const BITMAPINFO** info,
           const void** bits, std::vector<uint32_t>* copy, DibFormat* f) {
    if (cbBmi < sizeof(BITMAPINFOHEADER)) return false;  // no room for a header: no picture
    if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return false;
    // The header is rounded up to whole 32-bit words so that the bits start aligned: a cbBmi of 41
    // takes 11 words, and the bits begin at byte 44 of the copy.
    size_t headWords = (cbBmi + 3) / 4;
    copy->assign(headWords + (cbBits + 3) / 4, 0);
    memcpy(copy->data(), r.p + offBmi, cbBmi);
    memcpy(copy->data() + headWords, r.p + offBits, cbBits);
    *info = reinterpret_cast<const BITMAPINFO*>(copy->data());
    *bits = copy->data() + headWords;
    if (!ParseDib(*info, cbBmi, DIB_RGB_COLORS, f) || FileDibTooLarge(*f)) return false;
    // Uncompressed rows must all be present: a stride of 32 with 10 rows needs a cbBits of at
    // least 320.
    if (f->compression == BI_RGB || f->compression == BI_BITFIELDS) return f->stride * f->height <= cbBits;
    return BoundCompressedSize(copy->data(), cbBits);
}

// A region from the count rectangles stored at off in a record: reference-device rectangles,
// carried into the target's device space.
HRGN PlayedRegion(const DC& dc, const Rec& r, DWORD off, DWORD count) {
    // The caller must have checked that count rectangles fit, because R would quietly supply zeros
    // for missing ones. Corners are mapped as doubles through dc.play and only then turned into
    // pixels. The caller owns the returned region and has to delete it.
    RectList rects;
    for (DWORD i = 0; i < count; ++i) {
        RECT b = r.R(off + 16 * i);
        double x0 = b.left, y0 = b.top, x1 = b.right, y1 = b.bottom;
        dc.play.Apply(x0, y0);
        dc.play.Apply(x1, y1);
        for (const RECT& one : RegionFromRect(FarPixel(x0), FarPixel(y0), FarPixel(x1), FarPixel(y1))) rects.push_back(one);
    }
    // One sweep over all of them: combining them one by one costs the square of their number.
    return MakeRegion(RegionCombine(rects, {}, RGN_OR));
}

// Runs one record by its type, the DWORD at offset 0. Offsets count from the record's start, so
// the parameters begin at 8, after type and size. Most state setters give TRUE whatever the call
// returned, while a record whose contents do not fit gives FALSE.
BOOL PlayOne(Player& pl, const Rec& r) {
    HDC h = pl.hdc;
    auto dc = GetDC(h);
    if (!dc) return FALSE;
    switch (r.U(0)) {
    // Neither draws anything. The header is used by Begin, and EnumEnhMetaFile ends its walk at
    // the EOF record by itself.
    case EMR_HEADER: case EMR_EOF: return TRUE;
    case EMR_SETMAPMODE: SetMapMode(h, r.L(8)); return TRUE;
    case EMR_SETWINDOWEXTEX: SetWindowExtEx(h, r.L(8), r.L(12), nullptr); return TRUE;
    case EMR_SETWINDOWORGEX: SetWindowOrgEx(h, r.L(8), r.L(12), nullptr); return TRUE;
    case EMR_SETVIEWPORTEXTEX: SetViewportExtEx(h, r.L(8), r.L(12), nullptr); return TRUE;
    case EMR_SETVIEWPORTORGEX: SetViewportOrgEx(h, r.L(8), r.L(12), nullptr); return TRUE;
    case EMR_SCALEVIEWPORTEXTEX: ScaleViewportExtEx(h, r.L(8), r.L(12), r.L(16), r.L(20), nullptr); return TRUE;
    case EMR_SCALEWINDOWEXTEX: ScaleWindowExtEx(h, r.L(8), r.L(12), r.L(16), r.L(20), nullptr); return TRUE;
    case EMR_SETBRUSHORGEX: SetBrushOrgEx(h, r.L(8), r.L(12), nullptr); return TRUE;
    case EMR_SETBKMODE: SetBkMode(h, r.L(8)); return TRUE;
    case EMR_SETPOLYFILLMODE: SetPolyFillMode(h, r.L(8)); return TRUE;
    case EMR_SETROP2: SetROP2(h, r.L(8)); return TRUE;
    case EMR_SETSTRETCHBLTMODE: SetStretchBltMode(h, r.L(8)); return TRUE;
    case EMR_SETTEXTALIGN: SetTextAlign(h, r.U(8)); return TRUE;
    case EMR_SETTEXTCOLOR: SetTextColor(h, r.U(8)); return TRUE;
    case EMR_SETBKCOLOR: SetBkColor(h, r.U(8)); return TRUE;
    case EMR_SETARCDIRECTION: SetArcDirection(h, r.L(8)); return TRUE;
    case EMR_MOVETOEX: MoveToEx(h, r.L(8), r.L(12), nullptr); return TRUE;
    case EMR_LINETO: return LineTo(h, r.L(8), r.L(12));
    case EMR_SETPIXELV: SetPixelV(h, r.L(8), r.L(12), r.U(16)); return TRUE;
    case EMR_RECTANGLE: { RECT b = r.R(8); return Rectangle(h, b.left, b.top, b.right, b.bottom); }
    case EMR_ELLIPSE: { RECT b = r.R(8); return Ellipse(h, b.left, b.top, b.right, b.bottom); }
    case EMR_ROUNDRECT: { RECT b = r.R(8); return RoundRect(h, b.left, b.top, b.right, b.bottom, r.L(24), r.L(28)); }
    // The three records share one layout: the box at 8, then the two radial points at 24 and 32.
    // The three functions share one signature, so only the function has to be chosen.
    case EMR_ARC: case EMR_PIE: case EMR_CHORD: {
        RECT b = r.R(8);
        auto fn = r.U(0) == EMR_ARC ? Arc : r.U(0) == EMR_PIE ? Pie : Chord;
        return fn(h, b.left, b.top, b.right, b.bottom, r.L(24), r.L(28), r.L(32), r.L(36));
    }
    case EMR_POLYLINE16: case EMR_POLYGON16: case EMR_POLYLINE: case EMR_POLYGON: {
        DWORD t = r.U(0), n = r.U(24);
        bool wide = t == EMR_POLYLINE || t == EMR_POLYGON;
        std::vector<POINT> pts = wide ? Points32(r, 28, n) : Points16(r, 28, n);
        // A size other than n means the points ran past the record. Once they fit, n is at most a
        // quarter of the record's size, so the casts to int below cannot turn negative.
        if (pts.size() != n || n < 2) return FALSE;
        bool line = t == EMR_POLYLINE16 || t == EMR_POLYLINE;
        return line ? Polyline(h, pts.data(), (int)n) : Polygon(h, pts.data(), (int)n);
    }
    case EMR_POLYLINETO: case EMR_POLYBEZIERTO: {
        DWORD n = r.U(24);
        std::vector<POINT> pts = Points32(r, 28, n);
        return pts.size() == n && PolylineTo(h, pts.data(), n);
    }
    case EMR_POLYPOLYGON16: case EMR_POLYPOLYGON: {
        DWORD polys = r.U(24), total = r.U(28);
        // This must precede the loop and the computation of off: it bounds polys by the record's
        // size, so 32 + 4 * polys cannot wrap.
        if (polys == 0 || !r.HasItems(32, polys, 4)) return FALSE;
        std::vector<INT> counts;
        uint64_t sum = 0;  // counts that wrap 32 bits must not add up to a small total
        for (DWORD i = 0; i < polys; ++i) { counts.push_back(r.L(32 + 4 * i)); sum += r.U(32 + 4 * i); }
        // Counts are summed as unsigned 64-bit values, which also catches negative ones: -1 and 4
        // add up to 0x100000003, not to a total of 3. PolyPolygon therefore walks exactly the
        // points that were read.
        if (sum != total) return FALSE;
        DWORD off = 32 + 4 * polys;
        std::vector<POINT> pts = r.U(0) == EMR_POLYPOLYGON ? Points32(r, off, total) : Points16(r, off, total);
        return pts.size() == total && PolyPolygon(h, pts.data(), counts.data(), (int)polys);
    }
    case EMR_SAVEDC: SaveDC(h); return TRUE;
    case EMR_RESTOREDC: RestoreDC(h, r.L(8)); return TRUE;
    case EMR_SELECTOBJECT: {
        // A null here means an empty or out-of-range slot, for instance when the record creating
        // the object had failed. The DC then keeps its current object.
        HGDIOBJ o = Slot(pl, r.U(8));
        return o && SelectObject(h, o);
    }
    case EMR_SELECTPALETTE: {
        HGDIOBJ o = Slot(pl, r.U(8));
        return o && SelectPalette(h, (HPALETTE)o, TRUE);
    }
    case EMR_REALIZEPALETTE: RealizePalette(h); return TRUE;
    case EMR_DELETEOBJECT: {
        DWORD ih = r.U(8);
        // Slot 0 and stock indexes, whose high bit puts them past the table, are left alone.
        // Clearing the slot keeps the final sweep in EnumEnhMetaFile from deleting the same handle
        // again.
        if (ih < pl.objects && ih > 0 && pl.table[ih]) {
            DeleteObject(pl.table[ih]);
            pl.table[ih] = nullptr;
        }
        return TRUE;
    }
    case EMR_CREATEPEN: {
        LOGPEN lp{r.U(12), POINT{r.L(16), r.L(20)}, r.U(24)};
        Store(pl, r.U(8), CreatePenIndirect(&lp));
        return TRUE;
    }
    case EMR_EXTCREATEPEN: {
        LOGBRUSH lb{r.U(36), r.U(40), r.U(44)};
        DWORD n = r.U(48);
        std::vector<DWORD> styles;
        // The dash array is used only with at most 16 entries that all lie in the record.
        // Otherwise styles stays empty and the pen is requested with a count of 0, so count and
        // array agree in either case.
        if (n <= 16 && r.HasItems(52, n, 4))
            for (DWORD i = 0; i < n; ++i) styles.push_back(r.U(52 + 4 * i));
        Store(pl, r.U(8), ExtCreatePen(r.U(28), r.U(32), &lb, (DWORD)styles.size(), styles.empty() ? nullptr : styles.data()));
        return TRUE;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        LOGBRUSH lb{r.U(12), r.U(16), r.U(20)};
        // Other styles take lbHatch as a bitmap handle or a pointer, which a number stored in a
        // file cannot be. Such a brush becomes a solid one in the record's colour.
        if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_SOLID;
        Store(pl, r.U(8), CreateBrushIndirect(&lb));
        return TRUE;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        if (!r.Has(12, sizeof(LOGFONTW))) return FALSE;
        LOGFONTW lf;
        memcpy(&lf, r.p + 12, sizeof lf);
        // A face name that fills all its characters would have no terminator, and later string
        // reads would run on past the structure.
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        Store(pl, r.U(8), CreateFontIndirectW(&lf));
        return TRUE;
    }
    case EMR_CREATEPALETTE: {
        // The DWORD at 12 holds the version in its low half and the entry count in its high half:
        // 0x01000300 means 256 entries.
        WORD n = (WORD)(r.U(12) >> 16);
        if (!r.Has(16, (DWORD)n * 4) || n == 0) return FALSE;
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
        LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = n;
        memcpy(lp->palPalEntry, r.p + 16, (size_t)n * 4);
        Store(pl, r.U(8), CreatePalette(lp));
        return TRUE;
    }
    case EMR_INTERSECTCLIPRECT: { RECT b = r.R(8); IntersectClipRect(h, b.left, b.top, b.right, b.bottom); return TRUE; }
    case EMR_EXCLUDECLIPRECT: { RECT b = r.R(8); ExcludeClipRect(h, b.left, b.top, b.right, b.bottom); return TRUE; }
    case EMR_SETMETARGN: SetMetaRgn(h); return TRUE;
    case EMR_EXTSELECTCLIPRGN: {
        DWORD cb = r.U(8), mode = r.U(12);
        if (cb == 0) {
            // Back to the clip the target had when playing began.
            dc->s.hasClip = false;
            dc->s.clip.clear();
            return TRUE;
        }
        if (!r.Has(16, cb) || cb < 32) return FALSE;
        DWORD n = r.U(24);
        // The region data starts at 16 with a 32-byte header, whose rectangle count lies at 24,
        // and the rectangles follow at 48. Dividing avoids a product that could wrap: a cb of 64
        // leaves room for two.
        if (n > (cb - 32) / 16) return FALSE;
        HRGN rgn = PlayedRegion(*dc, r, 48, n);
        ExtSelectClipRgn(h, rgn, (int)mode);
        DeleteObject(rgn);
        return TRUE;
    }
    case EMR_FILLRGN: {
        DWORD cb = r.U(24);
        if (!r.Has(32, cb) || cb < 32) return FALSE;
        DWORD n = r.U(40);
        // The same layout as for the clip region, moved by 16 bytes: the data begins at 32, its
        // count is at 40 and its rectangles at 64.
        if (n > (cb - 32) / 16) return FALSE;
        HRGN rgn = PlayedRegion(*dc, r, 64, n);
        BOOL ok = FillRgn(h, rgn, (HBRUSH)Slot(pl, r.U(28)));
        DeleteObject(rgn);
        return ok;
    }
    case EMR_SETWORLDTRANSFORM: {
        if (!r.Has(8, 24)) return FALSE;
        // Written straight into the state because SetWorldTransform is refused unless the DC is in
        // GM_ADVANCED mode, and the target may be in the compatible one.
        memcpy(&dc->s.world, r.p + 8, 24);
        return TRUE;
    }
    case EMR_MODIFYWORLDTRANSFORM: {
        if (!r.Has(8, 28)) return FALSE;
        XFORM x;
        memcpy(&x, r.p + 8, 24);
        int keep = dc->s.graphicsMode;
        // ModifyWorldTransform works only in GM_ADVANCED mode, so the mode is switched for this
        // one call and then put back. The 28 bytes checked above are the matrix and the operation
        // that follows it at 32.
        dc->s.graphicsMode = GM_ADVANCED;
        ModifyWorldTransform(h, &x, r.U(32));
        dc->s.graphicsMode = keep;
        return TRUE;
    }
    case EMR_BITBLT: case EMR_STRETCHBLT: {
        LONG x = r.L(24), y = r.L(28), cx = r.L(32), cy = r.L(36);
        DWORD rop = r.U(40);
        // A bitmap header size of 0 means that the record has no source picture, only a brush
        // operation. RecordBlt writes such records for a blit without a source.
        if (r.U(88) == 0) return PatBlt(h, x, y, cx, cy, rop);
        const BITMAPINFO* info;
        const void* bits;
        std::vector<uint32_t> copy;
        DibFormat f;
        if (!DibIn(r, r.U(84), r.U(88), r.U(92), r.U(96), &info, &bits, &copy, &f)) return FALSE;
        // A BITBLT record has no source size, as it does not scale, so the destination's is used.
        // A STRETCHBLT record carries its own at 100 and 104.
        LONG sw = cx, sh = cy;
        if (r.U(0) == EMR_STRETCHBLT) { sw = r.L(100); sh = r.L(104); }
        // The source rectangle counts from the picture's top; StretchDIBits counts from its bottom.
        LONG ys = f.topDown ? r.L(48) : ToLong((double)f.height - r.L(48) - sh);
        // For a bottom-up picture 100 rows high, a source top of 10 and a height of 30 give ys =
        // 100 - 10 - 30 = 60.
        return StretchDIBits(h, x, y, cx, cy, r.L(44), ys, sw, sh, bits, info, DIB_RGB_COLORS, rop) != 0;
    }
    case EMR_STRETCHDIBITS: {
        const BITMAPINFO* info;
        const void* bits;
        std::vector<uint32_t> copy;
        DibFormat f;
        if (!DibIn(r, r.U(48), r.U(52), r.U(56), r.U(60), &info, &bits, &copy, &f)) return FALSE;
        // The destination size comes last in the record, at 72 and 76, far from its origin at 24.
        // info and bits point into copy, which therefore has to live until this call returns.
        return StretchDIBits(h, r.L(24), r.L(28), r.L(72), r.L(76), r.L(32), r.L(36), r.L(40), r.L(44), bits, info,
                             r.U(64), r.U(68)) != 0;
    }
    case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: {
        bool wide = r.U(0) == EMR_EXTTEXTOUTW;
        DWORD n = r.U(44), offString = r.U(48), options = r.U(52), offDx = r.U(72);
        RECT rc = r.R(56);
        // The limit on n comes first so that n * 2 cannot wrap. offString counts from the record's
        // start, as offDx does.
        if (n > 0xFFFF || !r.Has(offString, n * (wide ? 2 : 1))) return FALSE;
        std::vector<INT> dx;
        // Spacing that is absent or does not fit is dropped and the text is still drawn, with the
        // font's own advances.
        if (offDx && r.HasItems(offDx, n, 4))
            for (DWORD i = 0; i < n; ++i) dx.push_back(r.L(offDx + 4 * i));
        // The record has a rectangle field even when the text has none, so the options decide
        // whether it is passed on.
        const RECT* prc = (options & (ETO_OPAQUE | ETO_CLIPPED)) ? &rc : nullptr;
        if (wide) {
            std::vector<WCHAR> t(n);
            if (n) memcpy(t.data(), r.p + offString, n * 2);  // an empty text has no buffer to copy into
            return ExtTextOutW(h, r.L(36), r.L(40), options, prc, t.data(), n, dx.empty() ? nullptr : dx.data());
        }
        return ExtTextOutA(h, r.L(36), r.L(40), options, prc, reinterpret_cast<const char*>(r.p + offString), n,
                           dx.empty() ? nullptr : dx.data());
    }
    default:
        return TRUE;  // records we do not draw are passed over
    }
}

// What playing changes in the DC. The stack of saved states is included because a picture may save
// without restoring, or restore more than it saved, and neither may reach the caller's own states.
struct PlayState {
    DCState s;
    std::vector<DCState> saved;
    Affine play;
    bool playing;
};

// Prepares a DC to play a metafile into a rectangle; false when the metafile is not usable.
bool Begin(DC& dc, const std::vector<BYTE>& bytes, const RECT* rect, PlayState* keep) {
    Rec h{bytes.data(), (DWORD)bytes.size()};
    // The last header field read below starts at 84 and ends at 88. The false returns here come
    // before the DC is changed, so no End is needed after a failed Begin.
    if (bytes.size() < 88) return false;
    keep->s = dc.s;
    keep->saved = dc.saved;
    keep->play = dc.play;
    keep->playing = dc.playing;
    RECT frame = h.R(24);
    LONG devX = h.L(72), devY = h.L(76), mmX = h.L(80), mmY = h.L(84);
    if (devX <= 0 || devY <= 0 || mmX <= 0 || mmY <= 0) return false;
    // Reference pixels per 0.01 mm, the unit of the frame. A device of 1920 pixels over 480 mm
    // gives 1920 / 48000 = 0.04.
    double kx = devX / (mmX * 100.0), ky = devY / (mmY * 100.0);
    double fx0 = std::round(frame.left * kx), fy0 = std::round(frame.top * ky);
    // The frame includes its last pixel, hence the 1: at 0.04 a frame from 0 to 2500 spans 100 + 1
    // = 101 pixels.
    double fw = std::round(((double)frame.right - frame.left) * kx) + 1;
    double fh = std::round(((double)frame.bottom - frame.top) * ky) + 1;
    Affine fit;  // reference pixels -> target logical units
    if (rect && fw > 0 && fh > 0) {
        fit.a = ((double)rect->right - rect->left) / fw;
        fit.d = ((double)rect->bottom - rect->top) / fh;
        // Moves the frame's corner onto the rectangle's. With a left edge of 10, fx0 of 5 and a
        // scale of 2, fit.e is 0, and pixel 5 lands on 10.
        fit.e = rect->left - fx0 * fit.a;
        fit.f = rect->top - fy0 * fit.d;
    }
    // Must be taken before the mapping is reset below, because it holds the caller's own map mode,
    // extents and world transform, in which rect is expressed.
    Affine target = dc.ToDevice();
    dc.play = fit.Then(target);
    dc.playing = true;
    // The picture starts in the default coordinate space with the DC's objects and colours.
    dc.s.mapMode = MM_TEXT;
    dc.s.winOrg = dc.s.vpOrg = POINT{0, 0};
    dc.s.winExt = dc.s.vpExt = SIZE{1, 1};
    dc.s.world = XFORM{1, 0, 0, 1, 0, 0};
    return true;
}

// Must follow each successful Begin, with the same keep.
void End(DC& dc, const PlayState& keep) {
    dc.s = keep.s;
    dc.saved = keep.saved;
    dc.play = keep.play;
    dc.playing = keep.playing;
}

}  // namespace

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

// Walks the records and hands each to proc until proc returns 0, a size is invalid or the EOF
// record has been passed on. A null hdc is allowed: the walk then runs without Begin and End.
BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE h, ENHMFENUMPROC proc, LPVOID data, const RECT* rect) {
    auto m = LookupAs<EnhMetaFile>(h, Kind::EnhMetaFile);
    if (!m || !proc) return FALSE;
    Held<DC> dc = hdc ? GetDC(hdc) : Held<DC>();
    if (hdc && !dc) return FALSE;
    const std::vector<BYTE> bytes = m->bytes;  // the handle may be deleted while playing
    Rec head{bytes.data(), (DWORD)bytes.size()};
    WORD handles = (WORD)(head.U(56) & 0xFFFF);
    // Sized by the header's handle count, but with at least one slot, because slot 0 takes the
    // metafile's own handle and is written unconditionally.
    std::vector<HGDIOBJ> table(std::max<WORD>(handles, 1));
    table[0] = h;
    PlayState keep;
    if (dc && !Begin(*dc, bytes, rect, &keep)) return FALSE;
    BOOL result = TRUE;
    DWORD at = 0;
    while (at + 8 <= bytes.size()) {
        Rec r{bytes.data() + at, (DWORD)(bytes.size() - at)};
        DWORD len = r.U(4);
        // A size below 8 could not cover type and size, and 0 would keep the loop in place. A size
        // beyond the remaining bytes would let the record's fields be read past the buffer.
        if (len < 8 || len > bytes.size() - at) { result = FALSE; break; }
        r.size = len;
        if (!proc(hdc, reinterpret_cast<HANDLETABLE*>(table.data()), reinterpret_cast<const ENHMETARECORD*>(r.p),
                  (int)table.size(), (LPARAM)data)) {
            result = FALSE;
            break;
        }
        if (r.U(0) == EMR_EOF) break;
        at += len;
    }
    // The caller's objects are selected again before the table's are deleted, so the DC is not
    // left using a deleted pen, brush or font. The sweep starts at 1 to spare the metafile itself.
    if (dc) End(*dc, keep);
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i]) DeleteObject(table[i]);
    return result;
}

// Plays one record from a callback. The caller vouches that nSize bytes can be read and that table
// really has objects slots. Objects created by the record go into that table, so later records
// find them there.
BOOL PlayEnhMetaFileRecord(HDC hdc, LPHANDLETABLE table, const ENHMETARECORD* record, UINT objects) {
    if (!record || !table || record->nSize < 8) return FALSE;
    Player pl{hdc, table->objectHandle, objects};
    Rec r{reinterpret_cast<const BYTE*>(record), record->nSize};
    return PlayOne(pl, r);
}

// Ignores the record's result and returns 1, so a record that fails does not stop the rest of the
// picture.
static int PlayProc(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM) {
    PlayEnhMetaFileRecord(hdc, table, record, (UINT)objects);
    return 1;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE h, const RECT* rect) {
    // EnumEnhMetaFile accepts a null DC, but playing needs a target, so a bad handle is refused
    // here.
    if (!GetDC(hdc)) return FALSE;
    return EnumEnhMetaFile(hdc, h, PlayProc, nullptr, rect);
}
