// Playing Windows metafiles (PlayMetaFile) and converting between the two metafile kinds:
// SetWinMetaFileBits plays a Windows metafile into an enhanced-metafile recording with the
// picture description's mapping; GetWinMetaFileBits plays an enhanced metafile into a Windows
// metafile recording. Parameters of a Windows record come in reverse order.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile_object.h"

#include <cmath>
#include <cstring>

namespace winport {
namespace gdi32 {

namespace {

// A view of one record that does not own its bytes. Whoever builds it must ensure that words is at
// least 3, or Params wraps round, and that p has words * 2 readable bytes. PlayWmfBytes checks
// both.
struct WRec {
    const BYTE* p;
    size_t words;  // whole record
    // The three words left out are the record's header: a four-byte size and a two-byte function
    // number.
    size_t Params() const { return words - 3; }
    bool Has(size_t i, size_t n = 1) const { return i + n <= Params(); }
    // A parameter beyond the record's end reads as 0, so short records need no check for simple
    // values. Reading byte by byte also frees p from any alignment.
    SHORT W(size_t i) const { return Has(i) ? (SHORT)(p[6 + 2 * i] | p[7 + 2 * i] << 8) : 0; }
    // The low word comes first. Going through WORD stops a negative low word from filling the high
    // half with ones.
    DWORD D(size_t i) const { return (DWORD)(WORD)W(i) | (DWORD)(WORD)W(i + 1) << 16; }
    // Unlike W, this checks nothing: callers test Has first or limit their copy with BytesFrom.
    const BYTE* At(size_t i) const { return p + 6 + 2 * i; }
    size_t BytesFrom(size_t i) const { return i <= Params() ? (Params() - i) * 2 : 0; }
};

// Records refer to objects by slot number alone, so a new object must take the lowest free slot:
// if slot 1 of 0, 1 and 2 was deleted, the next creation gets 1. The table grows when no slot is
// free.
int FreeSlot(std::vector<HGDIOBJ>& t) {
    for (size_t i = 0; i < t.size(); ++i)
        if (!t[i]) return (int)i;
    t.push_back(nullptr);
    return (int)t.size() - 1;
}

// The table owns what is added, until META_DELETEOBJECT or the end of PlayWmfBytes deletes it. The
// stock brush can go the same way, since DeleteObject leaves stock objects alone.
void Add(std::vector<HGDIOBJ>& t, HGDIOBJ o) {
    // A failed creation still takes its slot, so that later slot numbers stay right.
    t[FreeSlot(t)] = o ? o : GetStockObject(NULL_BRUSH);
}

std::vector<POINT> Pts(const WRec& r, size_t i, size_t n) {
    std::vector<POINT> pts;
    // When the points do not all fit in the record the result is empty, which callers notice by
    // comparing its size with the count they asked for. Within a point, x comes before y.
    if (!r.Has(i, 2 * n)) return pts;
    for (size_t k = 0; k < n; ++k) pts.push_back(POINT{r.W(i + 2 * k), r.W(i + 2 * k + 1)});
    return pts;
}

// The DIB at a parameter, copied so that its header is aligned; false when it is not whole.
bool DibAt(const WRec& r, size_t at, UINT usage, std::vector<uint32_t>* copy, DibFormat* f) {
    size_t bytes = r.BytesFrom(at);
    if (bytes < sizeof(BITMAPINFOHEADER)) return false;
    // Rounded up to whole 32-bit units with a zeroed tail: 42 bytes take 11 units, or 44 bytes.
    copy->assign((bytes + 3) / 4, 0);
    memcpy(copy->data(), r.At(at), bytes);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(copy->data());
    if (!ParseDib(info, bytes, usage, f) || FileDibTooLarge(*f)) return false;
    // Uncompressed rows have a size known from the header, so all of them must fit behind the
    // header and colour table.
    if (f->compression == BI_RGB || f->compression == BI_BITFIELDS) return f->stride * f->height <= bytes - f->headerSize;
    // The size of compressed pixels does not follow from the dimensions, so the bytes really
    // present are passed along with the copied header.
    return BoundCompressedSize(copy->data(), bytes - f->headerSize);
}

BOOL Dib(HDC h, const std::vector<uint32_t>& copy, const DibFormat& f, int x, int y, int w, int hgt, int xs, int ys,
         int ws, int hs, DWORD rop, UINT usage) {
    const BYTE* base = reinterpret_cast<const BYTE*>(copy.data());
    // The copy holds header, colour table and pixels in one run, so the pixels start at
    // headerSize.
    return StretchDIBits(h, x, y, w, hgt, xs, ys, ws, hs, base + f.headerSize,
                         reinterpret_cast<const BITMAPINFO*>(base), usage, rop) != 0;
}

// Plays one record into h, with t as the object table shared by all records of the picture.
// Creation records fill slots, and later records select or delete by slot number. Unknown
// functions are skipped and the picture goes on.
void PlayOne(HDC h, const WRec& r, std::vector<HGDIOBJ>& t) {
    WORD fn = (WORD)(r.p[4] | r.p[5] << 8);
    switch (fn) {
    case META_SETBKCOLOR: SetBkColor(h, r.D(0)); break;
    case META_SETBKMODE: SetBkMode(h, r.W(0)); break;
    case META_SETMAPMODE: SetMapMode(h, r.W(0)); break;
    case META_SETROP2: SetROP2(h, r.W(0)); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(h, r.W(0)); break;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(h, r.W(0)); break;
    case META_SETTEXTALIGN: SetTextAlign(h, (WORD)r.W(0)); break;
    case META_SETTEXTCOLOR: SetTextColor(h, r.D(0)); break;
    case META_SETWINDOWORG: SetWindowOrgEx(h, r.W(1), r.W(0), nullptr); break;
    case META_SETWINDOWEXT: SetWindowExtEx(h, r.W(1), r.W(0), nullptr); break;
    case META_SETVIEWPORTORG: SetViewportOrgEx(h, r.W(1), r.W(0), nullptr); break;
    case META_SETVIEWPORTEXT: SetViewportExtEx(h, r.W(1), r.W(0), nullptr); break;
    case META_LINETO: LineTo(h, r.W(1), r.W(0)); break;
    case META_MOVETO: MoveToEx(h, r.W(1), r.W(0), nullptr); break;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(h, r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_INTERSECTCLIPRECT: IntersectClipRect(h, r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_ARC: Arc(h, r.W(7), r.W(6), r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_PIE: Pie(h, r.W(7), r.W(6), r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_CHORD: Chord(h, r.W(7), r.W(6), r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_ELLIPSE: Ellipse(h, r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_RECTANGLE: Rectangle(h, r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_ROUNDRECT: RoundRect(h, r.W(5), r.W(4), r.W(3), r.W(2), r.W(1), r.W(0)); break;
    case META_PATBLT: PatBlt(h, r.W(5), r.W(4), r.W(3), r.W(2), r.D(0)); break;
    case META_SAVEDC: SaveDC(h); break;
    // W is signed, so a relative level such as -1 reaches RestoreDC intact.
    case META_RESTOREDC: RestoreDC(h, r.W(0)); break;
    case META_SETPIXEL: SetPixelV(h, r.W(3), r.W(2), r.D(0)); break;
    case META_TEXTOUT: {
        // The string is padded to whole words, and y and x follow it. Five characters take 3
        // words, so y is parameter 4 and x is parameter 5.
        size_t n = (WORD)r.W(0), words = (n + 1) / 2;
        if (!r.Has(1, words + 2)) break;
        TextOutA(h, r.W(2 + words), r.W(1 + words), reinterpret_cast<const char*>(r.At(1)), (int)n);
        break;
    }
    case META_EXTTEXTOUT: {
        size_t n = (WORD)r.W(2);
        UINT options = (WORD)r.W(3);
        size_t at = 4;
        RECT rc{0, 0, 0, 0};
        // The rectangle is in the record only when one of these options is set; it then moves the
        // string from parameter 4 to 8. Its four sides are stored in forward order.
        bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        if (hasRect) {
            rc = RECT{r.W(4), r.W(5), r.W(6), r.W(7)};
            at = 8;
        }
        size_t words = (n + 1) / 2;
        if (!r.Has(at, words)) break;
        std::vector<INT> dx;
        // Character spacing is optional, and is used only when there is a value for each
        // character. Otherwise a null array lets the font's own widths apply.
        if (r.Has(at + words, n))
            for (size_t i = 0; i < n; ++i) dx.push_back(r.W(at + words + i));
        ExtTextOutA(h, r.W(1), r.W(0), options, hasRect ? &rc : nullptr, reinterpret_cast<const char*>(r.At(at)),
                    (UINT)n, dx.empty() ? nullptr : dx.data());
        break;
    }
    case META_POLYGON: case META_POLYLINE: {
        size_t n = (WORD)r.W(0);
        std::vector<POINT> pts = Pts(r, 1, n);
        // A cut-off point list comes back empty and drops the whole shape, rather than drawing
        // part of it.
        if (pts.size() != n || n < 2) break;
        if (fn == META_POLYGON) Polygon(h, pts.data(), (int)n);
        else Polyline(h, pts.data(), (int)n);
        break;
    }
    case META_POLYPOLYGON: {
        size_t polys = (WORD)r.W(0), total = 0;
        if (!r.Has(1, polys)) break;
        std::vector<INT> counts;
        // Counts are unsigned words, so the cast keeps those above 32767 from turning negative.
        for (size_t i = 0; i < polys; ++i) { counts.push_back((WORD)r.W(1 + i)); total += (WORD)r.W(1 + i); }
        std::vector<POINT> pts = Pts(r, 1 + polys, total);
        if (pts.size() == total && polys) PolyPolygon(h, pts.data(), counts.data(), (int)polys);
        break;
    }
    case META_DIBBITBLT: {
        DWORD rop = r.D(0);
        // Exactly nine parameters means a record without a bitmap. It has an extra word at 4, so
        // height, width, y and x each sit one place later than in the bitmap form.
        if (r.Params() == 9) { PatBlt(h, r.W(8), r.W(7), r.W(6), r.W(5), rop); break; }
        // rop, ySrc, xSrc, height, width, yDest, xDest, then the DIB.
        std::vector<uint32_t> copy;
        DibFormat f;
        if (!DibAt(r, 8, DIB_RGB_COLORS, &copy, &f)) break;
        int hgt = r.W(4), ys = r.W(2);
        // The record counts ySrc from the top of the picture, but StretchDIBits counts from the
        // bottom for bottom-up DIBs. With a DIB 100 high, ySrc 10 and height 20, the source row
        // becomes 100 - 10 - 20 = 70.
        Dib(h, copy, f, r.W(7), r.W(6), r.W(5), hgt, r.W(3), f.topDown ? ys : f.height - ys - hgt, r.W(5), hgt, rop,
            DIB_RGB_COLORS);
        break;
    }
    case META_DIBSTRETCHBLT: {
        DWORD rop = r.D(0);
        // The form without a bitmap again has one extra word, here at 6, ahead of the destination
        // values.
        if (r.Params() == 11) { PatBlt(h, r.W(10), r.W(9), r.W(8), r.W(7), rop); break; }
        std::vector<uint32_t> copy;
        DibFormat f;
        if (!DibAt(r, 10, DIB_RGB_COLORS, &copy, &f)) break;
        int hs = r.W(2), ys = r.W(4);
        // The same turn from top to bottom as in META_DIBBITBLT, but with the source height, which
        // may differ from the destination height here.
        Dib(h, copy, f, r.W(9), r.W(8), r.W(7), r.W(6), r.W(5), f.topDown ? ys : f.height - ys - hs, r.W(3), hs, rop,
            DIB_RGB_COLORS);
        break;
    }
    case META_STRETCHDIB: {
        std::vector<uint32_t> copy;
        DibFormat f;
        UINT usage = (WORD)r.W(2);
        if (!DibAt(r, 11, usage, &copy, &f)) break;
        // Unlike the two cases above, the source row is passed on as recorded, and the colour
        // usage comes from the record.
        Dib(h, copy, f, r.W(10), r.W(9), r.W(8), r.W(7), r.W(6), r.W(5), r.W(4), r.W(3), r.D(0), usage);
        break;
    }
    case META_SELECTOBJECT: case META_SELECTPALETTE: {
        size_t i = (WORD)r.W(0);
        // A slot that is out of range or empty leaves the current selection in place.
        if (i < t.size() && t[i]) {
            // Palettes need their own call because SelectObject does not accept them.
            if (fn == META_SELECTPALETTE) SelectPalette(h, (HPALETTE)t[i], TRUE);
            else SelectObject(h, t[i]);
        }
        break;
    }
    case META_REALIZEPALETTE: RealizePalette(h); break;
    case META_DELETEOBJECT: {
        size_t i = (WORD)r.W(0);
        if (i < t.size() && t[i]) {
            DeleteObject(t[i]);
            // Clearing the slot makes it free for the next creation, and keeps the final clean-up
            // from deleting the object again.
            t[i] = nullptr;
        }
        break;
    }
    case META_CREATEPENINDIRECT:
        // The width is the x of a stored point. Its y, parameter 2, is ignored, so the colour
        // starts at 3.
        Add(t, CreatePen(r.W(0) & 0xFF, r.W(1), r.D(3)));
        break;
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH lb{(UINT)(WORD)r.W(0), r.D(1), (ULONG_PTR)(WORD)r.W(3)};
        // Other styles would need a pattern or bitmap that this record does not carry, so they
        // become solid in the recorded colour.
        if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_NULL && lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_SOLID;
        Add(t, CreateBrushIndirect(&lb));
        break;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONTA lf{};
        lf.lfHeight = r.W(0);
        lf.lfWidth = r.W(1);
        lf.lfEscapement = r.W(2);
        lf.lfOrientation = r.W(3);
        lf.lfWeight = r.W(4);
        // The eight one-byte fields from lfItalic on are packed into four words, which is why the
        // face name starts at parameter 9.
        if (r.Has(5, 4)) memcpy(&lf.lfItalic, r.At(5), 8);
        // At most LF_FACESIZE - 1 bytes are copied into the zeroed structure, so the name always
        // ends in a zero.
        size_t faceBytes = std::min<size_t>(r.BytesFrom(9), LF_FACESIZE - 1);
        memcpy(lf.lfFaceName, r.At(9), faceBytes);
        Add(t, CreateFontIndirectA(&lf));
        break;
    }
    case META_CREATEPALETTE: {
        size_t n = (WORD)r.W(1);
        // Each entry is four bytes, or two words. An empty or cut-off palette is still added as a
        // failed creation, to keep its slot.
        if (!n || !r.Has(2, 2 * n)) { Add(t, nullptr); break; }
        std::vector<BYTE> buf(sizeof(LOGPALETTE) + n * 4);
        LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = (WORD)n;
        memcpy(lp->palPalEntry, r.At(2), n * 4);
        Add(t, CreatePalette(lp));
        break;
    }
    case 0x06FF:  // META_CREATEREGION
        // An empty region takes the slot, so objects created later keep the numbers the records
        // expect.
        Add(t, CreateRectRgn(0, 0, 0, 0));
        break;
    case 0x0142: case 0x01F9:  // pattern brushes: a stand-in keeps the slot numbering
        Add(t, CreateSolidBrush(0));
        break;
    default:
        break;
    }
}

}  // namespace

// Plays the records of a Windows metafile into a DC.
BOOL PlayWmfBytes(HDC h, const std::vector<BYTE>& bytes) {
    if (!ValidMetaFile(bytes.data(), bytes.size())) return FALSE;
    METAHEADER head;
    memcpy(&head, bytes.data(), sizeof head);
    // The header's object count only sets the starting size, limited to 4096; FreeSlot extends the
    // table if more are needed.
    std::vector<HGDIOBJ> table(std::min<WORD>(head.mtNoObjects, 4096));
    // The records start right after the 18-byte header.
    size_t at = 18;
    while (at + 6 <= bytes.size()) {
        const BYTE* p = bytes.data() + at;
        size_t words = (size_t)p[0] | (size_t)p[1] << 8 | (size_t)p[2] << 16 | (size_t)p[3] << 24;
        // A size below 3 words could not hold the record header, and a size of 0 would make the
        // loop run forever. Dividing the remaining bytes, instead of doubling words, avoids
        // overflow. A bad size ends the picture, but what was already drawn counts and the result
        // is still TRUE.
        if (words < 3 || words > (bytes.size() - at) / 2) break;
        WRec r{p, words};
        if ((WORD)(p[4] | p[5] << 8) == META_EOF) break;
        PlayOne(h, r, table);
        at += words * 2;
    }
    // Pictures need not delete their own objects, so whatever is left in the table goes here.
    for (HGDIOBJ o : table)
        if (o) DeleteObject(o);
    return TRUE;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

BOOL PlayMetaFile(HDC hdc, HMETAFILE h) {
    auto m = LookupAs<MetaFile>(h, Kind::MetaFile);
    auto dc = GetDC(hdc);  // held for the whole picture: another thread's calls come before or after
    if (!m || !dc) return FALSE;
    // Playing works from its own copy, independent of the metafile object's buffer.
    std::vector<BYTE> bytes = m->bytes;
    int saved = SaveDC(hdc);
    BOOL ok = PlayWmfBytes(hdc, bytes);
    // Going back to the saved level undoes the picture's changes to mapping, colours and
    // selections, and also drops levels it saved without restoring.
    RestoreDC(hdc, saved);
    return ok;
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const METAFILEPICT* picture) {
    if (!data) return nullptr;
    std::vector<BYTE> bytes(data, data + size);
    // A placeable metafile has 22 extra bytes in front of the standard header; they are removed
    // because ValidMetaFile and PlayWmfBytes expect that header first.
    if (bytes.size() >= 22 && (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (DWORD)bytes[3] << 24) == PLACEABLE_METAFILE_KEY)
        bytes.erase(bytes.begin(), bytes.begin() + 22);
    if (!ValidMetaFile(bytes.data(), bytes.size())) return nullptr;
    // Only these two modes take a size from the picture, and only positive extents count as one.
    // Otherwise the recording gets no frame.
    bool scaled = picture && (picture->mm == MM_ANISOTROPIC || picture->mm == MM_ISOTROPIC) && picture->xExt > 0 &&
                  picture->yExt > 0;
    RECT frame{0, 0, scaled ? picture->xExt : 0, scaled ? picture->yExt : 0};
    HDC dc = CreateEnhMetaFileA(reference, nullptr, scaled ? &frame : nullptr, nullptr);
    if (!dc) return nullptr;
    if (scaled) {
        // The picture's extent is in hundredths of a millimetre.
        SetMapMode(dc, picture->mm);
        // An inch is 2540 hundredths of a millimetre, so an extent of 5080 gives a viewport of 2 *
        // kScreenDpi pixels. The window extent is left to the metafile's own records.
        SetViewportExtEx(dc, (int)std::lround(picture->xExt * kScreenDpi / 2540.0),
                         (int)std::lround(picture->yExt * kScreenDpi / 2540.0), nullptr);
    } else if (picture && picture->mm >= MM_TEXT && picture->mm <= MM_TWIPS) {
        // This range covers the modes with a fixed scale. The isotropic and anisotropic modes lie
        // above it, so without usable extents they leave the mode unchanged.
        SetMapMode(dc, picture->mm);
    }
    PlayWmfBytes(dc, bytes);
    return CloseEnhMetaFile(dc);
}

UINT GetWinMetaFileBits(HENHMETAFILE h, UINT size, LPBYTE buffer, INT, HDC) {
    ENHMETAHEADER head;
    if (!GetEnhMetaFileHeader(h, sizeof head, &head)) return 0;
    HDC dc = CreateMetaFileA(nullptr);
    // The header's bounds include their last pixel while a RECT excludes it, so 0 to 99 becomes 0
    // to 100. Adding 1.0 as a double keeps the largest LONG from overflowing before ToLong
    // converts it.
    RECT r{head.rclBounds.left, head.rclBounds.top, ToLong(head.rclBounds.right + 1.0), ToLong(head.rclBounds.bottom + 1.0)};
    PlayEnhMetaFile(dc, h, &r);
    HMETAFILE m = CloseMetaFile(dc);
    // Without a buffer the size passed is 0 and the call just returns the bytes needed. The
    // temporary metafile is deleted either way.
    UINT n = GetMetaFileBitsEx(m, buffer ? size : 0, buffer);
    DeleteMetaFile(m);
    return n;
}
