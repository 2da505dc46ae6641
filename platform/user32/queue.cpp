// The per-thread message queue and message loop primitives: posting (from any thread), the
// order in which GetMessage and PeekMessage hand messages out (posted, quit, paint, timer), the
// layer's clock and its test form, the idle hook of the test seam, and the key state that
// follows the input messages a thread reads.
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace winport {
namespace user32 {

namespace {

// Shared by all threads, hence atomic. While testClock is set, Now returns testNow, which stands
// still until AdvanceClock or a waiting NextMessage moves it.
std::atomic<bool> testClock{false};
std::atomic<DWORD> testNow{0};

// Guards the map of queues only; the contents of a queue have their own lock. Callers of Queues
// must hold this one.
std::mutex queuesLock;
std::map<DWORD, std::shared_ptr<Queue>>& Queues() {
    static std::map<DWORD, std::shared_ptr<Queue>> queues;
    return queues;
}

// Built on a thread's first call of Thread, which registers its queue, and destroyed when the
// thread ends. A poster that already holds the shared pointer can still finish with the queue
// after that.
struct ThreadHolder {
    ThreadState state;
    ThreadHolder() {
        state.thread = GetCurrentThreadId();
        state.queue = QueueOf(state.thread, true);
    }
    ~ThreadHolder() {
        std::lock_guard<std::mutex> guard(queuesLock);
        Queues().erase(state.thread);
    }
};

bool InRange(UINT message, UINT minMsg, UINT maxMsg) {
    // Two zeros mean no filter, not the range that holds only message 0.
    if (minMsg == 0 && maxMsg == 0) return true;
    return message >= minMsg && message <= maxMsg;
}

// The cut to 32 bits wraps after about 49.7 days, so times are compared by the sign of their
// difference.
DWORD RealNow() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

ThreadState& Thread() {
    thread_local ThreadHolder holder;
    return holder.state;
}

// Lookup and creation happen under one lock, so a thread cannot end up with two queues. Without
// create, a thread that has none gives null.
std::shared_ptr<Queue> QueueOf(DWORD thread, bool create) {
    std::lock_guard<std::mutex> guard(queuesLock);
    auto it = Queues().find(thread);
    if (it != Queues().end()) return it->second;
    if (!create) return nullptr;
    auto q = std::make_shared<Queue>();
    Queues()[thread] = q;
    return q;
}

void PostTo(DWORD thread, const MSG& msg) {
    // Only the calling thread's own queue is made on demand; a message to another thread without a
    // queue is dropped.
    std::shared_ptr<Queue> q = QueueOf(thread, thread == GetCurrentThreadId());
    if (!q) return;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        q->messages.push_back(msg);
    }
    // A reader sleeps either on the condition variable or in the wait for X input, so both are
    // woken.
    q->posted.notify_all();
    winport::x11::Wake();
}

// Works on the calling thread's queue only. Messages still addressed to kFocusTarget stay, since
// their window is chosen when they are read.
void PurgeWindow(HWND window) {
    std::shared_ptr<Queue> q = Thread().queue;
    std::lock_guard<std::mutex> guard(q->lock);
    for (auto it = q->messages.begin(); it != q->messages.end();)
        it = it->hwnd == window ? q->messages.erase(it) : it + 1;
}

DWORD Now() { return testClock.load() ? testNow.load() : RealNow(); }

void TrackKeyState(const MSG& msg) {
    BYTE* keys = Thread().keys;
    // Bit 0x80 means held and bit 0x01 is the toggle, which flips only on a fresh press. From 0x00
    // a press gives 0x81, auto-repeat leaves 0x81, the release gives 0x01 and the next press 0x80.
    auto down = [keys](UINT vk) {
        vk &= 0xFF;
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    };
    auto up = [keys](UINT vk) { keys[vk & 0xFF] &= static_cast<BYTE>(~0x80); };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: down(static_cast<UINT>(msg.wParam)); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: up(static_cast<UINT>(msg.wParam)); break;
    case WM_LBUTTONDOWN: keys[VK_LBUTTON] |= 0x80; break;
    case WM_LBUTTONUP: keys[VK_LBUTTON] &= static_cast<BYTE>(~0x80); break;
    case WM_RBUTTONDOWN: keys[VK_RBUTTON] |= 0x80; break;
    case WM_RBUTTONUP: keys[VK_RBUTTON] &= static_cast<BYTE>(~0x80); break;
    default: break;
    }
}

bool PassesFilter(HWND target, HWND filter) {
    if (!filter) return true;
    // The filter -1 selects messages posted to the thread itself, which have no window.
    if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return target == filter || IsChild(filter, target);
}

// Each turn looks through all sources in order and returns the first match; with wait it then asks
// the idle hook and sleeps, and starts over. Without remove, posted messages and the quit flag
// stay for the next call.
bool NextMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, bool remove, bool wait) {
    ThreadState& t = Thread();
    std::shared_ptr<Queue> q = t.queue;
    bool warned = false;
    for (;;) {
        // With a display, the X windows follow this thread's windows and X input is queued.
        winport::x11::Pump();
        {
            std::lock_guard<std::mutex> guard(q->lock);
            for (size_t i = 0; i < q->messages.size();) {
                MSG& m = q->messages[i];
                // Key messages get their window when they are read, so they follow focus changes
                // caused by the messages before them. Without a focus window the active one
                // receives them.
                if (m.hwnd == kFocusTarget) {
                    HWND to = t.focus && Find(t.focus) ? t.focus : (Find(t.active) ? t.active : nullptr);
                    // No key reaches a window of a disabled top-level window.
                    Window* receiver = Find(to);
                    if (!receiver || (TopLevelOf(receiver)->style & WS_DISABLED)) {
                        // The index stays, because the erase moves the next message into this
                        // place.
                        q->messages.erase(q->messages.begin() + static_cast<std::ptrdiff_t>(i));
                        continue;
                    }
                    // m refers to the queued entry, so the chosen window is kept even if the
                    // filter skips the message or it is only peeked at.
                    m.hwnd = to;
                }
                if (!InRange(m.message, minMsg, maxMsg) || !PassesFilter(m.hwnd, filter)) {
                    ++i;
                    continue;
                }
                *msg = m;
                if (remove) {
                    q->messages.erase(q->messages.begin() + static_cast<std::ptrdiff_t>(i));
                    // The key state moves on only when a message is taken out, so peeking at the
                    // same press repeatedly does not flip the toggle again.
                    TrackKeyState(*msg);
                }
                t.lastMessage = *msg;
                return true;
            }
            // Quit is a flag and not a queued message, so matching posted messages go first. The
            // window filter does not hold it back.
            if (q->quit && InRange(WM_QUIT, minMsg, maxMsg)) {
                *msg = MSG{};
                msg->message = WM_QUIT;
                msg->wParam = static_cast<WPARAM>(q->quitCode);
                msg->time = Now();
                if (remove) q->quit = false;
                return true;
            }
        }
        // remove plays no part here, as nothing is taken from the queue for a paint message.
        if (InRange(WM_PAINT, minMsg, maxMsg)) {
            HWND paint = NextToPaint();
            if (paint && PassesFilter(paint, filter)) {
                *msg = MSG{paint, WM_PAINT, 0, 0, Now(), {0, 0}};
                return true;
            }
        }
        if (InRange(WM_TIMER, minMsg, maxMsg) && DueTimer(msg, filter, remove)) {
            t.lastMessage = *msg;
            return true;
        }
        if (!wait) return false;
        bool hooked = t.idleHook != nullptr;
        // A true result means the hook did something, so all sources are searched again.
        if (hooked && t.idleHook(t.idleContext)) continue;
        DWORD due = 0;
        bool timer = NextTimerDue(&due);
        if (hooked && !timer) {
            // The hook stands in for every person and has nothing more to do: nothing else can
            // come, so the loop ends as if the quit message had come instead of waiting forever.
            std::fprintf(stderr, "winport: the idle hook has nothing to do; the waiting loop ends\n");
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->time = Now();
            return true;
        }
        if (testClock.load()) {
            if (timer) {
                // Instead of sleeping, the test clock jumps to the next timer, and never
                // backwards. The signed difference also holds across the wrap: due 5 and now
                // 0xFFFFFFF0 differ by 21.
                if (static_cast<LONG>(due - testNow.load()) > 0) testNow.store(due);
                continue;
            }
            if (!warned) {
                std::fprintf(stderr, "winport: a message loop waits with an empty queue and no timer\n");
                warned = true;
            }
        }
        std::unique_lock<std::mutex> lock(q->lock);
        // A message posted since the search has already sent its notification, so without this
        // second look the thread would sleep although work is waiting.
        if (!q->messages.empty() || q->quit) continue;
        if (winport::x11::Active()) {
            // X input and posted messages both end the wait.
            lock.unlock();
            // An overdue timer gives a negative difference, which the next line raises to 0.
            // Without a timer the wait is still limited, so the loop looks again from time to
            // time.
            LONG wait_ms = timer && !testClock.load() ? static_cast<LONG>(due - RealNow()) : (testClock.load() ? 50 : 1000);
            winport::x11::Wait(static_cast<int>(std::max<LONG>(wait_ms, 0)));
            continue;
        }
        if (timer && !testClock.load()) {
            LONG wait_ms = static_cast<LONG>(due - RealNow());
            // The wait releases the lock so that others can post. An early wake-up does no harm,
            // since the loop searches again.
            if (wait_ms > 0) q->posted.wait_for(lock, std::chrono::milliseconds(wait_ms));
        } else {
            q->posted.wait_for(lock, std::chrono::milliseconds(testClock.load() ? 50 : 1000));
        }
    }
}

