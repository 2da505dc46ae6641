// The list view, in report form: a header of columns over rows of items, each item a text per
// column (its sub-items), an image, item data and state bits (selected, focused, state image).
// Every state change asks the parent first (LVN_ITEMCHANGING, answered TRUE to keep the old
// state) and tells it afterwards (LVN_ITEMCHANGED); a click selects and focuses the item under
// it, then sends NM_CLICK when the button is released; a double click sends NM_DBLCLK and
// LVN_ITEMACTIVATE; a click on a column's header sends LVN_COLUMNCLICK. The other view styles
// are drawn as rows without the header.
#include "comctl32/comctl32_internal.h"

#include <cstring>
#include <algorithm>
#include <numeric>
#include <strings.h>
#include <vector>

namespace winport {
namespace comctl32 {
namespace {

// Keeps the columns, items and view settings of a window in one ListViewData, which ListViewProc
// reads or changes for each message it handles. Measure supplies the row and header heights behind
// the row rectangles, hit tests, paging and painting, so it has to run before them when the font,
// images or style may have changed. State changes from messages, mouse and keys meet in
// ChangeState and SetState. Notifications run the parent's code, which may delete items or destroy
// the window, so the state and delete paths fetch the data and check it again afterwards.
struct Column {
    std::string text;
    int fmt = LVCFMT_LEFT;
    int cx = 60;
    int subItem = 0;
    int image = -1;
};

// SetText grows both vectors together, so they have the same length. Insert fills entry 0 for each
// new item, which is why sorting and searching may read texts[0] without a check.
struct Item {
    std::vector<std::string> texts;     // by sub-item
    std::vector<bool> callbackTexts;    // texts the parent supplies (LPSTR_TEXTCALLBACK)
    int image = 0;
    LPARAM param = 0;
    // Selection and focus bits, with the state image number in bits 12 to 15. For check boxes
    // image 1 is clear and 2 is ticked, so 0x2000 means ticked.
    UINT state = 0;
    int indent = 0;
};

struct ListViewData : user32::ControlData {
    std::vector<Column> columns;
    std::vector<Item> items;
    DWORD exStyle = 0;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE; the rows take their icons from the
    // small list.
    HIMAGELIST images[3] = {};
    COLORREF background = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT), textBackground = CLR_NONE;
    HFONT font = nullptr;
    int top = 0;          // first row shown
    // An item index, or -1 for none. Insert and Delete shift it so that it stays with its item.
    int mark = -1;        // selection mark
    // The column whose header took the left press, or -1; the release is compared with it.
    int pressedColumn = -1;
    // Set by a press that is not on a column header and cleared by the release, which sends its
    // click notification when it finds this set.
    bool clickPending = false;
    int rowHeight = 16, headerHeight = 0;
};

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }
bool Report(HWND w) { return (StyleOf(w) & LVS_TYPEMASK) == LVS_REPORT; }

// Derives the row and header heights from the current font, small icons and style. With a font 13
// high and icons of 16 a row gets max(16, 17) = 17 and the header 20; a header height of 0 means
// that no header is drawn or hit.
void Measure(HWND window, ListViewData* d) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, FontOr(d->font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    int iconW = 0, iconH = 0;
    if (d->images[LVSIL_SMALL]) ImageList_GetIconSize(d->images[LVSIL_SMALL], &iconW, &iconH);
    d->rowHeight = std::max<int>(tm.tmHeight + 3, iconH + 1);
    d->headerHeight = Report(window) && !(StyleOf(window) & LVS_NOCOLUMNHEADER) ? tm.tmHeight + 7 : 0;
}

// Counts whole rows below the header: a client height of 105 with a header of 20 and rows of 16
// gives 85 / 16 = 5. The floor of 1 keeps paging moving in a window too small for one row.
int PerPage(HWND window, ListViewData* d) {
    RECT c;
    GetClientRect(window, &c);
    return std::max(1, static_cast<int>(c.bottom - d->headerHeight) / d->rowHeight);
}

// In report form a row is as wide as its columns together, so two columns of 60 and 100 give 160
// whatever the window's width. Without columns, or in another view, it spans the client area.
int RowWidth(HWND window, ListViewData* d) {
    if (Report(window) && !d->columns.empty())
        return std::accumulate(d->columns.begin(), d->columns.end(), 0, [](int s, const Column& c) { return s + c.cx; });
    RECT c;
    GetClientRect(window, &c);
    return c.right;
}

// The range is in rows, 0 to count - 1, and the page is the number of whole rows, so the scroll
// position is the index of the top row. Windows without WS_VSCROLL are left alone, since
// SetScrollInfo could otherwise bring up a bar.
void UpdateScroll(HWND window, ListViewData* d) {
    if (!(StyleOf(window) & WS_VSCROLL)) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = std::max(0, static_cast<int>(d->items.size()) - 1);
    si.nPage = static_cast<UINT>(PerPage(window, d));
    si.nPos = d->top;
    SetScrollInfo(window, SB_VERT, &si, TRUE);
}

void Changed(HWND window, ListViewData* d) {
    UpdateScroll(window, d);
    InvalidateRect(window, nullptr, TRUE);
}

// Returns a copy of the stored text, or asks the parent through LVN_GETDISPINFOA when the text is
// marked as a callback. A sub-item that was never set gives an empty string, but i must be a valid
// index.
std::string ItemText(HWND window, ListViewData* d, int i, int sub) {
    Item& item = d->items[i];
    if (sub < static_cast<int>(item.callbackTexts.size()) && item.callbackTexts[sub]) {
        char buffer[260] = "";
        NMLVDISPINFOA info{};
        info.item.mask = LVIF_TEXT;
        info.item.iItem = i;
        info.item.iSubItem = sub;
        info.item.lParam = item.param;
        info.item.pszText = buffer;
        info.item.cchTextMax = sizeof buffer;
        Notify(window, LVN_GETDISPINFOA, &info.hdr);
        // The parent may fill the buffer or point pszText at a string of its own, so the result is
        // read through pszText. It is copied here because the buffer ends with this block.
        return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKA ? std::string(info.item.pszText) : std::string();
    }
    return sub < static_cast<int>(item.texts.size()) ? item.texts[sub] : std::string();
}

// Sub-items may be set in any order: setting 3 on an item with one text grows it to four, with
// empty texts between. Callers must rule out a negative sub. The callback marker is stored as an
// empty text plus its flag.
void SetText(Item& item, int sub, LPCSTR text) {
    if (static_cast<int>(item.texts.size()) <= sub) {
        item.texts.resize(sub + 1);
        item.callbackTexts.resize(sub + 1);
    }
    item.texts[sub] = TextIn(text);
    item.callbackTexts[sub] = text == LPSTR_TEXTCALLBACKA;
}

// Starts a notification about item i with its item data filled in. An index outside the list, such
// as the -1 used for the whole list or a column click, leaves lParam at 0.
NMLISTVIEW Header(ListViewData* d, int i) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    if (i >= 0 && i < static_cast<int>(d->items.size())) nm.lParam = d->items[i].param;
    return nm;
}

