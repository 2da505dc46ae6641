// The mouse cursor: cursors from RT_GROUP_CURSOR resources and the standard IDC_ cursors, the
// process's current cursor (SetCursor), its position, show count and confining rectangle
// (ClipCursor), and WM_SETCURSOR, through which the window under the mouse chooses the cursor.
// With a display the presenter shows the current cursor over the windows and confines the
// pointer.
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <wingdi.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace winport {
namespace user32 {

namespace {

#pragma pack(push, 2)
// An entry of a cursor group: the image's width and height (twice the cursor's: colour and
// mask), planes, bits per pixel, the size of its RT_CURSOR resource and that resource's number.
struct CursorGroupEntry {
    WORD width, height;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(CursorGroupEntry) == 14, "cursor group entries are 14 bytes");

std::mutex cursorLock;
POINT cursorPos{0, 0};
HCURSOR currentCursor = nullptr;
int cursorCount = 0;
bool clipped = false;
RECT clip{};  // where ClipCursor keeps the cursor, while `clipped`

// The point held inside the clip rectangle, when there is one.
POINT Clipped(POINT p) {
    if (!clipped) return p;
    p.x = std::min(std::max(p.x, clip.left), clip.right - 1);
    p.y = std::min(std::max(p.y, clip.top), clip.bottom - 1);
    return p;
}

std::mutex standardLock;
std::map<WORD, HCURSOR>& StandardCursors() {
    static std::map<WORD, HCURSOR> made;
    return made;
}

// The cursor of an RT_CURSOR resource: the hot spot as two words, then the image.
HCURSOR CursorFromGroup(HINSTANCE module, const BYTE* data, size_t size, int width) {
    if (size < 6) return nullptr;
    WORD type, count;
    std::memcpy(&type, data + 2, 2);
    std::memcpy(&count, data + 4, 2);
    if (type != 2 || count == 0 || 6 + static_cast<size_t>(count) * sizeof(CursorGroupEntry) > size) return nullptr;
    std::vector<CursorGroupEntry> entries(count);
    std::memcpy(entries.data(), data + 6, count * sizeof(CursorGroupEntry));
    size_t best = 0;
    for (size_t i = 1; i < entries.size(); ++i) {
        int distance = std::abs(entries[i].width - width), bestDistance = std::abs(entries[best].width - width);
        if (distance < bestDistance || (distance == bestDistance && entries[i].bitCount > entries[best].bitCount)) best = i;
    }
    const BYTE* image;
    DWORD bytes;
    if (!FindResourceData(module, RT_CURSOR, MAKEINTRESOURCEA(entries[best].id), &image, &bytes) || bytes < 4) return nullptr;
    WORD x, y;
    std::memcpy(&x, image, 2);
    std::memcpy(&y, image + 2, 2);
    return IconFromImage(image + 4, bytes - 4, false, POINT{x, y});
}

// The standard cursors as shapes on a 32 x 32 field: black strokes with a white edge around
// them (so that they show on dark and light alike), the arrow white with a black edge.
class CursorShape {
public:
    void Black(int x, int y) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) cells_[y][x] = 'B';
    }
    // A line of black pixels from one point to another, in steps of one pixel (horizontal,
    // vertical or diagonal).
    void Line(POINT a, POINT b) {
        int dx = (b.x > a.x) - (b.x < a.x), dy = (b.y > a.y) - (b.y < a.y);
        for (POINT p = a;; p.x += dx, p.y += dy) {
            Black(p.x, p.y);
            if (p.x == b.x && p.y == b.y) break;
        }
    }
    // A filled arrow head with its tip at `tip`, pointing away along (dx, dy): a triangle
    // `depth` pixels deep, straight (widening one pixel each side a step) or, pointing along a
    // diagonal, a right-angled corner.
    void Head(POINT tip, int dx, int dy, int depth) {
        for (int i = 0; i < depth; ++i)
            for (int j = 0; j < depth; ++j) {
                if (dx && dy) {
                    if (i + j < depth) Black(tip.x - dx * i, tip.y - dy * j);
                } else if (j <= i) {
                    for (int side : {-1, 1}) Black(tip.x - dx * i + dy * j * side, tip.y - dy * i + dx * j * side);
                }
            }
    }
    // A line with a head at both ends.
    void DoubleArrow(POINT a, POINT b, int depth = 6) {
        Line(a, b);
        int dx = (b.x > a.x) - (b.x < a.x), dy = (b.y > a.y) - (b.y < a.y);
        Head(b, dx, dy, depth);
        Head(a, -dx, -dy, depth);
    }
    // Rows of pixels: 'B' black, 'W' white, anything else left to the screen.
    void Rows(int x, int y, std::initializer_list<const char*> rows) {
        for (const char* row : rows) {
            for (int i = 0; row[i]; ++i)
                if (row[i] == 'B' || row[i] == 'W') cells_[y][x + i] = row[i];
            ++y;
        }
    }
    // The white edge: every pixel next to a black one that is not itself coloured.
    void Edge() {
        auto copy = cells_;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (copy[y][x] != '.') continue;
                for (int v = -1; v <= 1; ++v)
                    for (int u = -1; u <= 1; ++u) {
                        int nx = x + u, ny = y + v;
                        if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && copy[ny][nx] == 'B') cells_[y][x] = 'W';
                    }
            }
    }
    // The cursor with its hot spot: a monochrome image of twice the height, the AND mask (1
    // keeps the screen) above the colour (1 white).
    HCURSOR Make(POINT hot) const {
        std::vector<BYTE> bits(kSize * 4 * 2, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
                size_t at = static_cast<size_t>(y * 4 + x / 8);
                if (cells_[y][x] == '.') bits[at] |= bit;
                if (cells_[y][x] == 'W') bits[kSize * 4 + at] |= bit;
            }
        HBITMAP both = CreateBitmap(kSize, kSize * 2, 1, 1, bits.data());
        if (!both) return nullptr;
        ICONINFO ii{FALSE, static_cast<DWORD>(hot.x), static_cast<DWORD>(hot.y), both, nullptr};
        HCURSOR cursor = CreateIconIndirect(&ii);
        DeleteObject(both);
        return cursor;
    }
    CursorShape() {
        for (auto& row : cells_) row.fill('.');
    }

