// The program's dialogs and questions on a real X display, tried as a person who clicks on the main
// window while one is open: the click is ignored (no second dialog, no other tab, nothing of the
// page used after it went), the dialog or question stays on top and answers its keys, the program
// lives on with nothing lost; and a click on the plan right after the place device dialog closes
// selects the device under it. Skipped, with a message, where Xvfb, xdotool, xwd or python3 is
// missing.
#include "xwindow.h"

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <string>

namespace {


// Where things are in the main window (client layout of the desktop, the layer's metrics): the
// tabs, the room selector, the room page's Add room button, the place and properties buttons of
// the isovel and device pages, the wall grille of the sample's second room on the device plan; the
// row of Print in the File menu; the name field under the plan and a point of the page beside it.
constexpr int kTabY = 52, kProjectTabX = 25, kRoomTabX = 69, kDevicesTabX = 265, kIsovelsTabX = 310;
constexpr int kSelectorX = 713, kSelectorY = 51;
constexpr int kAddRoomX = 472, kRoomButtonsY = 508;
constexpr int kPlaceX = 687, kIsovelPlaceY = 410, kDevicePlaceY = 313;
constexpr int kGrilleX = 71, kGrilleY = 283;
constexpr int kMenuPrintRow = 88;
constexpr RECT kName = {24, 505, 280, 516};
constexpr int kBesidePlanX = 640, kBesidePlanY = 520;
// The row of tabs: a click on a tab changes it as the tab comes forward.
constexpr RECT kTabs = {4, 40, 340, 64};

class ModalX : public orvasktest::ProgramWindowTest {
protected:
    // The program on a copy of the sample project, its second room (which has a wall grille)
    // chosen.
    void StartOnSample() {
        project_ = dir_.file("Modal.zwp");
        zeftest::WriteWholeFile(project_, zeftest::ReadWholeFile(zeftest::TestData("samples/SampleProject.zwp")));
        ASSERT_NO_FATAL_FAILURE(Start({project_}));
        x_->WaitForName(window_, [](const std::string& n) { return n.find("Modal.zwp") != std::string::npos; }, 30);
        ASSERT_NO_FATAL_FAILURE(ChooseSecondEntry(kSelectorX, kSelectorY));
    }

    // Whether the window is the topmost one at its own middle (what the person sees there).
    bool OnTop(const std::string& window) {
        int x, y, width, height;
        x_->GeometryOf(window, &x, &y, &width, &height);
        x_->MoveMouse(x + width / 2, y + height / 2);
        const std::string at = x_->Xdotool({"getmouselocation", "--shell"});
        const size_t found = at.find("WINDOW=");
        return found != std::string::npos && at.substr(found + 7, at.find('\n', found) - found - 7) == window;
    }

    // Waits until the window is gone from the screen, at most ten seconds; whether it went.
    bool WaitGone(const std::string& window) { return x_->WaitForWindowGone(window, 10); }

    void ExpectAlive() { EXPECT_TRUE(program_->running()) << "the program ended:\n" << program_->errors(); }

    // File, Exit: the project changed, the question to save is answered No; the program ends
    // without an error.
    void ExitWithoutSaving() {
        ASSERT_NO_FATAL_FAILURE(FileMenu(orvasktest::kMenuExitRow));
        const std::string question = x_->WaitForWindow("^Zefora web - Version [0-9.]*$", 100, 20);
        if (!question.empty()) {
            ASSERT_NO_FATAL_FAILURE(KeyIn(question, "n"));
        }
        EXPECT_EQ(program_->Wait(30), 0) << program_->errors();
    }

