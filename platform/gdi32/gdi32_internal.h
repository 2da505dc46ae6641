// What the files of the drawing module share: the table of drawing objects behind every handle,
// the objects themselves, device contexts and their state, and the pixel layer (coverage masks
// painted with raster operations onto cairo image surfaces).
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <cairo.h>

#include "common/dib.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

namespace winport {
namespace gdi32 {

// ---- objects and the handle table ------------------------------------------------------
enum class Kind { Pen = 1, Brush, Font, Region, Palette, Bitmap, DC, EnhMetaFile, MetaFile, Icon };

// The lock of one object, taken again freely by the thread that holds it. A call holds the locks
// of the objects it reads or changes that another thread could reach at the same time (device
// contexts, bitmaps, regions, palettes); pens, brushes, fonts, icons and metafiles do not change
// once made and take none. Order: device contexts, then bitmaps, then regions and palettes, then
// the module's own tables (the handle table, the font cache); objects of one kind that a call
// holds together are taken in address order (HoldAll).
class ObjectLock {
public:
    void lock();
    void unlock();
    bool HeldHere() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;
};
// Whether the calling thread holds the lock of any object (for asserts: the helpers that need
// their DC locked, and the calls that must run without any lock, such as the windowing module's).
bool GdiLockHeld();

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    HGDIOBJ handle = nullptr;  // set when registered
    mutable ObjectLock lock;
};

// Registers an object and returns its new handle.
HGDIOBJ Register(std::shared_ptr<Object> object);
// The live object behind a handle, or null for a stale, foreign or null handle. The object stays
// alive as long as the pointer is kept, also when another thread deletes the handle meanwhile.
std::shared_ptr<Object> Lookup(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle, Kind kind) {
    std::shared_ptr<Object> o = Lookup(handle);
    if (!o || o->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(o);
}
// Drops the handle; the object lives on while something still holds it.
void Unregister(HGDIOBJ handle);

// An object kept alive and locked for a scope (empty for a stale, foreign or null handle).
template <class T>
class Held {
public:
    Held() = default;
    explicit Held(std::shared_ptr<T> object) : object_(std::move(object)) {
        if (object_) object_->lock.lock();
    }
    ~Held() {
        if (object_) object_->lock.unlock();
    }
    Held(Held&& other) noexcept : object_(std::move(other.object_)) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held& operator=(Held&&) = delete;
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    T* get() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return object_; }

private:
    std::shared_ptr<T> object_;
};
template <class T>
Held<T> HoldAs(HGDIOBJ handle, Kind kind) {
    return Held<T>(LookupAs<T>(handle, kind));
}

// Several objects locked for a scope in address order (null and repeated objects allowed).
class HoldAll {
public:
    explicit HoldAll(std::initializer_list<const Object*> objects);
    ~HoldAll();
    HoldAll(const HoldAll&) = delete;
    HoldAll& operator=(const HoldAll&) = delete;

private:
    const Object* held_[4] = {};
    int count_ = 0;
};

// ---- pens, brushes, palettes ------------------------------------------------------------
struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    UINT style = PS_SOLID;  // full style word (type, cap, join, dash)
    int width = 1;          // logical units; 0 means one pixel
    COLORREF color = 0;
    std::vector<DWORD> userStyle;
    int Dash() const { return style & PS_STYLE_MASK; }
    bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // Pattern brushes: the pattern's pixels (0x00RRGGBB) and whether it came from a
    // monochrome bitmap (then its white and black take the DC's background and text colours).
    int patternWidth = 0, patternHeight = 0;
    std::vector<uint32_t> pattern;
    bool monoPattern = false;
    std::vector<BYTE> packedDib;  // the pattern as a packed DIB, for metafiles
};

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// ---- regions: sets of pixels as non-overlapping rectangles --------------------------------
struct Region : Object {
    Region() : Object(Kind::Region) {}
    std::vector<RECT> rects;  // in y-x banded order, none empty
};
typedef std::vector<RECT> RectList;
RectList RegionCombine(const RectList& a, const RectList& b, int mode);
RectList RegionFromRect(int left, int top, int right, int bottom);
// A region of the pixels whose centres lie inside the polygons (fill mode ALTERNATE or WINDING).
RectList RegionFromPolygons(const std::vector<std::vector<std::pair<double, double>>>& polygons, int fillMode);
RECT RegionBox(const RectList& rects);
int RegionComplexity(const RectList& rects);
RectList RegionOffset(const RectList& rects, int dx, int dy);
HRGN MakeRegion(RectList rects);

