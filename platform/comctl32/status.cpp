// The status bar: a strip at the bottom of its parent, cut into parts by their right edges
// (-1: to the end), each with a text drawn sunken, raised or without a border, or one simple
// text across the whole bar. Tabs in a text centre ("\t") or right-align ("\t\t") what follows.
#include "comctl32/comctl32_internal.h"

#include <vector>

namespace winport {
namespace comctl32 {
namespace {

struct Part {
    std::string text;
    UINT flags = 0;  // SBT_ bits
};

// rights and parts have the same length, at least 1, so parts[0] exists without a check and one
// index serves both. The simple text is stored apart, so switching modes loses no part's text.
struct StatusData : user32::ControlData {
    std::vector<int> rights{-1};
    std::vector<Part> parts{Part()};
    bool simple = false;
    Part simpleText;
    HFONT font = nullptr;
    int minHeight = 0;
    COLORREF background = CLR_DEFAULT;
};

// The space above the parts and the space between two of them, also reported by SB_GETBORDERS.
constexpr int kBorderY = 2, kGap = 2;

// The larger of what the font needs and what the caller asked for: a text height of 13 gives 13 +
// 4 + 4 = 21, but a minHeight of 20 raises that to 24. The font has to be in the DC before it is
// measured, and the old one goes back before the DC is released.
int Height(HWND window, StatusData* d) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return std::max<int>(tm.tmHeight + 2 * kBorderY + 4, d->minHeight + 2 * kBorderY);
}

// Sits at the bottom of the parent's client area across its whole width.
void Align(HWND window, StatusData* d) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    HWND parent = GetParent(window);
    // A bar without a parent, or one whose style opts out, keeps the place and size its owner gave
    // it.
    if (!parent || (style & (CCS_NORESIZE | CCS_NOPARENTALIGN))) return;
    RECT pc;
    GetClientRect(parent, &pc);
    int h = Height(window, d);
    // Resizing can bring a WM_SIZE that calls Align again; the second pass computes the same
    // rectangle from the parent and the font, so there is nothing left to change.
    SetWindowPos(window, nullptr, 0, pc.bottom - h, pc.right, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// In simple mode the index is ignored and the whole bar is returned; otherwise i must be a valid
// part. Right edges of 100, 200 and -1 in a client 300 wide give parts from 0 to 100, 102 to 200
// and 202 to 300.
RECT PartRect(HWND window, StatusData* d, int i) {
    RECT client;
    GetClientRect(window, &client);
    RECT r{0, kBorderY, client.right, client.bottom};
    if (d->simple) return r;
    r.left = i == 0 ? 0 : d->rights[i - 1] + kGap;
    r.right = d->rights[i] < 0 ? client.right : d->rights[i];
    // The part before already reaches the end, so this one starts at the client's right edge.
    // Without this line its left would be -1 + 2 = 1, on top of the earlier parts.
    if (i > 0 && d->rights[i - 1] < 0) r.left = client.right;
    return r;
}

void DrawPart(HDC dc, RECT r, const Part& p) {
    if (!(p.flags & SBT_NOBORDERS)) DrawEdge(dc, &r, (p.flags & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    // r is a copy, so shrinking it to keep the text off the border does not affect the caller.
    InflateRect(&r, -3, -1);
    // Up to three pieces split by tabs: left, centred, right.
    std::string pieces[3];
    size_t k = 0;
    // "a\tb\tc" puts a on the left, b in the centre and c on the right. From the third tab on, k
    // stays at 2 and the tab is kept as a character of the right piece.
    for (char c : p.text) {
        if (c == '\t' && k < 2) ++k;
        else pieces[k] += c;
    }
    static const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // All pieces share one rectangle and differ only in alignment, so long ones can overlap.
    // DT_NOPREFIX keeps an ampersand in the text visible.
    for (int i = 0; i < 3; ++i)
        if (!pieces[i].empty())
            DrawTextA(dc, pieces[i].c_str(), -1, &r, align[i] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND window, StatusData* d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH face = d->background == CLR_DEFAULT ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(d->background);
    FillRect(dc, &client, face);
    if (d->background != CLR_DEFAULT) DeleteObject(face);
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (d->simple) {
        DrawPart(dc, PartRect(window, d, 0), d->simpleText);
    } else {
        for (size_t i = 0; i < d->parts.size(); ++i) DrawPart(dc, PartRect(window, d, static_cast<int>(i)), d->parts[i]);
    }
    if (GetWindowLongA(window, GWL_STYLE) & SBARS_SIZEGRIP) {
        // The grip: three diagonal pairs of light and shadow lines in the corner.
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldPen = SelectObject(dc, shadow);
        for (int k = 0; k < 3; ++k) {
            // The pairs lie 3, 7 and 11 pixels from the corner; j = 1 draws the light line one
            // pixel further out than its shadow.
            int o = 4 * k + 3;
            for (int j = 0; j < 2; ++j) {
                SelectObject(dc, j == 0 ? shadow : light);
                MoveToEx(dc, client.right - 1, client.bottom - o - j, nullptr);
                LineTo(dc, client.right - o - j, client.bottom - 1);
            }
        }
        // The pens must be out of the DC before they are deleted.
        SelectObject(dc, oldPen);
        DeleteObject(light);
        DeleteObject(shadow);
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

// Only the low byte of the index counts, because SB_SETTEXT packs drawing flags into the byte
// above it. The result is null for a part that does not exist, and the callers answer that with
// failure.
Part* PartOf(StatusData* d, WPARAM index) {
    int i = LOBYTE(index);
    if (i == SB_SIMPLEID) return &d->simpleText;
    return i < static_cast<int>(d->parts.size()) ? &d->parts[i] : nullptr;
}

// Tells the parent which part was clicked. Only x is compared, with the right edge excluded; in
// simple mode the loop is skipped and SB_SIMPLEID is reported.
LRESULT MouseNotify(HWND window, StatusData* d, UINT code, LPARAM lParam) {
    NMMOUSE mouse{};
    mouse.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    mouse.dwItemSpec = d->simple ? SB_SIMPLEID : 0;
    for (size_t i = 0; !d->simple && i < d->parts.size(); ++i) {
        RECT r = PartRect(window, d, static_cast<int>(i));
        if (mouse.pt.x >= r.left && mouse.pt.x < r.right) mouse.dwItemSpec = i;
    }
    return Notify(window, code, &mouse.hdr);
}

}  // namespace

LRESULT CALLBACK StatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    StatusData* d = DataOf<StatusData>(window);
    if (!d) return 0;
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The window's initial text becomes the text of the first part, as WM_SETTEXT does later.
        if (cs && cs->lpszName) d->parts[0].text = cs->lpszName;
        Align(window, d);
        return 0;
    }
    case WM_SIZE: Align(window, d); return 0;
    case WM_PAINT: Paint(window, d); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        // A new font can change the bar's height, so it is placed again before any repaint.
        Align(window, d);
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT:
        d->parts[0].text = TextIn(reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(window, nullptr, TRUE);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONUP: MouseNotify(window, d, NM_CLICK, lParam); return 0;
    case WM_LBUTTONDBLCLK: MouseNotify(window, d, NM_DBLCLK, lParam); return 0;
    case WM_RBUTTONUP: MouseNotify(window, d, NM_RCLICK, lParam); return 0;
    case SB_SETTEXTA: {
        Part* p = PartOf(d, wParam);
        if (!p) return FALSE;
        p->text = TextIn(reinterpret_cast<LPCSTR>(lParam));
        // The flags return to the bit positions of the SBT_ constants: a wParam of 0x0201 means
        // part 1 with flags 0x0200.
        p->flags = HIBYTE(LOWORD(wParam)) << 8;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETTEXTA:
    case SB_GETTEXTLENGTHA: {
        Part* p = PartOf(d, wParam);
        if (!p) return 0;
        // The buffer must hold the whole text, as the caller learns from SB_GETTEXTLENGTH.
        if (message == SB_GETTEXTA && lParam) CopyOut(p->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(p->text.size()) + 1);
        // Both messages answer with the text length in the low word and the drawing flags in the
        // high word.
        return MAKELONG(p->text.size(), p->flags);
    }
    case SB_SETPARTS: {
        auto* rights = reinterpret_cast<const int*>(lParam);
        // lParam points to wParam right edges. Refusing zero keeps the first part in existence for
        // the code that uses parts[0] unchecked.
        if (!rights || wParam == 0 || wParam > 256) return FALSE;
        d->rights.assign(rights, rights + wParam);
        // Parts that remain keep their text and flags, added ones start empty, and those beyond
        // the new count are dropped.
        d->parts.resize(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS: {
        auto* out = reinterpret_cast<int*>(lParam);
        // Copies no more than the caller has room for but returns the full count, so a null buffer
        // can be used to ask for the size.
        for (size_t i = 0; out && i < std::min<size_t>(wParam, d->rights.size()); ++i) out[i] = d->rights[i];
        return static_cast<LRESULT>(d->rights.size());
    }
    case SB_GETBORDERS: {
        auto* out = reinterpret_cast<int*>(lParam);
        if (!out) return FALSE;
        out[0] = 0, out[1] = kBorderY, out[2] = kGap;
        return TRUE;
    }
    // Only stored here; the height changes at the next Align, for example on WM_SIZE.
    case SB_SETMINHEIGHT: d->minHeight = static_cast<int>(wParam); return 0;
    case SB_SIMPLE:
        d->simple = wParam != 0;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case SB_ISSIMPLE: return d->simple;
    case SB_GETRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!r || (!d->simple && (i < 0 || i >= static_cast<int>(d->parts.size())))) return FALSE;
        *r = PartRect(window, d, d->simple ? 0 : i);
        return TRUE;
    }
    case SB_SETBKCOLOR: {
        COLORREF old = d->background;
        d->background = static_cast<COLORREF>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return old;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace comctl32
}  // namespace winport

HWND CreateStatusWindowA(LONG style, LPCSTR text, HWND parent, UINT id) {
    winport::comctl32::RegisterClasses(ICC_BAR_CLASSES);
    // The size can be zero because WM_CREATE calls Align, which places the bar unless the style
    // opts out. For a child window the menu argument carries the control's id.
    return CreateWindowExA(0, STATUSCLASSNAMEA, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
