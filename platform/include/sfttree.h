// The tree-list control (window class "SftTreeControl32") as the tree grid calls it: a header row
// of column titles over rows of cells, each cell a text, a picture, a colour and a data value; a
// current cell inside a selected row; a vertical scroll bar, the wheel, the keyboard and the mouse.
// Implemented in platform/sfttree/ with the layer's windows and GDI, drawn in the classic look.
//
// The control tells its parent what the user did with WM_COMMAND: the control id in the low word
// of wParam, one of the TREELIST_NOTIFY_ codes in the high word, the control's window in lParam.
#pragma once

#include "windef.h"

#include <cstddef>
#include <cstdint>

#define TREELIST_CLASS "SftTreeControl32"

// ---- notifications (high word of wParam) -----------------------------------------------------
#define TREELIST_NOTIFY_TOGGLE_KEY 33     // Space: toggle the current row's selection
#define TREELIST_NOTIFY_TITLE_CLICK 36    // a clickable column title was clicked (TreeList_GetClickedColumn)
#define TREELIST_NOTIFY_CELL_DBLCLK 39    // a cell was double-clicked (TreeList_GetMouseCell); 45 follows
#define TREELIST_NOTIFY_TOGGLE_CLICK 43   // Ctrl+click on a row: toggle its selection
#define TREELIST_NOTIFY_ACTIVATE 45       // Enter, F2 or a double click on the current cell
#define TREELIST_NOTIFY_RESIZED 49        // the control changed its size
#define TREELIST_NOTIFY_PICTURE_CLICK 101 // a click on the picture of the current cell
#define TREELIST_NOTIFY_ROW_CHANGED 110   // the current cell moved to another row (the answer is ignored)
#define TREELIST_NOTIFY_DROPDOWN_KEY 111  // F4 or Alt+Down on the current cell

// ---- records ---------------------------------------------------------------------------------
// One column: 26 fields; the title is a pointer the control copies when the columns are defined.
struct TREELIST_COLUMN {
    int32_t reserved1;     // 1: zero
    int32_t reserved2;     // 2: zero
    int32_t width;         // 3: width in pixels
    int32_t format;        // 4: alignment of the cells' texts (TREELIST_FORMAT_)
    int32_t style;         // 5: TREELIST_COLSTYLE_ flags
    const char* title;     // 6: the title text, null for none
    int32_t reserved7[4];  // 7-10: zero
    int32_t defaults[4];   // 11-14: -1 (the control's defaults)
    int32_t reserved15;    // 15: zero
    int32_t number;        // 16: the caller's number of the column
    int32_t reserved17[10];  // 17-26: zero
};
#define TREELIST_FORMAT_CENTER 1
#define TREELIST_FORMAT_RIGHT 2
#define TREELIST_FORMAT_LEFT 8
#define TREELIST_COLSTYLE_CLICKABLE 0x01  // the title acts as a button and reports its clicks
#define TREELIST_COLSTYLE_ELLIPSIS 0x40   // a text too long for the cell ends in "..."

// The attributes of one cell (row and column -1: every cell, existing or added later).
struct TREELIST_CELL_ATTR {
    int32_t version;       // 1: always TREELIST_CELL_ATTR_VERSION
    int32_t row;           // 2
    int32_t column;        // 3
    COLORREF background;   // 4: cell background; 0 for the control's default
    COLORREF text;         // 5: text colour; 0 for the control's default
    int32_t reserved6[3];  // 6-8
    HBITMAP picture;       // 9: the cell's picture, null for none
    int32_t pictureAlign;  // 10: low 16 bits TREELIST_PICTURE_
    LPARAM data;           // 11: the caller's value for the cell
    int32_t reserved12;    // 12
};
#define TREELIST_CELL_ATTR_VERSION 4
#define TREELIST_PICTURE_LEFT 0    // before the text
#define TREELIST_PICTURE_CENTER 1  // in the middle of the cell
#define TREELIST_PICTURE_RIGHT 2   // at the cell's right edge