// ---- fonts --------------------------------------------------------------------------------
struct FaceFile;  // a font file opened with FreeType (font.cpp)

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTA lf{};
    std::shared_ptr<FaceFile> face;  // resolved at creation through fontconfig
};

// A font realised at a pixel size: what text output and measuring need.
struct RealFont {
    std::shared_ptr<FaceFile> face;
    double em = 0;      // pixels per em
    double xScale = 1;  // lfWidth stretch
    int ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int aveWidth = 0, maxWidth = 0;
    double angle = 0;   // escapement in radians, counter-clockwise on the screen
    LOGFONTA lf{};
    UINT codePage = 1252;
    // Advance in pixels of a character (Unicode).
    int Advance(uint32_t ch) const;
    unsigned GlyphIndex(uint32_t ch) const;
    cairo_font_face_t* CairoFace() const;
    int underlinePos = 0, underlineThickness = 1, strikePos = 0;
};

// ---- bitmaps ------------------------------------------------------------------------------
struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    ~Bitmap() override;
    int width = 0, height = 0;
    int bpp = 32;                      // the depth callers see
    cairo_surface_t* surface = nullptr;  // RGB24 pixels, always present
    std::atomic<int> selectedIn{0};    // how many DCs hold it
    SIZE dimension{0, 0};
    // DIB sections: the caller's view of the pixels, kept in its own format.
    bool dibSection = false;
    std::vector<BYTE> dibInfo;  // BITMAPINFOHEADER and colour table
    BYTE* dibBits = nullptr;
    size_t dibSize = 0;
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                           (size_t)y * cairo_image_surface_get_stride(surface));
    }
    void SyncFromDib();  // caller's bits -> surface
    void SyncToDib();    // surface -> caller's bits
};
std::shared_ptr<Bitmap> NewBitmap(int width, int height, int bpp);

// ---- icons --------------------------------------------------------------------------------
struct Icon : Object {
    Icon() : Object(Kind::Icon) {}
    ICONINFO info{};
    std::shared_ptr<Bitmap> color, mask;
};

// ---- device contexts ----------------------------------------------------------------------
enum class DCType { Memory, Window, Screen, Info, EnhMeta, Meta };

