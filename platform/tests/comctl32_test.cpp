// The common controls driven by messages and by the input seam: their state read back and the
// notifications their parent receives, in the order it receives them (a vetoed change keeps the
// old state), and a dialog made of them kept as a picture.
#include <commctrl.h>
#include <windows.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/tests_resource.h"
#include "window_picture.h"

namespace {

// What the parent heard: "code" or "code item" for list and tree views; a code in `veto` is
// answered TRUE.
std::vector<std::string> heard;
// Read by Parent at each WM_NOTIFY, so a test sets it just before the step to be refused. SetUp
// empties it for the next test.
std::vector<UINT> veto;
// Taken from the last selection or expansion that was reported, so a test reads it right after the
// step it is about. SetUp does not reset it.
HTREEITEM lastTreeNew = nullptr;
UINT lastTreeAction = 0;

// Turns a notification code into the word the tests compare. An empty result keeps the
// notification out of `heard`, but Parent still looks its code up in `veto`.
std::string Name(UINT code) {
    switch (code) {
    case TCN_SELCHANGING: return "selchanging";
    case TCN_SELCHANGE: return "selchange";
    case NM_CLICK: return "click";
    case NM_DBLCLK: return "dblclk";
    case NM_RCLICK: return "rclick";
    case LVN_ITEMCHANGING: return "itemchanging";
    case LVN_ITEMCHANGED: return "itemchanged";
    case LVN_INSERTITEM: return "insertitem";
    case LVN_DELETEITEM: return "deleteitem";
    case LVN_DELETEALLITEMS: return "deleteall";
    case LVN_COLUMNCLICK: return "columnclick";
    case LVN_ITEMACTIVATE: return "itemactivate";
    case TVN_SELCHANGINGA: return "tv-selchanging";
    case TVN_SELCHANGEDA: return "tv-selchanged";
    case TVN_ITEMEXPANDINGA: return "expanding";
    case TVN_ITEMEXPANDEDA: return "expanded";
    case TVN_DELETEITEMA: return "tv-delete";
    case TTN_GETDISPINFOA: return "tip-text";
    case TTN_SHOW: return "tip-show";
    case TTN_POP: return "tip-pop";
    default: return std::string();  // focus and key notifications are not recorded
    }
}

// Window procedure of the test parents. WM_HELP is recorded and then passed on to the default
// procedure; WM_NOTIFY is recorded and answered here, with TRUE for a code in `veto` and FALSE
// otherwise.
LRESULT CALLBACK Parent(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_HELP) heard.push_back("help " + std::to_string(reinterpret_cast<HELPINFO*>(lp)->iCtrlId));
    if (m != WM_NOTIFY) return DefWindowProcA(w, m, wp, lp);
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    std::string name = Name(hdr->code);
    // These notifications carry the item index, which is appended: a change of the third row is
    // heard as "itemchanged 2".
    if (hdr->code == LVN_ITEMCHANGING || hdr->code == LVN_ITEMCHANGED || hdr->code == LVN_DELETEITEM ||
        hdr->code == LVN_INSERTITEM || hdr->code == LVN_ITEMACTIVATE)
        name += " " + std::to_string(reinterpret_cast<NMLISTVIEW*>(lp)->iItem);
    // A header click concerns a column, not an item, and its index travels in iSubItem.
    if (hdr->code == LVN_COLUMNCLICK) name += " " + std::to_string(reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem);
    if (hdr->code == TVN_SELCHANGEDA || hdr->code == TVN_ITEMEXPANDEDA) {
        auto* tv = reinterpret_cast<NMTREEVIEWA*>(lp);
        lastTreeNew = tv->itemNew.hItem;
        lastTreeAction = tv->action;
    }
    // The tools are registered by window handle, so idFrom is the control's HWND and is turned
    // back into its id, as in "tip-text 1001". The text handed back is a literal, so it outlives
    // this call.
    if (hdr->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lp);
        name += " " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(info->hdr.idFrom)));
        info->lpszText = const_cast<char*>("Opens the project");
    }
    // Recorded before the veto is looked up, so a refused request still shows in `heard`.
    if (!name.empty()) heard.push_back(name);
    return std::find(veto.begin(), veto.end(), hdr->code) != veto.end();
}

// Gives each test a visible parent whose procedure records into the shared `heard`. Controls are
// made with Make, driven by messages or input, and judged by their state and by what `heard` holds
// afterwards.
class CommonControls : public zeftest::TopWindowTest {
protected:
    void SetUp() override {
        InitCommonControls();
        parent = MakeTopWindow("CommonControlsParent", Parent, "p", WS_POPUP | WS_VISIBLE, 420, 320);
        // Cleared after the parent is made, so nothing from its creation or from an earlier test
        // is left.
        heard.clear();
        veto.clear();
    }
    // Makes a child control of `parent`; for a child window the menu argument carries the control
    // id. Pending messages are processed and `heard` is emptied before returning, so the test sees
    // just what it causes itself. Filling the control afterwards can notify again and may need
    // another clear.
    HWND Make(const char* cls, DWORD style, int id, int x = 10, int y = 10, int w = 300, int h = 200) {
        HWND c = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        winport::user32::ProcessMessages();
        heard.clear();
        return c;
    }
    HWND parent = nullptr;
};

// Clicks the middle of a rectangle given in client coordinates of `w`, then processes the messages
// so that the notifications have arrived when it returns.
void ClickAt(HWND w, const RECT& r) {
    winport::user32::Click(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    winport::user32::ProcessMessages();
}

// ---- tab control ------------------------------------------------------------------------------
void AddTabs(HWND tab, std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* name : names) {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(name);
        // The data differs from the index, so a test can tell the two apart: "Room" at index 1
        // carries 101.
        item.lParam = 100 + i;
        EXPECT_EQ(TabCtrl_InsertItem(tab, i, &item), i);
        ++i;
    }
}

