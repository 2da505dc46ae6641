// The tree grid unit over a tree-list control in a window: set-up answers, filling from a data
// source, editing cells in place by keys as a person does (with the checks on typed numbers and
// their one message), toggles and choices read back into the source's variables.
#include "treegrid.h"

#include <windows.h>
#include <winport.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the test source: a cell of each kind from check to double.
struct Row {
    // The order of the fields is the order of the columns, and a column's kind is its number plus
    // one: check is column 0 and kind 1, precise is column 7 and kind 8.
    char check = 0;
    int32_t choice = 0;
    // Room for nine characters and the closing zero; Source passes this size on as the cell's
    // width.
    char text[10] = "";
    int16_t small = 0;
    int32_t whole = 0;
    int32_t wide = 0;
    float single = 0;
    double precise = 0;
};

// Source hands out addresses inside these rows, so a change of the vector's size makes the ones
// given before invalid.
std::vector<Row> rows;
bool mayEdit = true;
const char* choices[] = {"Wall", "Ceiling", "Floor", "Wall", nullptr};  // "Wall" twice
std::vector<std::string> messages;
std::vector<int> titleClicks;

// Plays the program's side of the grid: it describes columns, gives each cell's variable and
// limits, and answers from the globals above, which a test changes to steer it. The key is
// ignored, so each grid set up with this function shares the same rows.
INT_PTR Source(int, int request, int row, int column, int index, void* pointer) {
    switch (request) {
    case GRID_REQ_COLUMN: {
        static const char* titles[] = {"On", "Place", "Name", "Short", "Int", "Long", "Float", "Double"};
        auto* c = static_cast<GRID_COLUMN*>(pointer);
        c->title = titles[column];
        c->width = 60;
        // Added to the style already there. Clickable titles are what brings GRID_REQ_TITLE_CLICK.
        c->style |= TREELIST_COLSTYLE_CLICKABLE;
        return 0;
    }
    case GRID_REQ_CELL: {
        // The number of rows is never told outright: 0 means that there is no such row. With three
        // rows, row 3 gives 0, and with none row 0 already does.
        if (row < 0 || row >= static_cast<int>(rows.size())) return 0;
        // A negative column asks only whether the row exists, so the pointer is not touched.
        if (column < 0) return 1;
        auto* v = static_cast<GRID_VALUE*>(pointer);
        Row& r = rows[row];
        v->kind = column + 1;
        // The addresses go out untyped, so this order must agree with the kinds. A wrong pair
        // would make gridReadValues write a value of the wrong size into the row.
        void* values[] = {&r.check, &r.choice, r.text, &r.small, &r.whole, &r.wide, &r.single, &r.precise};
        v->value = values[column];
        // For the float column 6 is the width in characters, so 2.25 shows as "  2.25"; 0
        // elsewhere means no padding, as in "0.00".
        v->width = column == 2 ? static_cast<int>(sizeof r.text) : column == 6 ? 6 : 0;
        v->precision = 2;
        // The wide limits of the other columns lie beyond 16 and 32 bits. So 40000 in the short
        // column is refused for its type, with "Invalid for number", and not with the text that
        // names the limits.
        v->minimum = column == 6 ? 0 : -1e12;
        v->maximum = column == 6 ? 100 : 1e12;
        return 1;
    }
    // The fifth entry is null and is not given out; index 4 gets 0 like one out of range, and the
    // drop-down list has four entries.
    case GRID_REQ_CHOICE_TEXT: return index >= 0 && index < 4 ? reinterpret_cast<INT_PTR>(choices[index]) : 0;
    case GRID_REQ_MAY_EDIT: return mayEdit;
    case GRID_REQ_TITLE_CLICK: titleClicks.push_back(column); return 0;
    default: return 0;
    }
}

// The control reports to its parent with WM_COMMAND, and gridNotify turns these reports into
// editing and title clicks. The number 100 must be the same here, at the control's creation and in
// gridSetup.
LRESULT CALLBACK Dialog(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && LOWORD(wp) == 100) return gridNotify(w, m, wp, lp);
    return DefWindowProcA(w, m, wp, lp);
}

// Takes the place of the message box, which would otherwise wait for a person, and keeps the text
// for the test to compare.
int Answer(HWND, const char* text, const char*, UINT, void*) {
    messages.push_back(text);
    return IDOK;
}

