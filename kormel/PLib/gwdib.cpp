// Loading and drawing device-independent bitmaps. The information header and colour table are
// checked against the bytes there and copied into an aligned block of the record; the pixels are
// read in place (mapped file view, resource data, caller's memory).
#include "PLib/gwdib.h"

#include "PLib/MemoryTrack.h"
#include "PLib/PDebug.h"
#include "PLib/gwstate.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Only files carry this header; resources and packed bitmaps in memory begin with the information
// header.
const size_t kFileHeader = 14;  // "BM", file size, two reserved words, pixel offset
const size_t kInfoHeader = 40;
// As the largest size_t it passes every length check in SetUp, so for such a bitmap only the
// header's own values are tested.
const size_t kUnknownLength = SIZE_MAX;
// Pictures beyond these are refused: 32768 pixels a side, 2^28 pixels in all, and 2^24 pixels
// for run-length pictures, whose few bytes can describe a picture of any size.
const LONG kMaxSide = 32768;
// At 32 bits per pixel this is 2^30 bytes, so a computed image size fits a DWORD.
const int64_t kMaxPixels = (int64_t)1 << 28;
const int64_t kMaxRunLengthPixels = (int64_t)1 << 24;

// Reports under the source name PDIB.
void Report(int line, const char* text) {
    PDebug::SetFileLine("PDIB", line);
    PDebug::AfterReport(PDebug::Message(text), false, -1);
}

bool Damaged(int line, const char* what) {
    char text[160];
    snprintf(text, sizeof text, "Damaged Windows bitmap: %s\n", what);
    Report(line, text);
    return false;
}

bool Loaded(const DIB* dib) { return dib && dib->mark == DIB_MARK; }