// Changes the masked state bits of item i, asking and telling the parent; false when refused.
bool SetState(HWND window, int i, UINT state, UINT mask) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d || i < 0 || i >= static_cast<int>(d->items.size())) return false;
    UINT old = d->items[i].state, now = (old & ~mask) | (state & mask);
    // Setting bits that are already as asked counts as success and sends nothing, so repeated
    // calls do not flood the parent.
    if (now == old) return true;
    NMLISTVIEW nm = Header(d, i);
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = now;
    if (Notify(window, LVN_ITEMCHANGING, &nm.hdr)) return false;
    // The parent has just run its own code, so the data pointer and the index are checked again
    // before the item is touched.
    d = DataOf<ListViewData>(window);
    if (!d || i >= static_cast<int>(d->items.size())) return false;
    d->items[i].state = now;
    InvalidateRect(window, nullptr, TRUE);
    // Built anew from the list, since the item data may have been changed while the parent handled
    // the first notification.
    nm = Header(d, i);
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = now;
    Notify(window, LVN_ITEMCHANGED, &nm.hdr);
    return true;
}

// Sets the state of one item, or of all (-1); a single selection and the one focus leave
// the other items first.
bool ChangeState(HWND window, int i, UINT state, UINT mask) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d) return false;
    // For all items the exclusive step below is passed over. A refusal makes the result false but
    // does not stop the loop, so the remaining items are still changed.
    if (i == -1) {
        bool all = true;
        for (size_t k = 0; k < d->items.size(); ++k) {
            all &= SetState(window, static_cast<int>(k), state, mask);
            if (!(d = DataOf<ListViewData>(window))) return false;
        }
        return all;
    }
    if (i < 0 || i >= static_cast<int>(d->items.size())) return false;
    // Collects the bits that only one item may hold. Setting selected and focused together gives
    // just LVIS_FOCUSED in a multiple selection list, so other items stay selected, and both bits
    // under LVS_SINGLESEL.
    UINT exclusive = 0;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) exclusive |= LVIS_FOCUSED;
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (StyleOf(window) & LVS_SINGLESEL)) exclusive |= LVIS_SELECTED;
    for (size_t k = 0; exclusive && k < d->items.size(); ++k) {
        if (static_cast<int>(k) == i || !(d->items[k].state & exclusive)) continue;
        SetState(window, static_cast<int>(k), 0, exclusive);
        // Each SetState may have notified the parent, so the pointer is renewed before the loop
        // reads the item count again.
        if (!(d = DataOf<ListViewData>(window))) return false;
    }
    return SetState(window, i, state, mask);
}

// A click or key chose item i alone: every other item loses its selection.
void ChooseOnly(HWND window, int i) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d) return;
    for (size_t k = 0; k < d->items.size(); ++k) {
        if (static_cast<int>(k) != i && (d->items[k].state & LVIS_SELECTED)) SetState(window, static_cast<int>(k), 0, LVIS_SELECTED);
        if (!(d = DataOf<ListViewData>(window))) return;
    }
    // A negative index stands for a press on empty space: the selection has been cleared, while
    // the focus and the mark stay where they were.
    if (i < 0) return;
    ChangeState(window, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if ((d = DataOf<ListViewData>(window))) d->mark = i;
}

// Rows are placed relative to the top row, so one above it gets a position over the header or
// outside the window. With a header of 20, rows of 16 and top 3, row 5 starts at 20 + 2 * 16 = 52.
RECT RowRect(HWND window, ListViewData* d, int i) {
    int y = d->headerHeight + (i - d->top) * d->rowHeight;
    return RECT{0, y, RowWidth(window, d), y + d->rowHeight};
}

// The rectangle of column c of a row (column 0 holds the image).
RECT CellRect(ListViewData* d, const RECT& row, int c) {
    int x = 0;
    for (int k = 0; k < c; ++k) x += d->columns[k].cx;
    // With no columns there is one cell, numbered 0, and it takes the whole row.
    int w = c < static_cast<int>(d->columns.size()) ? d->columns[c].cx : row.right - row.left;
    return RECT{x, row.top, x + w, row.bottom};
}

// The space before the text of column 0: 16 for a check box plus the width of a small icon. Paint
// advances by the same amounts, so a change to either has to be made in both.
int IconWidth(ListViewData* d) {
    int w = 0, h = 0;
    if (d->images[LVSIL_SMALL]) ImageList_GetIconSize(d->images[LVSIL_SMALL], &w, &h);
    if (d->exStyle & LVS_EX_CHECKBOXES) w += 16;
    return w;
}

