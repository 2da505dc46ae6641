// Window objects: the handle table (handles are never reused, a stale one is refused), creation
// and destruction with their messages in the Windows order, the parent, owner and Z-order
// relations, enumeration, window text, and the window data of Get/SetWindowLong.
#include "user32/user32_internal.h"

#include "common/bridge.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace winport {
namespace user32 {

namespace {

// Keeps the windows of the program in a handle table plus parent, owner and Z-order links. Code
// outside holds handles and looks them up again after each message, because a handler may have
// destroyed the window meanwhile. This lock guards the table, the top-level list, the child lists
// and nextHandle. It is not recursive, so code holding it must not call Find or ChildHandles, and
// must not send a message.
std::mutex tableLock;
// The table's reference keeps a window alive; the parent, owner and child links are raw pointers
// that FreeTree must clear before the object goes.
std::unordered_map<HWND, WindowRef>& Table() {
    static std::unordered_map<HWND, WindowRef> table;
    return table;
}
// Top-level windows, topmost first.
std::vector<Window*>& TopLevel() {
    static std::vector<Window*> list;
    return list;
}
// Only grows, by 0x10 per window: 0x10000, then 0x10010. That is why a stale handle finds nothing
// instead of a newer window.
uintptr_t nextHandle = 0x10000;

// Takes no lock itself; both callers hold tableLock. It picks the list from w->parent, so it must
// run before that pointer is changed.
void Unlink(Window* w) {
    std::vector<Window*>& list = w->parent ? w->parent->children : TopLevel();
    auto it = std::find(list.begin(), list.end(), w);
    if (it != list.end()) list.erase(it);
}

// Default placement of overlapped windows: cascading from the top-left corner of the screen.
int cascade = 0;

// First pass of destruction: WM_DESTROY goes to the parent before its children, while the whole
// tree is still in the table and can be looked up by handle.
void SendDestroy(Window* w) {
    WindowRef keep = w->shared_from_this();
    Send(w->handle, WM_DESTROY, 0, 0);
    // Taken after the parent's WM_DESTROY, so children which that handler already destroyed or
    // added are seen as they now stand.
    std::vector<HWND> children = ChildHandles(w);
    for (HWND c : children) {
        Window* child = Find(c);
        if (child && !child->destroying) {
            // Set before the message, so a DestroyWindow on this child from inside a handler
            // returns TRUE at once and does not start a second destruction.
            child->destroying = true;
            SendDestroy(child);
        }
    }
}

// Second pass: frees children before their parent, the reverse of SendDestroy, so WM_NCDESTROY
// reaches a window after its children have left the table.
void FreeTree(Window* w) {
    // Holds the object past the erase from the table below. The last reference is therefore not
    // dropped while tableLock is held, and w stays valid to the end.
    WindowRef keep = w->shared_from_this();
    std::vector<HWND> children = ChildHandles(w);
    for (HWND c : children) {
        Window* child = Find(c);
        if (child) FreeTree(child);
    }
    Send(w->handle, WM_NCDESTROY, 0, 0);
    // The window's timers are first marked with the handle -1 and then removed by that mark, so
    // the predicate needs no capture.
    for (Timer& t : Thread().timers)
        if (t.window == w->handle) t.window = reinterpret_cast<HWND>(-1);
    Thread().timers.erase(std::remove_if(Thread().timers.begin(), Thread().timers.end(),
                                         [](const Timer& t) { return t.window == reinterpret_cast<HWND>(-1); }),
                          Thread().timers.end());
    PurgeWindow(w->handle);
    winport::bridge::WindowDestroyed(w->handle);
    // A child keeps its id where other windows keep a menu, so only a window without WS_CHILD
    // destroys one.
    if (!(w->style & WS_CHILD) && w->menu) DestroyMenu(w->menu);
    w->menu = nullptr;
    w->destroyed = true;
    {
        std::lock_guard<std::mutex> guard(tableLock);
        Unlink(w);
        // Clears the raw pointers that still lead to w, from leftover children here and from owned
        // windows in the loop below; otherwise they would dangle once the object is freed.
        for (Window* child : w->children) child->parent = nullptr;
        w->children.clear();
        for (auto& entry : Table())
            if (entry.second->owner == w) entry.second->owner = nullptr;
        Table().erase(w->handle);
    }
}

}  // namespace

// The raw pointer is good only while the window stays in the table. Code that sends messages and
// then goes on using the object needs FindRef or a new lookup.
Window* Find(HWND handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = Table().find(handle);
    return it == Table().end() ? nullptr : it->second.get();
}

// Like Find, but the caller shares ownership, so the object outlives its removal from the table.
// DestroyWindow relies on this.
WindowRef FindRef(HWND handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = Table().find(handle);
    return it == Table().end() ? nullptr : it->second;
}

// Lookup for API entry points: a null or stale handle gives null and sets the last error, which
// plain Find leaves alone.
Window* Checked(HWND handle) {
    Window* w = Find(handle);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

HWND HandleOf(const Window* w) { return w ? w->handle : nullptr; }

// Returns a copy of the handles, topmost first. Callers can run callbacks or destroy windows
// during their loop without the lock and without invalidating an iterator.
std::vector<HWND> TopLevelWindows() {
    std::lock_guard<std::mutex> guard(tableLock);
    std::vector<HWND> out;
    for (Window* w : TopLevel()) out.push_back(w->handle);
    return out;
}

// The same kind of copy for direct children, in list order; grandchildren are not included.
std::vector<HWND> ChildHandles(const Window* w) {
    std::lock_guard<std::mutex> guard(tableLock);
    std::vector<HWND> out;
    for (Window* c : w->children) out.push_back(c->handle);
    return out;
}

bool ClassInUse(const WindowClass* c) {
    std::lock_guard<std::mutex> guard(tableLock);
    for (auto& entry : Table())
        if (entry.second->cls == c) return true;
    return false;
}

// Climbs parent links, not owner links, so an owned popup is its own top level. Null in gives null
// out, which SetWindowLongPtrA uses to clear an owner.
Window* TopLevelOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

// A window counts as its own descendant, so SetParent also refuses to make a window its own
// parent.
bool IsDescendant(const Window* ancestor, const Window* w) {
    for (const Window* p = w; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

// One hidden ancestor, or one with redrawOff set, is enough to make the whole branch below it
// count as not visible.
bool IsReallyVisible(const Window* w) {
    for (const Window* p = w; p; p = p->parent)
        if (!(p->style & WS_VISIBLE) || p->redrawOff) return false;
    return true;
}

// Packs the control id into the low word and the notification code into the high word of WPARAM,
// so only the low 16 bits of the id arrive.
void NotifyParent(Window* control, UINT code) {
    if (!control || !control->parent) return;
    Send(control->parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
         reinterpret_cast<LPARAM>(control->handle));
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                                 int width, int height, HWND parentHandle, HMENU menu, HINSTANCE instance,
                                 LPVOID param) {
    WindowClass* cls = FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    // A message-only request is handled as having no parent: without WS_CHILD it becomes an
    // ordinary top-level window, with WS_CHILD it fails below.
    if (parentHandle == HWND_MESSAGE) parentHandle = nullptr;
    if (parentHandle) {
        Window* p = Checked(parentHandle);
        if (!p) return nullptr;
        // The same argument means parent for a child and owner for other windows. An owner is
        // always raised to its top-level window, so passing a button makes its enclosing frame the
        // owner.
        if (style & WS_CHILD)
            parent = p;
        else
            owner = TopLevelOf(p);
    } else if (style & WS_CHILD) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    // This local reference keeps w readable to the end of the function even if a handler destroys
    // the window; the Find(hwnd) checks tell whether it still exists.
    auto ref = std::make_shared<Window>();
    Window* w = ref.get();
    w->cls = cls;
    w->proc = cls->proc;
    // WS_VISIBLE is held back until the creation messages are done, and ShowWindow then applies
    // it. The CREATESTRUCT still carries the style as requested.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->parent = parent;
    w->owner = owner;
    w->thread = GetCurrentThreadId();
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    // For a child the menu argument is its control id, not a menu handle.
    if (style & WS_CHILD)
        w->id = reinterpret_cast<LONG_PTR>(menu);
    else
        w->menu = menu;
    // The class menu is a fallback for non-child windows created without one; a numeric menuId
    // wins over menuName.
    if (!(style & WS_CHILD) && !menu && (cls->menuId || !cls->menuName.empty()))
        w->menu = LoadMenuA(cls->instance, cls->menuId ? MAKEINTRESOURCEA(cls->menuId) : cls->menuName.c_str());

    // A default x overrides y as well. Successive windows go to 0, 26, 52 and so on up to 182, and
    // the ninth starts again at 0.
    if (x == CW_USEDEFAULT) {
        if (style & WS_CHILD) {
            x = y = 0;
        } else {
            x = y = 26 * (cascade++ % 8);
        }
    }
    // A default width also replaces the height. On a 1920 by 1080 screen the window gets 1440 by
    // 810; a child gets an empty size.
    if (width == CW_USEDEFAULT) {
        if (style & WS_CHILD) {
            width = height = 0;
        } else {
            width = GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
            height = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
        }
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    w->rect = {x, y, x + width, y + height};
    w->normalRect = w->rect;
    RecalcClient(w);
    {
        // The window must be in the table before WM_NCCREATE, so that its handler can already use
        // the handle.
        std::lock_guard<std::mutex> guard(tableLock);
        w->handle = reinterpret_cast<HWND>(nextHandle);
        nextHandle += 0x10;
        Table()[w->handle] = ref;
        // A new child goes to the end of its parent's list, behind its siblings, while a new
        // top-level window goes to the front as the topmost.
        if (parent)
            parent->children.push_back(w);
        else
            TopLevel().insert(TopLevel().begin(), w);
    }
    HWND hwnd = w->handle;

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentHandle;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // A zero answer cancels creation. The last error is set after DestroyWindow, since the
    // handlers it runs could overwrite it.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handler may have destroyed its own window and still returned success.
    if (!Find(hwnd)) return nullptr;
    // With FALSE the message takes a plain RECT; rgrc[0] is the first member, so the address of
    // the structure serves as one.
    NCCALCSIZE_PARAMS calc{};
    calc.rgrc[0] = w->rect;
    Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    // Turns the answer into window-relative coordinates. A window at 100,50 to 500,350 whose
    // client area comes back as 104,73 to 496,346 stores 4,23,396,296.
    w->clientInWindow = {calc.rgrc[0].left - w->rect.left, calc.rgrc[0].top - w->rect.top,
                         calc.rgrc[0].right - w->rect.left, calc.rgrc[0].bottom - w->rect.top};
    // Only -1 refuses here, unlike WM_NCCREATE where zero does. The handler may have destroyed the
    // window already, hence the lookup first.
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Find(hwnd)) DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    w->created = true;
    Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->clientInWindow.left, w->rect.top + w->clientInWindow.top));
    if (!Find(hwnd)) return nullptr;
    if (parent && !(exStyle & WS_EX_NOPARENTNOTIFY))
        Send(parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
             reinterpret_cast<LPARAM>(hwnd));
    if (!Find(hwnd)) return nullptr;
    // Children are shown without activation, so creating one does not take activation from the
    // current window.
    if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNOACTIVATE : SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

WINPORT_API BOOL DestroyWindow(HWND window) {
    // Holds the object through all the messages below, during which it leaves the table.
    WindowRef ref = FindRef(window);
    if (!ref) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Window* w = ref.get();
    // A repeated call from a handler, such as DestroyWindow inside WM_DESTROY, succeeds without
    // doing anything.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Owned windows go first.
    for (HWND h : TopLevelWindows()) {
        // Looked up anew at each step, because destroying one owned window can take others of the
        // copied list with it.
        Window* other = Find(h);
        if (other && other->owner == w && !other->destroying) DestroyWindow(h);
    }
    // The visible bit goes first, so the parent area marked as exposed is no longer covered by a
    // window that counts as visible.
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        if (w->parent) MarkExposed(w->parent, &w->rect);
    }
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        Send(w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
             reinterpret_cast<LPARAM>(window));
    ForgetWindow(w);
    // WM_DESTROY must reach the whole tree before FreeTree starts removing windows, so handlers
    // can still read their children.
    SendDestroy(w);
    FreeTree(w);
    return TRUE;
}

WINPORT_API BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

// Climbs only while the windows have WS_CHILD, so the chain ends at a popup even if that has a
// parent link. A window is not its own child.
WINPORT_API BOOL IsChild(HWND parentHandle, HWND window) {
    Window* p = Find(parentHandle);
    Window* w = Find(window);
    if (!p || !w || p == w) return FALSE;
    for (Window* q = w; q && (q->style & WS_CHILD); q = q->parent)
        if (q->parent == p) return TRUE;
    return FALSE;
}

// An owner is reported only for WS_POPUP windows; an owned overlapped window gives null.
WINPORT_API HWND GetParent(HWND window) {
    Window* w = Checked(window);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return HandleOf(w->parent);
    return (w->style & WS_POPUP) ? HandleOf(w->owner) : nullptr;
}

WINPORT_API HWND SetParent(HWND window, HWND newParent) {
    Window* w = Checked(window);
    if (!w) return nullptr;
    Window* p = newParent ? Checked(newParent) : nullptr;
    if (newParent && !p) return nullptr;
    // Refuses a new parent inside the window's own subtree; the link would close a loop and
    // climbing the parents would never end.
    if (p && IsDescendant(w, p)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = HandleOf(w->parent);
    {
        std::lock_guard<std::mutex> guard(tableLock);
        // Unlink comes before the new parent is stored, since it finds the old list through
        // w->parent. The window then goes to the front of its new list; style and rectangle are
        // not touched.
        Unlink(w);
        w->parent = p;
        if (p)
            p->children.insert(p->children.begin(), w);
        else
            TopLevel().insert(TopLevel().begin(), w);
    }
    // Null is returned for a former top-level window as well as on failure, so the result alone
    // does not tell them apart.
    return old;
}

WINPORT_API HWND GetAncestor(HWND window, UINT flags) {
    Window* w = Checked(window);
    if (!w) return nullptr;
    switch (flags) {
    case GA_PARENT: return HandleOf(w->parent);
    case GA_ROOT: return HandleOf(TopLevelOf(w));
    // Alternates between climbing to the top level and stepping to its owner. A button in a dialog
    // owned by a frame gives the frame.
    case GA_ROOTOWNER: {
        Window* r = TopLevelOf(w);
        while (r->owner) r = TopLevelOf(r->owner);
        return HandleOf(r);
    }
    default: return nullptr;
    }
}

WINPORT_API HWND GetWindow(HWND window, UINT command) {
    Window* w = Checked(window);
    if (!w) return nullptr;
    if (command == GW_OWNER) return HandleOf(w->owner);
    if (command == GW_CHILD) {
        std::vector<HWND> c = ChildHandles(w);
        return c.empty() ? nullptr : c.front();
    }
    // Siblings are the parent's children or, without a parent, the top-level windows. The front of
    // the list is topmost, so GW_HWNDNEXT moves down and GW_HWNDPREV up.
    std::vector<HWND> siblings = w->parent ? ChildHandles(w->parent) : TopLevelWindows();
    auto it = std::find(siblings.begin(), siblings.end(), window);
    if (it == siblings.end()) return nullptr;
    switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

WINPORT_API HWND GetTopWindow(HWND window) {
    if (!window) {
        std::vector<HWND> top = TopLevelWindows();
        return top.empty() ? nullptr : top.front();
    }
    return GetWindow(window, GW_CHILD);
}

// There is no desktop window object; the null handle stands for the screen.
WINPORT_API HWND GetDesktopWindow(void) { return nullptr; }

// Depth first, each window before its own children: A, A's child, then B. A false from the
// callback stops the whole walk, and the lookup after it skips the subtree of a window the
// callback destroyed.
static bool EnumTree(Window* w, WNDENUMPROC procedure, LPARAM param) {
    for (HWND h : ChildHandles(w)) {
        if (!procedure(h, param)) return false;
        Window* child = Find(h);
        if (child && !EnumTree(child, procedure, param)) return false;
    }
    return true;
}

WINPORT_API BOOL EnumChildWindows(HWND parentHandle, WNDENUMPROC procedure, LPARAM param) {
    if (!procedure) return FALSE;
    // A null parent lists the top-level windows only, without going down into their children.
    if (!parentHandle) return EnumWindows(procedure, param);
    Window* p = Checked(parentHandle);
    if (!p) return FALSE;
    return EnumTree(p, procedure, param) ? TRUE : FALSE;
}

WINPORT_API BOOL EnumWindows(WNDENUMPROC procedure, LPARAM param) {
    if (!procedure) return FALSE;
    for (HWND h : TopLevelWindows())
        if (Find(h) && !procedure(h, param)) return FALSE;
    return TRUE;
}

WINPORT_API BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC procedure, LPARAM param) {
    if (!procedure) return FALSE;
    for (HWND h : TopLevelWindows()) {
        // Windows destroyed by an earlier callback are skipped, as the handle list was copied
        // before the loop.
        Window* w = Find(h);
        if (w && w->thread == threadId && !procedure(h, param)) return FALSE;
    }
    return TRUE;
}

WINPORT_API HWND FindWindowExA(HWND parentHandle, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    std::vector<HWND> list;
    if (parentHandle) {
        Window* p = Checked(parentHandle);
        if (!p) return nullptr;
        list = ChildHandles(p);
    } else {
        list = TopLevelWindows();
    }
    WindowClass* cls = className ? FindClass(className) : nullptr;
    if (className && !cls) return nullptr;
    // With childAfter given, the search begins just behind it. If that handle is not in the list,
    // started stays false and nothing is found.
    bool started = childAfter == nullptr;
    for (HWND h : list) {
        if (!started) {
            started = h == childAfter;
            continue;
        }
        Window* w = Find(h);
        if (!w) continue;
        // Classes are compared by their registered object, and the title against the stored text
        // without sending WM_GETTEXT. A null argument matches any window.
        if (cls && w->cls != cls) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return nullptr;
}

WINPORT_API HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    return FindWindowExA(nullptr, nullptr, className, windowName);
}

WINPORT_API DWORD GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    Window* w = Checked(window);
    if (!w) return 0;
    // The table only holds windows of this process, so the process id is the current one.
    if (processId) *processId = GetCurrentProcessId();
    return w->thread;
}

WINPORT_API BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!Checked(window)) return FALSE;
    // Goes through a message so that the window procedure can handle its own text; null is passed
    // on as an empty string.
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

WINPORT_API int GetWindowTextA(HWND window, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves a valid empty string in the buffer when the handle is refused.
    buffer[0] = '\0';
    if (!Checked(window)) return 0;
    return static_cast<int>(Send(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

WINPORT_API int GetWindowTextLengthA(HWND window) {
    if (!Checked(window)) return 0;
    return static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0));
}

// ---- window data ------------------------------------------------------------------------------

static bool ExtraSlot(Window* w, int index, size_t bytes) {
    // The sign test comes before the cast, which would turn a negative index into a huge one. With
    // 8 extra bytes, index 4 admits 4 bytes but not 8.
    return index >= 0 && static_cast<size_t>(index) + bytes <= w->extra.size();
}

WINPORT_API LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    Window* w = Checked(window);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : HandleOf(w->owner));
    case GWLP_ID: return w->id;
    // Passing through LONG sign-extends on 64-bit: a style with the top bit set, like WS_POPUP,
    // comes back negative.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default:
        // Tries a pointer-sized slot first, then a LONG if the tail is too short. With 12 extra
        // bytes and 8-byte pointers, index 8 reads a LONG. The copy by memcpy allows unaligned
        // indexes.
        if (ExtraSlot(w, index, sizeof(LONG_PTR))) {
            LONG_PTR v;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        if (ExtraSlot(w, index, sizeof(LONG))) {
            LONG v;
            std::memcpy(&v, w->extra.data() + index, sizeof v);
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

// The WM_STYLECHANGING handler may edit styleNew, so the stored value is read from the structure,
// not from the argument.
static void ChangeStyle(Window* w, int index, DWORD value) {
    STYLESTRUCT change{index == GWL_STYLE ? w->style : w->exStyle, value};
    Send(w->handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    if (!Find(w->handle)) return;
    // Read again after the message, because its handler may itself have changed the style;
    // WM_STYLECHANGED then reports the value really replaced.
    DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
    if (index == GWL_STYLE)
        w->style = change.styleNew;
    else
        w->exStyle = change.styleNew;
    change.styleOld = old;
    Send(w->handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

WINPORT_API LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    Window* w = Checked(window);
    if (!w) return 0;
    // Must be read before the switch changes the value; it is the return value of the function.
    LONG_PTR old = GetWindowLongPtrA(window, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        // A child is moved to a new parent; other windows only get a new owner, and a zero value
        // removes it.
        if (w->style & WS_CHILD)
            SetParent(window, reinterpret_cast<HWND>(value));
        else
            w->owner = TopLevelOf(Find(reinterpret_cast<HWND>(value)));
        break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE:
    case GWL_EXSTYLE: ChangeStyle(w, index, static_cast<DWORD>(value)); break;
    case GWLP_USERDATA: w->userData = value; break;
    default:
        // The widths are tried in the same order as in GetWindowLongPtrA, so a value is read back
        // from the bytes it was written to.
        if (ExtraSlot(w, index, sizeof(LONG_PTR))) {
            std::memcpy(w->extra.data() + index, &value, sizeof value);
        } else if (ExtraSlot(w, index, sizeof(LONG))) {
            LONG v = static_cast<LONG>(value);
            std::memcpy(w->extra.data() + index, &v, sizeof v);
        } else {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    return old;
}

WINPORT_API LONG GetWindowLongA(HWND window, int index) {
    Window* w = Checked(window);
    if (!w) return 0;
    // Extra bytes are read as exactly one LONG. The pointer version would take 8 bytes on 64-bit
    // and mix in the neighbouring slot. Negative indexes and dialogs go on to that version, cut to
    // a LONG.
    if (index >= 0 && !w->isDialog) {
        if (!ExtraSlot(w, index, sizeof(LONG))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

// On a dialog the DWLP_ slots are pointer-sized: a 32-bit value is stored sign-extended, so that
// DWL_MSGRESULT set with SetWindowLong reads back whole.
WINPORT_API LONG SetWindowLongA(HWND window, int index, LONG value) {
    Window* w = Checked(window);
    if (!w) return 0;
    // Exactly one LONG is written: with two slots at 0 and 4, a pointer-sized write to slot 0
    // would wipe slot 4.
    if (index >= 0 && !w->isDialog) {
        if (!ExtraSlot(w, index, sizeof(LONG))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG old;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

WINPORT_API WORD GetWindowWord(HWND window, int index) {
    Window* w = Checked(window);
    // Words exist only in the extra bytes; an index outside them gives 0 without setting the last
    // error.
    if (!w || !ExtraSlot(w, index, sizeof(WORD))) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

WINPORT_API WORD SetWindowWord(HWND window, int index, WORD value) {
    Window* w = Checked(window);
    if (!w || !ExtraSlot(w, index, sizeof(WORD))) return 0;
    WORD old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

WINPORT_API BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
    Window* w = Checked(window);
    if (!w || !name) return FALSE;
    // Replaces an earlier value of that name. Set, get and remove build the key in the same way
    // and must stay alike, or stored entries are no longer found.
    w->props[UpperName(NameOf(name))] = data;
    return TRUE;
}

WINPORT_API HANDLE GetPropA(HWND window, LPCSTR name) {
    Window* w = Find(window);
    if (!w || !name) return nullptr;
    auto it = w->props.find(UpperName(NameOf(name)));
    return it == w->props.end() ? nullptr : it->second;
}

WINPORT_API HANDLE RemovePropA(HWND window, LPCSTR name) {
    Window* w = Find(window);
    if (!w || !name) return nullptr;
    auto it = w->props.find(UpperName(NameOf(name)));
    if (it == w->props.end()) return nullptr;
    // Saved before the erase, which invalidates the iterator. The value goes back to the caller
    // and nothing is freed here.
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}
