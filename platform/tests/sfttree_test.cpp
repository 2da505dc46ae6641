// The tree-list control driven by its functions and by the input seam: rows, columns, cell texts
// and attributes read back, the current cell and the selected row moved by mouse and keys, the
// WM_COMMAND codes the parent receives, scrolling, and the control kept as a picture.
#include <sfttree.h>
#include <windows.h>
#include <winport_user.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_picture.h"

namespace {

// Drives a tree-list control inside a parent window that writes down the notifications it gets.
// The fixture makes both windows and three columns; a test adds rows, then acts through the
// control's functions, through simulated mouse and key input or through plain messages. Simulated
// input takes effect when ProcessMessages runs, after which the tests compare heard with the codes
// they expect, in order. heard is shared by all of this, so it is cleared before a step whose
// codes matter.
std::vector<int> heard;  // notification codes, in order
int helpAsked = 0;       // WM_HELP about the control

// 77 is the identifier the fixture gives the control. A notification carries it in the low word
// and its code in the high word. Help requests are counted and then still passed on to the default
// handling.
LRESULT CALLBACK Parent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_HELP && reinterpret_cast<HELPINFO*>(lp)->iCtrlId == 77) ++helpAsked;
    if (m == WM_COMMAND && LOWORD(wp) == 77) {
        heard.push_back(HIWORD(wp));
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

class TreeList : public zeftest::TopWindowTest {
protected:
    void SetUp() override {
        // Has to come before CreateWindowExA, which can only make a window of a class that is
        // already registered.
        TreeList_Init();
        parent = MakeTopWindow("TreeListParent", Parent, "p", WS_POPUP | WS_VISIBLE, 420, 260);
        // For a child window the menu argument holds the control's identifier, the 77 that Parent
        // looks for.
        tree = CreateWindowExA(WS_EX_CLIENTEDGE, TREELIST_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL,
                               10, 10, 400, 240, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(77)), nullptr,
                               nullptr);
        ASSERT_NE(tree, nullptr);
        TreeList_SetRowHeight(tree, -3);
        TreeList_SetCellMargin(tree, 5);
        // The widths put the column edges at 0, 60, 240 and 340, which the tests with fixed
        // positions rely on. Only the first two titles can be clicked.
        TREELIST_COLUMN columns[3] = {};
        const char* titles[3] = {"Number", "Product", "Throw"};
        int widths[3] = {60, 180, 100};
        for (int c = 0; c < 3; ++c) {
            columns[c].width = widths[c];
            columns[c].format = c == 0 ? TREELIST_FORMAT_RIGHT : TREELIST_FORMAT_LEFT;
            columns[c].style = TREELIST_COLSTYLE_ELLIPSIS | (c < 2 ? TREELIST_COLSTYLE_CLICKABLE : 0);
            columns[c].title = titles[c];
            columns[c].number = c;
        }
        TreeList_SetColumns(tree, 3, columns);
        // Deals with the messages left over from making the windows, so that what they cause is
        // out of heard before a test starts.
        winport::user32::ProcessMessages();
        heard.clear();
    }

    // Continues after the rows already there and numbers the texts from 1, so row 2 reads "3" and
    // "Product 3". The text given to TreeList_AddRow goes into column 0. For the others the column
    // is chosen first and the text set after it; column 2 stays chosen when the function returns.
    void AddRows(int count) {
        int first = TreeList_GetRowCount(tree);
        for (int i = first; i < first + count; ++i) {
            int row = TreeList_AddRow(tree, std::to_string(i + 1).c_str());
            ASSERT_EQ(row, i);
            TreeList_SetTextColumn(tree, 1);
            TreeList_SetCellText(tree, row, ("Product " + std::to_string(i + 1)).c_str());
            TreeList_SetTextColumn(tree, 2);
            TreeList_SetCellText(tree, row, "2.5 m");
        }
    }

    // The middle of a cell in client coordinates.
    POINT Middle(int row, int column) {
        // TRUE asks for a cell in view, so a row scrolled away fails the check and leaves the
        // rectangle at zero.
        RECT r{};
        EXPECT_TRUE(TreeList_GetCellRect(tree, row, column, TRUE, &r, 0));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Rows the view shows whole.
    int Page() {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_PAGE;
        EXPECT_TRUE(GetScrollInfo(tree, SB_VERT, &si));
        return static_cast<int>(si.nPage);
    }

    // size counts the terminating zero. The buffer starts full of '#' and is read back up to the
    // first zero, so the control must end the text itself, also when the row does not exist. The
    // chosen text column is left changed.
    std::string Text(int row, int column, size_t size = 64) {
        std::vector<char> buffer(size, '#');
        TreeList_SetTextColumn(tree, column);
        TreeList_GetCellText(tree, row, buffer.data(), size);
        return buffer.data();
    }

    HWND parent = nullptr, tree = nullptr;
};

TEST_F(TreeList, RowsKeepTheirCellTextsAndAttributes) {
    EXPECT_EQ(TreeList_GetRowCount(tree), 0);
    AddRows(3);
    EXPECT_EQ(TreeList_GetRowCount(tree), 3);
    EXPECT_EQ(Text(0, 0), "1");
    EXPECT_EQ(Text(2, 1), "Product 3");
    // Five bytes of room are four characters and the zero.
    EXPECT_EQ(Text(1, 1, 5), "Prod");  // cut to the caller's buffer
    EXPECT_EQ(Text(7, 1), "");         // no such row
    // The limit counts the zero too: of 8 places 7 are left for text, which is "a much " with its
    // closing blank.
    TreeList_SetTextLimit(tree, 8);
    TreeList_SetTextColumn(tree, 2);
    TreeList_SetCellText(tree, 0, "a much longer text");
    EXPECT_EQ(Text(0, 2), "a much ");

    // Every cell's attributes, then one cell's own: the others keep the common ones, rows added
    // later get them too.
    HBITMAP picture = CreateBitmap(10, 10, 1, 32, nullptr);
    TREELIST_CELL_ATTR every{};
    every.version = TREELIST_CELL_ATTR_VERSION;
    // -1 for row and column addresses every cell at once.
    every.row = every.column = -1;
    every.picture = picture;
    TreeList_SetCellAttr(tree, &every);
    TREELIST_CELL_ATTR one{};
    // Row and column are the question; the call fills in the rest of the record, version included.
    // Changing only some fields and writing the record back keeps the others, here the common
    // picture.
    one.row = 1;
    one.column = 2;
    TreeList_GetCellAttr(tree, &one);
    EXPECT_EQ(one.picture, picture);
    one.background = RGB(252, 186, 186);
    one.pictureAlign = TREELIST_PICTURE_RIGHT;
    // Any value would do for the caller's data; an address is easy to recognise and different from
    // 0.
    one.data = reinterpret_cast<LPARAM>(&one);
    TreeList_SetCellAttr(tree, &one);
    AddRows(1);
    struct Case {
        int row, column;
        COLORREF background;
        int align;
        LPARAM data;
    } cases[] = {
        {1, 2, RGB(252, 186, 186), TREELIST_PICTURE_RIGHT, reinterpret_cast<LPARAM>(&one)},
        {1, 1, 0, 0, 0},
        {0, 2, 0, 0, 0},
        {3, 0, 0, 0, 0},  // added after the common attributes were written
    };
    for (const Case& c : cases) {
        TREELIST_CELL_ATTR read{};
        read.row = c.row;
        read.column = c.column;
        TreeList_GetCellAttr(tree, &read);
        EXPECT_EQ(read.version, TREELIST_CELL_ATTR_VERSION);
        EXPECT_EQ(read.row, c.row);
        EXPECT_EQ(read.column, c.column);
        EXPECT_EQ(read.picture, picture) << c.row << "," << c.column;
        EXPECT_EQ(read.background, c.background) << c.row << "," << c.column;
        EXPECT_EQ(read.pictureAlign, c.align);
        EXPECT_EQ(read.data, c.data);
    }

    // The colour record goes back as it was written.
    TREELIST_COLORS colors{};
    TreeList_GetColors(tree, &colors);
    // The colour constants count from 1 and the entries from 0, hence the subtraction here and
    // wherever an entry is used.
    EXPECT_EQ(colors.entry[TREELIST_COLOR_SELECTED - 1], TREELIST_SYSCOLOR(COLOR_HIGHLIGHT));
    colors.entry[TREELIST_COLOR_HLINES - 1] = TREELIST_SYSCOLOR(16);
    TreeList_SetColors(tree, &colors);
    TREELIST_COLORS again{};
    TreeList_GetColors(tree, &again);
    EXPECT_EQ(again.entry[TREELIST_COLOR_HLINES - 1], TREELIST_SYSCOLOR(16));

    TreeList_DeleteAllRows(tree);
    EXPECT_EQ(TreeList_GetRowCount(tree), 0);
    // With the rows gone there is no current or selected row, so old indexes must not be kept.
    EXPECT_EQ(TreeList_GetCurrentRow(tree), -1);
    EXPECT_EQ(TreeList_GetSelectedRow(tree), -1);
    // The test created the bitmap and deletes it itself, after the rows that used it.
    DeleteObject(picture);
}

TEST_F(TreeList, AnotherWindowIsRefused) {
    // A window of another class. The functions have to recognise it and give a neutral answer,
    // since nothing of a tree list can be read from it.
    HWND other = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_EQ(TreeList_AddRow(other, "x"), -1);
    EXPECT_EQ(TreeList_GetRowCount(other), 0);
    EXPECT_EQ(TreeList_GetCurrentRow(other), -1);
    EXPECT_EQ(TreeList_GetEditorParent(other, 0, 0), nullptr);
    RECT r;
    EXPECT_FALSE(TreeList_GetCellRect(other, 0, 0, FALSE, &r, 0));
    EXPECT_EQ(TreeList_GetEditorParent(tree, 0, 0), tree);
}

TEST_F(TreeList, MouseMovesTheCurrentCellAndReportsWhatWasHit) {
    AddRows(5);
    EXPECT_EQ(TreeList_GetSelectedRow(tree), -1);
    POINT p = Middle(2, 1);
    // The click is only acted on when the messages are processed, so the state is read after that.
    winport::user32::Click(tree, p.x, p.y);
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(TreeList_GetCurrentRow(tree), 2);
    EXPECT_EQ(TreeList_GetCurrentColumn(tree), 1);
    EXPECT_EQ(TreeList_GetSelectedRow(tree), 2);
    int row = -1, column = -1;
    EXPECT_TRUE(TreeList_GetMouseCell(tree, &row, &column));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);
    // One click sets the focus, the current cell and the selection, but is reported just once.
    EXPECT_EQ(heard, std::vector<int>{TREELIST_NOTIFY_ROW_CHANGED});

    // A double click reports the cell and activates it; the row did not change.
    heard.clear();
    // The same row but another column, so there is a new current cell without a row change in the
    // list of codes.
    p = Middle(2, 2);
    winport::user32::DoubleClick(tree, p.x, p.y);
    winport::user32::ProcessMessages();
    EXPECT_EQ(heard, (std::vector<int>{TREELIST_NOTIFY_CELL_DBLCLK, TREELIST_NOTIFY_ACTIVATE}));
    EXPECT_TRUE(TreeList_GetMouseCell(tree, &row, &column));
    EXPECT_EQ(column, 2);

    // Ctrl+click asks the parent to toggle the row and leaves the selection to it.
    heard.clear();
    p = Middle(4, 0);
    winport::user32::KeyDown(VK_CONTROL);
    winport::user32::Click(tree, p.x, p.y);
    winport::user32::KeyUp(VK_CONTROL);
    winport::user32::ProcessMessages();
    // The current row does move from 2 to 4, yet only the toggle request is sent and no row
    // change.
    EXPECT_EQ(heard, std::vector<int>{TREELIST_NOTIFY_TOGGLE_CLICK});
    EXPECT_EQ(TreeList_GetCurrentRow(tree), 4);
    EXPECT_EQ(TreeList_GetSelectedRow(tree), 2);
    TreeList_SetSelectionStyle(tree, 2);
    // The last argument stands for the state of the Ctrl key: with 0x8000 row 4 is added to row 2,
    // and with 0 further down row 1 replaces what was selected.
    TreeList_SelectRow(tree, 4, TRUE, 0x8000);
    EXPECT_TRUE(TreeList_IsRowSelected(tree, 2));
    EXPECT_TRUE(TreeList_IsRowSelected(tree, 4));
    TreeList_DeselectRow(tree, 2, TRUE);
    EXPECT_EQ(TreeList_GetSelectedRow(tree), 4);
    TreeList_SelectRow(tree, 1, TRUE, 0);  // without Ctrl: that row alone
    EXPECT_EQ(TreeList_GetSelectedRow(tree), 1);
    EXPECT_FALSE(TreeList_IsRowSelected(tree, 4));

    // Below the last row nothing is hit.
    heard.clear();
    RECT last;
    TreeList_GetCellRect(tree, 4, 0, TRUE, &last, 0);
    // Ten pixels below the last of the five rows, where the control is empty.
    winport::user32::DoubleClick(tree, 20, last.bottom + 10);
    winport::user32::ProcessMessages();
    EXPECT_FALSE(TreeList_GetMouseCell(tree, &row, &column));
    EXPECT_TRUE(heard.empty());
}

