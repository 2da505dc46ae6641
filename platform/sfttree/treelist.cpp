// The tree-list control "SftTreeControl32": a header row of column titles (buttons when the
// column is clickable) over rows of cells, each with a text, a picture, colours and a data value;
// one current cell, whose row is the selected one; a vertical scroll bar, the wheel, the keyboard
// and the mouse. What the user does reaches the parent as WM_COMMAND with a TREELIST_NOTIFY_ code.
#include <sfttree.h>
#include <windows.h>

#include "user32/user32_internal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace winport {
namespace sfttree {
namespace {

// Implements a window class for a scrolling grid and the TreeList_ functions that drive it from
// outside. Window messages and API calls both reach one TreeData per window through Of, change it,
// then invalidate, and Paint redraws the whole client area from that data. The geometry helpers
// (title height, row height, column left and width) serve painting, hit testing and scrolling
// alike, so a change there moves all three together. They rest on textHeight, which Measure must
// refresh after a font change. Notify sends to the parent synchronously, so code that goes on
// afterwards has to fetch the data again.
const int kWheelDelta = 120;  // one notch of the wheel

struct Cell {
    std::string text;
    TREELIST_CELL_ATTR attr{};
};

struct Row {
    // May be shorter than the column list: a new row holds column 0 alone, and CellAt adds the
    // others when they are first asked for.
    std::vector<Cell> cells;
    LPARAM data = 0;
    int level = 0;
    // Kept apart from the current row: a Ctrl click or TreeList_DeselectRow can leave the current
    // row unselected, and selection style 2 lets several rows carry the mark.
    bool selected = false;
};

struct Column {
    std::string title;
    int width = 50;
    int format = TREELIST_FORMAT_LEFT;
    int style = 0;
};

// All state of one control, owned by its user32 window and reached through Of. Row and column
// indices are zero-based, and -1 stands for none.
struct TreeData : user32::ControlData {
    std::vector<Column> columns;
    std::vector<Row> rows;
    TREELIST_CELL_ATTR every{};  // what every cell gets (row and column -1)
    TREELIST_COLORS colors{};
    // Null means the stock GUI font. The handle stays the caller's; nothing here deletes it.
    HFONT font = nullptr;
    // The column that TreeList_GetCellText and TreeList_SetCellText work on, since neither takes a
    // column of its own.
    int textColumn = 0;
    int currentRow = -1, currentColumn = 0;
    // First row drawn under the titles. UpdateScroll keeps it between 0 and the row count less one
    // page.
    int top = 0;
    // The cell found by the last press in the rows' area, meaningful only while mouseHit is set.
    // It is kept so that the parent can ask for it from inside a notification.
    int mouseRow = -1, mouseColumn = -1;
    bool mouseHit = false;
    // pressedColumn is the title held down now, clickedColumn the last one whose click was
    // completed.
    int clickedColumn = -1, pressedColumn = -1;
    int editMode = 0;
    // A positive rowHeightSetting is a height in pixels; zero or a negative one is space added to
    // the text height, as RowHeight works out.
    int selectionStyle = 1, gridLines = 2, treeLines = 0, rowHeightSetting = -3, titleLines = 1, margin = 2;
    int maxLevel = 64, textLimit = 0, frameStyle = 2, frameColour = -1, minColumnWidth = 0, scrollMode = 1;
    bool showTitles = true, fullRow = true, showAlways = false, buttons = false, cellSelection = true, lastFills = false;
    std::string tabText = "    ";
    int textHeight = 13;  // measured from the font
};

// Gives each entry the window colour first, so that those not named below still hold a usable
// value, then sets the known ones. System colours are stored as references, not as RGB values, and
// Colour looks them up at each use.
void DefaultColors(TREELIST_COLORS* c) {
    for (COLORREF& e : c->entry) e = TREELIST_SYSCOLOR(COLOR_WINDOW);
    // The TREELIST_COLOR_ numbers count from 1 and the array from 0, hence the subtraction here
    // and in Colour.
    auto set = [c](int entry, int sys) { c->entry[entry - 1] = TREELIST_SYSCOLOR(sys); };
    set(TREELIST_COLOR_WINDOW, COLOR_WINDOW);
    set(TREELIST_COLOR_TEXT, COLOR_WINDOWTEXT);
    set(TREELIST_COLOR_SELECTED, COLOR_HIGHLIGHT);
    set(TREELIST_COLOR_SELECTED_TEXT, COLOR_HIGHLIGHTTEXT);
    set(TREELIST_COLOR_SELECTED_NOFOCUS, COLOR_BTNFACE);
    set(TREELIST_COLOR_SELECTED_NOFOCUS_TEXT, COLOR_BTNTEXT);
    set(TREELIST_COLOR_TITLE, COLOR_BTNFACE);
    set(TREELIST_COLOR_TITLE_TEXT, COLOR_BTNTEXT);
    set(TREELIST_COLOR_HLINES, COLOR_BTNFACE);
    set(TREELIST_COLOR_VLINES, COLOR_BTNFACE);
    // The current cell stands out of its highlighted row in the window's colours.
    set(TREELIST_COLOR_CURRENT, COLOR_WINDOW);
    set(TREELIST_COLOR_CURRENT_TEXT, COLOR_WINDOWTEXT);
    set(TREELIST_COLOR_CURRENT_NOFOCUS, COLOR_WINDOW);
    set(TREELIST_COLOR_CURRENT_NOFOCUS_TEXT, COLOR_WINDOWTEXT);
}

// The control's data; null for a window that is not one of ours.
TreeData* Of(HWND window) {
    user32::Window* w = user32::Find(window);
    // Window class names do not depend on case, so the comparison must not either.
    if (!w || !w->cls || strcasecmp(w->cls->name.c_str(), TREELIST_CLASS) != 0) return nullptr;
    // The data is made on the first request, whether that is a message or an API call, so messages
    // arriving before WM_CREATE already find it with its defaults.
    if (!w->control) {
        auto made = std::make_unique<TreeData>();
        DefaultColors(&made->colors);
        made->every.version = TREELIST_CELL_ATTR_VERSION;
        w->control = std::move(made);
    }
    return static_cast<TreeData*>(w->control.get());
}

COLORREF Colour(const TreeData* d, int entry) {
    COLORREF c = d->colors.entry[entry - 1];
    // The top bit marks a system colour whose index is in the low byte; without it the value is a
    // plain COLORREF.
    return (c & 0x80000000u) ? GetSysColor(static_cast<int>(c & 0xFF)) : c;
}

bool ValidRow(const TreeData* d, int row) { return row >= 0 && row < static_cast<int>(d->rows.size()); }

// The cell of a row, made (with the attributes of every cell) when the row has none there yet.
Cell* CellAt(TreeData* d, int row, int column) {
    // With no columns defined the grid still has one, so column 0 is accepted then. Columns beyond
    // the count give null even if the row still holds cells for them from an earlier, wider
    // layout.
    if (!ValidRow(d, row) || column < 0 || column >= std::max<int>(1, static_cast<int>(d->columns.size()))) return nullptr;
    std::vector<Cell>& cells = d->rows[row].cells;
    // Fills the gap up to the column asked for: asking for column 3 of a row with one cell adds
    // cells 1, 2 and 3. Growing the vector can move its cells, so a Cell pointer from an earlier
    // call must not be kept across this one.
    while (static_cast<int>(cells.size()) <= column) {
        Cell c;
        c.attr = d->every;
        cells.push_back(c);
    }
    return &cells[column];
}

// Copies the text, with null as empty, and cuts it to the limit. The limit counts a terminating
// zero, so 10 keeps at most 9 characters; 0 means no limit.
std::string Limited(const TreeData* d, const char* text) {
    std::string s = text ? text : "";
    if (d->textLimit > 0 && static_cast<int>(s.size()) > d->textLimit - 1) s.resize(d->textLimit - 1);
    return s;
}

// Takes the text height from the font in use. The old font goes back into the DC before its
// release, and the height is at least 1, so that row heights worked out from it stay positive.
void Measure(HWND window, TreeData* d) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, d->font ? d->font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    d->textHeight = std::max<int>(1, tm.tmHeight);
}

int RowHeight(const TreeData* d) {
    // With the defaults, a 13-pixel text and a setting of -3 give 13 + 3 + 1 = 17 pixels; the
    // extra one leaves room for the grid line at the row's bottom.
    return d->rowHeightSetting > 0 ? d->rowHeightSetting : d->textHeight - d->rowHeightSetting + 1;
}
// One 13-pixel title line gives 13 + 6 = 19. Hidden titles give 0, which lets the rows start at
// the top without a special case elsewhere.
int TitleHeight(const TreeData* d) { return d->showTitles ? d->textHeight * std::max(1, d->titleLines) + 6 : 0; }

// Counts whole rows only: a client height of 200 with 19 for titles and rows of 17 gives 181 / 17
// = 10. It is at least 1, so that paging still moves in a very small window.
int PerPage(HWND window, const TreeData* d) {
    RECT c;
    GetClientRect(window, &c);
    return std::max(1, static_cast<int>(c.bottom - TitleHeight(d)) / RowHeight(d));
}

// Left edge and width of a column as drawn.
int ColumnWidth(HWND window, const TreeData* d, int column) {
    int w = std::max(d->minColumnWidth, d->columns[column].width);
    // The last column takes what is left of the client area but does not shrink below its own
    // width. With 300 pixels and columns of 100 and 50, it becomes 200 wide.
    if (d->lastFills && column == static_cast<int>(d->columns.size()) - 1) {
        RECT c;
        GetClientRect(window, &c);
        int left = 0;
        // Adds up the widths directly because only the last column is stretched, so those before
        // it are simply their own width or the minimum.
        for (int k = 0; k < column; ++k) left += std::max(d->minColumnWidth, d->columns[k].width);
        w = std::max<int>(w, c.right - left);
    }
    return w;
}
// Passing the column count gives the right edge of the last column, which Paint uses to end the
// grid lines.
int ColumnLeft(HWND window, const TreeData* d, int column) {
    int x = 0;
    for (int k = 0; k < column; ++k) x += ColumnWidth(window, d, k);
    return x;
}
int ColumnCount(const TreeData* d) { return std::max<int>(1, static_cast<int>(d->columns.size())); }

// Client coordinates, not clipped: a row above the top one gets a position above the first visible
// row. With top 10, titles of 19 and rows of 17, row 12 starts at 19 + 2 * 17 = 53.
RECT CellRect(HWND window, const TreeData* d, int row, int column) {
    int y = TitleHeight(d) + (row - d->top) * RowHeight(d);
    int x = d->columns.empty() ? 0 : ColumnLeft(window, d, column);
    int w;
    if (d->columns.empty()) {
        RECT c;
        GetClientRect(window, &c);
        w = c.right;
    } else {
        w = ColumnWidth(window, d, column);
    }
    return RECT{x, y, x + w, y + RowHeight(d)};
}

void UpdateScroll(HWND window, TreeData* d) {
    int count = static_cast<int>(d->rows.size()), page = PerPage(window, d);
    // Pulls the top row back when rows have gone or the page has grown. The outer max comes last
    // because the count less the page is negative when all rows fit.
    d->top = std::max(0, std::min(d->top, count - page));
    // Mode 1 shows the bar only when the rows do not fit, mode 2 shows it regardless and disables
    // it when there is nothing to scroll, and other modes hide it.
    bool show = d->scrollMode == 2 || (d->scrollMode == 1 && count > page);
    ShowScrollBar(window, SB_VERT, show);
    if (!show) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (d->scrollMode == 2 ? SIF_DISABLENOSCROLL : 0);
    // The range includes its end, so the highest position is nMax - nPage + 1: for 100 rows and a
    // page of 10 that is 90, the same limit that top has.
    si.nMax = std::max(0, count - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = d->top;
    SetScrollInfo(window, SB_VERT, &si, TRUE);
}

// For changes to the number of rows or to how many fit; where only the look changes, invalidating
// is enough.
void Changed(HWND window, TreeData* d) {
    UpdateScroll(window, d);
    InvalidateRect(window, nullptr, TRUE);
}

void Notify(HWND window, int code) {
    HWND parent = GetParent(window);
    if (!parent) return;
    // The control's id goes in the low word and the code in the high word, as for standard
    // controls. The parent handles it before this returns and may change or destroy the control
    // meanwhile.
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

// Scrolls as little as needed: with top 0 and a page of 10, row 12 gives top 3, so that it becomes
// the last whole row. It repaints even when nothing scrolls, and MoveTo relies on that to show the
// new current cell.
void EnsureVisible(HWND window, TreeData* d, int row) {
    if (!ValidRow(d, row)) return;
    int page = PerPage(window, d);
    if (row < d->top) d->top = row;
    else if (row >= d->top + page) d->top = row - page + 1;
    Changed(window, d);
}

// Clears the mark on the other rows in the same pass. With selection style 0, or a row that
// matches none, everything ends up unselected.
void SelectOnly(TreeData* d, int row) {
    for (size_t k = 0; k < d->rows.size(); ++k) d->rows[k].selected = static_cast<int>(k) == row && d->selectionStyle > 0;
}

// Moves the current cell (selecting its row alone); tells the parent when the row changed.
void MoveTo(HWND window, TreeData* d, int row, int column, bool notify) {
    if (!ValidRow(d, row)) return;
    // Stepping past either edge stops at the first or last column, so Key can add or subtract one
    // without checking.
    column = std::max(0, std::min(column, ColumnCount(d) - 1));
    bool otherRow = row != d->currentRow;
    d->currentRow = row;
    d->currentColumn = column;
    SelectOnly(d, row);
    EnsureVisible(window, d, row);
    // Comes last, when the new cell, selection and scroll position are already in place for a
    // parent that asks for them. Moving within the row sends nothing.
    if (otherRow && notify) Notify(window, TREELIST_NOTIFY_ROW_CHANGED);
}

// The cell under a point of the rows' area; false when there is none.
bool HitCell(HWND window, const TreeData* d, POINT pt, int* row, int* column) {
    // Without this, a point a little above the first row would divide to 0 and count as the top
    // row.
    if (pt.y < TitleHeight(d)) return false;
    int r = d->top + (pt.y - TitleHeight(d)) / RowHeight(d);
    if (!ValidRow(d, r)) return false;
    for (int c = 0; c < ColumnCount(d); ++c) {
        RECT cell = CellRect(window, d, r, c);
        if (pt.x >= cell.left && pt.x < cell.right) {
            *row = r;
            *column = c;
            return true;
        }
    }
    return false;
}

// Only real columns count; the filler drawn to the right of the last title gives -1, and so does a
// point outside the title row.
int HitTitle(HWND window, const TreeData* d, POINT pt) {
    if (pt.y < 0 || pt.y >= TitleHeight(d)) return -1;
    for (int c = 0; c < static_cast<int>(d->columns.size()); ++c) {
        int left = ColumnLeft(window, d, c);
        if (pt.x >= left && pt.x < left + ColumnWidth(window, d, c)) return c;
    }
    return -1;
}

SIZE PictureSize(HBITMAP picture) {
    BITMAP bm{};
    if (!picture || !GetObjectA(picture, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Where a cell's picture goes; empty when it has none.
RECT PictureRect(HWND window, const TreeData* d, const Cell& cell, int row, int column) {
    // Only a left-aligned picture follows the tree indent of 16 pixels a level, and only in column
    // 0. At level 1, with a margin of 2 and the cell at 0, a 16-pixel picture covers 18 to 34.
    RECT r = CellRect(window, d, row, column);
    SIZE s = PictureSize(cell.attr.picture);
    if (!s.cx) return RECT{0, 0, 0, 0};
    int indent = column == 0 ? d->rows[row].level * 16 : 0;
    int x;
    switch (cell.attr.pictureAlign & 0xFFFF) {
    case TREELIST_PICTURE_CENTER: x = (r.left + r.right - s.cx) / 2; break;
    case TREELIST_PICTURE_RIGHT: x = r.right - s.cx - 2; break;
    default: x = r.left + d->margin + indent; break;
    }
    int y = r.top + (r.bottom - r.top - s.cy) / 2;
    return RECT{x, y, x + s.cx, y + s.cy};
}

// Tabs are replaced while drawing and the stored text keeps them, so a new tab text also applies
// to cells already filled.
std::string Shown(const TreeData* d, const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\t') out += d->tabText;
        else out += ch;
    }
    return out;
}

UINT Align(int format) {
    switch (format) {
    case TREELIST_FORMAT_RIGHT: return DT_RIGHT;
    case TREELIST_FORMAT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// LineTo leaves out its end point, so the far edge is passed as it is: from 0 to 150 paints pixels
// 0 to 149.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void PaintTitles(HWND window, HDC dc, const TreeData* d, const RECT& client) {
    int h = TitleHeight(d), x = 0;
    SetTextColor(dc, Colour(d, TREELIST_COLOR_TITLE_TEXT));
    // Goes one step past the last column to draw an empty title from there to the right edge of
    // the client area.
    for (int c = 0; c <= static_cast<int>(d->columns.size()); ++c) {
        bool column = c < static_cast<int>(d->columns.size());
        RECT r{x, 0, column ? x + ColumnWidth(window, d, c) : std::max<int>(client.right, x), h};
        // Moved on before the width check, so that a column of no width is skipped without
        // shifting those after it.
        x = r.right;
        if (r.right <= r.left) continue;
        Fill(dc, r, Colour(d, TREELIST_COLOR_TITLE));
        bool pressed = column && c == d->pressedColumn;
        DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | (pressed ? BF_FLAT : BF_SOFT));
        if (!column) continue;
        RECT t = r;
        InflateRect(&t, -(d->margin + 2), 0);
        if (pressed) OffsetRect(&t, 1, 1);
        DrawTextA(dc, d->columns[c].title.c_str(), -1, &t,
                  Align(d->columns[c].format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

// Works out the colours, fills the cell, then draws picture and text over it. The data is not
// const because CellAt may have to add the cell first.
void PaintCell(HWND window, HDC dc, TreeData* d, int row, int column, bool focused) {
    Cell* cell = CellAt(d, row, column);
    if (!cell) return;
    RECT r = CellRect(window, d, row, column);
    bool selected = d->rows[row].selected && (focused || d->showAlways) && (d->fullRow || column == 0);
    bool current = row == d->currentRow && column == d->currentColumn && d->cellSelection;
    // Zero in a cell's colour means none set, and the control's colour table is used.
    COLORREF back = cell->attr.background ? cell->attr.background : Colour(d, TREELIST_COLOR_WINDOW);
    COLORREF fore = cell->attr.text ? cell->attr.text : Colour(d, TREELIST_COLOR_TEXT);
    // The current cell's colours win over the selection's, so it stands out within its own
    // selected row. Without the focus both fall back to the cell's plain colours unless showAlways
    // is set.
    if (current && (focused || d->showAlways)) {
        back = Colour(d, focused ? TREELIST_COLOR_CURRENT : TREELIST_COLOR_CURRENT_NOFOCUS);
        fore = Colour(d, focused ? TREELIST_COLOR_CURRENT_TEXT : TREELIST_COLOR_CURRENT_NOFOCUS_TEXT);
    } else if (selected) {
        back = Colour(d, focused ? TREELIST_COLOR_SELECTED : TREELIST_COLOR_SELECTED_NOFOCUS);
        fore = Colour(d, focused ? TREELIST_COLOR_SELECTED_TEXT : TREELIST_COLOR_SELECTED_NOFOCUS_TEXT);
    }
    Fill(dc, r, back);
    if (current && d->editMode == 2) return;  // the editor covers it
    RECT text = r;
    InflateRect(&text, -d->margin, 0);
    if (column == 0) text.left += d->rows[row].level * 16;
    RECT pic = PictureRect(window, d, *cell, row, column);
    if (pic.right > pic.left) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, cell->attr.picture);
        BitBlt(dc, pic.left, pic.top, pic.right - pic.left, pic.bottom - pic.top, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        int align = cell->attr.pictureAlign & 0xFFFF;
        // The text gives way to a picture at either side, but runs across a centred one. A left
        // picture ending at 34 puts the text at 37.
        if (align == TREELIST_PICTURE_RIGHT) text.right = pic.left - 2;
        else if (align == TREELIST_PICTURE_LEFT) text.left = pic.right + 3;
    }
    SetTextColor(dc, fore);
    int format = column < static_cast<int>(d->columns.size()) ? d->columns[column].format : TREELIST_FORMAT_LEFT;
    int style = column < static_cast<int>(d->columns.size()) ? d->columns[column].style : 0;
    DrawTextA(dc, Shown(d, cell->text).c_str(), -1, &text,
              Align(format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | ((style & TREELIST_COLSTYLE_ELLIPSIS) ? DT_END_ELLIPSIS : 0));
}

void Paint(HWND window, TreeData* d) {
    // First of all, because the title height, row height and page used below depend on the text
    // height.
    Measure(window, d);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    Fill(dc, client, Colour(d, TREELIST_COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, d->font ? d->font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    bool focused = GetFocus() == window;
    if (d->showTitles) PaintTitles(window, dc, d, client);
    // Limits the drawing that follows to the area below the titles. SelectClipRgn works with a
    // copy, so the region still has to be deleted at the end.
    HRGN rowsArea = CreateRectRgn(0, TitleHeight(d), client.right, client.bottom);
    SelectClipRgn(dc, rowsArea);
    // One row more than a page, for the row cut off at the bottom edge.
    int last = std::min(static_cast<int>(d->rows.size()), d->top + PerPage(window, d) + 1);
    for (int i = d->top; i < last; ++i)
        for (int c = 0; c < ColumnCount(d); ++c) PaintCell(window, dc, d, i, c, focused);
    int bottom = TitleHeight(d) + (last - d->top) * RowHeight(d);
    int right = d->columns.empty() ? client.right : ColumnLeft(window, d, ColumnCount(d));
    if (d->gridLines > 0) {
        HPEN h = CreatePen(PS_SOLID, 1, Colour(d, TREELIST_COLOR_HLINES));
        HGDIOBJ old = SelectObject(dc, h);
        for (int i = d->top; i < last; ++i) {
            // The last pixel line inside the row, so the lines take no height of their own: the
            // first row from 19 to 36 has its line at 35.
            int y = TitleHeight(d) + (i - d->top + 1) * RowHeight(d) - 1;
            Line(dc, 0, y, right, y);
        }
        SelectObject(dc, old);
        DeleteObject(h);
    }
    if (d->gridLines > 1 && !d->columns.empty()) {
        HPEN v = CreatePen(PS_SOLID, 1, Colour(d, TREELIST_COLOR_VLINES));
        HGDIOBJ old = SelectObject(dc, v);
        for (int c = 1; c <= ColumnCount(d); ++c) {
            int x = ColumnLeft(window, d, c) - 1;
            Line(dc, x, TitleHeight(d), x, bottom);
        }
        SelectObject(dc, old);
        DeleteObject(v);
    }
    if (focused && d->frameStyle && ValidRow(d, d->currentRow) && d->editMode != 2) {
        // The frame goes round the current cell, or across the whole row when cells are not
        // selected one by one.
        RECT f = d->cellSelection ? CellRect(window, d, d->currentRow, d->currentColumn)
                                  : RECT{0, CellRect(window, d, d->currentRow, 0).top, right,
                                         CellRect(window, d, d->currentRow, 0).bottom};
        if (d->frameStyle == 2) {
            DrawFocusRect(dc, &f);
        } else {
            // A negative frame colour stands for the control's text colour.
            HBRUSH b = CreateSolidBrush(d->frameColour < 0 ? Colour(d, TREELIST_COLOR_TEXT) : static_cast<COLORREF>(d->frameColour));
            FrameRect(dc, &f, b);
            DeleteObject(b);
        }
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(rowsArea);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// Keys that only notify are handled before the row count is looked at, so they reach the parent
// from an empty list too. The rest work out a target cell, and MoveTo does the moving.
void Key(HWND window, TreeData* d, WPARAM key, bool alt) {
    if (alt) {
        if (key == VK_DOWN) Notify(window, TREELIST_NOTIFY_DROPDOWN_KEY);
        return;
    }
    switch (key) {
    case VK_SPACE: Notify(window, TREELIST_NOTIFY_TOGGLE_KEY); return;
    case VK_RETURN:
    case VK_F2: Notify(window, TREELIST_NOTIFY_ACTIVATE); return;
    case VK_F4: Notify(window, TREELIST_NOTIFY_DROPDOWN_KEY); return;
    default: break;
    }
    int count = static_cast<int>(d->rows.size());
    if (!count) return;
    int row = std::max(0, d->currentRow), column = d->currentColumn, page = PerPage(window, d);
    switch (key) {
    // With no current row yet, up and down both land on row 0 instead of stepping from it.
    case VK_UP: row = d->currentRow < 0 ? 0 : row - 1; break;
    case VK_DOWN: row = d->currentRow < 0 ? 0 : row + 1; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_LEFT: if (d->cellSelection) --column; break;
    case VK_RIGHT: if (d->cellSelection) ++column; break;
    default: return;
    }
    MoveTo(window, d, std::max(0, std::min(row, count - 1)), column, true);
}

void Scroll(HWND window, TreeData* d, int to) {
    // Stops at the last full page: with 100 rows and a page of 10, a request for 95 gives 90.
    // Requests below 0, or lists that fit in one page, give 0.
    d->top = std::max(0, std::min(to, static_cast<int>(d->rows.size()) - PerPage(window, d)));
    Changed(window, d);
}

void ButtonDown(HWND window, TreeData* d, LPARAM lParam, WPARAM keys) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int title = HitTitle(window, d, pt);
    if (title >= 0) {
        if (d->columns[title].style & TREELIST_COLSTYLE_CLICKABLE) {
            d->pressedColumn = title;
            // With the mouse captured, the release arrives here even outside the window, and the
            // title does not stay pressed.
            SetCapture(window);
            InvalidateRect(window, nullptr, TRUE);
        }
        return;
    }
    int row = -1, column = -1;
    d->mouseHit = HitCell(window, d, pt, &row, &column);
    d->mouseRow = row;
    d->mouseColumn = column;
    if (!d->mouseHit) return;
    // A Ctrl click moves the current cell but leaves the selection marks alone; the parent learns
    // of it and can change them through the API.
    if ((keys & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0) {
        d->currentRow = row;
        d->currentColumn = column;
        InvalidateRect(window, nullptr, TRUE);
        Notify(window, TREELIST_NOTIFY_TOGGLE_CLICK);
        return;
    }
    MoveTo(window, d, row, column, true);
    // MoveTo may have notified the parent, which can destroy the control or delete rows, so both
    // are looked up again before the cell is used.
    if (!(d = Of(window)) || !ValidRow(d, row)) return;
    Cell* cell = CellAt(d, row, column);
    RECT pic = cell ? PictureRect(window, d, *cell, row, column) : RECT{0, 0, 0, 0};
    if (PtInRect(&pic, pt)) Notify(window, TREELIST_NOTIFY_PICTURE_CLICK);
}

}  // namespace

LRESULT CALLBACK TreeListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TreeData* d = Of(window);
    if (!d) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: Measure(window, d); UpdateScroll(window, d); return 0;
    case WM_PAINT: Paint(window, d); return 0;
    // Paint fills the whole client area itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        Changed(window, d);
        Notify(window, TREELIST_NOTIFY_RESIZED);
        return 0;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        Measure(window, d);
        UpdateScroll(window, d);
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        // Claims Enter for the control; otherwise the dialog manager would use it for the default
        // button.
        if (msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN)) code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != window) SetFocus(window);
        // SetFocus sends messages to other windows, whose handlers may destroy this one.
        if (!(d = Of(window))) return 0;
        Measure(window, d);
        ButtonDown(window, d, lParam, wParam);
        // A double click on a cell is reported, then activates the cell as Enter does.
        if (message == WM_LBUTTONDBLCLK && (d = Of(window)) && d->mouseHit) {
            Notify(window, TREELIST_NOTIFY_CELL_DBLCLK);
            if ((d = Of(window)) && d->mouseHit) Notify(window, TREELIST_NOTIFY_ACTIVATE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        if (d->pressedColumn < 0) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int pressed = d->pressedColumn;
        // Cleared before the release and the notification, so that a message handled meanwhile
        // does not find the title still pressed.
        d->pressedColumn = -1;
        ReleaseCapture();
        InvalidateRect(window, nullptr, TRUE);
        // Counts as a click only when the button comes up over the title it went down on; dragging
        // off cancels it.
        if (HitTitle(window, d, pt) == pressed) {
            d->clickedColumn = pressed;
            Notify(window, TREELIST_NOTIFY_TITLE_CLICK);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // F1 is the default procedure's: help about the grid, asked of its parent (WM_HELP).
        if ((message == WM_SYSKEYDOWN && wParam != VK_DOWN) || wParam == VK_F1)
            return DefWindowProcA(window, message, wParam, lParam);
        // Alt and Down normally arrive as a system key; the key state also covers Alt held during
        // an ordinary key message.
        Key(window, d, wParam, message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0);
        return 0;
    case WM_MOUSEWHEEL: {
        int notches = GET_WHEEL_DELTA_WPARAM(wParam) / kWheelDelta;
        // Three rows a notch, and turning away from the user scrolls up: a delta of -240 is -2
        // notches, so top grows by 6.
        Scroll(window, d, d->top - 3 * notches);
        return 0;
    }
    case WM_VSCROLL:
        Scroll(window, d, user32::ScrollTarget(wParam, d->top, PerPage(window, d), static_cast<int>(d->rows.size())));
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace sfttree
}  // namespace winport

// ---- the functions the tree grid calls ---------------------------------------------------------
using winport::sfttree::TreeData;
namespace tl = winport::sfttree;

void TreeList_Init(void) {
    static bool done = false;
    if (done) return;
    // Remembers success only, so a failed registration is tried again on the next call.
    done = winport::user32::RegisterSystemClass(TREELIST_CLASS, tl::TreeListProc, CS_DBLCLKS, 0,
                                                LoadCursorA(nullptr, IDC_ARROW), 0) != 0;
}

int TreeList_AddRow(HWND tree, const char* text) {
    TreeData* d = tl::Of(tree);
    if (!d) return -1;
    d->rows.emplace_back();
    int row = static_cast<int>(d->rows.size()) - 1;
    // Cannot be null: the row was just added, and column 0 exists even without columns.
    tl::CellAt(d, row, 0)->text = tl::Limited(d, text);
    tl::Changed(tree, d);
    return row;
}

void TreeList_DeleteAllRows(HWND tree) {
    TreeData* d = tl::Of(tree);
    if (!d) return;
    d->rows.clear();
    // The selection marks went with the rows, but these refer to rows by index and must be reset
    // here.
    d->currentRow = -1;
    d->mouseHit = false;
    InvalidateRect(tree, nullptr, TRUE);
    ShowScrollBar(tree, SB_VERT, d->scrollMode == 2);
}

int TreeList_GetRowCount(HWND tree) {
    TreeData* d = tl::Of(tree);
    return d ? static_cast<int>(d->rows.size()) : 0;
}

void TreeList_SetRowData(HWND tree, int row, LPARAM value) {
    TreeData* d = tl::Of(tree);
    if (d && tl::ValidRow(d, row)) d->rows[row].data = value;
}

void TreeList_SetRowLevel(HWND tree, int row, LPARAM level) {
    TreeData* d = tl::Of(tree);
    if (!d || !tl::ValidRow(d, row)) return;
    // Kept between 0 and maxLevel when stored; lowering the maximum later does not touch levels
    // already set.
    d->rows[row].level = static_cast<int>(std::max<LPARAM>(0, std::min<LPARAM>(level, d->maxLevel)));
    InvalidateRect(tree, nullptr, TRUE);
}

void TreeList_SetTextColumn(HWND tree, int column) {
    // Not checked here. A column that does not exist makes the text functions find no cell, so
    // reading gives an empty string and writing does nothing.
    if (TreeData* d = tl::Of(tree)) d->textColumn = column;
}

void TreeList_GetCellText(HWND tree, int row, char* buffer, size_t size) {
    if (!buffer || !size) return;
    // Emptied before the lookups, so that the caller has a terminated string even when there is no
    // such control or cell.
    buffer[0] = 0;
    TreeData* d = tl::Of(tree);
    tl::Cell* cell = d ? tl::CellAt(d, row, d->textColumn) : nullptr;
    if (!cell) return;
    // Leaves room for the terminating zero: a buffer of 5 receives "abcd" from "abcdef".
    size_t n = std::min(cell->text.size(), size - 1);
    memcpy(buffer, cell->text.data(), n);
    buffer[n] = 0;
}

void TreeList_SetCellText(HWND tree, int row, const char* text) {
    TreeData* d = tl::Of(tree);
    tl::Cell* cell = d ? tl::CellAt(d, row, d->textColumn) : nullptr;
    if (!cell) return;
    cell->text = tl::Limited(d, text);
    InvalidateRect(tree, nullptr, TRUE);
}

// Replaces all columns, copying the titles, and leaves the rows' cells as they are. A null array
// is accepted only with a count of 0, which returns the grid to its single untitled column.
void TreeList_SetColumns(HWND tree, int count, const TREELIST_COLUMN* columns) {
    TreeData* d = tl::Of(tree);
    if (!d || count < 0 || (count > 0 && !columns)) return;
    d->columns.clear();
    for (int c = 0; c < count; ++c) {
        tl::Column k;
        k.title = columns[c].title ? columns[c].title : "";
        k.width = std::max(0, static_cast<int>(columns[c].width));
        k.format = columns[c].format;
        k.style = columns[c].style;
        d->columns.push_back(k);
    }
    // With fewer columns than before, the current one may be gone; it moves to the last that
    // remains.
    d->currentColumn = std::max(0, std::min(d->currentColumn, tl::ColumnCount(d) - 1));
    tl::Changed(tree, d);
}

void TreeList_GetCellAttr(HWND tree, TREELIST_CELL_ATTR* attr) {
    TreeData* d = tl::Of(tree);
    if (!d || !attr) return;
    // The structure is both request and answer, so the cell asked for is saved before the
    // attributes overwrite it and put back afterwards.
    int row = attr->row, column = attr->column;
    if (row == -1 && column == -1) {
        *attr = d->every;
    } else if (tl::Cell* cell = tl::CellAt(d, row, column)) {
        *attr = cell->attr;
    } else {
        return;
    }
    attr->version = TREELIST_CELL_ATTR_VERSION;
    attr->row = row;
    attr->column = column;
}

void TreeList_SetCellAttr(HWND tree, const TREELIST_CELL_ATTR* attr) {
    TreeData* d = tl::Of(tree);
    if (!d || !attr) return;
    if (attr->row == -1 && attr->column == -1) {
        // Kept for cells made later, and also written over those that exist, replacing attributes
        // set on single cells before.
        d->every = *attr;
        for (tl::Row& r : d->rows)
            for (tl::Cell& c : r.cells) c.attr = *attr;
    } else if (tl::Cell* cell = tl::CellAt(d, attr->row, attr->column)) {
        cell->attr = *attr;
    } else {
        return;
    }
    InvalidateRect(tree, nullptr, TRUE);
}

void TreeList_GetColors(HWND tree, TREELIST_COLORS* colors) {
    TreeData* d = tl::Of(tree);
    if (d && colors) *colors = d->colors;
}

void TreeList_SetColors(HWND tree, const TREELIST_COLORS* colors) {
    TreeData* d = tl::Of(tree);
    if (!d || !colors) return;
    d->colors = *colors;
    InvalidateRect(tree, nullptr, TRUE);
}

int TreeList_GetCurrentRow(HWND tree) {
    TreeData* d = tl::Of(tree);
    return d ? d->currentRow : -1;
}

int TreeList_GetCurrentColumn(HWND tree) {
    TreeData* d = tl::Of(tree);
    return d ? d->currentColumn : -1;
}

void TreeList_SetCurrentCell(HWND tree, int row, int column) {
    if (TreeData* d = tl::Of(tree)) tl::MoveTo(tree, d, row, column, false);
}

void TreeList_SetCurrentRow(HWND tree, int row) {
    if (TreeData* d = tl::Of(tree)) tl::MoveTo(tree, d, row, d->currentColumn, false);
}

// With several rows selected, gives the one with the lowest index.
int TreeList_GetSelectedRow(HWND tree) {
    TreeData* d = tl::Of(tree);
    if (!d) return -1;
    for (size_t k = 0; k < d->rows.size(); ++k)
        if (d->rows[k].selected) return static_cast<int>(k);
    return -1;
}

BOOL TreeList_IsRowSelected(HWND tree, int row) {
    TreeData* d = tl::Of(tree);
    return d && tl::ValidRow(d, row) && d->rows[row].selected;
}

void TreeList_DeselectRow(HWND tree, int row, BOOL redraw) {
    TreeData* d = tl::Of(tree);
    if (!d || !tl::ValidRow(d, row)) return;
    d->rows[row].selected = false;
    if (redraw) InvalidateRect(tree, nullptr, TRUE);
}

void TreeList_SelectRow(HWND tree, int row, BOOL redraw, int ctrlState) {
    TreeData* d = tl::Of(tree);
    if (!d || !tl::ValidRow(d, row) || d->selectionStyle == 0) return;
    // The high bit of ctrlState is the key-down bit as GetKeyState returns it. Only style 2 with
    // that bit adds to the selection; otherwise the row replaces it.
    if (d->selectionStyle == 2 && (ctrlState & 0x8000)) d->rows[row].selected = true;
    else tl::SelectOnly(d, row);
    if (redraw) InvalidateRect(tree, nullptr, TRUE);
}

BOOL TreeList_GetMouseCell(HWND tree, int* row, int* column) {
    TreeData* d = tl::Of(tree);
    // The row is checked again because rows may have been deleted since the press.
    if (!d || !d->mouseHit || !tl::ValidRow(d, d->mouseRow)) return FALSE;
    if (row) *row = d->mouseRow;
    if (column) *column = d->mouseColumn;
    return TRUE;
}

int TreeList_GetClickedColumn(HWND tree) {
    TreeData* d = tl::Of(tree);
    return d ? d->clickedColumn : -1;
}

int TreeList_GetTopRow(HWND tree) {
    TreeData* d = tl::Of(tree);
    return d ? d->top : 0;
}

void TreeList_SetTopRow(HWND tree, int row) {
    if (TreeData* d = tl::Of(tree)) tl::Scroll(tree, d, row);
}

void TreeList_EnsureVisible(HWND tree, int row) {
    if (TreeData* d = tl::Of(tree)) tl::EnsureVisible(tree, d, row);
}

int TreeList_GetAnchorRow(HWND tree) {
    TreeData* d = tl::Of(tree);
    return d && tl::ValidRow(d, d->currentRow) ? d->currentRow : -1;
}

BOOL TreeList_GetCellRect(HWND tree, int row, int column, BOOL visibleOnly, RECT* rect, int part) {
    TreeData* d = tl::Of(tree);
    // Only part 0, the whole cell, is supported; other parts fail and leave the rectangle
    // untouched.
    if (!d || !rect || part != 0 || !tl::ValidRow(d, row) || column < 0 || column >= tl::ColumnCount(d)) return FALSE;
    tl::Measure(tree, d);
    RECT r = tl::CellRect(tree, d, row, column);
    if (visibleOnly) {
        RECT client, shown;
        GetClientRect(tree, &client);
        client.top = tl::TitleHeight(d);
        // The intersection only decides whether any of the cell can be seen; the caller still gets
        // the full rectangle, not the visible piece.
        if (row < d->top || !IntersectRect(&shown, &r, &client)) return FALSE;
    }
    *rect = r;
    return TRUE;
}

void TreeList_AdjustEditorRect(HWND tree, int row, int column, RECT* rect) {
    TreeData* d = tl::Of(tree);
    if (!d || !rect || !tl::ValidRow(d, row) || column < 0) return;
    RECT client;
    GetClientRect(tree, &client);
    // Over the grid line before the cell, kept inside the control.
    rect->left = std::max<LONG>(client.left, rect->left - 1);
    // The upper limit is the bottom of the titles, not of the window's edge, so that an editor
    // over the first visible row does not cover them.
    rect->top = std::max<LONG>(tl::TitleHeight(d), rect->top - 1);
    rect->right = std::min<LONG>(client.right, rect->right);
    rect->bottom = std::min<LONG>(client.bottom, rect->bottom);
}

HWND TreeList_GetEditorParent(HWND tree, int, int) { return tl::Of(tree) ? tree : nullptr; }

void TreeList_SetEditMode(HWND tree, int mode) {
    if (TreeData* d = tl::Of(tree)) {
        // Only mode 2 changes the painting: the current cell is then filled without text or
        // picture, and the focus frame is left out.
        d->editMode = mode;
        InvalidateRect(tree, nullptr, TRUE);
    }
}

namespace {

// An option: stored, then the control is measured and drawn again.
template <class T, class V>
void SetOption(HWND tree, T TreeData::*field, V value) {
    TreeData* d = tl::Of(tree);
    if (!d) return;
    d->*field = static_cast<T>(value);
    // More than a repaint, because options such as row height or title lines change how many rows
    // fit, and with that the top row and scroll bar.
    tl::Changed(tree, d);
}

}  // namespace

// 0 selects nothing, 1 one row at a time, and 2 lets TreeList_SelectRow add rows.
void TreeList_SetSelectionStyle(HWND tree, int style) { SetOption(tree, &TreeData::selectionStyle, std::max(0, std::min(style, 2))); }
// 0 draws no lines, 1 those between rows, and anything higher those between columns as well.
void TreeList_SetGridLines(HWND tree, int lines) { SetOption(tree, &TreeData::gridLines, lines); }
void TreeList_SetTreeLines(HWND tree, int lines) { SetOption(tree, &TreeData::treeLines, lines); }
void TreeList_SetRowHeight(HWND tree, int height) { SetOption(tree, &TreeData::rowHeightSetting, height); }
void TreeList_SetShowTitles(HWND tree, BOOL show) { SetOption(tree, &TreeData::showTitles, show != 0); }
void TreeList_SetFullRowSelect(HWND tree, BOOL full) { SetOption(tree, &TreeData::fullRow, full != 0); }
void TreeList_SetShowSelectionAlways(HWND tree, BOOL always) { SetOption(tree, &TreeData::showAlways, always != 0); }
void TreeList_SetButtons(HWND tree, int buttons) { SetOption(tree, &TreeData::buttons, buttons != 0); }
void TreeList_SetCellSelection(HWND tree, BOOL cells) { SetOption(tree, &TreeData::cellSelection, cells != 0); }
void TreeList_SetVerticalScrollBar(HWND tree, int mode) { SetOption(tree, &TreeData::scrollMode, mode); }
void TreeList_SetTitleLines(HWND tree, int lines) { SetOption(tree, &TreeData::titleLines, std::max(1, std::min(lines, 4))); }
void TreeList_SetCellMargin(HWND tree, int pixels) { SetOption(tree, &TreeData::margin, std::max(0, std::min(pixels, 20))); }
void TreeList_SetMaxLevel(HWND tree, int levels) { SetOption(tree, &TreeData::maxLevel, std::max(0, levels)); }
// Applies to text set from now on; longer text already in cells stays whole.
void TreeList_SetTextLimit(HWND tree, int size) { SetOption(tree, &TreeData::textLimit, std::max(0, size)); }
void TreeList_SetMinColumnWidth(HWND tree, int pixels) { SetOption(tree, &TreeData::minColumnWidth, std::max(0, pixels)); }
void TreeList_SetLastColumnFills(HWND tree, BOOL fills) { SetOption(tree, &TreeData::lastFills, fills != 0); }

void TreeList_SetTabText(HWND tree, const char* text) {
    if (TreeData* d = tl::Of(tree)) {
        // Null or empty text makes tabs vanish from what is drawn.
        d->tabText = text ? text : "";
        InvalidateRect(tree, nullptr, TRUE);
    }
}

void TreeList_SetCurrentFrame(HWND tree, int style, int colour) {
    if (TreeData* d = tl::Of(tree)) {
        // 0 draws no frame, 1 a solid one in the given colour, and 2 the dotted focus rectangle,
        // which ignores the colour.
        d->frameStyle = std::max(0, std::min(style, 2));
        d->frameColour = colour;
        InvalidateRect(tree, nullptr, TRUE);
    }
}
