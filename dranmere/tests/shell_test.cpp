// The application shell: the command line taken apart, and whole runs of mainWinMain — a normal
// start and exit, the stored placement, plug-in mode, a project named on the command line, and
// the start-ups that are refused.
#include "desktop_fixture.h"

#include "dranmere.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <zeftest/child.h>
#include <zeftest/files.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using desktoptest::Boxes;

TEST(ShellCommandLine, TakesTheLineApart) {
  const std::string longest(255, 'p');
  struct Case {
    const char* line;
    bool plugIn;
    const char* path;
  } cases[] = {
      {"", false, ""},
      {"/KandoriPlugIn", true, ""},
      {"/KandoriPlugIn ", true, ""},
      {"/KandoriPlugIn C:\\cad\\kd_", true, "C:\\cad\\kd_"},
      // The character after the switch is skipped, whatever it is.
      {"/KandoriPlugInXC:\\cad\\", true, "C:\\cad\\"},
      {"/KandoriPlugIn \"C:\\my cad\\kd_\" more", true, "C:\\my cad\\kd_"},
      // Another letter case is no switch: the whole line is a path.
      {"/kandoriplugin C:\\cad", false, "/kandoriplugin C:\\cad"},
      {"\"/home/u/my project.zwp\" --ignored words", false, "/home/u/my project.zwp"},
      {"\"/home/u/unclosed quote.zwp", false, "/home/u/unclosed quote.zwp"},
      {"/home/u/with blanks inside.zwp", false, "/home/u/with blanks inside.zwp"},
      {"\"\"", false, ""},
      {longest.c_str(), false, longest.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MainCommandLine parsed;
    ASSERT_TRUE(mainParseCommandLine(c.line, &parsed));
    EXPECT_EQ(parsed.plugIn, c.plugIn);
    EXPECT_STREQ(parsed.path, c.path);
  }
  MainCommandLine parsed;
  EXPECT_TRUE(mainParseCommandLine(nullptr, &parsed));
  EXPECT_FALSE(mainParseCommandLine((longest + "x").c_str(), &parsed));
  EXPECT_FALSE(mainParseCommandLine(("/KandoriPlugIn " + longest).c_str(), &parsed));
}

// One run of mainWinMain: `atStart` runs once the main window is up and idle (the window is
// gw_hwnd then); afterwards the person closes the window, answering the save question No.
struct MainRun {
  int result = 0;
  bool sawWindow = false;
  int idleAfterClose = 0;
  bool iconic = false;
  RECT rect = {};
  std::string title;
  std::function<void()> atStart;
};

BOOL CloseWhenIdle(void* context) {
  MainRun* run = static_cast<MainRun*>(context);
  if (run->sawWindow && ++run->idleAfterClose == 200) {
    // A dialog nobody answers: the run is ended instead of waiting for ever.
    ADD_FAILURE() << "a dialog was left unanswered";
    PostQuitMessage(99);
    return TRUE;
  }
  if (!gw_hwnd || run->sawWindow) return FALSE;
  run->sawWindow = true;
  run->iconic = IsIconic(gw_hwnd);
  GetWindowRect(gw_hwnd, &run->rect);
  char title[1024] = {};
  GetWindowTextA(gw_hwnd, title, sizeof title);
  run->title = title;
  if (run->atStart) run->atStart();
  PostMessageA(gw_hwnd, WM_CLOSE, 0, 0);
  return TRUE;
}

int RunMain(const char* line, MainRun* run, int showCommand = SW_SHOWNORMAL) {
  // The test clock moves on to the next timer when nothing else is to be done.
  winport::user32::UseTestClock(true);
  winport::user32::IdleHook previous = winport::user32::SetIdleHook(CloseWhenIdle, run);
  std::string copy = line ? line : "";
  run->result = mainWinMain(mainInstance, nullptr, line ? &copy[0] : nullptr, showCommand);
  winport::user32::SetIdleHook(previous, nullptr);
  winport::user32::UseTestClock(false);
  desktoptest::DrainQueue();
  return run->result;
}

// The settings block the next start reads: placement stored by a run of the business logic.
void StorePlacement(const BL_WINDOWPLACEMENT& placement) {
  Reg_Init("Tarsel", "Zefora web", BL_VERSION);
  C_BLDll* bl = C_BLDll::Create(BL_MODE_DESKTOP, nullptr);
  ASSERT_NE(bl, nullptr);
  bl->Settings.WindowPlacement = placement;
  C_BLDll::Dispose(bl);
}

BL_WINDOWPLACEMENT StoredPlacement() {
  Reg_Init("Tarsel", "Zefora web", BL_VERSION);
  C_BLDll* bl = C_BLDll::Create(BL_MODE_DESKTOP, nullptr);
  BL_WINDOWPLACEMENT placement = bl ? bl->Settings.WindowPlacement : BL_WINDOWPLACEMENT{};
  C_BLDll::Dispose(bl);
  return placement;
}

TEST(Shell, RunsAndEndsWithTheStoredPlacementAppliedAndKept) {
  StorePlacement({40, 30, 700, 500, SW_SHOWNORMAL});
  Boxes boxes({IDNO});
  MainRun run;
  std::string appName;
  run.atStart = [&] { appName = gw_szAppname ? gw_szAppname : ""; };
  // The show command given is not the one applied.
  EXPECT_EQ(RunMain("", &run, SW_SHOWMINIMIZED), 0);
  EXPECT_TRUE(run.sawWindow);
  EXPECT_FALSE(run.iconic);
  EXPECT_EQ(run.rect.left, 40);
  EXPECT_EQ(run.rect.top, 30);
  EXPECT_EQ(run.rect.right - run.rect.left, 700);
  EXPECT_EQ(run.title, "Zefora web - Version 2006.6");
  EXPECT_EQ(appName, "Zefora web");
  EXPECT_EQ(mainBusinessLogic, nullptr);
  // A window smaller than 800 x 600 is stored as 800 x 600, its place unchanged.
  const BL_WINDOWPLACEMENT stored = StoredPlacement();
  EXPECT_EQ(stored.x, 40);
  EXPECT_EQ(stored.y, 30);
  EXPECT_EQ(stored.width, 800);
  EXPECT_EQ(stored.height, 600);
  EXPECT_EQ(stored.showCommand, SW_SHOWNORMAL);
  StorePlacement({0, 0, 800, 600, SW_SHOWNORMAL});
}

TEST(Shell, AWindowMinimisedAtExitStartsMinimised) {
  StorePlacement({0, 0, 800, 600, SW_SHOWNORMAL});
  Boxes boxes;
  MainRun first;
  first.atStart = [] { ShowWindow(gw_hwnd, SW_MINIMIZE); };
  EXPECT_EQ(RunMain(nullptr, &first), 0);
  EXPECT_EQ(StoredPlacement().showCommand, SW_SHOWMINIMIZED);
  MainRun second;
  EXPECT_EQ(RunMain(nullptr, &second), 0);
  EXPECT_TRUE(second.iconic);
  StorePlacement({0, 0, 800, 600, SW_SHOWNORMAL});
}

TEST(Shell, ALineOver255CharactersIsRefused) {
  Boxes boxes;
  MainRun run;
  EXPECT_NE(RunMain(std::string(256, 'a').c_str(), &run), 0);
  EXPECT_FALSE(run.sawWindow);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].text.find("255"), std::string::npos);
  EXPECT_EQ(mainBusinessLogic, nullptr);
}

