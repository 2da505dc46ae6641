// Reg_ settings: the application key and its name split, the machine fallback, the string ring,
// the stored forms and the bounds of the raw read.
#include "PLib/MemoryTrack.h"
#include "PLib/Registry.h"
#include "plib_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A machine tree with one application key "Software\ZefTest\<product>\1" for the tests.
class RegSettings : public ::testing::Test {
 protected:
    // The machine file and its variable have to be in place before Reg_Init, whose result 1 tells
    // that the machine key was found too.
    void SetUp() override {
        product = std::string("Reg") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                  std::to_string(getpid());
        // Ends in a backslash so that UserValue can append a sub-key name directly.
        keyPath = "Software\\ZefTest\\" + product + "\\1\\";
        machineFile = zeftest::TempFolder() + "/libsvc_machine_" + product + ".reg";
        std::ofstream(machineFile) << "WINPORT REGISTRY 1\n"
                                      "[Software\\ZefTest\\" << product << "\\1\\General]\n"
                                      "\"Machine\"=sz:\"from machine\"\n"
                                      "\"Both\"=sz:\"machine\"\n"
                                      "\"Lng\"=dword:00000002\n"
                                      "END\n";
        setenv("WINPORT_MACHINE_REGISTRY", machineFile.c_str(), 1);
        ASSERT_EQ(Reg_Init("ZefTest", product.c_str(), "1"), 1);
    }
    void TearDown() override {
        // The library's keys are closed before their tree is deleted. One test has closed them
        // already, so there this is a second call.
        Reg_Close();
        // Deletes at the product level, one above the version key, so no empty parent stays
        // behind.
        plibtest::DeleteKeyTree(HKEY_CURRENT_USER, "Software\\ZefTest\\" + product);
        unsetenv("WINPORT_MACHINE_REGISTRY");
        std::remove(machineFile.c_str());
    }

    // The raw value under the user key, as the registry holds it.
    bool UserValue(const char* subKey, const char* name, DWORD* type, std::string* data) {
        // Goes straight to the system's functions, so the tests see type and bytes as stored,
        // without the library's conversions or its machine fallback.
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (keyPath + subKey).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;
        char buf[1024];
        DWORD size = sizeof buf;
        LSTATUS status = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) return false;
        // The length comes from the registry and not from a terminator, so embedded zeros survive
        // and an extra terminating zero would show up in a comparison.
        data->assign(buf, size);
        return true;
    }

    std::string product, keyPath, machineFile;
};

}  // namespace

