// Registry classes: one key with its result codes and defaults, and the application key that reads
// the user's hive before the machine's and writes the user's.
#include "PLib/PDebug.h"
#include "PLib/PRegistry.h"
#include "plib_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Whether the last report came from the registry classes.
bool ReportedHere() { return std::strstr(PDebug::GetLastErrorFile(), "PRegistry.cpp") != nullptr; }

// Each test works on its own key in the user's hive and on a text file that stands in for the
// machine's hive, so no real settings are touched.
class RegistryClass : public ::testing::Test {
 protected:
    void SetUp() override {
        // The test name and the process id make the key unique, so values left by another test or
        // a parallel run cannot be read by accident.
        base = std::string("Software\\ZefTest\\Cls") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(getpid());
        path = base + "\\Key";
        machineFile = zeftest::TempFolder() + "/libsvc_cls_" + std::to_string(getpid()) + ".reg";
        // The machine file uses the same path as the user's key, which the fallback of the
        // application key depends on. The stream closes with the statement, so the file is
        // complete before the variable names it.
        std::ofstream(machineFile) << "WINPORT REGISTRY 1\n[" << path << "]\n\"Lng\"=dword:00000004\n"
                                   << "\"Name\"=sz:\"machine\"\n\"Block\"=hex:0102030405\nEND\n";
        setenv("WINPORT_MACHINE_REGISTRY", machineFile.c_str(), 1);
        PDebug::SetLogMode(LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT, LOGMODE_SILENT);
    }
    void TearDown() override {
        // Deletes from base and not from path, so the parent made along with the key goes too.
        plibtest::DeleteKeyTree(HKEY_CURRENT_USER, base);
        unsetenv("WINPORT_MACHINE_REGISTRY");
        std::remove(machineFile.c_str());
        PDebug::SetLogMode(LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING, LOGMODE_DEFAULT_MESSAGE);
    }
    std::string base, path, machineFile;
};

}  // namespace

