// Run-time menus built from tables with texts of the text database and the recent files of the
// registry; their items' states, the window's menu replaced, the context menu; and the
// owner-drawn menu painter, measured and drawn into a picture.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <zeftest/canvas.h>
#include <zeftest/windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr UINT kPopup = MF_POPUP;
constexpr UINT kSeparator = MF_SEPARATOR;

// The menu as text: items with their commands and states, popups with their items in brackets.
std::string Dump(HMENU menu) {
    std::string out;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (i) out += " ";
        MENUITEMINFOA item{};
        char text[300] = "";
        item.cbSize = sizeof item;
        item.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        item.dwTypeData = text;
        item.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item);
        if (item.fType & MFT_SEPARATOR) {
            out += "-";
            continue;
        }
        out += text;
        if (item.hSubMenu) {
            out += "[" + Dump(item.hSubMenu) + "]";
            continue;
        }
        out += "=" + std::to_string(item.wID);
        if (item.dwItemData != item.wID) out += "(data " + std::to_string(item.dwItemData) + ")";
        if (item.fState & MFS_GRAYED) out += "(g)";
        if (item.fState & MFS_CHECKED) out += "(c)";
    }
    return out;
}

// How many of the menus made between the two marker menus still exist (the layer hands out menu
// handles in rising order).
int MenusLeftBetween(HMENU before, HMENU after) {
    const uintptr_t from = reinterpret_cast<uintptr_t>(before), to = reinterpret_cast<uintptr_t>(after);
    EXPECT_LT(to - from, 0x100000u);
    int left = 0;
    for (uintptr_t h = from + 1; h < to; ++h)
        if (IsMenu(reinterpret_cast<HMENU>(h))) ++left;
    return left;
}

class RunTimeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts = TextAPI_Init(zeftest::TestData("KTText.db").c_str(), zeftest::TestData("KTText.vdd").c_str());
        ASSERT_NE(texts, 0);
        Reg_Init("ZefTest", "GwMenus", "1");
    }
    void TearDown() override {
        Menu_SetMaxNFileList(8);
        Reg_Close();
        plibtest::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\ZefTest\\GwMenus");
        TextAPI_Close(texts);
    }
    void Recent(int i, const char* file) {
        Reg_SetStringAtt(nullptr, ("Recent File List\\File" + std::to_string(i)).c_str(), file);
    }
    HTEXTAPI texts = 0;
};