// The control's colours, counted from 1 in the names below. A value with bit 31 set names a
// system colour (GetSysColor of the low byte).
#define TREELIST_COLOR_COUNT 40
struct TREELIST_COLORS {
    COLORREF entry[TREELIST_COLOR_COUNT];
};
#define TREELIST_SYSCOLOR(index) (0x80000000u | (index))
#define TREELIST_COLOR_WINDOW 1            // background of the rows
#define TREELIST_COLOR_TEXT 2              // cell text
#define TREELIST_COLOR_SELECTED 3          // the selected row, control focused
#define TREELIST_COLOR_SELECTED_TEXT 4
#define TREELIST_COLOR_SELECTED_NOFOCUS 5  // the selected row, focus elsewhere
#define TREELIST_COLOR_SELECTED_NOFOCUS_TEXT 6
#define TREELIST_COLOR_TITLE 7             // face of the title buttons
#define TREELIST_COLOR_TITLE_TEXT 8
#define TREELIST_COLOR_HLINES 28           // lines between rows
#define TREELIST_COLOR_VLINES 29           // lines between columns
#define TREELIST_COLOR_CURRENT 30          // the current cell, control focused
#define TREELIST_COLOR_CURRENT_TEXT 31
#define TREELIST_COLOR_CURRENT_NOFOCUS 32  // the current cell, focus elsewhere
#define TREELIST_COLOR_CURRENT_NOFOCUS_TEXT 33

// ---- functions -------------------------------------------------------------------------------
// Each takes the control's window first and does nothing (answering 0 or -1) for any other window.

// Registers the window class; call once before a dialog that holds the control is made.
WINPORT_API void TreeList_Init(void);

// Rows.
// Appends a row whose first cell holds the text; the new row's index, -1 when refused.
WINPORT_API int TreeList_AddRow(HWND tree, const char* text);
// Removes every row (the first row shown is kept for TreeList_SetTopRow to restore).
WINPORT_API void TreeList_DeleteAllRows(HWND tree);
WINPORT_API int TreeList_GetRowCount(HWND tree);
// The caller's value and the tree level (indent of the first cell) of a row.
WINPORT_API void TreeList_SetRowData(HWND tree, int row, LPARAM value);
WINPORT_API void TreeList_SetRowLevel(HWND tree, int row, LPARAM level);

// Texts of cells: TreeList_SetTextColumn chooses the column the next two calls address.
WINPORT_API void TreeList_SetTextColumn(HWND tree, int column);
// Copies the cell's text into a buffer of `size` characters, cut and terminated.
WINPORT_API void TreeList_GetCellText(HWND tree, int row, char* buffer, size_t size);
WINPORT_API void TreeList_SetCellText(HWND tree, int row, const char* text);

// Columns and cells.
WINPORT_API void TreeList_SetColumns(HWND tree, int count, const TREELIST_COLUMN* columns);
// Reads the attributes of the cell the record's row and column name; writes them back (row and
// column -1: every cell).
WINPORT_API void TreeList_GetCellAttr(HWND tree, TREELIST_CELL_ATTR* attr);
WINPORT_API void TreeList_SetCellAttr(HWND tree, const TREELIST_CELL_ATTR* attr);
WINPORT_API void TreeList_GetColors(HWND tree, TREELIST_COLORS* colors);
WINPORT_API void TreeList_SetColors(HWND tree, const TREELIST_COLORS* colors);

// Current cell and selection.
WINPORT_API int TreeList_GetCurrentRow(HWND tree);
WINPORT_API int TreeList_GetCurrentColumn(HWND tree);
// Makes the cell current, selects its row alone and scrolls it into view.
WINPORT_API void TreeList_SetCurrentCell(HWND tree, int row, int column);
// The same for a row, keeping the current column.
WINPORT_API void TreeList_SetCurrentRow(HWND tree, int row);
// The selected row, -1 for none (the first selected one when several are).
WINPORT_API int TreeList_GetSelectedRow(HWND tree);
WINPORT_API BOOL TreeList_IsRowSelected(HWND tree, int row);
// Deselects a row; selects one, alone unless `ctrlState` has bit 0x8000 and the control allows
// several selected rows.
WINPORT_API void TreeList_DeselectRow(HWND tree, int row, BOOL redraw);
WINPORT_API void TreeList_SelectRow(HWND tree, int row, BOOL redraw, int ctrlState);

