// How menus look: the menu bar of a window (items side by side, the open one pressed in) in the
// classic colours and the menu font.
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The text of an item before its accelerator (after a tab).
std::string Label(const MenuItem& item) { return item.text.substr(0, item.text.find('\t')); }

int LabelWidth(HDC dc, const std::string& label) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

bool Grey(const MenuItem& item) { return (item.state & (MF_GRAYED | MF_DISABLED)) != 0; }

// The menu-bar item whose menu is open, per thread (menus run in the thread of their window).
thread_local HWND openBar = nullptr;
thread_local int openItem = -1;

}  // namespace

int OpenMenuBarItem(Window* w) { return w->handle == openBar ? openItem : -1; }

void SetOpenMenuBarItem(Window* w, int item) {
    HWND previous = openBar;
    openBar = item >= 0 && w ? w->handle : nullptr;
    openItem = item;
    if (Window* p = Find(previous)) RedrawFrame(p);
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
        if ((item.type & MFT_RIGHTJUSTIFY) && rightFrom < 0) rightFrom = static_cast<int>(i);
        int width = (item.type & MFT_SEPARATOR) ? 8 : LabelWidth(dc, Label(item)) + 12;
        rects.push_back(RECT{x, bar.top, x + width, bar.bottom - 1});
        x += width;
    }
    if (rightFrom >= 0) {
        int shift = bar.right - x;
        for (size_t i = static_cast<size_t>(rightFrom); i < rects.size() && shift > 0; ++i) OffsetRect(&rects[i], shift, 0);
    }
    SelectObject(dc, old);
    return rects;
}

void DrawMenuBarIn(Window* w, HDC dc, RECT bar) {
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
        if (item.type & MFT_SEPARATOR) continue;
        RECT r = rects[i];
        bool pressed = static_cast<int>(i) == open;
        if (pressed) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        RECT text = r;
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