TEST_F(CommonControls, TabChangeByClickAsksFirstAndAVetoKeepsTheOldTab) {
    HWND tab = Make(WC_TABCONTROLA, WS_CLIPSIBLINGS, 995);
    AddTabs(tab, {"Project", "Room", "Ventilation"});
    EXPECT_EQ(TabCtrl_GetItemCount(tab), 3);
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);  // the first tab inserted is selected
    char text[32];
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    // On reading, pszText is a buffer of the caller's and this is its size; on insertion in
    // AddTabs it was the text itself.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(TabCtrl_GetItem(tab, 1, &item));
    EXPECT_STREQ(text, "Room");
    EXPECT_EQ(item.lParam, 101);

    RECT r;
    ASSERT_TRUE(TabCtrl_GetItemRect(tab, 1, &r));
    ClickAt(tab, r);
    // The parent is asked, then told, and hears of the click last.
    EXPECT_EQ(heard, (std::vector<std::string>{"selchanging", "selchange", "click"}));
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);

    heard.clear();
    veto = {TCN_SELCHANGING};
    ASSERT_TRUE(TabCtrl_GetItemRect(tab, 2, &r));
    ClickAt(tab, r);
    // The refusal removes "selchange" and leaves the click: the mouse event happened even though
    // the tab did not change.
    EXPECT_EQ(heard, (std::vector<std::string>{"selchanging", "click"}));
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);

    // Arrow keys ask the same way; TCM_SETCURSEL selects without asking.
    heard.clear();
    veto.clear();
    // Keys go to the window with the focus. From tab 1 the right arrow leads to tab 2.
    SetFocus(tab);
    winport::user32::PressKey(VK_RIGHT);
    winport::user32::ProcessMessages();
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"selchanging", "selchange"}));
    heard.clear();
    // The answer is the tab selected before, here 2. Index 7 is out of range for three tabs: it
    // answers -1 and leaves tab 0 selected.
    EXPECT_EQ(TabCtrl_SetCurSel(tab, 0), 2);
    EXPECT_EQ(TabCtrl_SetCurSel(tab, 7), -1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
}

TEST_F(CommonControls, TabDisplayAreaAdjustsBothWaysAndDeletionKeepsTheSelectionInRange) {
    HWND tab = Make(WC_TABCONTROLA, 0, 995);
    AddTabs(tab, {"A", "B", "C"});
    RECT client;
    GetClientRect(tab, &client);
    // A copy, because TabCtrl_AdjustRect changes the rectangle in place. FALSE goes from the
    // control's rectangle to its page area, TRUE goes back, and the round trip must end exactly at
    // the client rectangle.
    RECT area = client;
    TabCtrl_AdjustRect(tab, FALSE, &area);
    RECT first;
    TabCtrl_GetItemRect(tab, 0, &first);
    EXPECT_GT(area.top, first.bottom);  // below the tabs
    EXPECT_GT(area.left, client.left);
    EXPECT_LT(area.right, client.right);
    TabCtrl_AdjustRect(tab, TRUE, &area);
    EXPECT_TRUE(EqualRect(&area, &client));

    // The flags start at 0, so TCHT_ONITEM must come from the hit test.
    TCHITTESTINFO hit{{(first.left + first.right) / 2, (first.top + first.bottom) / 2}, 0};
    EXPECT_EQ(TabCtrl_HitTest(tab, &hit), 0);
    EXPECT_EQ(hit.flags, (UINT)TCHT_ONITEM);

    // The last tab is selected and then deleted, so index 2 no longer exists and the selection
    // falls back to 1. With no tabs left it is -1.
    TabCtrl_SetCurSel(tab, 2);
    EXPECT_TRUE(TabCtrl_DeleteItem(tab, 2));
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
    EXPECT_TRUE(TabCtrl_DeleteAllItems(tab));
    EXPECT_EQ(TabCtrl_GetCurSel(tab), -1);
}

// TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; FALSE for the rest leaves
// those messages to the default dialog handling.
INT_PTR CALLBACK PlainPage(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(CommonControls, ClicksOffTheTabsGoToThePageLaidOverTheControl) {
    HWND tab = Make(WC_TABCONTROLA, 0, 995);
    AddTabs(tab, {"Project", "Room"});
    // The page is made after the tab control and keeps its place below it among the siblings.
    HWND page = CreateDialogParamA(GetModuleHandleA(nullptr), "TABDLG_PAGE", parent, PlainPage, 0);
    ASSERT_TRUE(page);
    RECT area;
    GetWindowRect(tab, &area);
    // The rectangle is passed as two points, its corners, and goes from screen to parent
    // coordinates. The page is a child of the parent, so MoveWindow needs it there.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    TabCtrl_AdjustRect(tab, FALSE, &area);
    // MoveWindow does not touch the order of the siblings, so the page stays below the tab
    // control, which is the case this test is about.
    MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    ShowWindow(page, SW_SHOW);
    HWND edit = GetDlgItem(page, IDC_NAME);
    // The focus is put on the tab control first, so finding it on the edit field later proves that
    // the click moved it.
    SetFocus(tab);
    winport::user32::ProcessMessages();

    RECT field;
    GetWindowRect(edit, &field);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&field), 2);
    // The position is given in the parent's coordinates, and the window found there must be the
    // edit field although the tab control lies above the page.
    ClickAt(parent, field);
    EXPECT_EQ(GetFocus(), edit);
    POINT inside{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
    // WindowFromPoint takes screen coordinates, so the point is converted first.
    ClientToScreen(parent, &inside);
    EXPECT_EQ(WindowFromPoint(inside), edit);

    // The tabs still take their clicks.
    RECT second;
    ASSERT_TRUE(TabCtrl_GetItemRect(tab, 1, &second));
    ClickAt(tab, second);
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
    EXPECT_EQ(GetFocus(), tab);
    heard.clear();
    winport::user32::PressKey(VK_F1);  // and F1 on them asks for help
    winport::user32::ProcessMessages();
    // 995 is the id of the tab control: the help request names the control with the focus.
    EXPECT_EQ(heard, (std::vector<std::string>{"help 995"}));

    // With no page over it, a click on the page area reaches the parent.
    DestroyWindow(page);
    winport::user32::ProcessMessages();
    winport::user32::Click(parent, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
    MSG msg;
    // The message is taken from the queue before anything dispatches it, so that its target window
    // can be read.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, parent);
    winport::user32::ProcessMessages();
    EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
}

// ---- status bar ---------------------------------------------------------------------------------
TEST_F(CommonControls, StatusBarSitsAtTheBottomWithItsPartsAndTexts) {
    // Made directly instead of with Make. No position or size is passed: the bar has to find the
    // bottom edge and the full width of the parent by itself.
    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Ready", parent, 992);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetDlgCtrlID(bar), 992);
    RECT pr, br;
    GetClientRect(parent, &pr);
    GetWindowRect(bar, &br);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&br), 2);
    EXPECT_EQ(br.bottom, pr.bottom);
    // A client rectangle starts at 0, so pr.right is the parent's width.
    EXPECT_EQ(br.right - br.left, pr.right);
    EXPECT_GT(br.bottom - br.top, 10);

    char text[64];
    // The low word of the answer is the length of the text, 5 for "Ready"; the high word is its
    // drawing style.
    EXPECT_EQ(LOWORD(SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text))), 5);
    EXPECT_STREQ(text, "Ready");
    // Right edges of the parts, not widths; -1 lets the last part reach the end of the bar. Part 1
    // therefore runs from about 200 to 250.
    int rights[4] = {200, 250, 300, -1};
    EXPECT_TRUE(SendMessageA(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(rights)));
    int back[4] = {};
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 4);
    EXPECT_EQ(back[1], 250);
    EXPECT_EQ(back[3], -1);
    // The part index and the drawing style share wParam. The style comes back in the high word
    // when the text is read.
    EXPECT_TRUE(SendMessageA(bar, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("CAP")));
    LRESULT got = SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(LOWORD(got), 3);
    EXPECT_EQ(HIWORD(got), SBT_POPOUT);
    EXPECT_STREQ(text, "CAP");
    // There are four parts, so index 7 is refused.
    EXPECT_FALSE(SendMessageA(bar, SB_SETTEXTA, 7, reinterpret_cast<LPARAM>("x")));
    RECT part;
    ASSERT_TRUE(SendMessageA(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
    EXPECT_EQ(part.right, 250);

    // In simple mode the bar shows one text, addressed by SB_SIMPLEID and stored apart from the
    // texts of the parts.
    SendMessageA(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageA(bar, SB_ISSIMPLE, 0, 0));
    SendMessageA(bar, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("Saving..."));
    SendMessageA(bar, SB_GETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Saving...");
    SendMessageA(bar, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "CAP");  // the parts keep their texts meanwhile
}

// ---- list view ----------------------------------------------------------------------------------
HWND FillList(HWND list) {
    // Fills a report list with three columns and four rows that several tests rely on. The widths
    // 120, 80 and 80 also decide where a test has to click to hit a column header.
    const char* titles[] = {"Device", "Airflow", "Sound"};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.pszText = const_cast<char*>(titles[c]);
        col.cx = c == 0 ? 120 : 80;
        col.fmt = c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
        EXPECT_EQ(ListView_InsertColumn(list, c, &col), c);
    }
    const char* rows[][3] = {{"Swirl diffuser", "120", "28"}, {"Slot diffuser", "80", "31"}, {"Grille", "200", "35"},
                             {"Nozzle", "150", "40"}};
    for (int i = 0; i < 4; ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // An index past the end appends, so the rows keep the order of the table and the answer is
        // the real index `i`.
        item.iItem = 99999;
        item.pszText = const_cast<char*>(rows[i][0]);
        // The rows carry 10, 20, 30 and 40, which lets the tests search and sort by data without
        // confusing it with an index.
        item.lParam = 10 * (i + 1);
        EXPECT_EQ(ListView_InsertItem(list, &item), i);
        // Inserting an item sets the text of column 0; the other columns are filled one by one.
        for (int s = 1; s < 3; ++s) ListView_SetItemText(list, i, s, const_cast<char*>(rows[i][s]));
    }
    return list;
}

std::string CellText(HWND list, int i, int sub) {
    // Starts empty, so a cell that cannot be read compares as an empty text. Longer texts are cut
    // to 63 characters.
    char text[64] = "";
    ListView_GetItemText(list, i, sub, text, sizeof text);
    return text;
}

TEST_F(CommonControls, ListViewColumnsItemsAndSubItemsReadBack) {
    HWND list = Make(WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS, 217);
    FillList(list);
    char title[32];
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    ASSERT_TRUE(ListView_GetColumn(list, 1, &col));
    EXPECT_STREQ(title, "Airflow");
    EXPECT_EQ(col.cx, 80);
    EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(ListView_GetItemCount(list), 4);
    EXPECT_EQ(CellText(list, 2, 0), "Grille");
    EXPECT_EQ(CellText(list, 2, 2), "35");
    EXPECT_EQ(CellText(list, 3, 1), "150");
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = 1;
    ASSERT_TRUE(ListView_GetItem(list, &item));
    EXPECT_EQ(item.lParam, 20);
    LVFINDINFOA find{};
    find.flags = LVFI_PARAM;
    // 30 belongs to the third row, 10 * (2 + 1), hence index 2. A start of -1 searches from the
    // first item.
    find.lParam = 30;
    EXPECT_EQ(ListView_FindItem(list, -1, &find), 2);
    // A partial search matches the beginning of the text and ignores case, so "slot" finds "Slot
    // diffuser".
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = "slot";
    EXPECT_EQ(ListView_FindItem(list, -1, &find), 1);
    // The fitted width depends on the font, so just a lower bound is checked.
    EXPECT_TRUE(ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE));
    EXPECT_GT(ListView_GetColumnWidth(list, 0), 40);
}