// Where the user acted.
// The cell under the last mouse button event: nonzero when there was one.
WINPORT_API BOOL TreeList_GetMouseCell(HWND tree, int* row, int* column);
// The column whose title was clicked last, -1 for none.
WINPORT_API int TreeList_GetClickedColumn(HWND tree);

// Scrolling.
WINPORT_API int TreeList_GetTopRow(HWND tree);
WINPORT_API void TreeList_SetTopRow(HWND tree, int row);
WINPORT_API void TreeList_EnsureVisible(HWND tree, int row);
// The row the view is kept on when the size changes: the current row, -1 for none.
WINPORT_API int TreeList_GetAnchorRow(HWND tree);

// In-place editors.
// The rectangle of a cell in the control's client coordinates; with `visibleOnly`, FALSE when the
// cell is not shown. `part` 0 is the whole cell.
WINPORT_API BOOL TreeList_GetCellRect(HWND tree, int row, int column, BOOL visibleOnly, RECT* rect, int part);
// Turns a cell's rectangle into the one an editor over it takes (over the grid lines, inside the
// control).
WINPORT_API void TreeList_AdjustEditorRect(HWND tree, int row, int column, RECT* rect);
// The window an editor over the cell is made a child of (the control itself).
WINPORT_API HWND TreeList_GetEditorParent(HWND tree, int row, int column);
// 2 while an editor is open over the current cell (its text is not drawn), 0 when it is closed.
WINPORT_API void TreeList_SetEditMode(HWND tree, int mode);

// Options.
// Row selection: 0 none, 1 one row, 2 several rows (Ctrl).
WINPORT_API void TreeList_SetSelectionStyle(HWND tree, int style);
// Grid lines: 0 none, 1 between rows, 2 between rows and columns.
WINPORT_API void TreeList_SetGridLines(HWND tree, int lines);
// Lines joining the rows of a tree level: 0 none, 1 dotted. Rows here are indented by their
// level but never folded into branches, so neither lines nor expand buttons are drawn; the two
// settings are kept for callers that make them.
WINPORT_API void TreeList_SetTreeLines(HWND tree, int lines);
// Row height: pixels, or -n for the font's height plus n pixels.
WINPORT_API void TreeList_SetRowHeight(HWND tree, int height);
WINPORT_API void TreeList_SetShowTitles(HWND tree, BOOL show);
WINPORT_API void TreeList_SetFullRowSelect(HWND tree, BOOL full);
// Whether the selection is drawn while the focus is elsewhere.
WINPORT_API void TreeList_SetShowSelectionAlways(HWND tree, BOOL always);
// Expand buttons before tree levels: 0 none, 1 shown (see TreeList_SetTreeLines).
WINPORT_API void TreeList_SetButtons(HWND tree, int buttons);
// Whether the current cell moves between columns (Left and Right) as well as rows.
WINPORT_API void TreeList_SetCellSelection(HWND tree, BOOL cells);
// Vertical scroll bar: 0 never, 1 when the rows do not fit, 2 always.
WINPORT_API void TreeList_SetVerticalScrollBar(HWND tree, int mode);
// Text lines of the title row.
WINPORT_API void TreeList_SetTitleLines(HWND tree, int lines);
// Space in pixels between a cell's edge and its text.
WINPORT_API void TreeList_SetCellMargin(HWND tree, int pixels);
// The deepest tree level a row may have.
WINPORT_API void TreeList_SetMaxLevel(HWND tree, int levels);
// The text a tab character in a cell text is shown as.
WINPORT_API void TreeList_SetTabText(HWND tree, const char* text);
// The size of a cell text's buffer: texts keep at most size - 1 characters.
WINPORT_API void TreeList_SetTextLimit(HWND tree, int size);
// The current cell's frame: 0 none, 1 solid, 2 dotted; colour -1 for the text colour.
WINPORT_API void TreeList_SetCurrentFrame(HWND tree, int style, int colour);
// The narrowest a column is drawn, in pixels.
WINPORT_API void TreeList_SetMinColumnWidth(HWND tree, int pixels);
// Whether the last column reaches the right edge.
WINPORT_API void TreeList_SetLastColumnFills(HWND tree, BOOL fills);