// Checks the packed bitmap at p, of which avail bytes are there (kUnknownLength: the caller's
// word), and sets the record up from it: an aligned copy of header, masks and colour table, the
// pixels in place, the palette. False (record untouched) when it is no valid bitmap.
bool SetUp(DIB* dib, const BYTE* p, size_t avail) {
    DWORD headerSize = 0;
    if (avail < sizeof headerSize) return Damaged(__LINE__, "no information header");
    // Copied rather than read through a cast, because p may be unaligned: in a mapped file it lies
    // 14 bytes past the start of the view.
    memcpy(&headerSize, p, sizeof headerSize);
    // The size word is judged before 40 bytes are demanded, since an OS/2 header can be shorter
    // and should get its own message.
    if (headerSize != kInfoHeader) {
        Report(__LINE__, "Not a valid Windows bitmap -- probably an OS/2 bitmap\n");
        return false;
    }
    if (avail < kInfoHeader) return Damaged(__LINE__, "information header cut short");
    BITMAPINFOHEADER h;
    memcpy(&h, p, sizeof h);
    const int bpp = h.biBitCount;
    // A negative height marks a top-down picture. It is widened before the sign changes because
    // the lowest LONG has no positive counterpart.
    const int64_t rows = h.biHeight < 0 ? -(int64_t)h.biHeight : h.biHeight;
    if (h.biWidth <= 0 || h.biWidth > kMaxSide || rows == 0 || rows > kMaxSide || (int64_t)h.biWidth * rows > kMaxPixels)
        return Damaged(__LINE__, "width or height out of range");
    if (h.biPlanes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return Damaged(__LINE__, "planes or bits per pixel");
    const bool runLength = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    // Run-length data is accepted only at its matching depth and bottom-up; colour masks only at
    // 16 or 32 bits.
    const bool ok = h.biCompression == BI_RGB || (h.biCompression == BI_RLE8 && bpp == 8 && h.biHeight > 0) ||
                    (h.biCompression == BI_RLE4 && bpp == 4 && h.biHeight > 0) ||
                    (h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32));
    if (!ok) return Damaged(__LINE__, "compression");
    DWORD colors = 0;
    if (bpp <= 8) {
        if (h.biClrUsed > (DWORD)1 << bpp) return Damaged(__LINE__, "more colours than the pixels can use");
        // A count of 0 means a full table, for example 256 entries at 8 bits per pixel.
        colors = h.biClrUsed ? h.biClrUsed : (DWORD)1 << bpp;
    } else {
        // Above 8 bits the pixels hold colours themselves, so a table is optional and a count of 0
        // means none.
        if (h.biClrUsed > 256) return Damaged(__LINE__, "colour count");
        colors = h.biClrUsed;
    }
    // Three DWORD masks stand between the header and the colour table.
    const size_t masks = h.biCompression == BI_BITFIELDS ? 12 : 0;
    const size_t infoBytes = kInfoHeader + masks + (size_t)colors * sizeof(RGBQUAD);
    if (avail < infoBytes) return Damaged(__LINE__, "colour table cut short");
    // An unknown length stays unknown instead of being reduced, so the pixel checks below pass
    // too.
    const size_t pixelBytes = avail == kUnknownLength ? kUnknownLength : avail - infoBytes;
    // Rows are padded to whole DWORDs: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 gives 8
    // DWORDs, so a row takes 32 bytes and 5 rows 160.
    const uint64_t computed = (uint64_t)(((int64_t)h.biWidth * bpp + 31) / 32) * 4 * (uint64_t)rows;
    DWORD imageSize;
    if (runLength) {
        if ((int64_t)h.biWidth * rows > kMaxRunLengthPixels) return Damaged(__LINE__, "run-length picture too large");
        // The runs are read up to the header's image size, which must lie inside the file.
        if (h.biSizeImage == 0 || h.biSizeImage > pixelBytes) return Damaged(__LINE__, "run-length data size");
        imageSize = h.biSizeImage;
    } else {
        // Both the computed size and the one the header states must fit, since either may be the
        // larger.
        if (computed > pixelBytes || h.biSizeImage > pixelBytes) return Damaged(__LINE__, "pixels cut short");
        imageSize = h.biSizeImage ? h.biSizeImage : (DWORD)computed;
    }

    // All checks come before this first allocation, so the returns above have nothing to free. The
    // block passes to dib->header and is freed by DIB_Unload.
    BYTE* info = static_cast<BYTE*>(MT_Alloc((DWORD)infoBytes, __FILE__, __LINE__));
    if (!info) return false;
    memcpy(info, p, infoBytes);
    HPALETTE palette = nullptr;
    if (colors) {
        // LOGPALETTE already contains one entry, so the block has room for one more than is used.
        const DWORD paletteBytes = (DWORD)(sizeof(LOGPALETTE) + colors * sizeof(PALETTEENTRY));
        LOGPALETTE* lp = static_cast<LOGPALETTE*>(MT_Alloc(paletteBytes, __FILE__, __LINE__));
        // A palette that cannot be made does not fail the load: the handle stays null and the
        // drawing functions then select none.
        if (lp) {
            const RGBQUAD* table = reinterpret_cast<const RGBQUAD*>(info + kInfoHeader + masks);
            lp->palVersion = 0x300;
            lp->palNumEntries = (WORD)colors;
            for (DWORD i = 0; i < colors; ++i)
                lp->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
            palette = CreatePalette(lp);
            MT_Free(lp, __FILE__, __LINE__);
        }
    }
    // The record is cleared only once nothing can fail any more, which keeps it untouched on every
    // false return. The file, mapping and view handles therefore start out null.
    memset(dib, 0, sizeof *dib);
    dib->header = reinterpret_cast<BITMAPINFOHEADER*>(info);
    dib->colorTable = reinterpret_cast<RGBQUAD*>(info + kInfoHeader + masks);
    // Points into the source bytes, which must stay in place and readable until the record is
    // unloaded.
    dib->bits = p + infoBytes;
    dib->imageSize = imageSize;
    dib->colors = colors;
    dib->palette = palette;
    dib->mark = DIB_MARK;
    return true;
}

