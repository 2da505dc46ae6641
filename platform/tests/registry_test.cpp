// The registry as a file store: values kept across processes, the read-only machine tree, a
// damaged store set aside, the size rules of RegQueryValueEx, names without regard to case, any
// bytes surviving the store file, and handles checked on every call.
#include "files_fixture.h"

#include <windows.h>
#include <winport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

using platform_test::ReadWholeFile;
using platform_test::WriteWholeFile;

namespace {

// Runs the registry functions against real files in a folder that belongs to the running test. The
// fixture points the user store and the machine tree into that folder through environment
// variables before a test body starts. Tests write through small helpers or lay down a store file
// by hand, then read back with Query and DwordOf. A read proves what is on disk when it comes from
// another process or follows ForgetCache, since the process otherwise keeps what it has read.
// Handles returned by Create belong to the caller and are closed by it.
const char kAppKey[] = "Software\\Tarsel\\Zefora web\\2006.6";

// Each test gets its own configuration folders and machine tree.
class Registry : public platform_test::ConfigFolderTest {
protected:
    Registry() : ConfigFolderTest("regtest-") {}
    void SetUp() override {
        ConfigFolderTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here. Going on would build the paths below from a folder that may not exist.
        if (HasFatalFailure()) return;
        // Points the search for configuration folders into the test's own folder, so a machine.reg
        // installed on the computer running the tests cannot add keys. MachineTreeIsReadOnly puts
        // a second machine file under this folder.
        setenv("XDG_CONFIG_DIRS", (root_ / "xdg").c_str(), 1);
        setenv("WINPORT_MACHINE_REGISTRY", MachineFile().c_str(), 1);
    }
    void TearDown() override {
        // The variables belong to the whole process and would otherwise carry the path of a
        // finished test into the next one.
        unsetenv("WINPORT_MACHINE_REGISTRY");
        unsetenv("XDG_CONFIG_DIRS");
        ConfigFolderTest::TearDown();
    }
    fs::path StoreFolder() const { return root_ / "config" / "winport" / "registry"; }
    fs::path StoreFile() const { return StoreFolder() / "user.reg"; }
    fs::path MachineFile() const { return root_ / "machine.reg"; }
    // Makes the next call read the store from its file.
    void ForgetCache() { winport::ForgetRegistryCache(); }
};

// Opens the key or creates it, with any missing keys on the way. A failure is recorded without
// ending the test, since the fatal assertions of the test library cannot be used in a function
// that returns a value; the caller may then get a null handle. The caller closes the key.
HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

// Stores the four bytes of the number as they lie in memory; DwordOf copies them back the same
// way, so the two agree whatever the byte order.
LSTATUS SetDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The length passed is exactly that of the string, with no terminating zero counted. Zeros inside
// the value are therefore kept, and a test that wants a stored terminator has to put it into the
// string. The type is free, so the same helper writes binary data and unusual types.
LSTATUS SetString(HKEY key, const char* name, const std::string& value, DWORD type = REG_SZ) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(value.data()),
                          static_cast<DWORD>(value.size()));
}

// The value's type and bytes, or the error as the type with empty data.
std::pair<LSTATUS, std::string> Query(HKEY key, const char* name, DWORD* type = nullptr) {
    DWORD size = 0;
    // With no buffer the call only reports how many bytes the value has, which sets the size of
    // the buffer for the second call.
    LSTATUS rc = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
    if (rc != ERROR_SUCCESS) return {rc, std::string()};
    std::string data(size, '\0');
    rc = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(&data[0]), &size);
    // The second call wrote the number of bytes it delivered into size, so the string is cut to
    // that and carries no padding.
    data.resize(size);
    return {rc, data};
}

DWORD DwordOf(const std::string& data) {
    DWORD d = 0;
    // Data of any other length gives 0. A test that expects a number other than 0 thus also proves
    // that the value exists and is four bytes long.
    if (data.size() == 4) memcpy(&d, data.data(), 4);
    return d;
}

// "a\a\..." of that many levels.
std::string Nested(int levels) {
    // The first level is already in the string, so the loop starts at 1: Nested(3) gives "a\a\a",
    // and Nested(1) just "a".
    std::string path = "a";
    for (int i = 1; i < levels; ++i) path += "\\a";
    return path;
}

