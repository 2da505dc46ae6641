// The built program started as a user or the CAD product starts it, headless: the command line
// it builds reaches the desktop whole. A plug-in start without the CAD product's first exchange
// file ends at once with 0 and leaves the error document under the base path, which shows where
// the path arrived; a line longer than the desktop takes is refused, not cut.
#include "program.h"

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <string>
#include <vector>

namespace {

// The settings of every run: no screen; the sanitizers' leak check off, since blocks the
// libraries still hold when the process ends are given back with it.
const std::vector<std::string> kHeadless = {"ZEF_HEADLESS=1", "DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"};

TEST(Program, PlugInBasePathArrivesWhole) {
    zeftest::TempDir dir("orvask");
    // Folders of the base path, made in the temporary folder; with blanks the path is one
    // argument, which the line holds in quotes.
    for (const std::string folder : {"exchange", "CAD exchange files", "two  blanks "}) {
        const std::string base = dir.file(folder) + "/";
        zeftest::WriteWholeFile(base + "marker", "");
        orvasktest::Program run(orvasktest::ProgramPath(), {"/KandoriPlugIn", base}, kHeadless);
        ASSERT_TRUE(run.started());
        EXPECT_EQ(run.Wait(60), 0) << folder << "\n" << run.errors();
        // The business logic answered the CAD product where the path named, and showed nothing.
        EXPECT_FALSE(zeftest::ReadWholeFile(base + "init_out").empty()) << folder;
        EXPECT_EQ(run.errors().find("MessageBox"), std::string::npos) << run.errors();
    }
}

TEST(Program, LineOfTheDesktopsLengthIsTakenALongerOneRefused) {
    zeftest::TempDir dir("orvask");
    const std::string prefix = "/KandoriPlugIn ";
    for (size_t length : {size_t(255), size_t(256), size_t(300)}) {
        // A base path that makes the command line `length` characters long.
        std::string base = dir.path() + "/";
        const size_t folder = length - prefix.size() - base.size() - 1;
        ASSERT_LT(folder, 250u);
        base += std::string(folder, 'f') + "/";
        ASSERT_EQ(prefix.size() + base.size(), length);
        zeftest::WriteWholeFile(base + "marker", "");
        orvasktest::Program run(orvasktest::ProgramPath(), {"/KandoriPlugIn", base}, kHeadless);
        const int status = run.Wait(60);
        if (length <= 255) {
            EXPECT_EQ(status, 0) << run.errors();
            EXPECT_FALSE(zeftest::ReadWholeFile(base + "init_out").empty());
        } else {
            // Refused with a message and a code that is not success; nothing exchanged, not even
            // under a path cut to 255 characters.
            EXPECT_GT(status, 0) << length;
            EXPECT_NE(run.errors().find("MessageBox"), std::string::npos) << run.errors();
            EXPECT_TRUE(zeftest::ReadWholeFile(base + "init_out").empty());
            EXPECT_TRUE(zeftest::ReadWholeFile(base.substr(0, 255 - prefix.size()) + "init_out").empty());
        }
    }
}

}  // namespace
