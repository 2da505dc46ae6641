// Keyboard navigation of dialogs: the tab order (WS_TABSTOP controls in Z order, descending
// into WS_EX_CONTROLPARENT children), groups (from one WS_GROUP control to the next), the default
// push button that follows the focus, mnemonics, and IsDialogMessage.
#include "user32/user32_internal.h"

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

bool Usable(const Window* c) { return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED); }

// Appends to `out` depth first in child order, so the children of a container take the container's
// place in the tab order. A hidden or disabled container drops out together with everything inside
// it.
void Tabbable(Window* parent, std::vector<HWND>* out) {
    for (HWND h : ChildHandles(parent)) {
        Window* c = Find(h);
        if (!c || !Usable(c)) continue;
        // The container itself is not listed, even if it has WS_TABSTOP; only controls inside it
        // can become stops.
        if (c->exStyle & WS_EX_CONTROLPARENT) {
            Tabbable(c, out);
            continue;
        }
        if (c->style & WS_TABSTOP) out->push_back(h);
    }
}

// Asks the control by message instead of testing its class. The full answer is left in `code` even
// when the result is false, and PressButton goes on to read it.
bool IsPushButton(HWND control, LRESULT* code) {
    *code = Send(control, WM_GETDLGCODE, 0, 0);
    return (*code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The control whose text carries the mnemonic "&c"; a static passes it to the next tab stop.
HWND MnemonicTarget(Window* dialog, char c) {
    std::vector<HWND> all;
    for (HWND h : ChildHandles(dialog)) all.push_back(h);
    for (size_t i = 0; i < all.size(); ++i) {
        Window* w = Find(all[i]);
        // With SS_NOPREFIX a static shows "&" as plain text, so it cannot carry a mnemonic.
        if (!w || !Usable(w) || (IsClass(w, "Static") && (w->style & SS_NOPREFIX))) continue;
        if (!IsClass(w, "Static") && !IsClass(w, "Button")) continue;
        if (!HasMnemonic(w->text, c)) continue;
        if (IsClass(w, "Static")) {
            // Searches only forward from the label. If no usable tab stop follows, the result is
            // null, and later controls with the same mnemonic are not tried.
            for (size_t j = i + 1; j < all.size(); ++j) {
                Window* n = Find(all[j]);
                if (n && Usable(n) && (n->style & WS_TABSTOP)) return all[j];
            }
            return nullptr;
        }
        return all[i];
    }
    return nullptr;
}

// A push button is reported to the dialog as clicked without taking the focus. Other targets get
// the focus first, and check boxes and radio buttons are then clicked as well.
void PressButton(HWND dialog, HWND control) {
    LRESULT code;
    if (IsPushButton(control, &code)) {
        Send(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED), reinterpret_cast<LPARAM>(control));
        return;
    }
    Send(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    // The dialog's handler may have destroyed the control during the Send, so it is looked up
    // again. The code test keeps BM_CLICK away from an edit or list that was reached through its
    // label.
    if (Find(control) && (code & (DLGC_BUTTON | DLGC_RADIOBUTTON))) Send(control, BM_CLICK, 0, 0);
}

}  // namespace

void DialogFocusChanged(Window* dialog, HWND newFocus) {
    DialogData* d = DialogOf(dialog);
    if (!d) return;
    d->lastFocus = newFocus;
    // The push button with the focus looks like the default; otherwise the dialog's own one does.
    HWND wanted = nullptr;
    LRESULT code;
    if (IsPushButton(newFocus, &code))
        wanted = newFocus;
    else if (int id = DefaultId(dialog))
        wanted = GetDlgItem(dialog->handle, id);
    // Only buttons whose look differs from the wanted one get a message, so moving between two
    // edits restyles nothing. If `wanted` is null, a button that still looks like the default is
    // turned back to a plain one.
    for (HWND h : ChildHandles(dialog)) {
        LRESULT c;
        if (!IsPushButton(h, &c)) continue;
        bool isDefault = (c & DLGC_DEFPUSHBUTTON) != 0;
        if (h == wanted && !isDefault) Send(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        if (h != wanted && isDefault) Send(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = Checked(dialog);
    if (!d) return nullptr;
    std::vector<HWND> list;
    Tabbable(d, &list);
    if (list.empty()) return nullptr;
    // The focus may be inside a control (the edit of a combo box): that control counts.
    auto it = std::find(list.begin(), list.end(), control);
    // Climbs from the control towards the dialog and stops at the first ancestor that is in the
    // list, or just below the dialog if there is none.
    for (Window* w = Find(control); it == list.end() && w && w->parent && w->parent != d; w = w->parent)
        it = std::find(list.begin(), list.end(), w->parent->handle);
    // With no known starting point, the search begins at the end that matches the direction.
    if (it == list.end()) return previous ? list.back() : list.front();
    if (previous) return it == list.begin() ? list.back() : *(it - 1);
    return it + 1 == list.end() ? list.front() : *(it + 1);
}

WINPORT_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = Checked(dialog);
    if (!d) return nullptr;
    // Climbs to the level where groups are formed, directly under the dialog or under a
    // WS_EX_CONTROLPARENT container, so that an inner edit stands for its combo box.
    Window* c = Find(control);
    while (c && c->parent && c->parent != d && !(c->parent->exStyle & WS_EX_CONTROLPARENT)) c = c->parent;
    if (c) control = c->handle;
    Window* parent = c && c->parent ? c->parent : d;
    std::vector<HWND> siblings = ChildHandles(parent);
    if (siblings.empty()) return nullptr;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end()) return siblings.front();
    size_t index = static_cast<size_t>(at - siblings.begin());
    // The group: back to the nearest control with WS_GROUP, forward to before the next one.
    size_t first = index;
    // The test starts at the control itself, so one with WS_GROUP is the first of its own group.
    // Without any WS_GROUP before it, the group begins at the first sibling.
    while (first > 0) {
        Window* w = Find(siblings[first]);
        if (w && (w->style & WS_GROUP)) break;
        --first;
    }
    size_t last = index + 1;
    while (last < siblings.size()) {
        Window* w = Find(siblings[last]);
        if (w && (w->style & WS_GROUP)) break;
        ++last;
    }
    size_t count = last - first;
    // Steps around the group and skips unusable controls. With first 2 and count 4, going back
    // from index 2 gives 2 + (0 + 4 - 1) % 4 = 5. Adding count keeps the unsigned value from going
    // below zero. Step stays below count, so the control itself is returned only after the loop.
    for (size_t step = 1; step < count; ++step) {
        size_t k = previous ? first + (index - first + count - step) % count : first + (index - first + step) % count;
        Window* w = Find(siblings[k]);
        if (w && Usable(w)) return siblings[k];
    }
    return control;
}

WINPORT_API BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    Window* d = Find(dialog);
    if (!d || !msg) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN: {
        LRESULT code = Send(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // This break leaves the outer switch, so the key is translated and dispatched to the
        // control like ordinary input.
        if (code & DLGC_WANTMESSAGE) break;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            // With lParam 0, wParam of WM_NEXTDLGCTL is a direction: 1 for the previous stop, 0
            // for the next. Elsewhere here lParam is TRUE and wParam is a window handle.
            Send(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            HWND focus = GetFocus();
            HWND next = GetNextDlgGroupItem(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
            if (next && next != focus) {
                Send(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                Window* n = Find(next);
                // Automatic radio buttons are selected as the arrows reach them; plain
                // BS_RADIOBUTTON controls only get the focus.
                if (n && (Send(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
                    (n->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    Send(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        case VK_ESCAPE:
        case VK_CANCEL:
            Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        case VK_RETURN: {
            HWND focus = GetFocus();
            LRESULT focusCode = focus ? Send(focus, WM_GETDLGCODE, 0, 0) : 0;
            // A focused push button that looks like the default wins over the dialog's stored
            // default id.
            if (focus && (focusCode & DLGC_DEFPUSHBUTTON) && IsChild(dialog, focus)) {
                Send(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
                return TRUE;
            }
            int id = DefaultId(d);
            HWND button = id ? GetDlgItem(dialog, id) : nullptr;
            // Enter is swallowed while the default button is disabled, so the dialog gets no
            // command from it.
            if (id && button && !IsWindowEnabled(button)) return TRUE;
            if (!id) id = IDOK;
            Send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            return TRUE;
        }
        default: break;
        }
        break;
    }
    case WM_CHAR: {
        LRESULT code = Send(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // A tab the control did not ask for ends here and is not typed into it as text.
        if (msg->wParam == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTMESSAGE))) return TRUE;
        // Controls that take characters, such as edits, keep plain letters for typing. WM_SYSCHAR
        // below has no such test, so Alt with the letter works from there too.
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
        if (HWND target = MnemonicTarget(d, static_cast<char>(msg->wParam))) {
            PressButton(dialog, target);
            return TRUE;
        }
        break;
    }
    case WM_SYSCHAR:
        if (HWND target = MnemonicTarget(d, static_cast<char>(msg->wParam))) {
            PressButton(dialog, target);
            return TRUE;
        }
        break;
    default: break;
    }
    // Messages not used for navigation are delivered here. TRUE is still returned, because the
    // caller must not dispatch them a second time.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