bool Exists(const std::string& name) { return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The file to open: the name itself, or for a bare name not found, the name in the folder of the
// module given to gwinit. Empty when neither exists.
std::string Locate(const char* fileName) {
    // A name with a backslash, slash or colon states its own place and is not looked for in the
    // module's folder.
    if (Exists(fileName) || strpbrk(fileName, "\\/:")) return Exists(fileName) ? fileName : "";
    char module[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(gwinstance(), module, sizeof module);
    // A result that fills the buffer means the path was cut short, so no folder can be taken from
    // it.
    if (n == 0 || n >= sizeof module) return "";
    std::string folder(module, n);
    size_t cut = folder.find_last_of("\\/");
    if (cut == std::string::npos) return "";
    std::string there = folder.substr(0, cut + 1) + fileName;  // with the module path's own separator
    return Exists(there) ? there : "";
}

}  // namespace

int DIB_Unload(DIB* dib) {
    if (!dib) return 0;
    // Without the mark the fields are not taken for handles, only cleared, so a record that was
    // never set up can be passed to the loaders.
    if (dib->mark == DIB_MARK) {
        if (dib->view) UnmapViewOfFile(dib->view);
        if (dib->mapping) CloseHandle(dib->mapping);
        if (dib->file && dib->file != INVALID_HANDLE_VALUE) CloseHandle(dib->file);
        if (dib->palette) DeleteObject(dib->palette);
        // Frees the colour table as well, which lies in the same block. The pixels are not part of
        // it.
        MT_Free(dib->header, __FILE__, __LINE__);
    }
    memset(dib, 0, sizeof *dib);
    return 1;
}

int DIB_LoadFile(DIB* dib, const char* fileName, int share) {
    if (!dib) return 0;
    // The old picture goes first, so a failed load leaves an empty record rather than the former
    // picture.
    DIB_Unload(dib);
    if (!fileName) return 0;
    const std::string name = Locate(fileName);
    if (name.empty()) return 0;
    // The handle stays open as long as the picture is loaded, so without share others cannot open
    // the file during that time.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, share ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    HANDLE mapping = nullptr;
    const void* view = nullptr;
    // An empty file cannot be mapped, and one of 4 GB or more is refused because only the low size
    // word is passed on.
    if (size != INVALID_FILE_SIZE && high == 0 && size > 0) mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping) view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    const BYTE* p = static_cast<const BYTE*>(view);
    bool ok = false;
    if (p && size >= kFileHeader && p[0] == 'B' && p[1] == 'M') ok = SetUp(dib, p + kFileHeader, size - kFileHeader);
    else if (p) Damaged(__LINE__, "no \"BM\" file header");
    // SetUp has stored none of these handles, so they are closed here, the view before its mapping
    // and the mapping before the file.
    if (!ok) {
        if (view) UnmapViewOfFile(view);
        if (mapping) CloseHandle(mapping);
        CloseHandle(file);
        return 0;
    }
    // Must follow SetUp, which clears the whole record. From here on DIB_Unload closes the
    // handles.
    dib->file = file;
    dib->mapping = mapping;
    dib->view = view;
    dib->fromFile = 1;
    return 1;
}

int DIB_LoadRes(DIB* dib, HINSTANCE module, const char* name) {
    if (!dib) return 0;
    DIB_Unload(dib);
    HRSRC found = name ? FindResourceA(module, name, RT_BITMAP) : nullptr;
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    const BYTE* p = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    // The pixels stay in the module's resource data, so the module must remain loaded while the
    // record is in use.
    if (!p || !SetUp(dib, p, SizeofResource(module, found))) return 0;
    dib->fromResource = 1;
    return 1;
}

int DIB_LoadMem(DIB* dib, const void* packedBitmap) {
    if (!dib) return 0;
    DIB_Unload(dib);
    // The caller must supply the complete bitmap, since its length cannot be checked, and keep it
    // until the record is unloaded.
    if (!packedBitmap || !SetUp(dib, static_cast<const BYTE*>(packedBitmap), kUnknownLength)) return 0;
    dib->fromMemory = 1;
    return 1;
}

