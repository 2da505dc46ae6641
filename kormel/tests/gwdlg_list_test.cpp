// Dialog value exchange through combo boxes and list boxes: both families of twins run the same
// table of cases, each on its own control of the values dialog.
#include "gwdlg_test_support.h"

#include <cstring>

using gwdlgtest::ValuesDialogTest;

namespace {

// One family of the twins, with the control of the values dialog it is tried on.
struct Family {
    const char* name;
    int control;
    int (*add)(HWND, int, const char*);
    int (*insert)(HWND, int, int, const char*, int);
    int (*update)(HWND, int, int, const char*, int);
    int (*remove)(HWND, int, int, int);
    int (*count)(HWND, int);
    int (*gettext)(HWND, int, int, char*, int);
    void (*reset)(HWND, int);
    int (*select)(HWND, int, const char*);
    int (*setcursel)(HWND, int, int);
    int (*addstrdata)(HWND, int, const char*, LONG);
    int (*setcursel2)(HWND, int, const char*, int, LONG);
    int (*getcursel)(HWND, int, char*, int, LONG*);
};

const Family kFamilies[] = {
    {"combo box", IDC_GW_DROPLIST, gwCBadd, gwCBinsert, gwCBupdate, gwCBdelete, gwCBgetcount, gwCBgettext, gwCBreset,
     gwCBselect, gwCBsetcursel, gwCBaddstrdata, gwCBsetcursel2, gwCBgetcursel},
    {"list box", IDC_GW_LIST, gwLBadd, gwLBinsert, gwLBupdate, gwLBdelete, gwLBgetcount, gwLBgettext, gwLBreset,
     gwLBselect, gwLBsetcursel, gwLBaddstrdata, gwLBsetcursel2, gwLBgetcursel},
};

}  // namespace

class GwListFamilies : public ValuesDialogTest {
protected:
    std::string ItemText(const Family& f, int index) {
        char buf[64];
        return f.gettext(dlg, f.control, index, buf, sizeof buf) >= 0 ? buf : "<none>";
    }
};

TEST_F(GwListFamilies, ItemsInAndOut) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int id = f.control;
        f.reset(dlg, id);
        EXPECT_EQ(f.add(dlg, id, "Mixing"), 0);
        EXPECT_EQ(f.add(dlg, id, "Displacement"), 1);
        EXPECT_EQ(f.insert(dlg, id, -1, "Transfer", -1), 2);    // appended
        EXPECT_EQ(f.insert(dlg, id, 0, "Exhaust", -1), 0);      // inserted at the front
        EXPECT_EQ(f.insert(dlg, id, 1, "Supply", 3), 3);        // then 3 selected
        EXPECT_EQ(f.count(dlg, id), 5);
        EXPECT_EQ(ItemText(f, -1), "Displacement");
        EXPECT_EQ(f.update(dlg, id, 1, "Supply air", -1), 1);
        EXPECT_EQ(ItemText(f, 1), "Supply air");
        EXPECT_EQ(f.remove(dlg, id, 0, -1), 4);                 // the remaining count
        EXPECT_EQ(f.remove(dlg, id, 0, 1), 1);
        EXPECT_EQ(f.count(dlg, id), 3);
        EXPECT_EQ(ItemText(f, 0), "Mixing");
        EXPECT_EQ(f.select(dlg, id, "Disp"), 1);                // the first that begins with it
        EXPECT_EQ(f.select(dlg, id, "Nothing"), -1);
        EXPECT_EQ(f.setcursel(dlg, id, 2), 2);
        EXPECT_EQ(ItemText(f, -1), "Transfer");
        EXPECT_EQ(f.gettext(dlg, id, 20001, nullptr, 0), -1);
        EXPECT_EQ(f.gettext(dlg, id, 7, nullptr, 0), 7);        // without a buffer only the index is checked
        char buf[8] = "xxxxxxx";
        EXPECT_EQ(f.gettext(dlg, id, 7, buf, sizeof buf), -1);  // no such item
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(f.count(dlg, IDC_GW_MISSING), -1);
        f.reset(dlg, id);
        EXPECT_EQ(f.count(dlg, id), 0);
    }
}

