// The help beside the program: for each language of the text database, the help file its text 3
// names, under the program folder, opens a page for every help context of the desktop and the
// contents for the help finder, through the layer's WinHelp; and every link of the pages leads
// to a page that is there.
#include "PText/TextAPI.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winport_shell.h>
#include <zeftest/files.h>

#include <string>
#include <vector>

namespace {

const int kContexts[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17};
const short kLanguages[] = {1512, 1513};

// Records what the layer would start instead of starting it.
struct SpawnCatcher {
    SpawnCatcher() { previous = winport::SetSpawnHook(&Hook, this); }
    ~SpawnCatcher() { winport::SetSpawnHook(previous, nullptr); }
    static bool Hook(const std::vector<std::string>& argv, void* self) {
        static_cast<SpawnCatcher*>(self)->calls.push_back(argv);
        return true;
    }
    winport::SpawnHook previous;
    std::vector<std::vector<std::string>> calls;
};

// The help file of the language as the business logic names it: the program folder, a
// backslash and text 3.
std::string HelpFile(short language) {
    const std::string folder = zeftest::TestData("");
    HTEXTAPI texts = TextAPI_Init(zeftest::TestData("KTText.db").c_str(), zeftest::TestData("KTText.vdd").c_str());
    EXPECT_NE(texts, 0);
    const char* name = texts ? TextAPI_StrLng(texts, language, 3) : nullptr;
    std::string file = name ? folder + "\\" + name : "";
    if (texts) TextAPI_Close(texts);
    return file;
}

// The page the opener was handed, "" when WinHelp opened nothing.
std::string Opened(const std::string& helpFile, UINT command, ULONG_PTR data) {
    SpawnCatcher catcher;
    if (!WinHelpA(nullptr, helpFile.c_str(), command, data)) return "";
    if (catcher.calls.size() != 1 || catcher.calls[0].size() != 2 || catcher.calls[0][0] != "xdg-open") return "?";
    return catcher.calls[0][1];
}

std::string Title(const std::string& page) {
    const std::string html = zeftest::ReadWholeFile(page);
    const size_t open = html.find("<title>"), close = html.find("</title>");
    return open == std::string::npos || close == std::string::npos ? "" : html.substr(open + 7, close - open - 7);
}

TEST(Help, EveryContextOpensItsPageInEachLanguage) {
    for (short language : kLanguages) {
        const std::string file = HelpFile(language);
        ASSERT_FALSE(file.empty()) << language;
        std::vector<std::string> titles;
        for (int context : kContexts) {
            const std::string page = Opened(file, HELP_CONTEXT, context);
            ASSERT_NE(page, "") << "no page for context " << context << " in language " << language;
            EXPECT_EQ(page.substr(page.size() - std::to_string(context).size() - 6), "/" + std::to_string(context) + ".html");
            titles.push_back(Title(page));
            EXPECT_NE(titles.back(), "") << page;
        }
        // Each context has a page of its own.
        for (size_t i = 0; i < titles.size(); ++i)
            for (size_t k = i + 1; k < titles.size(); ++k) EXPECT_NE(titles[i], titles[k]) << language;
        const std::string index = Opened(file, HELP_FINDER, 0);
        ASSERT_NE(index, "") << language;
        EXPECT_NE(Title(index), "");
        // A context the desktop does not use has no page.
        EXPECT_EQ(Opened(file, HELP_CONTEXT, 14), "");
    }
}

TEST(Help, EveryLinkLeadsToAPage) {
    for (short language : kLanguages) {
        const std::string index = Opened(HelpFile(language), HELP_FINDER, 0);
        ASSERT_NE(index, "");
        const std::string folder = index.substr(0, index.find_last_of('/') + 1);
        std::vector<std::string> pages{"index.html"};
        for (int context : kContexts) pages.push_back(std::to_string(context) + ".html");
        for (const std::string& page : pages) {
            const std::string html = zeftest::ReadWholeFile(folder + page);
            ASSERT_FALSE(html.empty()) << folder + page;
            for (const char* attribute : {"href=\"", "src=\""}) {
                for (size_t at = html.find(attribute); at != std::string::npos; at = html.find(attribute, at + 1)) {
                    const size_t start = at + std::string(attribute).size();
                    const std::string target = html.substr(start, html.find('"', start) - start);
                    EXPECT_FALSE(zeftest::ReadWholeFile(folder + target).empty()) << page << " links to " << target;
                }
            }
        }
    }
}

}  // namespace
