// The COMBOBOX control: simple, drop-down and drop-down list forms over a list box ("ComboLBox",
// identifier 1000) and, except for the drop-down list, an edit child (1001). The simple form's
// list is a child below the field; the others' list is a top-level popup window owned by the
// dialog, shown below the combo box while it is dropped (GetComboBoxInfo names it). The list
// reports a person's selection to the combo box (WM_COMMAND with LBN_SELCHANGE), so that a
// subclassed combo box sees it before its parent hears CBN_SELCHANGE.
#include "user32/user32_internal.h"

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;

// State of one combo box, kept in its window's control field. The items and the selection are not
// here: they live in the list box and are asked for by message.
struct ComboData : ControlData {
    HWND list = nullptr;
    HWND edit = nullptr;
    bool dropped = false;
    bool extendedUI = false;
    // True while the code itself sets the edit's text, so that the edit's EN_CHANGE and EN_UPDATE
    // are not passed on as a person's typing.
    bool settingText = false;
    // Height of the selection field with its edges: the item height plus 8.
    int fieldHeight = kItemHeight + 8;
    // Height of the list alone, without the field; WM_CREATE works it out from the height the
    // window is created with.
    int droppedHeight = 100;
    // 0 means as wide as the combo box.
    int droppedWidth = 0;
};

// Made on first use, so the first message of a window finds it already. The cast holds only for
// combo boxes, whose control field is filled by nothing but this function here.
ComboData* DataOf(Window* w) {
    if (!w->control) w->control = std::make_unique<ComboData>();
    return static_cast<ComboData*>(w->control.get());
}

// The low two style bits: 1 simple, 2 drop-down, 3 drop-down list. WM_CREATE turns 0 into simple.
UINT Kind(const Window* w) { return w->style & 0x3; }

// Without a list, as before WM_CREATE has made it and after WM_DESTROY, the answer is CB_ERR. That
// is negative like the list's own errors, so callers test for both with one comparison.
LRESULT ToList(ComboData* d, UINT message, WPARAM wParam, LPARAM lParam) {
    return d->list ? Send(d->list, message, wParam, lParam) : CB_ERR;
}

