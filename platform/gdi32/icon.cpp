// Icons: a colour bitmap and a monochrome mask (CreateIconIndirect, GetIconInfo, DestroyIcon),
// drawn with DrawIconEx and DrawIcon: the mask is ANDed onto the destination, the colour
// bitmap XORed over it.
#include "gdi32/gdi32_internal.h"

using namespace winport::gdi32;

namespace {

// A new bitmap with the same size, depth and pixels as b (a DIB section's pixels as its caller
// left them).
std::shared_ptr<Bitmap> CopyBitmap(const std::shared_ptr<Bitmap>& b) {
    if (b->dibSection) b->SyncFromDib();
    auto c = NewBitmap(b->width, b->height, b->bpp);
    cairo_t* cr = cairo_create(c->surface);
    cairo_set_source_surface(cr, b->surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return c;
}

}  // namespace

HICON CreateIconIndirect(PICONINFO info) {
    if (!info) return nullptr;
    auto mask = LookupAs<Bitmap>(info->hbmMask, Kind::Bitmap);
    auto color = info->hbmColor ? LookupAs<Bitmap>(info->hbmColor, Kind::Bitmap) : nullptr;
    if (!mask || (info->hbmColor && !color)) return nullptr;
    auto icon = std::make_shared<Icon>();
    icon->info = *info;
    // The icon keeps its own copies: the caller still owns (and may delete) its bitmaps.
    // Registered so that DrawIconEx can select them; dropped again by DestroyIcon.
    icon->mask = CopyBitmap(Held<Bitmap>(mask).shared());
    Register(icon->mask);
    if (color) {
        icon->color = CopyBitmap(Held<Bitmap>(color).shared());
        Register(icon->color);
    }
    icon->info.hbmMask = nullptr;
    icon->info.hbmColor = nullptr;
    return (HICON)Register(icon);
}

BOOL GetIconInfo(HICON h, PICONINFO info) {
    Held<Icon> icon = HoldAs<Icon>(h, Kind::Icon);
    if (!icon || !info) return FALSE;
    *info = icon->info;
    // The caller gets new bitmaps of its own.
    auto give = [](const std::shared_ptr<Bitmap>& b) -> HBITMAP {
        return b ? (HBITMAP)Register(CopyBitmap(Held<Bitmap>(b).shared())) : nullptr;
    };
    info->hbmMask = give(icon->mask);
    info->hbmColor = give(icon->color);
    return TRUE;
}

BOOL DestroyIcon(HICON h) {
    auto icon = LookupAs<Icon>(h, Kind::Icon);
    if (!icon) return FALSE;
    Unregister(icon->mask->handle);
    if (icon->color) Unregister(icon->color->handle);
    Unregister(h);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON h, int w, int hgt, UINT, HBRUSH, UINT flags) {
    // The icon's lock is held while its bitmaps are selected into the call's memory DC, so that
    // threads drawing the same icon take turns with its bitmaps.
    Held<Icon> icon = HoldAs<Icon>(h, Kind::Icon);
    if (!icon || !GetDC(hdc)) return FALSE;
    if (!flags) flags = DI_NORMAL;
    int iw = icon->mask->width;
    // Without a colour bitmap the mask holds the AND half above the XOR half.
    int ih = icon->color ? icon->mask->height : icon->mask->height / 2;
    if (w == 0) w = (flags & DI_DEFAULTSIZE) ? 32 : iw;
    if (hgt == 0) hgt = (flags & DI_DEFAULTSIZE) ? 32 : ih;
    HDC mem = CreateCompatibleDC(hdc);
    auto m = GetDC(mem);
    if (flags & DI_MASK) {
        SelectInto(*m, icon->mask->handle);
        StretchBlt(hdc, x, y, w, hgt, mem, 0, 0, iw, ih, (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
    }
    if (flags & DI_IMAGE) {
        if (icon->color) {
            SelectInto(*m, icon->color->handle);
            StretchBlt(hdc, x, y, w, hgt, mem, 0, 0, iw, ih, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
        } else {
            StretchBlt(hdc, x, y, w, hgt, mem, 0, ih, iw, ih, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
        }
    }
    SelectInto(*m, StockBitmapHandle());
    DeleteDC(mem);
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON h) { return DrawIconEx(hdc, x, y, h, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