TEST(Shell, APlugInStartThatFailsEndsSilentlyWithZero) {
  zeftest::TempDir dir("plugin");
  Boxes boxes;
  MainRun run;
  EXPECT_EQ(RunMain(("/KandoriPlugIn " + dir.file("kd_")).c_str(), &run), 0);
  EXPECT_FALSE(run.sawWindow);
  EXPECT_TRUE(boxes.boxes.empty());
  // The business logic has answered the CAD product with its error document.
  EXPECT_FALSE(zeftest::ReadWholeFile(dir.file("kd_init_out")).empty());
}

// The CAD product's room of 5 x 4 x 2.7 m with one supply device of 40 l/s.
const char kOneDeviceRoom[] =
    "<KandoriData><Room><Corner x=\"0\" y=\"0\" z=\"0\"/><Corner x=\"5000\" y=\"4000\" "
    "z=\"2700\"/></Room><Devices><Device><ProductID>TSD-300</ProductID><AirFlow>40</AirFlow>"
    "<AcadHandle>1A</AcadHandle><PartID>P1</PartID><PartClassID>83</PartClassID>"
    "<Position x=\"1000\" y=\"1000\" z=\"2700\"/><Direction x=\"0\" y=\"0\" z=\"-1\"/>"
    "<Normal x=\"-1\" y=\"0\" z=\"0\"/></Device></Devices></KandoriData>";

