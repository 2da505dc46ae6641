// The resource compiler's output byte by byte: for each statement kind a small script, and the
// resource it must give written out field by field from the documented layouts (DLGTEMPLATE,
// DLGTEMPLATEEX, the menu templates, string table blocks, VS_VERSIONINFO, icon and cursor groups,
// accelerator tables, bitmaps without their file header). The layer's readers are tested against the compiler elsewhere;
// these catch a layout both could agree on wrongly.
#include "rc.h"

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A template assembled by hand: little-endian fields, UTF-16 texts with their terminating zero.
struct Layout {
    Bytes bytes;
    Layout& B(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Layout& W(uint16_t v) { return B(static_cast<uint8_t>(v)).B(static_cast<uint8_t>(v >> 8)); }
    Layout& D(uint32_t v) { return W(static_cast<uint16_t>(v)).W(static_cast<uint16_t>(v >> 16)); }
    Layout& T(const char* text) {
        for (const char* c = text; *c; ++c) W(static_cast<uint8_t>(*c));
        return W(0);
    }
    Layout& Pad4() {
        while (bytes.size() % 4) B(0);
        return *this;
    }
    Layout& Raw(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// Compiles the script (with the other files beside it) and returns every resource it gave.
std::vector<rc::Resource> CompileScript(const std::string& script, const std::vector<std::pair<std::string, Bytes>>& files = {}) {
    zeftest::TempDir dir;
    zeftest::WriteWholeFile(dir.file("test.rc"), script);
    for (const auto& f : files) zeftest::WriteWholeFile(dir.file(f.first), std::string(f.second.begin(), f.second.end()));
    rc::ModuleState state;
    std::vector<rc::Resource> resources;
    std::vector<rc::Token> tokens = rc::Preprocess(dir.file("test.rc"), {}, {}, &state.files);
    rc::Compile(tokens, dir.path(), &state, &resources);
    rc::FinishStrings(state, &resources);
    return resources;
}

constexpr uint16_t kCursor = 1, kBitmap = 2, kIcon = 3, kMenu = 4, kDialog = 5, kString = 6, kAccelerator = 9,
                   kGroupCursor = 12, kVersion = 16, kGroupIcon = 14;

void ExpectResource(const rc::Resource& r, uint16_t type, uint16_t name, const Layout& expected) {
    EXPECT_EQ(r.typeId, type);
    EXPECT_EQ(r.nameId, name);
    EXPECT_EQ(r.data, expected.bytes) << "type " << type << " name " << name;
}

TEST(RcTemplates, Dialog) {
    auto res = CompileScript(
        "1 DIALOG 10, 20, 200, 100\n"
        "STYLE 0x80000000\n"
        "CAPTION \"Go\"\n"
        "FONT 8, \"Sans\"\n"
        "BEGIN\n"
        "    LTEXT \"Hi\", 100, 5, 6, 50, 8\n"
        "    EDITTEXT 101, 5, 20, 60, 12\n"
        "END\n");
    ASSERT_EQ(res.size(), 1u);
    Layout t;
    // DLGTEMPLATE: style (WS_POPUP, WS_CAPTION for the caption, DS_SETFONT for the font),
    // extended style, item count, x, y, cx, cy; then menu, class, title, point size and face.
    t.D(0x80C00040).D(0).W(2).W(10).W(20).W(200).W(100).W(0).W(0).T("Go").W(8).T("Sans");
    // DLGITEMTEMPLATE of the static text: WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, no
    // extended style, position, id, class as atom 0x0082, text, no creation data.
    t.Pad4().D(0x50020000).D(0).W(5).W(6).W(50).W(8).W(100).W(0xFFFF).W(0x0082).T("Hi").W(0);
    // The edit: WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, class atom 0x0081, empty text.
    t.Pad4().D(0x50810000).D(0).W(5).W(20).W(60).W(12).W(101).W(0xFFFF).W(0x0081).W(0).W(0);
    ExpectResource(res[0], kDialog, 1, t);
}

TEST(RcTemplates, DialogEx) {
    auto res = CompileScript(
        "2 DIALOGEX 0, 0, 120, 60, 77\n"
        "STYLE 0x80000000\n"
        "EXSTYLE 0x8\n"
        "CAPTION \"X\"\n"
        "FONT 9, \"Sans\", 700, 1, 0\n"
        "BEGIN\n"
        "    CONTROL \"ok\", 1, \"Button\", 0x1, 10, 10, 40, 14, 0x4, 55\n"
        "END\n");
    ASSERT_EQ(res.size(), 1u);
    Layout t;
    // DLGTEMPLATEEX: version 1, signature 0xFFFF, help id, extended style, style, item count,
    // x, y, cx, cy, menu, class, title, point size, weight, italic, character set, face.
    t.W(1).W(0xFFFF).D(77).D(0x8).D(0x80C00040).W(1).W(0).W(0).W(120).W(60).W(0).W(0).T("X");
    t.W(9).W(700).B(1).B(0).T("Sans");
    // DLGITEMTEMPLATEEX: help id, extended style, style (WS_CHILD | WS_VISIBLE | the given
    // BS_DEFPUSHBUTTON), x, y, cx, cy, a 32-bit id, class atom 0x0080, text, no creation data.
    t.Pad4().D(55).D(0x4).D(0x50000001).W(10).W(10).W(40).W(14).D(1).W(0xFFFF).W(0x0080).T("ok").W(0);
    ExpectResource(res[0], kDialog, 2, t);
}

TEST(RcTemplates, Menu) {
    auto res = CompileScript(
        "3 MENU\n"
        "BEGIN\n"
        "    POPUP \"&File\"\n"
        "    BEGIN\n"
        "        MENUITEM \"&Open\", 10\n"
        "        MENUITEM SEPARATOR\n"
        "        MENUITEM \"E&xit\", 11, GRAYED\n"
        "    END\n"
        "    MENUITEM \"&Help\", 12, HELP\n"
        "END\n");
    ASSERT_EQ(res.size(), 1u);
    Layout t;
    t.W(0).W(0);                 // MENUITEMTEMPLATEHEADER: version 0, no header bytes
    t.W(0x0010).T("&File");      // MF_POPUP: flags and text, its items follow
    t.W(0).W(10).T("&Open");     // flags, id, text
    t.W(0).W(0).T("");           // the separator: no flags, id 0, empty text
    t.W(0x0081).W(11).T("E&xit"); // MF_GRAYED | MF_END: the popup's last item
    t.W(0x4080).W(12).T("&Help"); // MF_HELP | MF_END: the menu's last item
    ExpectResource(res[0], kMenu, 3, t);
}

TEST(RcTemplates, MenuEx) {
    auto res = CompileScript(
        "4 MENUEX\n"
        "BEGIN\n"
        "    POPUP \"&Edit\", 20, 0, 0, 99\n"
        "    BEGIN\n"
        "        MENUITEM \"&Copy\", 21\n"
        "        MENUITEM SEPARATOR\n"
        "    END\n"
        "END\n");
    ASSERT_EQ(res.size(), 1u);
    Layout t;
    t.W(1).W(4).D(0);  // MENUEX_TEMPLATE_HEADER: version 1, offset 4 to the items, help id
    // MENUEX_TEMPLATE_ITEM: type, state, id, resource info (0x01 popup, 0x80 last), text; a
    // popup's help id follows on a 32-bit boundary, then its items.
    t.Pad4().D(0).D(0).D(20).W(0x81).T("&Edit").Pad4().D(99);
    t.Pad4().D(0).D(0).D(21).W(0).T("&Copy");
    t.Pad4().D(0x800).D(0).D(0).W(0x80).T("");  // MFT_SEPARATOR, the last item
    ExpectResource(res[0], kMenu, 4, t);
}

TEST(RcTemplates, StringTableBlocks) {
    auto res = CompileScript(
        "STRINGTABLE\n"
        "BEGIN\n"
        "    1, \"One\"\n"
        "    3, \"Three\"\n"
        "    17, \"Seventeen\"\n"
        "END\n");
    ASSERT_EQ(res.size(), 2u);
    // Block n holds the strings n*16-16 .. n*16-1, each as a length and characters without a
    // terminating zero; a missing string is a length of 0.
    Layout first;
    first.W(0).W(3);
    for (char c : std::string("One")) first.W(static_cast<uint8_t>(c));
    first.W(0).W(5);
    for (char c : std::string("Three")) first.W(static_cast<uint8_t>(c));
    for (int k = 4; k < 16; ++k) first.W(0);
    ExpectResource(res[0], kString, 1, first);
    Layout second;
    second.W(0).W(9);
    for (char c : std::string("Seventeen")) second.W(static_cast<uint8_t>(c));
    for (int k = 2; k < 16; ++k) second.W(0);
    ExpectResource(res[1], kString, 2, second);
}

TEST(RcTemplates, VersionInfo) {
    auto res = CompileScript(
        "1 VERSIONINFO\n"
        "FILEVERSION 1,2,3,4\n"
        "PRODUCTVERSION 5,6,0,0\n"
        "FILEFLAGSMASK 0x3F\n"
        "FILEFLAGS 0\n"
        "FILEOS 0x40004\n"
        "FILETYPE 1\n"
        "BEGIN\n"
        "    BLOCK \"StringFileInfo\"\n"
        "    BEGIN\n"
        "        BLOCK \"040904b0\"\n"
        "        BEGIN\n"
        "            VALUE \"FileVersion\", \"1.2\"\n"
        "        END\n"
        "    END\n"
        "    BLOCK \"VarFileInfo\"\n"
        "    BEGIN\n"
        "        VALUE \"Translation\", 0x409, 1200\n"
        "    END\n"
        "END\n");
    ASSERT_EQ(res.size(), 1u);
    // Every node: length (with its children), value length (characters for a text, else bytes),
    // type (1 text, 0 binary), key, padding to 32 bits, value, padding, children. Offsets below
    // are from the start of the resource.
    Layout t;
    t.W(260).W(52).W(0).T("VS_VERSION_INFO").Pad4();  // 0 .. 40
    // VS_FIXEDFILEINFO: signature, structure version, file and product versions (high, low
    // words), flags mask, flags, OS (VOS_NT_WINDOWS32), type (VFT_APP), subtype, date.
    t.D(0xFEEF04BD).D(0x00010000).D(0x00010002).D(0x00030004).D(0x00050006).D(0);
    t.D(0x3F).D(0).D(0x40004).D(1).D(0).D(0).D(0);    // .. 92
    t.W(100).W(0).W(0).T("StringFileInfo").Pad4();    // 92 .. 128, a block has no value
    t.W(64).W(0).W(0).T("040904b0").Pad4();           // 128 .. 152
    t.W(40).W(4).W(1).T("FileVersion").Pad4().T("1.2");  // 152 .. 192
    t.Pad4().W(68).W(0).W(0).T("VarFileInfo").Pad4();    // 192 .. 224
    t.W(36).W(4).W(0).T("Translation").Pad4().W(0x409).W(1200);  // 224 .. 260
    ASSERT_EQ(t.bytes.size(), 260u);
    ExpectResource(res[0], kVersion, 1, t);
}

TEST(RcTemplates, IconBecomesImagesAndAGroup) {
    // An icon file: ICONDIR (reserved, type 1, count) and one ICONDIRENTRY (width, height,
    // colours, reserved, planes, bit count, size, offset), then the image bytes.
    const Bytes image = {'I', 'M', 'A', 'G', 'E', 'D', 'A', 'T'};
    Layout file;
    file.W(0).W(1).W(1).B(16).B(16).B(0).B(0).W(1).W(32).D(8).D(22).Raw(image);
    auto res = CompileScript("5 ICON \"app.ico\"\n", {{"app.ico", file.bytes}});
    ASSERT_EQ(res.size(), 2u);
    ExpectResource(res[0], kIcon, 1, Layout().Raw(image));  // the image, numbered from 1
    // GRPICONDIR and GRPICONDIRENTRY: the directory entry with the image's number in place of
    // its file offset.
    Layout group;
    group.W(0).W(1).W(1).B(16).B(16).B(0).B(0).W(1).W(32).D(8).W(1);
    ExpectResource(res[1], kGroupIcon, 5, group);
}

TEST(RcTemplates, BitmapLosesItsFileHeader) {
    // BITMAPFILEHEADER (14 bytes), BITMAPINFOHEADER (40 bytes), one 24-bit pixel padded to 4.
    Layout info;
    info.D(40).D(1).D(1).W(1).W(24).D(0).D(4).D(0).D(0).D(0).D(0).B(0x10).B(0x20).B(0x30).B(0);
    Layout file;
    file.B('B').B('M').D(14 + static_cast<uint32_t>(info.bytes.size())).W(0).W(0).D(54).Raw(info.bytes);
    auto res = CompileScript("6 BITMAP \"one.bmp\"\n", {{"one.bmp", file.bytes}});
    ASSERT_EQ(res.size(), 1u);
    ExpectResource(res[0], kBitmap, 6, info);
}

TEST(RcTemplates, CursorBecomesImagesWithHotSpotsAndAGroup) {
    // A cursor file: the directory (reserved, type 2, count) and one entry (width, height,
    // colours, reserved, hot spot x and y, size, offset), then the image: a BITMAPINFOHEADER of
    // a 1-bit 32 x 32 cursor (height 64: colour and mask), its two colours and the pixels.
    Layout image;
    image.D(40).D(32).D(64).W(1).W(1).D(0).D(0).D(0).D(0).D(0).D(0).D(0).D(0xFFFFFF);
    for (int k = 0; k < 256; ++k) image.B(static_cast<uint8_t>(k));
    Layout file;
    file.W(0).W(2).W(1).B(32).B(32).B(0).B(0).W(5).W(7).D(static_cast<uint32_t>(image.bytes.size())).D(22).Raw(image.bytes);
    auto res = CompileScript("7 CURSOR \"hand.cur\"\n", {{"hand.cur", file.bytes}});
    ASSERT_EQ(res.size(), 2u);
    // RT_CURSOR: the hot spot as two words, then the image unchanged.
    ExpectResource(res[0], kCursor, 1, Layout().W(5).W(7).Raw(image.bytes));
    // The group: reserved, type 2, count; each entry width and height (of the image, twice the
    // cursor's), planes, bit count, the resource's size (the image and its hot spot), number.
    Layout group;
    group.W(0).W(2).W(1).W(32).W(64).W(1).W(1).D(static_cast<uint32_t>(image.bytes.size()) + 4).W(1);
    ExpectResource(res[1], kGroupCursor, 7, group);
}

TEST(RcTemplates, AcceleratorTable) {
    auto res = CompileScript(
        "8 ACCELERATORS\n"
        "BEGIN\n"
        "    \"^C\", 100\n"
        "    \"k\", 101, ALT\n"
        "    98, 102, ASCII\n"
        "    \"N\", 103, VIRTKEY, CONTROL\n"
        "    VK_F5, 104, VIRTKEY, SHIFT, CONTROL, ALT, NOINVERT\n"
        "    VK_DELETE, 105, VIRTKEY SHIFT\n"
        "END\n");
    ASSERT_EQ(res.size(), 1u);
    // ACCELTABLEENTRY: flags (FVIRTKEY 0x01, FNOINVERT 0x02, FSHIFT 0x04, FCONTROL 0x08, FALT
    // 0x10; 0x80 on the last entry), the key, the command, a padding word.
    Layout t;
    t.W(0x00).W(3).W(100).W(0);       // "^C": the control character 3
    t.W(0x10).W('k').W(101).W(0);     // a character with Alt
    t.W(0x00).W('b').W(102).W(0);
    t.W(0x09).W('N').W(103).W(0);
    t.W(0x1F).W(0x74).W(104).W(0);    // F5 with every option
    t.W(0x85).W(0x2E).W(105).W(0);    // the last entry
    ExpectResource(res[0], kAccelerator, 8, t);
}

TEST(RcTemplates, AcceleratorFaultsAreRefusedWithTheirLine) {
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {"65, 1", "ASCII or VIRTKEY expected"},
        {"\"ab\", 1", "must be one character"},
        {"\"a\", 1, VIRTKEY", "upper-case letter or a digit"},
        {"\"^C\", 1, VIRTKEY", "needs a letter and an ASCII accelerator"},
        {"\"c\", 1, SHIFT", "apply only to VIRTKEY"},
        {"65, 1, ASCII, VIRTKEY", "either ASCII or VIRTKEY"},
        {"65, 1, VIRTKEY, BOLD", "ASCII, VIRTKEY, NOINVERT, SHIFT, CONTROL or ALT expected"},
    };
    for (const Case& c : cases) {
        std::string script = std::string("1 ACCELERATORS\nBEGIN\n") + c.entry + "\nEND\n";
        try {
            CompileScript(script);
            ADD_FAILURE() << c.entry << " was accepted";
        } catch (const rc::Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << c.entry << ": " << what;
            EXPECT_NE(what.find("test.rc:3:"), std::string::npos) << c.entry << ": " << what;
        }
    }
    EXPECT_THROW(CompileScript("1 ACCELERATORS\nBEGIN\nEND\n"), rc::Error);
    EXPECT_THROW(CompileScript("1 CURSOR \"x.cur\"\n", {{"x.cur", Layout().W(0).W(1).W(0).bytes}}), rc::Error);
}

// Numbers take at most the 32 bits of the widest resource field; a longer one is refused where it
// stands instead of compiling a wrong number. Expressions wrap round instead of overflowing.
TEST(RcTemplates, NumbersBeyondThirtyTwoBitsAreRefused) {
    const char* tooLarge[] = {"4294967296", "0x100000000", "9999999999999999999", "18446744073709551616",
                              "0xFFFFFFFFFFFFFFFF", "00000000000000000000000004294967296"};
    for (const char* number : tooLarge) {
        std::string script = std::string("1 RCDATA\nBEGIN\n") + number + "L\nEND\n";
        try {
            CompileScript(script);
            ADD_FAILURE() << number << " was accepted";
        } catch (const rc::Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("test.rc:3: number \"" + std::string(number) + "L\" does not fit in 32 bits"),
                      std::string::npos) << what;
        }
    }
    std::vector<rc::Resource> res = CompileScript(
        "#if 0xFFFFFFFF * 0xFFFFFFFF * 0xFFFFFFFF != 0 && 0x80000000 * 0x80000000 * 2 / -1 < 0\n"
        "1 RCDATA\nBEGIN\n4294967295L, 0xFFFFFFFFL, 0x7FFFFFFFL * 0x7FFFFFFF * 0x7FFFFFFF * 16, "
        "0x80000000L * 0x80000000 * 2 / -1 - 0xFFFFFFFF * 0xFFFFFFFF * 0xFFFFFFFF, 65535\nEND\n"
        "#endif\n");
    ASSERT_EQ(res.size(), 1u);
    // Left to right, the low 32 bits kept: 0x7FFFFFFF^3 * 16 is 0xFFFFFFF0 there; 2^63 / -1 is 0
    // there, less 0xFFFFFFFF (-1 there) and twice times it gives 1.
    EXPECT_EQ(res[0].data, Layout().D(0xFFFFFFFFu).D(0xFFFFFFFFu).D(0xFFFFFFF0u).D(1u).W(0xFFFF).bytes);
    for (const char* condition : {"1 << 64", "1 << -1", "1 >> 99"})
        EXPECT_THROW(CompileScript(std::string("#if ") + condition + "\n#endif\n"), rc::Error) << condition;
    EXPECT_THROW(CompileScript("#pragma code_page(4294968548)\n"), rc::Error);
}

// A script names files to read whole: a device or a folder is refused, never read without end.
TEST(RcTemplates, OnlyRegularFilesAreRead) {
    for (const char* script : {"#include \"/dev/zero\"\n", "#include \"/tmp\"\n", "1 BITMAP \"/dev/zero\"\n",
                               "1 ICON \"/dev/urandom\"\n", "1 RCDATA \"/\"\n"})
        EXPECT_THROW(CompileScript(script), rc::Error) << script;
}

}  // namespace

