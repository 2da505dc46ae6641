// Text output and measuring: TextOut, ExtTextOut, GetTextExtentPoint32, GetTextExtentExPoint.
// Glyphs are placed on whole-pixel advances (the widths GetCharWidth reports) and drawn without
// antialiasing, with the font's hinting (its outlines fitted to the pixel grid, so that small
// sizes keep their stems and counters apart), turned by the font's escapement, placed by the DC's
// text alignment.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace winport {
namespace gdi32 {
namespace {

// How far a hinted glyph moves to stand in the middle of its place on the line (slot pixels
// wide): the hinter makes it narrower or wider than its unhinted advance, and centring it keeps
// the gaps between letters even. Asked once per font size and glyph and thread (each thread
// keeps its own answers, so that threads drawing text never wait for each other here; faces
// live as long as the process, so their addresses stay good keys).
double HintedShift(cairo_scaled_font_t* font, const RealFont& f, unsigned glyph, double slot) {
    typedef std::tuple<const void*, double, double, unsigned, double> Key;
    static thread_local std::map<Key, double> answers;
    std::map<Key, double>* known = &answers;
    const Key key{f.face.get(), f.em, f.xScale, glyph, slot};
    auto it = known->find(key);
    if (it != known->end()) return it->second;
    double shift = 0;
    if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
        if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) == 0)
            shift = std::floor((slot - face->glyph->advance.x / 64.0) / 2);
        cairo_ft_scaled_font_unlock_face(font);
    }
    if (known->size() > 100000) known->clear();  // many sizes: start again rather than grow
    (*known)[key] = shift;
    return shift;
}

}  // namespace

BOOL DrawString(DC& dc, int x, int y, UINT options, const RECT* rect, const std::u32string& text, const INT* dx) {
    assert(dc.lock.HeldHere());
    RealFont f = Realize(dc);
    if (!f.face || !dc.bitmap) return f.face != nullptr;
    Access access(dc);
    Affine m = dc.ToSurface();
    double sx = std::sqrt(m.a * m.a + m.c * m.c);
    // Advances in device pixels.
    std::vector<double> adv;
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        double a = dx ? dx[i] * sx : (double)f.Advance(text[i]) + dc.s.charExtra;
        adv.push_back(a);
        width += a;
    }
    UINT align = dc.s.textAlign;
    POINT ref{x, y};
    if (align & TA_UPDATECP) ref = dc.s.cur;
    double rx = ref.x, ry = ref.y;
    m.Apply(rx, ry);
    double ux = std::cos(f.angle), uy = -std::sin(f.angle);  // along the baseline
    double vx = -std::sin(f.angle), vy = -std::cos(f.angle);  // upwards
    double along = 0;
    switch (align & TA_CENTER) {
    case TA_RIGHT: along = -width; break;
    case TA_CENTER: along = -width / 2; break;
    default: break;
    }
    double up = 0;
    switch (align & TA_BASELINE) {
    case TA_BASELINE: up = 0; break;
    case TA_BOTTOM: up = f.descent; break;
    default: up = -f.ascent; break;
    }
    double ox = std::round(rx + along * ux + up * vx), oy = std::round(ry + along * uy + up * vy);
    if (align & TA_UPDATECP) {
        double w = width / (sx ? sx : 1);
        int sign = m.a < 0 ? -1 : 1;
        double move = std::round(w * std::cos(f.angle)) * sign;
        if ((align & TA_CENTER) == TA_LEFT) dc.s.cur.x = ToLong(dc.s.cur.x + move);
        else if ((align & TA_CENTER) == TA_RIGHT) dc.s.cur.x = ToLong(dc.s.cur.x - move);
    }
    // The rectangle of ExtTextOut: filled with the background colour, and a clip.
    DCState keep = dc.s;
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        double x0 = rect->left, y0 = rect->top, x1 = rect->right, y1 = rect->bottom;
        m.Apply(x0, y0);
        m.Apply(x1, y1);
        int l = FarPixel(std::min(x0, x1)), t = FarPixel(std::min(y0, y1));
        int r = FarPixel(std::max(x0, x1)), b = FarPixel(std::max(y0, y1));
        if (options & ETO_OPAQUE) {
            Mask bg = MakeMask(dc, l, t, r, b);
            bg.SetRect(l, t, r, b, 1);
            PaintMask(dc, bg, Fill::Solid, dc.s.bkColor);
        }
        if (options & ETO_CLIPPED) {
            RectList c = RegionFromRect(l - dc.origin.x, t - dc.origin.y, r - dc.origin.x, b - dc.origin.y);
            dc.s.clip = dc.s.hasClip ? RegionCombine(dc.s.clip, c, RGN_AND) : c;
            dc.s.hasClip = true;
        }
    }
    double cellX[4], cellY[4];
    {
        double a0 = f.ascent, d0 = f.descent;
        const double t[4][2] = {{0, a0}, {width, a0}, {width, -d0}, {0, -d0}};
        for (int i = 0; i < 4; ++i) {
            cellX[i] = ox + t[i][0] * ux + t[i][1] * vx;
            cellY[i] = oy + t[i][0] * uy + t[i][1] * vy;
        }
    }
    double minX = *std::min_element(cellX, cellX + 4), maxX = *std::max_element(cellX, cellX + 4);
    double minY = *std::min_element(cellY, cellY + 4), maxY = *std::max_element(cellY, cellY + 4);
    if (dc.s.bkMode == OPAQUE && !(options & ETO_OPAQUE) && !text.empty()) {
        Mask bg = MakeMask(dc, minX - 1, minY - 1, maxX + 1, maxY + 1);
        if (!bg.Empty()) {
            cairo_surface_t* s;
            cairo_t* cr = MaskCairo(bg, &s);
            AddClippedPolygon(cr, bg, {{cellX[0], cellY[0]}, {cellX[1], cellY[1]}, {cellX[2], cellY[2]}, {cellX[3], cellY[3]}});
            cairo_fill(cr);
            FinishCairo(bg, cr, s);
            PaintMask(dc, bg, Fill::Solid, dc.s.bkColor);
        }
    }
    Mask mask = MakeMask(dc, minX - f.em, minY - f.em, maxX + f.em, maxY + f.em);
    if (!mask.Empty() && !text.empty()) {
        cairo_surface_t* s;
        cairo_t* cr = MaskCairo(mask, &s);
        cairo_set_font_face(cr, f.CairoFace());
        cairo_matrix_t fm;
        cairo_matrix_init_scale(&fm, f.em * f.xScale, f.em);
        cairo_matrix_t rot;
        cairo_matrix_init_rotate(&rot, -f.angle);
        cairo_matrix_multiply(&fm, &fm, &rot);
        cairo_set_font_matrix(cr, &fm);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
        // Hinting changes the shapes only: every glyph stands at the origin given here, on the
        // advances above, so that text extents and placements stay as measured.
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, fo);
        cairo_font_options_destroy(fo);
        // Only the glyphs that can reach the mask go to cairo.
        std::vector<cairo_glyph_t> glyphs;
        double pen = 0, reach = 2 * f.em + 2;
        cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
        for (size_t i = 0; i < text.size(); ++i) {
            double gx = ox + pen * ux, gy = oy + pen * uy;
            if (gx >= mask.x0 - reach && gx <= mask.x0 + mask.w + reach && gy >= mask.y0 - reach &&
                gy <= mask.y0 + mask.h + reach) {
                unsigned gi = f.GlyphIndex(text[i]);
                if (f.angle == 0) gx += HintedShift(scaled, f, gi, adv[i]);
                glyphs.push_back(cairo_glyph_t{gi, gx, gy});
            }
            pen += adv[i];
        }
        cairo_show_glyphs(cr, glyphs.data(), (int)glyphs.size());
        auto bar = [&](double pos, double thick) {
            // A band along the baseline, pos pixels below it.
            const double t[4][2] = {{0, -pos}, {width, -pos}, {width, -pos - thick}, {0, -pos - thick}};
            std::vector<std::pair<double, double>> band;
            for (int i = 0; i < 4; ++i) band.push_back({ox + t[i][0] * ux + t[i][1] * vx, oy + t[i][0] * uy + t[i][1] * vy});
            AddClippedPolygon(cr, mask, band);
            cairo_fill(cr);
        };
        if (f.lf.lfUnderline) bar(std::max(1, f.underlinePos), f.underlineThickness);
        if (f.lf.lfStrikeOut) bar(-f.strikePos, f.underlineThickness);
        FinishCairo(mask, cr, s);
        PaintMask(dc, mask, Fill::Text, dc.s.textColor);
    }
    POINT cur = dc.s.cur;
    dc.s = keep;
    dc.s.cur = cur;
    return TRUE;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