TEST_F(CommonControls, ListViewSelectionNotifiesInOrderAndAVetoKeepsTheState) {
    HWND list = Make(WC_LISTVIEWA, LVS_REPORT | LVS_SINGLESEL, 217);
    FillList(list);
    // FillList has caused a notification for each inserted item; these are dropped before the
    // selection is watched.
    heard.clear();
    // Two state bits set in one call make one pair of notifications, not two.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(heard, (std::vector<std::string>{"itemchanging 0", "itemchanged 0"}));
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);

    // A click on the third row: the first item is let go, the third chosen, then the click.
    heard.clear();
    RECT r;
    ASSERT_TRUE(ListView_GetItemRect(list, 2, &r, LVIR_LABEL));
    ClickAt(list, r);
    ASSERT_FALSE(heard.empty());
    // The beginning and the end of the sequence are fixed here; how many state changes are
    // reported in between is left open.
    EXPECT_EQ(heard.front(), "itemchanging 0");
    EXPECT_EQ(heard[heard.size() - 2], "itemchanged 2");
    EXPECT_EQ(heard.back(), "click");
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(ListView_GetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED), 0u);
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);

    heard.clear();
    veto = {LVN_ITEMCHANGING};
    // The list allows one selected item, so letting the old one go may be asked about first. The
    // last thing heard must be the question about item 3, with no "itemchanged 3" anywhere.
    ListView_SetItemState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(ListView_GetItemState(list, 3, LVIS_SELECTED), 0u);
    EXPECT_EQ(heard.back(), "itemchanging 3");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "itemchanged 3"), 0);

    // A double click: the double-click notification, then the activation of the item.
    veto.clear();
    heard.clear();
    // `r` still holds the label of row 2. The veto had to be cleared before this, or state changes
    // would still be refused.
    winport::user32::DoubleClick(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    winport::user32::ProcessMessages();
    auto dbl = std::find(heard.begin(), heard.end(), "dblclk");
    ASSERT_NE(dbl, heard.end());
    ASSERT_NE(dbl + 1, heard.end());
    EXPECT_EQ(*(dbl + 1), "itemactivate 2");
}

// Receives the data of two items, not their indexes. A negative answer puts `a` first, so 40 comes
// before 10 and "Nozzle" leads the sorted list.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : a < b ? 1 : 0; }

TEST_F(CommonControls, ListViewSortsByItemDataAndReportsHeaderClicksAndDeletions) {
    HWND list = Make(WC_LISTVIEWA, LVS_REPORT, 217);
    FillList(list);
    // Selected before sorting to show that the state travels with the item: the row with data 10
    // goes from index 0 to index 3 and is still selected there.
    ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(ListView_SortItems(list, ByDataDescending, 0));
    EXPECT_EQ(CellText(list, 0, 0), "Nozzle");
    EXPECT_EQ(CellText(list, 3, 0), "Swirl diffuser");
    EXPECT_EQ(CellText(list, 3, 2), "28");  // sub-items move with their item
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 3);

    heard.clear();
    RECT row;
    // The first row begins below the header, so half its top lies in the middle of the header.
    // Horizontally, 120 passes the first column and 40 is half of the second.
    ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
    winport::user32::Click(list, 120 + 40, row.top / 2);  // the header of the second column
    winport::user32::ProcessMessages();
    EXPECT_EQ(heard, (std::vector<std::string>{"columnclick 1"}));

    heard.clear();
    // After sorting, index 1 is "Grille". Its deletion moves "Slot diffuser" up to that index.
    EXPECT_TRUE(ListView_DeleteItem(list, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"deleteitem 1"}));
    EXPECT_EQ(CellText(list, 1, 0), "Slot diffuser");
    heard.clear();
    EXPECT_TRUE(ListView_DeleteAllItems(list));
    // The parent is first told that the list is being emptied. Since it answers FALSE, the three
    // remaining items are reported one by one as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"deleteall", "deleteitem 0", "deleteitem 1", "deleteitem 2"}));
    EXPECT_EQ(ListView_GetItemCount(list), 0);
}

// ---- tree view ----------------------------------------------------------------------------------
HTREEITEM AddNode(HWND tree, HTREEITEM parent, const char* text, LPARAM data) {
    TVINSERTSTRUCTA in{};
    // A null parent puts the node at the top level. With TVI_LAST, siblings keep the order in
    // which they are added.
    in.hParent = parent ? parent : TVI_ROOT;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT | TVIF_PARAM;
    in.item.pszText = const_cast<char*>(text);
    in.item.lParam = data;
    return TreeView_InsertItem(tree, &in);
}

// Asks for the text alone (the last argument), so a click in the middle lands on the label and not
// on the expand button or the lines. The item has to be visible, or there is no rectangle.
RECT LabelRect(HWND tree, HTREEITEM item) {
    RECT r{};
    EXPECT_TRUE(TreeView_GetItemRect(tree, item, &r, TRUE));
    return r;
}