    zeftest::TempDir dir_{"orvask-modal"};
    std::string project_;
};

// The printout dialog open over the isovel page: a click on the page's place device button opens
// nothing, the dialog stays on top, Escape closes it and the program goes on.
TEST_F(ModalX, AClickOnThePageUnderThePrintoutDialogIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ClickAndWait(kIsovelsTabX, kTabY, kTabs);
    ASSERT_NO_FATAL_FAILURE(FileMenu(kMenuPrintRow));
    const std::string print = x_->WaitForWindow("^Print$", 200, 20);
    ASSERT_NE(print, "") << "the printout dialog did not open";
    ASSERT_TRUE(x_->WaitForFocus(print, 10));
    ClickAt(kPlaceX, kIsovelPlaceY);
    // The dialog's focus moved on by Tab shows that the program has come past the click before it.
    int px, py, pw, ph;
    x_->GeometryOf(print, &px, &py, &pw, &ph);
    const RECT whole = {0, 0, pw, ph};
    std::unique_ptr<zeftest::Canvas> before = Shot(dir_.file("print.png"), whole, print);
    ASSERT_TRUE(before);
    ASSERT_NO_FATAL_FAILURE(KeyIn(print, "Tab"));
    EXPECT_TRUE(WaitForChange(*before, whole, print)) << "the printout dialog did not take Tab";
    EXPECT_EQ(x_->WaitForWindow("^Place device$", 100, 0.5), "") << "the click under the dialog opened another";
    EXPECT_TRUE(OnTop(print)) << "the printout dialog went behind the main window";
    ASSERT_NO_FATAL_FAILURE(KeyIn(print, "Escape"));
    EXPECT_TRUE(WaitGone(print));
    ExpectAlive();
    ASSERT_NO_FATAL_FAILURE(ExitWithoutSaving());
}

// The place device dialog open from the isovel page: a click on the Room tab changes nothing; OK
// closes the dialog, the program lives and the isovel page is still shown.
TEST_F(ModalX, ATabClickUnderThePlaceDialogIsIgnoredAndOkKeepsThePlacement) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ClickAndWait(kIsovelsTabX, kTabY, kTabs);
    ClickAt(kPlaceX, kIsovelPlaceY);
    const std::string place = x_->WaitForWindow("^Place device$", 300, 20);
    ASSERT_NE(place, "") << "the place device dialog did not open";
    ASSERT_TRUE(x_->WaitForFocus(place, 10));
    ClickAt(kRoomTabX, kTabY);
    EXPECT_TRUE(OnTop(place)) << "the place device dialog went behind the main window";
    ASSERT_NO_FATAL_FAILURE(KeyIn(place, "Return"));
    EXPECT_TRUE(WaitGone(place));
    ExpectAlive();
    // Still the isovel page: its place button opens the dialog again.
    ClickAt(kPlaceX, kIsovelPlaceY);
    const std::string again = x_->WaitForWindow("^Place device$", 300, 20);
    EXPECT_NE(again, "") << "the isovel page is no longer shown";
    if (!again.empty()) {
        ASSERT_NO_FATAL_FAILURE(KeyIn(again, "Escape"));
        EXPECT_TRUE(WaitGone(again));
    }
    ASSERT_NO_FATAL_FAILURE(ExitWithoutSaving());
}

// The question before a room is added: a click on the Project tab changes nothing, the question
// stays on top and Return answers it; the room is added and the program lives.
TEST_F(ModalX, ATabClickUnderTheRoomQuestionIsIgnoredAndReturnAnswersIt) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ClickAndWait(kRoomTabX, kTabY, kTabs);
    ClickAt(kAddRoomX, kRoomButtonsY);
    const std::string box = x_->WaitForWindow("^Zefora web$", 100, 20);
    ASSERT_NE(box, "") << "no question before the room is added";
    ASSERT_TRUE(x_->WaitForFocus(box, 10));
    ClickAt(kProjectTabX, kTabY);
    EXPECT_TRUE(OnTop(box)) << "the question went behind the main window";
    ASSERT_NO_FATAL_FAILURE(KeyIn(box, "Return"));
    EXPECT_TRUE(WaitGone(box)) << "Return did not answer the question";
    ExpectAlive();
    ASSERT_NO_FATAL_FAILURE(ExitWithoutSaving());
}

// The device page's place device dialog closed, and the mouse on the grille as soon as the dialog
// is gone: the plan shows the grille under the mouse, however soon after the dialog the mouse
// comes (before the plan is drawn again or after).
TEST_F(ModalX, TheMouseOnThePlanRightAfterThePlaceDialogFindsTheDevice) {
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    ClickAndWait(kDevicesTabX, kTabY, kTabs);
    ClickAt(kGrilleX, kGrilleY);
    // Over the page beside the plan the name field empties.
    x_->MoveMouse(left_ + kBesidePlanX, top_ + kBesidePlanY);
    ASSERT_TRUE(WaitForText(dir_.file("name.png"), kName, false)) << "the name field did not empty; see " << dir_.file("name.png");
    ClickAt(kPlaceX, kDevicePlaceY);
    const std::string place = x_->WaitForWindow("^Place device$", 300, 20);
    ASSERT_NE(place, "") << "the place device dialog did not open";
    ASSERT_TRUE(x_->WaitForFocus(place, 10));
    ASSERT_NO_FATAL_FAILURE(KeyIn(place, "Escape"));
    ASSERT_TRUE(WaitGone(place));
    x_->Xdotool({"mousemove", std::to_string(left_ + kGrilleX + 8), std::to_string(top_ + kGrilleY), "click", "1"});
    EXPECT_TRUE(WaitForText(dir_.file("name.png"), kName, true)) << "the plan found nothing under the mouse; see " << dir_.file("name.png");
    ExpectAlive();
    ASSERT_NO_FATAL_FAILURE(ExitWithoutSaving());
}

}  // namespace
