// The program started by the CAD product in plug-in mode, on a real X display, and used as a
// person uses it: the CAD product's room with its devices taken from "init_in" and answered in
// "init_out", the start message answered, the Isovel page shown first and the file commands
// greyed, a supply device that stays where the CAD product put it when dragged; the airflow and
// the throw angle changed on the Isovel page and the grille's product in its properties, with the
// CAD product's "close_out" renewed after each change and once more at Exit, with no window but
// the main one left shown by the dialogs, menus and lists used before it. An "init_in" that
// cannot be taken ends the program with its answer and 0, without a window. The screenshots of
// the Isovel page and the File menu are kept as expected pictures. Fails, with a message, where
// Xvfb, xdotool, xwd or python3 is missing.
#include "xwindow.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zeftest/files.h>

#include <string>

namespace {

using orvasktest::Differing;
using orvasktest::ModifiedAt;
using orvasktest::Pause;

// The CAD product's room of 6 x 4 x 2.7 m with a ceiling diffuser, a wall grille on the far wall
// (the last supply device, throw angle 90 +/- 45 degrees), an exhaust valve and a part of a class
// the program leaves out.
const char kCadRoom[] =
    "<KandoriData><Room><Corner x=\"1000\" y=\"500\" z=\"0\"/><Corner x=\"7000\" y=\"4500\" z=\"2700\"/></Room>"
    "<Devices>"
    "<Device><ProductID>TSD-300</ProductID><AirFlow>60</AirFlow><AcadHandle>1A</AcadHandle><PartID>P1</PartID>"
    "<PartClassID>83</PartClassID><Position x=\"2500\" y=\"2500\" z=\"2700\"/><Direction x=\"0\" y=\"0\" z=\"-1\"/>"
    "<Normal x=\"-1\" y=\"0\" z=\"0\"/></Device>"
    "<Device><ProductID>TWG-300x100</ProductID><AirFlow>60</AirFlow><AcadHandle>1B</AcadHandle><PartID>P2</PartID>"
    "<PartClassID>83</PartClassID><Position x=\"7000\" y=\"2500\" z=\"2400\"/><Direction x=\"-1\" y=\"0\" z=\"0\"/>"
    "<Normal x=\"0\" y=\"0\" z=\"1\"/></Device>"
    "<Device><ProductID>TEV-100</ProductID><AirFlow>100</AirFlow><AcadHandle>1C</AcadHandle><PartID>P3</PartID>"
    "<PartClassID>72</PartClassID><Position x=\"4000\" y=\"4000\" z=\"2700\"/><Direction x=\"0\" y=\"0\" z=\"-1\"/>"
    "<Normal x=\"-1\" y=\"0\" z=\"0\"/></Device>"
    "<Device><ProductID>XYZ</ProductID><AirFlow>10</AirFlow><AcadHandle>1D</AcadHandle><PartID>P4</PartID>"
    "<PartClassID>50</PartClassID></Device>"
    "</Devices></KandoriData>";

// The answers are written as text files: each line ends with a carriage return and a line feed.
const char kInitAnswer[] =
    "<ZeforaKdData><SessionID>0</SessionID><Warning>3 of 4 devices created</Warning></ZeforaKdData>\r\n";

// What "close_out" holds: the three devices under the CAD product's keys, the supply devices with
// their share of the room's airflow, the exhaust valve with its own (l/s).
std::string Answer(const std::string& grille, const std::string& supply, const std::string& exhaust) {
    const auto device = [](const char* handle, const char* part, const std::string& product, const std::string& flow) {
        return std::string("<Device><AcadHandle>") + handle + "</AcadHandle><PartID>" + part + "</PartID><ProductID>" +
               product + "</ProductID><AirFlow>" + flow + "</AirFlow></Device>";
    };
    return "<ZeforaKdData><Devices>" + device("1A", "P1", "TSD-300", supply) + device("1B", "P2", grille, supply) +
           device("1C", "P3", "TEV-100", exhaust) + "</Devices></ZeforaKdData>\r\n";
}

// Where things are, from the main window's top left corner: the tabs; on the Devices page the
// plan, the position shown under it and the ceiling diffuser in the plan; on the Isovel page the
// device list, the airflow and throw angle fields and the properties button; in the properties
// dialog (from its corner) the size list and OK; in the save question (from its corner) No.
constexpr int kTabY = 52, kDevicesTabX = 263, kIsovelTabX = 310;
constexpr RECT kPlan = {20, 76, 588, 490};
constexpr RECT kPosition = {20, 527, 198, 545};
constexpr int kDiffuserX = 186, kDiffuserY = 282;
constexpr int kDeviceListX = 687, kDeviceListY = 101;
constexpr int kAirflowX = 660, kAirflowY = 191, kAngleX = 660, kAngleY = 282;
constexpr int kPropertiesX = 687, kPropertiesY = 385;
constexpr int kSizeX = 180, kSizeY = 94, kOkX = 648, kOkY = 488;
constexpr int kNoX = 164, kNoY = 95;
// The part of the window compared with the expected pictures: all below the caption.
constexpr RECT kBelowCaption = {0, 20, 800, 600};
// The row of tabs: a click on a tab changes it as the tab comes forward.
constexpr RECT kTabs = {4, 40, 340, 64};

class PlugInX : public orvasktest::ProgramWindowTest {
protected:
    // Waits until the file holds the text, at most ten seconds; what it holds then.
    static std::string WaitForText(const std::string& path, const std::string& text) {
        std::string now;
        for (int i = 0; i < 100 && (now = zeftest::ReadWholeFile(path)) != text; ++i) Pause(0.1);
        return now;
    }
    // Waits until the file is written after `since` (its modification time), at most ten seconds.
    static bool WaitForWrite(const std::string& path, double since) {
        for (int i = 0; i < 100; ++i, Pause(0.1))
            if (ModifiedAt(path) != since) return true;
        return false;
    }
    // The new window shown at the middle of the main window (a message box, a question), not one
    // of `before`.
    std::string WaitForBox(const std::vector<std::string>& before) {
        return x_->WaitForWindowAt(left_ + 400, top_ + 300, before, 20);
    }
    // Clicks the point of another window, from its top left corner.
    void ClickIn(const std::string& window, int x, int y) {
        int wx, wy;
        x_->GeometryOf(window, &wx, &wy);
        x_->Click(wx + x, wy + y);
    }
};

TEST_F(PlugInX, TheCadRoomIsShownChangedAndAnsweredAfterEachChange) {
    zeftest::TempDir dir("orvask-plugin");
    const std::string base = dir.file("kd_"), closeOut = base + "close_out";
    zeftest::WriteWholeFile(base + "init_in", kCadRoom);
    ASSERT_NO_FATAL_FAILURE(Start({"/KandoriPlugIn", base}));

    // Before the window the CAD product was answered and its file consumed; the start message
    // stands over the window and is answered with Enter.
    const std::string message = WaitForBox({window_});
    ASSERT_NE(message, "") << "no start message";
    EXPECT_NE(program_->errors().find("Please check the devices and values of the room."), std::string::npos) << program_->errors();
    EXPECT_EQ(zeftest::ReadWholeFile(base + "init_out"), kInitAnswer);
    EXPECT_NE(access((base + "init_in").c_str(), F_OK), 0) << "init_in was left";
    ASSERT_NO_FATAL_FAILURE(KeyIn(message, "Return"));
    ASSERT_TRUE(x_->WaitForWindowGone(message, 20)) << "the start message stayed";
    ExpectShot(dir.file("isovel.png"), kBelowCaption, "x_plugin_isovel_page", 0.01);

    // New, Open, Save and Save as greyed.
    const std::string menu = OpenFileMenu();
    ASSERT_NE(menu, "") << "the File menu did not open";
    int mx, my, width, height;
    x_->GeometryOf(menu, &mx, &my, &width, &height);
    ExpectShot(dir.file("menu.png"), {0, 0, width, height}, "x_plugin_file_menu", 0.01, menu);
    x_->Key("Escape");
    ASSERT_TRUE(x_->WaitForWindowGone(menu, 10)) << "the File menu stayed open";

    // The diffuser chosen on the Devices page, then dragged: the plan stays as it was, while the
    // position under the plan follows the mouse.
    ClickAndWait(kDevicesTabX, kTabY, kTabs);
    // The position under the plan follows the mouse to the diffuser, then the plan shows it chosen.
    ClickAndWait(kDiffuserX, kDiffuserY, kPosition);
    auto plan = SettledShot(dir.file("before.png"), kPlan);
    auto position = Shot(dir.file("before.png"), kPosition);
    ASSERT_TRUE(plan && position);
    DragAt(kDiffuserX, kDiffuserY, kDiffuserX + 120, kDiffuserY + 70);
    EXPECT_TRUE(WaitForChange(*position, kPosition)) << "the drag did not reach the plan";
    auto dragged = SettledShot(dir.file("dragged.png"), kPlan);
    auto moved = Shot(dir.file("dragged.png"), kPosition);
    ASSERT_TRUE(dragged && moved);
    EXPECT_EQ(Differing(*plan, *dragged), 0) << "the supply device moved";
    EXPECT_GT(Differing(*position, *moved), 0) << "the drag did not reach the plan";

    // On the Isovel page the grille is chosen; every write of the page renews close_out.
    ClickAndWait(kIsovelTabX, kTabY, kTabs);
    double written = ModifiedAt(closeOut);
    ASSERT_NO_FATAL_FAILURE(ChooseSecondEntry(kDeviceListX, kDeviceListY));
    EXPECT_EQ(WaitForText(closeOut, Answer("TWG-300x100", "60.000", "100.000")),
              Answer("TWG-300x100", "60.000", "100.000"));

    // The room's airflow typed: each supply device's share follows, and the exhaust follows by
    // the same change.
    TypeInto(kAirflowX, kAirflowY, "100");
    x_->Key("Tab");
    EXPECT_EQ(WaitForText(closeOut, Answer("TWG-300x100", "50.000", "80.000")),
              Answer("TWG-300x100", "50.000", "80.000"));

    // The grille's throw angle: close_out is written again, with the same devices; the grille's
    // bubble changes.
    auto bubbles = SettledShot(dir.file("bubbles.png"), kPlan);
    ASSERT_TRUE(bubbles);
    written = ModifiedAt(closeOut);
    TypeInto(kAngleX, kAngleY, "60");
    x_->Key("Tab");
    EXPECT_TRUE(WaitForWrite(closeOut, written)) << "close_out was not written after the throw angle";
    EXPECT_EQ(WaitForText(closeOut, Answer("TWG-300x100", "50.000", "80.000")),
              Answer("TWG-300x100", "50.000", "80.000"));
    auto turned = SettledShot(dir.file("turned.png"), kPlan);
    ASSERT_TRUE(turned);
    EXPECT_GT(Differing(*bubbles, *turned), 100) << "the bubble did not follow the throw angle";

    // The grille's next size, chosen in its properties.
    ClickAt(kPropertiesX, kPropertiesY);
    const std::string properties = x_->WaitForWindow("^Properties$", 300, 20);
    ASSERT_NE(properties, "") << "the properties did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseSecondEntry(kSizeX, kSizeY, properties));
    ClickIn(properties, kOkX, kOkY);
    EXPECT_EQ(WaitForText(closeOut, Answer("TWG-400x150", "50.000", "80.000")),
              Answer("TWG-400x150", "50.000", "80.000"));
    ASSERT_TRUE(x_->WaitForWindowGone(properties, 20)) << "the properties stayed open";
    ExpectShot(dir.file("changed.png"), kBelowCaption, "x_plugin_isovel_changed", 0.01);

    // Exit, the project not saved: the program ends with 0, close_out written once more.
    written = ModifiedAt(closeOut);
    const std::vector<std::string> shown = x_->ShownWindows();
    // The dialogs, menus and lists used before are all gone from the screen: the main window is
    // the only window shown (the root window, as large as the screen, is listed too).
    std::string others;
    for (const std::string& window : shown) {
        int x, y, width, height;
        x_->GeometryOf(window, &x, &y, &width, &height);
        if (window != window_ && width < 1024)
            others += " " + window + " \"" + x_->NameOf(window) + "\" " + std::to_string(width) + "x" + std::to_string(height);
    }
    EXPECT_EQ(others, "") << "windows still shown besides the main window";
    ASSERT_NO_FATAL_FAILURE(FileMenu(orvasktest::kMenuExitRow));
    const std::string question = WaitForBox(shown);
    ASSERT_NE(question, "") << "no save question";
    ClickIn(question, kNoX, kNoY);
    EXPECT_EQ(program_->Wait(30), 0) << program_->errors();
    EXPECT_NE(ModifiedAt(closeOut), written);
    EXPECT_EQ(zeftest::ReadWholeFile(closeOut), Answer("TWG-400x150", "50.000", "80.000"));
}

// A first file that is no document, and one whose only device the technical database does not
// know: the CAD product finds the answer in init_out, and the program ends with 0 without having
// shown a window.
TEST_F(PlugInX, AnInitInThatCannotBeTakenEndsTheProgramWithoutAWindow) {
    const struct {
        const char* name;
        const char* document;
        const char* answer;
    } cases[] = {
        {"malformed", "<KandoriData><Room><Corner x=\"0\"",
         "<?xml version=\"1.0\"?><ZeforaKdData><Error>Error in XML parameters</Error></ZeforaKdData>"},
        {"unknown product",
         "<KandoriData><Room><Corner x=\"0\" y=\"0\" z=\"0\"/><Corner x=\"5000\" y=\"4000\" z=\"2700\"/></Room>"
         "<Devices><Device><ProductID>NOSUCH-1</ProductID><AirFlow>40</AirFlow><AcadHandle>1A</AcadHandle>"
         "<PartID>P1</PartID><PartClassID>83</PartClassID></Device></Devices></KandoriData>",
         "<ZeforaKdData><SessionID>0</SessionID><Error>The device type has been removed from the database.</Error>"
         "<Warning>0 of 1 devices created</Warning></ZeforaKdData>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zeftest::TempDir dir("orvask-plugin");
        const std::string base = dir.file("kd_");
        zeftest::WriteWholeFile(base + "init_in", c.document);
        std::vector<std::string> settings = x_->settings();
        settings.push_back("ASAN_OPTIONS=detect_leaks=0");
        orvasktest::Program run(orvasktest::ProgramPath(), {"/KandoriPlugIn", base}, settings);
        ASSERT_TRUE(run.started());
        bool shown = false;
        for (int i = 0; i < 600 && run.running(); ++i)
            shown = shown || !x_->Xdotool({"search", "--onlyvisible", "--name", "Zefora"}).empty();
        EXPECT_EQ(run.Wait(30), 0) << run.errors();
        EXPECT_FALSE(shown) << "a window was shown";
        EXPECT_EQ(run.errors().find("MessageBox"), std::string::npos) << run.errors();
        EXPECT_EQ(zeftest::ReadWholeFile(base + "init_out"), c.answer);
    }
}

}  // namespace