TEST_F(CommonControls, TreeViewExpandAndSelectionNotifyAndCanBeRefused) {
    HWND tree = Make(WC_TREEVIEWA, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 300);
    HTREEITEM building = AddNode(tree, nullptr, "Building", 1);
    HTREEITEM office = AddNode(tree, building, "Office", 2);
    HTREEITEM hall = AddNode(tree, building, "Hall", 3);
    HTREEITEM garage = AddNode(tree, nullptr, "Garage", 4);
    // Counts the items inside the collapsed "Building" too, not just the two that are visible.
    EXPECT_EQ(TreeView_GetCount(tree), 4u);
    EXPECT_EQ(TreeView_GetChild(tree, building), office);
    EXPECT_EQ(TreeView_GetNextSibling(tree, office), hall);
    EXPECT_EQ(TreeView_GetParent(tree, hall), building);
    EXPECT_EQ(TreeView_GetNextSibling(tree, building), garage);
    TVITEMA item{};
    item.mask = TVIF_PARAM;
    item.hItem = hall;
    ASSERT_TRUE(TreeView_GetItem(tree, &item));
    EXPECT_EQ(item.lParam, 3);

    // The first expansion by message is told; later ones are not.
    EXPECT_TRUE(TreeView_Expand(tree, building, TVE_EXPAND));
    EXPECT_EQ(heard, (std::vector<std::string>{"expanding", "expanded"}));
    EXPECT_TRUE(TreeView_GetItemState(tree, building, TVIS_EXPANDED));
    heard.clear();
    TreeView_Expand(tree, building, TVE_COLLAPSE);
    TreeView_Expand(tree, building, TVE_EXPAND);
    EXPECT_TRUE(heard.empty());

    // "Building" is open at this point, so selecting "Hall" needs no expansion and just the
    // selection pair is heard.
    EXPECT_TRUE(TreeView_SelectItem(tree, hall));
    EXPECT_EQ(heard, (std::vector<std::string>{"tv-selchanging", "tv-selchanged"}));
    EXPECT_EQ(lastTreeNew, hall);
    EXPECT_EQ(TreeView_GetSelection(tree), hall);

    // A click on another item: the click first, then the selection by mouse.
    heard.clear();
    ClickAt(tree, LabelRect(tree, garage));
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "tv-selchanging", "tv-selchanged"}));
    EXPECT_EQ(TreeView_GetSelection(tree), garage);
    EXPECT_EQ(lastTreeAction, (UINT)TVC_BYMOUSE);

    heard.clear();
    // A refused selection answers FALSE and leaves "Garage" selected.
    veto = {TVN_SELCHANGINGA};
    EXPECT_FALSE(TreeView_SelectItem(tree, office));
    EXPECT_EQ(TreeView_GetSelection(tree), garage);

    // The user collapsing an item is told every time, and may be refused.
    veto = {TVN_ITEMEXPANDINGA};
    heard.clear();
    SetFocus(tree);
    veto.clear();
    // The arrow keys act on the selected item. "Building" is open, so the left arrow closes it,
    // and this is reported although it has been expanded before.
    TreeView_SelectItem(tree, building);
    heard.clear();
    winport::user32::PressKey(VK_LEFT);
    winport::user32::ProcessMessages();
    EXPECT_EQ(heard, (std::vector<std::string>{"expanding", "expanded"}));
    EXPECT_FALSE(TreeView_GetItemState(tree, building, TVIS_EXPANDED));
    // The right arrow would open the closed item again. The parent hears the question and refuses,
    // so no "expanded" follows and the state stays closed.
    veto = {TVN_ITEMEXPANDINGA};
    heard.clear();
    winport::user32::PressKey(VK_RIGHT);
    winport::user32::ProcessMessages();
    EXPECT_EQ(heard, (std::vector<std::string>{"expanding"}));
    EXPECT_FALSE(TreeView_GetItemState(tree, building, TVIS_EXPANDED));
}

TEST_F(CommonControls, TreeViewDeletionTellsEachItemAndMovesTheSelection) {
    HWND tree = Make(WC_TREEVIEWA, TVS_HASBUTTONS, 300);
    HTREEITEM a = AddNode(tree, nullptr, "A", 1);
    HTREEITEM a1 = AddNode(tree, a, "A1", 2);
    AddNode(tree, a1, "A1x", 3);
    HTREEITEM b = AddNode(tree, nullptr, "B", 4);
    // Selecting a child of a closed item opens that item. The selection also lies inside the
    // branch deleted below, which forces it to move.
    TreeView_SelectItem(tree, a1);
    EXPECT_TRUE(TreeView_GetItemState(tree, a, TVIS_EXPANDED));  // opened to show the selection
    heard.clear();
    EXPECT_TRUE(TreeView_DeleteItem(tree, a));
    // Three deletions for A, A1 and A1x, also for the ones never opened, and then the selection
    // moving to the remaining B.
    EXPECT_EQ(heard, (std::vector<std::string>{"tv-delete", "tv-delete", "tv-delete", "tv-selchanging", "tv-selchanged"}));
    EXPECT_EQ(TreeView_GetSelection(tree), b);
    EXPECT_EQ(TreeView_GetCount(tree), 1u);
    TVITEMA item{};
    item.mask = TVIF_STATE;
    item.hItem = a1;
    EXPECT_FALSE(TreeView_GetItem(tree, &item));  // a deleted item is refused
    // State images: bits 12 to 15.
    item.hItem = b;
    // Index 2 becomes 2 << 12, 0x2000. The mask limits the change to these bits, and shifting back
    // by 12 gives 2 again.
    item.state = INDEXTOSTATEIMAGEMASK(2);
    item.stateMask = TVIS_STATEIMAGEMASK;
    EXPECT_TRUE(TreeView_SetItem(tree, &item));
    EXPECT_EQ(TreeView_GetItemState(tree, b, TVIS_STATEIMAGEMASK) >> 12, 2u);
}

// ---- tooltips -----------------------------------------------------------------------------------
// The record of a tool for a control of the parent that shows the text (LPSTR_TEXTCALLBACKA: asks
// the parent for it), as TTM_ADDTOOLA takes it.
TTTOOLINFOA ControlTool(HWND parent, HWND control, const char* text) {
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND says that uId is a window handle, which Parent relies on to find the control
    // id. TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself, so no test has
    // to relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    return tool;
}