TEST_F(RegistryClass, KeyLifeAndValues) {
    std::unique_ptr<PRegistry> reg(PRegistry::Get());
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->GetRootKey(), HKEY_CURRENT_USER);
    // A new object already has a root and an access right but no open key, so IsValid is false
    // until Open succeeds.
    EXPECT_EQ(reg->GetAccess(), static_cast<REGSAM>(KEY_QUERY_VALUE));
    EXPECT_FALSE(reg->IsValid());
    // The last argument decides whether a missing key is made. With false the open fails; the same
    // call with true makes the key.
    EXPECT_EQ(reg->Open(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS, false), PREG_E_CANTOPEN);
    ASSERT_EQ(reg->Open(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS, true), 0);
    EXPECT_TRUE(reg->IsValid());
    EXPECT_EQ(reg->GetKeyPath(), path);

    EXPECT_EQ(reg->SetDWordValue("Count", 7), 0);
    DWORD value = 0;
    EXPECT_EQ(reg->GetDWordValue("Count", &value, 1), 0);
    EXPECT_EQ(value, 7u);
    // A missing value gives an error code and still fills in the default, so a caller may use the
    // output without looking at the result.
    EXPECT_EQ(reg->GetDWordValue("Missing", &value, 99), PREG_E_NOVALUE);
    EXPECT_EQ(value, 99u);
    EXPECT_EQ(reg->GetValueSize("Count"), 4);
    EXPECT_EQ(reg->GetValueType("Count"), REG_DWORD);
    // Sizes and error codes share one return value, so the result has to be checked before it is
    // used as a length.
    EXPECT_EQ(reg->GetValueSize("Missing"), PREG_E_NOVALUE);

    EXPECT_EQ(reg->SetStringValue("Text", std::string("hello")), 0);
    EXPECT_EQ(reg->GetValueSize("Text"), 5);  // stored without the terminating zero
    std::string text;
    EXPECT_EQ(reg->GetStringValue("Text", text, "def"), 0);
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(reg->GetStringValue("Missing", text, "def"), PREG_E_NOVALUE);
    EXPECT_EQ(text, "def");
    char buf[8];
    EXPECT_EQ(reg->GetStringValue("Text", buf, sizeof buf, "def"), 0);
    EXPECT_STREQ(buf, "hello");
    // Too long for the buffer with its terminator: the default, cut to the buffer.
    EXPECT_EQ(reg->GetStringValue("Text", buf, 5, "default"), PREG_E_NOVALUE);
    // "hello" needs six bytes and five are offered, so the default is used. It is cut as well, to
    // four characters and the zero.
    EXPECT_STREQ(buf, "defa");

    const unsigned char data[4] = {1, 2, 3, 4}, def[4] = {9, 9, 9, 9};
    EXPECT_EQ(reg->SetBinaryValue("Block", data, 4), 0);
    unsigned char out[4] = {0};
    EXPECT_EQ(reg->GetBinaryValue("Block", out, 4, def), 0);
    EXPECT_EQ(std::memcmp(out, data, 4), 0);
    unsigned char wrong[3] = {0};
    // Binary reads want the exact size. Four bytes are stored and three asked for, so nothing is
    // copied from the value and the buffer gets the first three bytes of the default.
    EXPECT_EQ(reg->GetBinaryValue("Block", wrong, 3, def), PREG_E_NOVALUE);  // exists, other size
    EXPECT_EQ(std::memcmp(wrong, def, 3), 0);

    EXPECT_TRUE(reg->ValueExists("Block"));
    EXPECT_EQ(reg->DeleteValue("Block"), 0);
    EXPECT_FALSE(reg->ValueExists("Block"));
    EXPECT_EQ(reg->DeleteValue("Block"), PREG_E_NOVALUE);

    // A null name means the key the object has open. Deleting it also closes the object, which is
    // why the path is empty afterwards and the later write finds no key.
    EXPECT_EQ(reg->DeleteKey(nullptr), 0);
    EXPECT_EQ(reg->GetKeyPath(), "");
    EXPECT_FALSE(reg->KeyExists(path.c_str()));
    EXPECT_EQ(reg->DeleteKey(path.c_str()), PREG_E_NOKEY);
    EXPECT_EQ(reg->SetDWordValue("Count", 1), PREG_E_NOKEY);
}

TEST_F(RegistryClass, BadArgumentsAreReported) {
    std::unique_ptr<PRegistry> reg(PRegistry::Get());
    ASSERT_EQ(reg->Open(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS, true), 0);
    char buf[4];
    unsigned char bytes[2] = {0};
    // All the calls run here, in list order, while the table is being filled; the loop below only
    // compares the stored results.
    struct Case { const char* what; int result; } cases[] = {
        {"root", reg->SetRootKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000007)))},
        {"path", reg->SetKeyPath("", false)},
        {"create", reg->CreateKey(nullptr)},
        {"string name", reg->GetStringValue("", buf, sizeof buf, "d")},
        {"string size", reg->GetStringValue("x", buf, 0, "d")},
        {"string buffer", reg->GetStringValue("x", nullptr, 4, "d")},
        {"binary set", reg->SetBinaryValue("x", nullptr, 2)},
        {"binary size", reg->SetBinaryValue("x", bytes, 0)},
        {"binary get", reg->GetBinaryValue(nullptr, bytes, 2, nullptr)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, PREG_E_BADARG) << c.what;
    // Only the latest report can be asked for, so this speaks for the last refused call in the
    // table.
    EXPECT_TRUE(ReportedHere());
    // The refused root leaves the object where it was.
    EXPECT_EQ(reg->GetRootKey(), HKEY_CURRENT_USER);
    // A refused path or root changes nothing, so the key opened at the start of the test is still
    // the current one.
    EXPECT_EQ(reg->GetKeyPath(), path);
    // Open with a refused root opens nothing, not the path under another hive.
    EXPECT_EQ(reg->Open(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000007)), path.c_str(), KEY_ALL_ACCESS, true),
              PREG_E_BADARG);
    // The object had a valid key before this Open. A refused root drops it, so later calls cannot
    // go on working on the old key unnoticed.
    EXPECT_FALSE(reg->IsValid());
}

