// Sending and dispatching messages, the default window procedure, and the translation of key
// strokes into characters.
#include "user32/user32_internal.h"

#include "x11/presenter.h"

#include <atomic>

namespace winport {
namespace user32 {

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    WNDPROC proc = ref->proc;
    if (!proc) return 0;
    ThreadState& t = Thread();
    ++t.sendDepth;
    LRESULT result = proc(window, message, wParam, lParam);
    --t.sendDepth;
    return result;
}

namespace {

// The character a key gives with the shift and caps-lock states of the thread; 0 for none.
char CharOfKey(UINT vk, const BYTE* keys) {
    bool shift = (keys[VK_SHIFT] & 0x80) != 0;
    bool control = (keys[VK_CONTROL] & 0x80) != 0;
    bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : static_cast<char>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
    }
}

// WM_SETCURSOR: the parent of a child window is asked first (TRUE from it ends the matter); in
// the client area the class cursor of the window under the mouse (wParam) is set, when its class
// has one, so that a parent asked on a child's behalf gives the child's cursor, and a window
// whose class has none keeps the cursor it set itself; on a sizing border the matching double
// arrow, elsewhere outside the client area the arrow. A button pressed where the hit test found
// an error beeps; pressed on a disabled top-level window, the window it waits for (its enabled
// popup) comes forward and is activated.
LRESULT DefaultCursor(Window* w, WPARAM wParam, LPARAM lParam) {
    if ((w->style & WS_CHILD) && w->parent && Send(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
    short hit = static_cast<short>(LOWORD(lParam));
    UINT mouse = HIWORD(lParam);
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
            if (!(w->style & WS_CHILD) && (w->style & WS_DISABLED)) ShowEnabledPopup(w);
            MessageBeep(0);
        }
        return FALSE;
    }
    if (hit == HTCLIENT) {
        Window* under = Find(reinterpret_cast<HWND>(wParam));
        HCURSOR cursor = (under ? under : w)->cls->cursor;
        if (!cursor) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
    }
    SetCursor(LoadCursorA(nullptr, shape));
    return TRUE;
}

}  // namespace

bool LeavesStateAlone(UINT message) {
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_DESTROY:
    case WM_NCDESTROY: return true;
    default: return false;
    }
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Checked(window)) return 0;
    return Send(window, message, wParam, lParam);
}

WINPORT_API BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Checked(window)) return FALSE;
    Send(window, message, wParam, lParam);
    return TRUE;
}

WINPORT_API BOOL InSendMessage(void) { return FALSE; }

WINPORT_API LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return 0;
    WindowRef keep = FindRef(window);
    return procedure(window, message, wParam, lParam);
}

WINPORT_API UINT RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex lock;
    static std::map<std::string, UINT> registered;
    std::lock_guard<std::mutex> guard(lock);
    std::string key = UpperName(name);
    auto it = registered.find(key);
    if (it != registered.end()) return it->second;
    UINT id = 0xC000 + static_cast<UINT>(registered.size());
    registered[key] = id;
    return id;
}

// A window that does not validate its update region in WM_PAINT is validated afterwards, so
// that a message loop never repeats the paint of a window that draws nothing.
WINPORT_API LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    if (!msg->hwnd) return 0;
    WindowRef ref = FindRef(msg->hwnd);
    if (!ref) return 0;
    LRESULT result = Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT && !ref->destroyed) {
        if (ref->updatePending) ValidateRect(msg->hwnd, nullptr);
        PaintPendingFrame(ref.get());
    }
    return result;
}

WINPORT_API BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Keys from a display type what its keyboard says; the layer's own keys a US keyboard's.
    char c = 0;
    if (!winport::x11::CharacterOf(*msg, &c)) c = CharOfKey(static_cast<UINT>(msg->wParam), Thread().keys);
    if (!c) return FALSE;
    MSG ch = *msg;
    ch.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    ch.wParam = static_cast<BYTE>(c);
    std::shared_ptr<Queue> q = Thread().queue;
    std::lock_guard<std::mutex> guard(q->lock);
    q->messages.push_front(ch);
    return TRUE;
}

WINPORT_API LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(window);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* calc = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (!calc) return 0;
        RECT in = FrameInsets(w->style, w->exStyle, w->menu != nullptr);
        RECT& r = calc->rgrc[0];
        r.left += in.left;
        r.top += in.top;
        r.right -= in.right;
        r.bottom -= in.bottom;
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return 0;
    }
    case WM_NCHITTEST: return NonClientHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: DefaultNonClientPaint(w); return 0;
    case WM_NCLBUTTONDOWN: NonClientButtonDown(w, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_NCLBUTTONDBLCLK: NonClientDoubleClick(w, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if ((w->style & WS_CAPTION) == WS_CAPTION) RedrawFrame(w);
        return TRUE;
    case WM_GETTEXT: return CopyText(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
        HICON old = wParam == ICON_SMALL ? w->iconSmall : w->iconBig;
        (wParam == ICON_SMALL ? w->iconSmall : w->iconBig) = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->iconSmall : w->iconBig);
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        if (!w->cls->background) return 0;
        FillBackground(reinterpret_cast<HDC>(wParam), window, w->cls->background);
        return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(
            GetSysColorBrush(message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE));
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            LRESULT r = Send(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: return DefaultCursor(w, wParam, lParam);
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &p);
        Send(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        if ((w->style & WS_CHILD) && w->parent) Send(w->parent->handle, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F1) {
            HELPINFO info{};
            info.cbSize = sizeof info;
            info.iContextType = HELPINFO_WINDOW;
            info.iCtrlId = static_cast<int>(w->id);
            info.hItemHandle = window;
            GetCursorPos(&info.MousePos);
            Send(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    case WM_HELP:
        if ((w->style & WS_CHILD) && w->parent)
            Send(w->parent->handle, WM_HELP, wParam, lParam);
        else if (w->owner)
            Send(w->owner->handle, WM_HELP, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
            Window* top = TopLevelOf(w);
            Send(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_MOUSEWHEEL:
        // A child that does not scroll passes the wheel to its parent.
        if ((w->style & WS_CHILD) && w->parent) return Send(w->parent->handle, message, wParam, lParam);
        return 0;
    case WM_SYSCHAR:
        // A character typed with Alt down works the menus of the top-level window.
        if (lParam & (1 << 29)) Send(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SETREDRAW:
        // Off, the window and its children are left unpainted, what waited for painting dropped,
        // until it is turned on again; turning it on repaints nothing by itself.
        if (wParam) {
            w->redrawOff = false;
        } else {
            ValidateRect(window, nullptr);
            EnumChildWindows(
                window, [](HWND child, LPARAM) { return ValidateRect(child, nullptr); }, 0);
            w->redrawOff = true;
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: Send(window, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
        case SC_MOUSEMENU: TrackMenuBar(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); break;
        case SC_KEYMENU: TrackMenuKey(w, static_cast<char>(lParam)); break;
        default: break;
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOMOVE))
            Send(window, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->clientInWindow.left, w->rect.top + w->clientInWindow.top));
        if (!(pos->flags & SWP_NOSIZE) && Find(window)) {
            WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            Send(window, WM_SIZE, kind, MAKELPARAM(ClientWidth(w), ClientHeight(w)));
        }
        return 0;
    }
    case WM_NCACTIVATE: return NonClientActivate(w, wParam != 0);
    case WM_QUERYENDSESSION: return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return -1;
    default: return 0;
    }
}
