// Enhanced metafiles from outside: any bytes taken as an enhanced metafile and, when accepted,
// played into a small memory DC (the picture's frame fitted to it) and converted to a Windows
// metafile, as a caller showing a picture file does.
#include <windows.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    HENHMETAFILE emf = SetEnhMetaFileBits((UINT)size, data);
    if (!emf) return 0;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 64, 48);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT to{0, 0, 64, 48};
    PlayEnhMetaFile(dc, emf, &to);
    UINT n = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, dc);
    if (n > 0 && n < (1u << 22)) {
        std::vector<BYTE> wmf(n);
        GetWinMetaFileBits(emf, n, wmf.data(), MM_ANISOTROPIC, dc);
    }
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    DeleteEnhMetaFile(emf);
    return 0;
}