class TreeGrid : public zeftest::TopWindowTest {
protected:
    // The order matters: TreeList_Init comes before a control of its class is created, and the
    // control before gridSetup, which answers 5 when the dialog has no control with the given id.
    void SetUp() override {
        TreeList_Init();
        dialog = MakeTopWindow("TreeGridDialog", Dialog, "grid", WS_POPUP | WS_VISIBLE, 560, 200);
        grid = CreateWindowExA(WS_EX_CLIENTEDGE, TREELIST_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 5, 5, 550, 190,
                               dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), nullptr, nullptr);
        // Rows 0 and 2 stay all zero; row 1 gets values that differ from the defaults, so that a
        // mixed-up row or column shows.
        rows.assign(3, Row{});
        rows[1].check = 1;
        rows[1].choice = 2;
        strcpy(rows[1].text, "abc");
        rows[1].single = 2.25f;
        rows[1].wide = -7;
        mayEdit = true;
        messages.clear();
        titleClicks.clear();
        oldHook = winport::SetMessageBoxHook(Answer, nullptr);
        ASSERT_EQ(gridSetup(7, dialog, 100, Source, 8), 0);
    }
    void TearDown() override {
        // Frees key 7; while it is in use, the next test's gridSetup would answer -1.
        gridUnregister(7);
        winport::SetMessageBoxHook(oldHook, nullptr);
        zeftest::TopWindowTest::TearDown();
    }

    std::string Text(int row, int column) {
        char buffer[256];
        // TreeList_GetCellText takes no column but reads the one set here. The setting stays with
        // the control after the call.
        TreeList_SetTextColumn(grid, column);
        TreeList_GetCellText(grid, row, buffer, sizeof buffer);
        return buffer;
    }

    // Opens the text editor on a cell with F2, as a person would; the editor, or null.
    HWND Edit(int row, int column) {
        // PressKey goes to the window with the focus, and F2 acts on the current cell, so both are
        // set before the key.
        SetFocus(grid);
        TreeList_SetCurrentCell(grid, row, column);
        winport::user32::PressKey(VK_F2);
        winport::user32::ProcessMessages();
        return gridFind(7)->textEditor;
    }

    // Goes to whatever has the focus, normally the editor that Edit opened. The key ends the
    // input: VK_RETURN to store it, VK_ESCAPE to drop it.
    void Type(const char* text, UINT key) {
        winport::user32::TypeText(text);
        winport::user32::PressKey(key);
        winport::user32::ProcessMessages();
    }

    HWND dialog = nullptr, grid = nullptr;
    winport::MessageBoxHook oldHook = nullptr;
};