TEST_F(TreeList, AClickOnACellPictureIsReported) {
    AddRows(2);
    HBITMAP picture = CreateBitmap(11, 11, 1, 32, nullptr);
    TREELIST_CELL_ATTR attr{};
    attr.version = TREELIST_CELL_ATTR_VERSION;
    attr.row = 1;
    attr.column = 1;
    attr.picture = picture;
    attr.pictureAlign = TREELIST_PICTURE_RIGHT;
    TreeList_SetCellAttr(tree, &attr);
    RECT r;
    ASSERT_TRUE(TreeList_GetCellRect(tree, 1, 1, TRUE, &r, 0));
    // The picture is 11 pixels wide and sits at the right side of the cell, so six pixels in from
    // the edge is on it.
    winport::user32::Click(tree, r.right - 6, (r.top + r.bottom) / 2);  // on the picture
    winport::user32::ProcessMessages();
    // The row change is reported before the picture, so the parent already sees the new current
    // row when it handles the click.
    EXPECT_EQ(heard, (std::vector<int>{TREELIST_NOTIFY_ROW_CHANGED, TREELIST_NOTIFY_PICTURE_CLICK}));
    heard.clear();
    winport::user32::Click(tree, r.left + 8, (r.top + r.bottom) / 2);  // on the text
    winport::user32::ProcessMessages();
    // The row is current by now, so an empty list shows that a click on the text is not taken for
    // one on the picture.
    EXPECT_TRUE(heard.empty());
    DeleteObject(picture);
}

