// The mouse cursor: cursors from RT_GROUP_CURSOR resources and the standard IDC_ cursors, the
// process's current cursor (SetCursor), its position and show count, and WM_SETCURSOR, through
// which the window under the mouse chooses the cursor. With a display the presenter shows the
// current cursor over the windows.
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <wingdi.h>

#include <algorithm>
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

// One of the standard cursors, drawn in black and white on a transparent 32 x 32 field: an
// arrow with its tip as the hot spot for the pointing cursors, a cross around a hot spot in the
// middle for the others.
HCURSOR MakeStandard(WORD id) {
    const int size = 32;
    bool arrow = id == 32512 || id == 32516 || id == 32650 || id == 32651;  // arrow, up arrow, app starting, help
    // 1-bit rows of 4 bytes: the mask (1 keeps the screen) and the colour (1 white).
    std::vector<BYTE> mask(size * 4, 0xFF), colour(size * 4, 0x00);
    auto set = [&](int x, int y, bool white) {
        mask[static_cast<size_t>(y * 4 + x / 8)] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        if (white) colour[static_cast<size_t>(y * 4 + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
    };
    if (arrow) {
        for (int y = 0; y < 17; ++y) {
            int edge = y * 2 / 3;
            for (int x = 0; x <= edge; ++x) set(x, y, x > 0 && x < edge && y < 16);
        }
    } else {
        for (int k = 6; k <= 26; ++k) {
            set(k, 16, false);
            set(16, k, false);
        }
    }
    // A monochrome cursor is one bitmap of twice the height: the mask above the colour.
    std::vector<BYTE> bits(mask);
    bits.insert(bits.end(), colour.begin(), colour.end());
    HBITMAP both = CreateBitmap(size, size * 2, 1, 1, bits.data());
    if (!both) return nullptr;
    POINT hot = arrow ? POINT{0, 0} : POINT{16, 16};
    ICONINFO ii{FALSE, static_cast<DWORD>(hot.x), static_cast<DWORD>(hot.y), both, nullptr};
    HCURSOR cursor = CreateIconIndirect(&ii);
    DeleteObject(both);
    return cursor;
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
    cursorPos = {x, y};
    return TRUE;
}

WINPORT_API int ShowCursor(BOOL show) {
    std::lock_guard<std::mutex> guard(cursorLock);
    cursorCount += show ? 1 : -1;
    return cursorCount;
}
