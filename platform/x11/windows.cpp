// The X windows of the layer's top-level windows: made when a window is first shown, moved,
// sized, titled, mapped and unmapped as it is, given the input focus when it is the active window,
// iconified and restored through the window manager as it is minimised and restored, and
// destroyed with it. Owned windows are transient for their owner and raised after it, so that
// they stay above it. A window's pixels are the layer's own (read through GDI from its window
// device context); what changed since it was last shown goes on screen with XPutImage. Windows
// the layer frames itself get no frame from the window manager; popups without a caption (menus,
// list boxes of combo boxes, tooltips) are placed exactly and never managed. Cursors follow the
// layer's current cursor: the standard ones as the X cursor font's, others made from their
// pictures.
#include "x11/presenter.h"

#include "x11/x11_internal.h"
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstring>

namespace winport {
namespace x11 {

namespace {

// Set while the presenter itself reads a window's pixels: that release of a window device
// context changes nothing.
thread_local bool reading = false;

int Width(const RECT& r) { return std::max<int>(1, r.right - r.left); }
int Height(const RECT& r) { return std::max<int>(1, r.bottom - r.top); }

// Where the X window lies: a minimised window keeps its restored place (the window manager shows
// it as an icon), not the far-away rectangle the layer gives it.
RECT ShownRect(const user32::Window* w) { return (w->style & WS_MINIMIZE) ? w->normalRect : w->rect; }

// Asks the window manager for a state of the window: mapped normal or iconic (as the window
// manager takes it: the initial state of a map, or WM_CHANGE_STATE), or withdrawn.
void AskState(Connection* c, Shown& s, long state) {
    if (state == WithdrawnState) {
        XWithdrawWindow(c->display, s.xid, c->screen);
    } else if (s.state == WithdrawnState || state == NormalState) {
        // Mapping asks for the initial state of the hints; mapped again, an icon comes back.
        XWMHints hints{};
        hints.flags = StateHint | InputHint;
        hints.input = True;
        hints.initial_state = static_cast<int>(state);
        XSetWMHints(c->display, s.xid, &hints);
        XMapRaised(c->display, s.xid);
    } else {
        XIconifyWindow(c->display, s.xid, c->screen);
    }
    s.state = state;
    s.settled = false;
}

void SetTitle(Connection* c, ::Window xid, const std::string& ansi) {
    std::string utf8 = AnsiToUtf8(ansi);
    XChangeProperty(c->display, xid, c->netWmName, c->utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(c->display, xid, ansi.c_str());
}

Shown& Make(Connection* c, user32::Window* w) {
    const RECT place = ShownRect(w);
    bool popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
    XSetWindowAttributes a{};
    a.override_redirect = popup ? True : False;
    a.colormap = c->colormap;
    a.border_pixel = 0;
    a.background_pixmap = None;
    a.bit_gravity = NorthWestGravity;
    a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    ::Window xid = XCreateWindow(c->display, c->root, place.left, place.top, static_cast<unsigned>(Width(place)),
                                 static_cast<unsigned>(Height(place)), 0, c->depth, InputOutput, c->visual,
                                 CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask, &a);
    if (!c->gc) c->gc = XCreateGC(c->display, xid, 0, nullptr);
    XSetWMProtocols(c->display, xid, &c->wmDeleteWindow, 1);
    // Placed where the layer says; a window without a sizing border keeps its size. The position
    // is the window's own (static gravity): a window manager puts its frame around the window
    // there, not the frame there, so a window placed where it was last seen does not creep by the
    // frame's size at every start.
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = USPosition | USSize | PWinGravity;
        hints->win_gravity = StaticGravity;
        hints->x = place.left;
        hints->y = place.top;
        hints->width = Width(place);
        hints->height = Height(place);
        if (!(w->style & WS_THICKFRAME)) {
            hints->flags |= PMinSize | PMaxSize;
            hints->min_width = hints->max_width = hints->width;
            hints->min_height = hints->max_height = hints->height;
        }
        XSetWMNormalHints(c->display, xid, hints);
        XFree(hints);
    }
    Atom type = popup ? (user32::IsClass(w, "tooltips_class32") ? c->typeTooltip : c->typePopupMenu)
                      : (w->isDialog || w->owner) ? c->typeDialog : c->typeNormal;
    XChangeProperty(c->display, xid, c->netWmWindowType, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    // The layer draws the frame: flags (decorations given), functions, decorations (none),
    // input mode, status.
    long motif[5] = {2, 0, 0, 0, 0};
    XChangeProperty(c->display, xid, c->motifHints, c->motifHints, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
    SetTitle(c, xid, w->text);
    Shown& s = c->windows[w->handle];
    s.xid = xid;
    s.transient = false;
    s.rect = place;
    s.title = w->text;
    c->byXid[xid] = w->handle;
    return s;
}

void Forget(Connection* c, std::map<HWND, Shown>::iterator it) {
    c->byXid.erase(it->second.xid);
    XDestroyWindow(c->display, it->second.xid);
    if (c->focused == it->first) c->focused = nullptr;
    c->windows.erase(it);
}

// An owned window names its owner's X window as the one it is transient for, so that a window
// manager keeps it above the owner; done once the owner has an X window.
void NameOwner(Connection* c, user32::Window* w, Shown& s) {
    if (s.transient || !w->owner) return;
    user32::Window* o = user32::TopLevelOf(w->owner);
    auto owner = c->windows.find(o->handle);
    // An owner shown in this same step gets its X window first, so that the hint is there when
    // the owned window is mapped.
    if (owner == c->windows.end() && (o->style & WS_VISIBLE) && !o->destroying && o->thread == w->thread) {
        Make(c, o);
        owner = c->windows.find(o->handle);
    }
    if (owner == c->windows.end()) return;
    XSetTransientForHint(c->display, s.xid, owner->second.xid);
    s.transient = true;
}

// Raises the window's X window and then, above it, the shown windows it owns (each with its own
// owned windows above it): owned windows stay above their owner, with or without a window
// manager.
void RaiseWithOwned(Connection* c, HWND top, int depth = 0) {
    auto it = c->windows.find(top);
    if (it == c->windows.end() || depth > 16) return;
    if (it->second.mapped && it->second.state == NormalState) XRaiseWindow(c->display, it->second.xid);
    for (HWND h : user32::TopLevelWindows()) {
        user32::Window* o = user32::Find(h);
        if (o && o->owner && o->owner->handle == top && h != top) RaiseWithOwned(c, h, depth + 1);
    }
}

// The X cursor of one of the layer's cursors (made once): the cursor font's shape for a standard
// cursor, none for null, otherwise a two-colour cursor from its picture.
Cursor CursorFor(Connection* c, HCURSOR cursor);

Cursor FromPicture(Connection* c, HCURSOR cursor) {
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info)) return XCreateFontCursor(c->display, XC_left_ptr);
    BITMAP bm{};
    GetObjectA(info.hbmMask, sizeof bm, &bm);
    int w = bm.bmWidth, h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    auto pixels = [](HBITMAP b, int width, int height) {
        std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC dc = CreateCompatibleDC(nullptr);
        GetDIBits(dc, b, 0, static_cast<UINT>(height), out.data(), &bi, DIB_RGB_COLORS);
        DeleteDC(dc);
        return out;
    };
    std::vector<uint32_t> mask = pixels(info.hbmMask, w, info.hbmColor ? h : 2 * h);
    std::vector<uint32_t> colour = info.hbmColor ? pixels(info.hbmColor, w, h)
                                                 : std::vector<uint32_t>(mask.begin() + static_cast<std::ptrdiff_t>(w) * h, mask.end());
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    // X bitmaps: rows of whole bytes, the leftmost pixel in the lowest bit. Shown where the AND
    // mask is black; drawn black (the foreground) where the picture is dark.
    int row = (w + 7) / 8;
    std::vector<char> source(static_cast<size_t>(row) * h, 0), shown(static_cast<size_t>(row) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            if (mask[i] & 0xFFFFFF) continue;
            uint32_t p = colour[i];
            int grey = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
            shown[static_cast<size_t>(y * row + x / 8)] |= static_cast<char>(1 << (x % 8));
            if (grey < 128) source[static_cast<size_t>(y * row + x / 8)] |= static_cast<char>(1 << (x % 8));
        }
    Pixmap src = XCreateBitmapFromData(c->display, c->root, source.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    Pixmap msk = XCreateBitmapFromData(c->display, c->root, shown.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    Cursor made = XCreatePixmapCursor(c->display, src, msk, &black, &white, std::min<unsigned>(info.xHotspot, static_cast<unsigned>(w - 1)),
                                      std::min<unsigned>(info.yHotspot, static_cast<unsigned>(h - 1)));
    XFreePixmap(c->display, src);
    XFreePixmap(c->display, msk);
    return made;
}

Cursor CursorFor(Connection* c, HCURSOR cursor) {
    auto it = c->cursors.find(cursor);
    if (it != c->cursors.end()) return it->second;
    Cursor made;
    struct Font {
        WORD id;
        unsigned shape;
    } static const fonts[] = {{32512, XC_left_ptr},       {32513, XC_xterm},          {32514, XC_watch},
                              {32515, XC_crosshair},      {32516, XC_sb_up_arrow},    {32642, XC_bottom_right_corner},
                              {32643, XC_bottom_left_corner}, {32644, XC_sb_h_double_arrow}, {32645, XC_sb_v_double_arrow},
                              {32646, XC_fleur},          {32648, XC_X_cursor},       {32649, XC_hand2},
                              {32650, XC_watch},          {32651, XC_question_arrow}};
    WORD id = user32::StandardCursorId(cursor);
    if (!cursor) {
        // No cursor: an empty two-colour cursor.
        char none = 0;
        Pixmap blank = XCreateBitmapFromData(c->display, c->root, &none, 1, 1);
        XColor black{};
        made = XCreatePixmapCursor(c->display, blank, blank, &black, &black, 0, 0);
        XFreePixmap(c->display, blank);
    } else if (id) {
        unsigned shape = XC_left_ptr;
        for (const Font& f : fonts)
            if (f.id == id) shape = f.shape;
        made = XCreateFontCursor(c->display, shape);
    } else {
        made = FromPicture(c, cursor);
    }
    c->cursors[cursor] = made;
    return made;
}

// Reads the pixels of an area of the top-level window (window coordinates), as rows of
// 0x00RRGGBB values.
bool ReadPixels(HWND top, const RECT& r, std::vector<uint32_t>* out) {
    reading = true;
    HDC window = GetWindowDC(top);
    bool ok = false;
    if (window) {
        int w = r.right - r.left, h = r.bottom - r.top;
        HDC mem = CreateCompatibleDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(window, w, h);
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, w, h, window, r.left, r.top, SRCCOPY);
        SelectObject(mem, old);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        out->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        ok = GetDIBits(mem, bitmap, 0, static_cast<UINT>(h), out->data(), &bi, DIB_RGB_COLORS) == h;
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(top, window);
    }
    reading = false;
    return ok;
}

}  // namespace

HWND LayerWindowOf(::Window xid) {
    Connection* c = Conn();
    if (!c) return nullptr;
    auto it = c->byXid.find(xid);
    return it == c->byXid.end() ? nullptr : it->second;
}

void DamageRect(HWND top, const RECT& inWindow) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return;
    auto it = c->windows.find(top);
    if (it == c->windows.end()) return;
    Shown& s = it->second;
    if (s.damaged) UnionRect(&s.dirty, &s.dirty, &inWindow);
    else s.dirty = inWindow;
    s.damaged = true;
}

void DamageAll(HWND top) {
    user32::Window* w = user32::Find(top);
    if (w) DamageRect(top, RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
}

void FollowWindows(Connection* c) {
    for (auto it = c->windows.begin(); it != c->windows.end();) {
        user32::Window* w = user32::Find(it->first);
        if (!w || w->destroyed || w->parent) Forget(c, it++);
        else ++it;
    }
    DWORD self = GetCurrentThreadId();
    for (HWND h : user32::TopLevelWindows()) {
        user32::Window* w = user32::Find(h);
        if (!w || w->thread != self || w->destroying) continue;
        bool visible = (w->style & WS_VISIBLE) != 0;
        auto it = c->windows.find(h);
        if (it == c->windows.end() && !visible) continue;
        Shown& s = it == c->windows.end() ? Make(c, w) : it->second;
        NameOwner(c, w, s);
        const RECT place = ShownRect(w);
        if (!EqualRect(&s.rect, &place)) {
            bool sized = Width(s.rect) != Width(place) || Height(s.rect) != Height(place);
            XMoveResizeWindow(c->display, s.xid, place.left, place.top, static_cast<unsigned>(Width(place)),
                              static_cast<unsigned>(Height(place)));
            s.rect = place;
            if (sized) DamageAll(h);
        }
        if (s.title != w->text) {
            SetTitle(c, s.xid, w->text);
            s.title = w->text;
        }
        long state = !visible ? WithdrawnState : (w->style & WS_MINIMIZE) ? IconicState : NormalState;
        if (visible && !s.mapped) XDefineCursor(c->display, s.xid, CursorFor(c, GetCursor()));
        if (state != s.state) {
            AskState(c, s, state);
            if (state == NormalState) DamageAll(h);
        }
        s.mapped = visible;
    }
    // The active window is raised (its owned windows above it) and has the input focus (again
    // once it is mapped: see the MapNotify); so are the windows brought to the top.
    HWND active = user32::Thread().active;
    if (active != c->focused) {
        auto it = c->windows.find(active);
        if (it != c->windows.end() && it->second.state == NormalState) {
            RaiseWithOwned(c, active);
            XSetInputFocus(c->display, it->second.xid, RevertToParent, CurrentTime);
        }
        c->focused = active;
    }
    std::vector<HWND> raise;
    raise.swap(c->raise);
    for (HWND h : raise) RaiseWithOwned(c, h);
}

void Raise(HWND top) {
    if (!Conn()) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (Connection* c = Conn()) c->raise.push_back(top);
}

void PresentDamage() {
    struct Job {
        HWND top;
        RECT area;
    };
    std::vector<Job> jobs;
    {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Connection* c = Conn();
        if (!c) return;
        for (auto& entry : c->windows) {
            Shown& s = entry.second;
            if (!s.damaged || s.state != NormalState) continue;
            s.damaged = false;
            RECT whole{0, 0, s.rect.right - s.rect.left, s.rect.bottom - s.rect.top}, area;
            if (IntersectRect(&area, &s.dirty, &whole)) jobs.push_back({entry.first, area});
        }
    }
    std::vector<uint32_t> pixels;
    for (const Job& job : jobs) {
        if (!ReadPixels(job.top, job.area, &pixels)) continue;
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Connection* c = Conn();
        if (!c) return;
        auto it = c->windows.find(job.top);
        if (it == c->windows.end() || !c->gc) continue;
        unsigned w = static_cast<unsigned>(job.area.right - job.area.left), h = static_cast<unsigned>(job.area.bottom - job.area.top);
        XImage* image = XCreateImage(c->display, c->visual, static_cast<unsigned>(c->depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.data()), w, h, 32, static_cast<int>(w * 4));
        if (!image) continue;
        image->byte_order = LSBFirst;  // the values as this machine keeps them: blue, green, red, unused
        XPutImage(c->display, it->second.xid, c->gc, image, 0, 0, job.area.left, job.area.top, w, h);
        image->data = nullptr;  // the pixels are ours
        XDestroyImage(image);
    }
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (Connection* c = Conn()) XFlush(c->display);
}

void FreeWindows(Connection* c) {
    if (c->confine) XDestroyWindow(c->display, c->confine);
    c->confine = 0;
    while (!c->windows.empty()) Forget(c, c->windows.begin());
    for (auto& entry : c->cursors) XFreeCursor(c->display, entry.second);
    c->cursors.clear();
    if (c->gc) XFreeGC(c->display, c->gc);
    c->gc = nullptr;
}

void Damaged(HWND window) {
    if (reading || !window || !Conn()) return;
    HWND top = GetAncestor(window, GA_ROOT);
    RECT area, topRect;
    if (!top || !GetWindowRect(window, &area) || !GetWindowRect(top, &topRect)) return;
    OffsetRect(&area, -topRect.left, -topRect.top);
    DamageRect(top, area);
}

// The pointer events a confining grab reports (to our windows, as they select them).
constexpr unsigned kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

void CursorChanged(HCURSOR cursor) {
    if (!Conn()) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return;
    Cursor shape = CursorFor(c, cursor);
    for (auto& entry : c->windows)
        if (entry.second.mapped) XDefineCursor(c->display, entry.second.xid, shape);
    if (c->confine) XChangeActivePointerGrab(c->display, kGrabEvents, shape, CurrentTime);
    XFlush(c->display);
}

void ConfinePointer(const RECT* screen) {
    if (!Conn()) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Connection* c = Conn();
    if (!c) return;
    if (c->confine) {
        XUngrabPointer(c->display, CurrentTime);
        XDestroyWindow(c->display, c->confine);
        c->confine = 0;
    }
    if (screen) {
        // An input-only window over the rectangle holds the grab and keeps the pointer in it; the
        // layer's own windows still get their events (owner events) and show the cursor.
        XSetWindowAttributes a{};
        a.override_redirect = True;
        c->confine = XCreateWindow(c->display, c->root, screen->left, screen->top, static_cast<unsigned>(Width(*screen)),
                                   static_cast<unsigned>(Height(*screen)), 0, 0, InputOnly, CopyFromParent,
                                   CWOverrideRedirect, &a);
        XMapWindow(c->display, c->confine);
        XLowerWindow(c->display, c->confine);
        XGrabPointer(c->display, c->confine, True, kGrabEvents, GrabModeAsync, GrabModeAsync, c->confine,
                     CursorFor(c, GetCursor()), CurrentTime);
    }
    XSync(c->display, False);  // confined, or free, from the return on
}

}  // namespace x11
}  // namespace winport
