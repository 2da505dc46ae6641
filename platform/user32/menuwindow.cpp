// How menus look and are worked: the menu bar of a window (items side by side, the open one
// pressed in) and popup menus as top-level windows of the class "#32768" (a raised frame, items
// with their check marks, labels, accelerator texts after a tab and submenu arrows, separators as
// etched lines, grey items etched, the highlighted item in the selection colours, owner-drawn
// items measured and drawn by the menu's window). A person works an open menu with the mouse and
// keys in a loop of its own; headless, the popup hook answers while the menu is on show.
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <algorithm>

// Non-client presses outside the menus dismiss them.
#ifndef WM_NCRBUTTONDOWN
#define WM_NCRBUTTONDOWN 0x00A4
#endif

namespace winport {
namespace user32 {

namespace {

// The stock GUI font. Measuring and drawing, in the bar and in the popups, both select it, so the
// widths worked out fit the text drawn later.
HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The text of an item before its accelerator, and the accelerator (after a tab).
std::string Label(const MenuItem& item) { return item.text.substr(0, item.text.find('\t')); }
// "Copy\tCtrl+C" gives the label "Copy" and the accelerator "Ctrl+C". Without a tab the result
// must be empty explicitly: npos + 1 wraps to 0 and would return the whole label a second time.
std::string Accelerator(const MenuItem& item) {
    size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

// DT_CALCRECT makes DrawTextA fill in r and draw nothing. Empty text skips the call and measures 0
// by 0.
SIZE TextSize(HDC dc, const std::string& text) {
    RECT r{0, 0, 0, 0};
    if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Either bit makes an item grey here, so a merely disabled item looks and behaves like a greyed
// one.
bool Grey(const MenuItem& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) != 0; }
bool Separator(const MenuItem& item) { return (item.type & MFT_SEPARATOR) != 0; }
bool Choosable(const MenuItem& item) { return !Separator(item) && !Grey(item); }

// The menu-bar item whose menu is open, per thread (menus run in the thread of their window).
thread_local HWND openBar = nullptr;
// An index into the bar's items, -1 when none is open. It means something only together with
// openBar.
thread_local int openItem = -1;

// ---- popup menu windows ----------------------------------------------------------------------
constexpr int kCheckColumn = 18;   // the check mark's column before the labels
// Reserved in every popup, even when no item has a submenu.
constexpr int kArrowColumn = 18;   // the submenu arrow's column after the texts
// Added to the width only when at least one item has an accelerator text.
constexpr int kAcceleratorGap = 12;

// State of one popup window, kept in the window's control slot. ShowPopup fills in menu and owner,
// Layout the geometry, and SetHot the highlight.
struct PopupData : ControlData {
    HMENU menu = nullptr;
    HWND owner = nullptr;  // hears WM_MEASUREITEM and WM_DRAWITEM
    // Index of the highlighted item in the menu, -1 for none. The menu can change while it is
    // open, so check the index against the current items before using it.
    int hot = -1;
    // Parallel to the menu's items as they were when Layout ran; painting therefore bounds its
    // index by both lists.
    std::vector<RECT> rects;  // the items in client coordinates
    int acceleratorAt = 0;    // where the accelerator texts start
};

// Creates the data on first use. The cast holds only as long as nothing else stores a different
// ControlData in a popup's control slot.
PopupData* PopupOf(Window* w) {
    if (!w->control) w->control = std::make_unique<PopupData>();
    return static_cast<PopupData*>(w->control.get());
}

// Measures the items (owner-drawn ones by their window) and returns the client size.
SIZE Layout(PopupData* d) {
    std::vector<MenuItem>* list = MenuItems(d->menu);
    // Works on a copy, because WM_MEASUREITEM runs the owner's code, which may change the menu
    // during the loop.
    std::vector<MenuItem> items = list ? *list : std::vector<MenuItem>();
    // A memory DC is enough for measuring; nothing is drawn into it.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int labels = 0, accelerators = 0;
    std::vector<int> heights;
    std::vector<int> ownWidths(items.size(), 0);
    const int textHeight = GetSystemMetrics(SM_CYMENU) - 2;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        int height = textHeight;
        if (Separator(item)) {
            height = GetSystemMetrics(SM_CYMENU) / 2;
        } else if (item.type & MFT_OWNERDRAW) {
            // Starts with width 0 and the normal text height, so an item whose owner is gone or
            // leaves the structure alone still gets a usable height.
            MEASUREITEMSTRUCT mi{ODT_MENU, 0, item.id, 0, static_cast<UINT>(textHeight), item.data};
            if (Find(d->owner)) Send(d->owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
            height = static_cast<int>(mi.itemHeight);
            ownWidths[i] = static_cast<int>(mi.itemWidth);
        } else if ((item.type & MFT_BITMAP) && item.bitmap) {
            BITMAP bm{};
            GetObjectA(item.bitmap, sizeof bm, &bm);
            // Grows for a tall picture, with 2 pixels to spare, but is never lower than a text
            // item.
            height = std::max(textHeight, static_cast<int>(bm.bmHeight) + 2);
            labels = std::max(labels, static_cast<int>(bm.bmWidth));
        } else {
            labels = std::max(labels, static_cast<int>(TextSize(dc, Label(item)).cx));
            accelerators = std::max(accelerators, static_cast<int>(TextSize(dc, Accelerator(item)).cx));
        }
        heights.push_back(height);
    }
    // The font has to be deselected before the DC is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    // With labels 60 wide and accelerators 30 wide: 18 + 60 + 12 + 30 + 18 = 138, and the
    // accelerators start at 90. Without accelerators the width is 18 + 60 + 18 = 96.
    int width = kCheckColumn + labels + (accelerators ? kAcceleratorGap + accelerators : 0) + kArrowColumn;
    // Owner-drawn widths stay out of the label column, so they can widen the popup but do not push
    // the accelerators to the right.
    for (int own : ownWidths) width = std::max(width, own + kCheckColumn);
    d->acceleratorAt = kCheckColumn + labels + kAcceleratorGap;
    d->rects.clear();
    int y = 0;
    for (int h : heights) {
        // Items stack without gaps and span the full width: heights 18, 9 and 18 give tops 0, 18
        // and 27, and a client height of 45.
        d->rects.push_back(RECT{0, y, width, y + h});
        y += h;
    }
    return SIZE{width, y};
}

// Draws one item in layers: highlight, check mark, picture or texts, submenu arrow. Separators and
// owner-drawn items return early and get none of these layers.
void DrawItem(Window* w, PopupData* d, HDC dc, const MenuItem& item, RECT r, bool hot) {
    if (Separator(item)) {
        // A strip 2 pixels high about the middle: an item from 18 to 27 gets its line from 21 to
        // 23.
        RECT line{r.left + 1, r.top + (r.bottom - r.top) / 2 - 1, r.right - 1, r.top + (r.bottom - r.top) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (item.type & MFT_OWNERDRAW) {
        DRAWITEMSTRUCT di{};
        di.CtlType = ODT_MENU;
        di.itemID = item.id;
        di.itemAction = ODA_DRAWENTIRE;
        // The owner draws the whole item, including any highlight and check mark, so the menu's
        // state bits and the highlight are translated into ODS_ flags for it.
        di.itemState = ((item.state & MF_CHECKED) ? ODS_CHECKED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0) |
                       ((item.state & MF_DISABLED) ? ODS_DISABLED : 0) | (hot ? ODS_SELECTED : 0);
        // For menus this field carries the menu handle, not a window.
        di.hwndItem = reinterpret_cast<HWND>(d->menu);
        di.hDC = dc;
        di.rcItem = r;
        di.itemData = item.data;
        if (Find(d->owner)) Send(d->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
        return;
    }
    bool grey = Grey(item);
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF ink = GetSysColor(hot ? (grey ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT);
    // A highlighted grey item is drawn flat in grey text instead, since the light and dark pair is
    // meant for the menu's own background.
    bool etched = grey && !hot;
    // Runs a drawing function once in the ink colour, or twice when etched: first the light copy
    // one pixel down and right, then the dark one over it. The order matters, as the dark copy
    // must end up on top.
    auto mark = [&](auto draw) {
        if (etched) {
            draw(1, GetSysColor(COLOR_3DHILIGHT));
            draw(0, GetSysColor(COLOR_3DSHADOW));
        } else {
            draw(0, ink);
        }
    };
    int middle = r.top + (r.bottom - r.top) / 2;
    if (item.state & MF_CHECKED) {
        HBITMAP picture = item.checked;
        if (picture) {
            BITMAP bm{};
            GetObjectA(picture, sizeof bm, &bm);
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, picture);
            // Centred in the check column: a picture 10 wide starts at (18 - 10) / 2 = 4 pixels
            // from the left. It is copied as it is, without highlight or etching.
            BitBlt(dc, r.left + (kCheckColumn - bm.bmWidth) / 2, middle - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        } else if (item.type & MFT_RADIOCHECK) {
            static const char* const dot[] = {".##.", "####", "####", ".##."};
            mark([&](int shift, COLORREF c) {
                // The callback captures nothing; the colour reaches it through the pointer passed
                // as the last argument.
                DrawPixels(dc, dot, 4, r.left + (kCheckColumn - 4) / 2 + shift, middle - 2 + shift,
                           [](char, void* p) { return *static_cast<COLORREF*>(p); }, &c);
            });
        } else {
            mark([&](int shift, COLORREF c) { DrawTick(dc, r.left + (kCheckColumn - 7) / 2 + shift, middle - 3 + shift, c); });
        }
    }
    if ((item.type & MFT_BITMAP) && item.bitmap) {
        BITMAP bm{};
        GetObjectA(item.bitmap, sizeof bm, &bm);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, item.bitmap);
        // The copy is opaque and covers the highlight behind it, so a hot picture item shows its
        // selection by inverted colours.
        BitBlt(dc, r.left + kCheckColumn, middle - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight, source, 0, 0, hot ? NOTSRCCOPY : SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        RECT label{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        // acceleratorAt comes from Layout and is the same for all items, which lines the
        // accelerators up in one column.
        RECT accelerator{r.left + d->acceleratorAt, r.top, r.right - kArrowColumn, r.bottom};
        std::string text = Label(item), keys = Accelerator(item);
        UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        if (etched) {
            DrawEtchedText(dc, text, label, format);
            DrawEtchedText(dc, keys, accelerator, format);
        } else {
            SetTextColor(dc, ink);
            if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, format);
            if (!keys.empty()) DrawTextA(dc, keys.c_str(), static_cast<int>(keys.size()), &accelerator, format);
        }
    }
    if (item.sub) {
        RECT arrow{r.right - kArrowColumn, r.top, r.right, r.bottom};
        mark([&](int shift, COLORREF c) {
            RECT a = arrow;
            OffsetRect(&a, shift, shift);
            DrawArrow(dc, a, Arrow::Right, c);
        });
    }
    (void)w;
}

void PaintPopup(Window* w) {
    PopupData* d = PopupOf(w);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    if (dc) {
        // Undoes the font, background mode and text colours set below before EndPaint gets the DC
        // back.
        int saved = SaveDC(dc);
        SelectObject(dc, MenuFont());
        SetBkMode(dc, TRANSPARENT);
        RECT all{0, 0, ClientWidth(w), ClientHeight(w)};
        FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
        std::vector<MenuItem>* list = MenuItems(d->menu);
        // Copied because WM_DRAWITEM runs the owner's code, which may change the menu. The loop
        // also looks the window up before each item and stops once it has been destroyed.
        std::vector<MenuItem> items = list ? *list : std::vector<MenuItem>();
        HWND self = w->handle;
        for (size_t i = 0; i < items.size() && i < d->rects.size() && Find(self); ++i)
            DrawItem(w, d, dc, items[i], d->rects[i], static_cast<int>(i) == d->hot);
        RestoreDC(dc, saved);
    }
    if (Find(w->handle)) EndPaint(w->handle, &ps);
}

// The item of a popup under a screen point, or -1.
int ItemAt(Window* popup, POINT screen) {
    // Separators and grey items are found too; callers decide whether the item can be chosen.
    PopupData* d = PopupOf(popup);
    POINT p = screen;
    ScreenToClient(popup->handle, &p);
    for (size_t i = 0; i < d->rects.size(); ++i)
        if (PtInRect(&d->rects[i], p)) return static_cast<int>(i);
    return -1;
}

void SetHot(Window* popup, int item) {
    PopupData* d = PopupOf(popup);
    // Mouse moves within one item end here, so they cause no repaint.
    if (d->hot == item) return;
    d->hot = item;
    Invalidate(popup, nullptr, false, false);
    // Paints at once rather than waiting for the next WM_PAINT to come through the message loop.
    UpdateWindow(popup->handle);
}

LRESULT CALLBACK PopupMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    switch (message) {
    // A click on a menu must not take the activation away from the owner's window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // RunMenuLoop gives mouse messages to Mouse without dispatching them, so this case serves
    // moves sent to the popup directly. It only moves the highlight and opens no submenu.
    case WM_MOUSEMOVE: {
        // The item under the mouse is highlighted.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &p);
        SetHot(w, ItemAt(w, p));
        return 0;
    }
    case WM_PAINT: PaintPopup(w); return 0;
    // PaintPopup fills the whole client area itself, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Shows the popup window of a menu with its top-left (or the corner the flags name) at x, y,
// kept on the screen.
HWND ShowPopup(HMENU menu, HWND owner, int x, int y, UINT flags) {
    EnsureSystemClasses();
    // Created hidden and with a placeholder size, because Layout needs the window's data before
    // the real size is known.
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP | WS_DLGFRAME, x, y, 10, 10, owner,
                                 nullptr, nullptr, nullptr);
    Window* w = Find(popup);
    if (!w) return nullptr;
    PopupData* d = PopupOf(w);
    d->menu = menu;
    d->owner = owner;
    SIZE size = Layout(d);
    if (!Find(popup)) return nullptr;
    RECT r{0, 0, size.cx, size.cy};
    // Turns the client size into the full window size including the raised frame; the styles must
    // match those given to CreateWindowExA.
    AdjustWindowRectEx(&r, WS_POPUP | WS_DLGFRAME, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    int width = r.right - r.left, height = r.bottom - r.top;
    // x and y name the corner or centre the flags ask for: right-aligned at x = 300, a popup 100
    // wide starts at 200.
    if (flags & TPM_RIGHTALIGN) x -= width;
    else if (flags & TPM_CENTERALIGN) x -= width / 2;
    if (flags & TPM_BOTTOMALIGN) y -= height;
    else if (flags & TPM_VCENTERALIGN) y -= height / 2;
    // On a screen 800 wide, a popup 100 wide asked for at 780 moves to 700. One larger than the
    // screen starts at 0, so its top-left corner stays visible.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(popup, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (Find(popup)) UpdateWindow(popup);
    return Find(popup) ? popup : nullptr;
}

// ---- working an open menu -----------------------------------------------------------------------
// The open popups, the first the menu that was tracked, each later one a submenu of the one
// before; the loop ends with a command (or 0 when dismissed).
struct Tracking {
    HWND owner = nullptr;
    std::vector<HWND> popups;
    bool done = false;
    // Counts only when done is set; 0 means dismissed.
    UINT command = 0;
};

bool IsMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

// Keeps the first `level` popups and destroys the rest, innermost first; level 0 closes the whole
// menu.
void CloseFrom(Tracking& t, size_t level) {
    while (t.popups.size() > level) {
        DestroyWindow(t.popups.back());
        t.popups.pop_back();
    }
}

// The popup window at `level`, its data and a copy of its hot item; false when the popup is gone
// or has no hot item.
bool HotItem(const Tracking& t, size_t level, Window** w, PopupData** d, MenuItem* item) {
    *w = Find(t.popups[level]);
    if (!*w) return false;
    *d = PopupOf(*w);
    std::vector<MenuItem>* items = MenuItems((*d)->menu);
    // The menu may have lost items since the highlight was set, so the index is checked against
    // its present size.
    if (!items || (*d)->hot < 0 || static_cast<size_t>((*d)->hot) >= items->size()) return false;
    *item = (*items)[static_cast<size_t>((*d)->hot)];
    return true;
}

// Opens the submenu of the hot item of the popup at `level`.
void OpenSubmenu(Tracking& t, size_t level) {
    Window* w;
    PopupData* d;
    MenuItem item;
    if (!HotItem(t, level, &w, &d, &item)) return;
    // Happens before the submenu test, so moving to a plain item also closes the submenu of the
    // item left behind.
    CloseFrom(t, level + 1);
    if (!item.sub || Grey(item)) return;
    // Sent before the popup is measured, so the owner can still fill or change the submenu.
    Send(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.sub), MAKELPARAM(d->hot, FALSE));
    RECT r = d->rects[static_cast<size_t>(d->hot)];
    POINT at{r.right, r.top};
    ClientToScreen(w->handle, &at);
    // The submenu starts at the item's right edge, raised by the frame's thickness so that its
    // first item lines up with the item it belongs to.
    HWND sub = ShowPopup(item.sub, t.owner, at.x, at.y - GetSystemMetrics(SM_CYDLGFRAME), 0);
    if (sub) t.popups.push_back(sub);
}

// Chooses the hot item of the popup at `level`: a command ends the loop, a submenu opens.
void Choose(Tracking& t, size_t level) {
    Window* w;
    PopupData* d;
    MenuItem item;
    if (!HotItem(t, level, &w, &d, &item) || !Choosable(item)) return;
    // An item with a submenu never ends the loop; its id is ignored.
    if (item.sub) {
        OpenSubmenu(t, level);
        return;
    }
    t.command = item.id;
    t.done = true;
}

// Moves the highlight by one, wrapping at the ends and passing over separators. Grey items are
// stopped at, though Choose refuses them.
void Step(Window* popup, int delta) {
    PopupData* d = PopupOf(popup);
    std::vector<MenuItem>* items = MenuItems(d->menu);
    if (!items || items->empty()) return;
    int n = static_cast<int>(items->size());
    int at = d->hot;
    for (int k = 0; k < n; ++k) {
        // With no highlight, down starts at the first item and up at the last. Otherwise adding n
        // keeps the remainder from going negative: with 4 items, up from 0 gives (0 - 1 + 4) % 4 =
        // 3. The loop's n rounds bound the search when all items are separators.
        at = at < 0 ? (delta > 0 ? 0 : n - 1) : (at + delta + n) % n;
        if (!Separator((*items)[static_cast<size_t>(at)])) break;
    }
    SetHot(popup, at);
}

void Mouse(Tracking& t, const MSG& msg) {
    // Deepest popup first, since a submenu may overlap its parent and lies above it.
    for (size_t level = t.popups.size(); level-- > 0;) {
        Window* w = Find(t.popups[level]);
        if (!w) continue;
        RECT r;
        GetWindowRect(w->handle, &r);
        if (!PtInRect(&r, msg.pt)) continue;
        int item = ItemAt(w, msg.pt);
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
            // Acts only on a change of item; otherwise each small move would close and reopen the
            // submenu.
            if (item != PopupOf(w)->hot) {
                // Over the frame the item is -1: the highlight goes, but open submenus stay.
                SetHot(w, item);
                if (item >= 0) OpenSubmenu(t, level);
            }
        } else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
            // The release chooses, not the press. A release outside the popups does nothing, so
            // the button that opened the menu from the bar can be let go without dismissing it.
            if (item >= 0) Choose(t, level);
        }
        return;
    }
    // A press outside every open menu dismisses it.
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
        msg.message == WM_NCRBUTTONDOWN)
        t.done = true;
}

void Key(Tracking& t, WPARAM key) {
    if (t.popups.empty()) return;
    // Keys go to the innermost open popup only.
    size_t level = t.popups.size() - 1;
    Window* w = Find(t.popups[level]);
    if (!w) return;
    switch (key) {
    case VK_UP: Step(w, -1); break;
    case VK_DOWN: Step(w, 1); break;
    case VK_RETURN: Choose(t, level); break;
    case VK_RIGHT: OpenSubmenu(t, level); break;
    case VK_ESCAPE:
    case VK_LEFT:
        // In a submenu both keys close just that level. In the first popup Escape dismisses the
        // menu and Left does nothing.
        if (level == 0) {
            if (key == VK_ESCAPE) t.done = true;
        } else {
            CloseFrom(t, level);
        }
        break;
    default: {
        // A letter or digit chooses the item with that mnemonic.
        PopupData* d = PopupOf(w);
        std::vector<MenuItem>* items = MenuItems(d->menu);
        // Virtual key codes equal the characters only for capital letters and digits; others would
        // collide, as numpad 1 has the code of 'a'.
        bool character = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
        for (size_t i = 0; character && items && i < items->size(); ++i)
            if (Choosable((*items)[i]) && HasMnemonic((*items)[i].text, static_cast<char>(key))) {
                SetHot(w, static_cast<int>(i));
                Choose(t, level);
                // The first choosable match wins, even if a later item has the same mnemonic.
                break;
            }
        break;
    }
    }
}

// Works the open menu with the person's mouse and keys until a command is chosen or the menu is
// dismissed. Runs through the thread's message loop, so the screen stays current.
void RunMenuLoop(Tracking& t) {
    // With the capture, moves and presses outside the popups also arrive here, which is how Mouse
    // learns of a press that dismisses the menu.
    SetCapture(t.popups.front());
    // Owner and first popup are looked up every round, because a dispatched message may have
    // destroyed either.
    while (!t.done && !t.popups.empty() && Find(t.popups.front()) && Find(t.owner)) {
        MSG msg;
        if (!NextMessage(&msg, nullptr, 0, 0, true, true)) continue;
        if (msg.message == WM_QUIT) {
            // Posted again so that the outer message loop also sees the quit. done stays false, so
            // TrackMenu returns 0.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (IsMouse(msg.message) || msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN) {
            Mouse(t, msg);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            Key(t, msg.wParam);
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR) {
            // Keys belong to the menu while it is open.
        } else {
            DispatchMessageA(&msg);
        }
    }
    // Released only if the first popup still holds it; another window may have taken it meanwhile.
    if (!t.popups.empty() && GetCapture() == t.popups.front()) ReleaseCapture();
}

}  // namespace

void RegisterMenuClass() { RegisterSystemClass("#32768", PopupMenuProc, CS_SAVEBITS | CS_DBLCLKS, 0, nullptr, 0x8000); }

// Shows the menu, waits for an answer and returns the chosen id, or 0 for none. It posts no
// command itself; the callers in this file do that after WM_EXITMENULOOP.
UINT TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool firstHot) {
    Tracking t;
    t.owner = owner;
    HWND popup = ShowPopup(menu, owner, x, y, flags);
    if (!popup) return 0;
    // From no highlight, one step down lands on the first item that is not a separator.
    if (firstHot) Step(Find(popup), 1);
    if (!Find(popup)) return 0;
    t.popups.push_back(popup);
    UINT command = 0;
    PopupMenuHook hook = CurrentPopupMenuHook();
    // A hook takes precedence over the interactive loop. With neither a hook nor a presented
    // screen, the popup is shown, closed again and 0 returned.
    if (hook) {
        command = hook(menu, owner, x, y, CurrentPopupMenuContext());
    } else if (Presenting()) {
        RunMenuLoop(t);
        command = t.done ? t.command : 0;
    }
    CloseFrom(t, 0);
    return command;
}

namespace {

// The rectangles of the menu-bar items (window coordinates).
std::vector<RECT> BarItemRects(Window* w) {
    HDC dc = GetWindowDC(w->handle);
    std::vector<RECT> rects = MenuBarItemRects(w, dc, MenuBarRect(w));
    ReleaseDC(w->handle, dc);
    return rects;
}

// Opens the menu of the menu-bar item at `index` below it (or sends the item's command); opened
// from the keyboard, with its first item highlighted.
void TrackMenuBarItem(Window* w, int index, bool byKey = false) {
    // The handle is kept because each message below runs the window's own code, which may destroy
    // it; hence the repeated Find(self).
    HWND self = w->handle;
    HMENU bar = w->menu;
    RECT window;
    GetWindowRect(self, &window);
    std::vector<RECT> rects = BarItemRects(w);
    std::vector<MenuItem>* items = MenuItems(bar);
    if (index < 0 || !items || static_cast<size_t>(index) >= std::min(items->size(), rects.size())) return;
    // A copy, since the WM_INITMENU handler may rebuild the menu.
    MenuItem item = (*items)[static_cast<size_t>(index)];
    if (!Choosable(item)) return;
    Send(self, WM_ENTERMENULOOP, FALSE, 0);
    if (Find(self)) Send(self, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    UINT command = item.sub ? 0 : item.id;
    if (item.sub && Find(self)) {
        Send(self, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.sub), MAKELPARAM(index, FALSE));
        SetOpenMenuBarItem(w, index);
        const RECT& at = rects[static_cast<size_t>(index)];
        // The rectangles are relative to the window's corner: a window at 100, 50 with an item at
        // left 4 and bottom 40 opens its popup at 104, 90.
        if (Find(self)) command = TrackMenu(item.sub, 0, window.left + at.left, window.top + at.bottom, self, byKey);
        if (Find(self)) SetOpenMenuBarItem(w, -1);
    }
    if (Find(self)) Send(self, WM_EXITMENULOOP, FALSE, 0);
    // Posted, not sent, so the command is handled after the menu has closed and this function has
    // returned. An id of 0 is never posted.
    if (command && Find(self)) PostMessageA(self, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

}  // namespace

void TrackMenuBar(Window* w, POINT screen) {
    if (!w->menu) return;
    RECT window;
    GetWindowRect(w->handle, &window);
    std::vector<RECT> rects = BarItemRects(w);
    // MenuBarItemRects works in window coordinates, so the screen point is moved by the window's
    // corner, not by its client area.
    POINT p{screen.x - window.left, screen.y - window.top};
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) {
            TrackMenuBarItem(w, static_cast<int>(i));
            return;
        }
}

void TrackMenuKey(Window* w, char key) {
    if (key == ' ') {
        // Space stands for the system menu and never reaches the bar's mnemonics, even when the
        // window has no system menu.
        if (w->style & WS_SYSMENU) TrackSystemMenu(w, WindowMenuPlace(w));
        return;
    }
    // Child windows have no menu bar, so their menu field is not read as one.
    std::vector<MenuItem>* items = (w->style & WS_CHILD) || !w->menu ? nullptr : MenuItems(w->menu);
    if (!items) return;
    for (size_t i = 0; i < items->size(); ++i)
        if (Choosable((*items)[i]) && HasMnemonic((*items)[i].text, key)) {
            TrackMenuBarItem(w, static_cast<int>(i), true);
            return;
        }
}

void TrackSystemMenu(Window* w, POINT screen) {
    HWND self = w->handle;
    HMENU menu = GetSystemMenu(self, FALSE);
    if (!menu) return;
    // The items a window's styles and state allow.
    bool minimized = (w->style & WS_MINIMIZE) != 0, maximized = (w->style & WS_MAXIMIZE) != 0;
    struct State {
        UINT command;
        bool enabled;
    } const states[] = {
        {SC_RESTORE, minimized || maximized},
        {SC_MOVE, !maximized},
        {SC_SIZE, (w->style & WS_THICKFRAME) && !minimized && !maximized},
        {SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !minimized},
        {SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !maximized},
    };
    // Set afresh at every opening, because the window's state changes between openings. For a
    // maximized window Restore is enabled, while Move, Size and Maximize are grey.
    for (const State& s : states) EnableMenuItem(menu, s.command, MF_BYCOMMAND | (s.enabled ? MF_ENABLED : MF_GRAYED));
    Send(self, WM_ENTERMENULOOP, FALSE, 0);
    if (Find(self)) Send(self, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // TRUE in the high word tells the window that this is its system menu.
    if (Find(self)) Send(self, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    UINT command = Find(self) ? TrackMenu(menu, 0, screen.x, screen.y, self) : 0;
    // A popup hook can answer with any id, so a grey one is dropped here. An id not in the menu is
    // dropped too: GetMenuState then returns -1, which has these bits set.
    if (command && (GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))) command = 0;
    if (Find(self)) Send(self, WM_EXITMENULOOP, FALSE, 0);
    if (command && Find(self)) PostMessageA(self, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
}

int OpenMenuBarItem(Window* w) { return w->handle == openBar ? openItem : -1; }

// Records which bar item is shown pressed; a negative item clears it. The state changes before the
// redraws, since DrawMenuBarIn reads it through OpenMenuBarItem.
void SetOpenMenuBarItem(Window* w, int item) {
    HWND previous = openBar;
    openBar = item >= 0 && w ? w->handle : nullptr;
    openItem = item;
    if (Window* p = Find(previous)) RedrawFrame(p);
    // Skipped when the window is the one just redrawn as the previous, so that it is not drawn
    // twice.
    if (w && w->handle != previous) RedrawFrame(w);
}

std::vector<RECT> MenuBarItemRects(Window* w, HDC dc, RECT bar) {
    std::vector<RECT> rects;
    std::vector<MenuItem>* items = MenuItems(w->menu);
    if (!items) return rects;
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int x = bar.left;
    int rightFrom = -1;
    for (size_t i = 0; i < items->size(); ++i) {
        const MenuItem& item = (*items)[i];
        // Only the first right-justified item counts: it and everything after it move to the right
        // end together.
        if ((item.type & MFT_RIGHTJUSTIFY) && rightFrom < 0) rightFrom = static_cast<int>(i);
        // The label gets 12 pixels of padding, 6 on each side once centred. The accelerator is
        // left out, as the bar does not show it.
        int width = Separator(item) ? 8 : TextSize(dc, Label(item)).cx + 12;
        rects.push_back(RECT{x, bar.top, x + width, bar.bottom - 1});
        x += width;
    }
    if (rightFrom >= 0) {
        // The free space after the last item: a bar ending at 400 with items up to 250 shifts the
        // right group by 150. When the items already fill the bar, nothing moves.
        int shift = bar.right - x;
        for (size_t i = static_cast<size_t>(rightFrom); i < rects.size() && shift > 0; ++i) OffsetRect(&rects[i], shift, 0);
    }
    SelectObject(dc, old);
    return rects;
}

void DrawMenuBarIn(Window* w, HDC dc, RECT bar) {
    // Filled before the menu is looked up, so the bar's strip is painted even if the menu handle
    // is no longer valid.
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    std::vector<MenuItem>* list = MenuItems(w->menu);
    if (!list) return;
    std::vector<MenuItem> items = *list;
    std::vector<RECT> rects = MenuBarItemRects(w, dc, bar);
    int open = OpenMenuBarItem(w);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    int mode = SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        const MenuItem& item = items[i];
        if (Separator(item)) continue;
        RECT r = rects[i];
        bool pressed = static_cast<int>(i) == open;
        if (pressed) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        RECT text = r;
        // The label moves one pixel down and right with the sunken edge, which makes the item look
        // pressed in.
        if (pressed) OffsetRect(&text, 1, 1);
        std::string label = Label(item);
        UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (Grey(item)) {
            DrawEtchedText(dc, label, text, format);
        } else {
            SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
            DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, format);
        }
    }
    SetBkMode(dc, mode);
    SelectObject(dc, oldFont);
}

}  // namespace user32
}  // namespace winport
