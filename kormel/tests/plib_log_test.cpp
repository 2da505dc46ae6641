// The log file over whole runs: each case runs this test program again as a child process that
// reports and ends, then reads the log it left in its temporary folder. The child scenarios of
// the other test files live here too.
#include "PLib/PDebug.h"
#include "PLib/MemoryTrack.h"
#include "PLib/gwfile.h"
#include "PLib/gwstate.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>
#include <unistd.h>

using plibtest::Lines;
using zeftest::ReadWholeFile;
using plibtest::RunChild;
using zeftest::TempDir;
using zeftest::WriteWholeFile;

namespace {

const unsigned kDefaults[] = {LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING,
                              LOGMODE_DEFAULT_MESSAGE};

void* heldAtUnload;  // a tracked block still held when the library is unloaded

// The child side: runs before the tests of the child process would, and ends the process.
int RunScenario(const std::string& scenario) {
    const PDebugSettings& s = *PDebug::Settings;
    if (s.FatalMode != kDefaults[0] || s.ErrorMode != kDefaults[1] || s.WarningMode != kDefaults[2] ||
        s.MessageMode != kDefaults[3])
        return 3;  // the default modes must be in force from the library's load on
    gwinit(plibtest::NoModule());
    if (scenario == "report") {
        PDebug::SetLogMode(LOGMODE_FILE | LOGMODE_FILELINE, LOGMODE_FILE | LOGMODE_FILELINE, LOGMODE_SILENT,
                           LOGMODE_SILENT);
        PDebug::SetFileLine("child.cpp", 7);
        PDebug::Error("first %d");
        PDebug::SetFileLine("child.cpp", 8);
        PDebug::Error("second");
        return 0;
    }
    if (scenario == "unfreed") {
        PDebug::SetLogMode(LOGMODE_FILE, LOGMODE_FILE, LOGMODE_FILE, LOGMODE_FILE);
        PDebug::Message("running");
        heldAtUnload = MT_Alloc(12, "leak.cpp", 3);
        return 0;
    }
    if (scenario == "trace") {
        if (chdir(std::getenv("TMPDIR")) != 0) return 5;
        gwdebug((char*)"value %d", 1);
        gwdebug((char*)"%s", std::string(300, 'x').c_str());  // cut to 127 characters
        return 0;
    }
    if (scenario == "fatal") {
        // The default fatal-error mode: message box (answered by the layer), log, end of process.
        PDEBUG_FATAL("PTest: cannot go on", -1);
        return 4;  // not reached
    }
    return 2;
}

struct ChildScenario {
    ChildScenario() {
        if (const char* scenario = std::getenv(plibtest::kChildScenario)) exit(RunScenario(scenario));
    }
} childScenario;

const std::regex kStartLine(R"(Start log \d\d/\d\d/\d\d \d\d:\d\d:\d\d)");
const std::regex kStopLine(R"(Stop log \d\d/\d\d/\d\d \d\d:\d\d:\d\d)");

}  // namespace

TEST(PLibLog, RunWritesStartLineReportsAndStopLine) {
    TempDir dir;
    ASSERT_EQ(RunChild("report", dir.path()), 0);
    std::vector<std::string> lines = Lines(ReadWholeFile(dir.file("pdbg_log.txt")));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines.front(), kStartLine)) << lines.front();
    EXPECT_EQ(lines[1], "Error  -  \"first %d\"  -  child.cpp#7");
    EXPECT_EQ(lines[2], "Error  -  \"second\"  -  child.cpp#8");
    EXPECT_TRUE(std::regex_match(lines.back(), kStopLine)) << lines.back();
}

TEST(PLibLog, LongerThan16384BytesStartsAnewExactly16384IsAppendedTo) {
    struct Case {
        size_t length;
        bool kept;
    } cases[] = {{16385, false}, {16384, true}, {100, true}};
    for (const Case& c : cases) {
        TempDir dir;
        std::string before(c.length - 1, 'x');
        before += '\n';
        WriteWholeFile(dir.file("pdbg_log.txt"), before);
        ASSERT_EQ(RunChild("report", dir.path()), 0);
        std::string after = ReadWholeFile(dir.file("pdbg_log.txt"));
        if (c.kept) {
            ASSERT_EQ(after.compare(0, before.size(), before), 0) << c.length;
            after.erase(0, before.size());
        }
        std::vector<std::string> lines = Lines(after);
        ASSERT_EQ(lines.size(), 4u) << c.length;
        EXPECT_TRUE(std::regex_match(lines.front(), kStartLine)) << c.length;
        EXPECT_TRUE(std::regex_match(lines.back(), kStopLine)) << c.length;
    }
}

TEST(PLibLog, TemporaryFolderLogIsNotOpenedThroughALink) {
    TempDir dir;
    WriteWholeFile(dir.file("victim.txt"), "keep");
    ASSERT_EQ(symlink(dir.file("victim.txt").c_str(), dir.file("pdbg_log.txt").c_str()), 0);
    ASSERT_EQ(RunChild("report", dir.path()), 0);
    EXPECT_EQ(ReadWholeFile(dir.file("victim.txt")), "keep");
}

TEST(PLibLog, FatalErrorUnderDefaultModesEndsTheProcessAfterLogging) {
    TempDir dir;
    EXPECT_EQ(RunChild("fatal", dir.path()), 255);  // exit(-1)
    std::vector<std::string> lines = Lines(ReadWholeFile(dir.file("pdbg_log.txt")));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines.front(), kStartLine));
    EXPECT_NE(lines[1].find("Fatal Error  -  \"PTest: cannot go on\"  -  "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("plib_log_test.cpp#"), std::string::npos) << lines[1];
    EXPECT_TRUE(std::regex_match(lines.back(), kStopLine));
}

TEST(PLibLog, UnloadReportsUnfreedBlocksBeforeTheStopLine) {
    TempDir dir;
    ASSERT_EQ(RunChild("unfreed", dir.path()), 0);
    std::vector<std::string> lines = Lines(ReadWholeFile(dir.file("pdbg_log.txt")));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "\"running\"");
    size_t n = lines.size();
    EXPECT_EQ(lines[n - 3].find("\"PMemoryTrack: Memory block unfreed. leak.cpp#3\tSize      12\taddress "), 0u)
        << lines[n - 3];
    EXPECT_EQ(lines[n - 2].find("\"PMemoryTrack: Total Unfreed: "), 0u) << lines[n - 2];
    EXPECT_TRUE(std::regex_match(lines.back(), kStopLine));
}
