// The standard controls driven by messages and by the input seam: edit fields (typing, limits,
// EN_CHANGE on every change), list boxes, combo boxes (a subclassed combo box hears its list
// first), buttons, owner-drawn items, statics and scroll bars.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Creates standard controls as children of one parent window, drives them with messages and
// simulated input, and checks their state and the notifications the parent receives. The parent
// procedure turns each notification into a short string in the shared events list, so a test can
// compare both content and order. Simulated keys and clicks are followed by ProcessMessages before
// results are read, while sent messages take effect at once. Because the list is global, the
// fixture and its Make helper empty it before the part a test looks at.
std::vector<std::string> events;
HFONT drawnWith = nullptr;  // the font in the DC of the last WM_DRAWITEM

// Gives "id:code" from WM_COMMAND: the low word is the control's id, the high word the
// notification. Edit field 5 sending EN_CHANGE (0x300) reads "5:768".
std::string Event(WPARAM wParam) { return std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)); }

LRESULT CALLBACK Parent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_COMMAND: events.push_back(Event(wp)); return 0;
    case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        events.push_back("measure " + std::to_string(mi->CtlID));
        // This height must come back from LB_GETITEMHEIGHT in the owner-drawn list test.
        mi->itemHeight = 20;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // The font is read while the message is being handled, since the DC is only lent to the
        // parent for this one drawing.
        drawnWith = static_cast<HFONT>(GetCurrentObject(di->hDC, OBJ_FONT));
        events.push_back("draw " + std::to_string(di->CtlID) + " item " + std::to_string(static_cast<int>(di->itemID)) +
                         ((di->itemState & ODS_SELECTED) ? " selected" : ""));
        return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: events.push_back("scroll " + std::to_string(LOWORD(wp))); return 0;
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

// Owns the parent window, which is 400 by 300 and listens through Parent; controls made by Make
// sit at (10, 10) in its client area.
class ControlTest : public zeftest::TopWindowTest {
protected:
    void SetUp() override {
        parent = MakeTopWindow("ControlParent", Parent, "p", WS_POPUP | WS_VISIBLE, 400, 300);
        events.clear();
    }
    // Empties the events after creation, so a test starts without whatever the control sent while
    // being made. A test that wants those creation messages has to call CreateWindowExA itself.
    HWND Make(const char* cls, DWORD style, int id, int w = 120, int h = 100, const char* text = "") {
        HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        events.clear();
        return c;
    }
    // Holds up to 255 characters; a longer text would come back cut.
    std::string Text(HWND w) {
        char buf[256];
        GetWindowTextA(w, buf, sizeof buf);
        return buf;
    }
    int Count(const std::string& e) { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    HWND parent = nullptr;
};

TEST_F(ControlTest, EditTypingFiresChangeForEveryCharacterAndSetText) {
    HWND edit = Make("Edit", ES_AUTOHSCROLL, 5);
    SetFocus(edit);
    EXPECT_EQ(events, (std::vector<std::string>{"5:256"}));  // EN_SETFOCUS
    events.clear();
    winport::user32::TypeText("abc");
    winport::user32::PressKey(VK_BACK);
    winport::user32::ProcessMessages();
    EXPECT_EQ(Text(edit), "ab");
    // Three typed characters and one backspace make four changes, each with one EN_UPDATE and one
    // EN_CHANGE.
    EXPECT_EQ(Count("5:768"), 4);  // EN_CHANGE
    EXPECT_EQ(Count("5:1024"), 4); // EN_UPDATE
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    events.clear();
    // Setting the text from the program notifies as typing does, but clears the modified flag that
    // typing had set.
    SetWindowTextA(edit, "new");
    EXPECT_EQ(events, (std::vector<std::string>{"5:1024", "5:768"}));
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    // The caret is at the start after WM_SETTEXT; Home/End and shift-selection work on it.
    winport::user32::PressKey(VK_END);
    // End puts the caret behind "new", and Left with shift held selects the "w", so the X replaces
    // it and gives "neX".
    winport::user32::PressKey(VK_LEFT, true);
    winport::user32::TypeText("X");
    winport::user32::ProcessMessages();
    EXPECT_EQ(Text(edit), "neX");
    SetFocus(parent);
    EXPECT_EQ(events.back(), "5:512");  // EN_KILLFOCUS
}

TEST_F(ControlTest, EditLimitSelectionAndReadOnly) {
    HWND edit = Make("Edit", ES_AUTOHSCROLL, 6);
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    SetFocus(edit);
    winport::user32::TypeText("123456");
    winport::user32::ProcessMessages();
    EXPECT_EQ(Text(edit), "1234");
    // With a limit of 4, the characters 5 and 6 are refused, one notification each.
    EXPECT_EQ(Count("6:1281"), 2);  // EN_MAXTEXT for each refused character
    SendMessageA(edit, EM_SETSEL, 1, 3);
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    // Replacing "23" in "1234" leaves two characters, and the limit of 4 leaves room for two more,
    // so "xy" goes in and "z" is dropped.
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xyz"));  // two of the three fit
    EXPECT_EQ(Text(edit), "1xy4");
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    SendMessageA(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(Text(edit), "1234");
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    // The counter is not reset between tests, so only the difference counts: one beep for the one
    // key refused.
    int beeps = winport::user32::BeepCount();
    winport::user32::TypeText("z");
    winport::user32::ProcessMessages();
    EXPECT_EQ(Text(edit), "1234");
    EXPECT_EQ(winport::user32::BeepCount(), beeps + 1);
    HWND number = Make("Edit", ES_NUMBER | ES_UPPERCASE, 7);
    SetFocus(number);
    winport::user32::TypeText("1a2");
    winport::user32::ProcessMessages();
    // ES_NUMBER drops the typed "a" and keeps the digits around it.
    EXPECT_EQ(Text(number), "12");
}

TEST_F(ControlTest, MultiLineEditLines) {
    HWND edit = Make("Edit", ES_MULTILINE | ES_WANTRETURN, 8);
    SetWindowTextA(edit, "first\r\nsecond line\r\n\r\nlast");
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 7);
    // EM_LINELENGTH takes a character index, not a line number: character 8 lies in "second line",
    // which is 11 long.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 8, 0), 11);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 20, 0), 2);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 9, 0), -1);
    // EM_GETLINE reads the buffer's size from its first WORD, so that must be set before the call.
    // It adds no terminating null, which is why the string below is built with an explicit length
    // of 4.
    char line[16] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line;
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 3, reinterpret_cast<LPARAM>(line)), 4);
    EXPECT_EQ(std::string(line, 4), "last");
    // Backspace takes a whole line break.
    SendMessageA(edit, EM_SETSEL, 7, 7);
    SetFocus(edit);
    winport::user32::PressKey(VK_BACK);
    winport::user32::ProcessMessages();
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(Text(edit).substr(0, 11), "firstsecond");
}

