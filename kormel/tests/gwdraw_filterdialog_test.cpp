// The field table's filter dialog run as a person uses it: the stored conditions shown, a
// condition that does not read refused with the dialog kept open and nothing stored, conditions
// stored on OK, emptied by the clear button, kept on cancel and on closing the window.
#include <gtest/gtest.h>

#include "PLib/gwfieldtable.h"
#include "PLib/gwstate.h"
#include "PLib/internal/FieldFilter.h"
#include "gwdlg_test_support.h"
#include "plib_test_support.h"
#include "res/gwdraw_tests_resource.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Each test runs the modal dialog over a table of three fields whose first one starts with the
// condition ">10". The steps handed to Run act inside the open dialog. The test then compares the
// dialog's return value, 1 after OK and 2 after cancel or close, with the operators left in the
// fields. The fields are bound to the fixture's own variables, so changing count or name
// afterwards shows what gwdlg_filterok makes of the stored conditions.
struct Release {
    void operator()(GWDLG* d) const { gwdlg_release(d); }
};
using Table = std::unique_ptr<GWDLG, Release>;

// The fields lie in memory directly behind the GWDLG header, in the order they were added, so i
// must stay below the three that SetUp adds.
GWDLGFIELD* Field(GWDLG* d, int i) { return reinterpret_cast<GWDLGFIELD*>(d + 1) + i; }

std::string Text(HWND dlg, int id) { return gwdlgtest::WindowText(GetDlgItem(dlg, id)); }

class GwFilterDialog : public ::testing::Test {
protected:
    void SetUp() override {
        gwinit(GetModuleHandleA(nullptr));
        d.reset(gwdlg_init(3, 1, 0, IDD_GWDRAW_FILTER, 0));
        ASSERT_TRUE(d);
        // The order of these calls fixes the indexes used with Field: 0 is the count, 1 the name.
        // The ids go in negated, while the dialog's controls are looked up by the positive ids.
        gwdlg_longfield(d.get(), -IDC_GWDRAW_COUNT, 6, 0, 1000, &count, "Count");
        gwdlg_szfield(d.get(), -IDC_GWDRAW_NAME, 10, name, "Name");
        gwdlg_longfield(d.get(), -3299, 6, 0, 1000, &other, "Not in the dialog");
        ASSERT_EQ(FieldFilterParse(Field(d.get(), 0), ">10", true), 0);
        // The condition was parsed straight into the field, not stored through the dialog, so the
        // filter is switched on by hand.
        d->filterActive = 1;
    }
    // The table outlives this call: d is a member and is released only when the fixture is
    // destroyed.
    void TearDown() override { gwinit(plibtest::NoModule()); }

    // The person must exist before the modal call, which returns only once a step has closed the
    // dialog. Each test therefore passes exactly two steps, the last of which closes it. A test
    // with another number of steps must change the count expected here.
    INT_PTR Run(std::vector<std::function<void(HWND)>> steps) {
        gwdlgtest::Person person(std::move(steps));
        const INT_PTR result = gwdlg_runfilterdlg(nullptr, d.get());
        EXPECT_EQ(person.Taken(), 2u) << "every step was taken";
        return result;
    }

    Table d;
    LONG count = 12, other = 3;
    // Ten characters and the terminating zero, matching the length of 10 given to gwdlg_szfield.
    char name[11] = "Supply ABC";
};

TEST_F(GwFilterDialog, ConditionsShownRefusedAndStored) {
    const INT_PTR result = Run({
        [](HWND dlg) {
            EXPECT_EQ(Text(dlg, IDC_GWDRAW_COUNT), ">10");
            EXPECT_EQ(Text(dlg, IDC_GWDRAW_NAME), "");
            EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_GWDRAW_COUNT, EM_GETLIMITTEXT, 0, 0), 30);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, GWDLG_FILTER_HELP)));  // no help topic
            // The name gets a condition that reads and the count one that does not, so the next
            // step can see that one bad field holds back the good one too.
            SetDlgItemTextA(dlg, IDC_GWDRAW_NAME, "ply");
            SetDlgItemTextA(dlg, IDC_GWDRAW_COUNT, "abc");
            winport::user32::ClickCenter(GetDlgItem(dlg, IDOK));
        },
        [this](HWND dlg) {
            // Refused: still open, the field that did not read has the focus, nothing stored.
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_GWDRAW_COUNT));
            EXPECT_EQ(Field(d.get(), 0)->op, GWDLG_OP_GT);
            EXPECT_EQ(Field(d.get(), 1)->op, GWDLG_OP_NONE);
            SetDlgItemTextA(dlg, IDC_GWDRAW_COUNT, "5..9");
            winport::user32::ClickCenter(GetDlgItem(dlg, IDOK));
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Field(d.get(), 0)->op, GWDLG_OP_RANGE);
    EXPECT_EQ(Field(d.get(), 1)->op, GWDLG_OP_CONTAINS);
    EXPECT_EQ(gwdlg_filteractive(d.get()), 1);
    EXPECT_EQ(gwdlg_filterok(d.get()), 0);  // 12 lies outside 5..9
    count = 7;
    EXPECT_EQ(gwdlg_filterok(d.get()), 1);
    // The count of 7 still fits 5..9, so only the missing "ply" can fail the record.
    strcpy(name, "Exhaust");
    EXPECT_EQ(gwdlg_filterok(d.get()), 0);
}

TEST_F(GwFilterDialog, ClearedThenCancelledKeepsTheConditions) {
    const INT_PTR result = Run({
        [](HWND dlg) { winport::user32::ClickCenter(GetDlgItem(dlg, GWDLG_FILTER_CLEAR)); },
        [](HWND dlg) {
            EXPECT_EQ(Text(dlg, IDC_GWDRAW_COUNT), "");
            winport::user32::ClickCenter(GetDlgItem(dlg, IDCANCEL));
        },
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Field(d.get(), 0)->op, GWDLG_OP_GT);
    EXPECT_EQ(gwdlg_filteractive(d.get()), 1);
}

TEST_F(GwFilterDialog, ClearedAndStoredSwitchesTheFilterOff) {
    const INT_PTR result = Run({
        [](HWND dlg) { winport::user32::ClickCenter(GetDlgItem(dlg, GWDLG_FILTER_CLEAR)); },
        [](HWND dlg) { winport::user32::ClickCenter(GetDlgItem(dlg, IDOK)); },
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Field(d.get(), 0)->op, GWDLG_OP_NONE);
    EXPECT_EQ(gwdlg_filteractive(d.get()), 0);
    // 0 would fail the old ">10", so passing shows that the condition is really gone.
    count = 0;
    EXPECT_EQ(gwdlg_filterok(d.get()), 1);
}

TEST_F(GwFilterDialog, ClosingTheWindowCancels) {
    d->filterHelp = 7;
    const INT_PTR result = Run({
        [](HWND dlg) {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, GWDLG_FILTER_HELP)));
            // A condition that reads is typed first, so that closing has something to discard.
            SetDlgItemTextA(dlg, IDC_GWDRAW_COUNT, "<3");
        },
        [](HWND dlg) { SendMessageA(dlg, WM_CLOSE, 0, 0); },
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Field(d.get(), 0)->op, GWDLG_OP_GT);
}

}  // namespace