private:
    static constexpr int kSize = 32;
    std::array<std::array<char, kSize>, kSize> cells_;
};

// One of the standard cursors: the arrow (also standing for the up arrow, the arrow with an
// hourglass and the arrow with a question mark) with its tip as the hot spot; the I-beam, the
// hourglass, the cross, the four-way arrow, the four sizing arrows, the slashed circle and the
// hand around a hot spot in the middle.
HCURSOR MakeStandard(WORD id) {
    CursorShape shape;
    const POINT middle{16, 16};
    switch (id) {
    case 32513:  // IDC_IBEAM
        shape.Rows(12, 8, {"BBB.BBB", "...B...", "...B...", "...B...", "...B...", "...B...", "...B...", "...B...",
                           "...B...", "...B...", "...B...", "...B...", "...B...", "...B...", "...B...", "BBB.BBB"});
        break;
    case 32514:  // IDC_WAIT
        shape.Rows(9, 5, {"BBBBBBBBBBBBBBB", "BWWWWWWWWWWWWWB", "BBBBBBBBBBBBBBB", ".BWWWWWWWWWWWB.", ".BWBWBWBWBWBWB.",
                          "..BWBWBWBWBWB..", "...BWBWBWBWB...", "....BWBWBWB....", ".....BWBWB.....", "......BWB......",
                          "......BWB......", ".....BWWWB.....", "....BWWBWWB....", "...BWWWWWWWB...", "..BWWWWBWWWWB..",
                          ".BWWWBWBWBWWWB.", ".BWBWBWBWBWBWB.", "BBBBBBBBBBBBBBB", "BWWWWWWWWWWWWWB", "BBBBBBBBBBBBBBB"});
        break;
    case 32515:  // IDC_CROSS
        shape.Line({16, 6}, {16, 26});
        shape.Line({6, 16}, {26, 16});
        break;
    case 32646:  // IDC_SIZEALL
        shape.DoubleArrow({4, 16}, {28, 16}, 4);
        shape.DoubleArrow({16, 4}, {16, 28}, 4);
        break;
    case 32644: shape.DoubleArrow({6, 16}, {26, 16}); break;   // IDC_SIZEWE
    case 32645: shape.DoubleArrow({16, 6}, {16, 26}); break;   // IDC_SIZENS
    case 32642: shape.DoubleArrow({8, 8}, {24, 24}); break;    // IDC_SIZENWSE
    case 32643: shape.DoubleArrow({24, 8}, {8, 24}); break;    // IDC_SIZENESW
    case 32648:  // IDC_NO: a ring two pixels thick with a slash across it
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                int d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                if (d2 >= 72 && d2 <= 110) shape.Black(x, y);
            }
        shape.Line({9, 9}, {23, 23});
        shape.Line({10, 9}, {23, 22});
        break;
    case 32649:  // IDC_HAND: a pointing finger over a fist
        shape.Rows(10, 6, {"...BB", "..BWWB", "..BWWB", "..BWWB", "..BWWBBB", "..BWWBWWBBB", "BBBWWBWWBWWBB",
                           "BWBWWWWWWWWWB", "BWBWWWWWWWWWB", "BWWWWWWWWWWWB", ".BWWWWWWWWWWB", ".BWWWWWWWWWB",
                           "..BWWWWWWWWB", "..BWWWWWWWB", "...BBBBBBB"});
        break;
    default:
        shape.Rows(0, 0, {"B", "BB", "BWB", "BWWB", "BWWWB", "BWWWWB", "BWWWWWB", "BWWWWWWB", "BWWWWWWWB", "BWWWWWWWWB",
                          "BWWWWWWWWWB", "BWWWWWWBBBBB", "BWWWBWWB", "BWWBBWWB", "BWB..BWWB", "BB...BWWB",
                          "B.....BWWB", "......BWWB", ".......BB"});
        return shape.Make(POINT{0, 0});
    }
    shape.Edge();
    return shape.Make(middle);
}