TEST_F(ControlTest, ListBoxSelectionAndNotifications) {
    // LBS_SORT orders without regard to case: Apple is 0, fig is 1 and pear is 2. The indexes
    // below rely on this order.
    HWND list = Make("ListBox", LBS_NOTIFY | LBS_SORT, 9);
    for (const char* s : {"pear", "Apple", "fig"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char text[16];
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Apple");
    SendMessageA(list, LB_SETITEMDATA, 2, 99);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 99);
    // An index of -1 starts the search at the top. Both searches ignore case; the first matches a
    // prefix, the second the whole string.
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F")), 1);
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PEAR")), 2);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_TRUE(events.empty());  // no notification for a programmed selection
    // Rows are 13 pixels high, so y = 29 falls in the row from 26 to 38, which is pear.
    winport::user32::Click(list, 5, 2 * 13 + 3);  // the third item
    winport::user32::ProcessMessages();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Count("9:1"), 1);  // LBN_SELCHANGE
    winport::user32::Click(list, 5, 2 * 13 + 3);  // the same item: no change
    // The click gave the list the focus, so the key moves the selection from pear to fig and sends
    // the second LBN_SELCHANGE.
    winport::user32::PressKey(VK_UP);
    winport::user32::ProcessMessages();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Count("9:1"), 2);
    // The double click at y = 3 also selects row 0, which is why deleting string 0 below leaves no
    // selection.
    winport::user32::DoubleClick(list, 5, 3);
    winport::user32::ProcessMessages();
    EXPECT_EQ(events.back(), "9:2");  // LBN_DBLCLK
    // The answer is the number of strings left.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), -1);  // the selected item went
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(text)), LB_ERR);
    // Clearing the selection with -1 answers LB_ERR even though it works.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
}