TEST_F(GwListFamilies, CopiesOutNeverPassTheCallersBuffer) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int id = f.control;
        f.reset(dlg, id);
        f.add(dlg, id, "Ceiling diffuser with a long name");
        f.add(dlg, id, "Grill");
        char buf[16];
        memset(buf, 'z', sizeof buf);
        EXPECT_EQ(f.gettext(dlg, id, 0, buf, 8), 0);
        EXPECT_STREQ(buf, "Ceiling");  // 7 characters, the blank after them cut
        EXPECT_EQ(buf[8], 'z');
        memset(buf, 'z', sizeof buf);
        EXPECT_EQ(f.gettext(dlg, id, 1, buf, 6), 1);  // fits with its terminator: whole
        EXPECT_STREQ(buf, "Grill");
        EXPECT_EQ(buf[6], 'z');
        // The selection's text cut to size - 1: an item of exactly 5 characters with size 5 gives 4.
        f.setcursel(dlg, id, 1);
        memset(buf, 'z', sizeof buf);
        LONG data = 99;
        EXPECT_EQ(f.getcursel(dlg, id, buf, 5, &data), 1);
        EXPECT_STREQ(buf, "Gril");
        EXPECT_EQ(buf[5], 'z');
        EXPECT_EQ(data, 0);
    }
}

TEST_F(GwListFamilies, SelectionWithItemData) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const int id = f.control;
        f.reset(dlg, id);
        EXPECT_EQ(f.addstrdata(dlg, id, "m", 30001), 0);
        EXPECT_EQ(f.addstrdata(dlg, id, "ft", 30049), 1);
        EXPECT_EQ(f.addstrdata(dlg, id, "l/s", -82722), 2);
        EXPECT_EQ(f.setcursel2(dlg, id, nullptr, -1, -82722), 2);  // by item data
        char text[16];
        LONG data = 0;
        EXPECT_EQ(f.getcursel(dlg, id, text, sizeof text, &data), 2);
        EXPECT_STREQ(text, "l/s");
        EXPECT_EQ(data, -82722);
        EXPECT_EQ(f.setcursel2(dlg, id, nullptr, -1, 12345), -1);  // none has it: the selection stays
        EXPECT_EQ(f.getcursel(dlg, id, nullptr, 0, &data), 2);
        EXPECT_EQ(f.setcursel2(dlg, id, nullptr, 0, 0), 0);        // by index
        EXPECT_EQ(f.setcursel2(dlg, id, "f", 2, 0), 1);            // by text first
        EXPECT_EQ(f.setcursel2(GetDlgItem(dlg, id), 0, nullptr, -1, 30001), 0);  // the control itself
        EXPECT_EQ(f.getcursel(GetDlgItem(dlg, id), 0, text, sizeof text, &data), 0);
        EXPECT_EQ(data, 30001);
    }
}

TEST_F(ValuesDialogTest, NoSelection) {
    // A list box without a selection: -1, an empty text and data 0.
    gwLBreset(dlg, IDC_GW_LIST);
    gwLBaddstrdata(dlg, IDC_GW_LIST, "one", 1);
    char text[8] = "xxxxxxx";
    LONG data = 5;
    EXPECT_EQ(gwLBgetcursel(dlg, IDC_GW_LIST, text, sizeof text, &data), -1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(data, 0);
    // A drop-down combo box without a selection gives the typed edit text, cut to size - 1.
    gwCBreset(dlg, IDC_GW_DROPDOWN);
    gwCBaddstrdata(dlg, IDC_GW_DROPDOWN, "Office", 7);
    Type(IDC_GW_DROPDOWN, "Meeting room");
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GW_DROPDOWN, CB_GETCURSEL, 0, 0), CB_ERR);
    memset(text, 'z', sizeof text);
    data = 5;
    EXPECT_EQ(gwCBgetcursel(dlg, IDC_GW_DROPDOWN, text, 5, &data), -1);
    EXPECT_STREQ(text, "Meet");
    EXPECT_EQ(text[5], 'z');
    EXPECT_EQ(data, 0);
    // Choosing from the list by keyboard, then reading it back.
    SetFocus(GetDlgItem(dlg, IDC_GW_DROPLIST));
    gwCBreset(dlg, IDC_GW_DROPLIST);
    gwCBaddstrdata(dlg, IDC_GW_DROPLIST, "A", 10);
    gwCBaddstrdata(dlg, IDC_GW_DROPLIST, "B", 20);
    gwCBsetcursel(dlg, IDC_GW_DROPLIST, 0);
    winport::user32::PressKey(VK_DOWN);
    winport::user32::ProcessMessages();
    EXPECT_EQ(gwCBgetcursel(dlg, IDC_GW_DROPLIST, text, sizeof text, &data), 1);
    EXPECT_STREQ(text, "B");
    EXPECT_EQ(data, 20);
}