TEST_F(RegistryClass, MachineHiveIsReadOnly) {
    std::unique_ptr<PRegistry> reg(PRegistry::Get());
    // The key is opened for reading and without making it, so it has to come from the machine
    // file.
    ASSERT_EQ(reg->Open(HKEY_LOCAL_MACHINE, path.c_str(), KEY_QUERY_VALUE, false), 0);
    DWORD value = 0;
    EXPECT_EQ(reg->GetDWordValue("Lng", &value, 0), 0);
    EXPECT_EQ(value, 4u);
    // The refusal has its own code, different from a missing key or value, and making a sub-key is
    // refused in the same way.
    EXPECT_EQ(reg->SetDWordValue("Lng", 5), PREG_E_REFUSED);
    EXPECT_EQ(reg->CreateKey((path + "\\Sub").c_str()), PREG_E_REFUSED);
}

TEST_F(RegistryClass, AppKeyFallsBackToTheMachine) {
    std::unique_ptr<PRegistryApp> app(PRegistryApp::Get());
    ASSERT_TRUE(app);
    // The new user key holds no values yet, so whatever is read before the first write can only
    // come from the machine file.
    ASSERT_EQ(app->Open(path.c_str()), 0);  // the user key is made
    EXPECT_TRUE(app->UserKeyExists(path.c_str()));
    EXPECT_TRUE(app->IsValid());
    EXPECT_EQ(app->GetKeyPath(), path);

    DWORD value = 0;
    EXPECT_EQ(app->GetDWordValue("Lng", &value, 0), 0);
    EXPECT_EQ(value, 4u);
    std::string text;
    EXPECT_EQ(app->GetStringValue("Name", text, "def"), 0);
    EXPECT_EQ(text, "machine");
    unsigned char block[5];
    // The default may be null when the value is found with the right size.
    EXPECT_EQ(app->GetBinaryValue("Block", block, 5, nullptr), 0);
    EXPECT_EQ(block[4], 5);
    // The size and existence queries fall back to the machine as well, and not only the getters.
    EXPECT_EQ(app->GetValueSize("Block"), 5);
    EXPECT_TRUE(app->ValueExists("Lng"));

    // Writes go to the user's key and win from then on; the machine's value stays.
    EXPECT_EQ(app->SetStringValue("Name", "user"), 0);
    EXPECT_EQ(app->SetDWordValue("New", 12), 0);
    EXPECT_EQ(app->GetStringValue("Name", text, "def"), 0);
    EXPECT_EQ(text, "user");
    // Deleting the user's value uncovers the machine's value of the same name, so a successful
    // delete does not mean that the next read gives the default.
    EXPECT_EQ(app->DeleteValue("Name"), 0);
    EXPECT_EQ(app->GetStringValue("Name", text, "def"), 0);
    EXPECT_EQ(text, "machine");
    // Deleting looks at the user's key alone. ValueExists saw Lng above through the fallback, yet
    // there is nothing here to delete.
    EXPECT_EQ(app->DeleteValue("Lng"), PREG_E_NOVALUE);  // only in the machine hive
    HKEY key;
    // Reads through the system's own functions, past the class and its fallback, to show that the
    // write landed in the user's hive.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    DWORD type, stored = 0, size = sizeof stored;
    EXPECT_EQ(RegQueryValueExA(key, "New", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size), ERROR_SUCCESS);
    EXPECT_EQ(stored, 12u);
    RegCloseKey(key);
    // The default is used only when neither hive has the value.
    EXPECT_EQ(app->GetDWordValue("Missing", &value, 3), PREG_E_NOVALUE);
    EXPECT_EQ(value, 3u);
}
