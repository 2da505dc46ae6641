// Owner-drawn push buttons: a picture (icon or bitmap resource) and a one-line text placed by
// the layout word, on the button face, with a raised or pressed bevel and the focus rectangle.
#include "PLib/gwownerdraw.h"

#include "PLib/gwdib.h"
#include "PLib/gwgdi.h"
#include "PLib/gwpenbrush.h"

#include <cstring>

namespace {

// One picture to place: its size and how to put it at (x, y).
struct Picture {
    // Paint uses the size both to draw the picture and to place the text. One of the two handles
    // is set, the other null; the caller that made the handle also frees it, after Paint.
    int width, height;
    HICON icon;
    HBITMAP bitmap;
};

// Tested before anything is loaded, so a window procedure can offer one draw message to several
// buttons in turn and stop at the first that returns 1.
bool ForButton(int controlId, const DRAWITEMSTRUCT* item) {
    return item && item->CtlType == ODT_BUTTON && (int)item->CtlID == controlId;
}

HGDIOBJ LayoutFont(int layout) {
    // The layout word holds two choices: bits 4 to 7 the font, bits 0 to 3 the place of the
    // picture. Any other font value gives the proportional font.
    switch (layout & 0xF0) {
    case GWBUTTON_FONT_FIXED: return GetStockObject(ANSI_FIXED_FONT);
    case GWBUTTON_FONT_SYSTEM: return GetStockObject(SYSTEM_FONT);
    default: return GetStockObject(ANSI_VAR_FONT);
    }
}

// A line in a pen of the cache from (x1, y1) to (x2, y2).
void Edge(HDC dc, int colour, int x1, int y1, int x2, int y2) {
    // The pen stays selected afterwards. Paint relies on this: it calls Edge for the first line of
    // a colour and plain gwline for the others.
    gwselectobject(dc, gwpen(colour));
    gwline(dc, x1, y1, x2, y2);
}

// Paints from back to front: face and frame, picture, bevel, focus, text. Later steps cover
// earlier ones, so a large picture cannot hide the bevel.
void Paint(const DRAWITEMSTRUCT* item, const Picture& pic, const char* text, int layout) {
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    // From here r names the last pixels inside the button: an item 80 wide and 24 high has right
    // 79 and bottom 23. FillRect leaves out its right and bottom edges, hence the 1 added back for
    // the face.
    r.right -= 1;
    r.bottom -= 1;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const int shift = pressed ? 1 : 0;

    // The face, outlined in the window-frame colour.
    RECT face{r.left, r.top, r.right + 1, r.bottom + 1};
    FillRect(dc, &face, gwbrush(COLOR_BTNFACE));
    gwselectobject(dc, GetStockObject(NULL_BRUSH));
    Edge(dc, COLOR_WINDOWFRAME, r.left, r.top, r.right, r.top);
    gwline(dc, r.right, r.top, r.right, r.bottom);
    gwline(dc, r.right, r.bottom, r.left, r.bottom);
    gwline(dc, r.left, r.bottom, r.left, r.top);

    // Picture and text places.
    HGDIOBJ oldFont = gwselectobject(dc, LayoutFont(layout));
    const int n = text ? (int)strlen(text) : 0;
    SIZE extent{0, 0};
    if (n) GetTextExtentPoint32A(dc, text, n, &extent);
    const int middle = (r.top + r.bottom) / 2, centre = (r.left + r.right) / 2;
    int px, py, tx, ty;
    UINT align;
    // With that 80 by 24 button and a 16 by 16 picture on the left, middle is 11, so the picture
    // goes to (3, 3) and the text starts at x 21. A text 13 high gets y 11 - 6 = 5.
    switch (layout & 0x0F) {
    case GWBUTTON_PICTURE_RIGHT:
        px = r.right - pic.width - 1, py = middle - pic.height / 2;
        // With TA_RIGHT, tx is where the text ends: 79 - 16 - 3 = 60, just left of the picture at
        // 62.
        tx = r.right - pic.width - 3, ty = middle - extent.cy / 2, align = TA_RIGHT | TA_TOP;
        break;
    case GWBUTTON_PICTURE_ABOVE:
        px = centre - pic.width / 2, py = r.top + 3;
        tx = centre, ty = r.top + 5 + pic.height, align = TA_CENTER | TA_TOP;
        break;
    case GWBUTTON_PICTURE_BELOW:
        px = centre - pic.width / 2, py = r.bottom - pic.height - 2;
        // With TA_BOTTOM, ty is the lower edge of the text, so it sits above the picture without
        // its height being needed.
        tx = centre, ty = r.bottom - pic.height - 4, align = TA_CENTER | TA_BOTTOM;
        break;
    default:
        px = r.left + 3, py = middle - pic.height / 2;
        tx = r.left + 5 + pic.width, ty = middle - extent.cy / 2, align = TA_LEFT | TA_TOP;
        break;
    }
    // Applied after the layout is chosen, so picture and text move together by one pixel in every
    // layout while the button is pressed.
    px += shift, py += shift, tx += shift, ty += shift;

    if (pic.icon) {
        DrawIconEx(dc, px, py, pic.icon, pic.width, pic.height, 0, nullptr, DI_NORMAL);
    } else if (pic.bitmap) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, pic.bitmap);
        BitBlt(dc, px, py, pic.width, pic.height, source, 0, 0, SRCCOPY);
        // Takes the bitmap out of the context so that DrawPushButtonBmp can delete it after Paint.
        SelectObject(source, old);
        DeleteDC(source);
    }

    // The bevel: raised, or pressed in.
    if (pressed) {
        Edge(dc, COLOR_BTNSHADOW, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1);
        gwline(dc, r.right - 1, r.bottom - 1, r.right - 1, r.top);
    } else {
        // Two nested rings, k being the distance from the frame. With bottom 23, the lower shadow
        // lines run at y 22 and 21.
        for (int k = 1; k <= 2; ++k) {
            Edge(dc, COLOR_BTNSHADOW, r.left + k, r.bottom - k, r.right - k, r.bottom - k);
            gwline(dc, r.right - k, r.bottom - k, r.right - k, r.top + k - 1);
            Edge(dc, COLOR_BTNHIGHLIGHT, r.left + k, r.bottom - k - 1, r.left + k, r.top + k);
            gwline(dc, r.left + k, r.top + k, r.right - k, r.top + k);
        }
    }

    // The focus: a dotted rectangle in the button-text colour.
    HPEN dotted = nullptr;
    if (item->itemState & ODS_FOCUS) {
        // This pen is made here and not taken from the pen cache, so Paint must delete it itself.
        dotted = CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNTEXT));
        gwselectobject(dc, dotted);
        gwrect(dc, r.left + 5, r.top + 4, r.right - 4, r.bottom - 4);
    }

    if (n) {
        // Must match the layout, because tx and ty mark the left, right, centre, top or bottom of
        // the text depending on align.
        SetTextAlign(dc, align);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(item->itemState & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        TextOutA(dc, tx, ty, text, n);
    }
    gwselectobject(dc, oldFont);
    gwselectobject(dc, GetStockObject(NULL_BRUSH));
    // Stock objects replace the last pen and brush, so no cached pen stays in the button's context
    // and the dotted pen is deselected before it is deleted.
    gwselectobject(dc, GetStockObject(NULL_PEN));
    gwdeleteobject(dotted);
}

}  // namespace

