// The command line the program builds from its arguments: split again by the standard Windows
// rules it gives the same arguments, and the forms the desktop's parser relies on (the plug-in
// switch, quoted paths) come out as a Windows program started so would see them.
#include "commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The standard splitting of a Windows command line (what CommandLineToArgvW does for the
// arguments after the program name): blanks and tabs separate arguments outside quotes; 2n
// backslashes before a quote give n backslashes and the quote opens or closes quoting, 2n + 1
// give n backslashes and a literal quote; other backslashes are literal; inside quotes a doubled
// quote gives one quote and ends quoting.
std::vector<std::string> SplitLikeWindows(const std::string& line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t run = 0;
                while (i < n && line[i] == '\\') ++run, ++i;
                if (i < n && line[i] == '"') {
                    arg.append(run / 2, '\\');
                    if (run % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(run, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    quoted = false;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

std::string Build(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"orvask"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    return orvask::BuildCommandLine(static_cast<int>(argv.size()), argv.data());
}

struct Case {
    std::vector<std::string> args;
    std::string line;  // what a Windows program started with these arguments would be handed
};

TEST(CommandLine, EachArgumentComesBackFromTheWindowsSplitting) {
    const std::string longPath = "/home/user/" + std::string(300, 'p') + "/Project.zwp";
    const Case cases[] = {
        {{}, ""},
        {{"/tmp/Project.zwp"}, "/tmp/Project.zwp"},
        // The plug-in switch and its base path: the path starts right after one blank.
        {{"/KandoriPlugIn", "/tmp/exchange/"}, "/KandoriPlugIn /tmp/exchange/"},
        {{"/KandoriPlugIn", "/tmp/an exchange/"}, "/KandoriPlugIn \"/tmp/an exchange/\""},
        {{"/KandoriPlugIn"}, "/KandoriPlugIn"},
        // A path with blanks is quoted, so the parser takes it from the quotes.
        {{"/home/user/My Projects/Office 2.zwp"}, "\"/home/user/My Projects/Office 2.zwp\""},
        {{"a\tb"}, "\"a\tb\""},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a \"\" b"},
        // Quotes inside an argument, with and without backslashes before them.
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"a\"b"}, "\"a\\\"b\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        // Backslashes are doubled only before a quote: inside, none; at the end of a quoted one, all.
        {{"C:\\Zefora\\Projects\\Office.zwp"}, "C:\\Zefora\\Projects\\Office.zwp"},
        {{"C:\\My Projects\\"}, "\"C:\\My Projects\\\\\""},
        {{"C:\\My Projects\\\\"}, "\"C:\\My Projects\\\\\\\\\""},
        {{"trailing\\"}, "trailing\\"},
        // Words the user gave apart stay apart; a long argument is passed on whole.
        {{"one", "two", "three"}, "one two three"},
        {{longPath}, longPath},
    };
    for (const Case& c : cases) {
        const std::string line = Build(c.args);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(SplitLikeWindows(line), c.args) << line;
    }
}

// Text characters beyond ASCII (code page bytes) pass unchanged, and odd mixtures of blanks,
// quotes and backslashes come back from the splitting.
TEST(CommandLine, MixturesComeBackWhole) {
    const std::vector<std::string> args = {"\xC4rzte Geb\xE4ude.zwp", "\\\\server\\share\\", "\"", "\\",
                                           "\\\"", "x \\\\\" y", "\"quoted\"", "  "};
    EXPECT_EQ(SplitLikeWindows(Build(args)), args);
    for (const std::string& a : args) EXPECT_EQ(SplitLikeWindows(Build({a})), std::vector<std::string>{a}) << a;
}

}  // namespace
