// The common dialogs as real modal dialogs answered through the idle hook: the file dialogs list
// a real folder, filter it by type and by a typed pattern, enter folders, check the flags and
// return the chosen path; the colour dialog returns the swatch chosen.
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <windows.h>
#include <winport.h>
#include <winport_user.h>
#include <zeftest/boxes.h>
#include <zeftest/files.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

#include "window_picture.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// Acts as the person at the dialog: each time the dialog's loop is idle, the next step runs on
// the active window; when the steps are used up, the loop gives up (and the test fails).
struct Person {
    std::vector<std::function<void(HWND)>> steps;
    size_t next = 0;
    winport::user32::IdleHook previous;
    void* previousContext = nullptr;
    explicit Person(std::vector<std::function<void(HWND)>> s) : steps(std::move(s)) {
        previous = winport::user32::SetIdleHook(Idle, this);
    }
    ~Person() { winport::user32::SetIdleHook(previous, previousContext); }
    static BOOL Idle(void* context) {
        auto* p = static_cast<Person*>(context);
        if (p->next >= p->steps.size()) return FALSE;
        p->steps[p->next++](GetActiveWindow());
        return TRUE;
    }
};

// The list's entries as the person reads them: folders (of the type "File Folder") in brackets.
std::vector<std::string> Entries(HWND dialog) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, lst1);
    int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char name[256] = "", type[64] = "";
        ListView_GetItemText(list, i, 0, name, sizeof name);
        ListView_GetItemText(list, i, 2, type, sizeof type);
        out.push_back(std::string(type) == "File Folder" ? "[" + std::string(name) + "]" : name);
    }
    return out;
}

// The folder the Look in list shows.
std::string LookIn(HWND dialog) {
    char text[256] = "";
    GetDlgItemTextA(dialog, cmb2, text, sizeof text);
    return text;
}

int Row(HWND dialog, const char* name) {
    LVFINDINFOA find{};
    find.flags = LVFI_STRING;
    find.psz = name;
    return static_cast<int>(SendDlgItemMessageA(dialog, lst1, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// Double clicks the row of that name in the list.
void DoubleClickRow(HWND dialog, const char* name) {
    HWND list = GetDlgItem(dialog, lst1);
    RECT r{};
    r.left = LVIR_LABEL;
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(Row(dialog, name)), reinterpret_cast<LPARAM>(&r)));
    winport::user32::DoubleClick(list, r.left + 4, (r.top + r.bottom) / 2);
}

void Select(HWND dialog, const char* name) {
    HWND list = GetDlgItem(dialog, lst1);
    SetFocus(list);
    LVITEMA item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(Row(dialog, name)), reinterpret_cast<LPARAM>(&item));
}

void Type(HWND dialog, const char* name) {
    SetDlgItemTextA(dialog, edt1, name);
    winport::user32::ClickCenter(GetDlgItem(dialog, IDOK));
}

void Cancel(HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDCANCEL)); }

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        zeftest::WriteWholeFile(dir.file("a.txt"), "a");
        zeftest::WriteWholeFile(dir.file("b.TXT"), "b");
        zeftest::WriteWholeFile(dir.file("c.doc"), "c");
        zeftest::WriteWholeFile(dir.file("sub/d.txt"), "d");
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = folder.c_str();
    }
    zeftest::TempDir dir;
    std::string folder = winport::SystemPath(dir.path());
    char file[260] = "";
    char title[64] = "";
    OPENFILENAMEA ofn{};
};

TEST_F(FileDialogs, OpenListsTheFolderByTypeEntersFoldersAndReturnsThePath) {
    std::vector<std::string> first, typed, inside;
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    ofn.lpstrDefExt = "txt";
    Person person({
        [&](HWND d) { first = Entries(d); Type(d, "*.doc"); },
        [&](HWND d) { typed = Entries(d); Type(d, "sub"); },
        [&](HWND d) { inside = Entries(d); Type(d, "d"); },
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(first, (std::vector<std::string>{"[sub]", "a.txt", "b.TXT"}));
    EXPECT_EQ(typed, (std::vector<std::string>{"[sub]", "c.doc"}));
    EXPECT_EQ(inside, (std::vector<std::string>{"d.txt"}));
    std::string want = folder + "\\sub\\d.txt";
    EXPECT_EQ(std::string(file), want);
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "d.txt");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "txt");
    EXPECT_STREQ(title, "d.txt");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogs, TheFlagsAreCheckedBeforeAChoiceIsReturned) {
    {
        // A missing file is refused with a message; the dialog stays until cancelled.
        zeftest::BoxCatcher boxes(IDOK);
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        Person person({[](HWND d) { Type(d, "missing.txt"); }, [](HWND d) { Cancel(d); }});
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.Last().find("File not found"), std::string::npos);
        EXPECT_NE(boxes.Last().find(folder + "\\missing.txt"), std::string::npos);
    }
    {
        // Saving over a file asks first: "no" keeps the dialog, "yes" chooses it.
        zeftest::BoxCatcher boxes(IDNO);
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        Person person({[](HWND d) { Type(d, "a.txt"); }, [](HWND d) { Cancel(d); }});
        EXPECT_FALSE(GetSaveFileNameA(&ofn));
        EXPECT_NE(boxes.Last().find("already exists"), std::string::npos);
    }
    {
        zeftest::BoxCatcher boxes(IDYES);
        Person person({[](HWND d) { Type(d, "a.txt"); }});
        EXPECT_TRUE(GetSaveFileNameA(&ofn));
        EXPECT_EQ(std::string(file), folder + "\\a.txt");
    }
    {
        // A new name is taken as it is; a missing folder is refused.
        zeftest::BoxCatcher boxes(IDOK);
        ofn.lpstrDefExt = "doc";
        Person person({[](HWND d) { Type(d, "nowhere\\x.doc"); }, [](HWND d) { Type(d, "new"); }});
        EXPECT_TRUE(GetSaveFileNameA(&ofn));
        EXPECT_EQ(std::string(file), folder + "\\new.doc");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.Last().find("Path does not exist"), std::string::npos);
    }
}

