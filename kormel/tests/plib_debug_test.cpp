// Diagnostics: the report line, the modes, the message box, reports from several threads, and
// the texts of window messages and error numbers.
#include "PLib/PDebug.h"
#include "PLib/gwstate.h"
#include "plib_test_support.h"

#include <gtest/gtest.h>
#include <winport.h>
#include <zeftest/boxes.h>

#include <set>
#include <thread>

using plibtest::Console;
using plibtest::Lines;
using plibtest::ReportModes;

namespace {

// Reports return the mode word in force, so this word also serves as an expected return value.
const unsigned kConsoleLine = LOGMODE_CONSOLE | LOGMODE_FILELINE;

// The kormel test program's own log goes to its temporary folder.
struct LogToTemporaryFolder {
    // The object stands at namespace scope, so its constructor runs before main starts the first
    // test.
    LogToTemporaryFolder() { gwinit(plibtest::NoModule()); }
} logToTemporaryFolder;

}  // namespace

// The position is set once and stays in force for all six reports that follow.
TEST(PLibDebug, ReportLineHasCaptionQuotedTextAndSourcePosition) {
    ReportModes modes(kConsoleLine);
    Console console;
    PDebug::SetFileLine("site.cpp", 12);
    EXPECT_EQ(PDebug::Error("PTech: Illegal techdb handle (3)"), (int)kConsoleLine);
    PDebug::Warning("w");
    PDebug::FatalError("f");
    PDebug::Message("m");
    PDebug::Message("");
    PDebug::Message("100%d %s");  // a report text is written as it stands
    // Message has no caption, so its line starts with the quoted text. An empty text loses its
    // quotes as well, which leaves just the separator and the position.
    EXPECT_EQ(console.Take(),
              "Error  -  \"PTech: Illegal techdb handle (3)\"  -  site.cpp#12\n"
              "Warning  -  \"w\"  -  site.cpp#12\n"
              "Fatal Error  -  \"f\"  -  site.cpp#12\n"
              "\"m\"  -  site.cpp#12\n"
              "  -  site.cpp#12\n"
              "\"100%d %s\"  -  site.cpp#12\n");
}

// The second newline expected here is the whole line of the empty message: no caption, no text and
// no position.
TEST(PLibDebug, WithoutFileLineTheLineEndsAfterTheText) {
    ReportModes modes(LOGMODE_CONSOLE);
    Console console;
    PDebug::Error("x");
    PDebug::Message("");
    EXPECT_EQ(console.Take(), "Error  -  \"x\"\n\n");
}

TEST(PLibDebug, SilentWritesNothingAndReturnsTheWholeWord) {
    // Output bits are set beside LOGMODE_SILENT to show that silence wins over them. The reports
    // still return the word unmasked.
    const unsigned word = LOGMODE_SILENT | LOGMODE_CONSOLE | LOGMODE_FILE | LOGMODE_MSGBOX | LOGMODE_FILELINE;
    ReportModes modes(word);
    zeftest::BoxCatcher boxes(IDOK);
    Console console;
    EXPECT_EQ(PDebug::Error("hidden"), (int)word);
    EXPECT_EQ(PDebug::Message("hidden"), (int)word);
    EXPECT_EQ(console.Take(), "");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(PLibDebug, SetLogModeMasksAndIgnoresWordsWithoutValidBits) {
    ReportModes modes(LOGMODE_DEFAULT_FATAL, LOGMODE_DEFAULT_ERROR, LOGMODE_DEFAULT_WARNING, LOGMODE_DEFAULT_MESSAGE);
    // A zero has no valid bit, so each of the four modes keeps the value it had.
    PDebug::SetLogMode(0, 0, 0, 0);
    EXPECT_EQ(PDebug::Settings->FatalMode, 4998u);
    EXPECT_EQ(PDebug::Settings->ErrorMode, 4482u);
    EXPECT_EQ(PDebug::Settings->WarningMode, 4482u);
    EXPECT_EQ(PDebug::Settings->MessageMode, 4481u);
    // The mask is 0x17C7, which is what the all-ones word leaves. 0x2838 & 0x17C7 is 0, so the
    // error mode stays 4482, while 4225 (0x1081) lies wholly inside the mask and is taken
    // unchanged.
    PDebug::SetLogMode(0xFFFFFFFFu, 0x2838u, 4225, LOGMODE_SILENT);  // 0x2838 has no bit of the mask
    EXPECT_EQ(PDebug::Settings->FatalMode, 0x17C7u);
    EXPECT_EQ(PDebug::Settings->ErrorMode, 4482u);
    EXPECT_EQ(PDebug::Settings->WarningMode, 4225u);
    EXPECT_EQ(PDebug::Settings->MessageMode, (unsigned)LOGMODE_SILENT);
    // The two modes checked next had been changed to 0x17C7 and 4225, so they show that the
    // defaults really come back.
    PDebug::Settings->SetDeaultLogMode();
    EXPECT_EQ(PDebug::Settings->FatalMode, 4998u);
    EXPECT_EQ(PDebug::Settings->WarningMode, 4482u);
}

TEST(PLibDebug, MessageBoxShowsDetailsFileAndLine) {
    ReportModes modes(LOGMODE_MSGBOX | LOGMODE_FILELINE);
    zeftest::BoxCatcher boxes(IDOK);
    PDebug::SetFileLine("box.cpp", 99);
    PDebug::Error("bad value");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].owner, nullptr);
    EXPECT_EQ(boxes.boxes[0].text, "Details\t:  bad value\nFile\t:  box.cpp\nLine\t:  99");
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    // The mask leaves just the set of buttons; icon and modality flags may differ without failing
    // the test.
    EXPECT_EQ(boxes.boxes[0].type & MB_TYPEMASK, (UINT)MB_OK);
    PDebug::Message("note");
    // The catcher keeps adding boxes, so the message's box is the second one. Its caption is
    // empty, as a message has none on the console either.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].owner, nullptr);
    EXPECT_EQ(boxes.boxes[1].caption, "");
}