int DIB_GetDim(DIB* dib, DWORD* width, DWORD* height, DWORD* bitsPerPixel) {
    if (!Loaded(dib)) return 0;
    const LONG h = dib->header->biHeight;
    if (width) *width = (DWORD)dib->header->biWidth;
    // SetUp limited the height to 32768 either way, so changing the sign cannot overflow.
    if (height) *height = (DWORD)(h < 0 ? -h : h);
    if (bitsPerPixel) *bitsPerPixel = dib->header->biBitCount;
    return 1;
}

int DIB_UsePalette(DIB* dib, HDC dc, int background) {
    if (!Loaded(dib) || !dib->palette) return 0;
    // The palette stays selected after the return, so the caller should select another into dc
    // before the record is unloaded.
    SelectPalette(dc, dib->palette, background != 0);
    // The count of remapped entries can be 0 even on success, when the system palette already
    // matched.
    return (int)RealizePalette(dc);
}

int DIB_SetSystemPalette(DIB* dib, HDC dc) {
    // A picture with a colour table keeps the palette made from it; this one is for pictures
    // without a table.
    if (!Loaded(dib) || dib->colors != 0) return 0;
    HPALETTE halftone = CreateHalftonePalette(dc);
    if (!halftone) return 0;
    // The old palette is deleted only after its replacement exists, so a failure changes nothing.
    if (dib->palette) DeleteObject(dib->palette);
    dib->palette = halftone;
    return 1;
}

HPALETTE DIB_GetPalette(DIB* dib) { return Loaded(dib) ? dib->palette : nullptr; }

int DIB_Draw(DIB* dib, HDC dc, int x, int y) {
    DWORD w = 0, h = 0;
    if (!DIB_GetDim(dib, &w, &h, nullptr)) return 0;
    return DIB_Draw2(dib, dc, x, y, (int)w, (int)h);
}

int DIB_Draw2(DIB* dib, HDC dc, int x, int y, int cx, int cy) {
    DWORD w = 0, h = 0;
    if (!DIB_GetDim(dib, &w, &h, nullptr)) return 0;
    HPALETTE oldPalette = dib->palette ? SelectPalette(dc, dib->palette, TRUE) : nullptr;
    // When shrinking, surplus rows and columns are dropped instead of being combined, which would
    // falsify colours.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x, y, cx, cy, 0, 0, (int)w, (int)h, dib->bits, reinterpret_cast<const BITMAPINFO*>(dib->header),
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    if (dib->palette) SelectPalette(dc, oldPalette, TRUE);  // the record's palette may go before dc does
    return 1;
}

COLORREF DIB_GetPixel(DIB* dib, int x, int y) {
    DWORD w = 0, h = 0;
    // 0 is also the value of black, so the result alone does not tell a failure from a black
    // pixel.
    if (!DIB_GetDim(dib, &w, &h, nullptr) || x < 0 || y < 0 || (DWORD)x >= w || (DWORD)y >= h) return 0;
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    // The pixel is found by drawing it on the screen's top left corner and reading it back, which
    // lets GDI decode every accepted format. The corner's colour is kept to be put back
    // afterwards.
    const COLORREF saved = GetPixel(screen, 0, 0);
    HPALETTE oldPalette = dib->palette ? SelectPalette(screen, dib->palette, TRUE) : nullptr;
    // The source row of a bottom-up picture counts from its bottom.
    const int sourceRow = dib->header->biHeight > 0 ? (int)h - 1 - y : y;
    StretchDIBits(screen, 0, 0, 1, 1, x, sourceRow, 1, 1, dib->bits, reinterpret_cast<const BITMAPINFO*>(dib->header),
                  DIB_RGB_COLORS, SRCCOPY);
    // This is the colour as the display shows it, so a screen of low colour depth may return a
    // nearby one.
    const COLORREF c = GetPixel(screen, 0, 0);
    if (dib->palette) SelectPalette(screen, oldPalette, TRUE);
    SetPixel(screen, 0, 0, saved);
    ReleaseDC(nullptr, screen);
    return c;
}