static std::u32string Wide(LPCWSTR text, UINT count) {
    std::u32string out;
    for (UINT i = 0; i < count; ++i) out.push_back(text[i]);
    return out;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    auto dc = GetDC(hdc);
    if (!dc || (!text && count)) return FALSE;
    if (Recording(*dc)) {
        RecordText(*dc, x, y, options, rect, text, count, dx);
        return TRUE;
    }
    RealFont f = Realize(*dc);
    return DrawString(*dc, x, y, options, rect, ToUnicode(f, text, (int)count), dx);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    auto dc = GetDC(hdc);
    if (!dc || (!text && count)) return FALSE;
    if (Recording(*dc)) {
        std::string narrow(count * 2 + 1, '\0');
        int n = WideCharToMultiByte(1252, 0, text, (int)count, &narrow[0], (int)narrow.size(), nullptr, nullptr);
        RecordText(*dc, x, y, options, rect, narrow.data(), n > 0 ? (UINT)n : 0, dx);
        return TRUE;
    }
    return DrawString(*dc, x, y, options, rect, Wide(text, count), dx);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, (UINT)count, nullptr);
}

static BOOL Extent(HDC hdc, const std::u32string* wide, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                   LPSIZE size) {
    auto dc = GetDC(hdc);
    if (!dc || !size || count < 0 || (!text && !wide && count)) return FALSE;
    RealFont f = Realize(*dc);
    if (!f.face) return FALSE;
    std::u32string u = wide ? *wide : ToUnicode(f, text, count);
    Affine m = dc->ToDevice();
    double sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    if (!sx) sx = 1;
    if (!sy) sy = 1;
    int64_t total = 0;
    int fitted = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        total += (int64_t)f.Advance(u[i]) + dc->s.charExtra;
        int logical = ToLong(total / sx);
        if (dx) dx[i] = logical;
        if (maxExtent < 0 || logical <= maxExtent) fitted = (int)i + 1;
    }
    if (fit) *fit = fitted;
    size->cx = ToLong(total / sx);
    size->cy = ToLong(((double)f.ascent + f.descent) / sy);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return Extent(hdc, nullptr, text, count, -1, nullptr, nullptr, size);
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32A(hdc, text, count, size);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    if (count < 0 || (!text && count)) return FALSE;
    std::u32string u = Wide(text, (UINT)count);
    return Extent(hdc, &u, nullptr, count, -1, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
    return Extent(hdc, nullptr, text, count, fit ? maxExtent : -1, fit, dx, size);
}
