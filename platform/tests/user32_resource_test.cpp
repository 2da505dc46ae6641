// Resources compiled from the test script into this program, the clipboard, and the fixed
// metrics and colours.
#include <windows.h>
#include <wingdi.h>
#include <winport_user.h>
#include <winver.h>

#include "res/tests_resource.h"

#include <gtest/gtest.h>

#include <zeftest/files.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Tests that look up strings, dialogs, version data, icons and bitmaps in the running program and
// compare them with known values, then exercise the clipboard, system metrics and colours.
// Resource tests find data through the program's own module handle, then read raw bytes or turn
// them into drawing objects whose size and pixels are checked. The clipboard belongs to the whole
// system, so those tests empty it when they finish. Where a call hands ownership of a bitmap to
// the caller, the test deletes it.
HINSTANCE Module() { return GetModuleHandleA(nullptr); }

TEST(Resources, StringTables) {
    char text[64];
    EXPECT_EQ(LoadStringA(Module(), IDS_HELLO, text, sizeof text), 18);
    EXPECT_STREQ(text, "Hello, \"world\"\tend");
    EXPECT_EQ(LoadStringA(Module(), IDS_SECOND_BLOCK, text, sizeof text), 9);
    EXPECT_STREQ(text, "Seventeen");
    EXPECT_EQ(LoadStringA(Module(), IDS_UMLAUT, text, sizeof text), 4);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xFCu);  // the ANSI code page's u with diaeresis
    // The size counts the terminator, so a buffer of 6 leaves room for 5 characters, and the
    // return value counts those 5 alone.
    EXPECT_EQ(LoadStringA(Module(), IDS_HELLO, text, 6), 5);  // cut to the buffer
    EXPECT_STREQ(text, "Hello");
    // Strings are stored in blocks of 16 consecutive ids, so id 2 shares its block with ids 0 to
    // 15 and can be absent although the block exists.
    EXPECT_EQ(LoadStringA(Module(), 2, text, sizeof text), 0);  // empty slot of a block
    EXPECT_EQ(LoadStringA(Module(), 5000, text, sizeof text), 0);
    // The buffer last held "Hello", so an empty string here shows that a failed load still writes
    // a terminator.
    EXPECT_STREQ(text, "");
}

TEST(Resources, FindByNameNumberAndType) {
    HRSRC dialog = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_CONTROLS), RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // A name of the form "#200" is read as the decimal number 200, so it must reach the same entry
    // as the integer id.
    EXPECT_EQ(FindResourceA(Module(), "#200", RT_DIALOG), dialog);
    EXPECT_NE(FindResourceA(Module(), "tabdlg_page", RT_DIALOG), nullptr);  // names ignore case
    // Type and id together make the key, so the dialog's id under the menu type finds nothing.
    EXPECT_EQ(FindResourceA(Module(), MAKEINTRESOURCEA(IDD_CONTROLS), RT_MENU), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // The locked pointer refers to the module's own image. It needs no unlocking or freeing and
    // stays valid while the module is loaded.
    const auto* t = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(Module(), dialog)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cdit, 14);
    EXPECT_EQ(t->cx, 220);
    EXPECT_NE(t->style & DS_SETFONT, 0u);
    // The header is followed by menu, class, title, font and the controls, so the entry must be
    // larger than the bare structure.
    EXPECT_GT(SizeofResource(Module(), dialog), sizeof(DLGTEMPLATE));
    // Another module (the layer's library) has none of them.
    HMODULE layer = nullptr;
    // The flags make the second argument an address inside the wanted module instead of a name,
    // and leave the reference count alone, so no FreeLibrary is due.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&FindResourceA), &layer);
    // Should the lookup above fail, layer stays null, which means this program. The dialog would
    // then be found and this check would fail rather than pass by accident.
    EXPECT_EQ(FindResourceA(layer, MAKEINTRESOURCEA(IDD_CONTROLS), RT_DIALOG), nullptr);
    EXPECT_EQ(SizeofResource(Module(), reinterpret_cast<HRSRC>(&layer)), 0u);  // not a resource handle
}