// The main menu's table: a file menu with the recent files, a hidden popup, a help menu with a
// hidden item and an empty popup.
RUNTIMEMENU kMainMenu[] = {
    {kPopup, 0, 82600, nullptr, 0},
    {0, 100, 80008, nullptr, 0},
    {0, 101, 82605, nullptr, RUNTIMEMENU_GRAYED},
    {0, 102, 30014, nullptr, RUNTIMEMENU_CHECKED},
    {RUNTIMEMENU_FILELIST, 200, 0, nullptr, 0},
    {kSeparator, 0, 0, nullptr, 0},
    {0, 103, 82607, nullptr, 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {kPopup, 0, 0, "&Hidden", RUNTIMEMENU_HIDDEN},
    {0, 300, 0, "x", 0},
    {kPopup, 0, 0, "inner", 0},
    {0, 301, 0, "y", 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {0, 302, 0, "z", 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {kPopup, 0, 82603, nullptr, 0},
    {0, 110, 82614, nullptr, 0},
    {0, 111, 0, "&Fixed", RUNTIMEMENU_HIDDEN},
    {0, 112, 82615, nullptr, 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {kPopup, 0, 0, "&Empty", 0},
    {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
    {RUNTIMEMENU_END, 0, 0, nullptr, 0},
};

}  // namespace

TEST_F(RunTimeMenuTest, BuiltFromTheTableWithTheRecentFiles) {
    Recent(1, "C:\\Projects\\Office.kpf");
    Recent(2, "C:\\Projects\\School.kpf");
    Recent(3, "D:\\Hall.kpf");
    HMENU before = CreateMenu();
    HMENU menu = Menu_Create(texts, kMainMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Dump(menu),
              "&File[&New=100 &Open=101(g) &Save=102(c) - &1 : C:\\Projects\\Office.kpf=200 "
              "&2 : C:\\Projects\\School.kpf=201 &3 : D:\\Hall.kpf=202 - E&xit=103] "
              "&Help[&Contents=110 &About Zefora web=112] &Empty=0");
    DestroyMenu(menu);
    // The hidden popup's menus were not kept aside: with the menu gone, nothing of the build is left.
    HMENU after = CreateMenu();
    EXPECT_EQ(MenusLeftBetween(before, after), 0);
    DestroyMenu(before);
    DestroyMenu(after);
    // In German, from the same table.
    TextAPI_SetLng(texts, 1513);
    Recent(2, "");  // an empty value ends the list, even with a third one stored
    menu = Menu_Create(texts, kMainMenu);
    EXPECT_EQ(Dump(menu),
              "&Datei[&Neu=100 \xd6&ffnen=101(g) &Speichern=102(c) - &1 : C:\\Projects\\Office.kpf=200 - &Beenden=103] "
              "&Hilfe[&Inhalt=110 \xdc&ber Zefora web=112] &Empty=0");
    DestroyMenu(menu);
}

TEST_F(RunTimeMenuTest, RecentFileCountAndLongNames) {
    for (int i = 1; i <= 5; ++i) Recent(i, ("F" + std::to_string(i)).c_str());
    RUNTIMEMENU files[] = {{kPopup, 0, 0, "&File", 0},
                           {RUNTIMEMENU_FILELIST, 500, 0, nullptr, 0},
                           {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
                           {RUNTIMEMENU_END, 0, 0, nullptr, 0}};
    EXPECT_EQ(Menu_SetMaxNFileList(20), 8);  // refused
    EXPECT_EQ(Menu_SetMaxNFileList(0), 8);   // refused
    EXPECT_EQ(Menu_SetMaxNFileList(2), 8);
    EXPECT_EQ(Menu_SetMaxNFileList(2), 2);
    HMENU menu = Menu_Create(texts, files);
    EXPECT_EQ(Dump(menu), "&File[- &1 : F1=500 &2 : F2=501]");
    DestroyMenu(menu);
    // The longest name the registry gives (255 characters) fits the item field whole.
    Recent(1, std::string(255, 'n').c_str());
    Menu_SetMaxNFileList(1);
    menu = Menu_Create(texts, files);
    char text[400];
    GetMenuStringA(GetSubMenu(menu, 0), 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), "&1 : " + std::string(255, 'n'));
    DestroyMenu(menu);
}

TEST_F(RunTimeMenuTest, BadTablesGiveNoMenuAndAReport) {
    RUNTIMEMENU endOnly[] = {{RUNTIMEMENU_END, 0, 0, nullptr, 0}};
    RUNTIMEMENU openPopup[] = {{kPopup, 0, 0, "&File", 0}, {0, 1, 0, "a", 0}, {RUNTIMEMENU_END, 0, 0, nullptr, 0}};
    RUNTIMEMENU bitmap[] = {{0, 1, 0, "a", 0}, {MF_BITMAP, 2, 0, nullptr, 0}, {RUNTIMEMENU_END, 0, 0, nullptr, 0}};
    RUNTIMEMENU deepBitmap[] = {{kPopup, 0, 0, "&File", 0},  {0, 1, 0, "a", 0},          {kPopup, 0, 0, "inner", 0},
                                {0, 2, 0, "b", 0},           {MF_BITMAP, 3, 0, nullptr, 0}, {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0},
                                {RUNTIMEMENU_ENDPOPUP, 0, 0, nullptr, 0}, {RUNTIMEMENU_END, 0, 0, nullptr, 0}};
    struct Case {
        const char* name;
        RUNTIMEMENU* table;
        const char* report;
    } cases[] = {
        {"null", nullptr, nullptr},
        {"end only", endOnly, nullptr},
        {"end inside a popup", openPopup, "PRunTimeMenu: Menu_Create(): error -1"},
        {"bitmap item", bitmap, "PRunTimeMenu: Menu_Create(): error 1"},
        {"bitmap item in a nested popup", deepBitmap, "PRunTimeMenu: Menu_Create(): error 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plibtest::ReportModes modes(LOGMODE_CONSOLE);
        plibtest::Console console;
        HMENU before = CreateMenu();
        EXPECT_EQ(Menu_Create(texts, c.table), nullptr);
        HMENU after = CreateMenu();
        EXPECT_EQ(MenusLeftBetween(before, after), 0);  // what the failed build made is freed
        DestroyMenu(before);
        DestroyMenu(after);
        const std::string printed = console.Take();
        if (c.report) EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
        else EXPECT_EQ(printed, "");
    }
    // The window keeps its menu when the new one cannot be built.
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HMENU old = CreateMenu();
    SetMenu(window, old);
    plibtest::ReportModes quiet(LOGMODE_SILENT);
    EXPECT_EQ(Menu_UpdateWindowsMenu(window, texts, endOnly), 0);
    EXPECT_EQ(Menu_UpdateWindowsMenu(window, texts, openPopup), 0);
    EXPECT_EQ(GetMenu(window), old);
    EXPECT_EQ(Menu_UpdateWindowsMenu(window, texts, kMainMenu), 1);
    EXPECT_NE(GetMenu(window), old);
    EXPECT_FALSE(IsMenu(old));  // destroyed
    DestroyWindow(window);
}

TEST_F(RunTimeMenuTest, ItemStatesAndCommands) {
    zeftest::RegisterWindowClass("GwMenuWindow", [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_COMMAND) SetWindowLongPtrA(w, GWLP_USERDATA, LOWORD(wp));
        return DefWindowProcA(w, m, wp, lp);
    });
    HWND window = CreateWindowExA(0, "GwMenuWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    Recent(1, "C:\\Office.kpf");
    Recent(2, "C:\\School.kpf");
    RUNTIMEMENU table[sizeof kMainMenu / sizeof kMainMenu[0]];
    std::copy(std::begin(kMainMenu), std::end(kMainMenu), table);
    ASSERT_EQ(Menu_UpdateWindowsMenu(window, texts, table), 1);
    HMENU menu = GetMenu(window);
    // Checked and grayed in the window's menu and in the table.
    EXPECT_EQ(Menu_SetItemFlag(window, 0, table, 100, RUNTIMEMENU_CHECKED | RUNTIMEMENU_GRAYED), 1);
    EXPECT_EQ(table[1].state, RUNTIMEMENU_CHECKED | RUNTIMEMENU_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 100, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), UINT(MF_CHECKED | MF_GRAYED));
    EXPECT_EQ(Menu_SetItemFlag(window, 0, table, 101, 0), 1);
    EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), 0u);
    // A command the table lacks still changes the window's item.
    EXPECT_EQ(Menu_SetItemFlag(window, 0, table, 201, RUNTIMEMENU_GRAYED), 0);
    EXPECT_EQ(GetMenuState(menu, 201, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(Menu_SetItemFlag(nullptr, 0, table, 103, RUNTIMEMENU_GRAYED), 1);
    EXPECT_EQ(Menu_SetItemFlag(window, 0, nullptr, 103, 0), 0);
    // A recent file chosen from the menu bar reaches the window with its command.
    EXPECT_TRUE(winport::user32::ChooseMenuCommand(window, 200));
    winport::user32::ProcessMessages();
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 200);
    DestroyWindow(window);
}

TEST_F(RunTimeMenuTest, ContextMenuUnderTheControl) {
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_GWDLG_VALUES), nullptr,
                                  [](HWND d, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
                                      if (m == WM_COMMAND && LOWORD(wp) == 112) SetWindowLongPtrA(d, DWLP_USER, 112);
                                      return m == WM_INITDIALOG;
                                  },
                                  0);
    HMENU menu = Menu_Create(texts, kMainMenu);
    struct Shown {
        HMENU menu;
        POINT at;
    } shown{};
    winport::user32::PopupMenuHook previous = winport::user32::SetPopupMenuHook(
        [](HMENU m, HWND, int x, int y, void* context) -> UINT {
            *static_cast<Shown*>(context) = {m, {x, y}};
            return 112;
        },
        &shown);
    gwpopupmenu(menu, 1, dlg, IDC_GW_TEXT);
    winport::user32::ProcessMessages();
    RECT r;
    GetWindowRect(GetDlgItem(dlg, IDC_GW_TEXT), &r);
    EXPECT_EQ(shown.menu, GetSubMenu(menu, 1));
    EXPECT_EQ(shown.at.x, r.left);
    EXPECT_EQ(shown.at.y, r.bottom);
    EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_USER), 112);
    // Without such a control: at the mouse cursor.
    SetCursorPos(321, 234);
    gwpopupmenu(menu, 0, dlg, IDC_GW_MISSING);
    EXPECT_EQ(shown.at.x, 321);
    EXPECT_EQ(shown.at.y, 234);
    winport::user32::SetPopupMenuHook(previous, nullptr);
    DestroyMenu(menu);
    DestroyWindow(dlg);
}