TEST_F(ControlTest, MultipleSelectionAndMultiColumn) {
    // A height of 26 holds two rows of 13, so items run down a column before the next one begins:
    // 0 and 1, 2 and 3, 4 and 5.
    HWND list = Make("ListBox", LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_MULTICOLUMN, 10, 120, 26);
    for (int i = 0; i < 6; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    SendMessageA(list, LB_SETCOLUMNWIDTH, 40, 0);
    RECT r;
    // Item 3 is the second row of the second column, hence left 40 and top 13.
    SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));  // two rows per column
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 13);
    // LB_SETCURSEL is for single-selection lists; here LB_SETSEL has to be used.
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 0, 0), LB_ERR);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    SendMessageA(list, LB_SETSEL, TRUE, 4);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
    int items[4];
    EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[1], 4);
    // x = 85 lies in the third column, from 80 to 119, and y = 2 in its first row: item 2 * 2 + 0
    // = 4. The high word 0 says the point is inside the list.
    EXPECT_EQ(SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(85, 2)), MAKELONG(4, 0));
}

TEST_F(ControlTest, OwnerDrawnListMeasuresOnceAndDrawsItsItems) {
    // Created without Make, which would empty the events and lose the WM_MEASUREITEM sent during
    // creation.
    HWND list = CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 100, 60,
                                parent, reinterpret_cast<HMENU>(11), nullptr, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"measure 11"}));
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 20);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Whatever was there before, the rows below the items show the window colour.
    HDC dc = GetDC(list);
    RECT all{0, 0, 100, 60};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Paints the whole list red, so that any part the repaint misses would be seen in the pixel
    // check below.
    FillRect(dc, &all, red);
    DeleteObject(red);
    events.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_EQ(events, (std::vector<std::string>{"draw 11 item 0", "draw 11 item 1 selected"}));
    EXPECT_EQ(drawnWith, font);  // the items drawn with the list's font
    // Two items of 20 pixels end at y = 40, so y = 50 is background that the list itself must
    // erase.
    EXPECT_EQ(GetPixel(dc, 50, 50), GetSysColor(COLOR_WINDOW));
    ReleaseDC(list, dc);
    HWND button = Make("Button", BS_OWNERDRAW, 12);
    UpdateWindow(button);
    // Make emptied the events, so this is the button's drawing alone; a button has no items and
    // reports item 0.
    EXPECT_EQ(events, (std::vector<std::string>{"draw 12 item 0"}));
    // The list goes before the font, because it still refers to the font set with WM_SETFONT.
    DestroyWindow(list);
    DeleteObject(font);
}

// The room selector of the desktop program subclasses its combo box and must see the list's
// selection change before the parent hears CBN_SELCHANGE.
WNDPROC comboOriginal = nullptr;
// Logs the WM_COMMAND that the list sends to the combo box, then passes it on. The original
// procedure must still run, since it turns the list's message into the notification for the
// parent.
LRESULT CALLBACK ComboSubclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) events.push_back("subclass " + std::to_string(HIWORD(wp)));
    return CallWindowProcA(comboOriginal, w, m, wp, lp);
}

TEST_F(ControlTest, SubclassedComboSeesItsListFirst) {
    HWND combo = Make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 990, 160, 130);
    RECT r;
    GetWindowRect(combo, &r);
    // The height of 130 given at creation is for the box with its list open, so the closed box is
    // much lower.
    EXPECT_EQ(r.bottom - r.top, 21);  // closed: as high as its selection field
    for (const char* s : {"1: Office", "2: Hall", "3: ---"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageA(combo, CB_SETITEMDATA, 1, 2000000);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(Text(combo), "1: Office");
    EXPECT_TRUE(events.empty());
    // Subclassed only now, after the strings are in; the returned procedure is kept for
    // ComboSubclass to call.
    comboOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(combo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboSubclass)));
    // A person opens the list and picks the second room.
    winport::user32::ClickCenter(combo);
    winport::user32::ProcessMessages();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    HWND list = info.hwndList;
    ASSERT_NE(list, nullptr);
    // The list leaves the parent's client area when open, so it cannot be an ordinary child
    // window.
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_CHILD);  // the open list is a popup of its own, below the field
    RECT listRect;
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top, r.bottom);
    EXPECT_TRUE(IsWindowVisible(list));
    // y = 16 is in the second row, from 13 to 25, so "2: Hall" is picked.
    winport::user32::Click(list, 5, 13 + 3);
    winport::user32::ProcessMessages();
    std::vector<std::string> expected = {"990:3", "990:7", "subclass 1", "990:1", "990:9", "990:8"};
    EXPECT_EQ(events, expected);  // SETFOCUS, DROPDOWN, the list's LBN_SELCHANGE, SELCHANGE, SELENDOK, CLOSEUP
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 2000000);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Arrow keys on the closed list change the selection and notify too.
    events.clear();
    SetFocus(combo);
    // Moves from item 1 to item 2, the last one, so of the two presses only this one notifies.
    winport::user32::PressKey(VK_DOWN);
    winport::user32::PressKey(VK_DOWN);  // already the last: nothing
    winport::user32::ProcessMessages();
    EXPECT_EQ(Count("990:1"), 1);
    // The key's change reaches the subclass as the list's LBN_SELCHANGE, before the parent hears.
    auto heard = std::find(events.begin(), events.end(), "subclass 1");
    // Must stop the test when nothing was found, since the next line reads the entry after this
    // one.
    ASSERT_NE(heard, events.end());
    EXPECT_EQ(*(heard + 1), "990:1");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(combo, WM_GETTEXTLENGTH, 0, 0), 6);
}