struct Affine {  // x' = a*x + c*y + e; y' = b*x + d*y + f
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void Apply(double& x, double& y) const {
        double nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
    Affine Then(const Affine& o) const;  // this first, then o
    Affine Inverse() const;
    double Scale() const;  // mean length scale
};

struct DCState {
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Palette> palette;
    HGDIOBJ penHandle = nullptr, brushHandle = nullptr, fontHandle = nullptr, paletteHandle = nullptr;
    COLORREF bkColor = RGB(255, 255, 255), textColor = 0;
    COLORREF dcBrushColor = RGB(255, 255, 255), dcPenColor = 0;
    int bkMode = OPAQUE, rop2 = R2_COPYPEN, polyFill = ALTERNATE, stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT winOrg{0, 0}, vpOrg{0, 0};
    SIZE winExt{1, 1}, vpExt{1, 1};
    POINT cur{0, 0};
    POINT brushOrg{0, 0};
    int arcDirection = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    int charExtra = 0;
    XFORM world{1, 0, 0, 1, 0, 0};
    bool hasClip = false;
    RectList clip;  // device coordinates
    bool hasMeta = false;
    RectList meta;
};

struct EmfRecorder;  // emf_record.cpp
struct WmfRecorder;  // wmf.cpp

struct DC : Object {
    DC();
    ~DC() override;
    DCType type = DCType::Memory;
    DCState s;
    std::vector<DCState> saved;
    std::shared_ptr<Bitmap> bitmap;  // the pixels drawn on (null for metafile and information DCs)
    HGDIOBJ bitmapHandle = nullptr;
    POINT origin{0, 0};              // device (0, 0) in the surface
    RECT visible{0, 0, 0, 0};        // what may be drawn, in surface pixels
    RectList covered;                // within it, what other windows keep (clipped children and siblings)
    HWND window = nullptr;
    int pixelFormat = 0;             // OpenGL pixel format of a memory DC (a window keeps its own)
    Affine play;                     // metafile playback: reference device -> this device
    bool playing = false;
    std::unique_ptr<EmfRecorder> emf;
    std::unique_ptr<WmfRecorder> wmf;
    // Logical -> device (without the surface origin).
    Affine ToDevice() const;
    // Logical -> surface pixels.
    Affine ToSurface() const;
};

// The DC behind a handle (any type), locked for the holder's scope; empty for a bad handle.
Held<DC> GetDC(HDC dc);
// The DC behind a handle without its lock, for what never changes (its type).
std::shared_ptr<DC> FindDC(HDC dc);
// Device capabilities of our one display.
// The same screen the windowing module reports (GetSystemMetrics).
enum { kScreenWidth = 1280, kScreenHeight = 1024, kScreenDpi = 96 };
HDC ScreenDC();  // the shared screen device context
std::shared_ptr<Bitmap> ScreenSurface();
// The stock objects, made once.
HGDIOBJ Stock(int index);
std::shared_ptr<Bitmap> StockBitmap();  // the 1x1 monochrome bitmap of new memory DCs
HGDIOBJ StockBitmapHandle();
// Selects object into dc (no metafile recording); returns the previous handle.
HGDIOBJ SelectInto(DC& dc, HGDIOBJ object);
void ApplyMapMode(DCState& s, int mode);

// ---- pixels -------------------------------------------------------------------------------
inline uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF ToColor(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// A colour reference with palette bits resolved to RGB.
COLORREF Resolve(const DC& dc, COLORREF c);
uint32_t Rop2(int mode, uint32_t pen, uint32_t dst);
uint32_t Rop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);
// Monochrome bitmaps keep only black and white.
inline uint32_t ToMono(uint32_t p) {
    int l = ((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11;
    return l >= 12750 ? 0xFFFFFF : 0;
}

// Far-off coordinates: surface coordinates are held within +-kFarPixels, far beyond any
// surface, so that pixel arithmetic on them never overflows an int and cairo never sees them.
constexpr double kFarPixels = 1 << 28;
inline double HoldFar(double v) { return std::max(-kFarPixels, std::min(kFarPixels, v)); }  // NaN too
inline int FarPixel(double v) { return (int)std::lround(HoldFar(v)); }
// A logical value computed in doubles, rounded and held within the range of a LONG.
inline LONG ToLong(double v) { return (LONG)std::lround(std::max(-2147483648.0, std::min(2147483647.0, v))); }

// A coverage mask over a box of surface pixels: 0 nothing, 1 foreground, 2 background (the
// gaps of styled lines).
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> a;
    bool Empty() const { return w <= 0 || h <= 0; }
    void Set(int x, int y, uint8_t v) {
        int64_t mx = (int64_t)x - x0, my = (int64_t)y - y0;
        if (mx >= 0 && my >= 0 && mx < w && my < h) a[(size_t)my * w + mx] = v;
    }
    // Sets the pixels of the rectangle (any int coordinates) that lie inside the mask.
    void SetRect(int left, int top, int right, int bottom, uint8_t v) {
        int64_t l = std::max<int64_t>(left, x0), r = std::min<int64_t>(right, (int64_t)x0 + w);
        int64_t t = std::max<int64_t>(top, y0), b = std::min<int64_t>(bottom, (int64_t)y0 + h);
        for (int64_t y = t; y < b; ++y)
            for (int64_t x = l; x < r; ++x) a[(size_t)(y - y0) * w + (x - x0)] = v;
    }
};
// The first position from `from` below `end` whose byte in the row is set (`end` when none):
// a mask is mostly empty, so zero bytes are passed eight at a time.
inline int NextSet(const uint8_t* row, int from, int end) {
    int x = from;
    if (x < end && row[x]) return x;
    for (uint64_t word; x + 8 <= end; x += 8) {
        std::memcpy(&word, row + x, sizeof word);
        if (word) break;
    }
    while (x < end && !row[x]) ++x;
    return x;
}
// A mask of the box (surface pixels) clipped to what the DC may draw.
Mask MakeMask(const DC& dc, double left, double top, double right, double bottom);
// A cairo context drawing into an A8 surface over the mask (antialiasing off); the caller adds
// a path and fills or strokes it, then calls FinishCairo.
cairo_t* MaskCairo(Mask& m, cairo_surface_t** surface);
void FinishCairo(Mask& m, cairo_t* cr, cairo_surface_t* surface);
// Adds a closed polygon to the path of a mask's cairo context, cut to the mask's box with a
// margin of two pixels (the filled pixels inside the box are the same as for the whole polygon),
// so that shapes far larger than the surface never reach cairo whole.
void AddClippedPolygon(cairo_t* cr, const Mask& m, const std::vector<std::pair<double, double>>& polygon);

// What a mask is painted with.
enum class Fill { Pen, Brush, Text, Solid };
// Paints the mask onto the DC's pixels through the clip, with the DC's raster operation
// (text and solid paints use R2_COPYPEN).
void PaintMask(DC& dc, const Mask& m, Fill fill, COLORREF solid = 0);
// The brush colour at surface pixel (x, y); false where a hatched brush leaves the pixel
// alone (transparent background).
bool BrushPixel(const DC& dc, const Brush& brush, int x, int y, uint32_t* out);

// The clip of a DC in surface pixels: visible box, meta region and clip region together.
RectList SurfaceClip(const DC& dc);

// Lines in surface pixels with the DC's pen (cosmetic: our own line walker); the mask alone,
// or painted.
Mask StrokeMask(DC& dc, const std::vector<std::pair<double, double>>& pts, bool closed);
void StrokePolyline(DC& dc, const std::vector<std::pair<double, double>>& pts, bool closed);
// Fills polygons given in surface pixels with the DC's brush, leaving out the pixels of the
// given outlines.
void FillPolygons(DC& dc, const std::vector<std::vector<std::pair<double, double>>>& polys, int fillMode,
                  const std::vector<Mask>* exclude = nullptr);

// Holds the lock of the DC's bitmap (window and screen DCs share theirs) and makes sure a DIB
// section's caller bits are in the surface before a call reads or draws, and (for a call that
// draws) back in the caller's bits after it. The DC itself is locked by the caller.
struct Access {
    explicit Access(DC& dc, bool write = true);
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;
    DC& dc;
    bool write;
    std::shared_ptr<Bitmap> bitmap;  // the one locked
};

// ---- DIB conversion -----------------------------------------------------------------------
// The format itself is read in common/dib.h; the API files name these through this module.
using winport::BoundCompressedSize;
using winport::DibColorTable;
using winport::DibFormat;
using winport::kDibLengthUnknown;
using winport::FileDibTooLarge;
using winport::DibImageSize;
using winport::DibToSurface;
using winport::ParseDib;
using winport::SurfaceToDib;
using winport::SurfaceToRle8Dib;
// A copy of the DC's logical palette entries, taken under the palette's lock, for DIB_PAL_COLORS
// colour tables; it reads as null without a DC. Keep it for the call that reads the entries.
class PaletteCopy {
public:
    explicit PaletteCopy(const DC* dc);
    operator const std::vector<PALETTEENTRY>*() const { return has_ ? &entries_ : nullptr; }

private:
    bool has_ = false;
    std::vector<PALETTEENTRY> entries_;
};
inline PaletteCopy PaletteOf(const DC* dc) { return PaletteCopy(dc); }

// ---- fonts --------------------------------------------------------------------------------
std::shared_ptr<FaceFile> ResolveFace(const LOGFONTA& lf);
// The calling thread's own cairo face over a face file (made at its first use by the thread).
cairo_font_face_t* ThreadCairo(const FaceFile& face);
RealFont Realize(const DC& dc);
// Single-byte text of the font's charset to Unicode.
std::u32string ToUnicode(const RealFont& f, const char* text, int count);
// Draws Unicode text at a reference point (logical coordinates), following the DC's text
// attributes; dx gives advances in logical units (or null).
BOOL DrawString(DC& dc, int x, int y, UINT options, const RECT* rect, const std::u32string& text, const INT* dx);

// ---- metafile recording hooks ---------------------------------------------------------------
// Each drawing function calls these first; when the DC records a metafile they record the call
// and the function returns without drawing.
bool Recording(const DC& dc);

// ---- window surfaces ----------------------------------------------------------------------
// The surface that keeps a top-level window's pixels, where the window lies in it, and the
// clip of its ancestors' client areas there. Asks the windowing module: call it without our
// lock held.
bool WindowArea(HWND window, bool whole, std::shared_ptr<Bitmap>* surface, RECT* area, RECT* clip);

// ---- OpenGL output (opengl/wgl.cpp) -------------------------------------------------------
// Puts what the OpenGL context current on this thread drew so far into the surface, when the
// context draws there with a single-buffered format: called with the lock held before GDI reads
// or draws the surface, so that both kinds of drawing show in the order they were made.
void FlushOpenGL(Bitmap& surface);

}  // namespace gdi32
}  // namespace winport
