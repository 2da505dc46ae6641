// The common dialogs as real modal dialogs answered through the idle hook: the file dialogs list
// a real folder, filter it by type and by a typed pattern, enter folders, check the flags and
// return the chosen path; the colour dialog returns the swatch chosen.
#include <commdlg.h>
#include <dlgs.h>
#include <windows.h>
#include <winport.h>
#include <winport_user.h>
#include <zeftest/boxes.h>
#include <zeftest/files.h>
#include <zeftest/windows.h>

#include <gtest/gtest.h>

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

std::vector<std::string> Entries(HWND dialog) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, lst1);
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256];
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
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
    EXPECT_EQ(first, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "b.TXT"}));
    EXPECT_EQ(typed, (std::vector<std::string>{"[..]", "[sub]", "c.doc"}));
    EXPECT_EQ(inside, (std::vector<std::string>{"[..]", "d.txt"}));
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