// Runs body in a child process; returns its exit code.
template <class F>
int InChild(F body) {
    pid_t pid = fork();
    // The child starts with a copy of this process, including its open keys and whatever it has
    // read. It leaves with _exit so that the exit handlers and the buffered output inherited from
    // the test program do not run a second time.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, which no body here returns, so a
    // crash cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(Registry, ValuesAreKeptAcrossProcesses) {
    HKEY key = Create(HKEY_CURRENT_USER, kAppKey);
    ASSERT_EQ(SetDword(key, "Count", 1), ERROR_SUCCESS);
    // This read leaves the value 1 known to this process before the child changes it. Without it
    // the later check for 2 would not show that a change from outside is noticed.
    EXPECT_EQ(DwordOf(Query(key, "Count").second), 1u);

    // Another process changes a value this one has read, and adds a key with a 632-byte block.
    int rc = InChild([] {
        // Each way of failing has its own code, so the parent's assertion tells which step went
        // wrong. A failed check inside the child would be recorded only in the child's copy of the
        // test state.
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kAppKey, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return 1;
        if (DwordOf(Query(k, "Count").second) != 1) return 2;
        if (SetDword(k, "Count", 2) != ERROR_SUCCESS) return 3;
        HKEY general = Create(k, "General");
        std::string block(632, '\0');
        // The bytes run through changing values and wrap at 256, so a shifted or cut block shows.
        // Byte 100 is 700, which is 2 * 256 + 188 and is kept as 188.
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
        if (SetString(general, "Settings", block, REG_BINARY) != ERROR_SUCCESS) return 4;
        RegCloseKey(general);
        RegCloseKey(k);
        return 0;
    });
    ASSERT_EQ(rc, 0);

    // ForgetCache is not called and the handle is the old one, so the new value must be picked up
    // because the store file changed.
    EXPECT_EQ(DwordOf(Query(key, "Count").second), 2u);
    HKEY general = nullptr;
    ASSERT_EQ(RegOpenKeyExA(key, "General", 0, KEY_READ, &general), ERROR_SUCCESS);
    DWORD type = 0;
    auto settings = Query(general, "Settings", &type);
    EXPECT_EQ(settings.first, ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(settings.second.size(), 632u);
    EXPECT_EQ(settings.second[100], static_cast<char>(700));

    // The store is readable text.
    std::string text = ReadWholeFile(StoreFile());
    // The value line has to follow its key line directly, with the number as eight hexadecimal
    // digits. Finding 2 here also shows that the child's change reached the file.
    EXPECT_NE(text.find("[Software\\Tarsel\\Zefora web\\2006.6]\n\"Count\"=dword:00000002\n"), std::string::npos)
        << text;
    RegCloseKey(general);
    RegCloseKey(key);
}

TEST_F(Registry, ProcessesWritingAtOnceLoseNothing) {
    // The key is made before the processes split, so both writers open an existing key and compete
    // only over the values.
    RegCloseKey(Create(HKEY_CURRENT_USER, kAppKey));
    const int kWrites = 20;
    // Returns the body of one writer, with the prefix captured by value. The prefixes keep the
    // names of the two writers apart, A0 to A19 and B0 to B19, so neither overwrites a value of
    // the other.
    auto writer = [kWrites](char prefix) {
        return [prefix, kWrites] {
            HKEY k = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, kAppKey, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return 1;
            for (int i = 0; i < kWrites; ++i) {
                std::string name = prefix + std::to_string(i);
                if (SetDword(k, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) return 2;
            }
            return 0;
        };
    };
    pid_t pids[2];
    for (int p = 0; p < 2; ++p) {
        // Forks by hand because InChild waits for its child before it returns, which would run the
        // writers one after the other.
        pids[p] = fork();
        if (pids[p] == 0) _exit(writer(p == 0 ? 'A' : 'B')());
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kAppKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    // All 40 values must be there. A writer that saved the store from a copy read before the
    // other's last change would drop some of the other's names.
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(DwordOf(Query(key, (prefix + std::to_string(i)).c_str()).second), static_cast<DWORD>(i))
                << prefix << i;
    RegCloseKey(key);
}

TEST_F(Registry, AnyBytesSurviveTheStoreFile) {
    std::string keyName, valueName, text, binary;
    // Names are passed as zero-terminated strings, so they start at byte 1. The backslash
    // separates the levels of a key path and is left out of the key name, which gets 254 bytes; a
    // value name may hold it and gets 255.
    for (int b = 1; b < 256; ++b) {
        if (b != '\\') keyName += static_cast<char>(b);
        valueName += static_cast<char>(b);
    }
    // Data carries its own length, so here byte 0 takes part as well, giving 256 bytes, and 512
    // for the doubled binary value.
    for (int b = 0; b < 256; ++b) text += static_cast<char>(b);
    binary = text + text;
    HKEY key = Create(HKEY_CURRENT_USER, ("Software\\" + keyName).c_str());
    ASSERT_EQ(SetString(key, valueName.c_str(), text), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "bin", binary, REG_BINARY), ERROR_SUCCESS);
    // The length 5 is given because the string ends at its first zero otherwise: a, 0, b, 0 and
    // the closing 0.
    ASSERT_EQ(SetString(key, "multi", std::string("a\0b\0\0", 5), REG_MULTI_SZ), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "odd", "xyz", 0x12345), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "", "default"), ERROR_SUCCESS);
    // Two bytes under a type that normally has four. Type and length are kept as given, so the
    // store file needs a form for this that does not turn it into a number.
    ASSERT_EQ(SetString(key, "short dword", "ab", REG_DWORD), ERROR_SUCCESS);
    RegCloseKey(key);

    // From here on the answers come from parsing the file, so both the writing and the reading of
    // the escapes are tested.
    ForgetCache();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + keyName).c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // Type and bytes are compared exactly, embedded zeros included. The null name asks for the
    // key's default value.
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
    } cases[] = {
        {valueName.c_str(), REG_SZ, text},
        {"bin", REG_BINARY, binary},
        {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"odd", 0x12345, "xyz"},
        {nullptr, REG_SZ, "default"},
        {"short dword", REG_DWORD, "ab"},
    };
    for (const Case& c : cases) {
        DWORD type = 0;
        auto got = Query(key, c.name, &type);
        EXPECT_EQ(got.first, ERROR_SUCCESS) << (c.name ? c.name : "(default)");
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(got.second, c.data);
    }
    char name[300];
    // The size goes in as the room in the buffer, zero included, and comes out as the length of
    // the name without it. 300 leaves enough room for the 254 bytes.
    DWORD nameSize = sizeof name;
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
    // Index 0 is the only sub-key, since this test made just one below Software.
    ASSERT_EQ(RegEnumKeyExA(software, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::string(name, nameSize), keyName);
    RegCloseKey(software);
    RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Acme\\Tools");
    DWORD disposition = 0;
    HKEY again = nullptr;
    // Differs from the first path in case and by a closing backslash, and must still reach the
    // same key rather than make a second one.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\acme\\TOOLS\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    ASSERT_EQ(SetDword(key, "Width", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(again, "WIDTH", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(again, "\xE9t\xE9", 3), ERROR_SUCCESS);  // été in code page 1252
    EXPECT_EQ(DwordOf(Query(key, "width").second), 2u);
    // The bytes C9 and E9 are the capital and small form of the same letter in code page 1252, so
    // folding only the letters A to Z would not find the value.
    EXPECT_EQ(DwordOf(Query(key, "\xC9T\xC9").second), 3u);

    char name[64];
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    ASSERT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    // The value was last set as "WIDTH", yet its name stays as first written.
    EXPECT_STREQ(name, "Width");
    nameSize = sizeof name;
    // Three spellings were set but only two values exist, so index 2 is already past the end. The
    // size is reset first because the previous call replaced it with the length of a name.
    EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    HKEY acme = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\ACME", 0, KEY_READ, &acme), ERROR_SUCCESS);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\acme\\alpha"));
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\acme\\Zeta"));
    // Sub-keys come in the order of their names without regard to case.
    const char* expected[] = {"alpha", "Tools", "Zeta"};
    // Plain byte order would give Tools, Zeta, alpha, as capitals come before small letters. The
    // size has to be restored on each pass, since each call overwrites it.
    for (DWORD i = 0; i < 3; ++i) {
        nameSize = sizeof name;
        ASSERT_EQ(RegEnumKeyExA(acme, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        EXPECT_STREQ(name, expected[i]);
        EXPECT_EQ(nameSize, strlen(expected[i]));
    }
    nameSize = 3;  // "Tools" and its zero do not fit
    EXPECT_EQ(RegEnumKeyExA(acme, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(acme, 3, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(acme);
    RegCloseKey(again);
    RegCloseKey(key);
}

// A value set again with its type and bytes leaves the store file as it is (the same inode);
// another type or other bytes replace it.
TEST_F(Registry, SettingTheSameValueAgainWritesNothing) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Acme\\Tools");
    ASSERT_EQ(SetString(key, "Units", "SI"), ERROR_SUCCESS);
    // A store that is replaced by a new file gets another inode, while an untouched one keeps its
    // own. A missing file gives 0, which the assertion below rules out before the comparisons
    // start.
    auto inode = [&] {
        struct stat st {};
        return stat(StoreFile().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_NE(first, 0u);
    ASSERT_EQ(SetString(key, "Units", "SI"), ERROR_SUCCESS);
    EXPECT_EQ(inode(), first);
    // The bytes are the same and only the type differs, so comparing the data alone would wrongly
    // skip this write.
    ASSERT_EQ(SetString(key, "Units", "SI", REG_EXPAND_SZ), ERROR_SUCCESS);
    EXPECT_NE(inode(), first);
    const auto second = inode();
    // Now the type is the same and so is the length; only the bytes differ.
    ASSERT_EQ(SetString(key, "Units", "US", REG_EXPAND_SZ), ERROR_SUCCESS);
    EXPECT_NE(inode(), second);
    ForgetCache();
    DWORD type = 0;
    EXPECT_EQ(Query(key, "Units", &type).second, "US");
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    RegCloseKey(key);
}

TEST_F(Registry, QueryValueSizeRules) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Sizes");
    ASSERT_EQ(SetString(key, "Text", "Hello"), ERROR_SUCCESS);  // stored without its zero
    ASSERT_EQ(SetString(key, "Zero", std::string("Hi\0", 3)), ERROR_SUCCESS);

    DWORD size = 0, type = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // With neither buffer nor size the call merely tells whether the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

    // The size reported is that of the stored data in every case, even when the buffer is too
    // small or when a zero was added. "Text" has 5 bytes: room for 3 fails and leaves the buffer
    // alone, room for 5 fits exactly, and room for 6 gets a zero that is not counted. "Zero" holds
    // its own terminator and gets no second one.
    struct Case {
        const char* name;
        DWORD room;
        LSTATUS rc;
        DWORD size;
        const char* buffer;  // what the buffer holds after the call, with its sentinel bytes
    } cases[] = {
        {"Text", 3, ERROR_MORE_DATA, 5, "#######"},
        {"Text", 5, ERROR_SUCCESS, 5, "Hello##"},   // no room for a zero
        {"Text", 6, ERROR_SUCCESS, 5, "Hello\0#"},  // room: terminated
        {"Zero", 3, ERROR_SUCCESS, 3, "Hi\0####"},
        {"Zero", 2, ERROR_MORE_DATA, 3, "#######"},
    };
    for (const Case& c : cases) {
        // Seven sentinel bytes show any write beyond what was asked for.
        char buffer[8] = "#######";
        size = c.room;
        EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), c.rc)
            << c.name << " " << c.room;
        EXPECT_EQ(size, c.size) << c.name << " " << c.room;
        // Both sides are built with a length of 7, because comparing them as plain strings would
        // stop at the first zero and miss the sentinels after it.
        EXPECT_EQ(std::string(buffer, 7), std::string(c.buffer, 7)) << c.name << " " << c.room;
    }

    BYTE data[4];
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A buffer without a size gives the call no way to know how much fits, so it is refused even
    // though the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteValueA(key, "Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key, "TEXT"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "Text").first, ERROR_FILE_NOT_FOUND);
    // No data pointer but a length of 4: the call has to report the error instead of reading from
    // null.
    EXPECT_EQ(RegSetValueExA(key, "Bad", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    RegCloseKey(key);
}

TEST_F(Registry, HandlesAreCheckedOnEveryCall) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Handles");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    int local = 0;
    // A closed key, null, the address of an ordinary variable, and a number of the form the
    // predefined roots have, sign-extended to pointer width. None may be taken for a key, and none
    // may be followed as a pointer to find that out.
    HKEY foreign[] = {key, nullptr, reinterpret_cast<HKEY>(&local), reinterpret_cast<HKEY>(ULONG_PTR(LONG(0x80000005)))};
    for (HKEY bad : foreign) {
        DWORD size = 0;
        HKEY sub = nullptr;
        char name[16];
        DWORD nameSize = sizeof name;
        EXPECT_EQ(RegQueryValueExA(bad, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
        EXPECT_EQ(SetDword(bad, "x", 1), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegOpenKeyExA(bad, "x", 0, KEY_READ, &sub), ERROR_INVALID_HANDLE);
        // The failed open must leave no handle behind.
        EXPECT_EQ(sub, nullptr);
        EXPECT_EQ(RegCreateKeyExA(bad, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteKeyA(bad, "x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegDeleteValueA(bad, "x"), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumKeyExA(bad, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegEnumValueA(bad, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegFlushKey(bad), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    }
    // A new key never gets a closed key's handle.
    HKEY next = Create(HKEY_CURRENT_USER, "Software\\Handles");
    // If handles were used again, a caller still holding the closed one would silently work on a
    // different key.
    EXPECT_NE(next, key);
    // A handle on a key that was deleted meanwhile.
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Handles"), ERROR_SUCCESS);
    // The handle itself is still open, so the error names the deleted key and not a bad handle,
    // and the handle still has to be closed.
    EXPECT_EQ(SetDword(next, "x", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(next), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // predefined roots close as no-ops

    // Rights of a handle.
    HKEY readOnly = nullptr;
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Rights"));
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_QUERY_VALUE, &readOnly), ERROR_SUCCESS);
    // The rights asked for at opening are kept with the handle: this one may query values but not
    // set them, although the key belongs to the user's own tree.
    EXPECT_EQ(SetDword(readOnly, "x", 1), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);
}

TEST_F(Registry, DeleteKeyRefusesKeysWithSubKeys) {
    // Creating the leaf also creates Tree, which then has a sub-key and cannot be deleted.
    // Deleting the leaf first, in another spelling, clears the way.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Tree\\Leaf"));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree\\None"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "software\\tree\\LEAF"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tree"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // A missing name is an error and does not mean the key behind the handle, here the root
    // itself.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &gone, nullptr),
              ERROR_BAD_PATHNAME);
    // The deletion reached the file.
    ForgetCache();
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, MachineTreeIsReadOnly) {
    // The text also holds a comment line and one line ending in a carriage return, both of which
    // the reader has to accept.
    WriteWholeFile(MachineFile(),
              "WINPORT REGISTRY 1\n"
              "; installed defaults\n"
              "[Software\\Tarsel\\Zefora web\\2006.6\\General]\r\n"
              "\"InterfaceLng\"=dword:000005ee\n"
              "\"Font\"=sz:\"MS Sans Serif\"\n"
              "END\n");
    // A machine file of a configuration folder: its keys are seen, the named file wins for values.
    WriteWholeFile(root_ / "xdg" / "winport" / "registry" / "machine.reg",
              "WINPORT REGISTRY 1\n"
              "[Software\\Tarsel\\Zefora web\\2006.6\\General]\n"
              "\"InterfaceLng\"=dword:00000001\n"
              "[Software\\Other]\n"
              "\"Here\"=hex:0102\n"
              "END\n");

    HKEY general = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tarsel\\Zefora web\\2006.6\\General", 0, KEY_READ,
                            &general),
              ERROR_SUCCESS);
    // The named file says 5ee, which is 5 * 256 + 14 * 16 + 14 = 1518; the other file says 1 for
    // the same value and loses.
    EXPECT_EQ(DwordOf(Query(general, "InterfaceLng").second), 1518u);
    EXPECT_EQ(Query(general, "font").second, "MS Sans Serif");
    HKEY other = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Other", 0, KEY_QUERY_VALUE, &other), ERROR_SUCCESS);
    EXPECT_EQ(Query(other, "Here").second, "\x01\x02");

    HKEY denied = nullptr;
    // Writing is refused through an open key, through the root, at opening with write rights, and
    // at creating or deleting a key. Creating a missing key fails even when only read access is
    // asked for, because it would have to add the key.
    EXPECT_EQ(SetDword(general, "InterfaceLng", 3), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(general, "Font"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, "x", 3), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Other", 0, KEY_ALL_ACCESS, &denied), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_READ, nullptr, &denied, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Other"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(denied, nullptr);
    // Opening an existing machine key through RegCreateKeyEx for reading works.
    HKEY opened = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Other", 0, nullptr, 0, KEY_READ, nullptr, &opened,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(opened);

    // Nothing of it is in the user's tree, and the machine files are unchanged.
    HKEY user = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &user), ERROR_FILE_NOT_FOUND);
    // No call here changed the user's tree, so reading alone must not have created a store file.
    EXPECT_FALSE(fs::exists(StoreFile()));
    RegCloseKey(other);
    RegCloseKey(general);
}

TEST_F(Registry, DamagedMachineFileIsIgnoredAndKept) {
    WriteWholeFile(MachineFile(), "WINPORT REGISTRY 1\n[Software\\X]\n\"v\"=dword:1\nEND\n");
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // One bad line drops the whole file, so not even the parent of the correctly written key is
    // there.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 3: bad dword value"), std::string::npos) << err;
    // First and last occurrence are the same place, so the second open did not report the damage
    // again.
    EXPECT_EQ(err.find("ignored"), err.rfind("ignored")) << "reported once: " << err;
    EXPECT_TRUE(fs::exists(MachineFile()));
}

TEST_F(Registry, DamagedStoreIsSetAsideAndAFreshOneStarted) {
    // A well-formed store from which two cases are made. Cutting its last 5 characters removes the
    // END line together with the line break before it, so only the missing END can show that the
    // file is incomplete.
    const std::string good = "WINPORT REGISTRY 1\n[Software\\A]\n\"v\"=dword:00000001\nEND\n";
    struct Case {
        const char* what;
        std::string content;
        const char* message;
    } cases[] = {
        {"binary garbage", std::string("\x7f" "ELF\0\x01\x02\xff\xfe", 9), "not a registry store"},
        {"truncated", good.substr(0, good.size() - 5), "truncated"},
        {"empty", "", "empty file"},
        {"bad escape", "WINPORT REGISTRY 1\n[Software\\A%zz]\nEND\n", "line 2: bad escape"},
        {"bad line", "WINPORT REGISTRY 1\n[Software\\A]\nv=1\nEND\n", "line 3: unrecognised line"},
        {"unterminated text", "WINPORT REGISTRY 1\n[A]\n\"v\"=sz:\"abc\nEND\n", "line 3"},
        {"after the end", good + "[More]\n", "text after the END line"},
        {"too deep", "WINPORT REGISTRY 1\n[" + Nested(513) + "]\nEND\n", "line 2: keys nested too deeply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the files of the previous case, so the count below finds just the one set
        // aside now.
        fs::remove_all(StoreFolder());
        WriteWholeFile(StoreFile(), c.content);
        ForgetCache();
        testing::internal::CaptureStderr();
        HKEY key = nullptr;
        // Several of these files name this key before the damage, yet nothing of them is used.
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;

        // The damaged file is kept beside the store, whole.
        int setAside = 0;
        for (const auto& entry : fs::directory_iterator(StoreFolder())) {
            if (entry.path().filename().string().rfind("user.reg.damaged-", 0) == 0) {
                ++setAside;
                EXPECT_EQ(ReadWholeFile(entry.path()), c.content);
            }
        }
        EXPECT_EQ(setAside, 1);
        // The damaged file was moved and not copied, and reading alone does not write a new store
        // in its place.
        EXPECT_FALSE(fs::exists(StoreFile()));

        // The fresh store works and is written whole.
        key = Create(HKEY_CURRENT_USER, "Software\\A");
        ASSERT_EQ(SetDword(key, "v", 7), ERROR_SUCCESS);
        RegCloseKey(key);
        // Makes the value come from the new file, which must therefore be complete and readable.
        ForgetCache();
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(DwordOf(Query(key, "v").second), 7u);
        RegCloseKey(key);
    }
}

TEST_F(Registry, DamageFoundByAWriteAndAStoreThatCannotBeRead) {
    // A damaged store met first by a change: set aside, and the change lands in a fresh store.
    WriteWholeFile(StoreFile(), "WINPORT REGISTRY 1\n[A]\n");
    ForgetCache();
    testing::internal::CaptureStderr();
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\B");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("truncated"), std::string::npos) << err;
    ASSERT_EQ(SetDword(key, "v", 1), ERROR_SUCCESS);
    RegCloseKey(key);
    ForgetCache();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\B", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);

    // A store that exists but cannot be read is never written over.
    fs::remove_all(StoreFolder());
    // A directory with the store's name exists but cannot be read as a file, whatever rights the
    // user running the test has.
    fs::create_directories(StoreFile());
    ForgetCache();
    testing::internal::CaptureStderr();
    HKEY none = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &none, nullptr),
              ERROR_ACCESS_DENIED);
    // A second attempt, straight on the root, is refused as well. Two failures with one message
    // show that the report is not repeated.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "v", 1), ERROR_ACCESS_DENIED);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot be read"), err.rfind("cannot be read")) << "reported once: " << err;
    // What stood in the store's place was neither replaced nor set aside.
    EXPECT_TRUE(fs::is_directory(StoreFile()));
}
