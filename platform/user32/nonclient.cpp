// The non-client area of windows in the classic look: the frame the styles give (a sizing frame,
// a dialog frame or a thin border), the caption with its gradient, window icon, title and the
// minimise, maximise (or restore), help and close buttons, the menu bar, the client edges
// (WS_EX_CLIENTEDGE, WS_EX_STATICEDGE) and the window's own scroll bars. The same layout answers
// WM_NCHITTEST, so what a person sees is what a click reaches; sizes come from GetSystemMetrics.
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <algorithm>
#include <vector>

namespace winport {
namespace user32 {

namespace {

// Works out where each piece of a window's border area lies, then paints those pieces or tells
// which one a point falls on. LayoutOf derives the rectangles afresh from the style bits and
// system metrics on every call, so painting, hit testing, scroll bar presses and menu placement
// share one geometry. An absent part stays an empty rectangle, which painting skips and PtInRect
// cannot hit. NonClientHitTest yields the codes that NonClientButtonDown and NonClientDoubleClick
// turn into system commands or scroll messages. The client area is read from clientInWindow, not
// from the layout.
bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }
// A child window gets no menu bar, whatever its menu field holds.
bool HasMenuBar(const Window* w) { return w->menu && !(w->style & WS_CHILD); }

// The first match wins. A captioned window without WS_THICKFRAME gets the dialog frame, because
// WS_CAPTION includes the WS_DLGFRAME bit. The one width serves all four sides.
int FrameWidth(const Window* w) {
    if (w->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (w->style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int CaptionHeight(const Window* w) {
    return (w->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
}

bool ShowsIcon(const Window* w) {
    return (w->style & WS_SYSMENU) && !(w->exStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW));
}

// Where everything lies, in coordinates of the window rectangle.
struct Layout {
    // The origin is 0,0, so right and bottom are also the width and height.
    RECT window{};
    RECT caption{};  // the caption bar without the line under it
    RECT icon{};
    RECT close{}, maximize{}, minimize{}, help{};
    RECT menu{};
    RECT vscroll{}, hscroll{}, corner{};
};

// Peels the window from the outside in: r is what remains once the frame, caption, menu bar and
// client edges are taken off, so the steps must keep this order. For a 200 x 100 sizing window
// with a frame of 4 and a caption height of 19, the bar is {4, 4, 196, 22}, row 22 is the line
// under it and r.top becomes 23.
Layout LayoutOf(const Window* w) {
    Layout l;
    l.window = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT r = l.window;
    int frame = FrameWidth(w);
    InflateRect(&r, -frame, -frame);
    if (HasCaption(w)) {
        int height = CaptionHeight(w);
        l.caption = RECT{r.left, r.top, r.right, r.top + height - 1};
        r.top += height;
        // In the same example, with SM_CXSIZE at 18, buttons are 16 wide and 14 high: close is
        // {178, 6, 194, 20}, maximise {160, 6, 176, 20} and minimise {144, 6, 160, 20}.
        int buttonHeight = height - 5;
        int buttonWidth = (w->exStyle & WS_EX_TOOLWINDOW) ? buttonHeight : GetSystemMetrics(SM_CXSIZE) - 2;
        int top = l.caption.top + 2;
        if (w->style & WS_SYSMENU) {
            l.close = RECT{l.caption.right - 2 - buttonWidth, top, l.caption.right - 2, top + buttonHeight};
            int right = l.close.left - 2;
            // Either box style lays out both buttons, and DrawCaption greys the one whose style is
            // missing. The help button can take this place only when the pair is not laid out.
            if ((w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !(w->exStyle & WS_EX_TOOLWINDOW)) {
                l.maximize = RECT{right - buttonWidth, top, right, top + buttonHeight};
                l.minimize = RECT{l.maximize.left - buttonWidth, top, l.maximize.left, top + buttonHeight};
            } else if (w->exStyle & WS_EX_CONTEXTHELP) {
                l.help = RECT{right - buttonWidth, top, right, top + buttonHeight};
            }
            if (ShowsIcon(w)) {
                int size = GetSystemMetrics(SM_CXSMICON);
                int y = l.caption.top + (l.caption.bottom - l.caption.top - size) / 2;
                l.icon = RECT{l.caption.left + 2, y, l.caption.left + 2 + size, y + size};
            }
        }
    }
    if (HasMenuBar(w)) {
        l.menu = RECT{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYMENU)};
        r.top = l.menu.bottom;
    }
    // The edges come off before the scroll bars are placed, so the bars lie inside the sunken
    // border.
    if (w->exStyle & WS_EX_CLIENTEDGE) InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    if (w->exStyle & WS_EX_STATICEDGE) InflateRect(&r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    int bar = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    bool v = (w->style & WS_VSCROLL) != 0, h = (w->style & WS_HSCROLL) != 0;
    // With both bars present, each gives up the other's thickness at its far end, which leaves the
    // corner square belonging to neither.
    if (v) l.vscroll = RECT{r.right - bar, r.top, r.right, r.bottom - (h ? barHeight : 0)};
    if (h) l.hscroll = RECT{r.left, r.bottom - barHeight, r.right - (v ? bar : 0), r.bottom};
    if (v && h) l.corner = RECT{r.right - bar, r.bottom - barHeight, r.right, r.bottom};
    return l;
}

// A rectangle turned inside out, as a very small window can produce, counts as empty too.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The font is created on the first call and then shared, so a caller must select its old font back
// and must not delete this one.
HFONT CaptionFont() {
    static HFONT font = [] {
        LOGFONTA lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        lstrcpynA(lf.lfFaceName, "MS Shell Dlg", LF_FACESIZE);
        return CreateFontIndirectA(&lf);
    }();
    return font;
}

// Fills r with a left-to-right blend of from into to: the colours of one row, repeated for every
// row of a 32-bit top-down DIB, set in one transfer (a fill per colour run took hundreds of calls).
void Gradient(HDC dc, RECT r, COLORREF from, COLORREF to) {
    int width = r.right - r.left, height = r.bottom - r.top;
    // This also keeps the divisions by width and the buffer size below valid.
    if (width <= 0 || height <= 0) return;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (int k = 0; k < width; ++k) {
        // The sums are done in int, so a channel may fall as well as rise. From 0 to 200 over a
        // width of 4 the columns get 0, 50, 100 and 150; the end colour itself is approached but
        // not reached.
        int red = GetRValue(from) + (GetRValue(to) - GetRValue(from)) * k / width;
        int green = GetGValue(from) + (GetGValue(to) - GetGValue(from)) * k / width;
        int blue = GetBValue(from) + (GetBValue(to) - GetBValue(from)) * k / width;
        // A 32-bit DIB pixel holds red in the high byte of the three and blue in the low one, the
        // reverse of a COLORREF, so the channels are repacked here.
        pixels[k] = static_cast<DWORD>(red << 16 | green << 8 | blue);
    }
    for (int row = 1; row < height; ++row)
        std::copy_n(pixels.begin(), width, pixels.begin() + static_cast<size_t>(row) * width);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, r.left, r.top, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
}

// The glyphs of the caption buttons, drawn on a 16 x 14 face.
const char* const kClose[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const char* const kMinimize[] = {"######", "######"};
const char* const kMaximize[] = {"#########", "#########", "#.......#", "#.......#", "#.......#",
                                 "#.......#", "#.......#", "#.......#", "#########"};
const char* const kRestore[] = {"...######", "...######", "...#....#", "######..#", "######..#",
                                "#....####", "#....#...", "#....#...", "######..."};
const char* const kHelp[] = {"..####..", ".##..##.", ".....##.", "....##..", "...##...", "........", "...##..."};

// count must equal the number of strings in rows, and the strings of one glyph must be equally
// long, since the width is measured from the first.
struct Glyph {
    const char* const* rows;
    int count;
};

void DrawCaptionButton(HDC dc, RECT r, Glyph g, bool disabled) {
    DrawButtonFace(dc, r, false);
    int width = static_cast<int>(std::char_traits<char>::length(g.rows[0]));
    // Centres the glyph: the 8 x 7 cross on a 16 x 14 face starts 4 pixels in and 3 down.
    int x = r.left + (r.right - r.left - width) / 2;
    int y = r.top + (r.bottom - r.top - g.count) / 2;
    // The minimise bar sits low instead of centred: its two rows start 5 above the bottom edge,
    // leaving 3 rows beneath. The test compares the array's address, so it depends on callers
    // passing kMinimize itself.
    if (g.rows == kMinimize) y = r.bottom - 5;
    // The colour is read through the context pointer, so the same callback serves both passes
    // below with whatever colour holds at the time.
    auto ink = [](char, void* c) { return *static_cast<COLORREF*>(c); };
    COLORREF colour = GetSysColor(COLOR_3DHILIGHT);
    // A disabled glyph looks engraved: a highlight copy goes down first, one pixel right and down,
    // and the shadow-coloured glyph must follow so that it lies on top.
    if (disabled) DrawPixels(dc, g.rows, g.count, x + 1, y + 1, ink, &colour);
    colour = GetSysColor(disabled ? COLOR_3DSHADOW : COLOR_BTNTEXT);
    DrawPixels(dc, g.rows, g.count, x, y, ink, &colour);
}

// Small icons are preferred over big ones, and at each size the window's own icon over its
// class's; the stock application icon is the last resort.
HICON CaptionIcon(Window* w) {
    if (w->iconSmall) return w->iconSmall;
    if (w->cls && w->cls->iconSmall) return w->cls->iconSmall;
    if (w->iconBig) return w->iconBig;
    if (w->cls && w->cls->icon) return w->cls->icon;
    return LoadIconA(nullptr, IDI_APPLICATION);
}

// Whether the window's menu exists and has its close command greyed or disabled; the close box
// then shows greyed and does nothing.
bool CloseDisabled(const Window* w) {
    HMENU menu = reinterpret_cast<HMENU>(GetPropA(w->handle, "winport.SystemMenu"));
    // With no such menu, or a handle that is no longer a menu, the close box counts as enabled.
    if (!menu || !IsMenu(menu)) return false;
    UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState gives -1 when the item does not exist. That value has every bit set and would
    // pass for greyed, so it is ruled out first.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

void DrawCaption(Window* w, HDC dc, const Layout& l, bool active) {
    RECT bar = l.caption;
    Gradient(dc, bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION),
             GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION));
    // This is the row LayoutOf held back when it made the bar one pixel shorter than the caption
    // height.
    RECT line{bar.left, bar.bottom, bar.right, bar.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
    if (!Empty(l.icon)) DrawIconEx(dc, l.icon.left, l.icon.top, CaptionIcon(w), l.icon.right - l.icon.left,
                                   l.icon.bottom - l.icon.top, 0, nullptr, DI_NORMAL);
    RECT text = bar;
    text.left = (Empty(l.icon) ? bar.left : l.icon.right) + 2;
    // Finds the leftmost button, where the title must stop. Maximise needs no test, because it is
    // laid out together with minimise and to the right of it. With no buttons the text may run to
    // the end of the bar.
    for (const RECT* b : {&l.minimize, &l.help, &l.close})
        if (!Empty(*b)) {
            text.right = b->left - 2;
            break;
        }
    if (!w->text.empty() && text.right > text.left) {
        HGDIOBJ oldFont = SelectObject(dc, CaptionFont());
        int mode = SetBkMode(dc, TRANSPARENT);
        COLORREF oldColour = SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_NOPREFIX keeps an ampersand in the title as a plain character instead of an underline
        // mark.
        DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, mode);
        SelectObject(dc, oldFont);
    }
    if (!Empty(l.close)) DrawCaptionButton(dc, l.close, Glyph{kClose, 7}, CloseDisabled(w));
    if (!Empty(l.help)) DrawCaptionButton(dc, l.help, Glyph{kHelp, 7}, false);
    if (!Empty(l.maximize)) {
        // A maximised window shows the restore glyph, matching the SC_RESTORE that
        // NonClientButtonDown sends for it.
        Glyph g = (w->style & WS_MAXIMIZE) ? Glyph{kRestore, 9} : Glyph{kMaximize, 9};
        DrawCaptionButton(dc, l.maximize, g, !(w->style & WS_MAXIMIZEBOX));
    }
    if (!Empty(l.minimize)) {
        Glyph g = (w->style & WS_MINIMIZE) ? Glyph{kRestore, 9} : Glyph{kMinimize, 2};
        DrawCaptionButton(dc, l.minimize, g, !(w->style & WS_MINIMIZEBOX));
    }
}

// A child window counts as active when the top-level window it belongs to is the thread's active
// one.
bool IsActive(const Window* w) {
    const Window* top = TopLevelOf(const_cast<Window*>(w));
    return top && Thread().active == top->handle;
}

}  // namespace

void PaintNonClient(Window* w, bool active) {
    HWND self = w->handle;
    Layout l = LayoutOf(w);
    RECT client = w->clientInWindow;
    // A client area that fills the window leaves no frame to paint.
    if (EqualRect(&client, &l.window)) return;
    HDC dc = GetWindowDC(self);
    if (!dc) return;
    // The saved state lets RestoreDC drop the clip exclusion before the context is released.
    int saved = SaveDC(dc);
    // The client area is the window's own to paint.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    RECT r = l.window;
    if (w->style & WS_THICKFRAME) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        HBRUSH border = GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        // EDGE_RAISED already took two pixels and BF_ADJUST moved r inside them, so counting
        // starts at 2: a frame of 4 gets two more rings, each one pixel further in.
        for (int i = 2; i < GetSystemMetrics(SM_CXFRAME); ++i) {
            FrameRect(dc, &r, border);
            InflateRect(&r, -1, -1);
        }
    } else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        for (int i = 2; i < GetSystemMetrics(SM_CXDLGFRAME); ++i) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
            InflateRect(&r, -1, -1);
        }
    } else if (w->style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (HasCaption(w)) DrawCaption(w, dc, l, active);
    if (!Empty(l.menu)) DrawMenuBarIn(w, dc, l.menu);
    // Retraces the steps of LayoutOf to find where the client edges begin, so a change to the
    // order or sizes there must be made here as well. The menu is tested last because it lies
    // below the caption.
    RECT edge = l.window;
    InflateRect(&edge, -FrameWidth(w), -FrameWidth(w));
    if (HasCaption(w)) edge.top = l.caption.bottom + 1;
    if (!Empty(l.menu)) edge.top = l.menu.bottom;
    // BF_ADJUST shrinks edge, so when both styles are set the static edge nests inside the client
    // edge.
    if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (w->exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    bool enabled = !(w->style & WS_DISABLED);
    if (!Empty(l.vscroll)) DrawScrollBarIn(dc, l.vscroll, true, w->vscroll, enabled);
    if (!Empty(l.hscroll)) DrawScrollBarIn(dc, l.hscroll, false, w->hscroll, enabled);
    if (!Empty(l.corner)) FillRect(dc, &l.corner, GetSysColorBrush(COLOR_3DFACE));
    RestoreDC(dc, saved);
    ReleaseDC(self, dc);
}

// The result is in window coordinates, and empty when the window has no menu bar.
RECT MenuBarRect(Window* w) { return LayoutOf(w).menu; }

void RedrawFrame(Window* w) {
    if (!w || w->destroyed || !IsReallyVisible(w)) return;
    RECT whole = LayoutOf(w).window;
    if (EqualRect(&w->clientInWindow, &whole)) return;
    // A WM_NCPAINT wParam of 1 stands for the whole frame rather than a region handle.
    Send(w->handle, WM_NCPAINT, 1, 0);
}

// Paints with the state it is given instead of asking IsActive, so the result does not depend on
// whether Thread().active has been updated yet. TRUE lets the change of activation go ahead.
LRESULT NonClientActivate(Window* w, bool active) {
    if (IsReallyVisible(w)) PaintNonClient(w, active);
    return TRUE;
}

void DefaultNonClientPaint(Window* w) { PaintNonClient(w, IsActive(w)); }

LRESULT NonClientHitTest(Window* w, POINT screen) {
    RECT r;
    GetWindowRect(w->handle, &r);
    if (!PtInRect(&r, screen)) return HTNOWHERE;
    // From here on the point is relative to the window's corner, as clientInWindow and the layout
    // are.
    POINT p{screen.x - r.left, screen.y - r.top};
    if (PtInRect(&w->clientInWindow, p)) return HTCLIENT;
    Layout l = LayoutOf(w);
    struct Part {
        const RECT* rect;
        LRESULT code;
    };
    // The buttons and the icon lie within the caption bar, so they must be tried before the
    // caption test further down, or they would all answer HTCAPTION.
    for (Part part : {Part{&l.close, HTCLOSE}, Part{&l.maximize, HTMAXBUTTON}, Part{&l.minimize, HTMINBUTTON},
                      Part{&l.help, HTHELP}, Part{&l.icon, HTSYSMENU}, Part{&l.vscroll, HTVSCROLL},
                      Part{&l.hscroll, HTHSCROLL}, Part{&l.menu, HTMENU}})
        if (PtInRect(part.rect, p)) return part.code;
    // The square between the scroll bars acts as a size grip on a window with a sizing frame.
    if (!Empty(l.corner) && PtInRect(&l.corner, p)) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTSIZE;
    // The bottom is inclusive, so the line under the bar also drags the window.
    if (HasCaption(w) && p.y >= l.caption.top && p.y <= l.caption.bottom && p.x >= l.caption.left && p.x < l.caption.right)
        return HTCAPTION;
    if (w->style & WS_THICKFRAME) {
        // A corner zone reaches SM_CXSIZE along each side, further than the frame is thick, to
        // make it easier to grab. With a frame of 4 and a reach of 18, the points 10,2 and 2,10
        // both give HTTOPLEFT, while 50,2 on a wide window gives HTTOP. Corners must therefore be
        // tested before plain sides.
        int frame = GetSystemMetrics(SM_CXFRAME), corner = GetSystemMetrics(SM_CXSIZE);
        int width = l.window.right, height = l.window.bottom;
        bool left = p.x < frame, right = p.x >= width - frame, top = p.y < frame, bottom = p.y >= height - frame;
        bool nearLeft = p.x < corner, nearRight = p.x >= width - corner, nearTop = p.y < corner, nearBottom = p.y >= height - corner;
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // What remains, such as a dialog frame, a thin border or the client edges, cannot be dragged
    // to resize.
    return HTBORDER;
}

namespace {

// A press on a window's own scroll bar: a line or a page as the bar is drawn, reported to the
// window as WM_VSCROLL / WM_HSCROLL.
void ScrollBarPress(Window* w, bool vertical, POINT screen) {
    Layout l = LayoutOf(w);
    RECT window;
    GetWindowRect(w->handle, &window);
    const RECT& bar = vertical ? l.vscroll : l.hscroll;
    // Distance from the start of the bar: a press at screen y 150 in a window at 100, on a bar
    // starting at 23, gives 27.
    int along = vertical ? screen.y - window.top - bar.top : screen.x - window.left - bar.left;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    UINT code = ScrollCodeAt(vertical ? w->vscroll : w->hscroll, along, length, thick);
    // SB_ENDSCROLL serves here as the answer for a press that scrolls nothing.
    if (code == SB_ENDSCROLL) return;
    HWND self = w->handle;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    Send(self, message, code, 0);
    // The first message may have destroyed the window, so the handle is looked up again and w is
    // not used after that send.
    if (Find(self)) Send(self, message, SB_ENDSCROLL, 0);
}

}  // namespace

// A press on a caption button gives its command at once (there is no press-and-release
// tracking); a press on the menu bar opens the menu there, one on the icon the window menu, one
// on a scroll bar scrolls.
void NonClientButtonDown(Window* w, WPARAM hit, POINT screen) {
    HWND self = w->handle;
    switch (hit) {
    case HTCLOSE:
        if (!CloseDisabled(w)) Send(self, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screen.x, screen.y));
        break;
    case HTMINBUTTON:
        // A greyed button still answers the hit test, so the style decides here whether the press
        // counts.
        if (w->style & WS_MINIMIZEBOX) Send(self, WM_SYSCOMMAND, SC_MINIMIZE, MAKELPARAM(screen.x, screen.y));
        break;
    case HTMAXBUTTON:
        if (w->style & WS_MAXIMIZEBOX)
            Send(self, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, MAKELPARAM(screen.x, screen.y));
        break;
    // System command codes leave their low four bits free, and the hit code travels there.
    case HTMENU: Send(self, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, MAKELPARAM(screen.x, screen.y)); break;
    case HTSYSMENU: TrackSystemMenu(w, WindowMenuPlace(w)); break;
    case HTVSCROLL:
    case HTHSCROLL: ScrollBarPress(w, hit == HTVSCROLL, screen); break;
    default: break;
    }
}

void NonClientDoubleClick(Window* w, WPARAM hit, POINT screen) {
    LPARAM at = MAKELPARAM(screen.x, screen.y);
    if (hit == HTSYSMENU) {
        Send(w->handle, WM_SYSCOMMAND, SC_CLOSE, at);
    } else if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
        // Restore applies to a minimised window as well as a maximised one; in any other state the
        // double click maximises.
        Send(w->handle, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, at);
    }
}

// Gives the screen point at the left end of the caption, just below its bottom line, or the
// window's top left corner when there is no caption.
POINT WindowMenuPlace(Window* w) {
    RECT window;
    GetWindowRect(w->handle, &window);
    Layout l = LayoutOf(w);
    return POINT{window.left + l.caption.left, window.top + (Empty(l.caption) ? 0 : l.caption.bottom + 1)};
}

}  // namespace user32
}  // namespace winport