// The desktop's own requests: open with 0x9804 and save with 0x8806 (no read-only box, the path
// and for opening the file must exist, a replacement is asked for, a read-only file is no
// answer), its title, its initial folder and the default extension "txt".
TEST_F(FileDialogs, TheDesktopsOpenAndSaveRequests) {
    zeftest::WriteWholeFile(dir.file("locked.txt"), "l");
    ASSERT_EQ(chmod(dir.file("locked.txt").c_str(), 0444), 0);
    ofn.lpstrDefExt = "txt";
    ofn.lpstrTitle = "Open project";
    struct Case {
        bool save;
        DWORD flags;
        const char* typed;    // the first name typed: refused
        const char* refusal;  // the message that refuses it
        const char* second;   // the next name typed: taken (with an answer yes to a question)
        const char* chosen;
        bool asked;           // whether the second name is asked about first
    } cases[] = {
        {false, 0x9804, "missing", "File not found", "a", "a.txt", false},
        {false, 0x9804, "locked.txt", "read-only", "sub\\d", "sub\\d.txt", false},
        {true, 0x8806, "locked", "read-only", "new", "new.txt", false},
        {true, 0x8806, "nowhere\\x", "Path does not exist", "b.TXT", "b.TXT", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        ofn.Flags = k.flags;
        file[0] = 0;
        std::string title, lookIn;
        bool readOnlyBox = true;
        std::vector<std::string> listed;
        zeftest::BoxCatcher boxes(IDYES);
        Person person({
            [&](HWND d) {
                char text[64] = "";
                GetWindowTextA(d, text, sizeof text);
                title = text;
                lookIn = LookIn(d);
                readOnlyBox = GetDlgItem(d, chx1) != nullptr;
                listed = Entries(d);
                Type(d, k.typed);
            },
            [&](HWND d) { Type(d, k.second); },
        });
        EXPECT_TRUE(k.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn));
        EXPECT_EQ(title, "Open project");
        EXPECT_EQ(lookIn, folder);
        EXPECT_FALSE(readOnlyBox);
        EXPECT_EQ(listed, (std::vector<std::string>{"[sub]", "a.txt", "b.TXT", "locked.txt"}));
        EXPECT_EQ(std::string(file), folder + "\\" + k.chosen);
        EXPECT_FALSE(ofn.Flags & OFN_READONLY);
        ASSERT_EQ(boxes.boxes.size(), k.asked ? 2u : 1u);
        EXPECT_NE(boxes.boxes[0].text.find(k.refusal), std::string::npos) << boxes.boxes[0].text;
        EXPECT_EQ(boxes.Last().find("already exists") != std::string::npos, k.asked);
    }
}

