// Multi-column list boxes: the "GWLBHDR" header control (its record, column positions and font,
// painting) and the drawing of list items in the header's columns.
#include "PLib/gwmclb.h"

#include "PLib/gwgdi.h"
#include "PLib/gwmemory.h"
#include "PLib/gwmsgbox.h"
#include "PLib/gwpenbrush.h"
#include "PLib/gwstate.h"
#include "PLib/gwstring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps column positions and a font in a record attached to each header window, and draws both the
// header bar and the list items from it. Init fills the record from titles and character widths;
// GWLBHDR_SETWIDTH later rescales the positions from the stored fractions. gwLB_drawitem asks
// gwLBheader_getinfo for positions and font at each item, so the items follow the header without
// state of their own. The class has to be registered before a dialog with such a control is
// created, and the list box has the header's identifier minus 1.
const char kClass[] = "GWLBHDR";

// Allocated in WM_CREATE and freed with its font in WM_DESTROY. It is all zero until Init has run,
// which paints as a bar without columns.
struct HeaderRecord {
    HFONT font;
    int32_t columns;
    int32_t positions[GWLBHDR_MAX_COLUMNS];  // left edge of each column in pixels; the first is 0
    float fractions[GWLBHDR_MAX_COLUMNS];    // each left edge as a fraction of the header width
    char titles[128];
    int16_t mode;   // 0 fixed-pitch font sized to the columns, 1 "MS Sans Serif" of 8 points
    int16_t total;  // the sum of the column widths in characters
};

// Offset 0 of the window's extra bytes holds the pointer; it is null before WM_CREATE stores it
// and after WM_DESTROY clears it.
HeaderRecord* RecordOf(HWND w) { return w ? reinterpret_cast<HeaderRecord*>(GetWindowLongPtrA(w, 0)) : nullptr; }

int ClientWidth(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return r.right - r.left;
}

// The fixed-pitch font of mode 0 for a header of that width: characters as wide as the columns
// allow, at most the dialog base width.
HFONT ColumnFont(const HeaderRecord& r, int width, const char* face) {
    if (r.total <= 0) return nullptr;
    // Four pixels a column are set aside, as in Init. A width of 408 with 2 columns and a total of
    // 40 gives (408 - 8) / 40 = 10, then cut to the dialog base width, say 8; a header that is too
    // narrow still gets 1.
    int cw = (width - 4 * r.columns) / r.total;
    cw = std::min(cw, (int)LOWORD(GetDialogBaseUnits()));
    if (cw < 1) cw = 1;
    return CreateFontA(2 * cw, cw, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, FIXED_PITCH, face);
}

HFONT VariableFont() {
    HDC screen = GetDC(nullptr);
    // 8 points at 96 dots an inch are 8 * 96 / 72, rounded to 11 pixels.
    const int height = MulDiv(8, screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96, 72);
    if (screen) ReleaseDC(nullptr, screen);
    return gwfont((short)height, FW_NORMAL, 0, 0, "MS Sans Serif");
}

// The header control of dlg with its record; -1 (with the message for another class) otherwise.
int Header(HWND dlg, int headerId, HWND* window, HeaderRecord** record) {
    HWND w = GetDlgItem(dlg, headerId);
    if (!w) return -1;
    char name[32] = "";
    GetClassNameA(w, name, sizeof name);
    // The class is checked before the record is read, because offset 0 of another class's window
    // would not hold a HeaderRecord pointer.
    if (lstrcmpiA(name, kClass) != 0) {
        gwmsg(nullptr, "Noncompatible listboxheaderclass!");
        return -1;
    }
    HeaderRecord* r = RecordOf(w);
    if (!r) return -1;
    *window = w;
    *record = r;
    return 0;
}

