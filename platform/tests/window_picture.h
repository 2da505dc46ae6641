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
    zeftest::ExpectWindowPicture(window, std::string(PLATFORM_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                                 std::getenv("PLATFORM_UPDATE_PICTURES") != nullptr);
}

}  // namespace pictures
