// The pixel formats of our display for OpenGL: 32-bit true colour and 8-bit 3-3-2 colour with a
// palette, each single-buffered (drawing to windows and bitmaps, beside GDI) or double-buffered
// (windows only), all with a 32-bit depth buffer and an 8-bit stencil buffer.
#include "opengl/opengl_internal.h"

#include <cstring>
#include <map>
#include <mutex>

namespace winport {
namespace opengl {
namespace {

constexpr DWORD kSingle = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL |
                          PFD_GENERIC_FORMAT;
constexpr DWORD kDouble = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_FORMAT;

PIXELFORMATDESCRIPTOR Describe(DWORD flags, BYTE bits) {
    PIXELFORMATDESCRIPTOR d{};
    d.nSize = sizeof d;
    d.nVersion = 1;
    d.dwFlags = flags;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = bits;
    if (bits == 8) {
        d.dwFlags |= PFD_NEED_PALETTE;
        d.cRedBits = 3, d.cRedShift = 0;
        d.cGreenBits = 3, d.cGreenShift = 3;
        d.cBlueBits = 2, d.cBlueShift = 6;
    } else {
        d.cRedBits = 8, d.cRedShift = 16;
        d.cGreenBits = 8, d.cGreenShift = 8;
        d.cBlueBits = 8, d.cBlueShift = 0;
    }
    d.cDepthBits = 32;
    d.cStencilBits = 8;
    d.iLayerType = PFD_MAIN_PLANE;
    return d;
}

const PIXELFORMATDESCRIPTOR kFormats[] = {
    Describe(kSingle, 32),
    Describe(kDouble, 32),
    Describe(kSingle, 8),
    Describe(kDouble, 8),
};
constexpr int kFormatCount = sizeof kFormats / sizeof kFormats[0];

// Windows keep their format for their life; handles of windows are never reused.
std::mutex windowFormatsLock;
std::map<HWND, int>& WindowFormats() {
    static auto* m = new std::map<HWND, int>;
    return *m;
}

// The DC's kind: its window for a window DC, else whether it draws into a bitmap.
enum class Target { None, Window, Bitmap };
Target TargetOf(HDC hdc, HWND* window) {
    auto dc = gdi32::GetDC(hdc);
    if (!dc) return Target::None;
    *window = dc->window;
    if (dc->type == gdi32::DCType::Window && dc->window) return Target::Window;
    if (dc->type == gdi32::DCType::Memory) return Target::Bitmap;
    return Target::None;
}

}  // namespace

const PIXELFORMATDESCRIPTOR* Format(int format) {
    return format >= 1 && format <= kFormatCount ? &kFormats[format - 1] : nullptr;
}

int FormatOf(HDC hdc) {
    HWND window = nullptr;
    switch (TargetOf(hdc, &window)) {
    case Target::Window: {
        std::lock_guard<std::mutex> hold(windowFormatsLock);
        auto it = WindowFormats().find(window);
        return it == WindowFormats().end() ? 0 : it->second;
    }
    case Target::Bitmap: {
        auto dc = gdi32::GetDC(hdc);
        return dc ? dc->pixelFormat : 0;
    }
    case Target::None: break;
    }
    return 0;
}

}  // namespace opengl
}  // namespace winport

using namespace winport::opengl;

// The best format for the request: the required flags present (a double-buffered one only when
// asked, unless either is welcome), then the colour bits nearest to those asked at or above them,
// then the depth bits likewise. 0 for a colour-index request or a DC that takes no OpenGL.
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) {
    HWND window = nullptr;
    if (!request || TargetOf(hdc, &window) == Target::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (request->iPixelType != PFD_TYPE_RGBA) return 0;
    DWORD required = request->dwFlags & (PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL);
    bool anyBuffering = (request->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
    bool wantDouble = (request->dwFlags & PFD_DOUBLEBUFFER) != 0;
    auto distance = [](int have, int want) { return have >= want ? have - want : 1000 + want - have; };
    int best = 0, bestScore = 0;
    for (int i = 1; i <= kFormatCount; ++i) {
        const PIXELFORMATDESCRIPTOR& f = *Format(i);
        if ((f.dwFlags & required) != required) continue;
        if (!anyBuffering && ((f.dwFlags & PFD_DOUBLEBUFFER) != 0) != wantDouble) continue;
        int score = distance(f.cColorBits, request->cColorBits) * 1000;
        if (!(request->dwFlags & PFD_DEPTH_DONTCARE)) score += distance(f.cDepthBits, request->cDepthBits);
        if (!best || score < bestScore) best = i, bestScore = score;
    }
    return best;
}

int DescribePixelFormat(HDC hdc, int format, UINT bytes, LPPIXELFORMATDESCRIPTOR description) {
    HWND window = nullptr;
    if (TargetOf(hdc, &window) == Target::None) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (description) {
        const PIXELFORMATDESCRIPTOR* f = Format(format);
        if (!f) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        memcpy(description, f, std::min<size_t>(bytes, sizeof *f));
    }
    return kFormatCount;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR*) {
    HWND window = nullptr;
    Target target = TargetOf(hdc, &window);
    const PIXELFORMATDESCRIPTOR* f = Format(format);
    DWORD needed = target == Target::Window ? PFD_DRAW_TO_WINDOW : PFD_DRAW_TO_BITMAP;
    if (target == Target::None || !f || !(f->dwFlags & needed)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    int* slot;
    std::unique_lock<std::mutex> windowsHeld(windowFormatsLock, std::defer_lock);
    auto dc = winport::gdi32::GetDC(hdc);
    if (!dc) return FALSE;
    if (target == Target::Window) {
        windowsHeld.lock();
        slot = &WindowFormats()[window];
    } else {
        slot = &dc->pixelFormat;
    }
    if (*slot && *slot != format) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    *slot = format;
    return TRUE;
}

int GetPixelFormat(HDC hdc) {
    int format = FormatOf(hdc);
    if (!format) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return format;
}