TEST_F(TreeList, TitleClicksOfClickableColumnsAreReportedWithoutMovingTheCurrentCell) {
    AddRows(3);
    TreeList_SetCurrentCell(tree, 1, 2);
    EXPECT_TRUE(heard.empty());  // the caller's own moves are not reported
    RECT cell;
    TreeList_GetCellRect(tree, 0, 0, TRUE, &cell, 0);
    // The first row begins where the titles end, so half its top is the middle of the title line.
    // This needs the view to be at the first row.
    int titleY = cell.top / 2;
    // A click that is not reported leaves the clicked column as it was, so the last two cases
    // still give 1 from the second.
    struct Case {
        int x;
        bool reported;
        int column;
    } cases[] = {{30, true, 0}, {150, true, 1}, {300, false, 1}, {380, false, 1}};  // 300: not clickable; 380: no column
    for (const Case& c : cases) {
        heard.clear();
        winport::user32::Click(tree, c.x, titleY);
        winport::user32::ProcessMessages();
        EXPECT_EQ(heard, c.reported ? std::vector<int>{TREELIST_NOTIFY_TITLE_CLICK} : std::vector<int>{}) << c.x;
        EXPECT_EQ(TreeList_GetClickedColumn(tree), c.column) << c.x;
        EXPECT_EQ(TreeList_GetCurrentRow(tree), 1);
        EXPECT_EQ(TreeList_GetCurrentColumn(tree), 2);
    }
    // Pressed on one title and released over another: no click.
    heard.clear();
    // The button messages are posted one by one because the two ends of the click lie over
    // different titles, columns 0 and 1.
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, titleY));
    PostMessageA(tree, WM_LBUTTONUP, 0, MAKELPARAM(150, titleY));
    winport::user32::ProcessMessages();
    EXPECT_TRUE(heard.empty());
}