namespace {

// The owner-drawn menu's window: its menu made owner-drawn on WM_CREATE, its items measured and
// drawn by the painter.
HTEXTAPI paintTexts = 0;
const TEXTTABLE kPaintTable[] = {
    {-1, 82600, nullptr},       // the file popup
    {100, 80008, nullptr},      // New
    {101, 0, "Fixed text"},     // a fixed text
    {-2, 0, "Second"},          // the second popup, whose inner popup has no entry
    {0, 0, nullptr},
};

LRESULT CALLBACK PaintedMenuWindow(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (ODMenu_HandleMsg(w, m, wp, lp, paintTexts, kPaintTable, &result)) return result;
    return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

TEST_F(RunTimeMenuTest, OwnerDrawnItemsMeasuredAndDrawn) {
    paintTexts = texts;
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "new");
    AppendMenuA(file, MF_STRING | MF_CHECKED, 101, "fixed");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 102, "left alone");
    HMENU second = CreatePopupMenu();
    HMENU inner = CreatePopupMenu();
    AppendMenuA(inner, MF_STRING, 100, "inner new");
    AppendMenuA(second, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "inner");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "file");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(second), "second");
    zeftest::RegisterWindowClass("GwPaintedMenu", PaintedMenuWindow);
    HWND window = CreateWindowExA(0, "GwPaintedMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);
    // The texts went in and the items with entries are owner-drawn, keyed by command or position.
    auto item = [](HMENU menu, int position) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_DATA;
        GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
        return info;
    };
    EXPECT_TRUE(item(bar, 0).fType & MFT_OWNERDRAW);
    EXPECT_EQ(static_cast<LONG_PTR>(item(bar, 0).dwItemData), -1);
    EXPECT_TRUE(item(file, 0).fType & MFT_OWNERDRAW);
    EXPECT_EQ(item(file, 1).dwItemData, 101u);
    EXPECT_FALSE(item(file, 3).fType & MFT_OWNERDRAW);  // no entry
    EXPECT_TRUE(item(bar, 1).fType & MFT_OWNERDRAW);
    EXPECT_FALSE(item(second, 0).fType & MFT_OWNERDRAW);  // key -21 has no entry
    EXPECT_FALSE(item(inner, 0).fType & MFT_OWNERDRAW);   // not descended into

    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = 100;
    measure.itemData = 100;
    LRESULT result = 0;
    EXPECT_EQ(ODMenu_HandleMsg(window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), texts, kPaintTable, &result), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(measure.itemHeight, UINT(GetSystemMetrics(SM_CYMENU)));
    // Its width: the text "&New" measured in the menu font, plus one.
    {
        LOGFONTA lf{};
        lf.lfHeight = GetSystemMetrics(SM_CYMENUSIZE);
        lf.lfCharSet = DEFAULT_CHARSET;
        strcpy(lf.lfFaceName, "Ms Sans Serif");
        HFONT font = CreateFontIndirectA(&lf);
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, font);
        RECT r{0, 0, 0, 0};
        DrawTextA(dc, "&New", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXTERNALLEADING);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        DeleteObject(font);
        EXPECT_GT(r.right, 10);
        EXPECT_EQ(measure.itemWidth, UINT(r.right - r.left + 1));
    }
    MEASUREITEMSTRUCT other = measure;
    other.itemData = 102;  // no entry: not measured
    EXPECT_EQ(ODMenu_HandleMsg(window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&other), texts, kPaintTable, nullptr), 0);

    // Three items drawn one under the other: plain, selected, checked.
    zeftest::Canvas canvas(160, 3 * GetSystemMetrics(SM_CYMENU));
    const int h = GetSystemMetrics(SM_CYMENU);
    struct Row {
        ULONG_PTR data;
        UINT state;
    } rows[] = {{100, 0}, {ULONG_PTR(LONG_PTR(-1)), ODS_SELECTED}, {101, ODS_CHECKED}};
    for (int i = 0; i < 3; ++i) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemData = rows[i].data;
        draw.itemState = rows[i].state;
        draw.hDC = canvas.dc;
        draw.rcItem = RECT{0, i * h, 160, (i + 1) * h};
        EXPECT_EQ(ODMenu_HandleMsg(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), texts, kPaintTable, nullptr), 1);
    }
    EXPECT_EQ(canvas.At(150, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(canvas.At(150, h / 2), GetSysColor(COLOR_MENU));
    zeftest::ExpectPicture(canvas, std::string(KORMEL_TEST_PICTURES) + "/gwdlg_ownerdrawn_menu.png", "gwdlg_ownerdrawn_menu",
                           0.02, false);
    ODMenu_Close();
    DestroyWindow(window);
}