// The style names of the controls' templates, standard and common, take their documented values
// (each case the style, or with "ex" the extended style, of a dialog).
TEST(RcTemplates, ControlStyleNames) {
    struct Case { const char* expression; bool ex; uint32_t value; } cases[] = {
        {"LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER", false, 0x800D},
        {"LVS_LIST | LVS_SORTASCENDING | LVS_SHAREIMAGELISTS | LVS_NOCOLUMNHEADER | LVS_OWNERDATA", false, 0x5053},
        {"TCS_MULTILINE | TCS_FIXEDWIDTH | TCS_FOCUSNEVER | TCS_TOOLTIPS | TCS_BUTTONS", false, 0xC700},
        {"TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP", false, 0x37},
        {"SS_OWNERDRAW | SS_NOTIFY | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_SUNKEN", false, 0x530D},
        {"UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS", false, 0xB6},
        {"PBS_SMOOTH | PBS_VERTICAL", false, 0x5},
        {"BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_ICON | BS_NOTIFY", false, 0x5049},
        {"ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT | ES_READONLY", false, 0x2882},
        {"CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED", false, 0x313},
        {"LBS_MULTICOLUMN | LBS_NOSEL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY", false, 0x4311},
        {"WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_NOPARENTNOTIFY | WS_EX_CONTROLPARENT", true, 0x30204},
        {"WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE", true, 0x80000A8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expression);
        auto res = CompileScript(std::string("1 DIALOG 0, 0, 10, 10\n") + (k.ex ? "EXSTYLE " : "STYLE ") + k.expression +
                                 "\nBEGIN\nEND\n");
        ASSERT_EQ(res.size(), 1u);
        ASSERT_GE(res[0].data.size(), 8u);
        const uint8_t* at = res[0].data.data() + (k.ex ? 4 : 0);
        uint32_t value = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
        EXPECT_EQ(value, k.value);
    }
}