TEST_F(RegSettings, SlashOrBackslashNamesOneValue) {
    // A null key stands for the application key opened by Reg_Init.
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "General/InterfaceLng", 3), 1);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\InterfaceLng", 0), 3);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\InterfaceLng   ", 0), 3);  // trailing blanks go
    DWORD type;
    std::string data;
    ASSERT_TRUE(UserValue("General", "InterfaceLng", &type, &data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // The number is stored with its low byte first. The explicit length 4 is needed because the
    // literal would otherwise end at its first zero.
    EXPECT_EQ(data, std::string("\x03\0\0\0", 4));

    // A name without a backslash is the default value of that sub-key.
    EXPECT_EQ(Reg_SetStringAtt(nullptr, "Recent", "x"), 1);
    // The whole name became the sub-key, so the value is looked up under the empty name, which is
    // the key's default value.
    ASSERT_TRUE(UserValue("Recent", "", &type, &data));
    EXPECT_EQ(data, "x");
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Recent", "def"), "x");
}

TEST_F(RegSettings, StoredForms) {
    // The last backslash splits the name: everything before it is the sub-key path, and the rest,
    // dot included, is the value name.
    EXPECT_EQ(Reg_SetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", "MS Sans Serif"), 1);
    // Floats are stored as text with six decimals, so digits beyond those are lost on the way
    // through the registry.
    EXPECT_EQ(Reg_SetFloatAtt(nullptr, "General\\Scale", 1.5f), 1);
    const unsigned char bytes[3] = {0, 0xFF, 7};
    EXPECT_EQ(Reg_SetAtt(nullptr, "General\\Settings", 3, bytes), 1);
    struct Case { const char* sub; const char* name; DWORD type; std::string data; } cases[] = {
        {"Window Preferences\\Dialogs", "Font1.Name", REG_SZ, "MS Sans Serif"},  // no terminating zero
        {"General", "Scale", REG_SZ, "1.500000"},
        {"General", "Settings", REG_BINARY, std::string("\0\xFF\x07", 3)},
    };
    for (const Case& c : cases) {
        DWORD type;
        std::string data;
        ASSERT_TRUE(UserValue(c.sub, c.name, &type, &data)) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
    // The stored text "1.500000" is read back as a number. The default 9 differs from it, so a
    // failed read could not pass.
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "General\\Scale", 9.0f), 1.5f);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", nullptr), "MS Sans Serif");
}

TEST_F(RegSettings, GettersGiveDefaults) {
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\Missing", 42), 42);
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "General\\Missing", 2.5f), 2.5f);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Missing", "def"), "def");
    // With a null default a missing text gives null, so such a caller has to check before using
    // the result.
    EXPECT_EQ(Reg_GetStringAtt(nullptr, "General\\Missing", nullptr), nullptr);

    // A text that does not scan is 0, not the default.
    Reg_SetStringAtt(nullptr, "General\\Scale", "abc");
    EXPECT_FLOAT_EQ(Reg_GetFloatAtt(nullptr, "General\\Scale", 2.5f), 0.0f);
    // An integer value larger than 4 bytes gives the default.
    const char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Reg_SetAtt(nullptr, "General\\Wide", 8, eight);
    // Eight bytes do not fit the integer. The read is refused as a whole and does not return the
    // first four bytes.
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\Wide", -1), -1);
    const char two[2] = {5, 1};
    Reg_SetAtt(nullptr, "General\\Short", 2, two);
    // Fewer than four bytes are accepted and the missing high bytes count as zero: 5 + 1 * 256 =
    // 261, which is 0x105.
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\Short", -1), 0x105);
}

TEST_F(RegSettings, MachineKeyIsTheFallback) {
    // Neither value was written by the test, so both come from the file that SetUp made.
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Machine", "def"), "from machine");
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\Lng", 0), 2);
    // The user's value wins over the machine's.
    Reg_SetStringAtt(nullptr, "General\\Both", "user");
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Both", "def"), "user");
    // One hive only through Reg_GetStdHKEY.
    EXPECT_STREQ(Reg_GetStringAtt(Reg_GetStdHKEY(HKEY_LOCAL_MACHINE), "General\\Both", "def"), "machine");
    // Naming a hive turns the fallback off both ways: the machine's "Both" is seen behind the
    // user's, and "Machine" is not found under the user.
    EXPECT_STREQ(Reg_GetStringAtt(Reg_GetStdHKEY(HKEY_CURRENT_USER), "General\\Machine", "def"), "def");
    // Only the user and machine roots have a standard key here. A null handed on to a getter would
    // mean the normal lookup in both hives, so check it first.
    EXPECT_EQ(Reg_GetStdHKEY(HKEY_CLASSES_ROOT), nullptr);
    // A value of the machine cannot be deleted through the library's keys.
    EXPECT_EQ(Reg_DeleteAtt(nullptr, "General\\Machine"), 0);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Machine", "def"), "from machine");
    // The user's value can be deleted, and the next read shows the machine's value again, so the
    // default is still not reached.
    EXPECT_EQ(Reg_DeleteAtt(nullptr, "General\\Both"), 1);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Both", "def"), "machine");
}

TEST_F(RegSettings, InitWithoutMachineKeyStillWrites) {
    unsetenv("WINPORT_MACHINE_REGISTRY");
    // Initialises again over the keys opened in SetUp. The result 0 says only that there is no
    // machine key; writing and reading the user's key still work.
    EXPECT_EQ(Reg_Init("ZefTest", product.c_str(), "1"), 0);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "General\\X", 5), 1);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\X", 0), 5);
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\Lng", 7), 7);  // nothing to fall back to

    // After Reg_Close nothing is open: defaults and failures.
    EXPECT_EQ(Reg_Close(), 1);
    // The 5 written above is still stored, but without an open key the getter gives its default
    // and does not open the key again.
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "General\\X", 9), 9);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "General\\X", 6), 0);
    EXPECT_EQ(Reg_DeleteAtt(nullptr, "General\\X"), 0);
}