TEST(Shell, APlugInStartGreysTheFileCommandsAndShowsTheIsovelPage) {
  zeftest::TempDir dir("plugin");
  zeftest::WriteWholeFile(dir.file("kd_init_in"), kOneDeviceRoom);
  Boxes boxes({IDOK, IDNO});
  MainRun run;
  std::string plugInPath;
  UINT states[4] = {};
  int tab = -1;
  run.atStart = [&] {
    plugInPath = mainBusinessLogic->PlugInPath;
    const UINT commands[4] = {CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_SAVEAS};
    for (int i = 0; i < 4; ++i) states[i] = GetMenuState(GetMenu(gw_hwnd), commands[i], MF_BYCOMMAND);
    tab = TabCtrl_GetCurSel(tabControl());
  };
  EXPECT_EQ(RunMain(("/KandoriPlugIn " + dir.file("kd_")).c_str(), &run), 0);
  ASSERT_TRUE(run.sawWindow);
  EXPECT_EQ(plugInPath, dir.file("kd_"));
  for (UINT state : states) EXPECT_TRUE(state & MF_GRAYED);
  EXPECT_EQ(tab, 5);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes[0].text, "Please check the devices and values of the room.");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes.boxes[0].caption, "Zefora web - Version 2006.6");
}

// A change that answers the CAD product by itself nowhere (the room's airflow, as the ventilation
// page sets it) reaches it all the same: Exit writes the answer once more.
TEST(Shell, APlugInRunAnswersTheCadProductAgainAtExit) {
  zeftest::TempDir dir("plugin");
  zeftest::WriteWholeFile(dir.file("kd_init_in"), kOneDeviceRoom);
  Boxes boxes({IDOK, IDNO});
  MainRun run;
  run.atStart = [] { mainBusinessLogic->Project->GetCurrentRoom()->AirflowEntered = 55; };
  EXPECT_EQ(RunMain(("/KandoriPlugIn " + dir.file("kd_")).c_str(), &run), 0);
  ASSERT_TRUE(run.sawWindow);
  EXPECT_NE(zeftest::ReadWholeFile(dir.file("kd_close_out")).find("<AirFlow>55.000</AirFlow>"), std::string::npos)
      << zeftest::ReadWholeFile(dir.file("kd_close_out"));
}