HCURSOR StandardCursor(WORD id) {
    std::lock_guard<std::mutex> guard(standardLock);
    auto& made = StandardCursors();
    auto it = made.find(id);
    if (it != made.end()) return it->second;
    HCURSOR cursor = MakeStandard(id);
    made[id] = cursor;
    return cursor;
}

}  // namespace

WORD StandardCursorId(HCURSOR cursor) {
    if (!cursor) return 0;
    std::lock_guard<std::mutex> guard(standardLock);
    for (const auto& entry : StandardCursors())
        if (entry.second == cursor) return entry.first;
    return 0;
}

void AskCursor(HWND window, int hitTest, UINT mouseMessage) {
    if (!window || GetCapture()) return;
    Send(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(static_cast<WORD>(hitTest), mouseMessage));
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance) {
        static const WORD known[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644,
                                     32645, 32646, 32648, 32649, 32650, 32651};
        WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        if (IS_INTRESOURCE(name) && std::find(std::begin(known), std::end(known), id) != std::end(known))
            return StandardCursor(id);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const BYTE* data;
    DWORD size;
    if (!FindResourceData(instance, RT_GROUP_CURSOR, name, &data, &size)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HCURSOR cursor = CursorFromGroup(instance, data, size, GetSystemMetrics(SM_CXCURSOR));
    if (!cursor) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return cursor;
}

WINPORT_API BOOL DestroyCursor(HCURSOR cursor) {
    if (StandardCursorId(cursor)) return TRUE;
    return DestroyIcon(cursor);
}

WINPORT_API HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous;
    {
        std::lock_guard<std::mutex> guard(cursorLock);
        previous = currentCursor;
        currentCursor = cursor;
    }
    if (cursor != previous) winport::x11::CursorChanged(cursor);
    return previous;
}

WINPORT_API HCURSOR GetCursor(void) {
    std::lock_guard<std::mutex> guard(cursorLock);
    return currentCursor;
}

WINPORT_API BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    std::lock_guard<std::mutex> guard(cursorLock);
    *point = cursorPos;
    return TRUE;
}

WINPORT_API BOOL SetCursorPos(int x, int y) {
    std::lock_guard<std::mutex> guard(cursorLock);
    cursorPos = Clipped(POINT{x, y});
    return TRUE;
}

WINPORT_API BOOL ClipCursor(const RECT* rect) {
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT kept{};
    if (rect) {
        RECT ordered{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                     std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
        // A rectangle outside the screen, or empty, keeps the cursor on the nearest screen pixel.
        if (!IntersectRect(&kept, &ordered, &screen)) {
            POINT nearest{std::min(std::max(ordered.left, screen.left), screen.right - 1),
                          std::min(std::max(ordered.top, screen.top), screen.bottom - 1)};
            kept = RECT{nearest.x, nearest.y, nearest.x + 1, nearest.y + 1};
        }
    }
    {
        std::lock_guard<std::mutex> guard(cursorLock);
        clipped = rect != nullptr;
        clip = kept;
        cursorPos = Clipped(cursorPos);
    }
    winport::x11::ConfinePointer(rect ? &kept : nullptr);
    return TRUE;
}

WINPORT_API BOOL GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    std::lock_guard<std::mutex> guard(cursorLock);
    *rect = clipped ? clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
}

WINPORT_API int ShowCursor(BOOL show) {
    std::lock_guard<std::mutex> guard(cursorLock);
    cursorCount += show ? 1 : -1;
    return cursorCount;
}
