// X events of the presenter's windows as the layer's input: buttons, motion and the wheel with
// the button and key state, keys as virtual keys (and the character each typed, in the ANSI code
// page, for TranslateMessage), the input focus as activation, moves and sizes made by the window
// manager (started from the layer's own caption and borders), iconifying and restoring by the
// window manager as the window menu's minimise and restore, exposed areas, and the window
// manager's close request as WM_CLOSE (refused while the window is disabled).
#include "x11/presenter.h"

#include "x11/x11_internal.h"
#include "user32/user32_internal.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace winport {
namespace x11 {

namespace {

// One notch of the wheel (WHEEL_DELTA): X gives notches as presses of buttons 4 (away from the
// user) and 5.
constexpr int kWheelNotch = 120;

// MK_ flags of an X event's state (the state before the event).
WPARAM MouseKeys(unsigned state) {
    WPARAM keys = 0;
    if (state & Button1Mask) keys |= MK_LBUTTON;
    if (state & Button2Mask) keys |= MK_MBUTTON;
    if (state & Button3Mask) keys |= MK_RBUTTON;
    if (state & ShiftMask) keys |= MK_SHIFT;
    if (state & ControlMask) keys |= MK_CONTROL;
    return keys;
}

// The virtual key of a key: by its keysym without modifiers (the number pad's digits by the
// keysym it gave); 0 for a key the layer has no virtual key for.
UINT VirtualKey(KeySym plain, KeySym given) {
    if (given >= XK_KP_0 && given <= XK_KP_9) return VK_NUMPAD0 + static_cast<UINT>(given - XK_KP_0);
    if (plain >= XK_a && plain <= XK_z) return 'A' + static_cast<UINT>(plain - XK_a);
    if (plain >= XK_A && plain <= XK_Z) return 'A' + static_cast<UINT>(plain - XK_A);
    if (plain >= XK_0 && plain <= XK_9) return '0' + static_cast<UINT>(plain - XK_0);
    if (plain >= XK_F1 && plain <= XK_F24) return VK_F1 + static_cast<UINT>(plain - XK_F1);
    struct Pair {
        KeySym sym;
        UINT vk;
    } static const pairs[] = {
        {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},         {XK_ISO_Left_Tab, VK_TAB},  {XK_Return, VK_RETURN},
        {XK_KP_Enter, VK_RETURN},  {XK_Escape, VK_ESCAPE},   {XK_space, VK_SPACE},       {XK_Shift_L, VK_SHIFT},
        {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
        {XK_Alt_R, VK_MENU},       {XK_Meta_L, VK_MENU},     {XK_ISO_Level3_Shift, VK_MENU}, {XK_Pause, VK_PAUSE},
        {XK_Caps_Lock, VK_CAPITAL}, {XK_Prior, VK_PRIOR},    {XK_Next, VK_NEXT},         {XK_End, VK_END},
        {XK_Home, VK_HOME},        {XK_Left, VK_LEFT},       {XK_Up, VK_UP},             {XK_Right, VK_RIGHT},
        {XK_Down, VK_DOWN},        {XK_Print, VK_SNAPSHOT},  {XK_Insert, VK_INSERT},     {XK_Delete, VK_DELETE},
        {XK_Help, VK_HELP},        {XK_Menu, VK_APPS},       {XK_Super_L, VK_LWIN},      {XK_Super_R, VK_RWIN},
        {XK_Num_Lock, VK_NUMLOCK}, {XK_Scroll_Lock, VK_SCROLL}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
        {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
        {XK_KP_Insert, VK_INSERT}, {XK_KP_Delete, VK_DELETE}, {XK_KP_Home, VK_HOME},     {XK_KP_End, VK_END},
        {XK_KP_Prior, VK_PRIOR},   {XK_KP_Next, VK_NEXT},    {XK_KP_Left, VK_LEFT},      {XK_KP_Up, VK_UP},
        {XK_KP_Right, VK_RIGHT},   {XK_KP_Down, VK_DOWN},
        // The punctuation keys of a US keyboard (VK_OEM_1 ... VK_OEM_7, VK_OEM_PLUS ...).
        {XK_semicolon, 0xBA},      {XK_equal, 0xBB},         {XK_comma, 0xBC},           {XK_minus, 0xBD},
        {XK_period, 0xBE},         {XK_slash, 0xBF},         {XK_grave, 0xC0},           {XK_bracketleft, 0xDB},
        {XK_backslash, 0xDC},      {XK_bracketright, 0xDD},  {XK_apostrophe, 0xDE},      {XK_less, 0xE2},
    };
    for (const Pair& p : pairs)
        if (p.sym == plain) return p.vk;
    // Other character keys of the keyboard (letters with accents ...): VK_OEM_8.
    if ((plain >= 0x20 && plain <= 0xFF) || (plain & 0xFF000000) == 0x01000000) return 0xDF;
    return 0;
}

// The character a key press typed, in the ANSI code page: what XLookupString gave (control
// characters included), a Unicode keysym converted; 0 for none.
char Character(XKeyEvent* key) {
    char bytes[16];
    KeySym sym = NoSymbol;
    int n = XLookupString(key, bytes, sizeof bytes, &sym, nullptr);
    if (n == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) return bytes[0];
    WCHAR unicode = 0;
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) unicode = static_cast<WCHAR>(sym);
    else if ((sym & 0xFF000000) == 0x01000000 && (sym & 0xFFFFFF) <= 0xFFFF) unicode = static_cast<WCHAR>(sym & 0xFFFF);
    else if (sym == XK_EuroSign) unicode = 0x20AC;
    if (!unicode) return 0;
    char ansi = 0;
    BOOL lost = FALSE;
    if (WideCharToMultiByte(CP_ACP, 0, &unicode, 1, &ansi, 1, nullptr, &lost) != 1 || lost) return 0;
    return ansi;
}

void Key(XKeyEvent key, bool press) {
    KeySym plain, given = NoSymbol;
    bool repeat;
    LPARAM slot = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Connection* c = Conn();
        if (!c) return;
        plain = XLookupKeysym(&key, 0);
        char ignored[16];
        XLookupString(&key, ignored, sizeof ignored, &given, nullptr);
        repeat = press && c->keysDown.count(key.keycode) != 0;
        if (press) {
            c->keysDown.insert(key.keycode);
            unsigned n = c->nextTyped++ % 16;
            c->typed[n] = Character(&key);
            slot = static_cast<LPARAM>(n) << 25;
        } else {
            c->keysDown.erase(key.keycode);
        }
    }
    UINT vk = VirtualKey(plain, given);
    if (vk) user32::KeyInput(vk, key.keycode, press, repeat, (key.state & Mod1Mask) != 0 || vk == VK_MENU, slot);
}

// A press on the caption (or a sizing border) of a window the layer frames asks the window
// manager to move (or size) it, as windows without the manager's frame do (_NET_WM_MOVERESIZE).
void MoveOrSize(HWND top, const user32::Window* w, const XButtonEvent& b) {
    LRESULT hit = SendMessageA(top, WM_NCHITTEST, 0, MAKELPARAM(w->rect.left + b.x, w->rect.top + b.y));
    // Directions: top left, top, top right, right, bottom right, bottom, bottom left, left, move.
    static const int sizing[][2] = {{HTTOPLEFT, 0}, {HTTOP, 1},    {HTTOPRIGHT, 2},   {HTRIGHT, 3},
                                    {HTBOTTOMRIGHT, 4}, {HTBOTTOM, 5}, {HTBOTTOMLEFT, 6}, {HTLEFT, 7}};
    long direction = hit == HTCAPTION ? 8 : -1;
    if (w->style & WS_THICKFRAME)
        for (const auto& s : sizing)
            if (s[0] == hit) direction = s[1];
    if (direction < 0) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = b.window;
    e.xclient.message_type = c->netWmMoveResize;
    e.xclient.format = 32;
    e.xclient.data.l[0] = b.x_root;
    e.xclient.data.l[1] = b.y_root;
    e.xclient.data.l[2] = direction;
    e.xclient.data.l[3] = static_cast<long>(b.button);
    e.xclient.data.l[4] = 1;  // asked by a program
    XUngrabPointer(c->display, b.time);
    XSendEvent(c->display, c->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(c->display);
}

// The window manager's state of an X window (WM_STATE's first field); withdrawn without one.
long ManagerState(Connection* c, ::Window xid) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    if (XGetWindowProperty(c->display, xid, c->wmState, 0, 2, False, c->wmState, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
}

// A new state the window manager gave a window: the one the presenter asked for settles it;
// once settled, a change the window manager made by itself (iconifying it, or restoring it from
// its icon) is the system command that does the same in the layer.
WPARAM ManagerCommand(HWND top, const user32::Window* w, ::Window xid) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return 0;
    auto it = c->windows.find(top);
    if (it == c->windows.end()) return 0;
    Shown& s = it->second;
    long state = ManagerState(c, xid);
    if (!s.settled) {
        s.settled = state == s.state;
        return 0;
    }
    bool minimized = (w->style & WS_MINIMIZE) != 0;
    if (state == IconicState && s.state == NormalState && !minimized) {
        s.state = IconicState;
        return SC_MINIMIZE;
    }
    if (state == NormalState && s.state == IconicState && minimized) {
        s.state = NormalState;
        DamageAll(top);
        return SC_RESTORE;
    }
    return 0;
}

void Pointer(HWND top, const user32::Window* w, int x, int y, UINT message, WPARAM keys, Time time) {
    POINT screen{w->rect.left + x, w->rect.top + y};
    user32::PointerInput(top, screen, message, keys, static_cast<DWORD>(time));
}

}  // namespace

void HandleInput(const XEvent& event) {
    HWND top;
    {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        top = LayerWindowOf(event.xany.window);
    }
    user32::Window* w = user32::Find(top);
    if (!w || w->thread != GetCurrentThreadId()) return;
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& b = event.xbutton;
        bool press = event.type == ButtonPress;
        if (b.button == Button4 || b.button == Button5) {
            if (press)
                user32::WheelInput(POINT{w->rect.left + b.x, w->rect.top + b.y}, MouseKeys(b.state),
                                   b.button == Button4 ? kWheelNotch : -kWheelNotch);
            return;
        }
        UINT down = b.button == Button1 ? WM_LBUTTONDOWN : b.button == Button2 ? WM_MBUTTONDOWN : b.button == Button3 ? WM_RBUTTONDOWN : 0;
        if (!down) return;
        WPARAM own = down == WM_LBUTTONDOWN ? MK_LBUTTON : down == WM_MBUTTONDOWN ? MK_MBUTTON : MK_RBUTTON;
        WPARAM keys = press ? (MouseKeys(b.state) | own) : (MouseKeys(b.state) & ~own);
        Pointer(top, w, b.x, b.y, press ? down : down + 1, keys, b.time);
        // A disabled window is neither moved nor sized; a press on an enabled one keeps the
        // windows it owns above it, whatever the window manager raised.
        if (!press || !user32::Find(top) || (w->style & WS_DISABLED)) return;
        Raise(top);
        if (b.button == Button1 && !user32::Thread().capture) MoveOrSize(top, w, b);
        return;
    }
    case MotionNotify:
        Pointer(top, w, event.xmotion.x, event.xmotion.y, WM_MOUSEMOVE, MouseKeys(event.xmotion.state), event.xmotion.time);
        return;
    case KeyPress:
    case KeyRelease: Key(event.xkey, event.type == KeyPress); return;
    case FocusIn:
        if (event.xfocus.mode != NotifyNormal || event.xfocus.detail == NotifyPointer) return;
        if (w->style & WS_DISABLED) {
            // The window manager gave the focus to a window that waits for another (its modal
            // dialog, its message box): that one comes forward and takes the focus back.
            {
                std::lock_guard<std::recursive_mutex> guard(Lock());
                if (Connection* c = Conn()) c->focused = nullptr;
            }
            user32::ShowEnabledPopup(w);
            return;
        }
        if (user32::Thread().active != top) {
            {
                std::lock_guard<std::recursive_mutex> guard(Lock());
                if (Connection* c = Conn()) c->focused = top;
            }
            user32::ActivateWindow(w, true);
        }
        return;
    case MapNotify: {
        // The active window gets the input focus once it can take it.
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Connection* c = Conn();
        if (c && user32::Thread().active == top) XSetInputFocus(c->display, event.xmap.window, RevertToParent, CurrentTime);
        return;
    }
    case PropertyNotify: {
        bool ours;
        {
            std::lock_guard<std::recursive_mutex> guard(Lock());
            Connection* c = Conn();
            ours = c && event.xproperty.atom == c->wmState;
        }
        WPARAM command = ours ? ManagerCommand(top, w, event.xproperty.window) : 0;
        if (command) SendMessageA(top, WM_SYSCOMMAND, command, 0);
        return;
    }
    case ConfigureNotify: {
        // A move or size the window manager made (ours come back unchanged). A minimised
        // window keeps the place it is restored to.
        if (w->style & WS_MINIMIZE) return;
        const XConfigureEvent& e = event.xconfigure;
        int x = e.x, y = e.y;
        {
            std::lock_guard<std::recursive_mutex> guard(Lock());
            Connection* c = Conn();
            if (!c) return;
            if (!e.send_event) {
                ::Window child;
                XTranslateCoordinates(c->display, e.window, c->root, 0, 0, &x, &y, &child);
            }
            auto it = c->windows.find(top);
            if (it != c->windows.end()) it->second.rect = RECT{x, y, x + e.width, y + e.height};
        }
        RECT now{x, y, x + e.width, y + e.height};
        if (!EqualRect(&now, &w->rect))
            SetWindowPos(top, nullptr, x, y, e.width, e.height, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    case Expose:
        DamageRect(top, RECT{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                             event.xexpose.y + event.xexpose.height});
        return;
    case ClientMessage: {
        bool close;
        {
            std::lock_guard<std::recursive_mutex> guard(Lock());
            Connection* c = Conn();
            close = c && event.xclient.message_type == c->wmProtocols &&
                    static_cast<Atom>(event.xclient.data.l[0]) == c->wmDeleteWindow;
        }
        // A disabled window waits for another (a modal dialog): it is not closed under it.
        if (close && !(w->style & WS_DISABLED)) PostMessageA(top, WM_CLOSE, 0, 0);
        return;
    }
    default: return;
    }
}

bool LockOn(UINT virtualKey, bool* on) {
    if (!Conn()) return false;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return false;
    Atom indicator = virtualKey == VK_CAPITAL ? c->capsLock : virtualKey == VK_NUMLOCK ? c->numLock
                     : virtualKey == VK_SCROLL ? c->scrollLock : None;
    Bool lit = False;
    if (indicator == None || !XkbGetNamedIndicator(c->display, indicator, nullptr, &lit, nullptr, nullptr)) return false;
    *on = lit != False;
    return true;
}

bool CharacterOf(const MSG& msg, char* character) {
    if (!Conn()) return false;
    unsigned keycode = static_cast<unsigned>((msg.lParam >> 16) & 0xFF);
    if (!keycode) return false;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return false;
    *character = c->typed[(msg.lParam >> 25) & 0xF];
    return true;
}

}  // namespace x11
}  // namespace winport
