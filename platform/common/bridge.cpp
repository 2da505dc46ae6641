// The registrations of the windowing and drawing modules and the calls that go through them.
#include "common/bridge.h"

#include "x11/presenter.h"

#include <atomic>

namespace winport {
namespace bridge {

namespace {
std::atomic<const WindowGeometry*> geometry{nullptr};
std::atomic<const WindowDCProvider*> dcProvider{nullptr};
}  // namespace

void SetWindowGeometry(const WindowGeometry* g) { geometry.store(g); }
const WindowGeometry* Geometry() { return geometry.load(); }

void SetWindowDCProvider(const WindowDCProvider* p) { dcProvider.store(p); }

HDC AcquireWindowDC(HWND window, BOOL whole) {
    const WindowDCProvider* p = dcProvider.load();
    return p && p->acquire ? p->acquire(window, whole) : nullptr;
}

// What was drawn through a window's device context is the window's new look: with a display it
// goes on screen.
int ReleaseWindowDC(HWND window, HDC dc) {
    const WindowDCProvider* p = dcProvider.load();
    int released = p && p->release ? p->release(window, dc) : 0;
    if (released) winport::x11::Damaged(window);
    return released;
}

void WindowDestroyed(HWND window) {
    const WindowDCProvider* p = dcProvider.load();
    if (p && p->windowDestroyed) p->windowDestroyed(window);
}

}  // namespace bridge
}  // namespace winport
