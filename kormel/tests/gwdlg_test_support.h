// Shared helpers of the gw dialog tests: the values dialog of gwdlg_tests.rc opened modeless for
// one test, with the texts of its fields, list-view cells and tree items read back, and the
// layer's input seam at hand.
#pragma once

#include "PLib.h"
#include "res/gwdlg_tests_resource.h"

#include <windows.h>
#include <commctrl.h>
#include <winport_user.h>

#include <gtest/gtest.h>
#include <zeftest/person.h>

#include <functional>
#include <string>
#include <vector>

namespace gwdlgtest {

using zeftest::Person;

// The text of a window.
inline std::string WindowText(HWND window) {
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The text of a list view's cell.
inline std::string CellText(HWND list, int line, int col) {
    char text[64] = "";
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The text of a tree view's item.
inline std::string ItemText(HWND tree, HTREEITEM handle) {
    char text[64] = "";
    TVITEMA item{};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = handle;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

inline INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A test with the values dialog open (visible, owned by nobody); it is destroyed afterwards.
class ValuesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GWDLG_VALUES), nullptr, QuietDialog, 0);
        ASSERT_NE(dlg, nullptr);
        ShowWindow(dlg, SW_SHOW);
        winport::user32::ProcessMessages();
    }
    void TearDown() override {
        if (IsWindow(dlg)) DestroyWindow(dlg);
        winport::user32::ProcessMessages();
    }
    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    std::string Text(int id) const {
        char text[1024] = "";
        GetDlgItemTextA(dlg, id, text, sizeof text);
        return text;
    }
    void SetText(int id, const char* text) const { SetDlgItemTextA(dlg, id, text); }
    // The edit field's length limit.
    LRESULT Limit(int id) const { return SendDlgItemMessageA(dlg, id, EM_GETLIMITTEXT, 0, 0); }
    // Types the text into the field as a person would, after emptying it.
    void Type(int id, const char* text) const {
        SetText(id, "");
        SetFocus(Item(id));
        winport::user32::TypeText(text);
        winport::user32::ProcessMessages();
    }

    HWND dlg = nullptr;
};

}  // namespace gwdlgtest