TEST(Resources, VersionInformationHasItsFixedPart) {
    HRSRC version = FindResourceA(Module(), MAKEINTRESOURCEA(1), RT_VERSION);
    ASSERT_NE(version, nullptr);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(Module(), version)));
    // The block opens with three 16-bit words: total length, value length and type. The key text
    // therefore starts at byte 6. Copying with memcpy avoids relying on the alignment of the data.
    WORD length, valueLength;
    std::memcpy(&length, data, 2);
    std::memcpy(&valueLength, data + 2, 2);
    EXPECT_EQ(length, SizeofResource(Module(), version));
    EXPECT_EQ(valueLength, 52);
    std::u16string key(reinterpret_cast<const char16_t*>(data + 6), 15);
    EXPECT_TRUE(key == u"VS_VERSION_INFO");
    DWORD fixed[4];
    std::memcpy(fixed, data + 40, sizeof fixed);  // 6 + 32 bytes of key, padded to 40
    EXPECT_EQ(fixed[0], 0xFEEF04BDu);
    // Element 2 holds the upper half of the file version, major number in the high word and minor
    // in the low word, here 2006 and 6.
    EXPECT_EQ(fixed[2], (2006u << 16) | 6u);
}

TEST(Resources, VersionInformationServesTheVersionFunctions) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, handle, size, &block[0]));
    void* value = nullptr;
    UINT length = 0;
    // The path names the language and code page in hex, 0409 and 04b0, then the string. The result
    // points into block, so block must outlive each use of value.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904b0\\CompanyName", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "Tarsel");
    // A lone backslash asks for the fixed part, the same structure the previous test reads at byte
    // 40.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    EXPECT_EQ(static_cast<const DWORD*>(value)[0], 0xFEEF04BDu);
}

TEST(Resources, IconsAndBitmapsBecomeDrawingObjects) {
    HICON icon = LoadIconA(Module(), "APPICON");
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo creates new colour and mask bitmaps for the caller, hence the two DeleteObject
    // calls below. The icon from LoadIcon is shared and is not destroyed.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(LoadIconA(Module(), "NOICON"), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_QUESTION), nullptr);
    // System cursors are shared, so loading one twice must give the same handle.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_ARROW));
    HBITMAP bitmap = LoadBitmapA(Module(), "SMALLBMP");
    ASSERT_NE(bitmap, nullptr);
    GetObjectA(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    DeleteObject(bitmap);
}

// The pixels of a bitmap, row by row from the top.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap, int* width, int* height) {
    // Zeroed first, so if GetObject fails both sides are 0 and the result is an empty list.
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<COLORREF> out;
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) out.push_back(GetPixel(dc, x, y));
    // The bitmap has to leave the device context before that is deleted. Otherwise the caller
    // could not reliably delete the bitmap or select it elsewhere.
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

