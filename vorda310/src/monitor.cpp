// The engine's debug monitor: a small tool window "Vorda - Debug monitor" (class "VDDEBWND")
// that shows how many dictionaries, data files, open disk files, records, attribute copies and
// attachments are held, and repaints on every change.
#include "engine.h"

namespace vorda {
namespace {

const char kMonitorClass[] = "VDDEBWND";
// Null while no window exists: OpenMonitor sets it, the WM_DESTROY branch of MonitorProc clears
// it, and the other functions test it before they touch the window.
HWND monitor = nullptr;

// Looks the module up by the address of a function inside it, so the window class belongs to the
// library and not to the host program. The reference count stays unchanged, so the lookup does not
// keep the library loaded.
HINSTANCE LibraryInstance() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&OpenMonitor), &self);
    return self;
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The high word is the height of a system font character in pixels. With 16, the margin is 4
    // and the six lines start at 4, 20, 36, 52, 68 and 84.
    int step = HIWORD(GetDialogBaseUnits()), at = step / 4;
    const struct {
        const char* format;
        long value;
    } lines[] = {
        {"Allocated dictionarys: %ld", DictHandleCount()},
        {"Allocated databases: %ld", FileHandleCount()},
        {"Open diskfiles: %ld", OpenDiskFileCount()},
        {"Allocated objects: %ld", static_cast<long>(Counted(kCountRecords))},
        {"Allocated attributes: %ld", static_cast<long>(Counted(kCountAttributes))},
        {"Allocated attachments: %ld", static_cast<long>(Counted(kCountAttachments))},
    };
    for (int i = 0; i < 6; ++i) {
        // The longest label takes 23 characters and a 32-bit number at most 11, so 64 bytes hold
        // any line.
        char text[64];
        int n = wsprintfA(text, lines[i].format, lines[i].value);
        TextOutA(dc, at, at + i * step, text, n);
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

LRESULT CALLBACK MonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_NCACTIVATE: return DefWindowProcA(window, message, TRUE, lParam);  // the frame always looks active
    case WM_DESTROY:
        // Destroying the window also switches counting off and zeroes the counters, so CountUp and
        // CountDown return early from then on.
        if (window == monitor) {
            monitor = nullptr;
            StopCounting();
        }
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void OpenMonitor() {
    if (monitor) return;
    static bool registered = false;
    // The flag is set on success alone, so a failed registration is tried again at the next call,
    // while a reopened window reuses the class.
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = MonitorProc;
        wc.hInstance = LibraryInstance();
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kMonitorClass;
        registered = RegisterClassA(&wc) != 0;
    }
    LONG units = GetDialogBaseUnits();
    int width = 25 * LOWORD(units) + 2 * GetSystemMetrics(SM_CXBORDER);
    int height = GetSystemMetrics(SM_CYSMCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) + 8 * HIWORD(units);
    monitor = CreateWindowExA(WS_EX_TOOLWINDOW, kMonitorClass, "Vorda - Debug monitor", WS_CAPTION | WS_VISIBLE, 5, 50,
                              width, height, nullptr, nullptr, LibraryInstance(), nullptr);
}

void CloseMonitor() {
    if (monitor) DestroyWindow(monitor);
}

void MonitorChanged() {
    // Erasing the background removes digits left over when a number gets shorter. The painting
    // itself waits for WM_PAINT.
    if (monitor) InvalidateRect(monitor, nullptr, TRUE);
}

HWND MonitorWindow() { return monitor; }

}  // namespace vorda
