// Dialog boxes: creation from a template (resource or memory) with its controls, WM_INITDIALOG
// and the first focus, the modal loop with its disabled owner and EndDialog, the default dialog
// procedure and the dialog item helpers.
#include "user32/user32_internal.h"

#include <wingdi.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace winport {
namespace user32 {

// The font held here is the one CreateFromTemplate makes for DS_SETFONT. A font that a later
// WM_SETFONT supplies goes only into the window's `font` field, so it stays with its sender and is
// not deleted here.
DialogData::~DialogData() {
    if (font) DeleteObject(font);
}

// The cast relies on `isDialog`, which CreateFromTemplate sets right after it stores a DialogData
// in `control`. Callers must allow for null, which also comes back for a dialog window still
// inside CreateWindowExA.
DialogData* DialogOf(Window* w) {
    if (!w || !w->isDialog) return nullptr;
    return static_cast<DialogData*>(w->control.get());
}

namespace {

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

// SetFocus can run handlers that destroy the control, so it is looked up again before it is asked
// anything. Controls that report DLGC_HASSETSEL, such as edit fields, get their whole text
// selected (0 to -1), so typing replaces it.
void FocusControl(HWND control) {
    SetFocus(control);
    if (Find(control) && (Send(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) Send(control, EM_SETSEL, 0, -1);
}

// Builds the window hidden, attaches the dialog data, adds the controls, then sends WM_INITDIALOG
// and only then shows and focuses. Application code can run at nearly every step and destroy the
// dialog, so the handle is checked with Find before `w` or `d` is used again. Null means that
// creation failed or that the dialog was destroyed on the way.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC procedure, LPARAM param,
                        bool modal) {
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // A modal dialog is always a top-level window, even if its template asks for a child, since
    // the loop works by disabling an owner.
    if (modal) style &= ~WS_CHILD;
    int baseX, baseY;
    FontBaseUnits(t.pointSize, t.face, &baseX, &baseY);
    // Template sizes are in dialog units, a quarter of the base width and an eighth of the base
    // height. With base units of 6 by 13, a 50 by 14 template gives a client area of 75 by 23
    // pixels (22.75 rounded). The frame, caption and menu are added around that below.
    RECT r{0, 0, MulDiv(t.cx, baseX, 4), MulDiv(t.cy, baseY, 8)};
    HMENU menu = nullptr;
    if (t.menuId || !t.menuName.empty())
        menu = LoadMenuA(instance, t.menuId ? MAKEINTRESOURCEA(t.menuId) : t.menuName.c_str());
    AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    POINT at{MulDiv(t.x, baseX, 4), MulDiv(t.y, baseY, 8)};
    Window* owner = Find(parent);
    // A top-level dialog's position is given relative to the parent's client area, so it is turned
    // into screen coordinates. A child's position is already in the coordinates that
    // CreateWindowExA expects.
    if (!(style & WS_CHILD) && owner) ClientToScreen(parent, &at);
    if (style & DS_CENTER) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYMAXIMIZED)};
        if (owner && (style & WS_CHILD)) GetClientRect(parent, &area);
        else if (owner) GetWindowRect(TopLevelOf(owner)->handle, &area);
        // A dialog 600 wide over an owner spanning 100 to 500 lands at 100 + (400 - 600) / 2 = 0.
        at.x = area.left + (area.right - area.left - width) / 2;
        at.y = area.top + (area.bottom - area.top - height) / 2;
        // A top-level dialog wider than its owner stays on the screen, its left edge first, as the
        // system keeps a dialog visible.
        if (!(style & WS_CHILD))
            at.x = std::max(0, std::min<int>(at.x, GetSystemMetrics(SM_CXSCREEN) - width));
    }
    std::string className = t.className.empty() ? std::string("#32770") : t.className;
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    HWND dialog = CreateWindowExA(exStyle, className.c_str(), t.title.c_str(), style & ~WS_VISIBLE, at.x, at.y, width,
                                  height, parent, (style & WS_CHILD) ? nullptr : menu, instance, nullptr);
    if (!dialog) {
        // No window has taken over the menu at this point, so it must be freed here.
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    Window* w = Find(dialog);
    // A class of the application's own may reserve fewer extra bytes than a dialog needs. The
    // DWLP_ slots written below must exist first.
    if (w->extra.size() < DLGWINDOWEXTRA) w->extra.resize(DLGWINDOWEXTRA, 0);
    auto data = std::make_unique<DialogData>();
    data->baseX = baseX;
    data->baseY = baseY;
    data->modal = modal;
    // Moving the unique_ptr leaves the object where it is, so `d` stays valid for as long as the
    // window keeps its `control`.
    DialogData* d = data.get();
    w->control = std::move(data);
    w->isDialog = true;
    // The procedure is stored only once the window exists, so messages sent during its creation do
    // not reach it through this slot.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (t.style & DS_SETFONT) {
        LOGFONTA lf{};
        // Points become pixels at 96 per inch, negative to ask for character height rather than
        // cell height: 8 points give -11.
        lf.lfHeight = -MulDiv(t.pointSize, 96, 72);
        lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
        lf.lfItalic = t.italic;
        lf.lfCharSet = t.charset;
        lstrcpynA(lf.lfFaceName, t.face.c_str(), LF_FACESIZE);
        d->font = CreateFontIndirectA(&lf);
        Send(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
    }

    for (const DialogItem& item : t.items) {
        // Both edges are converted and the size is taken as their difference, so items that touch
        // in dialog units also touch in pixels. With a base width of 6, an item at x 1, 1 wide,
        // runs from 2 to 3, where its next neighbour starts.
        RECT ir{MulDiv(item.x, baseX, 4), MulDiv(item.y, baseY, 8), MulDiv(item.x + item.cx, baseX, 4),
                MulDiv(item.y + item.cy, baseY, 8)};
        LPCSTR title = item.titleIsOrdinal ? MAKEINTRESOURCEA(item.titleOrdinal) : item.title.c_str();
        const void* creation = item.creationData.empty() ? nullptr : item.creationData.data();
        // Dialogs have the three-dimensional look: a control's border becomes a sunken client edge.
        DWORD itemStyle = item.style | WS_CHILD, itemExStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this matches a plain border but not
        // a control with a caption.
        if ((itemStyle & WS_CAPTION) == WS_BORDER) {
            itemStyle &= ~WS_BORDER;
            itemExStyle |= WS_EX_CLIENTEDGE;
        }
        HWND control = CreateWindowExA(itemExStyle, item.className.c_str(), title, itemStyle, ir.left, ir.top, ir.right - ir.left, ir.bottom - ir.top,
                                       dialog, reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance,
                                       const_cast<void*>(creation));
        // Creating a control can run code that destroys the dialog, after which `w` and `d` must
        // not be touched.
        if (!Find(dialog)) return nullptr;
        if (!control) {
            // One control that cannot be made fails the whole dialog, unless DS_NOFAILCREATE asks
            // to go on without it.
            if (!(t.style & DS_NOFAILCREATE)) {
                std::fprintf(stderr, "winport: dialog control of class \"%s\" cannot be made\n", item.className.c_str());
                DestroyWindow(dialog);
                return nullptr;
            }
            continue;
        }
        if (w->font) Send(control, WM_SETFONT, reinterpret_cast<WPARAM>(w->font), FALSE);
        // The first control that reports itself as a default push button becomes the one
        // DM_GETDEFID answers with.
        if (!d->defaultItem && (Send(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) d->defaultItem = control;
    }

    HWND focus = FirstTabStop(dialog);
    // A nonzero answer asks for the focus to go to the control passed in wParam; zero means the
    // procedure has seen to the focus itself.
    INT_PTR init = Send(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    if (!Find(dialog)) return nullptr;
    // If the procedure called EndDialog during WM_INITDIALOG, the dialog is never shown.
    bool show = (t.style & WS_VISIBLE) && !d->ended;
    if (show) ShowWindow(dialog, (style & WS_CHILD) ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL);
    if (!Find(dialog)) return nullptr;
    if (init && focus && Find(focus)) {
        // Remembered even while the dialog is hidden, because Modal shows it later and sets the
        // focus from this field.
        d->lastFocus = focus;
        if (show || (style & WS_CHILD)) FocusControl(focus);
    }
    return dialog;
}

bool TemplateOf(HINSTANCE instance, LPCSTR name, DialogTemplate* t) {
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!FindResourceData(instance, RT_DIALOG, name, &data, &size)) return false;
    return ParseDialogTemplate(data, size, t);
}

// Returns the value given to EndDialog, or -1 if the dialog cannot be created. A child window
// passed as parent stands for its top-level window, which is the one disabled while the loop runs.
INT_PTR Modal(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC procedure, LPARAM param) {
    Window* ownerWindow = Find(parent);
    HWND owner = ownerWindow ? TopLevelOf(ownerWindow)->handle : nullptr;
    DialogTemplate shown = t;
    // Creation must not show the dialog: it is shown below, after the owner is disabled, and not
    // at all if WM_INITDIALOG has already ended it.
    shown.style &= ~WS_VISIBLE;
    HWND dialog = CreateFromTemplate(instance, shown, owner, procedure, param, true);
    if (!dialog) return -1;
    // This reference keeps the window object, and with it `d`, alive after the dialog is
    // destroyed, so the result can still be read.
    WindowRef keep = FindRef(dialog);
    DialogData* d = DialogOf(keep.get());
    bool ownerDisabled = false;
    if (!d->ended) {
        // An owner that was already disabled, say by another dialog, is left so afterwards; only
        // what is disabled here is undone.
        if (owner && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            ownerDisabled = true;
        }
        ShowWindow(dialog, SW_SHOWNORMAL);
        if (Find(dialog) && d->lastFocus && Find(d->lastFocus) && GetFocus() != d->lastFocus) FocusControl(d->lastFocus);
        if (!d->ended && Find(dialog)) RunModalLoop(dialog);
    }
    // The owner is enabled before the dialog is destroyed, as a disabled window cannot properly
    // take over the activation.
    if (ownerDisabled && Find(owner)) EnableWindow(owner, TRUE);
    INT_PTR result = d->result;
    if (Find(dialog)) DestroyWindow(dialog);
    if (owner && Find(owner) && IsWindowVisible(owner)) ActivateWindow(Find(owner), true);
    return result;
}

}  // namespace

// Runs until EndDialog sets `ended`, the window is destroyed or WM_QUIT arrives. The reference
// keeps `d` valid even when a dispatched message destroys the dialog.
INT_PTR RunModalLoop(HWND dialog) {
    WindowRef keep = FindRef(dialog);
    DialogData* d = DialogOf(keep.get());
    if (!d) return -1;
    MSG msg;
    while (!d->ended && !keep->destroyed) {
        NextMessage(&msg, nullptr, 0, 0, true, true);
        if (msg.message == WM_QUIT) {
            // The quit message has been taken from the queue, so it is posted again for the outer
            // message loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Keyboard navigation such as Tab, Enter and Escape is handled first; a message used up
        // that way must not be dispatched again.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return d->result;
}

// The high word tells a real answer from none, so 0 means that there is no default button.
int DefaultId(Window* dialog) {
    LRESULT r = Send(dialog->handle, DM_GETDEFID, 0, 0);
    return HIWORD(r) == DC_HASDEFID ? LOWORD(r) : 0;
}

}  // namespace user32
}  // namespace winport

using namespace winport::user32;

WINPORT_API HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                            DLGPROC procedure, LPARAM param) {
    DialogTemplate t;
    // A template in memory comes without a length, so the parser gets a bound that does not limit
    // it in practice. The caller must pass a complete template.
    if (!ParseDialogTemplate(dialogTemplate, SIZE_MAX / 2, &t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    EnsureSystemClasses();
    return CreateFromTemplate(instance, t, parent, procedure, param, false);
}

WINPORT_API HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                                    LPARAM param) {
    DialogTemplate t;
    if (!TemplateOf(instance, templateName, &t)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    EnsureSystemClasses();
    return CreateFromTemplate(instance, t, parent, procedure, param, false);
}

WINPORT_API INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                            DLGPROC procedure, LPARAM param) {
    DialogTemplate t;
    if (!ParseDialogTemplate(dialogTemplate, SIZE_MAX / 2, &t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        // Failure is -1 here, where the modeless functions return null, since 0 is a result that
        // EndDialog may give.
        return -1;
    }
    EnsureSystemClasses();
    return Modal(instance, t, parent, procedure, param);
}

WINPORT_API INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                                    LPARAM param) {
    DialogTemplate t;
    if (!TemplateOf(instance, templateName, &t)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    EnsureSystemClasses();
    return Modal(instance, t, parent, procedure, param);
}

// Only marks the dialog as ended and stores the result. Destroying a modal dialog is left to Modal
// once the loop returns, so this may be called from inside the dialog's own procedure.
WINPORT_API BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* w = Checked(dialog);
    DialogData* d = DialogOf(w);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    if (d->modal) {
        // The owner is enabled before the dialog is hidden, so that it can receive the activation.
        if (w->owner && !IsWindowEnabled(w->owner->handle)) EnableWindow(w->owner->handle, TRUE);
        ShowWindow(dialog, SW_HIDE);
    }
    // The loop may be waiting for a message; this empty one wakes it to test `ended` again.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

// Offers each message to the dialog procedure first and applies the default handling only if that
// returns 0. The reference keeps the window object alive if the procedure destroys the dialog.
WINPORT_API LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRef ref = FindRef(dialog);
    if (!ref) return 0;
    Window* w = ref.get();
    DialogData* d = DialogOf(w);
    DLGPROC procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    // Cleared so that a result left by an earlier message is not returned for this one.
    if (d) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = procedure ? procedure(dialog, message, wParam, lParam) : 0;
    if (w->destroyed) return handled;
    if (handled) {
        // For these messages the procedure's return value is itself the answer, such as a brush or
        // a comparison result. For others it only says "handled", and the answer is in
        // DWLP_MSGRESULT.
        switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG: return handled;
        default: return d ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : handled;
        }
    }
    switch (message) {
    case WM_ERASEBKGND: {
        // Sent to the dialog itself, so its procedure gets the chance to choose the background
        // brush.
        HBRUSH brush = reinterpret_cast<HBRUSH>(Send(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        FillBackground(reinterpret_cast<HDC>(wParam), dialog, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case DM_SETDEFID: {
        if (!d) return FALSE;
        HWND old = d->defaultItem;
        HWND next = GetDlgItem(dialog, static_cast<int>(wParam));
        d->defaultItem = next;
        // The style is changed only on controls that report themselves as push buttons, so giving
        // another kind of control the default id does not alter its look.
        if (old && old != next && Find(old) && (Send(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            Send(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (next && (Send(next, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) Send(next, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case DM_GETDEFID:
        if (d && d->defaultItem && Find(d->defaultItem))
            return MAKELONG(GetDlgCtrlID(d->defaultItem), DC_HASDEFID);
        return 0;
    case WM_NEXTDLGCTL: {
        // With lParam nonzero, wParam is the control to focus; otherwise wParam picks the
        // direction, nonzero for the previous tab stop.
        HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (next && Find(next)) {
            SetFocus(next);
            if (Find(next) && (Send(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) Send(next, EM_SETSEL, 0, -1);
        }
        return 0;
    }
    case WM_SETFOCUS:
        // Focus returns to the control that last had it, if it still exists inside this dialog,
        // and otherwise goes to the first tab stop.
        if (d && d->lastFocus && Find(d->lastFocus) && IsChild(dialog, d->lastFocus))
            SetFocus(d->lastFocus);
        else if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE))
            SetFocus(first);
        return 0;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Closing acts as a click on Cancel and does not destroy the window. A disabled Cancel
        // button blocks it; without such a button the command is still posted, with a null
        // control.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

namespace winport {
namespace user32 {
LRESULT CALLBACK DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(dialog, message, wParam, lParam);
}
}  // namespace user32
}  // namespace winport

// Searches direct children only; when ids repeat, the first in ChildHandles order wins.
WINPORT_API HWND GetDlgItem(HWND dialog, int id) {
    Window* w = Checked(dialog);
    if (!w) return nullptr;
    for (HWND h : ChildHandles(w)) {
        Window* c = Find(h);
        if (c && static_cast<int>(c->id) == id) return h;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

WINPORT_API int GetDlgCtrlID(HWND control) {
    Window* w = Checked(control);
    // The id has a meaning only for child windows, so a top-level window gives 0.
    if (!w || !(w->style & WS_CHILD)) return 0;
    return static_cast<int>(w->id);
}

WINPORT_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? Send(control, message, wParam, lParam) : 0;
}

WINPORT_API BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

WINPORT_API UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    // Emptied first, so the caller has a valid string even if the control is not found.
    if (buffer && size > 0) buffer[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextA(control, buffer, size)) : 0;
}

WINPORT_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 12 characters with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

// Leading blanks are skipped; the number must fill the rest of the text and fit 32 bits.
WINPORT_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[64];
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 0;
    GetWindowTextA(control, text, sizeof text);
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    // A sign is accepted only in signed mode; in unsigned mode "-5" fails at the digit test below.
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, however long the text
        // is.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (isSigned) {
        // The negative range reaches one further: "-2147483648" is accepted and "2147483648" is
        // not.
        if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return 0;
        if (translated) *translated = TRUE;
        long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
        return static_cast<UINT>(static_cast<int>(s));
    }
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

WINPORT_API BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    Send(control, BM_SETCHECK, check, 0);
    return TRUE;
}

WINPORT_API UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(Send(control, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included and ids without a control are skipped. A `checkId` outside
// the range clears every button in it.
WINPORT_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!Checked(dialog)) return FALSE;
    for (int id = firstId; id <= lastId; ++id) {
        HWND control = GetDlgItem(dialog, id);
        if (control) Send(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

// Uses the base units saved when the dialog was created, so the result matches the layout of its
// controls. With units of 8 by 16, the point (4, 8) becomes (8, 16).
WINPORT_API BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    Window* w = Checked(dialog);
    DialogData* d = DialogOf(w);
    if (!d || !rect) return FALSE;
    rect->left = MulDiv(rect->left, d->baseX, 4);
    rect->right = MulDiv(rect->right, d->baseX, 4);
    rect->top = MulDiv(rect->top, d->baseY, 8);
    rect->bottom = MulDiv(rect->bottom, d->baseY, 8);
    return TRUE;
}

// Fixed units of 8 by 16 that take no account of a dialog's font; MapDialogRect does.
WINPORT_API LONG GetDialogBaseUnits(void) { return MAKELONG(8, 16); }