// Folders are entered as a person enters them: a double click, Enter on the chosen folder, the
// Up One Level button, Backspace in the list and the Look in list; choosing a file names it.
TEST_F(FileDialogs, APersonMovesThroughTheFolders) {
    zeftest::WriteWholeFile(dir.file("sub/deeper/e.txt"), "e");
    ofn.Flags = 0x9804;
    std::vector<std::vector<std::string>> seen;
    std::vector<std::string> lookIns;
    std::string named;
    bool upEnabled = false;
    auto note = [&](HWND d) {
        seen.push_back(Entries(d));
        lookIns.push_back(LookIn(d));
    };
    Person person({
        [&](HWND d) {
            note(d);
            EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));  // Enter opens
            DoubleClickRow(d, "sub");
        },
        [&](HWND d) { note(d); Select(d, "deeper"); winport::user32::PressKey(VK_RETURN); },
        [&](HWND d) { note(d); winport::user32::ClickCenter(GetDlgItem(d, ctl1)); },
        [&](HWND d) { note(d); SetFocus(GetDlgItem(d, lst1)); winport::user32::PressKey(VK_BACK); },
        [&](HWND d) {
            note(d);
            // The Look in list offers the folders above: the one above the temporary folder.
            HWND combo = GetDlgItem(d, cmb2);
            int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
            SetFocus(combo);
            winport::user32::PressKey(VK_UP);
            upEnabled = count > 1 && IsWindowEnabled(GetDlgItem(d, ctl1));
        },
        [&](HWND d) {
            note(d);
            char text[256] = "";
            SendDlgItemMessageA(d, cmb2, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
            SendDlgItemMessageA(d, cmb2, CB_SETCURSEL, 0, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELENDOK), reinterpret_cast<LPARAM>(GetDlgItem(d, cmb2)));
        },
        [&](HWND d) {
            note(d);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, ctl1)));  // at the root there is no folder above
            SetDlgItemTextA(d, edt1, folder.c_str());
            winport::user32::ClickCenter(GetDlgItem(d, IDOK));
        },
        [&](HWND d) {
            Select(d, "a.txt");
            char text[64] = "";
            GetDlgItemTextA(d, edt1, text, sizeof text);
            named = text;
            DoubleClickRow(d, "b.TXT");
        },
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file), folder + "\\b.TXT");
    EXPECT_EQ(named, "a.txt");
    EXPECT_TRUE(upEnabled);
    ASSERT_EQ(seen.size(), 7u);
    const std::string base = folder.substr(folder.find_last_of('\\') + 1);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"[sub]", "a.txt", "b.TXT"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"[deeper]", "d.txt"}));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"e.txt"}));
    EXPECT_EQ(seen[3], seen[1]);  // up one level
    EXPECT_EQ(seen[4], seen[0]);  // Backspace
    EXPECT_NE(std::find(seen[5].begin(), seen[5].end(), "[" + base + "]"), seen[5].end());  // the folder above
    EXPECT_EQ(lookIns[0], folder);
    EXPECT_EQ(lookIns[1], folder + "\\sub");
    EXPECT_EQ(lookIns[2], folder + "\\sub\\deeper");
    EXPECT_EQ(lookIns[5], folder.substr(0, folder.find_last_of('\\')));
    EXPECT_EQ(lookIns[6], "\\");
}

// The two dialogs as a person sees them (times shown in one zone, the files of a fixed age).
TEST_F(FileDialogs, Pictures) {
    const char* zone = getenv("TZ");
    std::string keptZone = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    zeftest::WriteWholeFile(dir.file("notes.txt"), std::string(3000, 'n'));
    for (const char* name : {"a.txt", "b.TXT", "c.doc", "notes.txt", "sub"}) {
        struct timeval times[2] = {{1773912600, 0}, {1773912600, 0}};  // 19 March 2026, 9:30
        utimes(dir.file(name).c_str(), times);
    }
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    ofn.lpstrDefExt = "txt";
    for (bool save : {false, true}) {
        ofn.Flags = save ? 0x8806 : 0x9804;
        ofn.lpstrTitle = save ? "Save project as" : "Open project";
        strcpy(file, save ? "Office.txt" : "");
        Person person({
            [&](HWND d) {
                // The dialog's own folder name differs from run to run: the Look in field shows
                // a fixed one.
                SendDlgItemMessageA(d, cmb2, CB_RESETCONTENT, 0, 0);
                SendDlgItemMessageA(d, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\\home\\user\\Projects"));
                SendDlgItemMessageA(d, cmb2, CB_SETCURSEL, 0, 0);
                if (!save) Select(d, "notes.txt");
                winport::user32::ProcessMessages();
                pictures::CheckWindow(d, save ? "file_save_dialog" : "file_open_dialog");
                Cancel(d);
            },
        });
        EXPECT_FALSE(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn));
    }
    if (zone) setenv("TZ", keptZone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(FileDialogs, BadRequestsAndTooSmallBuffersFailWithTheirErrors) {
    OPENFILENAMEA bad = ofn;
    bad.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    bad = ofn;
    bad.Flags = OFN_ENABLETEMPLATE;
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_NOTEMPLATE);
    bad = ofn;
    bad.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // the older form is taken
    bad.nMaxFile = 6;
    Person person({[](HWND d) { Type(d, "a.txt"); }});
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    WORD needed;
    memcpy(&needed, file, sizeof needed);
    EXPECT_EQ(needed, folder.size() + 7);  // "\a.txt" and the terminator
}

TEST(ColourDialog, ReturnsTheSwatchChosenAndKeepsTheCallersColourOnCancel) {
    COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(255, 0, 0);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN;
    bool defineEnabled = true;
    {
        Person person({[&](HWND d) {
            defineEnabled = IsWindowEnabled(GetDlgItem(d, COLOR_MIX));
            winport::user32::ClickCenter(GetDlgItem(d, COLOR_BASIC_FIRST + 28));  // blue
        }, [](HWND d) { winport::user32::ClickCenter(GetDlgItem(d, IDOK)); }});
        EXPECT_TRUE(ChooseColorA(&cc));
    }
    EXPECT_FALSE(defineEnabled);
    EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
    {
        Person person({[](HWND d) { winport::user32::ClickCenter(GetDlgItem(d, IDCANCEL)); }});
        EXPECT_FALSE(ChooseColorA(&cc));
    }
    EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    cc.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_INITIALIZATION);
}

}  // namespace