TEST(PLibDebug, OverlongTextsAreCutInsideTheBuffers) {
    ReportModes modes(kConsoleLine);
    std::string longText(5000, 'a');
    char* formatted = PDebug::FormatOutputString("%s", longText.c_str());
    // The two limits differ by one: formatted text stops at 2047 characters, the stored file name
    // at 2048.
    EXPECT_EQ(strlen(formatted), 2047u);
    std::string longFile(3000, 'f');
    PDebug::SetFileLine(longFile.c_str(), 1);
    EXPECT_EQ(strlen(PDebug::GetLastErrorFile()), 2048u);
    Console console;
    PDebug::Error(longText.c_str());
    std::string line = console.Take();
    // The newline counts towards the 2047 characters and must survive the cut, otherwise the next
    // report would continue on the same line.
    EXPECT_EQ(line.size(), 2047u);
    EXPECT_EQ(line.back(), '\n');
}

TEST(PLibDebug, ReportsFromSeveralThreadsKeepTheirOwnTextAndPosition) {
    ReportModes modes(kConsoleLine);
    Console console;
    const int kThreads = 8, kReports = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes t while the threads are
        // already running.
        threads.emplace_back([t] {
            std::string file = "thread" + std::to_string(t) + ".cpp";
            for (int i = 0; i < kReports; ++i) {
                // Position and formatted text are set in separate calls before the report. If
                // threads shared either of them, another thread could replace it in between, and a
                // line would carry one thread's text with another's position.
                PDebug::SetFileLine(file.c_str(), i);
                PDebug::Message(PDebug::FormatOutputString("T%d report %d", t, i));
            }
        });
    }
    // All threads must have ended before the console is read, or late lines would be missing from
    // the count.
    for (std::thread& thread : threads) thread.join();
    std::vector<std::string> lines = Lines(console.Take());
    ASSERT_EQ(lines.size(), size_t(kThreads * kReports));
    std::set<std::string> distinct;
    for (const std::string& line : lines) {
        int t = -1, i = -1, ft = -2, fi = -2;
        // Four converted fields mean that text and position arrived in one piece; a line torn by
        // another thread's output would not match the pattern.
        ASSERT_EQ(sscanf(line.c_str(), "\"T%d report %d\"  -  thread%d.cpp#%d", &t, &i, &ft, &fi), 4) << line;
        EXPECT_EQ(t, ft) << line;
        EXPECT_EQ(i, fi) << line;
        distinct.insert(line);
    }
    // The count of 1600 lines alone would not notice one report written twice in place of a lost
    // one.
    EXPECT_EQ(distinct.size(), lines.size());
}

