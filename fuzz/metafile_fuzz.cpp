// Metafile pictures from outside, through the base library's loader: any bytes written to a file
// and made into an enhanced metafile by LoadMetafileEnh (an enhanced metafile, a Windows metafile
// or a placeable one); a picture made is played into a small memory DC.
#include "PLib/Metafile.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& InputFile() {
    static const std::string path = [] {
        const char* tmp = getenv("TMPDIR");
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/metafile_fuzz_XXXXXX";
        int fd = mkstemp(p.data());
        if (fd >= 0) close(fd);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    FILE* f = fopen(InputFile().c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    HENHMETAFILE emf = LoadMetafileEnh(InputFile().c_str());
    if (!emf) return 0;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 64, 48);
    DeleteDC(screen);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT to{0, 0, 64, 48};
    PlayEnhMetaFile(dc, emf, &to);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    DeleteEnhMetaFile(emf);
    return 0;
}
