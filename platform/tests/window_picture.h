// A window's pixels (frame included) compared with the expected picture kept beside the layer's
// tests; PLATFORM_UPDATE_PICTURES set makes the window the expected picture.
#pragma once

#include <windows.h>
#include <zeftest/canvas.h>

#include <cstdlib>
#include <string>

namespace pictures {

// A canvas compared with the expected picture of that name.
inline void CheckPicture(zeftest::Canvas& canvas, const std::string& name, double tolerance = 0.002) {
    zeftest::ExpectPicture(canvas, std::string(PLATFORM_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                           std::getenv("PLATFORM_UPDATE_PICTURES") != nullptr);
}

inline void CheckWindow(HWND window, const std::string& name, double tolerance = 0.002) {
    RECT r;
    GetWindowRect(window, &r);
    zeftest::Canvas canvas(r.right - r.left, r.bottom - r.top);
    HDC dc = GetWindowDC(window);
    BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    CheckPicture(canvas, name, tolerance);
}

}  // namespace pictures
