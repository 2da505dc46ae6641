// Timers: per thread, on the layer's clock. A due timer becomes a WM_TIMER message when the
// queue has nothing of higher rank; it is then rescheduled one interval later (no catching up),
// as Windows does.
#include "user32/user32_internal.h"

#include <algorithm>
#include <atomic>

namespace winport {
namespace user32 {

bool DueTimer(MSG* msg, HWND filter, bool remove) {
    ThreadState& t = Thread();
    DWORD now = Now();
    for (Timer& timer : t.timers) {
        if (static_cast<LONG>(timer.due - now) > 0) continue;
        if (!PassesFilter(timer.window, filter)) continue;
        *msg = MSG{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), now, {0, 0}};
        if (remove) timer.due = now + timer.interval;
        return true;
    }
    return false;
}

bool NextTimerDue(DWORD* due) {
    ThreadState& t = Thread();
    if (t.timers.empty()) return false;
    DWORD now = Now();
    LONG best = 0;
    bool found = false;
    for (const Timer& timer : t.timers) {
        LONG left = static_cast<LONG>(timer.due - now);
        if (!found || left < best) best = left;
        found = true;
    }
    *due = now + static_cast<DWORD>(std::max<LONG>(best, 0));
    return true;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

// A window timer is named by window and identifier (setting it again restarts it); a timer
// without window gets a new identifier of its own.
WINPORT_API UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    if (window) {
        Window* w = Checked(window);
        if (!w) return 0;
        if (w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    ThreadState& t = Thread();
    milliseconds = std::max(milliseconds, 10u);
    if (!window) {
        static std::atomic<UINT_PTR> nextId{0x7FFF0000};
        id = ++nextId;
    }
    for (Timer& timer : t.timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = milliseconds;
            timer.due = Now() + milliseconds;
            timer.proc = procedure;
            return window ? 1 : id;
        }
    }
    t.timers.push_back(Timer{window, id, milliseconds, Now() + milliseconds, procedure});
    return window ? (id ? id : 1) : id;
}

WINPORT_API BOOL KillTimer(HWND window, UINT_PTR id) {
    ThreadState& t = Thread();
    auto it = std::find_if(t.timers.begin(), t.timers.end(),
                           [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    if (it == t.timers.end()) return FALSE;
    t.timers.erase(it);
    return TRUE;
}
