// Image lists: equal-sized images kept as pixels with a transparency mask, added from bitmaps
// (cut into images across their width), masked by a colour or by a mask bitmap, or from icons,
// and drawn by index, transparent or over the list's background colour.
#include "comctl32/comctl32_internal.h"

#include <mutex>
#include <set>
#include <vector>

// Holds images as plain pixel arrays with a show-or-hide byte per pixel, so a list keeps no GDI
// object of its own. Bitmaps are read into 32-bit pixels and cut into images, icons are rendered
// and compared to find their shape, and drawing sets one pixel at a time. A shared set records the
// live lists: creation enters a list, destruction takes it out, and the functions that are given a
// list look it up there before touching it.
struct _IMAGELIST {
    int cx = 0, cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    struct Image {
        std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
        std::vector<uint8_t> opaque;   // 1 where the image shows
    };
    std::vector<Image> images;
};

namespace {

std::mutex listsLock;
std::set<HIMAGELIST>& Lists() {
    // Allocated and not deleted, so the set still exists while static objects are destroyed at
    // exit. Callers hold listsLock while they use it.
    static auto* s = new std::set<HIMAGELIST>;
    return *s;
}
// Looks the pointer up without following it, so null or an unknown handle simply gives false. The
// lock covers the set, not the contents of a list.
bool Live(HIMAGELIST list) {
    std::lock_guard<std::mutex> hold(listsLock);
    return list && Lists().count(list);
}

// A bitmap's pixels as 0x00RRGGBB, top row first.
bool ReadBitmap(HBITMAP bitmap, int* width, int* height, std::vector<uint32_t>* pixels) {
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for the top row first, the order in which the images are
    // stored.
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    pixels->assign(static_cast<size_t>(info.bmWidth) * info.bmHeight, 0);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, info.bmHeight, pixels->data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The fourth byte of a 32-bit pixel is not colour; clearing it lets pixels be compared
    // directly with a key or with white.
    for (uint32_t& p : *pixels) p &= 0xFFFFFF;
    return rows == info.bmHeight;
}

// Cuts the pixels into images; `transparent` says which pixels of the whole strip do not show.
int AddStrip(HIMAGELIST list, int width, int height, const std::vector<uint32_t>& pixels,
             const std::vector<uint8_t>& transparent) {
    // Returns the index of the first new image, or -1 if the strip is narrower than one image. A
    // strip 50 wide with cx 16 gives images at 0, 16 and 32; the last 2 columns are dropped.
    if (width < list->cx) return -1;
    int first = static_cast<int>(list->images.size());
    for (int x0 = 0; x0 + list->cx <= width; x0 += list->cx) {
        _IMAGELIST::Image image;
        // Rows that a strip shorter than cy does not supply stay black and opaque; rows beyond cy
        // are ignored.
        image.pixels.assign(static_cast<size_t>(list->cx) * list->cy, 0);
        image.opaque.assign(image.pixels.size(), 1);
        for (int y = 0; y < std::min(height, list->cy); ++y) {
            for (int x = 0; x < list->cx; ++x) {
                size_t from = static_cast<size_t>(y) * width + x0 + x, to = static_cast<size_t>(y) * list->cx + x;
                image.pixels[to] = pixels[from];
                // Without ILC_MASK the list ignores transparency, whatever mask or colour key the
                // caller gave.
                image.opaque[to] = (list->flags & ILC_MASK) && !transparent.empty() ? !transparent[from] : 1;
            }
        }
        list->images.push_back(std::move(image));
    }
    return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    // The last two parameters are ignored, since the vector grows as images are added.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
    auto* list = new _IMAGELIST;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    std::lock_guard<std::mutex> hold(listsLock);
    Lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    std::lock_guard<std::mutex> hold(listsLock);
    // erase reports whether the list was registered, so a repeated destroy returns FALSE instead
    // of deleting twice.
    if (!list || !Lists().erase(list)) return FALSE;
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return Live(list) ? static_cast<int>(list->images.size()) : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    if (!Live(list) || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    int w = 0, h = 0, mw = 0, mh = 0;
    std::vector<uint32_t> pixels, maskPixels;
    if (!Live(list) || !ReadBitmap(image, &w, &h, &pixels)) return -1;
    std::vector<uint8_t> transparent;
    // White mask pixels are transparent. A mask that is unreadable or smaller than the image is
    // ignored and everything stays opaque; a larger one is read by its own row width, mw.
    if (mask && ReadBitmap(mask, &mw, &mh, &maskPixels) && mw >= w && mh >= h) {
        transparent.assign(pixels.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) transparent[(size_t)y * w + x] = maskPixels[(size_t)y * mw + x] == 0xFFFFFF;
    }
    return AddStrip(list, w, h, pixels, transparent);
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!Live(list) || !ReadBitmap(image, &w, &h, &pixels)) return -1;
    // COLORREF keeps red in the low byte while stored pixels keep it in the high one, so the
    // channels are swapped: RGB(255, 0, 128) becomes 0xFF0080.
    uint32_t key = (GetRValue(maskColour) << 16) | (GetGValue(maskColour) << 8) | GetBValue(maskColour);
    std::vector<uint8_t> transparent(pixels.size());
    // CLR_NONE must be tested by itself, because its low three bytes would otherwise make white
    // the key.
    for (size_t i = 0; i < pixels.size(); ++i) transparent[i] = maskColour != CLR_NONE && pixels[i] == key;
    return AddStrip(list, w, h, pixels, transparent);
}

// An index of -1 appends the icon; any other valid index replaces that image. Returns the index
// used, or -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int i, HICON icon) {
    if (!Live(list) || !icon || i < -1 || i >= static_cast<int>(list->images.size())) return -1;
    // The icon drawn over black and over white: where the two differ it is transparent.
    std::vector<uint32_t> over[2];
    HDC screen = GetDC(nullptr);
    for (int k = 0; k < 2; ++k) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bm = CreateCompatibleBitmap(screen, list->cx, list->cy);
        HGDIOBJ old = SelectObject(dc, bm);
        RECT all{0, 0, list->cx, list->cy};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(k ? WHITE_BRUSH : BLACK_BRUSH)));
        DrawIconEx(dc, 0, 0, icon, list->cx, list->cy, 0, nullptr, DI_NORMAL);
        // GetDIBits needs the bitmap not to be selected into a DC, so it is taken out before
        // ReadBitmap.
        SelectObject(dc, old);
        DeleteDC(dc);
        int w, h;
        ReadBitmap(bm, &w, &h, &over[k]);
        DeleteObject(bm);
    }
    ReleaseDC(nullptr, screen);
    if (over[0].size() != static_cast<size_t>(list->cx) * list->cy || over[1].size() != over[0].size()) return -1;
    _IMAGELIST::Image image;
    image.pixels = over[0];
    image.opaque.resize(over[0].size());
    // A partly see-through icon pixel also differs between the two backgrounds, so it becomes
    // fully transparent.
    for (size_t k = 0; k < over[0].size(); ++k) image.opaque[k] = over[0][k] == over[1][k];
    if (i == -1) {
        list->images.push_back(std::move(image));
        return static_cast<int>(list->images.size()) - 1;
    }
    list->images[i] = std::move(image);
    return i;
}

