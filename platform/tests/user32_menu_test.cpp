// Menus: building and changing items, states, the resource menu of the test script, commands
// chosen from a window's menu bar, popup menus answered by the test hook, owner-drawn items.
#include <windows.h>
#include <winport_user.h>
#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include "res/tests_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks menu calls by their return values and by the messages a real window receives. Frame turns
// the menu messages it handles into short strings in heard, and the tests compare that log with
// the order they expect. A popup hook plays the user: it runs while a popup is open, and the ID it
// returns is the item picked, 0 meaning none. Tests run ProcessMessages before they expect a
// WM_COMMAND in heard. The log and the hook outlast a single test, so the fixture resets them.
std::vector<std::string> heard;

LRESULT CALLBACK Frame(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_COMMAND: heard.push_back("command " + std::to_string(LOWORD(wp))); return 0;
    case WM_INITMENU: heard.push_back("initmenu"); return 0;
    // The low word of lParam is the position of the item that opens the popup, so the first menu
    // of a bar logs "popup 0".
    case WM_INITMENUPOPUP: heard.push_back("popup " + std::to_string(LOWORD(lp))); return 0;
    case WM_MEASUREITEM: {
        auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        heard.push_back("measure " + std::to_string(mi->itemID) + " data " + std::to_string(mi->itemData));
        mi->itemWidth = 80;
        mi->itemHeight = 19;
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        heard.push_back("draw " + std::to_string(di->itemID) + ((di->itemState & ODS_CHECKED) ? " checked" : ""));
        return TRUE;
    }
    default: return DefWindowProcA(w, m, wp, lp);
    }
}

