// Profile (INI) files: reading values with the Windows rules (defaults, quotes, case, truncation),
// listing sections and keys, writing and deleting with CR LF line ends, and "win.ini" and bare
// file names in the user's configuration folder; processes writing into one file at once.
#include "files_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

using platform_test::ReadWholeFile;
using platform_test::WriteWholeFile;

namespace {

// Each test gets its own configuration folder and a folder for files named by path.
class Profile : public platform_test::ConfigFolderTest {
protected:
    Profile() : ConfigFolderTest("initest-") {}
    void SetUp() override {
        ConfigFolderTest::SetUp();
        if (HasFatalFailure()) return;
        file_ = (root_ / "files" / "SORVEL.INI").string();
        WriteWholeFile(file_,
                  "; engine settings\r\n"
                  "[SORVEL]\r\n"
                  "DebugWnd = 1 \r\n"
                  "Name=\"  quoted  \"\r\n"
                  "Single='x'\r\n"
                  "Half=\"open\r\n"
                  "Number=102abc\r\n"
                  "Hex=0x1F\r\n"
                  "Negative=-5\r\n"
                  "Empty=\r\n"
                  "\r\n"
                  "[ Other ]\n"
                  "a=1\n"
                  "B=2\n");
    }
    // The file's name in the system's form, with backslashes.
    std::string SystemName() const {
        std::string s = file_;
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }

    std::string file_;
};

std::string Get(const char* section, const char* key, const char* def, const std::string& file, DWORD size = 256,
                DWORD* result = nullptr) {
    std::string buffer(size + 1, '#');
    DWORD n = GetPrivateProfileStringA(section, key, def, &buffer[0], size, file.c_str());
    if (result) *result = n;
    return buffer.substr(0, size);
}

}  // namespace

TEST_F(Profile, ReadsValuesByTheWindowsRules) {
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"SORVEL", "DebugWnd", "", "1"},           // blanks around the value removed
        {"sorvel", "debugwnd", "", "1"},           // sections and keys without regard to case
        {"SORVEL", "Name", "", "  quoted  "},      // matching quotes removed, inner blanks kept
        {"SORVEL", "Single", "", "x"},
        {"SORVEL", "Half", "", "\"open"},          // a lone quote stays
        {"SORVEL", "Empty", "d", ""},
        {"SORVEL", "Missing", "def  ", "def"},     // trailing blanks of the default removed
        {"SORVEL", "Missing", nullptr, ""},
        {"Other", "A", "", "1"},                   // blanks inside the brackets ignored
        {"Nowhere", "a", "none", "none"},
    };
    for (const Case& c : cases) {
        DWORD n = 0;
        std::string got = Get(c.section, c.key, c.def, file_, 64, &n);
        EXPECT_EQ(std::string(got.c_str()), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(n, strlen(c.expected)) << c.section << "/" << c.key;
    }
    // Both separators name the same file.
    EXPECT_EQ(std::string(Get("Other", "b", "", SystemName()).c_str()), "2");

    // Too small a buffer: cut to size - 1 characters.
    DWORD n = 0;
    std::string got = Get("SORVEL", "Name", "", file_, 5, &n);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(got, std::string("  qu\0", 5));

    struct IntCase {
        const char* key;
        INT def;
        UINT expected;
    } ints[] = {{"DebugWnd", 7, 1}, {"Number", 7, 102}, {"Hex", 7, 31}, {"Negative", 7, 0},
                {"Empty", 7, 7},    {"Missing", 7, 7},  {"Name", 7, 0}};
    for (const IntCase& c : ints)
        EXPECT_EQ(GetPrivateProfileIntA("Sorvel", c.key, c.def, file_.c_str()), c.expected) << c.key;
}

TEST_F(Profile, ListsSectionsAndKeys) {
    DWORD n = 0;
    std::string all = Get(nullptr, nullptr, "", file_, 64, &n);
    EXPECT_EQ(n, 13u);
    EXPECT_EQ(all.substr(0, 14), std::string("SORVEL\0Other\0\0", 14));

    std::string keys = Get("OTHER", nullptr, "", file_, 64, &n);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(keys.substr(0, 5), std::string("a\0B\0\0", 5));

    // Truncated lists still end in two zeros and give size - 2.
    std::string cut = Get(nullptr, nullptr, "", file_, 10, &n);
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(cut, std::string("SORVEL\0O\0\0", 10));

    std::string none = Get("Nowhere", nullptr, "", file_, 8, &n);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(none.substr(0, 2), std::string("\0\0", 2));
}