// Returns the item under a client point, or -1, with the column position in sub. The heights must
// be current, so callers that may follow a font or style change run Measure first.
int HitTest(HWND window, ListViewData* d, POINT pt, UINT* flags, int* sub) {
    *flags = LVHT_NOWHERE;
    *sub = 0;
    if (pt.y < d->headerHeight) return -1;
    // Counts whole rows from the header's lower edge: with top 3, a header of 20 and rows of 16, y
    // = 55 gives 3 + 35 / 16 = 5.
    int i = d->top + (pt.y - d->headerHeight) / d->rowHeight;
    if (i < 0 || i >= static_cast<int>(d->items.size()) || pt.x < 0 || pt.x >= RowWidth(window, d)) return -1;
    RECT row = RowRect(window, d, i);
    for (size_t c = 0; c < d->columns.size(); ++c) {
        RECT cell = CellRect(d, row, static_cast<int>(c));
        if (pt.x >= cell.left && pt.x < cell.right) *sub = static_cast<int>(c);
    }
    *flags = pt.x < IconWidth(d) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    return i;
}

// Returns the column whose header holds the point. The blank stretch of header to the right of the
// last column gives -1, as does any point below the header; a zero header height therefore never
// hits.
int HeaderHit(ListViewData* d, POINT pt) {
    if (pt.y < 0 || pt.y >= d->headerHeight) return -1;
    int x = 0;
    for (size_t c = 0; c < d->columns.size(); ++c) {
        if (pt.x >= x && pt.x < x + d->columns[c].cx) return static_cast<int>(c);
        x += d->columns[c].cx;
    }
    return -1;
}

