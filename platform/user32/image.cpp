// Icons and bitmaps from resources and files (cursors: cursor.cpp). The pictures become the
// drawing module's objects: a bitmap a DIB section (stretched to the size LoadImage asks for),
// an icon a colour bitmap and a mask given to CreateIconIndirect. The standard icons (IDI_) are drawn in the classic style (stdicons.cpp),
// each made once and kept for the process.
#include "user32/user32_internal.h"

#include <wingdi.h>
#include <winport.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace winport {
namespace user32 {

namespace {

#pragma pack(push, 2)
// One entry of an icon group resource, read after a 6-byte directory header. Its id names the
// RT_ICON resource with the picture. Without the 2-byte packing the final WORD would be padded and
// the entry would grow to 16 bytes.
struct GroupEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// Differs from GroupEntry in its tail: the picture is found by an offset from the start of the
// file. Both types name their width and bitCount alike, which lets BestEntry work on either.
struct FileEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    DWORD offset;
};
#pragma pack(pop)
static_assert(sizeof(GroupEntry) == 14, "group icon entries are 14 bytes");
static_assert(sizeof(FileEntry) == 16, "icon file entries are 16 bytes");

// DIB rows are padded to 4 bytes: 33 pixels at 1 bit give (33 + 31) / 32 = 2 units, so 8 bytes.
// With widths up to 32768 the product stays within 32 bits for any WORD depth.
size_t RowBytes(LONG width, WORD bpp) { return static_cast<size_t>((width * bpp + 31) / 32) * 4; }

// Counts the 4-byte entries between header and pixels. An explicit biClrUsed wins; otherwise 8
// bits mean 256 entries (1024 bytes), and a deeper BI_BITFIELDS picture has its three channel
// masks there.
size_t ColourCount(const BITMAPINFOHEADER& h) {
    if (h.biClrUsed) return h.biClrUsed;
    if (h.biBitCount <= 8) return size_t{1} << h.biBitCount;
    return h.biCompression == BI_BITFIELDS ? 3 : 0;
}

// A DIB section holding a packed DIB (header, colours, pixels); null for a damaged one.
HBITMAP BitmapFromDib(const BYTE* data, size_t size, LONG height) {
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    // The header is copied out because the data may not be aligned: a bitmap file's header starts
    // at byte 14.
    std::memcpy(&h, data, sizeof h);
    // The height comes from the caller, since an icon's header counts its colour and mask rows
    // together. A biSize above the basic 40 bytes is accepted, and the colours are then looked for
    // after the longer header.
    if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biWidth > 32768 || height == 0 ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return nullptr;
    size_t colours = ColourCount(h) * 4;
    size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    size_t pixels = RowBytes(h.biWidth, h.biBitCount) * rows;
    // Both copies below rely on this check. A 32 by 32 picture at 4 bits needs 40 + 64 + 16 * 32 =
    // 616 bytes.
    if (h.biSize + colours + pixels > size) return nullptr;
    std::vector<BYTE> info(h.biSize + colours);
    std::memcpy(info.data(), data, info.size());
    BITMAPINFOHEADER* copy = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    copy->biHeight = height;
    // The stored size may count rows of another height, so it is cleared rather than left to
    // contradict biHeight.
    copy->biSizeImage = 0;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bits, data + h.biSize + colours, pixels);
    return bitmap;
}

