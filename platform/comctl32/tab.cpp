// The tab control: one row of tabs with texts, images and item data above a raised panel. A
// click or an arrow key on another tab asks the parent first (TCN_SELCHANGING, answered TRUE to
// keep the old tab), then selects it and tells the parent (TCN_SELCHANGE); TCM_SETCURSEL selects
// without asking. TCM_ADJUSTRECT converts between the window and its display area.
#include "comctl32/comctl32_internal.h"

#include <vector>

namespace winport {
namespace comctl32 {
namespace {

// rect is valid only after Layout has run since the last change to the tabs, font or images. An
// image of -1 means none, and param is the caller's own value, handed back unchanged.
struct Tab {
    std::string text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
    RECT rect{};
};

// selected is -1 exactly when there are no tabs and a valid index otherwise; focus is set along
// with it wherever it changes. Code that adds or removes tabs must keep both true.
struct TabData : user32::ControlData {
    std::vector<Tab> tabs;
    int selected = -1;
    int focus = -1;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    // Zero means the size is computed from the text, font and images.
    int fixedWidth = 0, fixedHeight = 0;
    int rowHeight = 18;
};

constexpr int kPadding = 6;   // beside a tab's text
constexpr int kLift = 2;      // the selected tab stands this much larger on each side

// The tabs' rectangles in one row, from the font's height.
void Layout(HWND window, TabData* d) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int iconW = 0, iconH = 0;
    if (d->images) ImageList_GetIconSize(d->images, &iconW, &iconH);
    // A text height of 13 beside icons 16 high gives a row of 22.
    d->rowHeight = d->fixedHeight ? d->fixedHeight : std::max<int>(tm.tmHeight, iconH) + 6;
    // Starting at kLift leaves room for the first tab to grow to the window's edge when it is
    // selected.
    int x = kLift;
    for (Tab& t : d->tabs) {
        int width = d->fixedWidth;
        // A text 30 wide with an icon 16 wide takes 30 + 12 + 19 = 61 pixels. DrawTab relies on
        // the same padding and the same gap of 3 after the icon.
        if (!width) width = TextWidth(dc, t.text) + 2 * kPadding + (t.image >= 0 && d->images ? iconW + 3 : 0);
        t.rect = RECT{x, kLift, x + width, kLift + d->rowHeight};
        x += width;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

// Works on the stored rectangles, so callers run Layout first. The selected tab is tested with the
// enlargement DrawTab gives it; where tabs overlap, the lower index wins. Returns -1 when no tab
// is hit.
int HitTest(TabData* d, POINT pt) {
    for (size_t i = 0; i < d->tabs.size(); ++i) {
        RECT r = d->tabs[i].rect;
        if (static_cast<int>(i) == d->selected) InflateRect(&r, kLift, kLift);
        if (PtInRect(&r, pt)) return static_cast<int>(i);
    }
    return -1;
}

// A change of the selection asked for by the user: the parent may refuse it.
void Choose(HWND window, TabData* d, int index) {
    // The range check also stops the arrow keys at both ends, since they pass selected - 1 or
    // selected + 1 unchecked. Choosing the current tab again sends nothing.
    if (index < 0 || index >= static_cast<int>(d->tabs.size()) || index == d->selected) return;
    if (NotifySimple(window, TCN_SELCHANGING)) return;
    // The parent's handler may have destroyed this window or removed tabs, so the data is fetched
    // again and the index checked once more.
    d = DataOf<TabData>(window);
    if (!d || index >= static_cast<int>(d->tabs.size())) return;
    d->selected = d->focus = index;
    InvalidateRect(window, nullptr, TRUE);
    // Sent last: the parent already sees the new selection if it asks for it, and nothing here
    // touches d after its handler has run.
    NotifySimple(window, TCN_SELCHANGE);
}

// Expects Layout to have set the rectangles and the caller to have selected the font into dc.
void DrawTab(HDC dc, TabData* d, int i, bool focused) {
    Tab& t = d->tabs[i];
    RECT r = t.rect;
    bool selected = i == d->selected;
    if (selected) {
        InflateRect(&r, kLift, kLift);
        r.bottom += 1;  // over the panel's top edge
    }
    RECT face = r;
    // Filling the enlarged face covers the edges of the neighbours and of the panel, which makes
    // the selected tab look joined to the page.
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, light);
    // Left edge and top with cut corners, the classic look.
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top + 2);
    LineTo(dc, r.left + 2, r.top);
    LineTo(dc, r.right - 2, r.top);
    // The right side has two lines, a dark one outside and a shadow one just inside it.
    SelectObject(dc, dark);
    MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
    LineTo(dc, r.right - 1, r.top + 2);
    LineTo(dc, r.right - 1, r.bottom);
    SelectObject(dc, shadow);
    MoveToEx(dc, r.right - 2, r.top + 2, nullptr);
    LineTo(dc, r.right - 2, r.bottom);
    // The old pen goes back first, as a pen still selected into a DC must not be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);

