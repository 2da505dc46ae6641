// Dialog value exchange through list views and tree views, including whole tree lists by level.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <string>
#include <vector>

using gwdlgtest::CellText;
using gwdlgtest::ItemText;
using gwdlgtest::ValuesDialogTest;

// Each step builds on the state left by the one before: three lines carry the item data 100, 101
// and 102, and the selection checks further down recognise a line by that number.
TEST_F(ValuesDialogTest, ListViewLinesColumnsAndSelection) {
    HWND list = Item(IDC_GW_LISTVIEW);
    EXPECT_EQ(gwLVinsertcol(dlg, IDC_GW_LISTVIEW, 0, LVCFMT_LEFT, 80, "%s", "Device"), 0);
    EXPECT_EQ(gwLVinsertcol(dlg, IDC_GW_LISTVIEW, 1, LVCFMT_RIGHT, 60, "Flow [%s]", "l/s"), 1);
    // This call takes the list's own window handle with id 0, where the calls above take the
    // dialog and the control id; both forms reach the same control.
    EXPECT_TRUE(gwLVsetcol(list, 0, 1, LVCFMT_RIGHT, 70, "Flow [%s]", "m3/h"));
    char caption[32] = "";
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = caption;
    column.cchTextMax = sizeof caption;
    SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(caption, "Flow [m3/h]");
    EXPECT_EQ(column.cx, 70);

    for (int i = 0; i < 3; ++i) {
        // Line -1 asks for a new line, and the returned index is what puts the second column's
        // text on that same line.
        int line = gwLVsetlinecoltext(dlg, IDC_GW_LISTVIEW, -1, 0, "Diffuser %d", i + 1);
        EXPECT_EQ(line, i);  // appended at the end
        EXPECT_EQ(gwLVsetlinecoltext(dlg, IDC_GW_LISTVIEW, line, 1, "%.1f", 25.0 * (i + 1)), line);
        gwLVsetitemdata(dlg, IDC_GW_LISTVIEW, line, 100 + i);
    }
    EXPECT_EQ(CellText(list, 2, 0), "Diffuser 3");
    EXPECT_EQ(CellText(list, 1, 1), "50.0");
    EXPECT_EQ(gwLVgetitemdata(dlg, IDC_GW_LISTVIEW, 1), 101);
    EXPECT_EQ(gwLVgetitemdata(dlg, IDC_GW_LISTVIEW, 9), -1);

    LONG data = 7;
    EXPECT_EQ(gwLVgetcursel(dlg, IDC_GW_LISTVIEW, &data), 0);  // none selected: 0, data untouched
    EXPECT_EQ(data, 7);
    EXPECT_EQ(gwLVsetcursel(dlg, IDC_GW_LISTVIEW, 2), 0);
    EXPECT_EQ(gwLVgetcursel(dlg, IDC_GW_LISTVIEW, &data), 2);
    EXPECT_EQ(data, 102);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_EQ(gwLVsetcursel2(dlg, IDC_GW_LISTVIEW, 100), 0);
    EXPECT_EQ(gwLVgetcursel(dlg, IDC_GW_LISTVIEW, &data), 0);  // the first line: the same 0 as for none
    EXPECT_EQ(data, 100);
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_FOCUSED | LVIS_SELECTED), 0);
    // A click by the person moves the selection.
    RECT r{};
    // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field before it overwrites
    // the structure, so this must be set before sending.
    r.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    winport::user32::Click(list, r.left + 5, (r.top + r.bottom) / 2);
    // Messages still waiting are handled before the selection is read.
    winport::user32::ProcessMessages();
    EXPECT_EQ(gwLVgetcursel(dlg, IDC_GW_LISTVIEW, &data), 1);
    EXPECT_EQ(data, 101);
    gwLVreset(list, 0);
    EXPECT_EQ(ListView_GetItemCount(list), 0);
}

TEST_F(ValuesDialogTest, TreeViewItems) {
    HWND tree = Item(IDC_GW_TREE);
    // A null parent makes a root item; the later calls pass a returned handle as the parent to
    // build the levels below it.
    HTREEITEM project = gwTVadd(dlg, IDC_GW_TREE, nullptr, nullptr, "Project %d", 1);
    HTREEITEM room = gwTVadd(dlg, IDC_GW_TREE, project, nullptr, "Room %s", "A");
    HTREEITEM device = gwTVadd(tree, 0, room, nullptr, "Device");
    HTREEITEM second = gwTVadd(dlg, IDC_GW_TREE, project, nullptr, "Room B");
    ASSERT_TRUE(project && room && device && second);
    gwTVsetitemdata(dlg, IDC_GW_TREE, room, 1000000);
    EXPECT_EQ(gwTVgetitemdata(dlg, IDC_GW_TREE, room), 1000000);
    EXPECT_EQ(gwTVgetitemdata(dlg, IDC_GW_TREE, nullptr), -1);
    gwTVsetstateindex(dlg, IDC_GW_TREE, device, 2);
    EXPECT_EQ(gwTVgetstateindex(dlg, IDC_GW_TREE, device), 2);
    gwTVsetimg(dlg, IDC_GW_TREE, device, 3, 4);
    gwTVsetimg(dlg, IDC_GW_TREE, device, -1, 5);  // keeps the image
    TVITEMA item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    item.hItem = device;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // The second gwTVsetimg call passed -1 and 5: the 3 from the first call survives, while 5
    // replaces 4.
    EXPECT_EQ(item.iImage, 3);
    EXPECT_EQ(item.iSelectedImage, 5);
    gwTVsetcursel(dlg, IDC_GW_TREE, second);
    EXPECT_EQ(gwTVgetcursel(dlg, IDC_GW_TREE), second);
    // Room A does carry 1000000, so the unchanged selection is not due to a missing match.
    EXPECT_EQ(gwTVsetcursel2(dlg, IDC_GW_TREE, 1000000), 0);  // does nothing
    EXPECT_EQ(gwTVgetcursel(dlg, IDC_GW_TREE), second);
    // Depth first: project, room A, device, room B, then the end.
    std::vector<HTREEITEM> order;
    // A null item starts the walk at the first item, and a null result ends it.
    for (HTREEITEM at = gwTVgetnextitem(dlg, IDC_GW_TREE, nullptr); at; at = gwTVgetnextitem(dlg, IDC_GW_TREE, at))
        order.push_back(at);
    EXPECT_EQ(order, (std::vector<HTREEITEM>{project, room, device, second}));
    gwTVreset(dlg, IDC_GW_TREE);
    EXPECT_EQ(gwTVgetnextitem(dlg, IDC_GW_TREE, nullptr), nullptr);
}