BOOL ImageList_Remove(HIMAGELIST list, int i) {
    if (!Live(list) || i < -1 || i >= static_cast<int>(list->images.size())) return FALSE;
    // Removing one image moves all later ones down by one index; -1 empties the list.
    if (i == -1) list->images.clear();
    else list->images.erase(list->images.begin() + i);
    return TRUE;
}

// Stored pixels are untouched; the colour takes effect at the next draw. CLR_NONE comes back both
// for an unknown handle and when no background was set.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
    if (!Live(list)) return CLR_NONE;
    COLORREF old = list->background;
    list->background = colour;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) { return Live(list) ? list->background : CLR_NONE; }

BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dc, int x, int y, UINT style) {
    if (!Live(list) || i < 0 || i >= static_cast<int>(list->images.size()) || !dc) return FALSE;
    const _IMAGELIST::Image& image = list->images[i];
    bool transparent = (style & ILD_TRANSPARENT) || list->background == CLR_NONE;
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (int row = 0; row < list->cy; ++row) {
        for (int col = 0; col < list->cx; ++col) {
            size_t k = static_cast<size_t>(row) * list->cx + col;
            COLORREF c;
            if (style & ILD_MASK) {
                // Black where the image shows and white elsewhere, the form an icon's AND mask
                // takes.
                c = image.opaque[k] ? RGB(0, 0, 0) : RGB(255, 255, 255);
            } else if (!image.opaque[k]) {
                // Skipping the pixel leaves what the DC already shows there.
                if (transparent) continue;
                c = list->background;
            } else {
                uint32_t p = image.pixels[k];
                c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                if (style & (ILD_BLEND50 | ILD_BLEND25)) {
                    int weight = (style & ILD_BLEND50) ? 2 : 4;  // the highlight's share: a half or a quarter
                    // With a channel of 200 and a highlight of 0, a half gives (200 * 1 + 0) / 2 =
                    // 100 and a quarter (200 * 3 + 0) / 4 = 150.
                    auto mix = [&](int a, int b) { return (a * (weight - 1) + b) / weight; };
                    c = RGB(mix(GetRValue(c), GetRValue(highlight)), mix(GetGValue(c), GetGValue(highlight)),
                            mix(GetBValue(c), GetBValue(highlight)));
                }
            }
            SetPixelV(dc, x + col, y + row, c);
        }
    }
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int i, UINT) {
    if (!Live(list) || i < 0 || i >= static_cast<int>(list->images.size())) return nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, list->cx, list->cy);
    HBITMAP mask = CreateBitmap(list->cx, list->cy, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, colour);
    ImageList_Draw(list, i, dc, 0, 0, ILD_NORMAL);
    SelectObject(dc, mask);
    ImageList_Draw(list, i, dc, 0, 0, ILD_MASK);
    // Selecting the mask already released the colour bitmap; this releases the mask, so both are
    // free for CreateIconIndirect.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these remain ours to delete.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColour, UINT type,
                                UINT flags) {
    if (type != IMAGE_BITMAP) return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, flags));
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return nullptr;
    // With cx of 0 or less the images are square: a 64 x 16 bitmap gives four of 16 x 16.
    HIMAGELIST list = ImageList_Create(cx > 0 ? cx : info.bmHeight, info.bmHeight,
                                       maskColour != CLR_NONE ? ILC_MASK | ILC_COLOR24 : ILC_COLOR24, 0, grow);
    // Fails, for example, when cx is wider than the bitmap; the empty list is then destroyed and
    // null returned.
    if (list && ImageList_AddMasked(list, bitmap, maskColour) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    DeleteObject(bitmap);
    return list;
}