// F1 in a list view or a tree view with the focus asks the parent for help about the control,
// as in any other control, while the control still hears its other keys.
TEST_F(CommonControls, F1InAListOrTreeViewAsksTheParentForHelp) {
    // Both classes get the same id and place, so the first control is destroyed before the second
    // is made. The trace names the class that failed.
    for (const char* cls : {WC_LISTVIEWA, WC_TREEVIEWA}) {
        SCOPED_TRACE(cls);
        HWND view = Make(cls, WS_TABSTOP, 42);
        SetFocus(view);
        winport::user32::PressKey(VK_F1);
        winport::user32::ProcessMessages();
        EXPECT_EQ(heard, std::vector<std::string>{"help 42"});
        DestroyWindow(view);
    }
}

TEST_F(CommonControls, TooltipAsksItsOwnerForTheTextAfterTheHoverDelay) {
    // The delays are passed with AdvanceClock instead of waiting. The switch is turned off again
    // at the end of the test, so that later tests do not run on this clock.
    winport::user32::UseTestClock(true);
    HWND button = Make("Button", BS_PUSHBUTTON, 1001, 20, 20, 100, 30);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(tip);
    TTTOOLINFOA tool = ControlTool(parent, button, LPSTR_TEXTCALLBACKA);
    ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    heard.clear();
    winport::user32::MoveMouse(button, 30, 10);
    winport::user32::ProcessMessages();
    EXPECT_TRUE(heard.empty());  // not before the delay
    // The delay is asked from the control, and 10 more makes sure it has passed. Messages must be
    // processed afterwards for the tip to appear.
    winport::user32::AdvanceClock(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0) + 10);
    winport::user32::ProcessMessages();
    // With LPSTR_TEXTCALLBACKA the text is asked for when the tip is about to show, so the request
    // comes before "tip-show".
    EXPECT_EQ(heard, (std::vector<std::string>{"tip-text 1001", "tip-show"}));
    EXPECT_TRUE(IsWindowVisible(tip));
    TTTOOLINFOA current{};
    current.cbSize = sizeof current;
    EXPECT_TRUE(SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, tool.uId);
    // A click hides a shown tip at once.
    winport::user32::Click(button, 40, 10);
    winport::user32::ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(heard.back(), "tip-pop");

    // A tool with a fixed text, on another control: shown after the delay, gone after the pop-up delay.
    HWND other = Make("Button", BS_PUSHBUTTON, 1002, 20, 60, 100, 30);
    // The record is reused with another uId, which registers a second tool on the same tooltip and
    // leaves the first one in place.
    tool.uId = reinterpret_cast<UINT_PTR>(other);
    tool.lpszText = const_cast<char*>("Closes the project");
    ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
    heard.clear();
    winport::user32::MoveMouse(other, 30, 10);
    winport::user32::ProcessMessages();
    winport::user32::AdvanceClock(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0) + 10);
    winport::user32::ProcessMessages();
    // This tool has its own text, so the parent is not asked for one.
    EXPECT_EQ(heard, (std::vector<std::string>{"tip-show"}));
    EXPECT_TRUE(IsWindowVisible(tip));
    char text[80] = "";
    // Now lpszText is the buffer that receives the text, while hwnd and uId still say which tool
    // is meant.
    tool.lpszText = text;
    EXPECT_TRUE(SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_STREQ(text, "Closes the project");
    // The mouse stays where it is; the elapsed pop-up time alone hides the tip.
    winport::user32::AdvanceClock(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0) + 10);
    winport::user32::ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(heard.back(), "tip-pop");
    DestroyWindow(tip);
    winport::user32::UseTestClock(false);
}

// A tip shows while its owner is the active window; with TTS_ALWAYSTIP also while it is not.
TEST_F(CommonControls, TooltipOfAnInactiveWindowNeedsTheAlwaysStyle) {
    winport::user32::UseTestClock(true);
    HWND button = Make("Button", BS_PUSHBUTTON, 1001, 20, 20, 100, 30);
    // A second top-level window that can be made active, so that the owner of the tip is inactive.
    HWND elsewhere = CreateWindowExA(0, "Static", "elsewhere", WS_POPUP | WS_VISIBLE, 500, 400, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr);
    // Without the style the result follows the activation; with it, the tip shows although the
    // owner is inactive.
    struct Case { DWORD style; bool ownerActive; bool shows; } cases[] = {
        {0, true, true}, {0, false, false}, {TTS_ALWAYSTIP, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.style) + (k.ownerActive ? " active" : " inactive"));
        SetActiveWindow(k.ownerActive ? parent : elsewhere);
        HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, k.style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
        ASSERT_TRUE(tip);
        TTTOOLINFOA tool = ControlTool(parent, button, "Opens the project");
        ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
        // Making the tip and adding the tool must not change the active window, or the case would
        // test something else.
        EXPECT_EQ(GetActiveWindow(), k.ownerActive ? parent : elsewhere);
        winport::user32::MoveMouse(button, 30 + (k.ownerActive ? 0 : 5), 10);
        winport::user32::ProcessMessages();
        winport::user32::AdvanceClock(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0) + 10);
        winport::user32::ProcessMessages();
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, k.shows);
        DestroyWindow(tip);
        // If the mouse stayed on the button, the next round would not begin with the mouse
        // entering the tool.
        winport::user32::MoveMouse(parent, 400, 300);  // off the tool, for the next tip
        winport::user32::ProcessMessages();
    }
    DestroyWindow(elsewhere);
    winport::user32::UseTestClock(false);
}