UINT Align(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void DrawCheckBox(HDC dc, int x, int y, int size, bool checked) {
    RECT box{x, y, x + size, y + size};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (!checked) return;
    HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    // The tick is two strokes scaled to the box. For size 13 at the origin it runs from (3, 6)
    // down to (5, 9) and up to (10, 3).
    MoveToEx(dc, x + 3, y + size / 2, nullptr);
    LineTo(dc, x + size / 2 - 1, y + size - 4);
    LineTo(dc, x + size - 3, y + 3);
    // The pen has to leave the device context before it is deleted, as a selected pen cannot be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Draws the whole control in layers: background, header, rows, then grid lines. Within a row the
// highlight is filled before the text, and the focus rectangle comes last so that no cell covers
// it.
void Paint(HWND window, ListViewData* d) {
    // Measuring on each paint picks up style changes that no message handled here reports.
    Measure(window, d);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH back = CreateSolidBrush(d->background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : d->background);
    FillRect(dc, &client, back);
    DeleteObject(back);
    HGDIOBJ oldFont = SelectObject(dc, FontOr(d->font));
    SetBkMode(dc, TRANSPARENT);
    // A report view that has no columns yet is drawn like the other views, with one cell per row
    // showing sub-item 0.
    bool report = Report(window) && !d->columns.empty();
    bool focused = GetFocus() == window;
    int columns = report ? static_cast<int>(d->columns.size()) : 1;

    if (d->headerHeight > 0) {
        int x = 0, headers = static_cast<int>(d->columns.size());
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // The extra pass, where c equals the number of columns, draws the blank header from the
        // last column to the window's right edge. It is skipped when the columns already reach
        // that far.
        for (int c = 0; c <= headers; ++c) {
            RECT cell{x, 0, c < headers ? x + d->columns[c].cx : std::max<int>(client.right, x), d->headerHeight};
            if (cell.right <= cell.left) continue;
            FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT | BF_SOFT);
            if (c < headers) {
                RECT text = cell;
                InflateRect(&text, -6, 0);
                DrawTextA(dc, d->columns[c].text.c_str(), -1, &text,
                          Align(d->columns[c].fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
                x = cell.right;
            }
        }
    }

    int iconW = 0, iconH = 0;
    if (d->images[LVSIL_SMALL]) ImageList_GetIconSize(d->images[LVSIL_SMALL], &iconW, &iconH);
    // One row more than PerPage is drawn, so that the partly visible row at the bottom appears.
    // With top 2, a page of 5 and 20 items, last is 8 and rows 2 to 7 are drawn.
    int last = std::min(static_cast<int>(d->items.size()), d->top + PerPage(window, d) + 1);
    HRGN rows = CreateRectRgn(0, d->headerHeight, client.right, client.bottom);
    // Keeps the rows and grid lines below the header. SelectClipRgn works on a copy, so the region
    // itself still has to be deleted at the end.
    SelectClipRgn(dc, rows);
    for (int i = d->top; i < last; ++i) {
        Item& item = d->items[i];
        RECT row = RowRect(window, d, i);
        if (!report) row.right = client.right;
        // Without the focus a selection is hidden unless LVS_SHOWSELALWAYS is set, in which case
        // it appears in the button face colour.
        bool selected = (item.state & LVIS_SELECTED) && (focused || (StyleOf(window) & LVS_SHOWSELALWAYS));
        COLORREF selectionColour = focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
        for (int c = 0; c < columns; ++c) {
            RECT cell = report ? CellRect(d, row, c) : row;
            int sub = report ? d->columns[c].subItem : 0;
            RECT text = cell;
            if (c == 0) {
                int x = cell.left + 2;
                if (d->exStyle & LVS_EX_CHECKBOXES) {
                    // The state image number is taken from bits 12 to 15: 0x2000 shifted right by
                    // 12 is 2, the ticked image. The box of 13 is centred in the row and followed
                    // by a gap of 3.
                    DrawCheckBox(dc, x, cell.top + (d->rowHeight - 13) / 2, 13, ((item.state & LVIS_STATEIMAGEMASK) >> 12) == 2);
                    x += 16;
                }
                if (d->images[LVSIL_SMALL] && item.image >= 0) {
                    ImageList_Draw(d->images[LVSIL_SMALL], item.image, dc, x, cell.top + (d->rowHeight - iconH) / 2,
                                   selected && focused ? ILD_SELECTED : ILD_NORMAL);
                    x += iconW;
                }
                text.left = x;
            }
            // Unless full row selection is on, the highlight stops at column 0 even though the
            // item as a whole is selected.
            bool highlight = selected && (c == 0 || (d->exStyle & LVS_EX_FULLROWSELECT));
            std::string s = ItemText(window, d, i, sub);
            if (highlight) {
                RECT fill = text;
                if (c == 0 && !(d->exStyle & LVS_EX_FULLROWSELECT)) {
                    // The fill hugs the text, with 4 added for the inset of 2 on each side, and is
                    // cut off at the cell's edge.
                    fill.right = std::min<int>(fill.right, fill.left + TextWidth(dc, s) + 4);
                }
                HBRUSH b = CreateSolidBrush(selectionColour);
                FillRect(dc, &fill, b);
                DeleteObject(b);
            }
            SetTextColor(dc, highlight && focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : d->text);
            InflateRect(&text, c == 0 ? -2 : -6, 0);
            DrawTextA(dc, s.c_str(), -1, &text,
                      (report ? Align(d->columns[c].fmt) : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (focused && (item.state & LVIS_FOCUSED)) {
            RECT f = row;
            if (!(d->exStyle & LVS_EX_FULLROWSELECT) && report) {
                f = CellRect(d, row, 0);
                // Starts where the text area of column 0 starts, after the same inset of 2, check
                // box and icon, so that the frame matches the highlight.
                f.left += IconWidth(d) + 2;
                f.right = std::min<int>(f.right, f.left + TextWidth(dc, ItemText(window, d, i, 0)) + 4);
            }
            DrawFocusRect(dc, &f);
        }
    }
    if (d->exStyle & LVS_EX_GRIDLINES) {
        HPEN grid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        HGDIOBJ old = SelectObject(dc, grid);
        int width = RowWidth(window, d);
        // Each line lies on the last pixel row of an item. With a header of 20 and rows of 16 the
        // first is at 35, and the lines go on below the last item to the bottom of the window.
        for (int y = d->headerHeight + d->rowHeight - 1; y < client.bottom; y += d->rowHeight) {
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, width, y);
        }
        int x = 0;
        for (int c = 0; report && c < columns; ++c) {
            x += d->columns[c].cx;
            MoveToEx(dc, x - 1, d->headerHeight, nullptr);
            LineTo(dc, x - 1, client.bottom);
        }
        SelectObject(dc, old);
        DeleteObject(grid);
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(rows);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// Fills just the fields named in the mask. A text is cut to cchTextMax, and a sub-item beyond
// those stored reads as empty and still succeeds.
bool ReadItem(HWND window, ListViewData* d, LVITEMA* out) {
    if (!out || out->iItem < 0 || out->iItem >= static_cast<int>(d->items.size()) || out->iSubItem < 0) return false;
    const Item& item = d->items[out->iItem];
    if (out->mask & LVIF_TEXT) CopyOut(ItemText(window, d, out->iItem, out->iSubItem), out->pszText, out->cchTextMax);
    // Image, item data, state and indent belong to the item as a whole, so for a sub-item just the
    // text is returned.
    if (out->iSubItem > 0) return true;
    if (out->mask & LVIF_IMAGE) out->iImage = item.image;
    if (out->mask & LVIF_PARAM) out->lParam = item.param;
    // Bits outside stateMask come back as 0, so a caller that leaves the mask empty gets no state.
    if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
    if (out->mask & LVIF_INDENT) out->iIndent = item.indent;
    return true;
}

// Stores the fields named in the mask; for a sub-item above 0 that is the text alone. The result
// is false for a bad index or when the parent refuses the state change.
bool WriteItem(HWND window, const LVITEMA* in) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d || !in || in->iItem < 0 || in->iItem >= static_cast<int>(d->items.size()) || in->iSubItem < 0) return false;
    Item& item = d->items[in->iItem];
    if (in->mask & LVIF_TEXT) SetText(item, in->iSubItem, in->pszText);
    if (in->iSubItem == 0) {
        if (in->mask & LVIF_IMAGE) item.image = in->iImage;
        if (in->mask & LVIF_PARAM) item.param = in->lParam;
        if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
    }
    InvalidateRect(window, nullptr, TRUE);
    // State comes last because it notifies the parent, whose code may move or delete items and so
    // invalidate the item reference used above. The notification also carries the new item data
    // this way.
    if (in->iSubItem == 0 && (in->mask & LVIF_STATE)) return ChangeState(window, in->iItem, in->state, in->stateMask);
    return true;
}

// Returns the index the item really got, which can differ from the one asked for: an index past
// the end is lowered to the end, and a sorting style ignores it. Failure is -1.
int Insert(HWND window, const LVITEMA* in) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d || !in || in->iItem < 0 || in->iSubItem != 0) return -1;
    Item item;
    // Called even without a text, so that entry 0 exists in each item.
    SetText(item, 0, (in->mask & LVIF_TEXT) ? in->pszText : nullptr);
    if (in->mask & LVIF_IMAGE) item.image = in->iImage;
    if (in->mask & LVIF_PARAM) item.param = in->lParam;
    if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
    int at = std::min(in->iItem, static_cast<int>(d->items.size()));
    DWORD sort = StyleOf(window) & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
    if (sort) {
        bool ascending = (sort & LVS_SORTASCENDING) != 0;
        at = 0;
        while (at < static_cast<int>(d->items.size())) {
            int order = strcasecmp(d->items[at].texts[0].c_str(), item.texts[0].c_str());
            // Stops at the first item that belongs after the new one, so equal texts keep their
            // order of insertion: adding "b" to "a", "B", "c" in ascending order gives index 2.
            // Callback texts compare as empty.
            if (ascending ? order > 0 : order < 0) break;
            ++at;
        }
    }
    d->items.insert(d->items.begin() + at, item);
    // The marked item has moved down by one if the new item went in at or before it. A mark of -1
    // is below any position and stays.
    if (d->mark >= at) ++d->mark;
    Changed(window, d);
    NMLISTVIEW nm = Header(d, at);
    Notify(window, LVN_INSERTITEM, &nm.hdr);
    // The item is stored with no state and gets it here, after LVN_INSERTITEM, so the parent sees
    // an ordinary state change for an item it already knows and can refuse it.
    if ((in->mask & LVIF_STATE) && (in->state & in->stateMask)) ChangeState(window, at, in->state, in->stateMask);
    return at;
}

bool Delete(HWND window, int i) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d || i < 0 || i >= static_cast<int>(d->items.size())) return false;
    NMLISTVIEW nm = Header(d, i);
    // Sent while the item is still in the list, so the parent can read it and release what its
    // item data refers to.
    Notify(window, LVN_DELETEITEM, &nm.hdr);
    if (!(d = DataOf<ListViewData>(window)) || i >= static_cast<int>(d->items.size())) return false;
    d->items.erase(d->items.begin() + i);
    if (d->mark == i) d->mark = -1;
    else if (d->mark > i) --d->mark;
    // Keeps the top row on an existing item after the last ones go; for an empty list the inner
    // result is -1 and the outer max makes it 0.
    d->top = std::max(0, std::min(d->top, static_cast<int>(d->items.size()) - 1));
    Changed(window, d);
    return true;
}

// Empties the list after telling the parent, first once for the whole list and then, unless the
// parent declines, once per item while the items are still there.
bool DeleteAll(HWND window) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d) return false;
    NMLISTVIEW nm = Header(d, -1);
    // A nonzero answer to LVN_DELETEALLITEMS means that the parent does not want an LVN_DELETEITEM
    // for each item.
    bool quiet = Notify(window, LVN_DELETEALLITEMS, &nm.hdr) != 0;
    if (!(d = DataOf<ListViewData>(window))) return false;
    for (size_t k = 0; !quiet && k < d->items.size(); ++k) {
        nm = Header(d, static_cast<int>(k));
        Notify(window, LVN_DELETEITEM, &nm.hdr);
        if (!(d = DataOf<ListViewData>(window))) return false;
    }
    d->items.clear();
    d->top = 0;
    d->mark = -1;
    Changed(window, d);
    return true;
}