// Each case turns its levels into entries named a, b, c and so on with the data 1, 2, 3, then
// compares the returned count, the resulting tree and the printed report.
TEST_F(ValuesDialogTest, TreeListsByLevel) {
    HWND tree = Item(IDC_GW_TREE);
    // The outline of every item after an insertion: its text indented by its depth.
    auto outline = [&] {
        std::string all;
        for (HTREEITEM at = gwTVgetnextitem(tree, 0, nullptr); at; at = gwTVgetnextitem(tree, 0, at)) {
            int depth = 0;
            // Counts the ancestors up to the root, so an item two levels down is written as "..c=3
            // ".
            for (HTREEITEM p = TreeView_GetParent(tree, at); p; p = TreeView_GetParent(tree, p)) ++depth;
            all += std::string(depth, '.') + ItemText(tree, at) + "=" + std::to_string(gwTVgetitemdata(tree, 0, at)) + " ";
        }
        return all;
    };
    // An entry may go at most one level deeper than the one before it. In "too deep" the levels 0,
    // 1, 1, 0, 2 jump from 0 to 2 at the fifth entry, so the first four stay in and the rest is
    // dropped. A null report means that nothing may be printed.
    struct Case {
        const char* name;
        std::vector<int> levels;
        int inserted;
        const char* outline;
        const char* report;
    } cases[] = {
        {"flat", {0, 0, 0}, 3, "a=1 b=2 c=3 ", nullptr},
        {"nested", {0, 1, 2, 1, 0, 1}, 6, "a=1 .b=2 ..c=3 .d=4 e=5 .f=6 ", nullptr},
        {"back two levels", {0, 1, 2, 0}, 4, "a=1 .b=2 ..c=3 d=4 ", nullptr},
        {"too deep", {0, 1, 1, 0, 2}, 4, "a=1 .b=2 .c=3 d=4 ", "gwTVinsertlist(): child item too deep"},
        {"first entry deep", {1, 0}, 0, "", "gwTVinsertlist(): child item too deep"},
        {"empty", {}, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        std::vector<TREE_INSERTLIST> list;
        // All texts are stored before any pointer to them is taken: a growing vector moves its
        // strings, which would leave earlier c_str() pointers dangling.
        for (size_t i = 0; i < c.levels.size(); ++i) texts.push_back(std::string(1, char('a' + i)));
        for (size_t i = 0; i < c.levels.size(); ++i)
            list.push_back({c.levels[i], int32_t(i + 1), 0, texts[i].c_str()});
        // Level -1 ends the list, as no count is passed to gwTVinsertlist; the "empty" case
        // consists of this entry alone.
        list.push_back({-1, 0, 0, nullptr});
        // Items of the previous case would otherwise show up in this outline.
        gwTVreset(tree, 0);
        plibtest::ReportModes modes(LOGMODE_CONSOLE);
        plibtest::Console console;
        EXPECT_EQ(gwTVinsertlist(dlg, IDC_GW_TREE, list.data()), c.inserted);
        const std::string printed = console.Take();
        EXPECT_EQ(outline(), c.outline);
        if (c.report) EXPECT_NE(printed.find(std::string("PGwDlg: ") + c.report), std::string::npos) << printed;
        else EXPECT_EQ(printed, "");
    }
    // At most 1000 items go in.
    std::vector<TREE_INSERTLIST> many(1200, TREE_INSERTLIST{0, 1, 0, "x"});
    // All 1200 entries are at level 0, so the depth rule cannot stop the insertion and only the
    // limit can; the last 200 are left out.
    many.push_back({-1, 0, 0, nullptr});
    gwTVreset(tree, 0);
    plibtest::ReportModes modes(LOGMODE_CONSOLE);
    plibtest::Console console;
    EXPECT_EQ(gwTVinsertlist(dlg, IDC_GW_TREE, many.data()), 1000);
    EXPECT_NE(console.Take().find("gwTVinsertlist(): too many items (>1000)"), std::string::npos);
    // The control's own count confirms the returned number.
    EXPECT_EQ(TreeView_GetCount(tree), 1000u);
}
