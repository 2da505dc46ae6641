// Windows metafiles from outside: any bytes taken as a Windows metafile (a placeable header in
// front is passed over, as picture files carry it) and, when accepted, played into a small memory
// DC and converted to an enhanced metafile that is played too.
#include <windows.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 64, 48);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, bm);
    const size_t placeable = 22;
    bool hasPlaceable = size >= placeable && data[0] == 0xD7 && data[1] == 0xCD && data[2] == 0xC6 && data[3] == 0x9A;
    const uint8_t* body = hasPlaceable ? data + placeable : data;
    size_t bodySize = hasPlaceable ? size - placeable : size;
    if (HMETAFILE wmf = SetMetaFileBitsEx((UINT)bodySize, body)) {
        PlayMetaFile(dc, wmf);
        DeleteMetaFile(wmf);
    }
    METAFILEPICT picture{MM_ANISOTROPIC, 2540, 1905, nullptr};
    if (HENHMETAFILE emf = SetWinMetaFileBits((UINT)size, data, dc, &picture)) {
        RECT to{0, 0, 64, 48};
        PlayEnhMetaFile(dc, emf, &to);
        DeleteEnhMetaFile(emf);
    }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    return 0;
}
