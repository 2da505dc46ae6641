// The desktop program tried as a person uses it, on a real X display (an Xvfb of the test's own):
// the File menu opened with the mouse, a project opened through the open dialog by typing its
// path, another room chosen with the room selector, the project saved, the program ended and
// started again, the project reopened from the recent files; the title names the project and the
// selector shows the room chosen before. The screenshot of the reopened window is kept as the
// expected picture. Fails, with a message, where Xvfb, xdotool, xwd or python3 is missing.
#include "xwindow.h"

#include <gtest/gtest.h>
#include <zeftest/files.h>

#include <string>

namespace {

using orvasktest::Differing;
using orvasktest::kMenuExitRow;
using orvasktest::ModifiedAt;
using orvasktest::Pause;

// Where things are in the main window (client layout of the desktop, the layer's metrics): the
// room selector, and the rows of the File menu from its top.
constexpr int kSelectorX = 713, kSelectorY = 51;
constexpr int kMenuOpenRow = 29, kMenuSaveRow = 46, kMenuRowHeight = 17;
// The part of the window compared with the expected pictures: all below the caption (which
// names the test's own folder), and the room selector alone.
constexpr RECT kBelowCaption = {0, 20, 800, 600};
constexpr RECT kSelector = {636, 42, 792, 60};
// The row of tabs: a click on a tab changes it as the tab comes forward.
constexpr RECT kTabs = {4, 40, 340, 64};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A copy of the sample project in the folder, under the name; its path.
std::string SampleProject(const zeftest::TempDir& dir, const std::string& name) {
    const std::string project = dir.file(name);
    zeftest::WriteWholeFile(project, zeftest::ReadWholeFile(zeftest::TestData("samples/SampleProject.zwp")));
    return project;
}

class DesktopX : public orvasktest::ProgramWindowTest {
protected:
    // Starts the program on the project and waits until its title names it.
    void StartOn(const std::string& project) {
        ASSERT_NO_FATAL_FAILURE(Start({project}));
        const std::string name = project.substr(project.rfind('/') + 1);
        x_->WaitForName(window_, [&](const std::string& n) { return EndsWith(n, name); }, 30);
    }

    // Opens the room selector's list with the mouse and clicks its second room.
    void ChooseSecondRoom() { ChooseSecondEntry(kSelectorX, kSelectorY); }

    // File, Save: waits until the project file is written.
    void Save(const std::string& project) {
        const double before = ModifiedAt(project);
        ASSERT_NO_FATAL_FAILURE(FileMenu(kMenuSaveRow));
        for (int i = 0; i < 100 && ModifiedAt(project) == before; ++i) Pause(0.1);
        EXPECT_NE(ModifiedAt(project), before) << "Save did not write the project";
    }

