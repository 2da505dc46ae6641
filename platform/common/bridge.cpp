// The registrations of the windowing and drawing modules and the calls that go through them.
#include "common/bridge.h"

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

int ReleaseWindowDC(HWND window, HDC dc) {
    const WindowDCProvider* p = dcProvider.load();
    return p && p->release ? p->release(window, dc) : 0;
}

void WindowDestroyed(HWND window) {
    const WindowDCProvider* p = dcProvider.load();
    if (p && p->windowDestroyed) p->windowDestroyed(window);
}

}  // namespace bridge
}  // namespace winport
