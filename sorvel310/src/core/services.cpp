// Engine-wide state of Sorvel310: the tolerances, the warning mode and the error report, the
// version handshake, the per-thread ring of literal points, the count of live models and the
// "SORVEL.INI" debug-monitor switch read when the library is loaded.
#include <atomic>
#include <cmath>

#include "core/sorvel_internal.h"

namespace sorvel {

Tolerances g_tol = {
    0.01,                            // distance
    0.0001,                          // its square
    kTenthDegree,                    // angle
    std::cos(kTenthDegree),          // cosine: the parallel test
    std::sin(kTenthDegree),          // sine
    0.05,                            // plane side
    0.01,                            // polygon
    0.0001,                          // its square
};

namespace {

std::atomic<int16_t> warningMode{1};
std::atomic<int32_t> liveModels{0};
// The debug monitor window (none while it is off); the model count runs while it exists.
HWND monitorWindow = nullptr;
bool monitorRequested = false;
const char kMonitorClass[] = "GMDEBWND";

HINSTANCE LibraryInstance() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&sorvel310_version_nmb), &self);
    return self;
}

// Shows the count kept in the window's extra value.
LRESULT CALLBACK MonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: SetWindowLongA(window, 0, 0); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
        SetBkMode(dc, TRANSPARENT);
        int at = HIWORD(GetDialogBaseUnits()) / 4;
        char text[64];
        int n = wsprintfA(text, "Initialized models: %ld", static_cast<long>(GetWindowLongA(window, 0)));
        TextOutA(dc, at, at, text, n);
        SelectObject(dc, old);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCACTIVATE: return DefWindowProcA(window, message, TRUE, lParam);  // the frame always looks active
    case WM_DESTROY:
        if (window == monitorWindow) monitorWindow = nullptr;  // the count stops
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// 100 slots of literal points per thread; the first call uses slot 1.
struct PointRing {
    gm_point slots[100];
    int index = 0;
};
thread_local PointRing ring;

gm_point* NextRingSlot(double x, double y, double z) {
    ring.index = ring.index == 99 ? 0 : ring.index + 1;
    gm_point* slot = &ring.slots[ring.index];
    slot->x = x;
    slot->y = y;
    slot->z = z;
    return slot;
}

// Finds "SORVEL.INI" in the folder of this library's own file and reads its switch.
void ReadConfiguration() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&sorvel310_version_nmb), &self))
        return;
    char path[300 + 16];
    DWORD length = GetModuleFileNameA(self, path, 300);
    if (length == 0 || length >= 300) return;
    path[length] = '\0';
    char* slash = std::strrchr(path, '\\');
    if (slash) *slash = '\0';
    std::strcat(path, "\\SORVEL.INI");
    monitorRequested = ReadDebugSwitch(path);
}

// The library's load: the configuration switch and the monitor it asks for (the tolerances and
// constants are set statically); its unload closes the monitor.
__attribute__((constructor)) void LoadEngine() {
    ReadConfiguration();
    if (monitorRequested) OpenMonitor();
}

__attribute__((destructor)) void UnloadEngine() {
    if (monitorWindow) DestroyWindow(monitorWindow);
}

}  // namespace

bool ReadDebugSwitch(const char* iniPath) {
    if (GetFileAttributesA(iniPath) == INVALID_FILE_ATTRIBUTES) return false;
    char value[101] = "";
    GetPrivateProfileStringA("SORVEL", "DebugWnd", "", value, 100, iniPath);
    return value[0] > '0';
}

bool DebugMonitorRequested() {
    return monitorRequested;
}

void ReportError(const char* text) {
    if (warningMode.load() != 0) gwmsg(nullptr, text);
}

HWND OpenMonitor() {
    if (monitorWindow) return monitorWindow;
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MonitorProc;
        wc.cbWndExtra = sizeof(LONG);
        wc.hInstance = LibraryInstance();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kMonitorClass;
        registered = RegisterClassA(&wc) != 0;
    }
    LONG units = GetDialogBaseUnits();
    int width = 25 * LOWORD(units) + 2 * GetSystemMetrics(SM_CXBORDER);
    int height = GetSystemMetrics(SM_CYSMCAPTION) + 2 * (HIWORD(units) + GetSystemMetrics(SM_CYBORDER));
    monitorWindow = CreateWindowExA(WS_EX_TOOLWINDOW, kMonitorClass, "Sorvel - Debug monitor", WS_CAPTION | WS_VISIBLE,
                                    5, 200, width, height, nullptr, nullptr, LibraryInstance(), nullptr);
    return monitorWindow;
}

void CountModel(int delta) {
    if (!monitorWindow) return;
    liveModels += delta;
    SetWindowLongA(monitorWindow, 0, liveModels.load());
    InvalidateRect(monitorWindow, nullptr, TRUE);
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int16_t gm_warningmode_set(int16_t mode) {
    warningMode = mode;
    return mode;
}

SORVEL_API void gm_tolerances_get(gm_tolerances* out) {
    std::memset(out, 0, sizeof *out);
    out->distance = g_tol.distance;
    out->angle = g_tol.angle;
    out->plane = g_tol.plane;
    out->polygon = g_tol.polygon;
}

// No checks: the caller's values are taken as they are.
SORVEL_API void gm_tolerances_set(const gm_tolerances* in) {
    g_tol.distance = in->distance;
    g_tol.distance2 = in->distance * in->distance;
    g_tol.angle = in->angle;
    g_tol.angleCos = std::cos(in->angle);
    g_tol.angleSin = std::cos(kHalfPi - in->angle);
    g_tol.plane = in->plane;
    g_tol.polygon = in->polygon;
    g_tol.polygon2 = in->polygon * in->polygon;
}

SORVEL_API int32_t sorvel310_version_nmb(int32_t version) {
    return version >= 2003100 && version <= 2005040 ? 2005040 : -2005040;
}

SORVEL_API gm_point* gm_point_t(double x, double y, double z) {
    return NextRingSlot(x, y, z);
}

SORVEL_API gm_vector* gm_vector_t(double x, double y, double z) {
    return NextRingSlot(x, y, z);
}

SORVEL_API void gm_debug_show_allocation_info(HWND owner) {
    gwnearmsg(owner, "nModel=%d", liveModels.load());
}