void UseTestClock(bool on) {
    // Starts from the real time so that Now does not jump. If the test clock is already on, the
    // time reached so far is kept.
    if (on && !testClock.load()) testNow.store(RealNow());
    testClock.store(on);
}

void AdvanceClock(DWORD milliseconds) { testNow.fetch_add(milliseconds); }

DWORD ClockNow() { return Now(); }

// The hook belongs to the calling thread; null removes it. The context must stay valid while the
// hook is set.
IdleHook SetIdleHook(IdleHook hook, void* context) {
    ThreadState& t = Thread();
    IdleHook previous = t.idleHook;
    t.idleHook = hook;
    t.idleContext = context;
    return previous;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    Window* w = Checked(window);
    if (!w) return FALSE;
    POINT pt{};
    GetCursorPos(&pt);
    PostTo(w->thread, MSG{window, message, wParam, lParam, Now(), pt});
    return TRUE;
}

WINPORT_API BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // Checked here because PostTo drops a message for an unknown thread without reporting it.
    std::shared_ptr<Queue> q = QueueOf(threadId, threadId == GetCurrentThreadId());
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    PostTo(threadId, MSG{nullptr, message, wParam, lParam, Now(), {0, 0}});
    return TRUE;
}

WINPORT_API void PostQuitMessage(int exitCode) {
    std::shared_ptr<Queue> q = Thread().queue;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        // A second call before the flag is read replaces the exit code.
        q->quit = true;
        q->quitCode = exitCode;
    }
    q->posted.notify_all();
    winport::x11::Wake();
}