int Init(HWND dlg, int headerId, const char* titles, const signed char* widths, short columns, int16_t mode) {
    HWND w;
    HeaderRecord* r;
    if (Header(dlg, headerId, &w, &r) != 0) return -1;
    if (columns > GWLBHDR_MAX_COLUMNS) {
        gwmsg(nullptr, "Too many listboxheadercolumns!");
        return 0;
    }
    if (columns < 0) columns = 0;
    const int width = ClientWidth(w);
    int total = 0;
    for (int i = 0; i < columns; ++i) total += widths ? widths[i] : 0;
    r->columns = columns;
    r->mode = mode;
    r->total = (int16_t)total;
    memset(r->titles, 0, sizeof r->titles);
    if (titles) strncpy(r->titles, titles, sizeof r->titles - 1);
    // The scale is fractional, unlike the font's whole character width, so the columns fill the
    // header. With width 408 and column widths 10 and 30 it is 10, and the second column starts at
    // 10 * 10 + 4 = 104, a fraction of about 0.255.
    const double scale = total > 0 ? (double)(width - 4 * columns) / total : 0;
    double at = 0;
    for (int i = 0; i < columns; ++i) {
        if (i > 0) at += widths[i - 1] * scale + 4;
        r->positions[i] = (int32_t)std::lround(at);
        r->fractions[i] = width > 0 ? (float)(at / width) : 0;
    }
    // The font of an earlier set-up goes; the new one is the record's until the window goes.
    gwdeleteobject(r->font);
    // ColumnFont reads columns and total, so both must already be in the record. With a total of 0
    // it gives null, and painting falls back to the stock font.
    r->font = mode == 0 ? ColumnFont(*r, width, "Courier New") : VariableFont();
    InvalidateRect(w, nullptr, TRUE);
    return 0;
}

// Field index of text (fields separated by separator) into out, cut to size - 1 characters;
// false when there is no such field.
bool Field(const char* text, char separator, int index, char* out, int size) {
    std::string copy(text);
    return gwgetsubstring(out, copy.data(), separator, index, size) != nullptr;
}

void PaintHeader(HWND w, HeaderRecord* r) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    // Saving the whole state lets RestoreDC take the pens and the font out again together with
    // alignment and colours, so no selection needs its own restore.
    const int save = SaveDC(dc);
    RECT c;
    GetClientRect(w, &c);
    gwselectobject(dc, gwpen(COLOR_BTNHIGHLIGHT));
    gwline(dc, c.left, c.bottom - 1, c.left, c.top);
    gwline(dc, c.left, c.top, c.right, c.top);
    gwselectobject(dc, gwpen(COLOR_BTNSHADOW));
    gwline(dc, c.right - 1, c.top + 1, c.right - 1, c.bottom - 1);
    gwline(dc, c.right - 1, c.bottom - 1, c.left, c.bottom - 1);
    for (int i = 1; i < r->columns; ++i) {
        const int x = r->positions[i];
        gwselectobject(dc, gwpen(COLOR_BTNSHADOW));
        gwline(dc, x, c.top + 1, x, c.bottom - 1);
        gwline(dc, x - 1, c.top + 1, x - 1, c.bottom - 1);
        gwselectobject(dc, gwpen(COLOR_BTNHIGHLIGHT));
        gwline(dc, x + 1, c.top + 1, x + 1, c.bottom - 1);
    }
    gwselectobject(dc, r->font ? (HGDIOBJ)r->font : GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int middle = (c.top + c.bottom) / 2;
    for (int i = 0; i < r->columns; ++i) {
        char title[120], first[120], second[120];
        if (!Field(r->titles, '|', i, title, sizeof title)) continue;
        const int left = r->positions[i], right = i + 1 < r->columns ? r->positions[i + 1] : c.right;
        const int x = (left + right) / 2;
        // A title with a backslash puts the bottom of its first line and the top of its second on
        // the middle; one without is centred by half the font height.
        if (Field(title, '\\', 1, second, sizeof second)) {
            Field(title, '\\', 0, first, sizeof first);
            SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
            TextOutA(dc, x, middle, first, (int)strlen(first));
            SetTextAlign(dc, TA_CENTER | TA_TOP);
            TextOutA(dc, x, middle, second, (int)strlen(second));
        } else {
            SetTextAlign(dc, TA_CENTER | TA_TOP);
            TextOutA(dc, x, middle - tm.tmHeight / 2, title, (int)strlen(title));
        }
    }
    RestoreDC(dc, save);
    EndPaint(w, &ps);
}