class MenuTest : public zeftest::TopWindowTest {
protected:
    // Clearing comes after the window is made, so neither an earlier test nor the window's
    // creation leaves entries in the log.
    void SetUp() override {
        frame = MakeTopWindow("MenuFrame", Frame, "f", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
        heard.clear();
    }
    // The hook goes first, so that no later test has its popups answered by this one's.
    void TearDown() override {
        winport::user32::SetPopupMenuHook(nullptr, nullptr);
        TopWindowTest::TearDown();
    }
    HWND frame = nullptr;
};

TEST_F(MenuTest, ItemsStatesAndTheirPreviousValues) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(file, MF_STRING, 1001, "&New"));
    ASSERT_TRUE(AppendMenuA(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(file, MF_STRING | MF_GRAYED, 1008, "E&xit"));
    ASSERT_TRUE(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File"));
    // The ID names the item to insert in front of. The menu is now New, separator, Save, Exit,
    // which puts 1004 at position 2.
    ASSERT_TRUE(InsertMenuA(file, 1008, MF_BYCOMMAND | MF_STRING, 1004, "&Save"));  // before Exit
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 2), 1004u);
    // An item that opens a submenu has no command ID and reports -1; the submenu is reached with
    // GetSubMenu.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);  // separator
    // By command, items are found anywhere in the tree.
    EXPECT_EQ(EnableMenuItem(bar, 1008, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // The return value is the state before the call. The line above enabled Exit, so this one
    // reports MF_ENABLED while graying it again.
    EXPECT_EQ(EnableMenuItem(bar, 1008, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(bar, 1001, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(file, 1001, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    char text[32];
    // The length counts the ampersand but not the terminating null: "&Save" gives 5.
    EXPECT_EQ(GetMenuStringA(bar, 1004, text, sizeof text, MF_BYCOMMAND), 5);
    EXPECT_STREQ(text, "&Save");
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
    info.dwTypeData = const_cast<LPSTR>("&Open");
    info.wID = 1002;
    info.dwItemData = 77;
    // TRUE makes the 1 a position rather than an ID, so Open lands between New and the separator.
    ASSERT_TRUE(InsertMenuItemA(file, 1, TRUE, &info));
    MENUITEMINFOA back{};
    back.cbSize = sizeof back;
    back.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_FTYPE;
    char buffer[16];
    back.dwTypeData = buffer;
    // On input cch is the room in the buffer, here 16; on return it is the length of the text, 5
    // for "&Open".
    back.cch = sizeof buffer;
    ASSERT_TRUE(GetMenuItemInfoA(file, 1002, FALSE, &back));
    EXPECT_STREQ(buffer, "&Open");
    EXPECT_EQ(back.cch, 5u);
    EXPECT_EQ(back.dwItemData, 77u);
    // The ID is passed again because ModifyMenuA replaces the whole item, not just its text.
    EXPECT_TRUE(ModifyMenuA(file, 0, MF_BYPOSITION | MF_STRING, 1001, "&New project"));
    GetMenuStringA(file, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&New project");
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(file));  // deleting a popup item destroys its menu
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_TRUE(DestroyMenu(bar));
    // The first call ended the handle's life, so a second one has to fail.
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(MenuTest, MenuBarFromTheResourceSendsItsCommands) {
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_MAIN));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 2), 0u);
    EXPECT_NE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_NE(GetMenuState(menu, IDM_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(menu, IDM_HELP_ABOUT, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // The client rectangle starts at 0, so its bottom is its height. The bar takes its row from
    // the client area, and the two heights differ by exactly SM_CYMENU as long as both items fit
    // on one row.
    RECT before;
    GetClientRect(frame, &before);
    ASSERT_TRUE(SetMenu(frame, menu));
    EXPECT_EQ(GetMenu(frame), menu);
    RECT after;
    GetClientRect(frame, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_TRUE(winport::user32::ChooseMenuCommand(frame, IDM_FILE_OPEN));
    winport::user32::ProcessMessages();
    // The whole log is compared, so the opening messages must come before the command, once each.
    EXPECT_EQ(heard, (std::vector<std::string>{"initmenu", "popup 0", "command 1002"}));
    heard.clear();
    EXPECT_FALSE(winport::user32::ChooseMenuCommand(frame, IDM_DISABLED));  // grayed: no command
    EXPECT_FALSE(winport::user32::ChooseMenuCommand(frame, 4242));
    winport::user32::ProcessMessages();
    // Only the command is counted, which leaves open whether a refused choice still sends the
    // messages that open a menu.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "command 1400"), 0);
    EXPECT_TRUE(DrawMenuBar(frame));
}

// Whether the open popup menu shows its first item in the selection colour (looked at from the
// popup hook, while the menu is open).
bool firstItemHighlighted = false;
// Finds the popup by #32768, the system's window class for menus, and copies its picture. The scan
// goes down the middle column and stops at the first pixel in the highlight colour. Returning 0
// picks nothing, so the menu closes without a command.
UINT LookAtFirstItem(HMENU, HWND, int, int, void*) {
    HWND popup = FindWindowA("#32768", nullptr);
    RECT r{};
    GetWindowRect(popup, &r);
    zeftest::Canvas picture(r.right - r.left, r.bottom - r.top);
    zeftest::CopyWindowPicture(popup, picture);
    // The first item's row lies below the frame, within the first 20 pixels.
    firstItemHighlighted = false;
    for (int y = 0; y < 20 && !firstItemHighlighted; ++y)
        firstItemHighlighted = picture.At(picture.w / 2, y) == GetSysColor(COLOR_HIGHLIGHT);
    return 0;
}

// Alt with a letter opens the menu-bar item of that mnemonic with its first item highlighted, so
// that the arrows and Return go on from there; opened with the mouse, no item is.
TEST_F(MenuTest, AMenuOpenedByItsLetterHasItsFirstItemHighlighted) {
    ASSERT_TRUE(SetMenu(frame, LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_MAIN))));
    // The hook must be in place before the menu opens, since it runs inside the SendMessageA calls
    // below and the flag is read as soon as they return.
    winport::user32::PopupMenuHook previous = winport::user32::SetPopupMenuHook(LookAtFirstItem, nullptr);
    SendMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    EXPECT_TRUE(firstItemHighlighted);
    RECT window;
    GetWindowRect(frame, &window);
    // Screen position 4 pixels into the menu bar: below the window's top come the frame and the
    // caption, then the bar. Together with 12 pixels from the left edge it hits the first item.
    const int menuY = window.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 4;
    SendMessageA(frame, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(window.left + 12, menuY));
    // The flag is still true from the keyboard case, and the hook clears it before scanning. False
    // therefore also shows that the click did open a menu.
    EXPECT_FALSE(firstItemHighlighted);
    winport::user32::SetPopupMenuHook(previous, nullptr);
    winport::user32::ProcessMessages();
}

// Answers with the ID at position 1, which is 11 in the popup below.
UINT PickSecond(HMENU menu, HWND, int, int, void*) { return GetMenuItemID(menu, 1); }

TEST_F(MenuTest, PopupMenusAreAnsweredByTheHookAndOwnerDrawnItemsMeasured) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 10, "Ten");
    // For an owner-drawn item the last argument is not text but a value handed back as itemData,
    // hence "data 5" in the log.
    AppendMenuA(popup, MF_OWNERDRAW | MF_CHECKED, 11, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(5)));
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, frame, nullptr), 0);  // no hook: dismissed
    // Measuring comes before drawing because the popup's size depends on it. Item 10 is a plain
    // string and logs neither.
    EXPECT_EQ(heard, (std::vector<std::string>{"popup 0", "measure 11 data 5", "draw 11 checked"}));
    winport::user32::SetPopupMenuHook(PickSecond, nullptr);
    heard.clear();
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, frame, nullptr), 11);
    EXPECT_TRUE(std::find(heard.begin(), heard.end(), "command 11") == heard.end());
    // Without TPM_RETURNCMD the result only tells success, and the choice reaches the frame as
    // WM_COMMAND.
    EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 0, 0, 0, frame, nullptr));
    winport::user32::ProcessMessages();
    EXPECT_EQ(heard.back(), "command 11");
    EnableMenuItem(popup, 11, MF_BYCOMMAND | MF_GRAYED);
    // The hook still answers 11, but the item's state overrules it and the result is 0.
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 0, 0, 0, frame, nullptr), 0);  // grayed cannot be chosen
    DestroyMenu(popup);
}

}  // namespace