// Has three results despite its type: -1 for bad arguments, 0 for quit and 1 otherwise. A loop
// that tests only for non-zero would go on after an error.
WINPORT_API BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (window && window != reinterpret_cast<HWND>(-1) && !Checked(window)) return -1;
    NextMessage(msg, window, filterMin, filterMax, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

WINPORT_API BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) return FALSE;
    return NextMessage(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

WINPORT_API BOOL WaitMessage(void) {
    MSG msg;
    // Nothing is removed, so the message that ended the wait is still there for the next read.
    NextMessage(&msg, nullptr, 0, 0, false, true);
    return TRUE;
}

WINPORT_API DWORD GetMessageTime(void) { return Thread().lastMessage.time; }

WINPORT_API DWORD GetMessagePos(void) {
    const POINT& p = Thread().lastMessage.pt;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

WINPORT_API DWORD GetQueueStatus(UINT flags) {
    DWORD status = 0;
    std::shared_ptr<Queue> q = Thread().queue;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        for (const MSG& m : q->messages) {
            // WM_MOUSEMOVE lies inside the general mouse range, so it has to be tested before that
            // range.
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) status |= QS_KEY;
            else if (m.message == WM_MOUSEMOVE) status |= QS_MOUSEMOVE;
            else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) status |= QS_MOUSEBUTTON;
            else status |= QS_POSTMESSAGE;
        }
        if (q->quit) status |= QS_POSTMESSAGE;
    }
    if (NextToPaint()) status |= QS_PAINT;
    DWORD due;
    if (NextTimerDue(&due) && static_cast<LONG>(due - Now()) <= 0) status |= QS_TIMER;
    status &= flags;
    // Both words carry the same bits: QS_KEY alone gives 0x00010001.
    return MAKELONG(status, status);
}
