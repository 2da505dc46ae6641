// The program's resources as its script declares them: the icon in its three sizes, drawn as the
// expected picture, and the version information. The test program carries the same script.
#include <gtest/gtest.h>
#include <windows.h>
#include <winver.h>
#include <zeftest/canvas.h>

#include <cstdlib>
#include <string>

namespace {

HINSTANCE Self() { return GetModuleHandleA(nullptr); }

// The icon at 16, 32 and 48 pixels side by side on white, each from its own picture of the icon.
TEST(Resources, IconHasThreeSizesAsDrawn) {
    zeftest::Canvas canvas(16 + 32 + 48 + 4 * 4, 56);
    int x = 4;
    for (int size : {16, 32, 48}) {
        HICON icon = static_cast<HICON>(LoadImageA(Self(), "ICO_LOGO", IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectA(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, size);  // the entry of that size, not another one stretched
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        ASSERT_TRUE(DrawIconEx(canvas.dc, x, 4, icon, size, size, 0, nullptr, DI_NORMAL));
        // The centre plate is light, the arrow at the top edge blue, and the 32 and 48 pixel
        // pictures keep a transparent border.
        const COLORREF plate = canvas.At(x + size / 2, 4 + size / 2);
        EXPECT_GE(GetRValue(plate), 200) << size;
        const COLORREF arrow = canvas.At(x + size / 2, 4 + size / 8);
        EXPECT_GT(GetBValue(arrow), 150) << size;
        EXPECT_LT(GetRValue(arrow), 60) << size;
        if (size > 16) {
            EXPECT_EQ(canvas.At(x, 4), RGB(255, 255, 255)) << size;
        }
        DestroyIcon(icon);
        x += size + 4;
    }
    zeftest::ExpectPicture(canvas, std::string(ORVASK_TEST_PICTURES) + "/icon.png", "orvask_icon", 0.002,
                           std::getenv("ORVASK_UPDATE_PICTURES") != nullptr);
}

TEST(Resources, VersionNamesTheProgram) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(Self(), path, sizeof path), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, (2006u << 16) | 6u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, (2006u << 16) | 6u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    const struct {
        const char* key;
        const char* value;
    } texts[] = {{"FileVersion", "2006, 6, 0, 0"}, {"ProductVersion", "2006, 6, 0, 0"}, {"InternalName", "Orvask"},
                 {"OriginalFilename", "Orvask.exe"},  {"CompanyName", "Tarsel"},          {"ProductName", "Zefora web"}};
    for (const auto& t : texts) {
        char* value = nullptr;
        ASSERT_TRUE(VerQueryValueA(block.data(), (std::string("\\StringFileInfo\\040904E4\\") + t.key).c_str(),
                                   reinterpret_cast<void**>(&value), &len))
            << t.key;
        EXPECT_STREQ(value, t.value);
    }
}

}  // namespace