// Sorts by the caller's comparison of item data (or indices): the comparison sees the items
// where they were until the sort is over.
bool Sort(HWND window, PFNLVCOMPARE compare, LPARAM param, bool byIndex) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d || !compare) return false;
    // The sort rearranges indices, not items. If order ends as 2, 0, 1, the old item 2 becomes the
    // first.
    std::vector<int> order(d->items.size());
    std::iota(order.begin(), order.end(), 0);
    // The item data is copied beforehand, so the comparison gets its keys without reading the list
    // while the caller's code runs.
    std::vector<LPARAM> keys;
    for (const Item& item : d->items) keys.push_back(item.param);
    // Being stable, the sort leaves items that compare equal in their former order, so sorting by
    // one column and then another keeps the first order within ties.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(byIndex ? a : keys[a], byIndex ? b : keys[b], param) < 0;
    });
    // The caller's function may have destroyed the window or changed the number of items; the
    // indices in order would then no longer fit the list.
    if (!(d = DataOf<ListViewData>(window)) || d->items.size() != order.size()) return false;
    std::vector<Item> sorted;
    for (int k : order) sorted.push_back(std::move(d->items[k]));
    d->items = std::move(sorted);
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

// Returns the nearest item after start, or before it with LVNI_ABOVE, that has all the wanted
// state bits; start itself is left out. With no state bits in flags any item matches, so a start
// of -1 gives item 0.
int NextItem(ListViewData* d, int start, UINT flags) {
    int count = static_cast<int>(d->items.size());
    UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
    auto matches = [&](int i) { return (d->items[i].state & want) == want; };
    if (flags & LVNI_ABOVE) {
        for (int i = start - 1; i >= 0; --i)
            if (matches(i)) return i;
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < count; ++i)
        if (matches(i)) return i;
    return -1;
}

// Looks for an item from the one after start, so -1 searches the whole list. When both item data
// and a string are asked for, an item has to match both.
int Find(ListViewData* d, int start, const LVFINDINFOA* info) {
    if (!info) return -1;
    int count = static_cast<int>(d->items.size());
    for (int step = 0; step < count; ++step) {
        int i = start + 1 + step;
        // With LVFI_WRAP the search goes on at the beginning and ends with start itself: for 5
        // items and start 3 the order is 4, 0, 1, 2, 3.
        if (i >= count) {
            if (!(info->flags & LVFI_WRAP)) return -1;
            i -= count;
        }
        const Item& item = d->items[i];
        if ((info->flags & LVFI_PARAM) && item.param != info->lParam) continue;
        if (info->flags & (LVFI_STRING | LVFI_PARTIAL)) {
            if (!info->psz) continue;
            // npos marks a comparison of the whole text. LVFI_PARTIAL compares just the length of
            // the sought string, so "ab" finds "Abel"; both ways ignore case.
            size_t n = (info->flags & LVFI_PARTIAL) ? strlen(info->psz) : std::string::npos;
            const std::string& t = item.texts[0];
            if (n == std::string::npos ? strcasecmp(t.c_str(), info->psz) != 0 : strncasecmp(t.c_str(), info->psz, n) != 0)
                continue;
        }
        return i;
    }
    return -1;
}

