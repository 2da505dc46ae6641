// Device contexts: memory, screen and information DCs, SaveDC/RestoreDC, DeleteDC, the
// attribute calls (colours, modes, alignment), GetDeviceCaps with our display's fixed values.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"
#include "gdi32/metafile_object.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace winport {
namespace gdi32 {

// Creates and destroys device contexts, keeps their attribute state, and guards access to the
// bitmap behind them. NewDC is the common route for memory, screen, window and metafile DCs: it
// sets default state, attaches the bitmap if there is one, and registers the handle. What SaveDC
// and RestoreDC handle lives in the state member s, while the bitmap, origin and visible area stay
// outside it. Drawing code holds the DC's lock, then opens an Access to lock and synchronise the
// bitmap. Several attribute setters also write a record when the DC is recording a metafile.
DC::DC() : Object(Kind::DC) {}

DC::~DC() {
    // Balances the increment in NewDC. Only memory DCs are counted, so the type test must match
    // the one there.
    if (bitmap && type == DCType::Memory) bitmap->selectedIn--;
    if (emf || wmf) RemoveRecorder(this);
}

std::shared_ptr<Bitmap> ScreenSurface() {
    // Built on first use and held through a pointer that is never deleted, so the surface outlives
    // static destruction at exit. It starts out white.
    static std::shared_ptr<Bitmap>* screen = [] {
        auto* s = new std::shared_ptr<Bitmap>(NewBitmap(kScreenWidth, kScreenHeight, 32));
        cairo_t* cr = cairo_create((*s)->surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        (*s)->stock = true;
        return s;
    }();
    return *screen;
}

static void InitState(DC& dc) {
    // The reset must come first, because the selections below write into the fresh state.
    dc.s = DCState();
    SelectInto(dc, Stock(BLACK_PEN));
    SelectInto(dc, Stock(WHITE_BRUSH));
    SelectInto(dc, Stock(SYSTEM_FONT));
    dc.s.palette = LookupAs<Palette>(Stock(DEFAULT_PALETTE), Kind::Palette);
    dc.s.paletteHandle = Stock(DEFAULT_PALETTE);
}

// A metafile DC passes no bitmap, so its visible rectangle is left alone here; SurfaceClip gives
// such a DC a very large area instead.
static HDC NewDC(DCType type, std::shared_ptr<Bitmap> bitmap, HGDIOBJ bitmapHandle) {
    auto dc = std::make_shared<DC>();
    dc->type = type;
    InitState(*dc);
    dc->bitmap = bitmap;
    dc->bitmapHandle = bitmapHandle;
    if (bitmap) {
        if (type == DCType::Memory) bitmap->selectedIn++;
        dc->visible = RECT{0, 0, bitmap->width, bitmap->height};
    }
    return (HDC)Register(dc);
}

HDC ScreenDC() {
    static HDC screen = [] {
        HDC h = NewDC(DCType::Screen, ScreenSurface(), nullptr);
        // The stock mark makes DeleteDC refuse this shared DC, while those from NewScreenDC can be
        // deleted.
        Lookup(h)->stock = true;
        return h;
    }();
    return screen;
}

// Makes a DC over the screen surface, for GetDC(NULL).
HDC NewScreenDC() { return NewDC(DCType::Screen, ScreenSurface(), nullptr); }
HDC NewSurfaceDC(std::shared_ptr<Bitmap> surface, POINT origin, RECT visible, HWND window, RectList covered) {
    HDC h = NewDC(DCType::Window, surface, nullptr);
    auto dc = GetDC(h);
    if (!dc) return nullptr;
    dc->origin = origin;
    // Replaces the full-surface rectangle that NewDC set, so that drawing is confined to the
    // window's part of the shared surface.
    dc->visible = visible;
    dc->covered = std::move(covered);
    dc->window = window;
    return h;
}
HDC NewMetaDC(DCType type) { return NewDC(type, nullptr, nullptr); }

COLORREF Resolve(const DC& dc, COLORREF c) {
    // The top byte selects the form: 0x01000003 means palette entry 3, while 0x02112233 falls
    // through and is reduced to 0x112233.
    if ((c >> 24) == 1) {  // PALETTEINDEX
        WORD i = c & 0xFFFF;
        // A missing palette, like an index past its end, gives black instead of an error.
        if (!dc.s.palette) return 0;
        Held<Palette> palette(dc.s.palette);
        if (i < palette->entries.size()) {
            const PALETTEENTRY& e = palette->entries[i];
            return RGB(e.peRed, e.peGreen, e.peBlue);
        }
        return 0;
    }
    return c & 0xFFFFFF;
}

Access::Access(DC& d, bool w) : dc(d), write(w), bitmap(d.bitmap) {
    // Lock order is DC first, then bitmap. The calling thread must already hold the DC's lock.
    assert(dc.lock.HeldHere());
    if (!bitmap) return;
    bitmap->lock.lock();
    // Pending OpenGL output and direct writes to DIB section bits are brought in before cairo is
    // flushed, so the code using this Access sees current pixels.
    FlushOpenGL(*bitmap);
    if (bitmap->dibSection) bitmap->SyncFromDib();
    cairo_surface_flush(bitmap->surface);
}

Access::~Access() {
    if (!bitmap) return;
    // A read-only Access skips the copy back. After writing, cairo must be told that its pixels
    // changed behind it, and a DIB section's own bits must be refreshed, all before the lock is
    // released.
    if (write) {
        cairo_surface_mark_dirty(bitmap->surface);
        if (bitmap->dibSection) bitmap->SyncToDib();
    }
    bitmap->lock.unlock();
}

RectList SurfaceClip(const DC& dc) {
    assert(dc.lock.HeldHere());
    RectList r = RegionFromRect(dc.visible.left, dc.visible.top, dc.visible.right, dc.visible.bottom);
    // Without a bitmap there is no surface edge to clip to, so a square reaching 134217728 units
    // each way from zero stands in.
    if (!dc.bitmap) r = RegionFromRect(-(1 << 27), -(1 << 27), 1 << 27, 1 << 27);
    if (!dc.covered.empty()) r = RegionCombine(r, dc.covered, RGN_DIFF);
    // The meta and clip regions are kept relative to the DC's origin and are shifted to surface
    // coordinates here; visible and covered are used unshifted. With an origin of (100,50), a clip
    // starting at (0,0) starts at (100,50) on the surface.
    if (dc.s.hasMeta) r = RegionCombine(r, RegionOffset(dc.s.meta, dc.origin.x, dc.origin.y), RGN_AND);
    if (dc.s.hasClip) r = RegionCombine(r, RegionOffset(dc.s.clip, dc.origin.x, dc.origin.y), RGN_AND);
    return r;
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

HDC CreateCompatibleDC(HDC hdc) {
    // Null is accepted and means the screen, but a handle that is not a DC is refused. The given
    // DC is only checked, and none of its attributes are copied.
    if (hdc && !GetDC(hdc)) return nullptr;
    return NewDC(DCType::Memory, StockBitmap(), StockBitmapHandle());
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
    // Only the display exists here; printers are not device contexts of this layer.
    const char* name = driver ? driver : device;
    // The device name counts only when driver is null. The comparison ignores case.
    if (!name || strcasecmp(name, "DISPLAY") != 0) return nullptr;
    return NewScreenDC();
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
    return CreateDCA(driver, device, output, init);
}

BOOL DeleteDC(HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc || dc->stock) return FALSE;
    if (dc->type == DCType::EnhMeta || dc->type == DCType::Meta) {
        // Deleting an open metafile DC discards the recording.
        RemoveRecorder(dc.get());
        // The destructor tests these pointers, so clearing them keeps it from removing the
        // recorder a second time.
        dc->emf.reset();
        dc->wmf.reset();
    }
    Unregister(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    auto dc = GetDC(hdc);
    if (!dc) return 0;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SAVEDC, META_SAVEDC, {});
    dc->saved.push_back(dc->s);
    // The result is the new stack depth, which is also the 1-based level RestoreDC accepts for
    // this entry.
    return (int)dc->saved.size();
}

BOOL RestoreDC(HDC hdc, int level) {
    auto dc = GetDC(hdc);
    if (!dc) return FALSE;
    int n = (int)dc->saved.size();
    // A negative level counts back from the top: with 3 saved states, -1 gives 3 and -3 gives 1.
    // Level 0 fails the range test below.
    int target = level < 0 ? n + level + 1 : level;
    if (target < 1 || target > n) return FALSE;
    // The metafile record takes the relative form, so a positive level is converted: level 1 of 3
    // becomes 1 - 3 - 1 = -3. This needs the depth from before the stack is cut.
    if (dc->emf || dc->wmf) Record(*dc, EMR_RESTOREDC, META_RESTOREDC, {level < 0 ? level : level - n - 1});
    dc->s = dc->saved[target - 1];
    // Removes the restored entry and those saved after it, so restoring level 1 empties the stack.
    dc->saved.resize(target - 1);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    auto dc = GetDC(hdc);
    if (!dc) return 0;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    // Only this answer depends on the kind of DC; the other indices report the display's values
    // for metafile DCs as well.
    case TECHNOLOGY: return (dc->type == DCType::EnhMeta || dc->type == DCType::Meta) ? DT_METAFILE : DT_RASDISPLAY;
    // Pixels over dots per inch gives inches, and 25.4 turns them into millimetres: 960 pixels at
    // 96 dpi would be 254.
    case HORZSIZE: return (int)std::lround(kScreenWidth * 25.4 / kScreenDpi);
    case VERTSIZE: return (int)std::lround(kScreenHeight * 25.4 / kScreenDpi);
    case HORZRES: case DESKTOPHORZRES: return kScreenWidth;
    case VERTRES: case DESKTOPVERTRES: return kScreenHeight;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES: case NUMPENS: case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: case LOGPIXELSY: return kScreenDpi;
    case SIZEPALETTE: case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: case PHYSICALHEIGHT: case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    case RASTERCAPS:
        // RC_PALETTE is absent, in keeping with the palette size of 0 reported above.
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case CURVECAPS: return 0x01FF;
    case LINECAPS: return 0x00FE;
    case POLYGONALCAPS: return 0x00FF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case VREFRESH: return 60;
    default: return 0;
    }
}

BOOL GdiFlush(void) { return TRUE; }

BOOL GetDCOrgEx(HDC hdc, LPPOINT org) {
    auto dc = GetDC(hdc);
    if (!dc || !org) return FALSE;
    *org = dc->origin;
    return TRUE;
}

// ---- attributes ---------------------------------------------------------------------------

namespace {

// Sets one of the DC's integer modes, recording the call when the DC records a metafile (meta 0:
// the Windows metafile has no such record). The old value; 0 for a bad DC or a value not valid.
int SetMode(HDC hdc, int DCState::*field, int value, bool valid, DWORD emr, WORD meta) {
    auto dc = GetDC(hdc);
    // The check comes before recording, so a refused value neither changes the DC nor reaches the
    // metafile.
    if (!dc || !valid) return 0;
    if (dc->emf || dc->wmf) Record(*dc, emr, meta, {Arg((LONG)value, true)});
    int old = dc->s.*field;
    dc->s.*field = value;
    return old;
}

// One of the DC's integer modes; 0 for a bad DC.
int GetMode(HDC hdc, int DCState::*field) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.*field : 0;
}

}  // namespace