TEST_F(ControlTest, DropDownComboEditsItsText) {
    HWND combo = Make("ComboBox", CBS_DROPDOWN | CBS_SORT, 20, 160, 100);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
    SetFocus(combo);
    // The combo box passes the focus on to its edit field, yet the parent hears the notification
    // under the combo's own id.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1001);  // the edit field takes the focus
    EXPECT_EQ(events, (std::vector<std::string>{"20:3"}));  // CBN_SETFOCUS
    winport::user32::TypeText("be");
    winport::user32::ProcessMessages();
    EXPECT_EQ(Text(combo), "be");
    EXPECT_EQ(Count("20:5"), 2);  // CBN_EDITCHANGE per character
    // Typing "be" does not select "beta", although it is a prefix of it; only a selection message
    // does.
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b"));
    EXPECT_EQ(Text(combo), "beta");
    EXPECT_EQ(Count("20:5"), 2);  // not for a programmed change
    char item[16];
    // The answer is the length of the text, without the null; sorting put "alpha" at index 0.
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item)), 5);
    EXPECT_STREQ(item, "alpha");
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(combo), "");
}

// The dropped list takes the width set for it, below its box; wider than the room left at the
// screen's right edge it moves left to stay on the screen.
TEST_F(ControlTest, ADroppedListAsWideAsSetStaysOnTheScreen) {
    HWND combo = Make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 21, 120, 100);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("TSD-200 ceiling swirl diffuser, 200x200"));
    EXPECT_EQ(SendMessageA(combo, CB_SETDROPPEDWIDTH, 300, 0), 300);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    // With the parent at screen - 200 the box starts 10 further right, so a list of 300 would end
    // 110 pixels beyond the edge and must move left until its right side is at the screen's width.
    struct Case { int parentX; bool moved; } cases[] = {{0, false}, {screen - 200, true}};
    for (const Case& c : cases) {
        SetWindowPos(parent, nullptr, c.parentX, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        winport::user32::ProcessMessages();
        RECT box, list;
        GetWindowRect(combo, &box);
        GetWindowRect(info.hwndList, &list);
        EXPECT_EQ(list.right - list.left, 300) << c.parentX;
        EXPECT_EQ(list.top, box.bottom) << c.parentX;
        if (c.moved) {
            EXPECT_EQ(list.right, screen) << c.parentX;
        } else {
            EXPECT_EQ(list.left, box.left) << c.parentX;
        }
        // Closed before the parent moves, so the next case opens the list afresh and its place is
        // worked out again.
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        winport::user32::ProcessMessages();
    }
}