// Scrolls by the least amount that shows row i whole. With a page of 5 and top 0, item 7 gives top
// 7 - 5 + 1 = 3, so rows 3 to 7 are shown; an item already in view leaves top alone.
void EnsureVisible(HWND window, ListViewData* d, int i) {
    int page = PerPage(window, d);
    if (i < d->top) d->top = i;
    else if (i >= d->top + page) d->top = i - page + 1;
    d->top = std::max(0, d->top);
    Changed(window, d);
}

// Builds the data of a click notification from the mouse position and the modifier keys. A point
// outside the rows gives iItem -1 and no item data, and the notification is still sent.
NMITEMACTIVATE Activation(HWND window, ListViewData* d, LPARAM lParam) {
    NMITEMACTIVATE nm{};
    nm.ptAction = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    UINT flags;
    nm.iItem = HitTest(window, d, nm.ptAction, &flags, &nm.iSubItem);
    if (nm.iItem >= 0) nm.lParam = d->items[nm.iItem].param;
    // GetKeyState reports a key that is down in the high bit, which makes the returned short
    // negative.
    if (GetKeyState(VK_SHIFT) < 0) nm.uKeyFlags |= 0x0004;    // LVKF_SHIFT
    if (GetKeyState(VK_CONTROL) < 0) nm.uKeyFlags |= 0x0002;  // LVKF_CONTROL
    return nm;
}

LRESULT ColumnMessage(HWND window, ListViewData* d, UINT message, int c, LVCOLUMNA* col) {
    // An insertion fails with -1 because 0 is a valid column index; the other two messages answer
    // FALSE.
    if (!col) return message == LVM_INSERTCOLUMNA ? -1 : FALSE;
    if (message == LVM_GETCOLUMNA) {
        if (c < 0 || c >= static_cast<int>(d->columns.size())) return FALSE;
        const Column& k = d->columns[c];
        if (col->mask & LVCF_FMT) col->fmt = k.fmt;
        if (col->mask & LVCF_WIDTH) col->cx = k.cx;
        if (col->mask & LVCF_TEXT) CopyOut(k.text, col->pszText, col->cchTextMax);
        if (col->mask & LVCF_SUBITEM) col->iSubItem = k.subItem;
        if (col->mask & LVCF_IMAGE) col->iImage = k.image;
        if (col->mask & LVCF_ORDER) col->iOrder = c;
        return TRUE;
    }
    Column made;
    // k points at the new column or at the existing one, so the lines that copy the masked fields
    // serve both insertion and change.
    Column* k = &made;
    if (message == LVM_SETCOLUMNA) {
        if (c < 0 || c >= static_cast<int>(d->columns.size())) return FALSE;
        k = &d->columns[c];
    } else {
        if (c < 0) return -1;
        c = std::min(c, static_cast<int>(d->columns.size()));
        // Unless the caller names a sub-item, a new column shows the one numbered like its
        // position: index 9 with three columns becomes 3, and so does subItem. Existing columns
        // keep their numbers.
        made.subItem = c;
    }
    if (col->mask & LVCF_FMT) k->fmt = c == 0 ? LVCFMT_LEFT : col->fmt;  // the first column is always left-aligned
    if (col->mask & LVCF_WIDTH) k->cx = std::max(0, col->cx);
    if (col->mask & LVCF_TEXT) k->text = TextIn(col->pszText);
    if (col->mask & LVCF_SUBITEM) k->subItem = col->iSubItem;
    if (col->mask & LVCF_IMAGE) k->image = col->iImage;
    if (message == LVM_INSERTCOLUMNA) d->columns.insert(d->columns.begin() + c, made);
    Changed(window, d);
    return message == LVM_INSERTCOLUMNA ? c : TRUE;
}

// Sets a width, or works one out for the two LVSCW_AUTOSIZE values. Measuring goes through
// ItemText, so callback texts are requested from the parent for each item in the list, not just
// for the visible rows.
bool SetColumnWidth(HWND window, ListViewData* d, int c, int cx) {
    if (c < 0 || c >= static_cast<int>(d->columns.size())) return false;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, FontOr(d->font));
        // The 12 covers the inset of 6 on each side with which Paint draws header and sub-item
        // texts, so a text of 50 needs a width of 62.
        int widest = cx == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(dc, d->columns[c].text) + 12 : 0;
        for (size_t i = 0; i < d->items.size(); ++i)
            widest = std::max(widest, TextWidth(dc, ItemText(window, d, static_cast<int>(i), d->columns[c].subItem)) + 12 +
                                          (c == 0 ? IconWidth(d) : 0));
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        if (cx == LVSCW_AUTOSIZE_USEHEADER && c == static_cast<int>(d->columns.size()) - 1) {
            // The last column reaches the right edge.
            RECT client;
            GetClientRect(window, &client);
            int before = 0;
            for (int k = 0; k < c; ++k) before += d->columns[k].cx;
            // With a client width of 400 and 250 taken by the columns before it, the last column
            // gets at least 150; a wider text still wins.
            widest = std::max(widest, static_cast<int>(client.right) - before);
        }
        cx = widest;
    }
    d->columns[c].cx = std::max(0, cx);
    Changed(window, d);
    return true;
}

