// The BUTTON control: push buttons (plain and default), check boxes and radio buttons (manual
// and automatic), three-state boxes, group boxes and owner-drawn buttons, with their check and
// push state, images (BS_ICON, BS_BITMAP) and the BN_ notifications.
#include "user32/user32_internal.h"

#include <algorithm>

namespace winport {
namespace user32 {

namespace {

// The state kept for each button, stored in the window's control slot and created by DataOf on
// first use.
struct ButtonData : ControlData {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

// The type bits hold one value, not separate flags, so they are compared as a whole and never
// tested bit by bit.
UINT TypeOf(const Window* w) { return w->style & BS_TYPEMASK; }

bool Checkable(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
           type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// The cast is unchecked: whatever is in w->control must have been created here.
ButtonData* DataOf(Window* w) {
    if (!w->control) w->control = std::make_unique<ButtonData>();
    return static_cast<ButtonData*>(w->control.get());
}

// Sets the check state for BM_SETCHECK and Clicked alike. Types without a check state ignore it,
// and an unchanged state returns early without a repaint.
void SetCheck(Window* w, UINT check) {
    ButtonData* d = DataOf(w);
    UINT type = TypeOf(w);
    if (!Checkable(type)) return;
    // Values above 2 count as checked, and so does the indeterminate state on a button that has
    // only two states.
    if (check > BST_INDETERMINATE) check = BST_CHECKED;
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
    if (d->check == check) return;
    d->check = check;
    // A radio button is a tab stop while it is checked.
    if (IsRadio(type)) {
        if (check) w->style |= WS_TABSTOP;
        else w->style &= ~WS_TABSTOP;
    }
    Invalidate(w, nullptr, true, false);
}

// The automatic radio buttons of the button's group, in order.
std::vector<HWND> RadioGroup(Window* w) {
    std::vector<HWND> out;
    if (!w->parent) return out;
    std::vector<HWND> siblings = ChildHandles(w->parent);
    auto at = std::find(siblings.begin(), siblings.end(), w->handle);
    if (at == siblings.end()) return out;
    size_t first = static_cast<size_t>(at - siblings.begin());
    while (first > 0) {
        Window* s = Find(siblings[first]);
        if (s && (s->style & WS_GROUP)) break;
        --first;
    }
    for (size_t i = first; i < siblings.size(); ++i) {
        Window* s = Find(siblings[i]);
        if (!s) continue;
        // The button that opens the group carries WS_GROUP itself, so only a later one ends it.
        if (i > first && (s->style & WS_GROUP)) break;
        if (IsClass(s, "Button") && TypeOf(s) == BS_AUTORADIOBUTTON) out.push_back(siblings[i]);
    }
    return out;
}

// Finishes a click from the mouse or the space bar: the automatic types change their state first,
// so the parent already reads the new one when BN_CLICKED arrives. Manual types keep their state
// and leave the change to the parent.
void Clicked(Window* w) {
    ButtonData* d = DataOf(w);
    HWND self = w->handle;
    switch (TypeOf(w)) {
    case BS_AUTOCHECKBOX: SetCheck(w, d->check ? BST_UNCHECKED : BST_CHECKED); break;
    // Goes round unchecked (0), checked (1), indeterminate (2) and back to 0.
    case BS_AUTO3STATE: SetCheck(w, (d->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        for (HWND h : RadioGroup(w))
            if (h != self) Send(h, BM_SETCHECK, BST_UNCHECKED, 0);
        SetCheck(w, BST_CHECKED);
        break;
    default: break;
    }
    // The messages sent above run other window procedures, which may have destroyed this button.
    if (Find(self)) NotifyParent(w, BN_CLICKED);
}

// Paints the button itself, or lets the parent do so for the owner-drawn type. The parent's code
// runs in between, so the window is looked up again before anything more is done with it.
void Paint(Window* w) {
    ButtonData* d = DataOf(w);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    if (TypeOf(w) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (d->pushed ? ODS_SELECTED : 0) | (d->focused ? ODS_FOCUS : 0) |
                        ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
        dis.hwndItem = w->handle;
        dis.hDC = dc;
        GetClientRect(w->handle, &dis.rcItem);
        if (w->parent) Send(w->parent->handle, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
        UINT type = TypeOf(w);
        // Buttons that look like push buttons ask the parent for button colours; check boxes,
        // radio buttons and group boxes ask for those of static text.
        UINT message = (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE))
                           ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
        HBRUSH background = w->parent ? AskColours(w, message, dc) : nullptr;
        if (Find(w->handle)) {
            ButtonLook look{d->check, d->pushed, d->focused, d->image, d->imageType};
            DrawButton(w, dc, look, background);
        }
    }
    if (Find(w->handle)) EndPaint(w->handle, &ps);
}

}  // namespace

// The window procedure of the Button class. Mouse and keyboard both work through d->pushed:
// pressing sets it, and a release counts as a click only if it is still set.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(window);
    if (!ref) return 0;
    Window* w = ref.get();
    ButtonData* d = DataOf(w);
    UINT type = TypeOf(w);
    switch (message) {
    case WM_GETDLGCODE:
        switch (type) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that a group box surrounds.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProcA(window, message, wParam, lParam);
    case BM_GETCHECK: return Checkable(type) ? d->check : 0;
    case BM_SETCHECK: SetCheck(w, static_cast<UINT>(wParam)); return 0;
    // Combines the check state in the low two bits with the pushed and focus flags: a checked
    // button that is held down and has the focus gives 1 | 4 | 8 = 13.
    case BM_GETSTATE: return d->check | (d->pushed ? BST_PUSHED : 0) | (d->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (d->pushed != (wParam != 0)) {
            d->pushed = wParam != 0;
            Invalidate(w, nullptr, true, false);
        }
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits, the button's own styles, are replaced; window styles such as
        // WS_GROUP and WS_TABSTOP lie above them and stay.
        w->style = (w->style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        if (lParam) Invalidate(w, nullptr, true, false);
        return 0;
    case BM_CLICK:
        if (w->style & WS_DISABLED) return 0;
        // The release has lParam 0, the client point (0, 0), which lies inside any button that is
        // not empty, so the pair ends in Clicked.
        Send(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (Find(window)) Send(window, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETIMAGE: return wParam == d->imageType ? reinterpret_cast<LRESULT>(d->image) : 0;
    case BM_SETIMAGE: {
        // The former image is handed back only if it was of the type now being set; otherwise the
        // caller gets null, though the image is replaced all the same. No image is deleted here.
        HANDLE old = d->imageType == wParam ? d->image : nullptr;
        d->image = reinterpret_cast<HANDLE>(lParam);
        d->imageType = static_cast<UINT>(wParam);
        Invalidate(w, nullptr, true, false);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_LBUTTONDBLCLK:
        // These buttons report the double click and are not pushed, so the release that follows
        // brings no second BN_CLICKED. Other buttons treat it as a normal press, and a check box
        // clicked quickly twice toggles twice.
        if (IsRadio(type) || type == BS_OWNERDRAW || (w->style & BS_NOTIFY)) {
            NotifyParent(w, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        SetFocus(window);
        // Changing the focus sends messages that may destroy the window.
        if (!Find(window)) return 0;
        SetCapture(window);
        d->pushed = true;
        Invalidate(w, nullptr, true, false);
        return 0;
    case WM_LBUTTONUP: {
        // The flag is saved and cleared before the capture is released, because ReleaseCapture
        // sends WM_CAPTURECHANGED, which would otherwise cancel the push itself.
        bool pushed = d->pushed;
        d->pushed = false;
        if (GetCapture() == window) ReleaseCapture();
        if (!pushed) return 0;
        Invalidate(w, nullptr, true, false);
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r;
        GetClientRect(window, &r);
        // Letting go outside the button cancels the click.
        if (PtInRect(&r, p)) Clicked(w);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            d->pushed = true;
            Invalidate(w, nullptr, true, false);
        }
        return DefWindowProcA(window, message, wParam, lParam);  // F1 asks for help
    case WM_KEYUP:
        // A space key released after the focus was lost and regained does not click, since
        // WM_KILLFOCUS has cleared the flag.
        if (wParam == VK_SPACE && d->pushed) {
            d->pushed = false;
            Invalidate(w, nullptr, true, false);
            Clicked(w);
        }
        return 0;
    case WM_SETFOCUS:
        d->focused = true;
        Invalidate(w, nullptr, true, false);
        if (w->style & BS_NOTIFY) NotifyParent(w, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        d->focused = false;
        if (d->pushed) {
            d->pushed = false;
            if (GetCapture() == window) ReleaseCapture();
        }
        Invalidate(w, nullptr, true, false);
        if (w->style & BS_NOTIFY) NotifyParent(w, BN_KILLFOCUS);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; when another one takes it, the push is
        // dropped without a click.
        if (d->pushed && reinterpret_cast<HWND>(lParam) != window) {
            d->pushed = false;
            Invalidate(w, nullptr, true, false);
        }
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFONT: {
        // The default handling comes first, so that the repaint shows the new text, font or
        // enabled state.
        LRESULT r = DefWindowProcA(window, message, wParam, lParam);
        Invalidate(w, nullptr, true, false);
        return r;
    }
    case WM_PAINT: Paint(w); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace user32
}  // namespace winport