    // File, Exit: the program ends without an error.
    void Exit() {
        ASSERT_NO_FATAL_FAILURE(FileMenu(kMenuExitRow));
        EXPECT_EQ(program_->Wait(30), 0) << program_->errors();
    }
};

TEST_F(DesktopX, OpenChooseRoomSaveAndReopen) {
    zeftest::TempDir dir("orvask-x");
    const std::string project = SampleProject(dir, "Sample.zwp");
    ASSERT_NO_FATAL_FAILURE(Start());

    // File, Open; the path typed into the dialog's file name field.
    ASSERT_NO_FATAL_FAILURE(FileMenu(kMenuOpenRow));
    const std::string dialog = x_->WaitForWindow("^Open project$", 300, 20);
    ASSERT_NE(dialog, "") << "the open dialog did not appear";
    ASSERT_TRUE(x_->WaitForFocus(dialog, 10)) << "the open dialog did not take the focus";
    x_->Key("alt+n");  // to the "File name" field by its mnemonic, wherever the dialog has it
    x_->Key("End");
    x_->Key("shift+Home");
    x_->Type(project);
    x_->Key("Return");
    std::string title = x_->WaitForName(window_, [](const std::string& n) { return EndsWith(n, "Sample.zwp"); }, 30);
    ASSERT_TRUE(EndsWith(title, "Sample.zwp")) << title;
    EXPECT_EQ(title.compare(0, 10, "Zefora web"), 0) << title;

    // The second room, from the selector's list.
    ASSERT_NO_FATAL_FAILURE(ChooseSecondRoom());

    // File, Save: the file is written.
    ASSERT_NO_FATAL_FAILURE(Save(project));

    // File, Exit ends the program; started again, the project comes back from the recent files.
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(FileMenu(-kMenuRowHeight + 3));
    title = x_->WaitForName(window_, [](const std::string& n) { return EndsWith(n, "Sample.zwp"); }, 30);
    EXPECT_TRUE(EndsWith(title, "Sample.zwp")) << title;

    ExpectShot(dir.file("reopened.png"), kSelector, "x_room_selector", 0.01);
    ExpectShot(dir.file("reopened.png"), kBelowCaption, "x_main_window", 0.01);

    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Where the pages have their fields, from the window's top left corner: the tabs, the room page's
// length field and room buttons, the ventilation page's persons and airflow fields; and the parts
// compared: the room's dimensions, the CO2 diagram.
constexpr int kTabY = 52, kRoomTabX = 69, kVentilationTabX = 120;
constexpr int kLengthX = 173, kLengthY = 325, kAddRoomX = 472, kCopyRoomX = 592, kRoomButtonsY = 508;
constexpr int kPersonsX = 269, kPersonsY = 134, kAirflowX = 269, kAirflowY = 287;
constexpr RECT kDimensions = {19, 293, 387, 453};
constexpr RECT kDiagram = {414, 82, 774, 372};

// The pages as a person uses them: the room's length typed and the area and volume following, a
// room added and one copied (their questions answered with Enter), another room chosen, its persons and
// airflow changed on the ventilation page with the CO2 diagram following; saved, the program
// ended, started again on the project: the ventilation page shows what was typed.
TEST_F(DesktopX, ThePagesFollowWhatIsTypedAndKeepItWhenReopened) {
    zeftest::TempDir dir("orvask-pages");
    const std::string project = SampleProject(dir, "Pages.zwp");
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ClickAndWait(kRoomTabX, kTabY, kTabs);
    TypeInto(kLengthX, kLengthY, "4");
    ExpectShot(dir.file("room.png"), kDimensions, "x_room_dimensions", 0.002);
    // Each asks first (answered OK with Enter), then stores the page and reads the new room.
    for (int button : {kAddRoomX, kCopyRoomX}) {
        ClickAt(button, kRoomButtonsY);
        const std::string box = x_->WaitForWindow("^Zefora web$", 100, 20);
        ASSERT_NE(box, "") << "no question before the room list changes";
        ASSERT_NO_FATAL_FAILURE(KeyIn(box, "Return"));
        ASSERT_TRUE(x_->WaitForWindowGone(box, 20)) << "the question stayed";
    }
    ExpectShot(dir.file("copied.png"), kSelector, "x_room_copied", 0.01);

    // The second room from the selector, then its ventilation.
    ASSERT_NO_FATAL_FAILURE(ChooseSecondRoom());
    ClickAndWait(kVentilationTabX, kTabY, kTabs);
    auto before = SettledShot(dir.file("before.png"), kDiagram);
    ASSERT_TRUE(before);
    TypeInto(kPersonsX, kPersonsY, "30");
    TypeInto(kAirflowX, kAirflowY, "250");
    EXPECT_TRUE(WaitForChange(*before, kDiagram)) << "the CO2 diagram was not drawn anew";
    auto after = SettledShot(dir.file("after.png"), kDiagram);
    ASSERT_TRUE(after);
    EXPECT_GT(Differing(*before, *after), 200) << "the CO2 diagram did not change";

    ASSERT_NO_FATAL_FAILURE(Save(project));
    ASSERT_NO_FATAL_FAILURE(Exit());

    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ClickAndWait(kVentilationTabX, kTabY, kTabs);
    ExpectShot(dir.file("reopened.png"), kBelowCaption, "x_pages_reopened", 0.002);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The device and isovel pages, from the window's top left corner: their tabs; on the device page
// the left sample device, the obstacle's right edge, the Place device button; the room's wall
// grille on the device page of the second room; the isovel page's view buttons; the place device
// dialog's Rotate and Close. The parts compared: the plan with the fields below it, the position
// field alone, the room view, the dialog.
constexpr int kDevicesTabX = 265, kIsovelsTabX = 310;
constexpr int kDeviceX = 185, kDeviceY = 283, kObstacleRightX = 459, kObstacleY = 180;
constexpr int kPlaceX = 687, kPlaceY = 313, kGrilleX = 71, kGrilleY = 283;
constexpr int kViewsY = 338, kLeftViewX = 652, kFrontViewX = 718;
constexpr int kRotateX = 345, kRotateY = 205, kCloseX = 440, kCloseY = 332;
constexpr RECT kPlanAndFields = {18, 76, 590, 546}, kPosition = {18, 526, 198, 546};
constexpr RECT kRoomView = {18, 76, 590, 490};
constexpr RECT kDialog = {0, 20, 498, 360};

// The device page as a person uses it: a sample device dragged (the rubber band and the position
// under the mouse shown while the button is held), the obstacle made longer by its right edge;
// saved, the program ended and started again on the project: the plan shows both as left.
TEST_F(DesktopX, OnTheDevicePageADeviceMovesAndAnObstacleGrowsAndBothAreKept) {
    zeftest::TempDir dir("orvask-devices");
    const std::string project = SampleProject(dir, "Devices.zwp");
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ClickAndWait(kDevicesTabX, kTabY, kTabs);
    // The parts are found where the plan drew them: it is drawn before the first press.
    ExpectShot(dir.file("plan.png"), kRoomView, "x_device_plan", 0.002);
    DragAt(kDeviceX, kDeviceY, kDeviceX + 80, kDeviceY + 40, kRoomView,
         [&] {
             ExpectShot(dir.file("dragging.png"), kPlanAndFields, "x_device_dragging", 0.002);
             ExpectShot(dir.file("dragging.png"), kPosition, "x_device_dragging_position", 0.002);
         });
    DragAt(kObstacleRightX, kObstacleY, kObstacleRightX + 40, kObstacleY, kRoomView);
    ExpectShot(dir.file("moved.png"), kPlanAndFields, "x_device_moved", 0.002);

    ASSERT_NO_FATAL_FAILURE(Save(project));
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ClickAndWait(kDevicesTabX, kTabY, kTabs);
    ExpectShot(dir.file("reopened.png"), kRoomView, "x_device_reopened", 0.002);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The second room, which has a wall grille: the isovel page shows the room from above, from the
// front and from the left with the throw bubbles (the last with the whole page); on the device page the place device dialog turns
// the grille by 90 degrees, its picture following; after Close a click on the grille keeps the
// turn.
TEST_F(DesktopX, TheIsovelViewsShowTheBubblesAndAClickKeepsATurnMadeInThePlaceDialog) {
    zeftest::TempDir dir("orvask-isovels");
    const std::string project = SampleProject(dir, "Isovels.zwp");
    ASSERT_NO_FATAL_FAILURE(StartOn(project));
    ASSERT_NO_FATAL_FAILURE(ChooseSecondRoom());
    ClickAndWait(kIsovelsTabX, kTabY, kTabs);
    ExpectShot(dir.file("top.png"), kRoomView, "x_isovel_top", 0.002);
    ClickAt(kFrontViewX, kViewsY);
    ExpectShot(dir.file("front.png"), kRoomView, "x_isovel_front", 0.002);
    ClickAt(kLeftViewX, kViewsY);
    ExpectShot(dir.file("left.png"), kBelowCaption, "x_isovel_left", 0.002);

    ClickAt(kDevicesTabX, kTabY);
    ExpectShot(dir.file("second.png"), kRoomView, "x_device_second_room", 0.002);
    ClickAt(kGrilleX, kGrilleY);
    ClickAt(kPlaceX, kPlaceY);
    const std::string dialog = x_->WaitForWindow("^Place device$", 300, 20);
    ASSERT_NE(dialog, "") << "the place device dialog did not open";
    int dx, dy;
    x_->GeometryOf(dialog, &dx, &dy);
    x_->Click(dx + kRotateX, dy + kRotateY);
    ExpectShot(dir.file("turned.png"), kDialog, "x_place_turned", 0.002, dialog);
    x_->Click(dx + kCloseX, dy + kCloseY);
    // The click on the plan is answered from the plan's own drawing however soon it comes after
    // the dialog.
    ASSERT_TRUE(x_->WaitForWindowGone(dialog, 10)) << "the place device dialog stayed";
    ClickAt(kGrilleX + 8, kGrilleY);
    ExpectShot(dir.file("kept.png"), kPlanAndFields, "x_device_turn_kept", 0.002);

    // The turn changed the project: File, Exit asks to save it first (answered Yes with Enter).
    ASSERT_NO_FATAL_FAILURE(FileMenu(kMenuExitRow));
    const std::string question = x_->WaitForWindow("^Zefora web - Version [0-9.]*$", 100, 20);
    ASSERT_NE(question, "") << "no question before the end";
    ASSERT_NO_FATAL_FAILURE(KeyIn(question, "Return"));
    EXPECT_EQ(program_->Wait(30), 0) << program_->errors();
}

}  // namespace