TEST_F(Profile, WritesKeepTheFileAndUseCrLf) {
    const char* f = file_.c_str();
    EXPECT_TRUE(WritePrivateProfileStringA("sorvel", "DEBUGWND", "0", f));    // replaced, first spelling kept
    EXPECT_TRUE(WritePrivateProfileStringA("SORVEL", "Added", "new value", f));  // after the last entry
    EXPECT_TRUE(WritePrivateProfileStringA("Other", "a", nullptr, f));          // key deleted
    EXPECT_TRUE(WritePrivateProfileStringA("Fresh", "k", "v", f));              // new section at the end
    EXPECT_TRUE(WritePrivateProfileStringA("Other", "Missing", nullptr, f));
    EXPECT_FALSE(WritePrivateProfileStringA("Other", "k", "two\r\nlines", f));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_EQ(ReadWholeFile(file_),
              "; engine settings\r\n"
              "[SORVEL]\r\n"
              "DebugWnd=0\r\n"
              "Name=\"  quoted  \"\r\n"
              "Single='x'\r\n"
              "Half=\"open\r\n"
              "Number=102abc\r\n"
              "Hex=0x1F\r\n"
              "Negative=-5\r\n"
              "Empty=\r\n"
              "Added=new value\r\n"
              "\r\n"
              "[ Other ]\r\n"
              "B=2\r\n"
              "\r\n"
              "[Fresh]\r\n"
              "k=v\r\n");

    EXPECT_TRUE(WritePrivateProfileStringA("SORVEL", nullptr, nullptr, f));  // section deleted
    EXPECT_EQ(std::string(Get(nullptr, nullptr, "", file_).c_str()), "Other");
    EXPECT_EQ(std::string(Get("Fresh", "K", "", file_).c_str()), "v");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(file_).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(Profile, BareNamesAndWinIniLiveInTheConfigurationFolder) {
    char buffer[80];
    EXPECT_EQ(GetProfileStringA("Intl", "sShortDate", "d/m/y", buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "d/m/y");
    EXPECT_TRUE(WriteProfileStringA("Intl", "sShortDate", "dd.MM.yyyy"));
    EXPECT_TRUE(WriteProfileStringA("Intl", "iCountry", "49"));
    EXPECT_EQ(GetProfileStringA("intl", "SSHORTDATE", "", buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "dd.MM.yyyy");
    EXPECT_EQ(GetProfileIntA("Intl", "iCountry", 1), 49u);
    EXPECT_EQ(ReadWholeFile(root_ / "config" / "winport" / "win.ini"), "[Intl]\r\nsShortDate=dd.MM.yyyy\r\niCountry=49\r\n");

    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", "VORDA.INI"));
    EXPECT_TRUE(fs::exists(root_ / "config" / "winport" / "VORDA.INI"));
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "VORDA.INI"), 1u);
    EXPECT_STREQ(buffer, "v");
}

TEST_F(Profile, ProcessesWritingIntoOneFileAtOnceLoseNothing) {
    const int kProcesses = 8, kKeys = 25;
    auto section = [](int p, int k) { return k % 2 ? std::string("Shared") : "P" + std::to_string(p); };
    auto key = [](int p, int k) { return "k" + std::to_string(p) + "_" + std::to_string(k); };
    std::vector<pid_t> pids;
    for (int p = 0; p < kProcesses; ++p) {
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // Each process writes keys of its own, half into a section of its own, half into one
            // section they all share.
            for (int k = 0; k < kKeys; ++k)
                if (!WritePrivateProfileStringA(section(p, k).c_str(), key(p, k).c_str(), std::to_string(k).c_str(),
                                                file_.c_str()))
                    _exit(1);
            _exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int lost = 0;
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kKeys; ++k)
            if (GetPrivateProfileIntA(section(p, k).c_str(), key(p, k).c_str(), -1, file_.c_str()) !=
                static_cast<UINT>(k))
                ++lost;
    EXPECT_EQ(lost, 0);
    // What was there before stays too.
    EXPECT_EQ(GetPrivateProfileIntA("SORVEL", "DebugWnd", 0, file_.c_str()), 1u);
}