// The picture of a packed DIB at the size asked for (a zero width or height: the picture's own),
// in the picture's own format, stretched as StretchBlt stretches with COLORONCOLOR (each pixel
// takes the nearest pixel of the picture); null for a damaged picture or a size beyond any.
HBITMAP SizedBitmap(const BYTE* data, size_t size, int width, int height) {
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    // The picture is first made at its own size. Success means the header and colours passed the
    // checks in BitmapFromDib, so the code below reads them again without repeating those checks.
    HBITMAP picture = BitmapFromDib(data, size, h.biHeight);
    if (!picture) return nullptr;
    const LONG ownHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Each side falls back by itself, without keeping proportions: a 16 by 8 picture asked for at
    // width 32 and height 0 becomes 32 by 8.
    const int cx = width > 0 ? width : h.biWidth, cy = height > 0 ? height : ownHeight;
    if (cx == h.biWidth && cy == ownHeight) return picture;
    HBITMAP sized = nullptr;
    if (cx <= 32768 && cy <= 32768) {
        std::vector<BYTE> info(h.biSize + ColourCount(h) * 4);
        std::memcpy(info.data(), data, info.size());
        BITMAPINFOHEADER* copy = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        copy->biWidth = cx;
        // The sign is kept because it tells whether the rows run top-down or bottom-up.
        copy->biHeight = h.biHeight < 0 ? -cy : cy;
        copy->biSizeImage = 0;
        void* bits = nullptr;
        sized = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (sized) {
        HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
        HGDIOBJ oldFrom = SelectObject(from, picture), oldTo = SelectObject(to, sized);
        SetStretchBltMode(to, COLORONCOLOR);
        StretchBlt(to, 0, 0, cx, cy, from, 0, 0, h.biWidth, ownHeight, SRCCOPY);
        // The bitmaps leave their device contexts before these are deleted, so that one can be
        // deleted and the other returned without still being selected.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        DeleteDC(from);
        DeleteDC(to);
    }
    DeleteObject(picture);
    return sized;
}

// A bitmap resource of the module at a size (zero: its own).
HBITMAP ResourceBitmap(HINSTANCE instance, LPCSTR name, int width, int height) {
    const BYTE* data;
    DWORD size;
    // A bitmap resource has no 14-byte file header, so its data goes to SizedBitmap as it is.
    if (!name || !FindResourceData(instance, RT_BITMAP, name, &data, &size)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return SizedBitmap(data, size, width, height);
}

// The best of a directory's entries for the size: the nearest size, then the most colours.
template <class Entry>
int BestEntry(const Entry* entries, int count, int width) {
    int best = -1, bestScore = 0;
    for (int i = 0; i < count; ++i) {
        // A width byte cannot hold 256, so the format stores it as 0.
        int w = entries[i].width ? entries[i].width : 256;
        // One pixel of difference costs 64, more than a depth of 32 can win back. For width 32, a
        // 32-pixel entry at 8 bits scores 8 and a 48-pixel entry at 32 bits scores -1024 + 32 =
        // -992.
        int score = -std::abs(w - width) * 64 + entries[i].bitCount;
        // The first entry is taken whatever its score, and a tie keeps the earlier one. The result
        // is -1 just for an empty list, which both callers rule out.
        if (best < 0 || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

HICON IconFromGroup(HINSTANCE module, const BYTE* data, size_t size, int width) {
    if (size < 6) return nullptr;
    WORD count;
    std::memcpy(&count, data + 4, 2);
    // The whole table must lie inside the data before it is copied, and a count of zero would
    // leave BestEntry nothing to choose.
    if (6 + static_cast<size_t>(count) * sizeof(GroupEntry) > size || count == 0) return nullptr;
    std::vector<GroupEntry> entries(count);
    std::memcpy(entries.data(), data + 6, count * sizeof(GroupEntry));
    int best = BestEntry(entries.data(), count, width);
    const BYTE* image;
    DWORD bytes;
    if (!FindResourceData(module, RT_ICON, MAKEINTRESOURCEA(entries[static_cast<size_t>(best)].id), &image, &bytes))
        return nullptr;
    return IconFromImage(image, bytes, true, POINT{0, 0});
}

HICON IconFromFile(const std::vector<BYTE>& file, int width) {
    if (file.size() < 6) return nullptr;
    WORD type, count;
    std::memcpy(&type, file.data() + 2, 2);
    std::memcpy(&count, file.data() + 4, 2);
    // Type 1 marks an icon file; a cursor file has type 2 and is refused.
    if (type != 1 || count == 0 || 6 + static_cast<size_t>(count) * sizeof(FileEntry) > file.size()) return nullptr;
    std::vector<FileEntry> entries(count);
    std::memcpy(entries.data(), file.data() + 6, count * sizeof(FileEntry));
    const FileEntry& e = entries[static_cast<size_t>(BestEntry(entries.data(), count, width))];
    // Added as size_t, which in a 64-bit build keeps the sum of two DWORDs from wrapping round.
    if (static_cast<size_t>(e.offset) + e.bytes > file.size()) return nullptr;
    return IconFromImage(file.data() + e.offset, e.bytes, true, POINT{0, 0});
}

// False means the file could not be opened. An empty file gives true and an empty vector, which
// the callers' size checks turn away.
bool ReadWholeFile(const char* path, std::vector<BYTE>* out) {
    std::ifstream in(winport::NativePath(path), std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The lock is held while the icon is made, so two threads asking for the same id cannot both make
// it. They share one handle.
HICON StandardIcon(WORD id) {
    static std::mutex lock;
    static std::map<DWORD, HICON> made;
    std::lock_guard<std::mutex> guard(lock);
    auto it = made.find(id);
    if (it != made.end()) return it->second;
    return made[id] = MakeStandardIcon(id);
}

}  // namespace

// The data holds a header, the colours, the colour rows and then a 1-bit mask. The two pictures
// become separate bitmaps for CreateIconIndirect.
HICON IconFromImage(const BYTE* data, size_t size, bool icon, POINT hotspot) {
    if (!data || size < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < sizeof h || h.biWidth <= 0 || h.biWidth > 256 || h.biHeight <= 0 || h.biHeight > 512) return nullptr;
    // A 32 by 32 icon states a height of 64. A stated height of 1 halves to 0, which BitmapFromDib
    // refuses.
    LONG height = h.biHeight / 2;
    HBITMAP colour = BitmapFromDib(data, size, height);
    if (!colour) return nullptr;
    // Where the mask starts: byte 616 for a 32 by 32 icon at 4 bits, whose mask then takes 4 * 32
    // = 128 bytes more.
    size_t colourBytes = h.biSize + ColourCount(h) * 4 + RowBytes(h.biWidth, h.biBitCount) * static_cast<size_t>(height);
    size_t maskRow = RowBytes(h.biWidth, 1);
    // Zero bits mask nothing out, so a picture whose data ends before a full mask gets an opaque
    // one.
    std::vector<BYTE> mask(static_cast<size_t>((h.biWidth + 15) / 16 * 2) * static_cast<size_t>(height), 0);
    if (colourBytes + maskRow * static_cast<size_t>(height) <= size) {
        // DIB rows run bottom-up on 4-byte boundaries; CreateBitmap's run top-down on 2-byte ones.
        size_t out = static_cast<size_t>((h.biWidth + 15) / 16 * 2);
        for (LONG y = 0; y < height; ++y)
            std::memcpy(mask.data() + static_cast<size_t>(y) * out,
                        data + colourBytes + static_cast<size_t>(height - 1 - y) * maskRow, std::min(out, maskRow));
    }
    HBITMAP maskBitmap = CreateBitmap(h.biWidth, height, 1, 1, mask.data());
    ICONINFO info{icon ? TRUE : FALSE, static_cast<DWORD>(hotspot.x), static_cast<DWORD>(hotspot.y), maskBitmap, colour};
    HICON result = maskBitmap ? CreateIconIndirect(&info) : nullptr;
    // CreateIconIndirect copies the bitmaps it is given, so both still have to be deleted here,
    // also when it fails.
    DeleteObject(colour);
    if (maskBitmap) DeleteObject(maskBitmap);
    return result;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    // Without a module the name must be the integer id of a standard icon; a string gives null.
    if (!instance) return IS_INTRESOURCE(name) ? StandardIcon(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name))) : nullptr;
    const BYTE* data;
    DWORD size;
    if (!FindResourceData(instance, RT_GROUP_ICON, name, &data, &size)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return IconFromGroup(instance, data, size, GetSystemMetrics(SM_CXICON));
}

WINPORT_API HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) { return ResourceBitmap(instance, name, 0, 0); }

WINPORT_API HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (!name) return nullptr;
    if (flags & LR_LOADFROMFILE) {
        // An integer id cannot be a path.
        if (IS_INTRESOURCE(name)) return nullptr;
        std::vector<BYTE> file;
        if (!ReadWholeFile(name, &file)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (type == IMAGE_BITMAP) {
            if (file.size() < 14 + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M') return nullptr;
            return SizedBitmap(file.data() + 14, file.size() - 14, width, height);
        }
        // A zero width means the system's icon width. The height plays no part in choosing the
        // entry.
        if (type == IMAGE_ICON) return IconFromFile(file, width ? width : GetSystemMetrics(SM_CXICON));
        return nullptr;
    }
    switch (type) {
    case IMAGE_BITMAP: return ResourceBitmap(instance, name, width, height);
    case IMAGE_ICON: {
        if (!instance) return LoadIconA(nullptr, name);
        const BYTE* data;
        DWORD size;
        if (!FindResourceData(instance, RT_GROUP_ICON, name, &data, &size)) return nullptr;
        return IconFromGroup(instance, data, size, width ? width : GetSystemMetrics(SM_CXICON));
    }
    case IMAGE_CURSOR: return LoadCursorA(instance, name);
    default: return nullptr;
    }
}