TEST(Shell, AProjectNamedOnTheCommandLineIsOpenedBeforeTheWindowShows) {
  zeftest::TempDir dir("cmdline");
  const std::string path = dir.file("my project.zwp");
  zeftest::WriteWholeFile(path, zeftest::ReadWholeFile(desktoptest::SampleProject()));
  Boxes boxes;
  MainRun run;
  int rooms = 0;
  run.atStart = [&] { rooms = static_cast<int>(SendDlgItemMessageA(gw_hwnd, MAIN_ID_ROOMCOMBO, CB_GETCOUNT, 0, 0)); };
  EXPECT_EQ(RunMain(("\"" + winport::SystemPath(path) + "\" ignored").c_str(), &run), 0);
  EXPECT_EQ(run.title, "Zefora web - Version 2006.6 - " + winport::SystemPath(path));
  EXPECT_GT(rooms, 1);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(Shell, AProjectThatCannotBeOpenedIsReportedAndTheEmptyProjectRuns) {
  zeftest::TempDir dir("cmdline");
  const std::string path = winport::SystemPath(dir.file("missing.zwp"));
  // The empty project counts as changed: No at the save question of Exit.
  Boxes boxes({IDOK, IDNO});
  MainRun run;
  EXPECT_EQ(RunMain(path.c_str(), &run), 0);
  EXPECT_TRUE(run.sawWindow);
  EXPECT_EQ(run.title, "Zefora web - Version 2006.6");
  ASSERT_GE(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "The project file " + path + " could not be opened.");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
}

TEST(Shell, AFileInUseOpensReadOnlyOnYesAndReadWriteOnNo) {
  zeftest::TempDir dir("inuse");
  const std::string path = dir.file("shared.zwp");
  zeftest::WriteWholeFile(path, zeftest::ReadWholeFile(desktoptest::SampleProject()));
  // Another user has the project open for writing.
  C_BLDll* other = C_BLDll::Create(BL_MODE_WEB, dir.file("other-settings.bin").c_str());
  ASSERT_NE(other, nullptr);
  other->Init();
  ASSERT_EQ(other->LoadProject(path.c_str(), PROJ_MODE_RDWR), 0);
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    Boxes boxes({answer});
    MainRun run;
    int mode = 0;
    run.atStart = [&] { mode = Proj_GetFileOpenMode(mainBusinessLogic->ProjectDb); };
    EXPECT_EQ(RunMain(path.c_str(), &run), 0);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_EQ(mode, answer == IDYES ? PROJ_MODE_READ : PROJ_MODE_RDWR);
  }
  C_BLDll::Dispose(other);
}

TEST(Shell, AWindowClassThatCannotBeRegisteredStopsTheStart) {
  // The class is taken already.
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = mainInstance;
  wc.lpszClassName = "CO2_DIAGRAM";
  ASSERT_TRUE(RegisterClassA(&wc));
  Boxes boxes;
  MainRun run;
  EXPECT_NE(RunMain("", &run), 0);
  EXPECT_FALSE(run.sawWindow);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Cannot create windowclass ?");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
  UnregisterClassA("CO2_DIAGRAM", mainInstance);
}

// The program folder is the folder of the module that carries the desktop's code: a copy of the
// test program in a folder of its own is an installation, here one with a database missing.
int RunCopyIn(const std::string& folder, const std::string& expectedText) {
  const std::string program = folder + "/dranmere_tests";
  zeftest::WriteWholeFile(program, zeftest::ReadWholeFile("/proc/self/exe"));
  chmod(program.c_str(), 0755);
  return zeftest::RunProgram(program, {"--gtest_filter=Shell.ADatabaseThatCannotBeOpenedStopsTheStart", "--gtest_brief=1"},
                             {"ZEF_TEST_CHILD=1", "DRANMERE_EXPECTED_FAILURE=" + expectedText});
}

TEST(Shell, ADatabaseThatCannotBeOpenedStopsTheStart) {
  if (zeftest::InTestChild()) {
    Boxes boxes;
    MainRun run;
    EXPECT_EQ(RunMain("", &run), 1);
    EXPECT_FALSE(run.sawWindow);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::getenv("DRANMERE_EXPECTED_FAILURE"));
    EXPECT_EQ(boxes.boxes[0].caption, "Zefora web");
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(mainBusinessLogic, nullptr);
    return;
  }
  const struct {
    const char* missing;
    const char* text;
  } cases[] = {{"KTText.db", "Fatal error: Can't initialize TextAPI"},
               {"KTTechnicalData.db", "Cannot init technical database."},
               {"Tarsel_06c.zrd", "Cannot init Kandori technical database."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    zeftest::TempDir install("install");
    for (const char* name : {"KTText.db", "KTText.vdd", "KTProject.vdd", "KTTechnicalData.vdd", "KTTechnicalData.db",
                             "Kandzrd.vdd", "Tarsel_06c.zrd", "PDraw.vdd"})
      if (std::strcmp(name, c.missing) != 0)
        zeftest::WriteWholeFile(install.file(name), zeftest::ReadWholeFile(zeftest::TestData(name)));
    EXPECT_EQ(RunCopyIn(install.path(), c.text), 0);
  }
}

}  // namespace