TEST_F(TreeList, KeysMoveTheCurrentCellScrollAndAskForActions) {
    AddRows(40);
    SetFocus(tree);
    TreeList_SetCurrentCell(tree, 0, 0);
    int page = Page();
    EXPECT_GT(page, 5);
    // The cases build on each other, each starting at the cell where the one before ended. Page
    // down goes from row 1 to 1 + page and page up comes back to 1. A key that cannot move any
    // further, such as down on row 39, reports nothing.
    struct Case {
        UINT key;
        bool alt;
        int row, column;
        std::vector<int> codes;
    } cases[] = {
        {VK_DOWN, false, 1, 0, {TREELIST_NOTIFY_ROW_CHANGED}},
        {VK_RIGHT, false, 1, 1, {}},
        {VK_RIGHT, false, 1, 2, {}},
        {VK_RIGHT, false, 1, 2, {}},  // the last column stays
        {VK_LEFT, false, 1, 1, {}},
        {VK_NEXT, false, 1 + page, 1, {TREELIST_NOTIFY_ROW_CHANGED}},
        {VK_PRIOR, false, 1, 1, {TREELIST_NOTIFY_ROW_CHANGED}},
        {VK_END, false, 39, 1, {TREELIST_NOTIFY_ROW_CHANGED}},
        {VK_DOWN, false, 39, 1, {}},
        {VK_HOME, false, 0, 1, {TREELIST_NOTIFY_ROW_CHANGED}},
        {VK_UP, false, 0, 1, {}},
        {VK_SPACE, false, 0, 1, {TREELIST_NOTIFY_TOGGLE_KEY}},
        {VK_RETURN, false, 0, 1, {TREELIST_NOTIFY_ACTIVATE}},
        {VK_F2, false, 0, 1, {TREELIST_NOTIFY_ACTIVATE}},
        {VK_F4, false, 0, 1, {TREELIST_NOTIFY_DROPDOWN_KEY}},
        {VK_DOWN, true, 0, 1, {TREELIST_NOTIFY_DROPDOWN_KEY}},
    };
    for (const Case& c : cases) {
        heard.clear();
        // Alt is held around the key only: with it, down asks for the drop-down and leaves the row
        // alone.
        if (c.alt) winport::user32::KeyDown(VK_MENU);
        winport::user32::PressKey(c.key);
        if (c.alt) winport::user32::KeyUp(VK_MENU);
        winport::user32::ProcessMessages();
        EXPECT_EQ(TreeList_GetCurrentRow(tree), c.row) << c.key;
        EXPECT_EQ(TreeList_GetCurrentColumn(tree), c.column) << c.key;
        EXPECT_EQ(TreeList_GetSelectedRow(tree), c.row) << c.key;
        EXPECT_EQ(heard, c.codes) << c.key;
        // The current row is always in view.
        EXPECT_LE(TreeList_GetTopRow(tree), c.row);
        // Together with the check before it: top row <= current row < top row + page. After the
        // end key, for example, row 39 needs a top row above 39 - page.
        EXPECT_GT(TreeList_GetTopRow(tree) + page, c.row);
    }
}