TEST_F(RegSettings, NullArgumentsMakeTheAnyKey) {
    // The test does not depend on whether a machine key exists for these names, so 0 and 1 are
    // both accepted.
    ASSERT_GE(Reg_Init(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "General\\ZefAnyTest", 11), 1);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Any company\\Any application\\Any version\\General", 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    DWORD value = 0, size = sizeof value, type;
    EXPECT_EQ(RegQueryValueExA(key, "ZefAnyTest", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 11u);
    RegCloseKey(key);
    // Removed by hand, because TearDown deletes only the tree of the test's own product.
    Reg_DeleteAtt(nullptr, "General\\ZefAnyTest");
    // A key path beyond 259 characters is refused rather than cut to another key.
    std::string longName(300, 'p');
    // The 300 characters are over the limit by themselves. The result is the same 0 as for a
    // missing machine key, so it does not tell the two cases apart; the failing write below does.
    EXPECT_EQ(Reg_Init("ZefTest", longName.c_str(), "1"), 0);
    EXPECT_EQ(Reg_SetIntAtt(nullptr, "General\\X", 1), 0);
}

TEST_F(RegSettings, StringRingHoldsTenResults) {
    char name[32];
    // Eleven values are one more than the ring holds, so the last read has to reuse a buffer.
    for (int i = 0; i < 11; ++i) {
        std::snprintf(name, sizeof name, "Recent File List\\File%d", i);
        char text[16];
        std::snprintf(text, sizeof text, "file %d", i);
        Reg_SetStringAtt(nullptr, name, text);
    }
    char* results[11];
    for (int i = 0; i < 11; ++i) {
        std::snprintf(name, sizeof name, "Recent File List\\File%d", i);
        // The pointers are kept and not the texts, so a buffer overwritten too early would show in
        // the comparisons below.
        results[i] = Reg_GetStringAtt(nullptr, name, nullptr);
        ASSERT_NE(results[i], nullptr);
    }
    // The ten latest are valid at the same time; the eleventh reused the first buffer.
    for (int i = 1; i < 11; ++i) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "file %d", i);
        EXPECT_STREQ(results[i], expected);
    }
    // Compares addresses: the eleventh call handed out the first buffer again. A caller who needs
    // a text for longer than ten reads has to copy it.
    EXPECT_EQ(results[10], results[0]);
    EXPECT_STREQ(results[0], "file 10");
}

TEST_F(RegSettings, StringResultsAreBoundedAndTerminated) {
    // The two lengths lie on either side of the limit: 255 characters come back whole, while 256
    // give the default and not a shortened text.
    std::string fits(255, 'a'), tooLong(256, 'b');
    Reg_SetStringAtt(nullptr, "General\\Fits", fits.c_str());
    Reg_SetStringAtt(nullptr, "General\\Long", tooLong.c_str());
    Reg_SetStringAtt(nullptr, "General\\Short", "xy");
    EXPECT_EQ(std::string(Reg_GetStringAtt(nullptr, "General\\Fits", "def")), fits);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Long", "def"), "def");
    // A short text after a long one in the same ring slot ends where it ends.
    for (int i = 0; i < 9; ++i) Reg_GetStringAtt(nullptr, "General\\Fits", "def");
    // Texts are stored without a terminating zero, so the read has to set one. Otherwise
    // characters of the longer text would follow "xy".
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "General\\Short", "def"), "xy");
}

