// GetVersionStr from the version resource a module registered with the layer.
#include "PLib/VersionStr.h"

#include <windows.h>
#include <winver.h>
#include <winport_version.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A version resource with only its root block: key "VS_VERSION_INFO" and the fixed part.
std::vector<BYTE> Resource(DWORD productMS, DWORD productLS) {
    // char16_t keeps the key at two bytes per character, as the resource format requires, even
    // where wchar_t is wider.
    const char16_t key[] = u"VS_VERSION_INFO";
    // Three WORDs of header, 6 bytes, come before the key of 32 bytes including its terminator.
    // That makes 38, and the padding brings the value to offset 40, since it must start on a
    // multiple of 4.
    std::vector<BYTE> out(6 + sizeof key);
    std::memcpy(out.data() + 6, key, sizeof key);
    while (out.size() % 4) out.push_back(0);
    VS_FIXEDFILEINFO fixed = {};
    fixed.dwSignature = VS_FFI_SIGNATURE;
    fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
    fixed.dwProductVersionMS = productMS;
    fixed.dwProductVersionLS = productLS;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&fixed);
    out.insert(out.end(), bytes, bytes + sizeof fixed);
    // The length covers the whole block, padding included, so it can only be taken now: 40 + 52 =
    // 92. Type 0 marks the value as binary.
    WORD length = static_cast<WORD>(out.size()), valueLength = sizeof fixed, type = 0;
    std::memcpy(out.data(), &length, 2);
    std::memcpy(out.data() + 2, &valueLength, 2);
    std::memcpy(out.data() + 4, &type, 2);
    return out;
}

class VersionString : public ::testing::Test {
 protected:
    // Takes the registration back, because NoResourceNoText relies on the module having none,
    // whatever test ran before it.
    void TearDown() override { winport::RegisterVersionInfo(GetModuleHandleA(nullptr), nullptr, 0); }
    void Register(DWORD ms, DWORD ls) {
        std::vector<BYTE> block = Resource(ms, ls);
        ASSERT_TRUE(winport::RegisterVersionInfo(GetModuleHandleA(nullptr), block.data(), block.size()));
    }
};

}  // namespace

// The high and low words of ms are the first two numbers: 0x07D60006 gives 2006 and 6. The low
// word of ls selects the suffix: 0 gives none, 1 plain beta, and a larger value is appended to it.
TEST_F(VersionString, ProductVersionForms) {
    struct Case { DWORD ms, ls; const char* text; } cases[] = {
        {0x00010002, 0x00000000, "1.2"},
        {0x00010002, 0x00000001, "1.2 beta"},
        {0x00010002, 0x00000003, "1.2 beta3"},
        {0x07D60006, 0x00050000, "2006.6"},  // the third number is not shown
        {0xFFFFFFFF, 0x0000FFFF, "65535.65535 beta65535"},
    };
    for (const Case& c : cases) {
        Register(c.ms, c.ls);
        char buf[32] = "old";
        EXPECT_EQ(GetVersionStr(GetModuleHandleA(nullptr), buf, sizeof buf), buf);
        EXPECT_STREQ(buf, c.text);
    }
}

// The 9 characters need a tenth byte for the terminator. A text that does not fit is not cut: the
// buffer is emptied and the result is null.
TEST_F(VersionString, BoundedByTheBuffer) {
    Register(0x00010002, 0x00000003);
    char buf[9] = "old";
    EXPECT_EQ(GetVersionStr(GetModuleHandleA(nullptr), buf, 9), nullptr);  // "1.2 beta3" needs 10
    EXPECT_STREQ(buf, "");
    char fits[10];
    EXPECT_EQ(GetVersionStr(GetModuleHandleA(nullptr), fits, 10), fits);
    EXPECT_STREQ(fits, "1.2 beta3");
    EXPECT_EQ(GetVersionStr(GetModuleHandleA(nullptr), nullptr, 10), nullptr);
    EXPECT_EQ(GetVersionStr(GetModuleHandleA(nullptr), buf, 0), nullptr);
}

// Without a resource the old buffer content must not survive, so a caller that ignores the null
// result sees an empty string.
TEST_F(VersionString, NoResourceNoText) {
    char buf[32] = "old";
    EXPECT_EQ(GetVersionStr(GetModuleHandleA(nullptr), buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "");
}