// ---- progress bar and image lists ------------------------------------------------------------------
TEST_F(CommonControls, ProgressBarKeepsItsPositionInRangeAndStepsAround) {
    HWND bar = Make(PROGRESS_CLASSA, 0, 7, 10, 10, 200, 18);
    // The answer is the range before the call, packed as low and high word: 0 to 100 for a new
    // bar.
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE32, 0, 50), MAKELONG(0, 100));
    // The answer is the old position, 0. The new one, 80, is past the end and is kept as 50.
    EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 80, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 50);
    SendMessageA(bar, PBM_SETPOS, 45, 0);
    SendMessageA(bar, PBM_SETSTEP, 10, 0);
    // 45 + 10 is 55, which is 5 past the end of 50, so the bar goes on at 5.
    SendMessageA(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 5);  // past the end: from the start again
    PBRANGE range{};
    // TRUE asks for the low limit as the answer; the structure receives both limits.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 50);
}

TEST(ImageList, MaskedImagesDrawTransparentAndAreCutAcrossTheBitmap) {
    zeftest::Canvas strip(32, 16);
    // The left half is magenta with a blue square from 4 to 12, the right half all blue. Magenta
    // will be the transparent colour, so pixel (1, 1) tests the mask and (8, 8) the image.
    RECT left{0, 0, 16, 16}, right{16, 0, 32, 16}, dot{4, 4, 12, 12};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(strip.dc, &left, magenta);
    FillRect(strip.dc, &dot, blue);
    FillRect(strip.dc, &right, blue);
    // A bitmap selected into a device context cannot be used freely by the image list, so it is
    // taken out for the call and selected again afterwards.
    SelectObject(strip.dc, strip.old);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    ASSERT_TRUE(list);
    // The answer is the index of the first image added. The strip is 32 wide and an image 16, so
    // one call adds two.
    EXPECT_EQ(ImageList_AddMasked(list, strip.bm, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    SelectObject(strip.dc, strip.bm);
    zeftest::Canvas out(16, 16);
    EXPECT_TRUE(ImageList_Draw(list, 0, out.dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(out.At(1, 1), RGB(255, 255, 255));  // the masked colour lets the white through
    EXPECT_EQ(out.At(8, 8), RGB(0, 0, 255));
    // With a background colour set, a normal draw fills the masked pixels with it, so (1, 1)
    // becomes green instead of letting the canvas through.
    ImageList_SetBkColor(list, RGB(0, 128, 0));
    EXPECT_TRUE(ImageList_Draw(list, 0, out.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(out.At(1, 1), RGB(0, 128, 0));
    // Two images have the indexes 0 and 1, so 2 is refused.
    EXPECT_FALSE(ImageList_Draw(list, 2, out.dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed list is no longer accepted: a second destroy fails and the count is 0.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DeleteObject(magenta);
    DeleteObject(blue);
}

// ---- a dialog made of them ----------------------------------------------------------------------
LRESULT CALLBACK DialogFace(HWND w, UINT m, WPARAM wp, LPARAM lp) { return Parent(w, m, wp, lp); }

// Builds the dialog by hand, places a tree and a list inside the tab's page area, and sets a
// selection in each before the window is kept as a picture. Texts, sizes and states here are part
// of that picture.
TEST(CommonControlsPicture, DialogWithTabsTreeListAndStatusBar) {
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DialogFace;
    // A system colour is given as a class brush by its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "CommonControlsDialog";
    RegisterClassA(&wc);
    HWND dialog = CreateWindowExA(0, "CommonControlsDialog", "Devices", WS_POPUP | WS_VISIBLE, 0, 0, 460, 330, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_TRUE(dialog);
    // Windows made outside a dialog template do not receive a dialog font, so each child is given
    // the GUI font explicitly.
    auto child = [&](const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
        HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return c;
    };
    HWND tab = child(WC_TABCONTROLA, "", WS_CLIPSIBLINGS, 995, 8, 8, 444, 250);
    AddTabs(tab, {"Room", "Devices", "Sound"});
    TabCtrl_SetCurSel(tab, 1);
    // The tab control's own rectangle, 8 + 444 and 8 + 250. TabCtrl_AdjustRect shrinks it to the
    // page area, from which the tree and the list are placed.
    RECT area{8, 8, 452, 258};
    TabCtrl_AdjustRect(tab, FALSE, &area);
    HWND tree = child(WC_TREEVIEWA, "", WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                      300, area.left + 4, area.top + 4, 140, area.bottom - area.top - 8);
    HTREEITEM building = AddNode(tree, nullptr, "Building", 1);
    HTREEITEM ground = AddNode(tree, building, "Ground floor", 2);
    AddNode(tree, ground, "Office 1.01", 3);
    HTREEITEM office = AddNode(tree, ground, "Office 1.02", 4);
    AddNode(tree, building, "First floor", 5);
    // Selecting the room opens both levels above it, so no expand call is needed.
    TreeView_SelectItem(tree, office);
    // The tree ends at area.left + 144, which leaves a gap of 6 before the list. A width of 154
    // less than the area leaves 4 at the right edge.
    HWND list = child(WC_LISTVIEWA, "", WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 217,
                      area.left + 150, area.top + 4, area.right - area.left - 154, area.bottom - area.top - 8);
    FillList(list);
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    child("Button", "OK", BS_DEFPUSHBUTTON, IDOK, 292, 266, 75, 23);
    child("Button", "Cancel", BS_PUSHBUTTON, IDCANCEL, 377, 266, 75, 23);
    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "Ready", dialog, 992);
    int rights[2] = {340, -1};
    SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights));
    SendMessageA(bar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("NUM"));
    // The focus decides how the selected row is drawn, so it is set before the messages are
    // processed and the picture is taken. The tree shows its selection without the focus because
    // of TVS_SHOWSELALWAYS.
    SetFocus(list);
    winport::user32::ProcessMessages();
    pictures::CheckWindow(dialog, "controls_dialog");
    zeftest::DestroyAndSettle(dialog);
}

// The combinations the desktop's windows are made of, from a template in the desktop's style
// names: a tab control with a page laid over it (a modeless child dialog with its controls), a
// multi-column list that selects nothing, owner-drawn statics, push-like radio buttons with
// 32 x 32 icons, and a status bar of four parts whose last three texts are centred by "\t".
INT_PTR CALLBACK CombinationsProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    // The two statics are drawn here on WM_DRAWITEM. TRUE says the message was handled; the other
    // messages get FALSE and go to the default handling.
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_DRAWITEM) return FALSE;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // One id gives the blue "Supply" field; another owner-drawn control would get the orange
    // "Extract" one.
    const bool supply = item->CtlID == IDC_COMBOS_SUPPLY;
    RECT r = item->rcItem;
    HBRUSH fill = CreateSolidBrush(supply ? RGB(0, 128, 255) : RGB(255, 96, 0));
    FillRect(item->hDC, &r, fill);
    DeleteObject(fill);
    FrameRect(item->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Without this the text would be drawn on a box of the background colour instead of on the
    // fill.
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, RGB(255, 255, 255));
    // The dialog's own font is selected for the text. The previous one is put back afterwards,
    // because the device context belongs to the caller.
    HGDIOBJ old = SelectObject(item->hDC, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    DrawTextA(item->hDC, supply ? "Supply" : "Extract", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item->hDC, old);
    return TRUE;
}

// Like PlainPage: the page needs no handling of its own beyond accepting the initial focus.
INT_PTR CALLBACK CombinationsPageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(CommonControlsPicture, TheDesktopsControlCombinations) {
    InitCommonControls();
    HINSTANCE module = GetModuleHandleA(nullptr);
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_COMBOS), nullptr, CombinationsProc, 0);
    ASSERT_TRUE(dialog);
    HWND tab = GetDlgItem(dialog, IDC_COMBOS_TAB);
    AddTabs(tab, {"Project", "Room", "Devices"});
    TabCtrl_SetCurSel(tab, 1);
    RECT area;
    GetWindowRect(tab, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    TabCtrl_AdjustRect(tab, FALSE, &area);
    HWND page = CreateDialogParamA(module, "TABDLG_COMBOS_PAGE", dialog, CombinationsPageProc, 0);
    ASSERT_TRUE(page);
    // The page is put above the tab control here and shown in the same call, with its rectangle
    // already in the dialog's coordinates.
    SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, SWP_SHOWWINDOW);
    SetDlgItemTextA(page, IDC_COMBOS_PAGE_NAME, "Office 2.14");
    SetDlgItemTextA(page, IDC_COMBOS_PAGE_HEIGHT, "3");
    CheckDlgButton(page, IDC_COMBOS_PAGE_SOUND, BST_CHECKED);
    // The entry has to be added before index 0 can be selected.
    SendDlgItemMessageA(page, IDC_COMBOS_PAGE_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Office"));
    SendDlgItemMessageA(page, IDC_COMBOS_PAGE_TYPE, CB_SETCURSEL, 0, 0);
    // Within the range of 0 to 100 a new progress bar has, so it stands at 60 percent.
    SendDlgItemMessageA(page, IDC_COMBOS_PAGE_PROGRESS, PBM_SETPOS, 60, 0);

    HWND columns = GetDlgItem(dialog, IDC_COMBOS_COLUMNS);
    for (const char* name : {"TSD-100", "TSD-125", "TSD-160", "TEV-100", "TEV-125", "TWG-200", "TWG-300", "TDL-315"})
        SendMessageA(columns, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(columns, LB_SETCOLUMNWIDTH, 64, 0);
    // It selects nothing, whether asked to or clicked.
    EXPECT_EQ(SendMessageA(columns, LB_SETCURSEL, 1, 0), LB_ERR);
    // A point inside the first entry, so an ordinary list would select it.
    winport::user32::Click(columns, 10, 5);
    winport::user32::ProcessMessages();
    EXPECT_EQ(SendMessageA(columns, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(columns, LB_GETSEL, 0, 0), 0);

    const LPCSTR icons[] = {IDI_APPLICATION, IDI_QUESTION, IDI_EXCLAMATION};
    // The buttons are addressed as IDC_COMBOS_KIND1 + i, so their three ids must stay consecutive
    // in the resource header.
    for (int i = 0; i < 3; ++i)
        SendDlgItemMessageA(dialog, IDC_COMBOS_KIND1 + i, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconA(nullptr, icons[i])));
    // Clicking the second button must check it and leave the first unchecked, as radio buttons of
    // one group do.
    winport::user32::ClickCenter(GetDlgItem(dialog, IDC_COMBOS_KIND2));
    winport::user32::ProcessMessages();
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_COMBOS_KIND2), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_COMBOS_KIND1), BST_UNCHECKED);

    HWND bar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Ready", dialog, 992);
    RECT client;
    GetClientRect(dialog, &client);
    // Three parts of 50 at the right end, the first taking the rest: a client width of 400 would
    // give 250, 300, 350 and the end of the bar.
    int rights[4] = {client.right - 150, client.right - 100, client.right - 50, -1};
    SendMessageA(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(rights));
    const char* keys[3] = {"\tCAP", "\tNUM", "\tSCRL"};
    // Part 0 keeps "Ready", so the key texts begin at part 1.
    for (int i = 0; i < 3; ++i) SendMessageA(bar, SB_SETTEXTA, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(keys[i]));
    ShowWindow(dialog, SW_SHOW);
    // The focus is placed before the picture is taken, because it shows in the way the controls
    // are drawn.
    SetFocus(GetDlgItem(page, IDC_COMBOS_PAGE_NAME));
    winport::user32::ProcessMessages();
    pictures::CheckWindow(dialog, "controls_combinations");
    zeftest::DestroyAndSettle(dialog);
}

}  // namespace
