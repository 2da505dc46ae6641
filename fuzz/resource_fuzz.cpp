// Compiled resources of every type the layer loads, registered for this program as a module's own
// and loaded through the layer's functions: the first byte picks the type (dialog, menu, string
// table, icon, cursor, bitmap, version information, accelerator table), the rest is the resource.
// Icons and cursors are a group directory and one image: two bytes give the group's length, the
// image follows it and stands for every image the group names. What loads is used: a dialog's
// controls are walked, a menu's items read, an icon drawn, a bitmap selected and copied, version
// values queried, an accelerator table copied out.
#include <windows.h>
#include <winport_user.h>
#include <winver.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum Kind { kDialog, kMenu, kStrings, kIcon, kCursor, kBitmap, kVersion, kAccelerators, kKinds };

const WORD kType[kKinds] = {5, 4, 6, 14, 12, 2, 16, 9};  // RT_DIALOG ... RT_ACCELERATOR
const WORD kImageType[kKinds] = {0, 0, 0, 3, 1, 0, 0, 0};  // RT_ICON, RT_CURSOR

HMODULE Self() { return GetModuleHandleA(nullptr); }

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void UseDialog() {
    HWND dialog = CreateDialogParamA(Self(), MAKEINTRESOURCEA(1), nullptr, Quiet, 0);
    if (!dialog) return;
    char text[256];
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        GetWindowTextA(child, text, sizeof text);
        GetClassNameA(child, text, sizeof text);
        GetDlgCtrlID(child);
    }
    GetNextDlgTabItem(dialog, nullptr, FALSE);
    DestroyWindow(dialog);
}

void WalkMenu(HMENU menu, int depth) {
    if (depth > 8) return;
    int n = GetMenuItemCount(menu);
    char text[256];
    for (int i = 0; i < n && i < 256; ++i) {
        GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) WalkMenu(sub, depth + 1);
    }
}

void UseMenu() {
    HMENU menu = LoadMenuA(Self(), MAKEINTRESOURCEA(1));
    if (!menu) return;
    WalkMenu(menu, 0);
    DestroyMenu(menu);
}

void UseStrings() {
    char text[300];
    for (UINT id = 0; id < 16; ++id) {
        LoadStringA(Self(), id, text, sizeof text);
        LoadStringA(Self(), id, text, 2);
    }
}

// Draws the icon or cursor into a small memory DC and reads its parts.
void Draw(HICON icon) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 48, 48);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, bm);
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

void UseIcon() {
    if (HICON icon = LoadIconA(Self(), MAKEINTRESOURCEA(1))) {
        Draw(icon);
        DestroyIcon(icon);
    }
    for (int size : {16, 32}) {
        HANDLE image = LoadImageA(Self(), MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0);
        if (!image) continue;
        Draw(static_cast<HICON>(image));
        DestroyIcon(static_cast<HICON>(image));
    }
}

void UseCursor() {
    if (HCURSOR cursor = LoadCursorA(Self(), MAKEINTRESOURCEA(1))) {
        Draw(cursor);
        DestroyCursor(cursor);
    }
}

void UseBitmap() {
    HBITMAP bitmap = LoadBitmapA(Self(), MAKEINTRESOURCEA(1));
    if (!bitmap) return;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 32, 24);
    DeleteDC(screen);
    HGDIOBJ oldFrom = SelectObject(from, bitmap), oldTo = SelectObject(to, target);
    StretchBlt(to, 0, 0, 32, 24, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    GetPixel(from, 0, 0);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteObject(target);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(bitmap);
}

void UseVersion() {
    char file[MAX_PATH * 4];
    if (!GetModuleFileNameA(Self(), file, sizeof file)) return;
    DWORD handle = 0, size = GetFileVersionInfoSizeA(file, &handle);
    if (!size) return;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoA(file, handle, size, info.data())) return;
    const char* paths[] = {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904E4\\CompanyName",
                           "\\StringFileInfo\\040904b0\\ProductVersion", "\\StringFileInfo\\040904E4\\FileDescription"};
    for (const char* path : paths) {
        void* value = nullptr;
        UINT length = 0;
        if (VerQueryValueA(info.data(), path, &value, &length) && value && length) {
            volatile BYTE last = static_cast<const BYTE*>(value)[length - 1];
            (void)last;
        }
    }
}

void UseAccelerators() {
    HACCEL table = LoadAcceleratorsA(Self(), MAKEINTRESOURCEA(1));
    if (!table) return;
    int n = CopyAcceleratorTableA(table, nullptr, 0);
    if (n > 0) {
        std::vector<ACCEL> entries((size_t)n);
        CopyAcceleratorTableA(table, entries.data(), n);
    }
    DestroyAcceleratorTable(table);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("ZEF_HEADLESS", "1", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 18) return 0;
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    // The layer reads resources where the compiler put them: 32-bit aligned.
    std::vector<uint32_t> storage(size / 4 + 1);
    BYTE* bytes = reinterpret_cast<BYTE*>(storage.data());
    std::memcpy(bytes, data + 1, size - 1);
    DWORD length = (DWORD)(size - 1);
    std::vector<winport::user32::ResourceEntry> entries;
    entries.push_back({kType[kind], nullptr, 1, nullptr, 0, bytes, length});
    std::vector<uint32_t> imageStorage;
    if (kImageType[kind]) {
        if (length < 2) return 0;
        DWORD group = bytes[0] | bytes[1] << 8;
        if (group > length - 2) group = length - 2;
        // The group moves to the start of its own aligned copy; the image stays behind it.
        imageStorage.assign((length - 2 - group) / 4 + 1, 0);
        BYTE* image = reinterpret_cast<BYTE*>(imageStorage.data());
        std::memcpy(image, bytes + 2 + group, length - 2 - group);
        std::memmove(bytes, bytes + 2, group);
        entries[0].size = group;
        // Every image the group names (its entries are 14 bytes from offset 6, the id last).
        WORD count = group >= 6 ? (WORD)(bytes[4] | bytes[5] << 8) : 0;
        for (DWORD i = 0; i < count && i < 8 && 6 + 14 * (i + 1) <= group; ++i) {
            WORD id = (WORD)(bytes[6 + 14 * i + 12] | bytes[6 + 14 * i + 13] << 8);
            entries.push_back({kImageType[kind], nullptr, id, nullptr, 0, image, length - 2 - group});
        }
    }
    const void* anchor = reinterpret_cast<const void*>(&LLVMFuzzerTestOneInput);
    winport::user32::RegisterModuleResources(anchor, entries.data(), entries.size());
    switch (kind) {
        case kDialog: UseDialog(); break;
        case kMenu: UseMenu(); break;
        case kStrings: UseStrings(); break;
        case kIcon: UseIcon(); break;
        case kCursor: UseCursor(); break;
        case kBitmap: UseBitmap(); break;
        case kVersion: UseVersion(); break;
        case kAccelerators: UseAccelerators(); break;
        case kKinds: break;
    }
    winport::user32::UnregisterModuleResources(anchor);
    return 0;
}