// F1 with the focus in the grid asks the parent for help about it (the grid takes every other
// key), and moves nothing.
TEST_F(TreeList, F1AsksTheParentForHelp) {
    AddRows(3);
    SetFocus(tree);
    winport::user32::ProcessMessages();
    heard.clear();
    // SetUp clears heard but not this counter, so the test starts it at 0 itself.
    helpAsked = 0;
    winport::user32::PressKey(VK_F1);
    winport::user32::ProcessMessages();
    EXPECT_EQ(helpAsked, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(TreeList, TheWheelAndTheScrollBarMoveTheViewWithinTheRows) {
    AddRows(40);
    int page = Page();
    EXPECT_GT(page, 5);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &si));
    // The range ends at the index of the last row, 39 for 40 rows. The highest top row is 40 -
    // page, where the last page is full.
    EXPECT_EQ(si.nMax, 39);
    // Each case starts at the top row the previous one left. A wheel step of 120 moves three rows
    // and a negative one goes down: 0 to 3, then 240 to 9, then back up to 6. Moves past either
    // end stop at 40 - page or at 0.
    struct Case {
        UINT message;
        WPARAM wParam;
        int top;
    } cases[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 3},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 9},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 6},
        {WM_VSCROLL, SB_LINEDOWN, 7},
        {WM_VSCROLL, SB_PAGEDOWN, 7 + page},
        {WM_VSCROLL, SB_BOTTOM, 40 - page},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 40 - page},  // not past the last row
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 12},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0},
    };
    for (const Case& c : cases) {
        // Sent and not posted, so the view has moved when the call returns and no message
        // processing is needed.
        SendMessageA(tree, c.message, c.wParam, 0);
        EXPECT_EQ(TreeList_GetTopRow(tree), c.top) << c.message << " " << c.wParam;
        ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &si));
        // The scroll bar has to agree with the view, otherwise its thumb would show another place
        // than the rows do.
        EXPECT_EQ(si.nPos, c.top);
    }
    // A row scrolled away has no visible rectangle; the view moves to it on demand.
    RECT r;
    // With TRUE the row must be in view; with FALSE the rectangle is worked out for a row outside
    // it as well.
    EXPECT_FALSE(TreeList_GetCellRect(tree, 30, 0, TRUE, &r, 0));
    EXPECT_TRUE(TreeList_GetCellRect(tree, 30, 0, FALSE, &r, 0));
    TreeList_EnsureVisible(tree, 30);
    EXPECT_TRUE(TreeList_GetCellRect(tree, 30, 0, TRUE, &r, 0));
    // After the rows are replaced the view can go back where it was.
    int top = TreeList_GetTopRow(tree);
    TreeList_DeleteAllRows(tree);
    AddRows(40);
    TreeList_SetTopRow(tree, top);
    EXPECT_EQ(TreeList_GetTopRow(tree), top);
}

