// The gw library's state: pens and brushes cached by system colour, window titles from the
// application and work-file names, modal dialogs from the module given to gwinit, and the
// information boxes.
#include "PLib.h"
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <zeftest/boxes.h>

#include <cstring>
#include <string>

// Each test sets library-wide state through the gw calls and globals, then reads the outcome back
// from the window system: GDI objects, window titles, dialog results and caught boxes. The cache,
// the module and the name globals outlive a single test, so every test calls gwrelease or gwinit
// before relying on them and again before it ends. Handles obtained from the cache are valid only
// until gwrelease.
TEST(GwState, PensAndBrushesAreCachedBySystemColour) {
    // Starts from an empty cache; places already taken by other colours would shift the count of
    // 20 below.
    gwrelease();
    HPEN window = gwpen(COLOR_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gwpen(COLOR_WINDOW), window);
    LOGPEN lp{};
    ASSERT_EQ(GetObjectA(window, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(lp.lopnWidth.x, 1);
    HBRUSH face = gwbrush(COLOR_BTNFACE);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(face, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(gwbrush(COLOR_BTNFACE), face);
    // 20 places: a 21st colour gets the object of the 20th place.
    HPEN pens[21];
    // The first place is already taken, so i = 1 to 19 fill the other 19 and i = 20 is the request
    // that finds none free.
    pens[0] = window;
    for (int i = 1; i < 21; ++i) pens[i] = gwpen(COLOR_WINDOW + i);
    EXPECT_EQ(pens[20], pens[19]);
    EXPECT_NE(pens[19], pens[18]);
    // The overflow must not displace an earlier entry.
    EXPECT_EQ(gwpen(COLOR_WINDOW), window);
    // gwrelease deletes them; the next request makes a new one.
    gwrelease();
    EXPECT_EQ(GetObjectType(window), 0u);
    EXPECT_EQ(GetObjectType(face), 0u);
    // Only the type is checked, because the system may hand out the old handle value again.
    HPEN again = gwpen(COLOR_WINDOW);
    EXPECT_EQ(GetObjectType(again), DWORD(OBJ_PEN));
    gwrelease();
}

TEST(GwState, WindowTitles) {
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    char title[512];
    gwrenamewindow(window, "Zefora web", "");
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Zefora web - ");  // the separator always
    // Uncut this would be 200 + 3 + 200 = 403 characters; the 512-byte read buffer shows that the
    // cut is made when the title is set.
    gwrenamewindow(window, std::string(200, 'a').c_str(), std::string(200, 'b').c_str());
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(strlen(title), 255u);  // cut to 255 characters

    gwinit(plibtest::NoModule());
    gw_szAppname = "Zefora web";
    char header[400];
    EXPECT_EQ(gwwindowheader(header, sizeof header), header);
    // Without a work-file name the separator is left out, unlike in gwrenamewindow.
    EXPECT_STREQ(header, "Zefora web");
    strcpy(gw_szWorkfilename, "Office.kpf");
    EXPECT_STREQ(gwwindowheader(header, sizeof header), "Zefora web - Office.kpf");
    // 12 bytes hold 11 characters and the terminating null.
    EXPECT_STREQ(gwwindowheader(header, 12), "Zefora web ");  // bounded by the destination
    std::string longName(MAX_PATH - 1, 'f');
    strcpy(gw_szWorkfilename, longName.c_str());
    // 13 + 259 = 272 characters, so the header is not held to the 255 of gwrenamewindow.
    EXPECT_EQ(strlen(gwwindowheader(header, sizeof header)), strlen("Zefora web - ") + 259);
    strcpy(gw_szWorkfilename, "Office.kpf");
    gw_hwnd = window;
    gwrenamemainwindow();
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Zefora web - Office.kpf");
    gwinit(plibtest::NoModule());
    DestroyWindow(window);
}

TEST(GwState, ModalDialogsComeFromTheModuleGivenToGwinit) {
    gwinit(GetModuleHandleA(nullptr));
    // gwrunmodaldlg does not return until the dialog ends, so the input has to be arranged
    // beforehand and delivered from inside its message loop.
    winport::user32::SetIdleHook(
        [](void*) -> BOOL {
            HWND box = GetActiveWindow();
            SetDlgItemTextA(box, IDC_GW_TEXT, "typed");
            winport::user32::ClickCenter(GetDlgItem(box, IDOK));
            return TRUE;
        },
        nullptr);
    // Static, because a lambda passed as a dialog procedure cannot capture locals.
    static std::string typed;
    INT_PTR result = gwrunmodaldlg(nullptr, IDD_GWDLG_VALUES, [](HWND d, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            char text[32];
            // The field is read while the dialog still exists; its controls are gone once
            // gwrunmodaldlg returns.
            gwstrfromdlg(d, IDC_GW_TEXT, text, sizeof text);
            typed = text;
            EndDialog(d, 42);
            return TRUE;
        }
        return message == WM_INITDIALOG;
    });
    winport::user32::SetIdleHook(nullptr, nullptr);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(typed, "typed");
    EXPECT_EQ(gwrunmodaldlg(nullptr, 9999, nullptr), -1);  // no such template
    gwinit(plibtest::NoModule());
    // The template that opened above now fails, which shows that the lookup follows the latest
    // gwinit.
    EXPECT_EQ(gwrunmodaldlg(nullptr, IDD_GWDLG_VALUES, nullptr), -1);  // not in that module
    EXPECT_FALSE(gwcallhelp(nullptr, 101));  // no help file set
}

TEST(GwState, InformationBoxes) {
    gwinit(plibtest::NoModule());
    gw_szAppname = "Zefora web";
    HWND owner = CreateWindowExA(0, "Edit", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SetFocus(owner);
    zeftest::BoxCatcher boxes;
    EXPECT_EQ(gwmsg(nullptr, "Saved."), IDOK);
    // Uncut this would be 9 + 400 = 409 characters; 246 of the x remain after the prefix.
    EXPECT_EQ(gwnearmsg(owner, "%d rooms, %s", 3, std::string(400, 'x').c_str()), IDOK);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].caption, "Zefora web");
    EXPECT_EQ(boxes.boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION | MB_TASKMODAL));  // no owner: task-modal
    EXPECT_EQ(boxes.boxes[1].owner, owner);
    EXPECT_EQ(boxes.boxes[1].type, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(boxes.boxes[1].text.size(), 255u);  // formatted within 255 characters
    EXPECT_EQ(boxes.boxes[1].text.substr(0, 9), "3 rooms, ");
    // Showing a box must leave the focus where it was.
    EXPECT_EQ(GetFocus(), owner);
    gwinit(plibtest::NoModule());
    DestroyWindow(owner);
}