// LoadImage gives a bitmap the size asked for (a zero side keeps the picture's own), each pixel
// the nearest of the picture's, from the module's resources and from a file.
TEST(Resources, LoadImageStretchesBitmapsToTheSizeAsked) {
    int w0, h0;
    // The unscaled picture is the reference for all the cases below, including those read from the
    // file.
    HBITMAP own = static_cast<HBITMAP>(LoadImageA(Module(), "SMALLBMP", IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(own, nullptr);
    std::vector<COLORREF> picture = PixelsOf(own, &w0, &h0);
    DeleteObject(own);
    ASSERT_EQ(w0, 4);
    ASSERT_EQ(h0, 2);
    zeftest::TempDir dir;
    std::ifstream in(std::string(PLATFORM_TEST_RESOURCES) + "/small.bmp", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zeftest::WriteWholeFile(dir.file("small.bmp"), bytes);
    const std::string file = dir.file("small.bmp");
    // Each case gives the source, the size asked for and the size expected. For 12 by 0 the height
    // stays the picture's 2, and for 0 by 4 the width stays its 4.
    struct Case { bool fromFile; int cx, cy, wantW, wantH; } cases[] = {
        {false, 8, 6, 8, 6}, {false, 12, 0, 12, 2}, {false, 0, 4, 4, 4}, {true, 0, 0, 4, 2}, {true, 8, 2, 8, 2}, {true, 12, 4, 12, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.cx) + "x" + std::to_string(k.cy) + (k.fromFile ? " from the file" : ""));
        HBITMAP bitmap = static_cast<HBITMAP>(k.fromFile ? LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, k.cx, k.cy, LR_LOADFROMFILE)
                                                         : LoadImageA(Module(), "SMALLBMP", IMAGE_BITMAP, k.cx, k.cy, 0));
        ASSERT_NE(bitmap, nullptr);
        int w, h;
        std::vector<COLORREF> got = PixelsOf(bitmap, &w, &h);
        // Deleted before the size and pixel checks, because a failing ASSERT returns from the test
        // at once.
        DeleteObject(bitmap);
        ASSERT_EQ(w, k.wantW);
        ASSERT_EQ(h, k.wantH);
        // Integer division picks the source pixel. At 8 by 6, target (5,5) takes column 5*4/8 = 2
        // and row 5*2/6 = 1, which is index 1*4+2 = 6 in the picture.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(got[static_cast<size_t>(y * w + x)], picture[static_cast<size_t>((y * h0 / h) * w0 + x * w0 / w)]) << x << "," << y;
    }
    // Clears any earlier error, so the code checked below must come from the failed load.
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, dir.file("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(LoadImageA(Module(), "NOBITMAP", IMAGE_BITMAP, 8, 8, 0), nullptr);
}

TEST(Clipboard, TextAndRegisteredFormats) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // Clipboard memory must be movable, and CF_TEXT must end in a zero byte: five letters and the
    // terminator make 6.
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(text), "hello", 6);
    GlobalUnlock(text);
    // Once this succeeds the system owns the memory, so the test must not free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    UINT mine = RegisterClipboardFormatA("Zefora Device");
    // Registered formats are numbered from 0xC000 to 0xFFFF. Registering the name again in another
    // case gives the same number.
    EXPECT_GE(mine, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("zefora device"), mine);
    HGLOBAL blob = GlobalAlloc(GMEM_MOVEABLE, 4);
    SetClipboardData(mine, blob);
    // Passing 0 starts the enumeration and passing a format asks for the one after it. Formats
    // come back in the order they were set.
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), mine);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(mine));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The returned handle still belongs to the clipboard, so it is locked, read and unlocked but
    // not freed.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello");
    GlobalUnlock(GetClipboardData(CF_TEXT));
    char name[32];
    EXPECT_EQ(GetClipboardFormatNameA(mine, name, sizeof name), 13);
    EmptyClipboard();
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
}

TEST(Clipboard, EditCutAndPaste) {
    HWND edit = CreateWindowExA(0, "Edit", "copy me", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    SendMessageA(edit, EM_SETSEL, 0, 4);
    SendMessageA(edit, WM_CUT, 0, 0);
    // Cutting "copy" leaves " me". A start of -1 drops the selection, then 3,3 puts the caret
    // after the third character, so the paste appends and gives " mecopy".
    SendMessageA(edit, EM_SETSEL, -1, 0);
    SendMessageA(edit, EM_SETSEL, 3, 3);
    SendMessageA(edit, WM_PASTE, 0, 0);
    char text[32];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, " mecopy");
    DestroyWindow(edit);
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
}

TEST(Metrics, FixedValues) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXMENUCHECK), 13);
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // System colour brushes are cached and shared, so both calls return one handle, which callers
    // must not delete.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    RECT work;
    EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.bottom, 1024 - 30);
}

}  // namespace