// The first case has everything wrong and gets 1, the answer for the key. The later ones mend one
// argument after another, which shows that the checks run in the order key, dialog, id, number of
// columns, control.
TEST_F(TreeGrid, SetUpRefusesInItsOrder) {
    struct Case {
        int key;
        HWND dialog;
        int id, columns, result;
    } cases[] = {
        {0, nullptr, 0, 0, 1}, {7, dialog, 100, 8, -1}, {8, nullptr, 100, 8, 2}, {8, dialog, 0, 8, 3},
        {8, dialog, 100, 0, 4}, {8, dialog, 100, 21, 4}, {8, dialog, 101, 8, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(gridSetup(c.key, c.dialog, c.id, Source, c.columns), c.result) << c.key;
    // Key 7 from SetUp and the nine keys 20 to 28 fill the table, so key 30 gets -2. This also
    // shows that the refused cases kept no place, that a null source is accepted and that several
    // keys may share one control.
    for (int key = 20; key < 29; ++key) EXPECT_EQ(gridSetup(key, dialog, 100, nullptr, 1), 0);  // ten in all
    EXPECT_EQ(gridSetup(30, dialog, 100, Source, 1), -2);
    for (int key = 20; key < 29; ++key) EXPECT_EQ(gridUnregister(key), 0);
    // A key already given up answers 1 here, while filling and reading answer -1.
    EXPECT_EQ(gridUnregister(20), 1);
    EXPECT_EQ(gridFill(20), -1);
    EXPECT_EQ(gridReadValues(20), -1);
}

TEST_F(TreeGrid, FillShowsEveryKindAndAnEmptySourceGivesNoRows) {
    ASSERT_EQ(gridFill(7), 0);
    EXPECT_EQ(TreeList_GetRowCount(grid), 3);
    // Row 1 has choice 2, which is the third text.
    EXPECT_EQ(Text(1, 1), "Floor");
    EXPECT_EQ(Text(1, 2), "abc");
    EXPECT_EQ(Text(1, 5), "-7");
    EXPECT_EQ(Text(1, 6), "  2.25");
    EXPECT_EQ(Text(0, 7), "0.00");
    HBITMAP on = gridPicture(0), off = gridPicture(1), combo = gridPicture(2);
    ASSERT_TRUE(on && off && combo);
    EXPECT_TRUE(on != off && off != combo && on != combo);
    struct Case {
        int row, column;
        HBITMAP picture;
        int align;
    } cases[] = {{0, 0, off, TREELIST_PICTURE_LEFT}, {1, 0, on, TREELIST_PICTURE_LEFT}, {1, 1, combo, TREELIST_PICTURE_RIGHT}};
    for (const Case& c : cases) {
        GRID_CELL_ATTR attr{};
        attr.row = c.row;
        attr.column = c.column;
        TreeList_GetCellAttr(grid, &attr);
        EXPECT_EQ(attr.picture, c.picture) << c.row << "," << c.column;
        EXPECT_EQ(attr.pictureAlign, c.align);
        EXPECT_NE(attr.data, 0);
    }
    // A title click goes to the source with the clicked column.
    RECT cell;
    TreeList_GetCellRect(grid, 0, 3, TRUE, &cell, 0);
    // Half the height of the first row's top edge lies in the title strip above the rows: with a
    // top of 18 the click is at 9.
    winport::user32::Click(grid, cell.left + 5, cell.top / 2);
    winport::user32::ProcessMessages();
    EXPECT_EQ(titleClicks, std::vector<int>{3});

    rows.clear();
    // An empty source is no error: filling and reading back both answer 0.
    ASSERT_EQ(gridFill(7), 0);
    EXPECT_EQ(TreeList_GetRowCount(grid), 0);
    EXPECT_EQ(gridReadValues(7), 0);
}

// The cases run one after another on row 0, so a refused one must show what the case before it
// left: "100.01" leaves "  0.00" because "0" was stored just before.
TEST_F(TreeGrid, TypedNumbersAreCheckedAndOnlyAcceptedOnesReachTheVariables) {
    ASSERT_EQ(gridFill(7), 0);
    struct Case {
        int column;
        const char* typed;
        const char* shown;      // the cell's text afterwards
        const char* message;    // null: accepted
    } cases[] = {
        {6, "1,5", "  1.50", nullptr},
        {6, "100", "100.00", nullptr},     // the limits themselves are accepted
        {6, "0", "  0.00", nullptr},
        {6, "100.01", "  0.00", "0.00 ... 100.00"},
        {6, "abc", "  0.00", "Invalid for number"},
        {5, "99999999999", "0", "Invalid for number"},  // beyond 32 bits
        {3, "40000", "0", "Invalid for number"},        // beyond 16 bits
        {5, "-2147483648", "-2147483648", nullptr},
        {2, "a name", "a name", nullptr},
    };
    for (const Case& c : cases) {
        // Each case counts its own messages; without this an earlier refusal would be taken for
        // this one's.
        messages.clear();
        HWND editor = Edit(0, c.column);
        ASSERT_NE(editor, nullptr) << c.typed;
        Type(c.typed, VK_RETURN);
        if (c.message) {
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.typed;
            EXPECT_EQ(gridFind(7)->textEditor, editor);  // kept open with the focus
            EXPECT_EQ(GetFocus(), editor);
            winport::user32::PressKey(VK_RETURN);  // a second refusal shows nothing
            winport::user32::ProcessMessages();
            EXPECT_EQ(messages.size(), 1u);
            // The refused text would keep the editor open for the next case; Escape drops it and
            // brings the cell's old text back.
            winport::user32::PressKey(VK_ESCAPE);
            winport::user32::ProcessMessages();
        } else {
            EXPECT_TRUE(messages.empty()) << c.typed << ": " << (messages.empty() ? "" : messages[0]);
        }
        EXPECT_EQ(gridFind(7)->textEditor, nullptr) << c.typed;
        EXPECT_FALSE(IsWindow(editor));
        EXPECT_EQ(Text(0, c.column), c.shown) << c.typed;
        if (c.column == 6 && !c.message) {
            // Read back: the variable takes the value the cell shows.
            gridReadValues(7);
            // atof skips the padding. The exact comparison holds because 1.5, 100 and 0 fit a
            // float without rounding; a case such as 0.1 would fail here.
            EXPECT_DOUBLE_EQ(rows[0].single, atof(c.shown));
        }
    }
    gridReadValues(7);
    EXPECT_EQ(rows[0].wide, INT32_MIN);
    // Still 0: 40000 was refused and not cut down to 16 bits.
    EXPECT_EQ(rows[0].small, 0);
    EXPECT_STREQ(rows[0].text, "a name");
}

TEST_F(TreeGrid, EscapeAndLeavingTheEditorKeepTheOldTextAndAClosedCellNeverOpens) {
    ASSERT_EQ(gridFill(7), 0);
    HWND editor = Edit(1, 2);
    ASSERT_NE(editor, nullptr);
    char start[32];
    GetWindowTextA(editor, start, sizeof start);
    EXPECT_STREQ(start, "abc");  // the cell's whole text
    Type("xyz", VK_ESCAPE);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(Text(1, 2), "abc");
    EXPECT_EQ(GetFocus(), grid);

    // Leaving the editor with a refused value closes it without storing and without a second box.
    editor = Edit(1, 6);
    ASSERT_NE(editor, nullptr);
    winport::user32::TypeText("500");
    winport::user32::ProcessMessages();
    // Taking the focus away is what ends the edit here, with no key pressed. 500 is over the limit
    // of 100, so the one message appears and the cell keeps 2.25.
    SetFocus(dialog);
    winport::user32::ProcessMessages();
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(Text(1, 6), "  2.25");
    EXPECT_EQ(messages, std::vector<std::string>{"0.00 ... 100.00"});

    // A key typed into the grid opens the editor with that character.
    SetFocus(grid);
    TreeList_SetCurrentCell(grid, 2, 2);
    // The answer -2 says that the key was used up by opening the editor; -1 says that none was
    // opened, as for VK_RETURN below or while the source forbids editing.
    EXPECT_EQ(gridEditByKey(0, 'Q'), -2);
    ASSERT_NE(gridFind(7)->textEditor, nullptr);
    GetWindowTextA(gridFind(7)->textEditor, start, sizeof start);
    EXPECT_STREQ(start, "Q");
    // Closes the editor first, so that the next answer is about the key and not about an editor
    // still open.
    winport::user32::PressKey(VK_ESCAPE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(gridEditByKey(0, VK_RETURN), -1);

    // The source now refuses, and both ways in must respect it: F2 and a typed character.
    mayEdit = false;
    EXPECT_EQ(Edit(1, 2), nullptr);
    EXPECT_EQ(gridEditByKey(0, 'Q'), -1);
    EXPECT_EQ(gridFind(7)->textEditor, nullptr);
}

TEST_F(TreeGrid, ChecksAndChoicesAreReadBackFromTheCells) {
    ASSERT_EQ(gridFill(7), 0);
    // A check toggled twice gives its old value back; once, the other.
    SetFocus(grid);
    TreeList_SetCurrentCell(grid, 1, 0);
    // Row 1 goes from 1 to 0 and back to 1; row 0, toggled once below, goes from 0 to 1.
    for (int i = 0; i < 2; ++i) {
        winport::user32::PressKey(VK_F4);
        winport::user32::ProcessMessages();
    }
    TreeList_SetCurrentCell(grid, 0, 0);
    winport::user32::PressKey(VK_F4);
    winport::user32::ProcessMessages();
    // The choice cell shows "Wall", which is choice 0 and choice 3: the higher one is stored.
    TreeList_SetTextColumn(grid, 1);
    // Changes only the cell's text. The variable follows at gridReadValues, which finds the choice
    // by comparing texts, so two equal texts cannot be told apart.
    TreeList_SetCellText(grid, 1, "Wall");
    gridReadValues(7);
    EXPECT_EQ(rows[1].check, 1);
    EXPECT_EQ(rows[0].check, 1);
    EXPECT_EQ(rows[1].choice, 3);
    EXPECT_EQ(rows[0].choice, 3);  // choice 0 shows "Wall" too

    // The drop-down editor opens over a choice cell with its present choice and stores the one made.
    TreeList_SetCurrentCell(grid, 2, 1);
    winport::user32::PressKey(VK_F4);
    winport::user32::ProcessMessages();
    HWND combo = gridFind(7)->choiceEditor;
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);  // the last "Wall" 
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    // CB_SETCURSEL sends no notification of its own, so the one a person's choice would cause is
    // sent by hand, to the grid and with the combo's handle.
    SendMessageA(grid, WM_COMMAND, MAKEWPARAM(1004, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    winport::user32::ProcessMessages();
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_EQ(gridFind(7)->choiceEditor, nullptr);
    EXPECT_EQ(Text(2, 1), "Floor");
    gridReadValues(7);
    EXPECT_EQ(rows[2].choice, 2);
}

// The rows are changed before gridFill, since the cells take their texts and pictures from the
// source there.
TEST_F(TreeGrid, LooksLikeAClassicGridWithItsCellPictures) {
  rows[2].check = 1;
  rows[2].choice = 1;
  strcpy(rows[2].text, "x");
  rows[2].precise = 12.5;
  ASSERT_EQ(gridFill(7), 0);
  // The focus and the current cell are part of the picture, so they are set to fixed places before
  // it is taken.
  SetFocus(grid);
  TreeList_SetCurrentCell(grid, 1, 2);
  winport::user32::ProcessMessages();
  zeftest::ExpectWindowPicture(grid, std::string(DRANMERE_TEST_PICTURES) + "/treegrid_kinds.png", "treegrid_kinds",
                               0.002, std::getenv("DRANMERE_UPDATE_PICTURES") != nullptr);
}

}  // namespace
