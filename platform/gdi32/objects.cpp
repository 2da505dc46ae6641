// The table of drawing objects behind every handle, the stock objects, and the calls that work
// on any object: SelectObject, DeleteObject, GetObject, GetObjectType, GetCurrentObject.
// A handle is a table slot and a generation: a stale or foreign handle finds nothing. The locks of
// the objects themselves (ObjectLock, Held, HoldAll) live here too.
#include "gdi32/gdi32_internal.h"
#include "gdi32/metafile.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace winport {
namespace gdi32 {

namespace {

// Maps handles to reference-counted objects and swaps those objects in and out of device contexts.
// Register fills a table slot and packs its number and generation into the handle; Lookup checks
// both and returns a shared_ptr, so an object outlives its slot while a DC or a running call still
// uses it. One mutex guards the table for short moments, while each object has its own re-entrant
// lock for its contents. SelectObject changes a DC through SelectInto and then records the change
// if the DC is a metafile. Stock objects are built together on first use and survive DeleteObject.
struct Slot {
    std::shared_ptr<Object> object;
    // Raised each time the slot is emptied, so that handles to the former object stop matching. It
    // is never 0.
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    // Indices of emptied slots; Register takes the last one before it grows the table.
    std::vector<uint32_t> free;
};

Table& TheTable() {
    static Table* table = new Table;  // lives until exit: objects may be released late
    return *table;
}

// Bits 0 to 19 of a handle hold the slot index plus one, bits 20 to 43 the generation, and the tag
// starts at bit 44, which needs a 64-bit uintptr_t. The first slot in generation 1 gives
// 0x6D00000100001.
const uintptr_t kIndexBits = 20;
const uintptr_t kTag = uintptr_t(0x6D) << 44;  // keeps our handles away from small integers

}  // namespace

namespace {
thread_local int locksHeld = 0;  // objects whose lock this thread holds

// The table's own lock: held only to find, add or drop a slot, never while calling out.
std::mutex& TableLock() {
    // Never freed, like the table, so that objects released during exit can still lock it.
    static std::mutex* m = new std::mutex;
    return *m;
}
}  // namespace

// Re-entrant: a nested call by the owner only raises depth_, so mutex_ is taken once and locksHeld
// counts the object once. Each lock needs its own unlock.
void ObjectLock::lock() {
    if (HeldHere()) {
        ++depth_;
        return;
    }
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
    ++locksHeld;
}

void ObjectLock::unlock() {
    assert(HeldHere());
    if (--depth_ > 0) return;
    // The owner is cleared while mutex_ is still held; done afterwards, it could wipe out the id
    // that the next owner has just stored.
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    --locksHeld;
    mutex_.unlock();
}

bool GdiLockHeld() { return locksHeld > 0; }

// Locks several objects in address order, so that two threads naming the same objects in opposite
// order cannot deadlock. Nulls are skipped and an object named twice is locked once. std::less is
// used because a plain < gives no guaranteed order for unrelated pointers.
HoldAll::HoldAll(std::initializer_list<const Object*> objects) {
    for (const Object* o : objects)
        if (o && std::find(held_, held_ + count_, o) == held_ + count_) held_[count_++] = o;
    std::sort(held_, held_ + count_, std::less<const Object*>());
    for (int i = 0; i < count_; ++i) held_[i]->lock.lock();
}

HoldAll::~HoldAll() {
    for (int i = count_; i-- > 0;) held_[i]->lock.unlock();
}

HGDIOBJ Register(std::shared_ptr<Object> object) {
    std::lock_guard<std::mutex> hold(TableLock());
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        // The index plus one has to fit in 20 bits: with at most 1048575 slots the largest number
        // stored is 0xFFFFF.
        if (t.slots.size() >= (1u << kIndexBits) - 1) return nullptr;
        index = (uint32_t)t.slots.size();
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = std::move(object);
    uintptr_t value = kTag | (uintptr_t(s.generation) << kIndexBits) | (index + 1);
    HGDIOBJ h = reinterpret_cast<HGDIOBJ>(value);
    // The object learns its own handle before the table lock is released, so no other thread can
    // look it up without one.
    s.object->handle = h;
    return h;
}

// Returns null for a wrong tag, a zero or too large index, an empty slot or an old generation. If
// a slot was emptied and refilled, a handle from generation 1 fails against generation 2 even
// though the index is right.
std::shared_ptr<Object> Lookup(HGDIOBJ handle) {
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if ((v & (uintptr_t(0xFFF) << 44)) != kTag) return nullptr;
    uint32_t index = (uint32_t)(v & ((1u << kIndexBits) - 1));
    uint32_t generation = (uint32_t)((v >> kIndexBits) & 0xFFFFFF);
    if (index == 0) return nullptr;
    std::lock_guard<std::mutex> hold(TableLock());
    Table& t = TheTable();
    if (index - 1 >= t.slots.size()) return nullptr;
    Slot& s = t.slots[index - 1];
    if (!s.object || s.generation != generation) return nullptr;
    return s.object;
}

void Unregister(HGDIOBJ handle) {
    // Lookup takes the table lock itself, and std::mutex is not recursive, so this has to come
    // before the lock below. Being declared first, `o` is also destroyed last.
    std::shared_ptr<Object> o = Lookup(handle);
    if (!o) return;
    std::lock_guard<std::mutex> hold(TableLock());
    uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    uint32_t index = (uint32_t)(v & ((1u << kIndexBits) - 1)) - 1;
    Slot& s = TheTable().slots[index];
    if (s.object != o) return;  // another thread dropped it first
    s.object.reset();  // the object itself goes when `o` does, outside the table's lock
    // Kept to the 24 bits that a handle can carry; after 0xFFFFFF it goes on with 1.
    s.generation = (s.generation + 1) & 0xFFFFFF;
    if (s.generation == 0) s.generation = 1;
    TheTable().free.push_back(index);
}

Held<DC> GetDC(HDC dc) { return Held<DC>(LookupAs<DC>(dc, Kind::DC)); }
// The same lookup without Held: the DC stays alive but is not locked.
std::shared_ptr<DC> FindDC(HDC dc) { return LookupAs<DC>(dc, Kind::DC); }

namespace {

HGDIOBJ MakeStock(std::shared_ptr<Object> o) {
    // Set before registration, so the object is never reachable by handle without its stock mark.
    o->stock = true;
    return Register(std::move(o));
}

HGDIOBJ StockPen(UINT style, COLORREF color) {
    auto p = std::make_shared<Pen>();
    p->style = style;
    p->width = 0;
    p->color = color;
    return MakeStock(p);
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
    auto b = std::make_shared<Brush>();
    b->style = style;
    b->color = color;
    return MakeStock(b);
}

HGDIOBJ StockFont(int height, int weight, BYTE pitch, const char* face) {
    auto f = std::make_shared<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfCharSet = ANSI_CHARSET;
    f->lf.lfPitchAndFamily = pitch;
    strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    // Comes last because the face is chosen from the LOGFONT filled in above.
    f->face = ResolveFace(f->lf);
    return MakeStock(f);
}

// Handles indexed by the GetStockObject constants; a number that no constant uses stays null. The
// stock bitmap has no such constant and is kept apart, also as a typed pointer.
struct Stocks {
    HGDIOBJ objects[DC_PEN + 1] = {};
    HGDIOBJ bitmap = nullptr;
    std::shared_ptr<Bitmap> bitmapObject;
};

Stocks& TheStocks() {
    // Runs once, and other threads wait for it. Nothing called in here may ask for a stock object,
    // because that would re-enter this unfinished initialisation.
    static Stocks* s = [] {
        auto* st = new Stocks;
        st->objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
        st->objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
        st->objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
        st->objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
        st->objects[BLACK_BRUSH] = StockBrush(BS_SOLID, 0);
        st->objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
        st->objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
        st->objects[BLACK_PEN] = StockPen(PS_SOLID, 0);
        st->objects[NULL_PEN] = StockPen(PS_NULL, 0);
        st->objects[OEM_FIXED_FONT] = StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
        st->objects[ANSI_FIXED_FONT] = StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
        st->objects[ANSI_VAR_FONT] = StockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        st->objects[SYSTEM_FONT] = StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        st->objects[DEVICE_DEFAULT_FONT] = StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        st->objects[SYSTEM_FIXED_FONT] = StockFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
        // The only negative height here: in a LOGFONT it asks for a character height of 11, not a
        // cell height.
        st->objects[DEFAULT_GUI_FONT] = StockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
        auto pal = std::make_shared<Palette>();
        static const BYTE basic[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (auto& c : basic) pal->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        st->objects[DEFAULT_PALETTE] = MakeStock(pal);
        st->objects[DC_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
        st->objects[DC_PEN] = StockPen(PS_SOLID, 0);
        st->bitmapObject = NewBitmap(1, 1, 1);
        st->bitmapObject->stock = true;
        st->bitmap = Register(st->bitmapObject);
        return st;
    }();
    return *s;
}

}  // namespace

HGDIOBJ Stock(int index) {
    if (index < 0 || index > DC_PEN) return nullptr;
    return TheStocks().objects[index];
}
std::shared_ptr<Bitmap> StockBitmap() { return TheStocks().bitmapObject; }
HGDIOBJ StockBitmapHandle() { return TheStocks().bitmap; }

// Stores the object and its handle side by side and returns the previous handle, or null if
// nothing was selected. The shared_ptr lets a DC go on drawing with a pen whose handle has since
// been deleted. It does not lock dc, so the caller must hold it. Palettes end in the default case;
// SelectPalette handles them.
HGDIOBJ SelectInto(DC& dc, HGDIOBJ object) {
    std::shared_ptr<Object> o = Lookup(object);
    if (!o) return nullptr;
    DCState& s = dc.s;
    HGDIOBJ old = nullptr;
    switch (o->kind) {
    case Kind::Pen:
        old = s.penHandle;
        s.pen = std::static_pointer_cast<Pen>(o);
        s.penHandle = object;
        return old;
    case Kind::Brush:
        old = s.brushHandle;
        s.brush = std::static_pointer_cast<Brush>(o);
        s.brushHandle = object;
        return old;
    case Kind::Font:
        old = s.fontHandle;
        s.font = std::static_pointer_cast<Font>(o);
        s.fontHandle = object;
        return old;
    case Kind::Bitmap: {
        if (dc.type != DCType::Memory) return nullptr;
        auto b = std::static_pointer_cast<Bitmap>(o);
        // A bitmap lives in one memory DC at a time (the stock bitmap in any number): taken by
        // one step, so that two threads never both select it.
        if (b != dc.bitmap) {
            int free = 0;
            if (b->stock) b->selectedIn++;
            else if (!b->selectedIn.compare_exchange_strong(free, 1)) return nullptr;
            // The old bitmap is given up only once the new one is claimed, so a refusal leaves the
            // DC unchanged. Selecting the current bitmap again skips the counting altogether.
            if (dc.bitmap) dc.bitmap->selectedIn--;
        }
        old = dc.bitmapHandle;
        dc.bitmap = b;
        dc.bitmapHandle = object;
        dc.visible = RECT{0, 0, b->width, b->height};
        return old;
    }
    case Kind::Region: {
        auto r = std::static_pointer_cast<Region>(o);
        RectList dev;
        {
            // The region is locked just for the copy; the DC keeps its own rectangles, so later
            // changes to the region do not reach it.
            Held<Region> hold(r);
            dev = r->rects;
        }
        dc.s.hasClip = true;
        dc.s.clip = dev;
        // For a region the result is a complexity code cast to a handle, not the previous object.
        return reinterpret_cast<HGDIOBJ>((uintptr_t)RegionComplexity(dev));
    }
    default:
        return nullptr;
    }
}

}  // namespace gdi32
}  // namespace winport

using namespace winport::gdi32;

HGDIOBJ GetStockObject(int index) {
    return Stock(index);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    auto dc = GetDC(hdc);
    if (!dc) return nullptr;
    std::shared_ptr<Object> o = Lookup(object);
    if (!o) return nullptr;
    if (o->kind == Kind::Region) return reinterpret_cast<HGDIOBJ>((uintptr_t)SelectClipRgn(hdc, (HRGN)object));
    if (dc->emf || dc->wmf) {
        HGDIOBJ old = SelectInto(*dc, object);
        // Recorded only after the selection worked, so a refused object leaves no record.
        if (old) RecordSelect(*dc, object, o);
        return old;
    }
    return SelectInto(*dc, object);
}

// Stock objects report success but stay in the table. DCs and metafiles are refused, since they
// have delete calls of their own.
BOOL DeleteObject(HGDIOBJ object) {
    std::shared_ptr<Object> o = Lookup(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    switch (o->kind) {
    case Kind::Pen: case Kind::Brush: case Kind::Font: case Kind::Region: case Kind::Palette:
        break;
    case Kind::Bitmap:
        // A bitmap still selected into a DC cannot be deleted.
        if (std::static_pointer_cast<Bitmap>(o)->selectedIn > 0) return FALSE;
        break;
    default:
        return FALSE;
    }
    // RecordDelete gets nothing but the handle, so it runs while the handle can still be looked
    // up.
    RecordDelete(object);
    Unregister(object);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    std::shared_ptr<Object> o = Lookup(object);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::EnhMetaFile: return OBJ_ENHMETAFILE;
    case Kind::MetaFile: return OBJ_METAFILE;
    case Kind::DC: {
        auto dc = std::static_pointer_cast<DC>(o);
        if (dc->type == DCType::Memory) return OBJ_MEMDC;
        if (dc->type == DCType::EnhMeta) return OBJ_ENHMETADC;
        if (dc->type == DCType::Meta) return OBJ_METADC;
        return OBJ_DC;
    }
    default:
        return 0;
    }
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    std::shared_ptr<Object> o = Lookup(object);
    if (!o) return 0;
    // Without a buffer it returns the full size; otherwise it cuts the copy to size and returns
    // the bytes written. A 16-byte LOGPEN asked for with size 10 gives its first 10 bytes.
    auto give = [&](const void* data, int n) {
        if (!buffer) return n;
        if (size <= 0) return 0;
        n = std::min(n, size);
        memcpy(buffer, data, n);
        return n;
    };
    switch (o->kind) {
    case Kind::Pen: {
        auto p = std::static_pointer_cast<Pen>(o);
        LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
        return give(&lp, sizeof lp);
    }
    case Kind::Brush: {
        auto b = std::static_pointer_cast<Brush>(o);
        LOGBRUSH lb{b->style, b->color, (ULONG_PTR)b->hatch};
        return give(&lb, sizeof lb);
    }
    case Kind::Font: {
        auto f = std::static_pointer_cast<Font>(o);
        return give(&f->lf, sizeof f->lf);
    }
    case Kind::Palette: {
        auto p = std::static_pointer_cast<Palette>(o);
        Held<Palette> hold(p);
        // For a palette only the number of entries is returned, as one WORD; GetPaletteEntries
        // gives the colours.
        WORD n = (WORD)p->entries.size();
        return give(&n, sizeof n);
    }
    case Kind::Bitmap: {
        auto b = std::static_pointer_cast<Bitmap>(o);
        BITMAP bm{};
        bm.bmWidth = b->width;
        bm.bmHeight = b->height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = (WORD)b->bpp;
        // Rows are padded to 16 bits here but to 32 bits for a DIB section below: 10 pixels at 24
        // bits are 240 bits, which makes 30 bytes here and 32 there.
        bm.bmWidthBytes = ((b->width * b->bpp + 15) / 16) * 2;
        if (b->dibSection) {
            bm.bmWidthBytes = (LONG)(((b->width * b->bpp + 31) / 32) * 4);
            bm.bmBits = b->dibBits;
            // The longer structure is given only if the buffer holds all of it. A smaller one gets
            // the BITMAP, and so does a size query with a null buffer.
            if (buffer && size >= (int)sizeof(DIBSECTION)) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                memcpy(&ds.dsBmih, b->dibInfo.data(), sizeof(BITMAPINFOHEADER));
                return give(&ds, sizeof ds);
            }
        }
        return give(&bm, sizeof bm);
    }
    default:
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    auto dc = GetDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->s.penHandle;
    case OBJ_BRUSH: return dc->s.brushHandle;
    case OBJ_FONT: return dc->s.fontHandle;
    case OBJ_PAL: return dc->s.paletteHandle;
    case OBJ_BITMAP: return dc->bitmapHandle;
    default: return nullptr;
    }
}
