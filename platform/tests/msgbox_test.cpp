// The headless message box: hook answers, default buttons.
#include <windows.h>
#include <winport.h>

#include <gtest/gtest.h>
#include <string>

namespace {

struct Seen {
    std::string text, caption;
    UINT type = 0;
};

int Answer(HWND, const char* text, const char* caption, UINT type, void* context) {
    auto* seen = static_cast<Seen*>(context);
    seen->text = text;
    seen->caption = caption;
    seen->type = type;
    return IDNO;
}

}  // namespace

TEST(MessageBox, DefaultButtonWithoutHook) {
    struct Case { UINT type; int answer; } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageBoxA(nullptr, "t", "c", c.type), c.answer) << c.type;
}

TEST(MessageBox, HookAnswersAndSeesTheBox) {
    Seen seen;
    winport::SetMessageBoxHook(Answer, &seen);
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Zefora web", MB_YESNO | MB_ICONQUESTION), IDNO);
    winport::SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(seen.text, "Save changes?");
    EXPECT_EQ(seen.caption, "Zefora web");
    EXPECT_EQ(seen.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST(Wsprintf, BoundsAt1024) {
    char buffer[1100];
    std::string longText(2000, 'x');
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1024);
    EXPECT_EQ(std::string(buffer).size(), 1024u);
    EXPECT_EQ(wsprintfA(buffer, "%d-%s", 42, "a"), 4);
    EXPECT_STREQ(buffer, "42-a");
}
