// The file dialogs answered as a person would, and clipboard round trips of texts, text files
// and named records, with records whose stated lengths do not match their block.
#include "gwdlg_test_support.h"
#include "plib_test_support.h"

#include <zeftest/boxes.h>
#include <zeftest/files.h>

#include <dlgs.h>
#include <winport.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>

using gwdlgtest::Person;

namespace {

void Choose(HWND dialog, const char* name) {
    SetDlgItemTextA(dialog, edt1, name);
    winport::user32::ClickCenter(GetDlgItem(dialog, IDOK));
}

// The types offered by the open dialog's type list.
std::vector<std::string> Types(HWND dialog) {
    std::vector<std::string> out;
    HWND types = GetDlgItem(dialog, cmb1);
    for (int i = 0; i < SendMessageA(types, CB_GETCOUNT, 0, 0); ++i) {
        char text[128] = "";
        SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

HGLOBAL TextBlock(const char* text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

// Places raw bytes on the clipboard under the named format, as another program might.
void PutRaw(const char* format, const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormatA(format), block);
    CloseClipboard();
}

std::string Record(const std::string& name, const std::string& data, int claimName = -1, long claimData = -1) {
    std::string r;
    uint16_t n = uint16_t(claimName < 0 ? name.size() : claimName);
    uint32_t d = uint32_t(claimData < 0 ? data.size() : claimData);
    r.append(reinterpret_cast<const char*>(&n), 2);
    r += name;
    r.append(reinterpret_cast<const char*>(&d), 4);
    r += data;
    return r;
}

}  // namespace

TEST(GwFileDialogs, OpenAndSaveAsAPersonAnswersThem) {
    zeftest::TempDir dir;
    zeftest::WriteWholeFile(dir.file("Office.kpf"), "x");
    zeftest::WriteWholeFile(dir.file("notes.txt"), "x");
    char folder[MAX_PATH];
    lstrcpynA(folder, winport::SystemPath(dir.path()).c_str(), sizeof folder);
    const std::string chosenFolder = folder;
    char dst[128] = "";
    std::vector<std::string> types;
    std::string title;
    {
        Person person({[&](HWND d) {
            types = Types(d);
            title = gwdlgtest::WindowText(d);
            Choose(d, "Office.kpf");
        }});
        EXPECT_EQ(gwCDopenfile(nullptr, "Projects (*.kpf)|*.kpf|", folder, dst, "Open project", 0), 1);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Projects (*.kpf)"}));
    EXPECT_EQ(title, "Open project");
    EXPECT_EQ(std::string(dst), chosenFolder + "\\Office.kpf");
    EXPECT_EQ(std::string(folder), chosenFolder);
    // A filter ending in a semicolon separates at semicolons.
    {
        Person person({[&](HWND d) {
            types = Types(d);
            Choose(d, "notes.txt");
        }});
        EXPECT_EQ(gwCDopenfile(nullptr, "Projects;*.kpf;Texts;*.txt;", folder, dst, nullptr, 1), 1);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Projects", "Texts"}));
    EXPECT_EQ(std::string(dst), chosenFolder + "\\notes.txt");
    // Cancelling gives 0 and shows nothing.
    {
        zeftest::BoxCatcher boxes;
        Person person({[](HWND d) { winport::user32::ClickCenter(GetDlgItem(d, IDCANCEL)); }});
        strcpy(dst, "kept");
        EXPECT_EQ(gwCDsaveas(nullptr, "Projects (*.kpf)|*.kpf|", folder, dst, "Save as", 0), 0);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_STREQ(dst, "kept");
    }
    // Saving over an existing file is asked first.
    {
        zeftest::BoxCatcher boxes(IDYES);
        Person person({[](HWND d) { Choose(d, "Office.kpf"); }});
        EXPECT_EQ(gwCDsaveas(nullptr, "Projects (*.kpf)|*.kpf|", folder, dst, "Save as", 0), 1);
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(std::string(dst), chosenFolder + "\\Office.kpf");
    }
    // The brush the desktop program hands over is kept whole.
    const INT_PTR grey = reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(gwCDsetopenfilebkg(grey), grey);
}

TEST(GwClipboard, TextsRoundTrip) {
    EXPECT_EQ(gwtexttoclipboard(nullptr, TextBlock("Room 1\tOffice")), 0);
    char* text = gwtextfromclipboard(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Room 1\tOffice");
    gwGfree(text);
    // An empty text gives null and leaves the clipboard closed (it can be opened again).
    gwtexttoclipboard(nullptr, TextBlock(""));
    EXPECT_EQ(gwtextfromclipboard(nullptr), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(gwtextfromclipboard(nullptr), nullptr);
    // A text block without a terminator is read within its block.
    HGLOBAL unterminated = GlobalAlloc(GMEM_MOVEABLE, 4);
    memcpy(GlobalLock(unterminated), "abcd", 4);
    GlobalUnlock(unterminated);
    ASSERT_EQ(gwtexttoclipboard(nullptr, unterminated), 0);
    text = gwtextfromclipboard(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abcd");
    gwGfree(text);
    // The clipboard held open by another thread: the block is freed and -1 returned.
    std::promise<void> opened, done;
    std::thread holder([&] {
        OpenClipboard(nullptr);
        opened.set_value();
        done.get_future().wait();
        CloseClipboard();
    });
    opened.get_future().wait();
    EXPECT_EQ(gwtexttoclipboard(nullptr, TextBlock("lost")), -1);
    EXPECT_EQ(gwclip_copy(nullptr, "Zefora web device", "n", "d", 1, 1), -3);
    done.set_value();
    holder.join();
}

TEST(GwClipboard, TextFiles) {
    zeftest::TempDir dir;
    zeftest::WriteWholeFile(dir.file("list.txt"), "Office\r\nSchool\r\n");
    zeftest::WriteWholeFile(dir.file("empty.txt"), "");
    EXPECT_EQ(gwtextfiletoclipboard(nullptr, dir.file("list.txt").c_str()), 0);
    char* text = gwtextfromclipboard(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Office\r\nSchool\r\n");  // no text conversion
    gwGfree(text);
    EXPECT_EQ(gwtextfiletoclipboard(nullptr, dir.file("empty.txt").c_str()), -3);
    EXPECT_EQ(gwtextfiletoclipboard(nullptr, dir.file("missing.txt").c_str()), -2);
    // The empty file was closed again: it can be removed.
    EXPECT_TRUE(DeleteFileA(dir.file("empty.txt").c_str()));
}

TEST(GwClipboard, NamedRecordsRoundTrip) {
    const char* format = "Zefora web device";
    EXPECT_EQ(gwclip_copy(nullptr, format, "ASD-1", "0123456789", 10, 1), 0);
    EXPECT_EQ(gwclip_has_data(format), 1);
    EXPECT_EQ(gwclip_has_data("Some other format"), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(RegisterClipboardFormatA(format));
    EXPECT_EQ(GlobalSize(block), 21u);  // 5 + 10 + 6
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), 21), Record("ASD-1", "0123456789"));
    GlobalUnlock(block);
    CloseClipboard();
    char name[16];
    int size = -1;
    void* data = gwclip_paste(nullptr, format, name, sizeof name, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(name, "ASD-1");
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::string(static_cast<char*>(data), 10), "0123456789");
    gwGfree(data);
    // A name cut to nameSize - 1: 3 of 6 bytes.
    gwclip_copy(nullptr, format, "Supply", "x", 1, 1);
    memset(name, 'z', sizeof name);
    data = gwclip_paste(nullptr, format, name, 4, &size);
    EXPECT_STREQ(name, "Sup");
    EXPECT_EQ(name[4], 'z');
    gwGfree(data);
    // A record without data: null, its size 0.
    gwclip_copy(nullptr, format, "empty", nullptr, 0, 1);
    EXPECT_EQ(gwclip_paste(nullptr, format, name, sizeof name, &size), nullptr);
    EXPECT_STREQ(name, "empty");
    EXPECT_EQ(size, 0);
    // Without emptying, the record joins what is there.
    gwtexttoclipboard(nullptr, TextBlock("beside"));
    EXPECT_EQ(gwclip_copy(nullptr, format, "n", "d", 1, 0), 0);
    char* text = gwtextfromclipboard(nullptr);
    EXPECT_STREQ(text, "beside");
    gwGfree(text);
    EXPECT_EQ(gwclip_has_data(format), 1);
}

TEST(GwClipboard, ForeignRecordsAreCheckedAgainstTheirBlock) {
    const char* format = "Zefora web device";
    struct Case {
        const char* name;
        std::string bytes;
        const char* report;  // null: refused quietly (no record)
    } cases[] = {
        {"shorter than its head", std::string("\x02" "\x00" "ab", 4), nullptr},
        {"name longer than the block", Record("abc", "data", 200), "damaged record"},
        {"data longer than the block", Record("abc", "data", -1, 1000), "damaged record"},
        {"data size beyond any block", Record("abc", "data", -1, 0xFFFFFFF0L), "damaged record"},
        {"no room for the data size", std::string("\x04\x00" "abcd", 6), "damaged record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutRaw(format, c.bytes);
        char name[16];
        memset(name, 'z', sizeof name);
        int size = -1;
        plibtest::ReportModes modes(LOGMODE_CONSOLE);
        plibtest::Console console;
        EXPECT_EQ(gwclip_paste(nullptr, format, name, sizeof name, &size), nullptr);
        const std::string printed = console.Take();
        EXPECT_STREQ(name, "");
        EXPECT_EQ(size, 0);
        if (c.report) EXPECT_NE(printed.find(c.report), std::string::npos) << printed;
        else EXPECT_EQ(printed, "");
    }
    // A block longer than its record is fine: the record is read, the rest ignored.
    PutRaw(format, Record("ab", "xyz") + "trailing");
    int size = 0;
    void* data = gwclip_paste(nullptr, format, nullptr, 0, &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3);
    gwGfree(data);
}