    RECT text = t.rect;
    // The selected tab's text and icon sit one pixel higher, in step with its raised outline.
    if (selected) OffsetRect(&text, 0, -1);
    if (t.image >= 0 && d->images) {
        int iw = 0, ih = 0;
        ImageList_GetIconSize(d->images, &iw, &ih);
        ImageList_Draw(d->images, t.image, dc, text.left + kPadding, text.top + (text.bottom - text.top - ih) / 2,
                       ILD_TRANSPARENT);
        // The text is centred in what remains. In the tab 61 wide with an icon of 16, the icon
        // covers 6 to 22 and the text area 19 to 61, so a text of 30 runs from 25 to 55, leaving 3
        // after the icon and 6 at the end.
        text.left += iw + 3;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, t.text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (selected && focused) {
        RECT f = t.rect;
        InflateRect(&f, -2, -2);
        OffsetRect(&f, 0, -1);
        DrawFocusRect(dc, &f);
    }
}

void Paint(HWND window, TabData* d) {
    // Messages that change tabs or fonts only invalidate, so the rectangles and rowHeight are
    // brought up to date here, before the panel's top is taken from them.
    Layout(window, d);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    RECT panel = client;
    panel.top = kLift + d->rowHeight;
    DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT | BF_SOFT);
    bool focused = GetFocus() == window;
    for (size_t i = 0; i < d->tabs.size(); ++i)
        if (static_cast<int>(i) != d->selected) DrawTab(dc, d, static_cast<int>(i), focused);
    if (d->selected >= 0) DrawTab(dc, d, d->selected, focused);  // in front of its neighbours
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

// Fills only the fields named in the mask, and only the state bits named in dwStateMask. The text
// copy is bounded by the caller's cchTextMax.
bool ReadItem(const Tab& t, TCITEMA* item) {
    if (!item) return false;
    if (item->mask & TCIF_TEXT) CopyOut(t.text, item->pszText, item->cchTextMax);
    if (item->mask & TCIF_IMAGE) item->iImage = t.image;
    if (item->mask & TCIF_PARAM) item->lParam = t.param;
    if (item->mask & TCIF_STATE) item->dwState = t.state & item->dwStateMask;
    return true;
}

// Fields outside the mask keep their values, which for a new tab are the defaults. State bits
// merge: state 1 with dwStateMask 2 and dwState 2 becomes 3. The item must not be null; both
// callers check that.
void WriteItem(Tab& t, const TCITEMA* item) {
    if (item->mask & TCIF_TEXT) t.text = TextIn(item->pszText);
    if (item->mask & TCIF_IMAGE) t.image = item->iImage;
    if (item->mask & TCIF_PARAM) t.param = item->lParam;
    if (item->mask & TCIF_STATE) t.state = (t.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
}

}  // namespace

LRESULT CALLBACK TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TabData* d = DataOf<TabData>(window);
    if (!d) return 0;
    // The count as the message arrives; a case that adds or removes tabs must use tabs.size()
    // afterwards.
    int count = static_cast<int>(d->tabs.size());
    // The cast to int turns an index of -1 passed in wParam negative again, so it is refused.
    auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < count; };
    switch (message) {
    case WM_PAINT: Paint(window, d); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    // Inside a dialog the arrow keys would otherwise move the focus between controls and not reach
    // WM_KEYDOWN here.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    // The focus rectangle on the selected tab depends on GetFocus, so gaining or losing the focus
    // needs a repaint.
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_NCHITTEST: {
        // Only the tabs take the mouse: a click on the page area goes to the window beneath it,
        // the page a dialog placed over the control.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_NCHITTEST carries screen coordinates, unlike the button messages, while the tab
        // rectangles are in client coordinates.
        ScreenToClient(window, &pt);
        Layout(window, d);
        if (HitTest(d, pt) < 0) return HTTRANSPARENT;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN: {
        Layout(window, d);
        int hit = HitTest(d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // TCS_FOCUSNEVER only keeps the focus where it is; the clicked tab is still chosen.
        if (hit >= 0 && !(GetWindowLongA(window, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(window);
        if (hit >= 0) Choose(window, d, hit);
        return 0;
    }
    case WM_LBUTTONUP: NotifySimple(window, NM_CLICK); return 0;
    case WM_RBUTTONUP: NotifySimple(window, NM_RCLICK); return 0;
    case WM_KEYDOWN: {
        NMTCKEYDOWN key{};
        key.wVKey = static_cast<WORD>(wParam);
        key.flags = static_cast<UINT>(HIWORD(lParam));
        Notify(window, TCN_KEYDOWN, &key.hdr);
        // The parent may have destroyed the control while handling TCN_KEYDOWN, so the old pointer
        // cannot be used further.
        d = DataOf<TabData>(window);
        if (!d) return 0;
        if (wParam == VK_LEFT) Choose(window, d, d->selected - 1);
        else if (wParam == VK_RIGHT) Choose(window, d, d->selected + 1);
        else return DefWindowProcA(window, message, wParam, lParam);  // F1 asks for help
        return 0;
    }
    case TCM_GETITEMCOUNT: return count;
    case TCM_GETITEMA: return valid(wParam) && ReadItem(d->tabs[wParam], reinterpret_cast<TCITEMA*>(lParam));
    case TCM_SETITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!valid(wParam) || !item) return FALSE;
        WriteItem(d->tabs[wParam], item);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!item || static_cast<int>(wParam) < 0) return -1;
        // An index past the end appends: 10 with 3 tabs inserts at 3, and that real position is
        // returned.
        int at = std::min(static_cast<int>(wParam), count);
        Tab t;
        WriteItem(t, item);
        d->tabs.insert(d->tabs.begin() + at, t);
        // The first tab becomes selected without a notification. Later, inserting at or before the
        // selected tab moves its index along so that the same tab stays selected: with 2 selected,
        // an insert at 1 makes it 3.
        if (d->selected < 0) d->selected = d->focus = 0;
        else if (at <= d->selected) ++d->selected, d->focus = d->selected;
        InvalidateRect(window, nullptr, TRUE);
        return at;
    }
    case TCM_DELETEITEM: {
        if (!valid(wParam)) return FALSE;
        int at = static_cast<int>(wParam);
        d->tabs.erase(d->tabs.begin() + at);
        // With 2 selected of three tabs, deleting 0 gives 1, the same tab as before. Deleting the
        // selected tab selects the one that moves into its place, or the new last one; deleting
        // the only tab gives -1. The parent is not notified.
        if (at < d->selected) --d->selected;
        if (d->selected >= static_cast<int>(d->tabs.size())) d->selected = static_cast<int>(d->tabs.size()) - 1;
        d->focus = d->selected;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        d->tabs.clear();
        d->selected = d->focus = -1;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!valid(wParam) || !r) return FALSE;
        // The stored rectangle may be older than the last change, so it is computed again before
        // it is copied out.
        Layout(window, d);
        *r = d->tabs[wParam].rect;
        return TRUE;
    }
    case TCM_GETCURSEL: return d->selected;
    case TCM_SETCURSEL: {
        if (!valid(wParam)) return -1;
        int previous = d->selected;
        d->selected = d->focus = static_cast<int>(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return previous;
    }
    case TCM_GETCURFOCUS: return d->focus;
    // Goes through Choose, so unlike TCM_SETCURSEL the parent is asked and told.
    case TCM_SETCURFOCUS: Choose(window, d, static_cast<int>(wParam)); return 0;
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info) return -1;
        Layout(window, d);
        int hit = HitTest(d, info->pt);
        info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return hit;
    }
    case TCM_GETROWCOUNT: return 1;
    case TCM_SETITEMEXTRA: return TRUE;
    case TCM_SETITEMSIZE: {
        // Answers with the previous width and height. A zero in either half returns that dimension
        // to its computed size from the next Layout on.
        LRESULT old = MAKELRESULT(d->fixedWidth, d->fixedHeight);
        d->fixedWidth = LOWORD(lParam);
        d->fixedHeight = HIWORD(lParam);
        return old;
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TCM_SETIMAGELIST: {
        // The previous list is handed back to the caller and not destroyed here.
        HIMAGELIST old = d->images;
        d->images = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TCM_ADJUSTRECT: {
        // The display area lies inside the panel's edge, with a margin, below the tabs.
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        Layout(window, d);
        // With a rowHeight of 19 the top margin is 2 + 19 + 4 = 25, so a window of 0, 0, 200, 100
        // has the display area 4, 25, 196, 96. A nonzero wParam applies the same margins outwards,
        // which exactly undoes the other direction.
        int top = kLift + d->rowHeight + 4, side = 4;
        if (wParam) {
            r->left -= side, r->right += side, r->top -= top, r->bottom += side;
        } else {
            r->left += side, r->right -= side, r->top += top, r->bottom -= side;
        }
        return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace comctl32
}  // namespace winport
