// The LISTBOX control (and the list of combo boxes, class "ComboLBox"): items with texts and
// item data, sorted lists, single, multiple and extended selection or none (LBS_NOSEL),
// multi-column lists, owner-drawn fixed items (WM_MEASUREITEM once, WM_DRAWITEM per item), and
// LBN_ notifications (with LBS_NOTIFY; a combo box's list always tells its combo box). The
// window's scroll bar shows the rows (a multi-column list's horizontal bar the columns) and is
// there only while the items do not all fit, unless LBS_DISABLENOSCROLL keeps it.
#include "user32/user32_internal.h"

#include <algorithm>
#include <cstring>

namespace winport {
namespace user32 {

namespace {

// An item of a list with strings keeps its text here and its item data apart; without strings,
// data is the value the item was added with. The selected flag counts in lists with multiple or
// extended selection, while a single selection is kept in ListData::current.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

// The state of one list, owned by its window through the control pointer. Indexes count items from
// 0, and -1 in current or anchor means none.
struct ListData : ControlData {
    std::vector<Item> items;
    int current = -1;  // selection of a single-selection list; caret of the others
    // The fixed end of a range chosen with Shift.
    int anchor = -1;
    // Index of the first item shown, an item and not a pixel. In a multi-column list
    // FollowScrollBars rounds it down to the start of a column.
    int top = 0;
    int itemHeight = kItemHeight;
    int columnWidth = 0;
    int horizontalExtent = 0;
    // Set when a press changes the selection and cleared when LBN_SELCHANGE goes out, on release
    // or on a double click.
    bool changedByMouse = false;
    DWORD bars = 0;          // the scroll bars the style asked for (shown only while needed)
    bool following = false;  // the scroll bars are being made to follow the list
    LCID locale = 0x409;
    HWND combo = nullptr;  // the combo box of a combo box's list (its parent, or the owner of a popup list)
};

// Makes the state on first use. The cast is unchecked, so this may be called just for windows
// whose control data is a ListData.
ListData* DataOf(Window* w) {
    if (!w->control) w->control = std::make_unique<ListData>();
    return static_cast<ListData*>(w->control.get());
}

bool InCombo(const Window* w) { return IsClass(w, "ComboLBox"); }
bool Multi(const Window* w) { return (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDraw(const Window* w) { return (w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// An owner-drawn list without LBS_HASSTRINGS stores bare values: adding, finding, comparing and
// reading items then work on Item::data instead of text.
bool HasStrings(const Window* w) { return !OwnerDraw(w) || (w->style & LBS_HASSTRINGS); }
// The index is unsigned, so -1 turns into a huge number and this one comparison refuses negative
// indexes too.
bool Valid(ListData* d, WPARAM index) { return static_cast<size_t>(index) < d->items.size(); }

// Null for a plain list box. The stored handle comes first because the parent of a popup list need
// not be its combo box; it is looked up on each call, and the parent serves when the lookup finds
// nothing.
Window* ComboOf(Window* w) {
    if (!InCombo(w)) return nullptr;
    Window* combo = ::winport::user32::Find(DataOf(w)->combo);
    return combo ? combo : w->parent;
}

// The window that owner-draw requests go to, the kind and identifier they name.
Window* Owner(Window* w, UINT* type, UINT* id, HWND* item) {
    // For a combo box's list the requests skip the combo box and go to its parent, but carry the
    // combo box's identifier and handle. The result can be null, so callers test it before
    // sending.
    if (Window* combo = ComboOf(w)) {
        *type = ODT_COMBOBOX;
        *id = static_cast<UINT>(combo->id);
        *item = combo->handle;
        return combo->parent;
    }
    *type = ODT_LISTBOX;
    *id = static_cast<UINT>(w->id);
    *item = w->handle;
    return w->parent;
}

// The receiver runs before this returns and may destroy the list. Code that goes on after a
// notification has to look the window up again.
void Notify(Window* w, UINT code) {
    if (Window* combo = ComboOf(w)) {
        Send(combo->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), reinterpret_cast<LPARAM>(w->handle));
        return;
    }
    if (w->style & LBS_NOTIFY) NotifyParent(w, code);
}

// Negative, zero or positive, as the sort in Insert needs it. Texts are compared without regard to
// case; bare values are judged by the owner through WM_COMPAREITEM. With no owner all items count
// as equal, so new ones go to the end.
int Compare(Window* w, const Item& a, const Item& b) {
    if (HasStrings(w)) return lstrcmpiA(a.text.c_str(), b.text.c_str());
    UINT type, id;
    HWND item;
    Window* owner = Owner(w, &type, &id, &item);
    if (!owner) return 0;
    COMPAREITEMSTRUCT c{type, id, item, static_cast<UINT>(-1), a.data, static_cast<UINT>(-1), b.data, 0x409};
    return static_cast<int>(Send(owner->handle, WM_COMPAREITEM, id, reinterpret_cast<LPARAM>(&c)));
}

// Returns the index the item got, or LB_ERR. What value means depends on the list: a text pointer
// (null becomes an empty text) or the bare value itself.
int Insert(Window* w, int index, LPARAM value, bool sorted) {
    ListData* d = DataOf(w);
    Item item;
    if (HasStrings(w))
        item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
    else
        item.data = static_cast<ULONG_PTR>(value);
    // The new item goes behind those that sort before it or equal it, so equal items keep the
    // order they were added in. Adding "b" to "a", "b", "c" gives index 2. LB_INSERTSTRING passes
    // sorted as false and keeps its place even in a sorted list.
    if (sorted && (w->style & LBS_SORT)) {
        index = 0;
        while (static_cast<size_t>(index) < d->items.size() && Compare(w, d->items[static_cast<size_t>(index)], item) <= 0) ++index;
    } else if (index < 0 || static_cast<size_t>(index) > d->items.size()) {
        // A negative index appends, and an index equal to the item count does the same; anything
        // larger is an error.
        if (index >= 0) return LB_ERR;
        index = static_cast<int>(d->items.size());
    }
    d->items.insert(d->items.begin() + index, item);
    // Keeps current and anchor on the same items: with current 1, an insertion at 1 makes it 2. A
    // value of -1 is below any index and stays.
    if (d->current >= index) ++d->current;
    if (d->anchor >= index) ++d->anchor;
    Invalidate(w, nullptr, true, false);
    return index;
}

// Must run while the item is still in the list, because the message carries its data. Lists that
// are not owner-drawn send nothing.
void DeleteNotify(Window* w, int index) {
    ListData* d = DataOf(w);
    if (!OwnerDraw(w)) return;
    UINT type, id;
    HWND handle;
    Window* owner = Owner(w, &type, &id, &handle);
    if (!owner) return;
    DELETEITEMSTRUCT del{type, id, static_cast<UINT>(index), handle, d->items[static_cast<size_t>(index)].data};
    Send(owner->handle, WM_DELETEITEM, id, reinterpret_cast<LPARAM>(&del));
}

// A list with LBS_NOSEL shows its items and scrolls, but no item is ever selected.
bool NoSelection(const Window* w) { return (w->style & LBS_NOSEL) != 0; }

// The one place that joins the two ways a selection is stored, so painting and LB_GETSEL agree.
bool IsSelected(Window* w, int index) {
    ListData* d = DataOf(w);
    if (NoSelection(w) || index < 0 || static_cast<size_t>(index) >= d->items.size()) return false;
    return Multi(w) ? d->items[static_cast<size_t>(index)].selected : d->current == index;
}

int FindItem(Window* w, int start, LPCSTR text, bool exact) {
    ListData* d = DataOf(w);
    int n = static_cast<int>(d->items.size());
    if (n == 0) return LB_ERR;
    std::string wanted = text && HasStrings(w) ? text : "";
    for (int k = 1; k <= n; ++k) {
        // The search starts behind start, wraps round and tries start itself last: with 3 items
        // and start 1 the order is 2, 0, 1. A negative start gives 0, 1, 2.
        int i = ((start < 0 ? -1 : start) + k) % n;
        const Item& item = d->items[static_cast<size_t>(i)];
        if (!HasStrings(w)) {
            // Without strings the pointer is no text but the value looked for.
            if (item.data == reinterpret_cast<ULONG_PTR>(text)) return i;
            continue;
        }
        if (exact) {
            if (lstrcmpiA(item.text.c_str(), wanted.c_str()) == 0) return i;
        } else if (item.text.size() >= wanted.size() &&
                   lstrcmpiA(item.text.substr(0, wanted.size()).c_str(), wanted.c_str()) == 0) {
            return i;
        }
    }
    return LB_ERR;
}

// Columns of a multi-column list are as wide as LB_SETCOLUMNWIDTH says (64 pixels until then).
int ColumnWidth(const ListData* d) { return d->columnWidth ? d->columnWidth : 64; }

// Whole rows that fit, so a partly visible one does not count: 100 pixels at 16 a row give 6. The
// minimum of 1 matters because other code divides by the result.
int RowsPerColumn(Window* w) {
    ListData* d = DataOf(w);
    return std::max(1, ClientHeight(w) / std::max(1, d->itemHeight));
}

RECT ItemRect(Window* w, int index) {
    ListData* d = DataOf(w);
    int rel = index - d->top;
    if (w->style & LBS_MULTICOLUMN) {
        int rows = RowsPerColumn(w);
        int width = ColumnWidth(d);
        // Items before the first one shown need rounding towards minus infinity, which plain
        // division does not do. With 4 rows, rel -1 gives column -1 and row 3, while rel 5 gives
        // column 1 and row 1.
        int column = rel >= 0 ? rel / rows : -1 - (-rel - 1) / rows;
        int row = rel - column * rows;
        return RECT{column * width, row * d->itemHeight, (column + 1) * width, (row + 1) * d->itemHeight};
    }
    return RECT{0, rel * d->itemHeight, ClientWidth(w), (rel + 1) * d->itemHeight};
}

// Gives an item even for a point beyond the items, and reports that through outside. An empty list
// gives -1.
int ItemAt(Window* w, int x, int y, bool* outside) {
    ListData* d = DataOf(w);
    *outside = x < 0 || y < 0 || x >= ClientWidth(w) || y >= ClientHeight(w);
    int index;
    if (w->style & LBS_MULTICOLUMN) {
        int width = ColumnWidth(d);
        // With top 0, columns of 64 pixels, 4 rows and a height of 16, the point (70, 20) gives 1
        // * 4 + 1 = item 5.
        index = d->top + std::max(0, x) / width * RowsPerColumn(w) + std::max(0, y) / d->itemHeight;
    } else {
        index = d->top + std::max(0, y) / d->itemHeight;
    }
    int n = static_cast<int>(d->items.size());
    if (index >= n) {
        *outside = true;
        index = n - 1;
    }
    return index;
}

void ShowItem(Window* w, int index) {
    ListData* d = DataOf(w);
    if (index < 0) return;
    int visible = (w->style & LBS_MULTICOLUMN) ? RowsPerColumn(w) : RowsPerColumn(w);
    // Moves no further than needed: with 5 rows shown from item 0, item 7 makes top 3 and appears
    // in the last row.
    if (index < d->top) d->top = index;
    else if (!(w->style & LBS_MULTICOLUMN) && index >= d->top + visible) d->top = index - visible + 1;
}

// Selection by a person: returns whether the selection changed.
bool Choose(Window* w, int index, bool control, bool shift) {
    ListData* d = DataOf(w);
    // Callers may pass an index from a search or a click without checking its range; a bad one
    // changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= d->items.size()) return false;
    if (NoSelection(w)) {
        ShowItem(w, index);
        Invalidate(w, nullptr, true, false);
        // False keeps the callers from sending LBN_SELCHANGE for a list that selects nothing.
        return false;
    }
    bool changed = false;
    if (!Multi(w)) {
        changed = d->current != index;
        d->current = index;
    } else if (w->style & LBS_MULTIPLESEL) {
        // Each choice flips just this item, whatever keys are held, so the selection has changed
        // in any case.
        d->items[static_cast<size_t>(index)].selected = !d->items[static_cast<size_t>(index)].selected;
        d->current = index;
        changed = true;
    } else {
        // Extended selection: Shift spans from the anchor to the item in either direction. Without
        // an anchor the range is the item alone.
        int from = shift && d->anchor >= 0 ? std::min(d->anchor, index) : index;
        int to = shift && d->anchor >= 0 ? std::max(d->anchor, index) : index;
        for (size_t i = 0; i < d->items.size(); ++i) {
            bool in = static_cast<int>(i) >= from && static_cast<int>(i) <= to;
            // Control alone flips the chosen item and leaves the rest. Otherwise the range is
            // selected, and items outside it stay selected just when Control is held as well. With
            // anchor 2, Shift on item 5 selects 2 to 5 and clears the others.
            bool want = control && !shift ? (static_cast<int>(i) == index ? !d->items[i].selected : d->items[i].selected)
                                          : (in || (control && d->items[i].selected));
            // Choosing the item that is already the sole selection changes no flag, so no
            // notification follows.
            if (d->items[i].selected != want) changed = true;
            d->items[i].selected = want;
        }
        // Shift leaves the anchor alone, so a further Shift choice spans from the same item again:
        // 2 to 5 can shrink to 2 to 3.
        if (!shift) d->anchor = index;
        d->current = index;
    }
    ShowItem(w, index);
    Invalidate(w, nullptr, true, false);
    return changed;
}

// A list that draws itself gathers its look and hands it to DrawListItems; an owner-drawn one
// fills the background and asks the owner for each item in view.
void Paint(Window* w) {
    ListData* d = DataOf(w);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    UINT type, id;
    HWND handle;
    Window* owner = Owner(w, &type, &id, &handle);
    if (!OwnerDraw(w)) {
        HBRUSH background = owner ? reinterpret_cast<HBRUSH>(Send(owner->handle, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                                                  reinterpret_cast<LPARAM>(w->handle)))
                                  : nullptr;
        // The owner may have destroyed the window while answering, and then there is nothing left
        // to paint.
        if (!::winport::user32::Find(w->handle)) return;
        ListLook look;
        for (size_t i = 0; i < d->items.size(); ++i) {
            look.texts.push_back(d->items[i].text);
            look.selected.push_back(IsSelected(w, static_cast<int>(i)));
        }
        look.top = d->top;
        look.itemHeight = d->itemHeight;
        look.columnWidth = (w->style & LBS_MULTICOLUMN) ? ColumnWidth(d) : 0;
        look.caret = d->current;
        look.focused = GetFocus() == w->handle;
        DrawListItems(w, dc, look, background);
    }
    if (owner && OwnerDraw(w)) {
        HWND self = w->handle;
        // The owner draws the items with the list's font, over the list's background: the
        // window colour unless the owner answers WM_CTLCOLORLISTBOX with a brush of its own.
        HBRUSH background = reinterpret_cast<HBRUSH>(
            Send(owner->handle, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(self)));
        if (!::winport::user32::Find(self)) return;
        RECT client{0, 0, ClientWidth(w), ClientHeight(w)};
        FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_WINDOW));
        SelectObject(dc, w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        // The owner's code runs on each turn, so the window and the item count are checked afresh
        // every time.
        for (int i = d->top; i < static_cast<int>(d->items.size()) && ::winport::user32::Find(self); ++i) {
            RECT r = ItemRect(w, i);
            // Items come in order down and then across, so the first one past the bottom or the
            // right edge ends the drawing.
            if (r.top >= ClientHeight(w) || r.left >= ClientWidth(w)) break;
            DRAWITEMSTRUCT dis{};
            dis.CtlType = type;
            dis.CtlID = id;
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            // The focus flag follows current, which need not be selected in a multiple-selection
            // list.
            dis.itemState = (IsSelected(w, i) ? ODS_SELECTED : 0) | (GetFocus() == self && d->current == i ? ODS_FOCUS : 0) |
                            ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
            dis.hwndItem = handle;
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = d->items[static_cast<size_t>(i)].data;
            Send(owner->handle, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
        }
    }
    if (::winport::user32::Find(w->handle)) EndPaint(w->handle, &ps);
}

// The first item shown moves no further than a full last page (column) allows; the scroll bar
// follows the list, shown or hidden as the items need it, which can change the rows that fit.
void FollowScrollBars(Window* w, ListData* d) {
    bool columns = (w->style & LBS_MULTICOLUMN) != 0;
    DWORD bar = columns ? WS_HSCROLL : WS_VSCROLL;
    // Showing a bar resizes the client area, and the messages this causes can lead back here
    // through ListBoxProc. The flag makes that inner call return at once.
    if (d->following) return;
    d->following = true;
    HWND self = w->handle;
    // A bar that appears or goes changes the space, which can change the answer. Three passes let
    // it settle, and the limit stops a list that would switch back and forth for ever.
    for (int pass = 0; pass < 3 && ::winport::user32::Find(self); ++pass) {
        int count = static_cast<int>(d->items.size()), rows = RowsPerColumn(w);
        // From here total, shown and first count columns in a multi-column list and rows
        // otherwise. A last column that is not full counts: 10 items in 4 rows make 3 columns.
        int total = columns ? (count + rows - 1) / rows : count;
        int shown = columns ? std::max(1, ClientWidth(w) / ColumnWidth(d)) : rows;
        // With 20 rows of which 5 are shown, first can be at most 15, so no empty space follows
        // the last item while earlier ones are hidden. If all fit, it is 0.
        int first = std::min(columns ? d->top / rows : d->top, std::max(0, total - shown));
        d->top = columns ? first * rows : first;
        // A list created without this bar still gets its first item limited above, but no bar.
        if (!(d->bars & bar)) break;
        bool show = total > shown || (w->style & LBS_DISABLENOSCROLL);
        if (show != ((w->style & bar) != 0)) {
            ShowScrollBar(self, columns ? SB_HORZ : SB_VERT, show);
            continue;  // the client area changed
        }
        if (!show) break;
        // A reference, so that it shows the new values after SetScrollInfo; the copy keeps the old
        // ones. The frame is redrawn just when they differ.
        ScrollState& state = columns ? w->hscroll : w->vscroll;
        ScrollState before = state;
        // The maximum is inclusive, hence total - 1. With a page of 5 and 20 rows the thumb then
        // stops at 15, the same limit as for first.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, total - 1), static_cast<UINT>(shown), first, 0};
        SetScrollInfo(self, columns ? SB_HORZ : SB_VERT, &info, FALSE);
        if (state.max != before.max || state.page != before.page || state.pos != before.pos) RedrawFrame(w);
        break;
    }
    d->following = false;
}

// The values of d and count are read before the message is handled. A case that sends messages to
// others has to check the window and the item indexes again, as count may no longer be right.
LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    ListData* d = DataOf(w);
    int count = static_cast<int>(d->items.size());
    switch (message) {
    case WM_CREATE:
        // Remembered because hiding a bar takes its bit out of the window style, after which the
        // style no longer tells that one was asked for.
        d->bars = w->style & (WS_VSCROLL | WS_HSCROLL);
        // The creator of a combo box's list passes the combo box's handle as the creation
        // parameter.
        if (InCombo(w) && lParam) d->combo = static_cast<HWND>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (OwnerDraw(w)) {
            UINT type, id;
            HWND handle;
            Window* owner = Owner(w, &type, &id, &handle);
            // The height is filled in beforehand, so an owner that ignores the message leaves the
            // default in place.
            MEASUREITEMSTRUCT m{type, id, 0, static_cast<UINT>(ClientWidth(w)), static_cast<UINT>(kItemHeight), 0};
            if (owner) Send(owner->handle, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&m));
            // ItemAt divides by the height, so it must not become zero.
            d->itemHeight = std::max(1, static_cast<int>(m.itemHeight));
        }
        return 0;
    // Keeps a dialog from using the arrow keys and characters for its own navigation while the
    // list has the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
        // A person works the open list of a combo box without its dialog losing activation.
        if (InCombo(w) && !(w->style & WS_CHILD)) return MA_NOACTIVATE;
        return DefWindowProcA(window, message, wParam, lParam);
    case LB_ADDSTRING: return Insert(w, -1, lParam, true);
    case LB_INSERTSTRING: return Insert(w, static_cast<int>(wParam), lParam, false);
    case LB_DELETESTRING: {
        if (!Valid(d, wParam)) return LB_ERR;
        int index = static_cast<int>(wParam);
        DeleteNotify(w, index);
        // The owner has just handled WM_DELETEITEM and may have destroyed the list or removed
        // items itself.
        if (!::winport::user32::Find(window) || !Valid(d, wParam)) return LB_ERR;
        d->items.erase(d->items.begin() + index);
        // In a multiple-selection list the caret passes to the item that moves into the gap, or to
        // the last one: deleting item 3 of 4 leaves it at 2, and deleting the sole item at -1. A
        // single selection is lost with its item.
        if (d->current == index) d->current = Multi(w) ? std::min(index, static_cast<int>(d->items.size()) - 1) : -1;
        else if (d->current > index) --d->current;
        if (d->anchor >= static_cast<int>(d->items.size())) d->anchor = -1;
        if (d->top > 0 && d->top >= static_cast<int>(d->items.size())) d->top = std::max(0, static_cast<int>(d->items.size()) - 1);
        Invalidate(w, nullptr, true, false);
        return static_cast<LRESULT>(d->items.size());
    }
    case LB_RESETCONTENT:
        // Goes from the last item to the first and tests the size on each turn, since the owner
        // may shorten the list in between.
        for (int i = count - 1; i >= 0 && ::winport::user32::Find(window); --i)
            if (static_cast<size_t>(i) < d->items.size()) DeleteNotify(w, i);
        d->items.clear();
        d->current = d->anchor = -1;
        d->top = 0;
        Invalidate(w, nullptr, true, false);
        return 0;
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL:
        if (Multi(w) || NoSelection(w)) return LB_ERR;
        // Index -1 is the way to clear the selection, and LB_ERR is the answer even though that
        // worked. Any other invalid index clears it as well.
        if (static_cast<int>(wParam) == -1 || !Valid(d, wParam)) {
            d->current = -1;
            Invalidate(w, nullptr, true, false);
            return LB_ERR;
        }
        d->current = static_cast<int>(wParam);
        ShowItem(w, d->current);
        Invalidate(w, nullptr, true, false);
        return d->current;
    // In a multiple-selection list this is the caret item, selected or not. With no current item
    // both kinds answer -1, which is LB_ERR.
    case LB_GETCURSEL:
        if (Multi(w)) return d->current >= 0 ? d->current : LB_ERR;
        return d->current;
    case LB_GETTEXT:
        if (!Valid(d, wParam)) return LB_ERR;
        if (!HasStrings(w)) {
            // A list without strings hands out the stored value, so the buffer needs room for a
            // ULONG_PTR.
            if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &d->items[wParam].data, sizeof(ULONG_PTR));
            return sizeof(ULONG_PTR);
        }
        // The terminating zero is copied too, so the buffer must hold one byte more than
        // LB_GETTEXTLEN reports.
        if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), d->items[wParam].text.c_str(), d->items[wParam].text.size() + 1);
        return static_cast<LRESULT>(d->items[wParam].text.size());
    case LB_GETTEXTLEN:
        if (!Valid(d, wParam)) return LB_ERR;
        return HasStrings(w) ? static_cast<LRESULT>(d->items[wParam].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA:
        if (!Valid(d, wParam)) return LB_ERR;
        return static_cast<LRESULT>(d->items[wParam].data);
    case LB_SETITEMDATA:
        // Index -1 sets the data of all items at once.
        if (static_cast<int>(wParam) == -1) {
            for (Item& item : d->items) item.data = static_cast<ULONG_PTR>(lParam);
            return TRUE;
        }
        if (!Valid(d, wParam)) return LB_ERR;
        d->items[wParam].data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    case LB_FINDSTRING: return FindItem(w, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam), false);
    case LB_FINDSTRINGEXACT: return FindItem(w, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam), true);
    case LB_SELECTSTRING: {
        int index = FindItem(w, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam), false);
        if (index < 0) return LB_ERR;
        if (Multi(w)) {
            // Adds to what is already selected. No notification follows, as the change comes from
            // the program and not from a person.
            d->items[static_cast<size_t>(index)].selected = true;
            d->current = index;
        } else {
            d->current = index;
        }
        ShowItem(w, index);
        Invalidate(w, nullptr, true, false);
        return index;
    }
    case LB_GETSEL:
        if (!Valid(d, wParam)) return LB_ERR;
        return IsSelected(w, static_cast<int>(wParam)) ? 1 : 0;
    case LB_SETSEL:
        if (!Multi(w) || NoSelection(w)) return LB_ERR;
        // Here lParam is the index, and -1 means all items; the caret then stays where it is.
        if (static_cast<int>(lParam) == -1) {
            for (Item& item : d->items) item.selected = wParam != 0;
        } else {
            if (!Valid(d, static_cast<WPARAM>(lParam))) return LB_ERR;
            d->items[static_cast<size_t>(lParam)].selected = wParam != 0;
            d->current = static_cast<int>(lParam);
        }
        Invalidate(w, nullptr, true, false);
        return 0;
    case LB_GETSELCOUNT: {
        if (!Multi(w)) return LB_ERR;
        int n = 0;
        for (const Item& item : d->items) n += item.selected ? 1 : 0;
        return n;
    }
    case LB_GETSELITEMS: {
        if (!Multi(w)) return LB_ERR;
        int n = 0;
        int* out = reinterpret_cast<int*>(lParam);
        // The value in wParam is the room in the caller's array, so the search ends once that many
        // items are written.
        for (size_t i = 0; i < d->items.size() && n < static_cast<int>(wParam); ++i)
            if (d->items[i].selected) {
                if (out) out[n] = static_cast<int>(i);
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!Multi(w) || NoSelection(w)) return LB_ERR;
        int first, last;
        bool select;
        // The two messages pack their range differently. The first has both ends in lParam and the
        // choice in wParam; the second tells the choice by the order of the ends: 2 and 5 select
        // items 2 to 5, 5 and 2 deselect them.
        if (message == LB_SELITEMRANGE) {
            first = LOWORD(lParam);
            last = HIWORD(lParam);
            select = wParam != 0;
        } else {
            first = static_cast<int>(wParam);
            last = static_cast<int>(lParam);
            select = first <= last;
            if (!select) std::swap(first, last);
        }
        // Ends beyond the list are cut off rather than refused.
        for (int i = std::max(0, first); i <= last && i < count; ++i) d->items[static_cast<size_t>(i)].selected = select;
        Invalidate(w, nullptr, true, false);
        return 0;
    }
    case LB_GETTOPINDEX: return d->top;
    case LB_SETTOPINDEX:
        if (count > 0 && !Valid(d, wParam)) return LB_ERR;
        d->top = static_cast<int>(wParam);
        Invalidate(w, nullptr, true, false);
        return 0;
    case LB_GETCARETINDEX: return d->current;
    case LB_SETCARETINDEX:
        if (!Valid(d, wParam)) return LB_ERR;
        d->current = static_cast<int>(wParam);
        return 0;
    case LB_GETANCHORINDEX: return d->anchor;
    case LB_SETANCHORINDEX:
        if (!Valid(d, wParam)) return LB_ERR;
        d->anchor = static_cast<int>(wParam);
        return 0;
    case LB_GETITEMHEIGHT: return d->itemHeight;
    case LB_SETITEMHEIGHT:
        // Zero would break the division in ItemAt.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
        d->itemHeight = LOWORD(lParam);
        Invalidate(w, nullptr, true, false);
        return 0;
    case LB_GETITEMRECT:
        // Index 0 is allowed in an empty list and gives the place the first item would take.
        if (!Valid(d, wParam) && !(wParam == 0 && count == 0)) return LB_ERR;
        if (lParam) *reinterpret_cast<RECT*>(lParam) = ItemRect(w, static_cast<int>(wParam));
        return 1;
    case LB_ITEMFROMPOINT: {
        bool outside;
        int index = ItemAt(w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &outside);
        // The index is in the low word and 1 in the high word for a point outside. An empty list
        // gives index 0 marked as outside.
        return MAKELONG(static_cast<WORD>(std::max(index, 0)), outside ? 1 : 0);
    }
    case LB_SETCOLUMNWIDTH:
        d->columnWidth = static_cast<int>(wParam);
        Invalidate(w, nullptr, true, false);
        return 0;
    case LB_SETHORIZONTALEXTENT: d->horizontalExtent = static_cast<int>(wParam); return 0;
    case LB_GETHORIZONTALEXTENT: return d->horizontalExtent;
    case LB_SETTABSTOPS: return TRUE;
    // Reserves memory without adding items; the answer is the number of items there is now room
    // for.
    case LB_INITSTORAGE: d->items.reserve(d->items.size() + wParam); return count + static_cast<LRESULT>(wParam);
    case LB_SETLOCALE: {
        LCID old = d->locale;
        d->locale = static_cast<LCID>(wParam);
        return old;
    }
    case LB_GETLOCALE: return d->locale;
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE: return LB_ERR;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A combo box's list leaves the focus where it is. For other lists the change of focus
        // sends messages, so the window is looked up again afterwards.
        if (!InCombo(w)) SetFocus(window);
        if (!::winport::user32::Find(window)) return 0;
        bool outside;
        int index = ItemAt(w, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &outside);
        // Choose stands first in the expression so that it runs even when an earlier change is
        // still waiting to be told.
        if (index >= 0 && !outside)
            d->changedByMouse = Choose(w, index, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0) || d->changedByMouse;
        if (message == WM_LBUTTONDBLCLK) {
            // The parent hears of a changed selection before it hears of the double click, so it
            // can act on the current item.
            if (d->changedByMouse) {
                d->changedByMouse = false;
                Notify(w, LBN_SELCHANGE);
            }
            if (::winport::user32::Find(window) && !outside) Notify(w, LBN_DBLCLK);
            return 0;
        }
        // With the capture the list gets the button's release even when the mouse has left it, and
        // the waiting notification is not lost.
        SetCapture(window);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (GetCapture() == window) ReleaseCapture();
        // The flag is cleared before the notification, because the parent's code may bring further
        // messages to this list.
        bool changed = d->changedByMouse;
        d->changedByMouse = false;
        if (changed) Notify(w, LBN_SELCHANGE);
        // A combo box is told of each release, whether or not the selection changed.
        if (Window* combo = ::winport::user32::Find(window) ? ComboOf(w) : nullptr) Send(combo->handle, kComboListChosen, 0, 0);
        return 0;
    }
    case WM_KEYDOWN: {
        if ((w->style & LBS_WANTKEYBOARDINPUT) && w->parent) {
            LRESULT answer = Send(w->parent->handle, WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(wParam), d->current),
                                  reinterpret_cast<LPARAM>(window));
            // The parent's answer -2 means it dealt with the key; an index from 0 names the item
            // to choose. With -1 the key is handled below as usual.
            if (answer == -2) return 0;
            if (answer >= 0 && answer < count) {
                if (Choose(w, static_cast<int>(answer), false, false)) Notify(w, LBN_SELCHANGE);
                return 0;
            }
        }
        // One row less than fits, so that an item of the old page stays in view: with 6 rows the
        // step is 5.
        int page = std::max(1, RowsPerColumn(w) - 1);
        int next = d->current;
        switch (wParam) {
        case VK_UP: next = d->current < 0 ? 0 : d->current - 1; break;
        case VK_DOWN: next = d->current + 1; break;
        case VK_HOME: next = 0; break;
        case VK_END: next = count - 1; break;
        case VK_PRIOR: next = std::max(0, d->current - page); break;
        case VK_NEXT: next = d->current + page; break;
        // In a multi-column list the item beside this one is a whole column of items away.
        case VK_LEFT: next = (w->style & LBS_MULTICOLUMN) ? d->current - RowsPerColumn(w) : d->current - 1; break;
        case VK_RIGHT: next = (w->style & LBS_MULTICOLUMN) ? d->current + RowsPerColumn(w) : d->current + 1; break;
        case VK_SPACE:
            if (Multi(w) && d->current >= 0) {
                d->items[static_cast<size_t>(d->current)].selected = !d->items[static_cast<size_t>(d->current)].selected;
                Invalidate(w, nullptr, true, false);
                Notify(w, LBN_SELCHANGE);
            }
            return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);  // F1 asks for help
        }
        if (count == 0) return 0;
        // The case may have stepped past either end, for instance to -1 with the up key on item 0.
        // An empty list has returned before this.
        next = std::max(0, std::min(next, count - 1));
        // The keys move just the caret here, without a notification; the space bar is what
        // selects.
        if ((w->style & LBS_MULTIPLESEL) && !(w->style & LBS_EXTENDEDSEL)) {
            d->current = next;
            ShowItem(w, next);
            Invalidate(w, nullptr, true, false);
            return 0;
        }
        // Shift matters for extended selection, where Choose stretches the range from the anchor;
        // a single selection simply moves.
        if (Choose(w, next, false, (GetKeyState(VK_SHIFT) & 0x8000) != 0)) Notify(w, LBN_SELCHANGE);
        return 0;
    }
    case WM_CHAR: {
        if (!HasStrings(w) || count == 0) return 0;
        if ((w->style & LBS_WANTKEYBOARDINPUT) && w->parent) {
            LRESULT answer = Send(w->parent->handle, WM_CHARTOITEM, MAKEWPARAM(static_cast<WORD>(wParam), d->current),
                                  reinterpret_cast<LPARAM>(window));
            if (answer == -2) return 0;
        }
        char text[2] = {static_cast<char>(wParam), 0};
        // The search starts behind the current item, so typing the same letter again goes through
        // the items that begin with it and then wraps round.
        int index = FindItem(w, d->current, text, false);
        if (index >= 0 && Choose(w, index, false, false)) Notify(w, LBN_SELCHANGE);
        return 0;
    }
    case WM_SETFOCUS:
        // The drawn focus mark depends on whether the list has the focus, so the items are painted
        // again.
        Invalidate(w, nullptr, false, false);
        Notify(w, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Invalidate(w, nullptr, false, false);
        Notify(w, LBN_KILLFOCUS);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The first item shown is counted in items, so moving sideways by one column means a
        // column's worth of them.
        int step = message == WM_HSCROLL && (w->style & LBS_MULTICOLUMN) ? RowsPerColumn(w) : 1;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: d->top = std::max(0, d->top - step); break;
        case SB_LINEDOWN: d->top = std::min(std::max(0, count - 1), d->top + step); break;
        case SB_PAGEUP: d->top = std::max(0, d->top - RowsPerColumn(w)); break;
        case SB_PAGEDOWN: d->top = std::min(std::max(0, count - 1), d->top + RowsPerColumn(w)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: d->top = std::min(std::max(0, count - 1), static_cast<int>(HIWORD(wParam))); break;
        case SB_TOP: d->top = 0; break;
        // Aims at the last item; FollowScrollBars then draws it back to a full page. With 20 items
        // and 5 rows, 19 becomes 15.
        case SB_BOTTOM: d->top = std::max(0, count - 1); break;
        default: break;
        }
        Invalidate(w, nullptr, true, false);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Three rows (a column) a notch.
        int notches = GET_WHEEL_DELTA_WPARAM(wParam) / kWheelDelta;
        int step = (w->style & LBS_MULTICOLUMN) ? RowsPerColumn(w) : 3;
        // A positive delta turns towards the start of the list, hence the minus sign: one notch
        // the other way adds 3 to top in a list without columns.
        d->top = std::max(0, std::min(std::max(0, count - 1), d->top - notches * step));
        Invalidate(w, nullptr, true, false);
        return 0;
    }
    case WM_ENABLE:
    case WM_SETFONT: {
        // The default procedure goes first, so that the repaint shows the state or font it has
        // set.
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        Invalidate(w, nullptr, true, false);
        return r;
    }
    case WM_PAINT: Paint(w); return 0;
    // Says the background is dealt with, since painting takes care of it; erasing here as well
    // could make the list flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    // The scroll bars are brought into line after the message, so the cases in Handle may leave
    // top too far down. The answer is kept aside meanwhile, and the window is checked because a
    // message can end in its destruction.
    LRESULT result = Handle(window, message, wParam, lParam);
    // After anything that may have changed the items, the first one shown or the size.
    if (!LeavesStateAlone(message) && !ref->destroyed && ::winport::user32::Find(window)) FollowScrollBars(ref.get(), DataOf(ref.get()));
    return result;
}

}  // namespace user32
}  // namespace winport