TEST(PLibDebug, WindowsMessageNamesAndParameters) {
    struct Case {
        unsigned message;
        // The general form prints w with at least four hex digits and l with eight. Where Windows
        // gives one number several names, one fixed name is expected: 0x0100 is also WM_KEYDOWN
        // but appears as WM_KEYFIRST.
        WPARAM w;
        // Several messages split l into words: 0x0201FFFE gives the signed low word -2 and the
        // high word 513. In 0xE11E0003 the low word is the repeat count 3, the next byte is scan
        // code 1E, and the top byte 0xE1 sets bits 24, 29, 30 and 31. Bits 24 and 29 are printed
        // as their masked values, 16777216 and 536870912, not as 1.
        LPARAM l;
        const char* text;
    } cases[] = {
        {0x0100, 0x41, 0x1E0001, "WM_KEYFIRST(W=0041, L=001E0001)"},
        {0x0401, 0x41, 0x1E0001, "0x0401(W=0041, L=001E0001)"},
        {0x0200, 0, 0, "WM_MOUSEFIRST(W=0000, L=00000000)"},
        {0x010F, 0, 0, "WM_IME_COMPOSITION(W=0000, L=00000000)"},
        {0x020A, 0, 0, "WM_MOUSEWHEEL(W=0000, L=00000000)"},
        {0x0209, 0, 0, "WM_MBUTTONDBLCLK(W=0000, L=00000000)"},
        {0x0019, 0, 0, "WM_CTLCOLOR(W=0000, L=00000000)"},
        {0x0109, 0, 0, "WM_WNT_CONVERTREQUESTEX(W=0000, L=00000000)"},
        {0x0290, 0, 0, "WM_IMEKEYDOWN(W=0000, L=00000000)"},
        {0x0358, 0, 0, "WM_HANDHELDFIRST(W=0000, L=00000000)"},
        {0x037F, 0, 0, "WM_AFXLAST(W=0000, L=00000000)"},
        {0x038F, 0, 0, "WM_PENWINLAST(W=0000, L=00000000)"},
        {0x8000, 0, 0, "WM_APP(W=0000, L=00000000)"},
        {0x0400, 0, 0, "WM_USER(W=0000, L=00000000)"},
        {0x0002, 5, 6, "WM_DESTROY()"},
        {0x0010, 5, 6, "WM_CLOSE()"},
        {0x0082, 5, 6, "WM_NCDESTROY()"},
        {0x0006, 2, 0x00010022, "WM_ACTIVATE(WA_CLICKACTIVE, fMinimized=1, hwnd=34)"},
        {0x0006, 7, 0, "WM_ACTIVATE(??, fMinimized=0, hwnd=0)"},
        {0x0007, 12, 0, "WM_SETFOCUS(hwnd=12)"},
        {0x0008, 0, 13, "WM_KILLFOCUS(hwndGetsFocus=13)"},
        {0x0020, 9, (LPARAM)0x0201FFFE, "WM_SETCURSOR(hwndCursor=9, areacode=-2, #msgs=513)"},
        {0x0084, 0, 0x00C80064, "WM_NCHITTEST(xPos=100, yPos=200)"},
        {0x0102, 65, (LPARAM)0xE11E0003u,
         "WM_CHAR(nVkey=65, repeat=3, scan=1E, ext=16777216, alt=536870912, prevstate=Down, trans=Released)"},
        {0x0102, 97, 0x001E0001, "WM_CHAR(nVkey=97, repeat=1, scan=1E, ext=0, alt=0, prevstate=Up, trans=Pressed)"},
        {0x0111, 1001, 0x00020005, "WM_COMMAND(idItem=1001, hwndCtl=5, wNotify=2)"},
    };
    for (const Case& c : cases) EXPECT_STREQ(PDebug::GetWindowsMessStr(c.message, c.w, c.l), c.text);
}

TEST(PLibDebug, WindowsErrorTextEndsWithTheNumber) {
    std::string known = PDebug::GetWindowsLastErrorString(ERROR_FILE_NOT_FOUND);
    // The wording belongs to the system, so the test requires some text before the number and
    // compares just the ending.
    ASSERT_GT(known.size(), 3u);
    EXPECT_EQ(known.substr(known.size() - 3), "(2)");
    // System message texts usually end with a line break, which would split a report line.
    EXPECT_EQ(known.find_first_of("\r\n"), std::string::npos);
    // 0x7A11 is 31249; with no system text for it, the number stands alone.
    EXPECT_STREQ(PDebug::GetWindowsLastErrorString(0x7A11), "(31249)");
    SetLastError(ERROR_ACCESS_DENIED);
    // Without an argument the number comes from the thread's last error, so no other call may come
    // between SetLastError and this one.
    std::string last = PDebug::GetWindowsLastErrorString();
    EXPECT_EQ(last.substr(last.size() - 3), "(5)");
}