int SetROP2(HDC hdc, int mode) {
    // The valid modes start at 1, so a result of 0 can be told apart from an old mode. The same
    // holds for the other callers of SetMode.
    return SetMode(hdc, &DCState::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE, EMR_SETROP2, META_SETROP2);
}

int GetROP2(HDC hdc) {
    return GetMode(hdc, &DCState::rop2);
}

int SetBkMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, EMR_SETBKMODE, META_SETBKMODE);
}

int GetBkMode(HDC hdc) {
    return GetMode(hdc, &DCState::bkMode);
}

int SetPolyFillMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::polyFill, mode, mode == ALTERNATE || mode == WINDING, EMR_SETPOLYFILLMODE,
                   META_SETPOLYFILLMODE);
}

int GetPolyFillMode(HDC hdc) {
    return GetMode(hdc, &DCState::polyFill);
}

int SetStretchBltMode(HDC hdc, int mode) {
    return SetMode(hdc, &DCState::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, EMR_SETSTRETCHBLTMODE,
                   META_SETSTRETCHBLTMODE);
}

int GetStretchBltMode(HDC hdc) {
    return GetMode(hdc, &DCState::stretchMode);
}

int SetArcDirection(HDC hdc, int direction) {
    return SetMode(hdc, &DCState::arcDirection, direction, direction == AD_COUNTERCLOCKWISE || direction == AD_CLOCKWISE,
                   EMR_SETARCDIRECTION, 0);
}