LRESULT CALLBACK HeaderProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    HeaderRecord* r = RecordOf(w);
    switch (msg) {
    case WM_CREATE:
        r = static_cast<HeaderRecord*>(gwGmalloc(sizeof(HeaderRecord), 0));
        if (!r) return -1;
        // gwGmalloc does not clear the block, while Init deletes the font it finds in the record
        // and painting reads the column count.
        memset(r, 0, sizeof *r);
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(r));
        return 0;
    case WM_DESTROY:
        if (r) {
            gwdeleteobject(r->font);
            gwGfree(r);
            SetWindowLongPtrA(w, 0, 0);
        }
        return 0;
    case GWLBHDR_SETWIDTH:
        if (r) {
            const int width = (int)wp;
            // A boundary at 104 in a header of 408 moves to 208 when the width becomes 816; the
            // four-pixel allowance grows along with it.
            for (int i = 0; i < r->columns; ++i) r->positions[i] = (int32_t)std::lround(width * (double)r->fractions[i]);
            if (r->mode == 0) {
                // The old font goes only once its successor exists. A handle taken earlier from
                // gwLBheader_getinfo is dead after this, so it has to be asked for again.
                if (HFONT font = ColumnFont(*r, width, "Courier new")) {
                    gwdeleteobject(r->font);
                    r->font = font;
                }
            }
            InvalidateRect(w, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT:
        if (r) {
            PaintHeader(w, r);
            return 0;
        }
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

ATOM gwLBheader_register() {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = HeaderProc;
    wc.cbWndExtra = sizeof(HeaderRecord*);
    wc.hInstance = gwinstance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc);
}

int gwLBheader_init(HWND dlg, int headerId, const char* titles, const signed char* widths, short columns) {
    return Init(dlg, headerId, titles, widths, columns, 0);
}

int gwLBheader_init_ansivar(HWND dlg, int headerId, const char* titles, const signed char* widths, short columns) {
    return Init(dlg, headerId, titles, widths, columns, 1);
}

int gwLBheader_getinfo(HWND dlg, int headerId, int* positions, int* columns, HFONT* font) {
    if (columns) *columns = 0;
    if (font) *font = nullptr;
    HWND w;
    HeaderRecord* r;
    if (Header(dlg, headerId, &w, &r) != 0) return -1;
    int shift = 0;
    if (HWND list = GetDlgItem(dlg, headerId - 1)) {
        RECT hr, lr;
        GetWindowRect(w, &hr);
        GetWindowRect(list, &lr);
        // Both rectangles are in screen coordinates, so the shift turns header pixels into list
        // pixels: with equal left edges it is -1, and a boundary at 104 becomes 103. Column 0
        // stays at 0. The font handed out below remains the record's and is not the caller's to
        // delete.
        shift = hr.left - lr.left - 1;
    }
    if (positions)
        for (int i = 0; i < r->columns; ++i) positions[i] = r->positions[i] + (i > 0 ? shift : 0);
    if (columns) *columns = r->columns;
    if (font) *font = r->font;
    return 0;
}

void gwsettextwidth(HDC dc, char* text, int maxWidth) {
    if (!text) return;
    int n = (int)strlen(text);
    auto width = [&](int len) {
        SIZE s{0, 0};
        GetTextExtentPoint32A(dc, text, len, &s);
        return (int)s.cx;
    };
    if (n <= 2 || width(n) < maxWidth) return;
    // Shortened to n characters: the first n - 1 and ">".
    while (n > 2) {
        // "Hello" becomes "Hel>", then "He>", then "H>"; the last is kept even if it is still too
        // wide. The text never grows, so the caller's buffer suffices.
        --n;
        text[n] = '\0';
        text[n - 1] = '>';
        if (width(n) < maxWidth) break;
    }
}

void gwLB_drawitem(HWND dlg, const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlType != ODT_LISTBOX || item->itemID == (UINT)-1) return;
    HDC dc = item->hDC;
    const RECT& rc = item->rcItem;
    const int save = SaveDC(dc);
    // Each accepted request repaints the item from its background, whatever action it reports, so
    // earlier inversion and focus marks vanish.
    FillRect(dc, &rc, gwbrush(COLOR_WINDOW));
    int positions[GWLBHDR_MAX_COLUMNS] = {0};
    int columns = 0;
    HFONT font = nullptr;
    gwLBheader_getinfo(dlg, (int)item->CtlID + 1, positions, &columns, &font);
    if (columns < 1) columns = 1;  // without a header the whole text goes into one column

    const LRESULT length = SendMessageA(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0);
    std::vector<char> text(length > 0 ? (size_t)length + 1 : 1, '\0');
    if (length > 0) SendMessageA(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text.data()));
    text.back() = '\0';
    if (text.size() > 300) text[299] = '\0';  // item texts are up to 299 characters

    HGDIOBJ oldFont = gwselectobject(dc, font ? (HGDIOBJ)font : GetStockObject(ANSI_VAR_FONT));
    HGDIOBJ oldPen = gwselectobject(dc, gwpen(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int height = rc.bottom - rc.top, free = height - 2 * tm.tmHeight;
    // Decided for the whole item, so a one-line column beside a two-line one stays level with the
    // first line.
    const bool twoLines = strchr(text.data(), GWLB_LINE_SEPARATOR) != nullptr;
    for (int i = 0; i < columns; ++i) {
        const int x = rc.left + positions[i];
        if (i > 0) gwline(dc, x, rc.top - 1, x, rc.bottom + 1);
        char field[300], line[300];
        if (!Field(text.data(), GWLB_COLUMN_SEPARATOR, i, field, sizeof field)) continue;
        const int right = i + 1 < columns ? rc.left + positions[i + 1] : rc.right;
        for (int k = 0; k < 2; ++k) {
            if (!Field(field, GWLB_LINE_SEPARATOR, k, line, sizeof line)) continue;
            // The text starts 2 pixels right of the boundary. With x at 100 and right at 200 it
            // must be narrower than 98, so it ends before the next boundary.
            gwsettextwidth(dc, line, right - x - 2);
            int y;
            if (twoLines) {
                SetTextAlign(dc, k == 0 ? TA_LEFT | TA_TOP : TA_LEFT | TA_BOTTOM);
                // The spare height is split into thirds above, between and below the lines: 40
                // pixels with 15-pixel lines leave 10, so the first starts 3 below the top and the
                // second ends 3 above the bottom.
                y = k == 0 ? rc.top + free / 3 : rc.bottom - free / 3;
            } else {
                SetTextAlign(dc, TA_LEFT | TA_TOP);
                y = rc.top + (height - tm.tmHeight) / 2;
            }
            TextOutA(dc, x + 2, y, line, (int)strlen(line));
        }
    }
    gwline(dc, rc.left, rc.top, rc.right, rc.top);
    gwline(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
    if (item->itemState & ODS_SELECTED) {
        // Inverting after the text flips text and background together; the inset leaves the item's
        // top and bottom lines as they are.
        RECT inv{rc.left + 1, rc.top + 2, rc.right - 1, rc.bottom - 1};
        InvertRect(dc, &inv);
    }
    if (item->itemState & ODS_FOCUS) {
        RECT focus{rc.left, rc.top + 1, rc.right, rc.bottom};
        DrawFocusRect(dc, &focus);
    }
    gwselectobject(dc, oldPen);
    gwselectobject(dc, oldFont);
    RestoreDC(dc, save);
}
