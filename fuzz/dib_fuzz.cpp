// Bitmap files from outside, through the base library's DIB loader: any bytes written to a file
// and loaded with DIB_LoadFile; a loaded picture is drawn at its size and stretched into a small
// memory DC, which reads every pixel, and its corner pixels are read back.
#include "fuzz_diagnostics.h"
#include "PLib/gwdib.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One file for every input, in the temporary folder.
const std::string& InputFile() {
    static const std::string path = [] {
        const char* tmp = getenv("TMPDIR");
        std::string p = std::string(tmp && *tmp ? tmp : "/tmp") + "/dib_fuzz_XXXXXX";
        int fd = mkstemp(p.data());
        if (fd >= 0) close(fd);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdiagnostics::Silence();
    if (size > 1 << 20) return 0;
    FILE* f = fopen(InputFile().c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    DIB dib{};
    if (DIB_LoadFile(&dib, InputFile().c_str(), 1)) {
        HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bm = CreateCompatibleBitmap(screen, 32, 24);
        DeleteDC(screen);
        HGDIOBJ old = SelectObject(dc, bm);
        DIB_SetSystemPalette(&dib, dc);
        DIB_Draw(&dib, dc, 0, 0);
        DIB_Draw2(&dib, dc, 0, 0, 32, 24);
        DWORD w = 0, h = 0;
        DIB_GetDim(&dib, &w, &h, nullptr);
        DIB_GetPixel(&dib, 0, 0);
        DIB_GetPixel(&dib, (int)w - 1, (int)h - 1);
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    DIB_Unload(&dib);
    return 0;
}