int GetArcDirection(HDC hdc) {
    return GetMode(hdc, &DCState::arcDirection);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    auto dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETBKCOLOR, META_SETBKCOLOR, {Arg((LONG)color, true)});
    COLORREF old = dc->s.bkColor;
    // Stored unresolved: a palette-index colour is looked up by Resolve when used, so it follows
    // the palette the DC has at that time.
    dc->s.bkColor = color;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.bkColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    auto dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETTEXTCOLOR, META_SETTEXTCOLOR, {Arg((LONG)color, true)});
    COLORREF old = dc->s.textColor;
    dc->s.textColor = color;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.textColor : CLR_INVALID;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    auto dc = GetDC(hdc);
    if (!dc) return GDI_ERROR;
    if (dc->emf || dc->wmf) Record(*dc, EMR_SETTEXTALIGN, META_SETTEXTALIGN, {(LONG)align});
    UINT old = dc->s.textAlign;
    // The DC keeps only the known alignment bits, while the record above holds the caller's full
    // value.
    dc->s.textAlign = align & TA_MASK;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra) {
    auto dc = GetDC(hdc);
    // Zero is an ordinary spacing, so failure needs a value of its own.
    if (!dc) return (int)0x80000000;
    int old = dc->s.charExtra;
    dc->s.charExtra = extra;
    return old;
}

int GetTextCharacterExtra(HDC hdc) {
    auto dc = GetDC(hdc);
    return dc ? dc->s.charExtra : (int)0x80000000;
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
    auto dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->s.dcBrushColor;
    dc->s.dcBrushColor = color;
    return old;
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
    auto dc = GetDC(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->s.dcPenColor;
    dc->s.dcPenColor = color;
    return old;
}