// Moves the focus and selection for a navigation key and scrolls the new item into view. Other
// keys and an empty list do nothing here.
void Key(HWND window, ListViewData* d, WPARAM key) {
    int count = static_cast<int>(d->items.size());
    if (!count) return;
    // With no focused item this is -1, so both the up and the down arrow lead to item 0.
    int focus = NextItem(d, -1, LVNI_FOCUSED);
    int to = focus;
    switch (key) {
    case VK_UP: to = std::max(0, focus - 1); break;
    case VK_DOWN: to = std::min(count - 1, focus + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_PRIOR: to = std::max(0, focus - PerPage(window, d)); break;
    case VK_NEXT: to = std::min(count - 1, focus + PerPage(window, d)); break;
    case VK_RETURN: {
        NotifySimple(window, NM_RETURN);
        // The parent may close the window on NM_RETURN, so LVN_ITEMACTIVATE is sent only if the
        // data is still there. Its iItem is -1 when no item has the focus.
        if (!(d = DataOf<ListViewData>(window))) return;
        NMITEMACTIVATE nm{};
        nm.iItem = NextItem(d, -1, LVNI_FOCUSED);
        Notify(window, LVN_ITEMACTIVATE, &nm.hdr);
        return;
    }
    default: return;
    }
    if (to < 0) to = 0;
    ChooseOnly(window, to);
    if ((d = DataOf<ListViewData>(window))) EnsureVisible(window, d, to);
}

}  // namespace

