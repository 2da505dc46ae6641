// Pens: CreatePen, CreatePenIndirect, ExtCreatePen.
#include "gdi32/gdi32_internal.h"

using namespace winport::gdi32;

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
    if ((style & PS_STYLE_MASK) > PS_ALTERNATE) return nullptr;
    // A user-styled pen needs its own list of 1 to 16 lengths; the other styles ignore the list.
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && (!styles || styleCount == 0 || styleCount > 16)) return nullptr;
    auto p = std::make_shared<Pen>();
    p->style = style;
    // A cosmetic pen is stored with width 0 whatever the caller asked for, which makes StrokeMask
    // take its one-pixel line walker.
    p->width = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? (int)width : 0;
    p->color = brush ? brush->lbColor : 0;
    if (styles && (style & PS_STYLE_MASK) == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
    return (HPEN)Register(p);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < 0 || style > PS_INSIDEFRAME) return nullptr;
    auto p = std::make_shared<Pen>();
    // Clamped before the dash and geometric tests below, which both read the stored width: -5
    // becomes 0 and stays a thin pen.
    p->width = width < 0 ? 0 : width;
    // Styled lines are one pixel wide; a wider dashed pen draws solid, as on Windows.
    p->style = (UINT)style;
    if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
    if (p->width > 1) p->style |= PS_GEOMETRIC;
    p->color = color;
    return (HPEN)Register(p);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    // Only the x of lopnWidth counts.
    return CreatePen((int)pen->lopnStyle, pen->lopnWidth.x, pen->lopnColor);
}