TEST_F(ControlTest, ButtonsCheckAndNotify) {
    // Each style gets three clicks, and the check state is compared after each one.
    struct Case { DWORD style; std::vector<UINT> afterClicks; } cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},  // the owner checks it
        {BS_PUSHBUTTON | BS_PUSHLIKE, {0, 0, 0}},
    };
    int id = 30;
    for (const Case& c : cases) {
        HWND b = Make("Button", c.style, ++id, 80, 20);
        for (UINT expected : c.afterClicks) {
            winport::user32::ClickCenter(b);
            winport::user32::ProcessMessages();
            EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected)) << std::hex << c.style;
        }
        // All styles send BN_CLICKED (0) for each of the three clicks, whether or not the check
        // state changed.
        EXPECT_EQ(Count(std::to_string(id) + ":0"), 3);
    }
    // Radio buttons of one group: checking one unchecks the others; space clicks too.
    HWND r1 = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 40, 80, 20);
    HWND r2 = Make("Button", BS_AUTORADIOBUTTON, 41, 80, 20);
    HWND other = Make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 42, 80, 20);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(r1, BM_CLICK, 0, 0);
    SetFocus(r2);
    // Space presses the focused button r2, which takes the check from r1.
    winport::user32::PressKey(VK_SPACE);
    winport::user32::ProcessMessages();
    EXPECT_EQ(SendMessageA(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Disabled buttons are not clicked; a press dragged off the button is no click.
    EnableWindow(r1, FALSE);
    events.clear();
    SendMessageA(r1, BM_CLICK, 0, 0);
    HWND push = Make("Button", BS_PUSHBUTTON, 43, 80, 20);
    SendMessageA(push, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_NE(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // x = 500 is outside the 80 pixel wide button, so the release ends the press without a
    // BN_CLICKED.
    SendMessageA(push, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_TRUE(events.empty());
    // Not a real bitmap, just a value to be stored and handed back. The first BM_SETIMAGE answers
    // 0 because no image was set before, and asking for an icon gives 0 because a bitmap was
    // stored.
    HANDLE image = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(SendMessageA(push, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)), 0);
    EXPECT_EQ(SendMessageA(push, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(image));
    EXPECT_EQ(SendMessageA(push, BM_GETIMAGE, IMAGE_ICON, 0), 0);
}

TEST_F(ControlTest, StaticsLetClicksThroughUnlessTheyNotify) {
    HWND plain = Make("Static", SS_LEFT, 50, 100, 20, "label");
    // The static covers x 10 to 109 and y 10 to 29 of the parent, so the point (20, 15) is on it.
    winport::user32::Click(parent, 20, 15);  // over the static: the parent gets the click
    MSG msg;
    // Takes the button press out of the queue before ProcessMessages can dispatch it, to see which
    // window it is addressed to.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, parent);
    winport::user32::ProcessMessages();
    // The next static is made at the same place, so the first must be gone before the click is
    // repeated.
    DestroyWindow(plain);
    Make("Static", SS_NOTIFY, 51, 100, 20, "link");
    winport::user32::Click(parent, 20, 15);
    winport::user32::ProcessMessages();
    EXPECT_EQ(events, (std::vector<std::string>{"51:0"}));  // STN_CLICKED
}

// A static text and a group box whose text is made shorter (another language) show nothing of
// the longer text they had; the parent answers the colour messages with the default.
TEST_F(ControlTest, AStaticOrGroupBoxGivenAShorterTextErasesTheOldOne) {
    // The style also chooses the class: SS_LEFT makes a Static, BS_GROUPBOX a Button.
    for (DWORD style : {static_cast<DWORD>(SS_LEFT), static_cast<DWORD>(BS_GROUPBOX)}) {
        SCOPED_TRACE(style);
        HWND control = Make(style == SS_LEFT ? "Static" : "Button", style, 60, 220, 60, "Dimensions and conditions");
        winport::user32::ProcessMessages();
        SetWindowTextA(control, "Dim");
        winport::user32::ProcessMessages();
        zeftest::Canvas picture(220, 60);
        zeftest::CopyWindowPicture(control, picture);
        // Beyond the short text, in the row of the label: no ink of the old one.
        int ink = 0;
        // Columns before 50 are left out because "Dim" itself is drawn there; the old text was
        // long enough to reach past them.
        for (int y = 0; y < 14; ++y)
            for (int x = 50; x < 200; ++x) ink += picture.At(x, y) == GetSysColor(COLOR_WINDOWTEXT);
        EXPECT_EQ(ink, 0);
        DestroyWindow(control);
    }
}

TEST_F(ControlTest, ScrollBars) {
    HWND bar = Make("ScrollBar", SBS_VERT, 60, 16, 100);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 95, 0};
    // The highest position is 100 - 20 + 1 = 81, so the 95 asked for is cut to 81.
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, FALSE), 81);  // the position stops at max - page + 1
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 81);
    // The answer is the old position, 81; the new one, -5, is raised to the minimum of 0.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, FALSE), 81);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    SetFocus(bar);
    winport::user32::PressKey(VK_DOWN);
    winport::user32::ClickCenter(bar);
    winport::user32::ProcessMessages();
    // The key gives SB_LINEDOWN (1) and the click SB_PAGEDOWN (3), each closed by SB_ENDSCROLL
    // (8). The click pages down because the position is 0, which puts the thumb at the top, above
    // the centre of the bar.
    EXPECT_EQ(events, (std::vector<std::string>{"scroll 1", "scroll 8", "scroll 3", "scroll 8"}));
    // From here on it is the parent window's own vertical scroll bar, whose range and position are
    // kept apart from those of the control.
    SetScrollRange(parent, SB_VERT, 0, 10, FALSE);
    SetScrollPos(parent, SB_VERT, 7, FALSE);
    int lo, hi;
    GetScrollRange(parent, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 10);
    EXPECT_EQ(GetScrollPos(parent, SB_VERT), 7);
}

}  // namespace