// Puts the text of the selected item into the edit field (programmatically: no CBN_EDITCHANGE).
void ShowSelection(Window* w, ComboData* d) {
    // With no edit child the text is painted by WM_PAINT, which asks the list for it, so a repaint
    // is enough.
    if (!d->edit) {
        Invalidate(w, nullptr, true, false);
        return;
    }
    int index = static_cast<int>(ToList(d, LB_GETCURSEL, 0, 0));
    std::string text;
    // With nothing selected the text stays empty, which clears the edit.
    if (index >= 0) {
        LRESULT n = ToList(d, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (n >= 0) {
            // The list writes a terminating zero as well: an item of 5 characters needs 6, and the
            // resize below cuts the string back to 5.
            text.assign(static_cast<size_t>(n) + 1, '\0');
            ToList(d, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
            text.resize(static_cast<size_t>(n));
        }
    }
    d->settingText = true;
    SetWindowTextA(d->edit, text.c_str());
    d->settingText = false;
    // Setting the text can run the program's own handlers, so the edit is looked up again before
    // all its text is selected.
    if (Find(d->edit)) Send(d->edit, EM_SETSEL, 0, -1);
}

// Shows or hides the popup list; accept chooses between CBN_SELENDOK and CBN_SELENDCANCEL and
// matters only on closing. Asking for the state it already has does nothing and notifies nobody,
// so the focus and key handlers can call it without looking first.
void Drop(Window* w, ComboData* d, bool open, bool accept) {
    if (Kind(w) == CBS_SIMPLE || !d->list || open == d->dropped) return;
    HWND self = w->handle;
    if (open) {
        // The parent hears this before the list is measured and shown, so items or a width it sets
        // now still count. Its handler may also destroy the combo box, hence the lookup that
        // follows.
        NotifyParent(w, CBN_DROPDOWN);
        if (!Find(self)) return;
        d->dropped = true;
        RECT r;
        GetWindowRect(self, &r);
        // A list wider than its box stays on the screen: at the screen's right edge it moves left.
        const int width = d->droppedWidth ? d->droppedWidth : r.right - r.left;
        // On a screen 800 wide, a box at 700 with a list 200 wide gives min(700, 600) = 600. A
        // list wider than the screen starts at 0.
        const int x = std::max(0, std::min<int>(r.left, GetSystemMetrics(SM_CXSCREEN) - width));
        // The list is shown without being activated: if it took the focus from the edit,
        // EN_KILLFOCUS would close it at once.
        SetWindowPos(d->list, HWND_TOP, x, r.bottom, width, d->droppedHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        Invalidate(w, nullptr, false, false);
        return;
    }
    // Cleared before the parent is notified, so that a handler asking for the state sees a closed
    // list, and one that closes it again gets no second round of messages.
    d->dropped = false;
    ShowWindow(d->list, SW_HIDE);
    Invalidate(w, nullptr, false, false);
    NotifyParent(w, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (Find(self)) NotifyParent(w, CBN_CLOSEUP);
}

// Where the edit child sits: inside the sunken edge of the selection field, left of the drop
// button (the rcItem of GetComboBoxInfo).
RECT EditPlace(Window* w, ComboData* d) {
    // With a client width of 100 and a scroll bar width of 17, the right side is 97 for the simple
    // form and 80 for the others. The lower limit of 3 keeps the width and height from going
    // negative in a tiny box.
    int width = ClientWidth(w);
    int right = Kind(w) == CBS_SIMPLE ? width - 3 : width - GetSystemMetrics(SM_CXVSCROLL) - 3;
    return RECT{3, 3, std::max(3, right), std::max(3, d->fieldHeight - 3)};
}

// Moves the selection by a person's key; true when it changed. The change is reported as the
// list reports a click: WM_COMMAND with LBN_SELCHANGE through the combo box's own procedure
// (which a subclass sees), whose answer is CBN_SELCHANGE to the parent.
bool Step(Window* w, ComboData* d, int delta, bool toEnd) {
    // With toEnd only the sign of delta counts: negative goes to the first item, otherwise to the
    // last. Without it, 5 items with item 3 selected and a delta of 10 give 13, held to 4. If
    // nothing is selected, the first item is taken whatever the direction.
    int count = static_cast<int>(ToList(d, LB_GETCOUNT, 0, 0));
    if (count <= 0) return false;
    int current = static_cast<int>(ToList(d, LB_GETCURSEL, 0, 0));
    int next = toEnd ? (delta < 0 ? 0 : count - 1) : (current < 0 ? 0 : current + delta);
    next = std::max(0, std::min(next, count - 1));
    // At either end the key changes nothing, so no message is sent.
    if (next == current) return false;
    ToList(d, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
    // Sent to the window, not handled here, so the WM_COMMAND case updates the field and tells the
    // parent just as it does for a click.
    Send(w->handle, WM_COMMAND, MAKEWPARAM(kListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(d->list));
    return true;
}

}  // namespace

// Many cases send messages that run the program's own handlers, and these may destroy the combo
// box. That is why Find(window) is asked again before the next notification or drawing step; keep
// to this when adding one.
LRESULT CALLBACK ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    ComboData* d = DataOf(w);
    switch (message) {
    case WM_NCCREATE:
        // The scroll bars and border a combo box is given are its list's.
        w->style &= ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER);
        RecalcClient(w);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CREATE: {
        UINT kind = Kind(w);
        // The style is corrected in the window itself, so that later calls of Kind agree with the
        // choice made here.
        if (kind == 0) {
            w->style |= CBS_SIMPLE;
            kind = CBS_SIMPLE;
        }
        int width = w->rect.right - w->rect.left;
        int height = w->rect.bottom - w->rect.top;
        // The dropped list has a thin black border, the simple form's list a sunken edge.
        DWORD listStyle = WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        listStyle |= kind == CBS_SIMPLE ? WS_CHILD : WS_POPUP | WS_BORDER;
        // The list holds, sorts and draws the items, so these styles are translated for it.
        if (w->style & CBS_SORT) listStyle |= LBS_SORT;
        if (w->style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
        if (w->style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
        if (w->style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
        if (kind == CBS_SIMPLE) {
            listStyle |= WS_VISIBLE;
            // What the field leaves over: a height of 120 with a field of 24 gives a list of 96.
            d->droppedHeight = std::max(0, height - d->fieldHeight);
        } else {
            // At least one item and the two border lines, even when the box was created no higher
            // than its field.
            d->droppedHeight = std::max(kItemHeight + 2, height - d->fieldHeight);
            // The closed combo box is as high as its selection field.
            w->rect.bottom = w->rect.top + d->fieldHeight;
            w->normalRect = w->rect;
            // The client area must fit the reduced height before EditPlace measures it for the
            // edit.
            RecalcClient(w);
        }
        DWORD listExStyle = kind == CBS_SIMPLE ? WS_EX_CLIENTEDGE : WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        // For a popup window this parameter is a menu, not an identifier, so it stays null and the
        // identifier is written into the window once it exists.
        HMENU listId = kind == CBS_SIMPLE ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)) : nullptr;
        // This position suits the simple form's child list; the popup is placed anew by Drop each
        // time it opens.
        d->list = CreateWindowExA(listExStyle, "ComboLBox", "", listStyle, 0, d->fieldHeight, width, d->droppedHeight, window,
                                  listId, w->instance, window);
        // An answer of -1 to WM_CREATE makes the creation of the combo box fail.
        if (!d->list) return -1;
        if (Window* list = Find(d->list)) list->id = kListId;
        if (kind != CBS_DROPDOWNLIST) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (w->style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
            if (w->style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
            RECT place = EditPlace(w, d);
            d->edit = CreateWindowExA(0, "Edit", "", editStyle, place.left, place.top, place.right - place.left,
                                      place.bottom - place.top, window, reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEditId)),
                                      w->instance, nullptr);
            if (!d->edit) return -1;
        }
        return 0;
    }
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        // While the list is down, Return and Escape are claimed from the dialog, where they would
        // press the default button or cancel. WM_KEYDOWN then closes the list with them. With the
        // list closed they are left to the dialog.
        if (d->dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    // The items exist only in the list, so the item messages here and below become its own LB_
    // messages, and its answer is returned unchanged.
    case CB_ADDSTRING: return ToList(d, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(d, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return ToList(d, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
        ToList(d, LB_RESETCONTENT, 0, 0);
        if (d->edit) {
            d->settingText = true;
            SetWindowTextA(d->edit, "");
            d->settingText = false;
        }
        Invalidate(w, nullptr, true, false);
        return CB_OKAY;
    case CB_GETCOUNT: return ToList(d, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ToList(d, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT r = ToList(d, LB_SETCURSEL, wParam, 0);
        // Refreshed whatever the answer, as an index of -1 removes the selection and must clear
        // the field too. CB_SELECTSTRING below leaves the field alone when no item matches.
        ShowSelection(w, d);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = ToList(d, LB_SELECTSTRING, wParam, lParam);
        if (r >= 0) ShowSelection(w, d);
        return r;
    }
    case CB_GETLBTEXT: return ToList(d, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(d, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(d, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(d, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return ToList(d, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(d, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return ToList(d, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX: return ToList(d, LB_SETTOPINDEX, wParam, 0);
    case CB_INITSTORAGE: return ToList(d, LB_INITSTORAGE, wParam, lParam);
    case CB_SETLOCALE: return ToList(d, LB_SETLOCALE, wParam, 0);
    case CB_GETLOCALE: return ToList(d, LB_GETLOCALE, 0, 0);
    case CB_GETHORIZONTALEXTENT: return ToList(d, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT: return ToList(d, LB_SETHORIZONTALEXTENT, wParam, 0);
    case CB_LIMITTEXT:
        if (!d->edit) return CB_ERR;
        Send(d->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!d->edit) return CB_ERR;
        return Send(d->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!d->edit) return CB_ERR;
        // The two halves are signed 16-bit values: 0xFFFF must arrive as -1, so that a start of 0
        // and an end of -1 select all the text.
        Send(d->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
             static_cast<SHORT>(HIWORD(lParam)));
        return TRUE;
    case CB_SHOWDROPDOWN: Drop(w, d, wParam != 0, true); return TRUE;
    case CB_GETDROPPEDSTATE: return d->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT r;
            GetWindowRect(window, &r);
            // Field and list together in screen coordinates, the same whether the list is down or
            // not.
            r.bottom = r.top + d->fieldHeight + d->droppedHeight;
            *reinterpret_cast<RECT*>(lParam) = r;
        }
        return TRUE;
    case CB_SETITEMHEIGHT:
        // An index of -1 means the selection field, not an item. A height of 20 is kept as 28, and
        // CB_GETITEMHEIGHT takes the 8 off again.
        if (static_cast<int>(wParam) == -1) {
            if (lParam <= 0 || lParam > 255) return CB_ERR;
            d->fieldHeight = static_cast<int>(lParam) + 8;
            return 0;
        }
        return ToList(d, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) return d->fieldHeight - 8;
        return ToList(d, LB_GETITEMHEIGHT, wParam, 0);
    // With this on, the down key opens a closed list instead of moving the selection.
    case CB_SETEXTENDEDUI: d->extendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return d->extendedUI ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH: return d->droppedWidth ? d->droppedWidth : ClientWidth(w);
    case CB_SETDROPPEDWIDTH: d->droppedWidth = static_cast<int>(wParam); return d->droppedWidth;
    case WM_SETTEXT: {
        LPCSTR text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (d->edit) {
            d->settingText = true;
            SetWindowTextA(d->edit, text);
            d->settingText = false;
            return TRUE;
        }
        // Without an edit the field can show only an item's text, so setting a text means
        // selecting the item that matches it. If there is none, the selection stays as it was. The
        // parent is not notified.
        LRESULT index = ToList(d, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        if (index < 0) return CB_ERR;
        ToList(d, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        Invalidate(w, nullptr, true, false);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        // The edit knows its own text, typed or set; without one, the text is that of the selected
        // item, or empty when nothing is selected.
        if (d->edit) return Send(d->edit, message, wParam, lParam);
        int index = static_cast<int>(ToList(d, LB_GETCURSEL, 0, 0));
        LRESULT n = index >= 0 ? ToList(d, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) : 0;
        // An error from the list is negative and counts as a length of 0.
        if (message == WM_GETTEXTLENGTH) return std::max<LRESULT>(n, 0);
        std::string text;
        if (index >= 0 && n >= 0) {
            text.assign(static_cast<size_t>(n) + 1, '\0');
            ToList(d, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
            text.resize(static_cast<size_t>(n));
        }
        return CopyText(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    }
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        UINT code = HIWORD(wParam);
        // The sender is told by its window handle, not by the identifier in wParam.
        if (from && from == d->list) {
            if (code == LBN_SELCHANGE) {
                // The field is brought up to date first, so a parent that reads the text on
                // CBN_SELCHANGE gets the new item.
                ShowSelection(w, d);
                if (Find(window)) NotifyParent(w, CBN_SELCHANGE);
            } else if (code == LBN_DBLCLK) {
                NotifyParent(w, CBN_DBLCLK);
            }
        } else if (from && from == d->edit) {
            if (code == EN_CHANGE && !d->settingText) NotifyParent(w, CBN_EDITCHANGE);
            else if (code == EN_UPDATE && !d->settingText) NotifyParent(w, CBN_EDITUPDATE);
            else if (code == EN_SETFOCUS) NotifyParent(w, CBN_SETFOCUS);
            else if (code == EN_KILLFOCUS) {
                // Leaving the edit closes the list as cancelled, and the parent hears of that
                // before CBN_KILLFOCUS.
                Drop(w, d, false, false);
                if (Find(window)) NotifyParent(w, CBN_KILLFOCUS);
            }
        }
        return 0;
    }
    // Closes the list as accepted; for the simple form Drop does nothing.
    case kComboListChosen: Drop(w, d, false, true); return 0;
    case WM_DESTROY:
        // The popup list is no child of the combo box: it goes with it.
        if (d->list && Kind(w) != CBS_SIMPLE) DestroyWindow(d->list);
        // From here on ToList answers CB_ERR and Drop returns at once, should further messages
        // arrive.
        d->list = nullptr;
        return 0;
    case WM_SETFOCUS:
        // With an edit, the parent's CBN_SETFOCUS comes from the edit's EN_SETFOCUS; sending it
        // here too would report it twice.
        if (d->edit) {
            SetFocus(d->edit);
            if (Find(d->edit)) Send(d->edit, EM_SETSEL, 0, -1);
        } else {
            Invalidate(w, nullptr, false, false);
            NotifyParent(w, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        if (!d->edit) {
            // The selected text is highlighted only while the combo box has the focus.
            Invalidate(w, nullptr, false, false);
            HWND next = reinterpret_cast<HWND>(wParam);
            // Focus going to the combo box's own list does not count as leaving, so the list stays
            // down. The forms with an edit handle this in EN_KILLFOCUS.
            if (next != d->list) {
                Drop(w, d, false, false);
                if (Find(window)) NotifyParent(w, CBN_KILLFOCUS);
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        // The state is read after the focus has moved, as the focus handlers may have changed it
        // or destroyed the window.
        if (Find(window)) Drop(w, d, !d->dropped, true);
        return 0;
    case WM_KEYDOWN: {
        bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
        if (wParam == VK_F4 || (alt && (wParam == VK_DOWN || wParam == VK_UP))) {
            Drop(w, d, !d->dropped, true);
            return 0;
        }
        // With the list down, Return accepts, Escape cancels and F1 goes to the default procedure;
        // other keys go to the list, which moves its own selection.
        if (d->dropped) {
            if (wParam == VK_RETURN) Drop(w, d, false, true);
            else if (wParam == VK_ESCAPE) Drop(w, d, false, false);
            else if (wParam != VK_F1) Send(d->list, WM_KEYDOWN, wParam, lParam);
            else return DefWindowProcA(window, message, wParam, lParam);
            return 0;
        }
        if (d->extendedUI && wParam == VK_DOWN) {
            Drop(w, d, true, true);
            return 0;
        }
        switch (wParam) {
        case VK_UP:
        case VK_LEFT: Step(w, d, -1, false); break;
        case VK_DOWN:
        case VK_RIGHT: Step(w, d, 1, false); break;
        // A page is ten items; Step stops at the first or last one.
        case VK_PRIOR: Step(w, d, -10, false); break;
        case VK_NEXT: Step(w, d, 10, false); break;
        case VK_HOME: Step(w, d, -1, true); break;
        case VK_END: Step(w, d, 1, true); break;
        default: return DefWindowProcA(window, message, wParam, lParam);  // F1 asks for help
        }
        return 0;
    }
    case WM_CHAR:
        // For the drop-down list, typed characters go to the list. With an edit nothing is passed
        // on, as the edit has the focus and gets them itself.
        if (!d->edit && d->list) Send(d->list, WM_CHAR, wParam, lParam);
        return 0;
    case WM_SETFONT:
        if (d->list) Send(d->list, WM_SETFONT, wParam, lParam);
        if (d->edit) Send(d->edit, WM_SETFONT, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ENABLE:
        if (d->edit) EnableWindow(d->edit, wParam != 0);
        if (d->list) EnableWindow(d->list, wParam != 0);
        Invalidate(w, nullptr, true, false);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // Asking for colours can run the program's code, so the window is looked up again before
        // it is drawn on.
        HBRUSH background = d->edit ? nullptr : AskColours(w, WM_CTLCOLORLISTBOX, dc);
        if (Find(window) && Kind(w) == CBS_SIMPLE) {
            // The edit's sunken field above the list.
            RECT field{0, 0, ClientWidth(w), std::min(ClientHeight(w), d->fieldHeight)};
            FillRect(dc, &field, GetSysColorBrush((w->style & WS_DISABLED) ? COLOR_3DFACE : COLOR_WINDOW));
            DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
        } else if (Find(window)) {
            char text[256] = "";
            // Called directly, so a subclass does not see this request. At most 255 characters and
            // the zero fit.
            if (!d->edit) ComboProc(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            DrawComboField(w, dc, text, !d->edit && GetFocus() == window, d->dropped, !d->edit, background);
        }
        if (Find(window)) EndPaint(window, &ps);
        return 0;
    }
    case WM_SIZE:
        // The edit (and the simple form's list) follow the width.
        if (d->edit) {
            RECT place = EditPlace(w, d);
            MoveWindow(d->edit, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
        }
        // The popup list is left out: Drop gives it its size and place when it opens.
        if (d->list && Kind(w) == CBS_SIMPLE)
            MoveWindow(d->list, 0, d->fieldHeight, ClientWidth(w), std::max(0, ClientHeight(w) - d->fieldHeight), TRUE);
        return 0;
    // Reports the background as done, leaving the drawing to WM_PAINT.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
    Window* w = Checked(combo);
    // The caller must fill in cbSize beforehand. The class is checked before DataOf, which would
    // otherwise treat another control's data as a combo box's.
    if (!w || !info || info->cbSize != sizeof(COMBOBOXINFO) || !IsClass(w, "ComboBox")) {
        if (w) SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ComboData* d = DataOf(w);
    int width = ClientWidth(w), height = ClientHeight(w);
    int button = GetSystemMetrics(SM_CXVSCROLL);
    bool hasButton = Kind(w) != CBS_SIMPLE;
    // With a width of 100 and a button of 17, the item ends at 80, as in EditPlace, and the button
    // runs from 81 to 98.
    info->rcItem = RECT{3, 3, width - (hasButton ? button + 3 : 3), std::min(height, d->fieldHeight) - 3};
    info->rcButton = hasButton ? RECT{width - 2 - button, 2, width - 2, height - 2} : RECT{0, 0, 0, 0};
    info->stateButton = hasButton ? (d->dropped ? STATE_SYSTEM_PRESSED : 0) : STATE_SYSTEM_INVISIBLE;
    info->hwndCombo = combo;
    // The drop-down list has no edit, so the combo box names itself as the item.
    info->hwndItem = d->edit ? d->edit : combo;
    info->hwndList = d->list;
    return TRUE;
}
