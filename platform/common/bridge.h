// Private meeting point of the layer's windowing (user32) and drawing (gdi32) modules, so that
// neither links the other's internals: user32 registers how to ask about windows, gdi32 registers
// how to make device contexts over a window's pixels. Either side may be absent; then the calls
// answer "nothing" (no geometry, no device context).
#pragma once

#include <windows.h>

namespace winport {
namespace bridge {

// What gdi32 needs to know about windows; registered by user32 at load.
struct WindowGeometry {
    BOOL (*isWindow)(HWND window);
    // Client area size in pixels.
    BOOL (*clientSize)(HWND window, int* width, int* height);
    // Whole window rectangle in its parent's client coordinates (screen coordinates for a
    // top-level window), and the client area's offset inside it.
    BOOL (*windowRect)(HWND window, RECT* inParent, POINT* clientOffset);
    HWND (*parent)(HWND window);
    // Children in z-order, topmost last (the painting order); returns how many were written.
    int (*children)(HWND window, HWND* out, int capacity);
    BOOL (*isVisible)(HWND window);
    // The window's style bits (GWL_STYLE).
    DWORD (*style)(HWND window);
    // Whether a parent that clips its children still draws under this child (a group box,
    // which draws only its frame and label).
    BOOL (*seeThrough)(HWND window);
};

// How device contexts over windows are made; registered by gdi32 at load.
struct WindowDCProvider {
    // A device context over the client area (whole == FALSE) or the whole window.
    HDC (*acquire)(HWND window, BOOL whole);
    int (*release)(HWND window, HDC dc);
    // The window is gone: drop what is kept for it.
    void (*windowDestroyed)(HWND window);
};

void SetWindowGeometry(const WindowGeometry* geometry);
const WindowGeometry* Geometry();  // null while user32 registered nothing

void SetWindowDCProvider(const WindowDCProvider* provider);
HDC AcquireWindowDC(HWND window, BOOL whole);  // null without a provider
int ReleaseWindowDC(HWND window, HDC dc);       // 0 without a provider
void WindowDestroyed(HWND window);

}  // namespace bridge
}  // namespace winport