// Dispatches the window's messages. Neither d nor count is refreshed by itself, so a case that
// notifies the parent has to fetch d again before using it further.
LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ListViewData* d = DataOf<ListViewData>(window);
    if (!d) return 0;
    int count = static_cast<int>(d->items.size());
    switch (message) {
    // Measure goes first because the scroll page depends on the row height.
    case WM_CREATE: Measure(window, d); UpdateScroll(window, d); return 0;
    case WM_PAINT: Paint(window, d); return 0;
    // Paint fills the whole client area itself, so erasing beforehand would just cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Changed(window, d); return 0;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        Measure(window, d);
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    // Keeps a dialog from using the arrow keys to move between controls, so that they reach Key.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        NotifySimple(window, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        Measure(window, d);
        SetFocus(window);
        // SetFocus sends WM_SETFOCUS, and its handler notifies the parent, so the data is fetched
        // again.
        if (!(d = DataOf<ListViewData>(window))) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A press on a column header is only remembered here; the selection is untouched and the
        // notification waits for the release.
        d->pressedColumn = message == WM_LBUTTONDOWN ? HeaderHit(d, pt) : -1;
        if (d->pressedColumn >= 0) return 0;
        d->clickPending = true;
        UINT flags;
        int sub, hit = HitTest(window, d, pt, &flags, &sub);
        // The check box occupies the first 18 pixels: the inset of 2 plus the 16 reserved for it.
        // A press there toggles the state image and leaves selection and focus alone.
        if (hit >= 0 && (d->exStyle & LVS_EX_CHECKBOXES) && pt.x < 18 && message == WM_LBUTTONDOWN) {
            UINT image = (d->items[hit].state & LVIS_STATEIMAGEMASK) >> 12;
            // Image 2 becomes 1 and anything else becomes 2, so an item whose state image was
            // never set is ticked by the first press.
            ChangeState(window, hit, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        } else if (hit >= 0 && (wParam & MK_CONTROL) && !(StyleOf(window) & LVS_SINGLESEL)) {
            // Flips the selection of this item and gives it the focus; the mask keeps the other
            // bits of the state out of the change.
            ChangeState(window, hit, (d->items[hit].state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        } else if (hit >= 0 || message == WM_LBUTTONDOWN) {
            // A right press on an item that is already selected keeps the whole selection, so a
            // context menu can act on all of it. A left press reduces the selection to that item,
            // or clears it on empty space.
            if (hit < 0 || !(d->items[hit].state & LVIS_SELECTED) || message == WM_LBUTTONDOWN) ChooseOnly(window, hit);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (message == WM_LBUTTONUP && d->pressedColumn >= 0) {
            int column = HeaderHit(d, pt);
            bool same = column == d->pressedColumn;
            // Reset before the parent is notified, so that a nested release does not report the
            // same press again.
            d->pressedColumn = -1;
            if (same && !(StyleOf(window) & LVS_NOSORTHEADER)) {
                NMLISTVIEW nm = Header(d, -1);
                nm.iSubItem = column;
                Notify(window, LVN_COLUMNCLICK, &nm.hdr);
            }
            return 0;
        }
        // A double click arrives as a separate message in place of the second press and does not
        // set the flag, so the release after it sends no further click.
        if (!d->clickPending) return 0;
        d->clickPending = false;
        NMITEMACTIVATE nm = Activation(window, d, lParam);
        Notify(window, message == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, &nm.hdr);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        NMITEMACTIVATE nm = Activation(window, d, lParam);
        Notify(window, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, &nm.hdr);
        // The parent may have closed the window in answer to NM_DBLCLK, hence the check before the
        // activation is sent.
        if (message == WM_LBUTTONDBLCLK && nm.iItem >= 0 && DataOf<ListViewData>(window))
            Notify(window, LVN_ITEMACTIVATE, &nm.hdr);
        return 0;
    }
    case WM_KEYDOWN: {
        NMLVKEYDOWN key{};
        key.wVKey = static_cast<WORD>(wParam);
        Notify(window, LVN_KEYDOWN, &key.hdr);
        // The parent hears of the key first and may destroy the window, so the data is fetched
        // again before the key is acted on.
        if ((d = DataOf<ListViewData>(window))) Key(window, d, wParam);
        // F1 goes on to the default procedure: help about the control, asked of its parent.
        return wParam == VK_F1 ? DefWindowProcA(window, message, wParam, lParam) : 0;
    }
    case WM_VSCROLL: {
        d->top = user32::ScrollTarget(wParam, d->top, PerPage(window, d), count);
        Changed(window, d);
        return 0;
    }
    case LVM_GETITEMCOUNT: return count;
    case LVM_INSERTITEMA: return Insert(window, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMA: return WriteItem(window, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMA: return ReadItem(window, d, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA: {
        auto* in = reinterpret_cast<LVITEMA*>(lParam);
        if (!in) return FALSE;
        // Works on a copy, as the index comes in wParam and the mask has to name the text whatever
        // the caller left in the structure.
        LVITEMA item = *in;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        return WriteItem(window, &item);
    }
    case LVM_GETITEMTEXTA: {
        auto* out = reinterpret_cast<LVITEMA*>(lParam);
        if (!out || static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count) return 0;
        std::string text = ItemText(window, d, static_cast<int>(wParam), out->iSubItem);
        CopyOut(text, out->pszText, out->cchTextMax);
        // The length of what was copied, not of the full text: a text of 10 characters read into a
        // buffer of 5 gives 4.
        return out->pszText && out->cchTextMax > 0 ? static_cast<LRESULT>(strlen(out->pszText)) : 0;
    }
    case LVM_SETITEMSTATE: {
        auto* in = reinterpret_cast<const LVITEMA*>(lParam);
        // A wParam of -1 reaches ChangeState as the request to change all items.
        return in && ChangeState(window, static_cast<int>(wParam), in->state, in->stateMask);
    }
    case LVM_GETITEMSTATE:
        return static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < count
                   ? d->items[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETNEXTITEM: return NextItem(d, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(d->items.begin(), d->items.end(), [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_DELETEITEM: return Delete(window, static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAll(window);
    case LVM_FINDITEMA: return Find(d, static_cast<int>(wParam), reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_SORTITEMS: return Sort(window, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), false);
    case LVM_SORTITEMSEX: return Sort(window, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), true);
    case LVM_INSERTCOLUMNA:
    case LVM_SETCOLUMNA:
    case LVM_GETCOLUMNA: return ColumnMessage(window, d, message, static_cast<int>(wParam), reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN:
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= static_cast<int>(d->columns.size())) return FALSE;
        // The other columns keep their sub-item numbers, so the item texts need not move: removing
        // the middle one of columns showing 0, 1 and 2 leaves 0 and 2.
        d->columns.erase(d->columns.begin() + static_cast<int>(wParam));
        Changed(window, d);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < static_cast<int>(d->columns.size())
                   ? d->columns[wParam].cx : 0;
    // The cast to short restores the sign, so that 0xFFFF arrives as -1 and the negative autosize
    // values are recognised.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(window, d, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count) return FALSE;
        Measure(window, d);
        // The caller passes the wanted part in left of the same rectangle that receives the
        // result, so it has to be read before anything is written.
        int code = r->left;
        RECT row = RowRect(window, d, static_cast<int>(wParam));
        RECT first = d->columns.empty() ? row : CellRect(d, row, 0);
        switch (code) {
        case LVIR_ICON: *r = RECT{first.left, row.top, first.left + IconWidth(d), row.bottom}; break;
        case LVIR_LABEL: *r = RECT{first.left + IconWidth(d), row.top, first.right, row.bottom}; break;
        case LVIR_SELECTBOUNDS: *r = (d->exStyle & LVS_EX_FULLROWSELECT) ? row : first; break;
        default: *r = row; break;
        }
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        // Refreshes the heights, because the message can come after a font or style change and
        // before the next paint.
        Measure(window, d);
        int sub = 0;
        info->iItem = HitTest(window, d, info->pt, &info->flags, &sub);
        if (message == LVM_SUBITEMHITTEST) info->iSubItem = sub;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count) return FALSE;
        EnsureVisible(window, d, static_cast<int>(wParam));
        return TRUE;
    case LVM_GETTOPINDEX: return d->top;
    case LVM_GETCOUNTPERPAGE: Measure(window, d); return PerPage(window, d);
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: InvalidateRect(window, nullptr, TRUE); return TRUE;
    case LVM_GETSTRINGWIDTHA: {
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, FontOr(d->font));
        int w = TextWidth(dc, TextIn(reinterpret_cast<LPCSTR>(lParam)));
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        return w;
    }
    case LVM_GETBKCOLOR: return d->background;
    case LVM_SETBKCOLOR: d->background = static_cast<COLORREF>(lParam); InvalidateRect(window, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return d->text;
    case LVM_SETTEXTCOLOR: d->text = static_cast<COLORREF>(lParam); InvalidateRect(window, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return d->textBackground;
    case LVM_SETTEXTBKCOLOR: d->textBackground = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return d->exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A mask of 0 stands for all bits. With old 0x21, a mask of 0x20 and a value of 0, just
        // that bit goes and 0x01 remains.
        DWORD old = d->exStyle, mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        d->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateRect(window, nullptr, TRUE);
        return old;
    }
    case LVM_GETIMAGELIST: return wParam < 3 ? reinterpret_cast<LRESULT>(d->images[wParam]) : 0;
    case LVM_SETIMAGELIST: {
        if (wParam >= 3) return 0;
        HIMAGELIST old = d->images[wParam];
        // The previous list is handed back without being destroyed, so from here on it is the
        // caller's to release. Measure follows because the new icons may change the row height.
        d->images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        Measure(window, d);
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETHEADER: return 0;  // the header is drawn by the list view itself
    case LVM_GETSELECTIONMARK: return d->mark;
    case LVM_SETSELECTIONMARK: {
        int old = d->mark;
        d->mark = static_cast<int>(lParam);
        return old;
    }
    case WM_NCDESTROY: {
        // The image lists belong to the list view unless it shares them.
        if (!(StyleOf(window) & LVS_SHAREIMAGELISTS))
            for (HIMAGELIST& list : d->images)
                if (list) ImageList_Destroy(list), list = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace comctl32
}  // namespace winport
