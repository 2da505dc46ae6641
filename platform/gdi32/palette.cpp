// Logical palettes as far as a true-colour display needs them: CreatePalette,
// CreateHalftonePalette, SelectPalette, RealizePalette, their entries and nearest colours.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"

#include <cstring>

using namespace winport::gdi32;

// Creates palettes as lists of entries in the handle table, selects them into DCs and reads,
// changes or searches their entries. The functions that read or write colours hold the palette's
// lock through Held, because another thread may be overwriting entries. The number of entries is
// fixed at creation; afterwards they are only replaced in place. Realizing maps no colours: it
// adds a record in a metafile DC and reports a count.
static std::shared_ptr<Palette> GetPalette(HPALETTE h) { return LookupAs<Palette>(h, Kind::Palette); }

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) return nullptr;
    auto p = std::make_shared<Palette>();
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return (HPALETTE)Register(p);
}

HPALETTE CreateHalftonePalette(HDC) {
    auto p = std::make_shared<Palette>();
    // A cube of 6 x 6 x 6 = 216 colours in steps of 51, blue changing fastest, so a colour sits at
    // 36r + 6g + b. The 40 greys below bring the total to 256.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p->entries.push_back(PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0});
    for (int i = 0; i < 40; ++i) {
        BYTE v = (BYTE)(i * 255 / 39);
        p->entries.push_back(PALETTEENTRY{v, v, v, 0});
    }
    return (HPALETTE)Register(p);
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    auto dc = GetDC(hdc);
    auto p = GetPalette(palette);
    // Both lookups must succeed before the DC is touched, so a bad palette leaves the old one
    // selected.
    if (!dc || !p) return nullptr;
    HPALETTE old = (HPALETTE)dc->s.paletteHandle;
    dc->s.palette = p;
    dc->s.paletteHandle = palette;
    if (dc->emf || dc->wmf) RecordSelect(*dc, palette, p);
    return old;
}

UINT RealizePalette(HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc) return GDI_ERROR;
    if (dc->emf || dc->wmf) Record(*dc, EMR_REALIZEPALETTE, META_REALIZEPALETTE, {});
    // True colour: every entry shows as it is; nothing has to be mapped.
    return dc->s.palette && dc->s.paletteHandle != Stock(DEFAULT_PALETTE) ? (UINT)dc->s.palette->entries.size() : 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
    Held<Palette> p(GetPalette(palette));
    if (!p) return 0;
    if (!entries) return (UINT)p->entries.size();
    if (start >= p->entries.size()) return 0;
    // The check above keeps this subtraction from wrapping. With 256 entries, start 250 and count
    // 10 give 6.
    count = std::min<UINT>(count, (UINT)p->entries.size() - start);
    memcpy(entries, p->entries.data() + start, count * sizeof(PALETTEENTRY));
    return count;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    Held<Palette> p(GetPalette(palette));
    // Stock palettes are shared by all DCs, so they are refused with 0.
    if (!p || !entries || p->stock || start >= p->entries.size()) return 0;
    count = std::min<UINT>(count, (UINT)p->entries.size() - start);
    memcpy(p->entries.data() + start, entries, count * sizeof(PALETTEENTRY));
    return count;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF c) {
    Held<Palette> p(GetPalette(palette));
    if (!p || p->entries.empty()) return CLR_INVALID;
    UINT best = 0;
    // Negative means that no entry has been measured yet.
    long bestD = -1;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        long dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie: in the halftone palette, white
        // matches 215 and 255, and 215 is returned.
        if (bestD < 0 || d < bestD) { bestD = d; best = (UINT)i; }
    }
    return best;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
    auto dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    return Resolve(*dc, c);
}
