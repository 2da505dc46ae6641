// ShellExecute and WinHelp through the spawn seam: what would start is caught; nothing starts
// for a file or help page that does not exist, and no name reaches the opener as an option.
#include <shellapi.h>
#include <windows.h>
#include <winport.h>
#include <winport_shell.h>
#include <zeftest/files.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each program start that ShellExecuteA and WinHelpA ask for and compares it with the
// command expected. The fixture installs Catch as the spawn hook with itself as context, so a
// caught start ends up in the running test's list, and puts the previous hook back at the end. The
// tests write files into a temporary directory, pass them to the calls as Windows paths made by
// SystemPath, and expect the opener to get the host path from dir.file.
class Spawns : public ::testing::Test {
protected:
    void SetUp() override { previous = winport::SetSpawnHook(Catch, this); }
    void TearDown() override { winport::SetSpawnHook(previous, nullptr); }
    static bool Catch(const std::vector<std::string>& argv, void* context) {
        static_cast<Spawns*>(context)->started.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> started;
    winport::SpawnHook previous = nullptr;
    zeftest::TempDir dir;
};

// ShellExecuteA returns a number dressed as a handle: above 32 is success, anything else an SE_ERR
// code.
INT_PTR Code(HINSTANCE h) { return reinterpret_cast<INT_PTR>(h); }

TEST_F(Spawns, ShellExecuteOpensWhatExistsAndAnswersTheErrorsOfWhatDoesNot) {
    zeftest::WriteWholeFile(dir.file("Print 1.pdf"), "%PDF");
    zeftest::WriteWholeFile(dir.file("-rf"), "x");
    std::string folder = winport::SystemPath(dir.path());
    struct Case {
        const char* verb;
        std::string file;
        std::string directory;
        INT_PTR code;            // 42 for success
        std::string argument;    // what the opener gets
    } cases[] = {
        {"open", folder + "\\Print 1.pdf", "", 42, dir.file("Print 1.pdf")},
        {nullptr, "Print 1.pdf", folder, 42, dir.file("Print 1.pdf")},
        {"open", "-rf", folder, 42, dir.file("-rf")},  // absolute: never taken for an option
        {"open", "https://example.org/a?b=1;c", "", 42, "https://example.org/a?b=1;c"},
        {"open", folder + "\\missing.pdf", "", SE_ERR_FNF, ""},
        {"open", folder + "\\nowhere\\x.pdf", "", SE_ERR_PNF, ""},
        {"print", folder + "\\Print 1.pdf", "", SE_ERR_NOASSOC, ""},
        {"open", "", "", SE_ERR_FNF, ""},
        {"open", "C:\\x.pdf", folder, SE_ERR_PNF, ""},
    };
    for (const Case& c : cases) {
        started.clear();
        INT_PTR code = Code(ShellExecuteA(nullptr, c.verb, c.file.c_str(), "--no-such-option", c.directory.c_str(),
                                          SW_SHOWNORMAL));
        // 42 stands for any success value, so only the range above 32 is checked; error codes must
        // match exactly and leave nothing started.
        if (c.code == 42) {
            EXPECT_GT(code, 32) << c.file;
            // Stops the test here, because the next line reads started[0].
            ASSERT_EQ(started.size(), 1u) << c.file;
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.argument}));
        } else {
            EXPECT_EQ(code, c.code) << c.file;
            EXPECT_TRUE(started.empty()) << c.file;
        }
    }
}

TEST_F(Spawns, WinHelpOpensThePageOfTheContextFromTheHelpFolder) {
    zeftest::WriteWholeFile(dir.file("Zefora/13.html"), "<html>13</html>");
    zeftest::WriteWholeFile(dir.file("Zefora/index.html"), "<html>contents</html>");
    // No Zefora.hlp is written: its name without the extension gives the folder of pages, and
    // context 13 gives 13.html in it.
    std::string help = winport::SystemPath(dir.path()) + "\\Zefora.hlp";
    EXPECT_TRUE(WinHelpA(nullptr, help.c_str(), HELP_CONTEXT, 13));
    EXPECT_TRUE(WinHelpA(nullptr, help.c_str(), HELP_FINDER, 0));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", dir.file("Zefora/13.html")}));
    EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", dir.file("Zefora/index.html")}));
    started.clear();
    EXPECT_FALSE(WinHelpA(nullptr, help.c_str(), HELP_CONTEXT, 99));  // no such page
    // Quitting help succeeds although it starts nothing, so the list stays empty.
    EXPECT_TRUE(WinHelpA(nullptr, help.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(WinHelpA(nullptr, nullptr, HELP_CONTEXT, 13));
    EXPECT_TRUE(started.empty());
}

}  // namespace