TEST_F(TreeList, ASizeChangeIsReportedAndTheEditorRectangleStaysInside) {
    AddRows(3);
    SetWindowPos(tree, nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER);
    winport::user32::ProcessMessages();
    // Moving and stacking are switched off in the call, so the change of size is the only thing to
    // report, and it is reported once.
    EXPECT_EQ(heard, std::vector<int>{TREELIST_NOTIFY_RESIZED});
    TreeList_SetCurrentCell(tree, 1, 2);
    EXPECT_EQ(TreeList_GetAnchorRow(tree), 1);
    RECT r;
    ASSERT_TRUE(TreeList_GetCellRect(tree, 1, 2, TRUE, &r, 0));
    // The third column starts after 60 + 180 and is 100 wide. The rectangle of the cell is not
    // cut, although 340 lies beyond a control 300 wide.
    EXPECT_EQ(r.left, 240);
    EXPECT_EQ(r.right, 340);
    TreeList_AdjustEditorRect(tree, 1, 2, &r);
    RECT client;
    GetClientRect(tree, &client);
    // The editor starts one pixel further left than its cell, at 239 for 240.
    EXPECT_EQ(r.left, 239);
    EXPECT_EQ(r.right, client.right);  // cut at the control's edge
}

// A tinted cell, a cell picture on each side, the selected row with its current cell, grid lines
// and the title buttons.
HBITMAP Tick(bool on) {
    // Draws a 13 by 13 check box, with a tick if asked, and returns a bitmap the caller must
    // delete. The bitmap is made to match the screen, because a new memory context holds a
    // monochrome bitmap and one made to match it would have no colours.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP b = CreateCompatibleBitmap(screen, 13, 13);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, b);
    RECT r{0, 0, 13, 13};
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    if (on) {
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
        HGDIOBJ p = SelectObject(dc, pen);
        MoveToEx(dc, 3, 6, nullptr);
        LineTo(dc, 5, 9);
        LineTo(dc, 10, 3);
        // The pen must be out of the context before it is deleted, and the bitmap likewise before
        // the context goes, so both earlier objects are put back.
        SelectObject(dc, p);
        DeleteObject(pen);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return b;
}

TEST_F(TreeList, LooksLikeAClassicGrid) {
    AddRows(6);
    HBITMAP on = Tick(true), off = Tick(false);
    // Odd rows get the tick; rows 0 to 2 carry their picture on the left and 3 to 5 on the right.
    // Row 4 also gets a tint, which shows a background and a picture in one cell.
    for (int row = 0; row < 6; ++row) {
        TREELIST_CELL_ATTR attr{};
        attr.row = row;
        attr.column = 2;
        TreeList_GetCellAttr(tree, &attr);
        attr.picture = row % 2 ? on : off;
        attr.pictureAlign = row < 3 ? TREELIST_PICTURE_LEFT : TREELIST_PICTURE_RIGHT;
        if (row == 4) attr.background = RGB(252, 186, 186);
        TreeList_SetCellAttr(tree, &attr);
    }
    TREELIST_CELL_ATTR tint{};
    tint.row = 1;
    tint.column = 0;
    TreeList_GetCellAttr(tree, &tint);
    tint.background = RGB(252, 186, 186);
    TreeList_SetCellAttr(tree, &tint);
    // AddRows left column 2 chosen, so the product column has to be picked again. The text is
    // wider than its 180 pixels and falls under the ellipsis style set for the column.
    TreeList_SetTextColumn(tree, 1);
    TreeList_SetCellText(tree, 5, "A product text far too long for its column to show");
    TREELIST_COLORS colors{};
    TreeList_GetColors(tree, &colors);
    colors.entry[TREELIST_COLOR_HLINES - 1] = TREELIST_SYSCOLOR(COLOR_BTNSHADOW);
    colors.entry[TREELIST_COLOR_VLINES - 1] = TREELIST_SYSCOLOR(COLOR_BTNSHADOW);
    colors.entry[TREELIST_COLOR_CURRENT - 1] = TREELIST_SYSCOLOR(COLOR_INFOBK);
    colors.entry[TREELIST_COLOR_CURRENT_TEXT - 1] = TREELIST_SYSCOLOR(COLOR_INFOTEXT);
    TreeList_SetColors(tree, &colors);
    // The picture is to show the control with the focus, with row 2 selected and the product
    // column current.
    SetFocus(tree);
    TreeList_SetCurrentCell(tree, 2, 1);
    winport::user32::ProcessMessages();
    // Has any outstanding painting done now, so the picture is taken of the finished control. The
    // two bitmaps are deleted after that, since the cells are drawn from them.
    UpdateWindow(tree);
    pictures::CheckWindow(tree, "sfttree_grid");
    DeleteObject(on);
    DeleteObject(off);
}

}  // namespace