TEST_F(RegSettings, RawReadBounds) {
    char block[632];
    // The pattern starts again after 256 bytes and contains zeros, so a copy that stopped at a
    // zero would not match.
    for (size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<char>(i);
    ASSERT_EQ(Reg_SetAtt(nullptr, "General\\Settings", sizeof block, block), 1);

    char small[4] = {9, 9, 9, 9};
    int size = 0;
    // A buffer that is too small gets nothing, but the size still comes back. A caller can use the
    // 632 to provide a fitting buffer and ask again.
    EXPECT_EQ(Reg_GetAtt(nullptr, "General\\Settings", &size, small, sizeof small), nullptr);
    EXPECT_EQ(size, 632);
    EXPECT_EQ(std::string(small, 4), std::string("\x09\x09\x09\x09"));
    // A buffer without a size is never read into.
    EXPECT_EQ(Reg_GetAtt(nullptr, "General\\Settings", &size, small, 0), nullptr);
    // A negative size is treated like 0 and not as a huge unsigned length.
    EXPECT_EQ(Reg_GetAtt(nullptr, "General\\Settings", &size, small, -1), nullptr);
    EXPECT_EQ(std::string(small, 4), std::string("\x09\x09\x09\x09"));

    char back[632];
    // The size pointer may be null. On success with a caller's buffer, the result is that same
    // buffer.
    EXPECT_EQ(Reg_GetAtt(nullptr, "General\\Settings", nullptr, back, sizeof back), back);
    EXPECT_EQ(std::memcmp(back, block, sizeof block), 0);
    // Without a buffer the function allocates one of the right size. The block then belongs to the
    // caller, who gives it back with MT_Free.
    void* allocated = Reg_GetAtt(nullptr, "General\\Settings", &size, nullptr, 0);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::memcmp(allocated, block, sizeof block), 0);
    MT_Free(allocated, __FILE__, __LINE__);
    // A missing value allocates nothing, so null leaves nothing to free.
    EXPECT_EQ(Reg_GetAtt(nullptr, "General\\Nothing", &size, nullptr, 0), nullptr);
    EXPECT_EQ(Reg_GetAtt(nullptr, nullptr, &size, nullptr, 0), nullptr);
}

namespace {

// Adds no behaviour of its own, so the position changes only through the calls the test makes.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
    // A window class can be registered only once under a name in a process. The flag stays false
    // after a failure, so the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LibsvcRegWindow";
        registered = RegisterClassA(&wc) != 0;
    }
    // The position 30, 40 and the size 300 by 200 are the numbers that the placement test expects.
    return CreateWindowExA(0, "LibsvcRegWindow", "placement", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST_F(RegSettings, WindowPlacementRoundTrip) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    // The name is used as a sub-key and receives two values, Position and Show.
    ASSERT_EQ(Reg_SetWindowPos(nullptr, "Window Preferences\\Main", window), 1);
    DWORD type;
    std::string data;
    ASSERT_TRUE(UserValue("Window Preferences\\Main", "Position", &type, &data));
    // The text holds left, top, width and height, and not the four edges of a RECT.
    EXPECT_EQ(data, "30 40 300 200");
    ASSERT_TRUE(UserValue("Window Preferences\\Main", "Show", &type, &data));
    EXPECT_EQ(data, std::to_string(SW_SHOWNORMAL));

    // Moves and shrinks the window first; otherwise the checks on its position would pass even if
    // nothing were restored.
    MoveWindow(window, 0, 0, 50, 50, FALSE);
    RECT rect = {};
    int show = -1;
    EXPECT_EQ(Reg_GetWindowPos(nullptr, "Window Preferences\\Main", window, &rect, &show), 1);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 40);
    // The rectangle carries edges, so the stored width and height are added to the corner: 30 +
    // 300 = 330 and 40 + 200 = 240.
    EXPECT_EQ(rect.right, 330);
    EXPECT_EQ(rect.bottom, 240);
    EXPECT_EQ(show, SW_SHOWNORMAL);
    // Besides filling in the rectangle, the call has to move the window itself, so its real
    // position is read back.
    RECT now;
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, 30);
    EXPECT_EQ(now.right - now.left, 300);
    DestroyWindow(window);

    // A destroyed window, a missing value and a value that does not scan.
    EXPECT_EQ(Reg_SetWindowPos(nullptr, "Window Preferences\\Main", window), 0);
    // The stored placement is still good at this point, so the 0 comes from the destroyed window.
    EXPECT_EQ(Reg_GetWindowPos(nullptr, "Window Preferences\\Main", window, &rect, &show), 0);
    EXPECT_EQ(Reg_GetWindowPos(nullptr, "Window Preferences\\Other", nullptr, &rect, &show), 0);
    Reg_SetStringAtt(nullptr, "Window Preferences\\Main\\Position", "1 2 three");
    // Only two of the four numbers can be read from the text. No window is passed, so the stored
    // value alone causes the 0.
    EXPECT_EQ(Reg_GetWindowPos(nullptr, "Window Preferences\\Main", nullptr, &rect, &show), 0);
    std::string longName(100, 'n');
    EXPECT_EQ(Reg_GetWindowPos(nullptr, longName.c_str(), nullptr, &rect, &show), 0);
}