int DrawPushButtonIcon(int controlId, const DRAWITEMSTRUCT* item, HINSTANCE module, const char* iconName,
                       const char* text, int layout, int iconWidth, int iconHeight) {
    if (!ForButton(controlId, item) || !iconName) return 0;
    // Loaded without LR_SHARED, so the icon belongs to this call and is destroyed below. The size
    // asked for is also the size Paint draws and lays out with.
    HICON icon = static_cast<HICON>(LoadImageA(module, iconName, IMAGE_ICON, iconWidth, iconHeight, 0));
    if (!icon) return 0;
    Paint(item, Picture{iconWidth, iconHeight, icon, nullptr}, text, layout);
    DestroyIcon(icon);
    return 1;
}

int DrawPushButtonBmp(int controlId, const DRAWITEMSTRUCT* item, HINSTANCE module, const char* bitmapName,
                      const char* text, int layout) {
    if (!ForButton(controlId, item)) return 0;
    // The resource becomes a bitmap compatible with the button's device context.
    DIB dib{};
    if (!DIB_LoadRes(&dib, module, bitmapName)) return 0;
    DWORD w = 0, h = 0;
    DIB_GetDim(&dib, &w, &h, nullptr);
    // CBM_INIT copies the pixels into the new bitmap, so the DIB can be unloaded at once. Doing
    // that before the null test frees it on failure too.
    HBITMAP bitmap = CreateDIBitmap(item->hDC, dib.header, CBM_INIT, dib.bits,
                                    reinterpret_cast<const BITMAPINFO*>(dib.header), DIB_RGB_COLORS);
    DIB_Unload(&dib);
    if (!bitmap) return 0;
    Paint(item, Picture{(int)w, (int)h, nullptr, bitmap}, text, layout);
    DeleteObject(bitmap);
    return 1;
}
