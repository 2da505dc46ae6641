// The "GWSTATIC" control: a text in its own font and colour on an optional background, inside a
// sunken one-pixel frame. Its record lives in the window's extra data from WM_CREATE to
// WM_DESTROY; WM_SETTEXT fills the record, not the system's window text.
#include "PLib/gwownerdraw.h"

#include "PLib/gwgdi.h"
#include "PLib/gwmemory.h"
#include "PLib/gwstate.h"

#include <cstring>

namespace {

const char kClass[] = "GWSTATIC";
const size_t kTextChars = 199;

// Each control owns one record together with its font and brush; replacing either handle deletes
// the former one, and WM_DESTROY deletes what is left.
struct StaticRecord {
    HFONT font;      // null: the stock variable-pitch ANSI font
    COLORREF color;  // black at creation
    HBRUSH brush;    // null: no fill
    char text[kTextChars + 1];
};

// Windows clears the extra bytes of a new window, so the result is null until WM_CREATE stores the
// pointer, and null again after WM_DESTROY.
StaticRecord* RecordOf(HWND w) { return w ? reinterpret_cast<StaticRecord*>(GetWindowLongPtrA(w, 0)) : nullptr; }

// The record of control id of dlg, when it is a GWSTATIC control.
StaticRecord* ControlRecord(HWND dlg, int id, HWND* control) {
    HWND w = GetDlgItem(dlg, id);
    char name[16] = "";
    // The class is checked before slot 0 is read, since another class may keep something else
    // there or have no such slot. The 16-byte buffer suffices: a longer class name is cut to 15
    // characters and cannot match.
    if (!w || !GetClassNameA(w, name, sizeof name) || lstrcmpiA(name, kClass) != 0) return nullptr;
    if (control) *control = w;
    return RecordOf(w);
}

void SetText(StaticRecord* r, const char* text) {
    // strncpy writes no terminator when the text has 199 characters or more; the cleared last byte
    // supplies it. A null text leaves the record empty.
    memset(r->text, 0, sizeof r->text);
    if (text) strncpy(r->text, text, kTextChars);
}

void Paint(HWND w, StaticRecord* r) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT c;
    GetClientRect(w, &c);
    // The fill covers the whole client area, so it must precede the frame and the text. Without a
    // brush the class background, painted by the erase step, shows instead.
    if (r->brush) FillRect(dc, &c, r->brush);
    // These pens are made afresh for each painting and so follow the present system colours. The
    // old pen is selected back before they are deleted, because GDI does not delete a selected
    // pen.
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ oldPen = SelectObject(dc, shadow);
    gwline(dc, c.left, c.bottom - 1, c.left, c.top);
    gwline(dc, c.left, c.top, c.right - 1, c.top);
    SelectObject(dc, highlight);
    gwline(dc, c.right - 1, c.top, c.right - 1, c.bottom - 1);
    gwline(dc, c.right - 1, c.bottom - 1, c.left, c.bottom - 1);
    SelectObject(dc, oldPen);
    gwdeleteobject(shadow);
    gwdeleteobject(highlight);
    if (r->text[0]) {
        // The font must be selected before the metrics are read, as the vertical position depends
        // on its height.
        HGDIOBJ oldFont = SelectObject(dc, r->font ? (HGDIOBJ)r->font : GetStockObject(ANSI_VAR_FONT));
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, r->color);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        // Centres the line vertically: a client height of 20 and a font height of 16 give y = 2. A
        // font taller than the control gives a negative y.
        TextOutA(dc, 4, (c.bottom - c.top - tm.tmHeight) / 2, r->text, (int)strlen(r->text));
        SelectObject(dc, oldFont);
    }
    EndPaint(w, &ps);
}

LRESULT CALLBACK StaticProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // Some messages, such as WM_NCCREATE, arrive before WM_CREATE, so r can be null here and the
    // cases below test it.
    StaticRecord* r = RecordOf(w);
    switch (msg) {
    case WM_CREATE: {
        r = static_cast<StaticRecord*>(gwGmalloc(sizeof(StaticRecord), 0));
        // Answering -1 makes the window's creation fail. The slot is still null then, so
        // WM_DESTROY has nothing to release.
        if (!r) return -1;
        memset(r, 0, sizeof *r);
        r->color = RGB(0, 0, 0);
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
        SetText(r, cs ? cs->lpszName : nullptr);
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(r));
        return 0;
    }
    case WM_DESTROY:
        if (r) {
            gwdeleteobject(r->font);
            gwdeleteobject(r->brush);
            gwGfree(r);
            // Clearing the slot makes messages that arrive after WM_DESTROY see no record instead
            // of freed memory.
            SetWindowLongPtrA(w, 0, 0);
        }
        return 0;
    case WM_SETTEXT:
        if (!r) return FALSE;
        SetText(r, reinterpret_cast<const char*>(lp));
        // Erasing is requested so that the former text disappears even when the record has no
        // brush of its own.
        InvalidateRect(w, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT:
        if (!r || wp == 0) return 0;
        // wp counts the terminator: with wp = 5 the text "Button" is copied as "Butt" and the
        // answer is 4.
        lstrcpynA(reinterpret_cast<char*>(lp), r->text, (int)wp);
        return (LRESULT)strlen(reinterpret_cast<char*>(lp));
    case WM_GETTEXTLENGTH:
        return r ? (LRESULT)strlen(r->text) : 0;
    case WM_PAINT:
        if (r) {
            Paint(w, r);
            return 0;
        }
        // Without a record the default procedure validates the window, which keeps WM_PAINT from
        // being sent again and again.
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

ATOM gwstatic_register_class() {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StaticProc;
    wc.cbWndExtra = sizeof(StaticRecord*);
    wc.hInstance = gwinstance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour used as a class brush is given as its index plus 1, so that index 0 differs
    // from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc);
}

int gwstatic_set_txt(HWND dlg, int id, const char* text) {
    HWND w = nullptr;
    StaticRecord* r = ControlRecord(dlg, id, &w);
    if (!r) return -1;
    SetText(r, text);
    InvalidateRect(w, nullptr, TRUE);
    // Paints at once, so the new text appears even while the caller is busy and not fetching
    // messages.
    UpdateWindow(w);
    return 0;
}

COLORREF gwstatic_set_txtcolor(HWND dlg, int id, COLORREF color) {
    StaticRecord* r = ControlRecord(dlg, id, nullptr);
    if (!r) return CLR_INVALID;
    r->color = color;
    return color;
}

int gwstatic_set_bkgcolor(HWND dlg, int id, COLORREF color) {
    StaticRecord* r = ControlRecord(dlg, id, nullptr);
    if (!r) return -1;
    gwdeleteobject(r->brush);
    // If no brush can be made the record holds null, and Paint then leaves out the fill.
    r->brush = CreateSolidBrush(color);
    return 0;
}

int gwstatic_create_font(HWND dlg, int id, short height, int weight, char italic, char underline, const char* face) {
    StaticRecord* r = ControlRecord(dlg, id, nullptr);
    if (!r) return 0;
    // The new font is made before the old one is deleted, so a failure leaves the control with the
    // font it had. Nothing is repainted here.
    HFONT font = gwfont(height, weight, italic, underline, face);
    if (!font) return 0;
    gwdeleteobject(r->font);
    r->font = font;
    return 1;
}
