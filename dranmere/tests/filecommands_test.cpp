// The project file commands through the menu as a person uses them: the save question, the open
// and save dialogs answered by typing, the in-use question, the failures with their messages, and
// the recent-file list in the registry and at the end of the File menu.
#include "desktop_fixture.h"
#include "testpages.h"

#include "Classes/DBProject.h"
#include "PLib/Registry.h"
#include "PProj/PProj.h"

#include <commctrl.h>
#include <zeftest/files.h>

#include <string>
#include <vector>

namespace {

using desktoptest::Boxes;
using desktoptest::CancelDialog;
using desktoptest::Desktop;
using desktoptest::Person;
using desktoptest::TypeFileName;

const char kCaption[] = "Zefora web - Version 2006.6";
const char kSaveQuestion[] = "Save the changes to the current project?";
const UINT kSaveQuestionStyle = MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL;

std::vector<std::string> Recent() {
  char entries[FILE_RECENT_COUNT][MAX_PATH];
  const int n = fileReadRecent(entries);
  return std::vector<std::string>(entries, entries + n);
}

std::vector<std::string> RecentMenuItems() {
  std::vector<std::string> out;
  HMENU file = GetSubMenu(GetMenu(gw_hwnd), 0);
  for (UINT command = CMD_RECENT_FIRST; command <= CMD_RECENT_LAST; ++command) {
    char text[512] = {};
    if (GetMenuStringA(file, command, text, sizeof text, MF_BYCOMMAND) > 0) out.push_back(text);
  }
  return out;
}

class FileCommands : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    desktoptest::pageLog = {};
  }
  bool Modified() const { return bl()->Project->Modified != 0; }
  // The edit field's text when the dialog opened.
  std::function<void(HWND)> ReadProposal(std::string* proposal) {
    return [proposal](HWND dialog) {
      char text[MAX_PATH] = {};
      GetDlgItemTextA(dialog, edt1, text, sizeof text);
      *proposal = text;
    };
  }
  std::function<void(HWND)> ReadTitle(std::string* title) {
    return [title](HWND dialog) {
      char text[256] = {};
      GetWindowTextA(dialog, text, sizeof text);
      *title = text;
    };
  }
  desktoptest::PageInTable page_{0, "TABDLG_PROJECT", desktoptest::RecordingPageProc};
};

TEST_F(FileCommands, NewAsksOnlyWithUnsavedChangesAndCancelKeepsTheProject) {
  ASSERT_FALSE(Modified());
  {
    Boxes boxes;
    ASSERT_TRUE(Choose(CMD_NEW));
    EXPECT_TRUE(boxes.boxes.empty());
  }
  ASSERT_TRUE(Modified());  // a new project counts as changed
  DB_Project* before = bl()->Project;
  {
    Boxes boxes({IDCANCEL});
    ASSERT_TRUE(Choose(CMD_NEW));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kSaveQuestion);
    EXPECT_EQ(boxes.boxes[0].caption, kCaption);
    EXPECT_EQ(boxes.boxes[0].type, kSaveQuestionStyle);
    EXPECT_EQ(boxes.boxes[0].owner, gw_hwnd);
    EXPECT_EQ(bl()->Project, before);
  }
  Boxes boxes({IDNO});
  desktoptest::pageLog = {};
  ASSERT_TRUE(Choose(CMD_NEW));
  EXPECT_NE(bl()->Project, before);
  EXPECT_EQ(desktoptest::pageLog.codes, (std::vector<UINT>{TABN_LEAVE, TABN_RELOAD}));
}

// Yes, and then no save: the command stops and the changes are kept.
TEST_F(FileCommands, AYesWhoseSaveIsCancelledOrFailsStopsTheCommand) {
  ASSERT_TRUE(Choose(CMD_NEW));
  DB_Project* unsaved = bl()->Project;
  {
    Boxes boxes({IDYES});
    Person person({CancelDialog()});
    ASSERT_TRUE(Choose(CMD_NEW));
    EXPECT_TRUE(person.Done());
    EXPECT_EQ(bl()->Project, unsaved);
    EXPECT_TRUE(Modified());
  }
  // A project whose folder has gone cannot be saved.
  const std::string folder = dir_ + "/gone";
  const std::string path = folder + "/project.zwp";
  zeftest::WriteWholeFile(path, zeftest::ReadWholeFile(desktoptest::SampleProject()));
  ASSERT_EQ(bl()->LoadProject(path.c_str(), PROJ_MODE_RDWR), 0);
  bl()->Project->Modified = 1;
  DB_Project* loaded = bl()->Project;
  zeftest::RemoveTree(folder);
  Boxes boxes({IDYES, IDOK});
  ASSERT_TRUE(Choose(CMD_NEW));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].text, "The project could not be saved.");
  EXPECT_EQ(boxes.boxes[1].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
  EXPECT_EQ(bl()->Project, loaded);
}

TEST_F(FileCommands, OpenThroughTheDialogShowsTheProjectAndListsIt) {
  const std::string path = CopyOfSample("open me.zwp");
  Boxes boxes;
  Person person({TypeFileName(path)});
  tabSelectPage(2);
  desktoptest::pageLog = {};
  ASSERT_TRUE(Choose(CMD_OPEN));
  EXPECT_TRUE(person.Done());
  EXPECT_TRUE(boxes.boxes.empty());
  const std::string& shown = path;  // as a person here writes it, though the dialog answers with backslashes
  EXPECT_EQ(Title(), std::string(kCaption) + " - " + shown);
  EXPECT_GT(RoomEntries().size(), 1u);
  EXPECT_EQ(TabCtrl_GetCurSel(tabControl()), 0);
  EXPECT_EQ(Recent(), std::vector<std::string>{shown});
  EXPECT_EQ(RecentMenuItems(), std::vector<std::string>{"&1 " + shown});
  // The project open here (as the command line opens it) is no other user's: choosing it in the
  // dialog, which answers with backslashes, asks nothing.
  ASSERT_EQ(bl()->LoadProject(path.c_str(), PROJ_MODE_RDWR), 0);
  Person again({TypeFileName(path)});
  ASSERT_TRUE(Choose(CMD_OPEN));
  EXPECT_TRUE(again.Done());
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(Proj_GetFileOpenMode(bl()->ProjectDb), PROJ_MODE_RDWR);
}

TEST_F(FileCommands, AFailedOpenIsReportedAndShowsTheNewEmptyProject) {
  ASSERT_EQ(bl()->LoadProject(CopyOfSample("good.zwp").c_str(), PROJ_MODE_RDWR), 0);
  mainUpdateTitle();
  mainFillRoomCombo();
  ASSERT_GT(RoomEntries().size(), 1u);
  const std::string damaged = dir_ + "/damaged.zwp";
  zeftest::WriteWholeFile(damaged, "not a project file at all");
  Boxes boxes({IDOK});
  Person person({TypeFileName(damaged)});
  desktoptest::pageLog = {};
  ASSERT_TRUE(Choose(CMD_OPEN));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "The project file " + damaged + " could not be opened.");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
  // Title, selector and page show the project the business logic now holds.
  EXPECT_EQ(Title(), kCaption);
  EXPECT_EQ(RoomEntries().size(), 1u);
  EXPECT_EQ(desktoptest::pageLog.codes.back(), static_cast<UINT>(TABN_RELOAD));
  EXPECT_TRUE(Recent().empty());
}

TEST_F(FileCommands, CancellingTheOpenDialogOrTheInUseQuestionChangesNothing) {
  const std::string path = CopyOfSample("busy.zwp");
  C_BLDll* other = C_BLDll::Create(BL_MODE_WEB, (dir_ + "/other.bin").c_str());
  ASSERT_NE(other, nullptr);
  other->Init();
  ASSERT_EQ(other->LoadProject(path.c_str(), PROJ_MODE_RDWR), 0);
  DB_Project* before = bl()->Project;
  {
    Person person({CancelDialog()});
    ASSERT_TRUE(Choose(CMD_OPEN));
  }
  {
    Boxes boxes({IDCANCEL});
    Person person({TypeFileName(path)});
    ASSERT_TRUE(Choose(CMD_OPEN));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL));
  }
  EXPECT_EQ(bl()->Project, before);
  EXPECT_EQ(Title(), kCaption);
  // Yes opens it read-only; Save then asks for a new name.
  {
    Boxes boxes({IDYES});
    Person person({TypeFileName(path)});
    ASSERT_TRUE(Choose(CMD_OPEN));
    EXPECT_EQ(Proj_GetFileOpenMode(bl()->ProjectDb), PROJ_MODE_READ);
  }
  std::string proposal;
  Person person({ReadProposal(&proposal), CancelDialog()});
  ASSERT_TRUE(Choose(CMD_SAVE));
  EXPECT_TRUE(person.Done());
  EXPECT_EQ(proposal, "busy.zwp");
  C_BLDll::Dispose(other);
}

TEST_F(FileCommands, SaveAsProposesTheNameSavesAndListsIt) {
  const struct {
    const char* current;
    const char* proposed;
  } cases[] = {{"\\p\\old.ktp", "old.txt"}, {"\\p\\noextension", "noextension"}, {"\\p\\kept.zwp", "kept.zwp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    std::snprintf(bl()->FileName, sizeof bl()->FileName, "%s", c.current);
    std::string proposal, title;
    Person person({ReadProposal(&proposal), ReadTitle(&title), CancelDialog()});
    EXPECT_EQ(fileSaveProjectAs(gw_hwnd), -1);
    EXPECT_EQ(proposal, c.proposed);  // the dialog shows the name in the folder it lists
    EXPECT_EQ(title, "Save as");      // the menu item's text without its mnemonic mark
  }
  bl()->FileName[0] = '\0';
  const std::string path = dir_ + "/saved.zwp";
  desktoptest::pageLog = {};
  Person person({TypeFileName(path)});
  ASSERT_TRUE(Choose(CMD_SAVEAS));
  EXPECT_EQ(desktoptest::pageLog.codes, std::vector<UINT>{TABN_STORE});
  EXPECT_FALSE(zeftest::ReadWholeFile(path).empty());
  EXPECT_FALSE(Modified());
  EXPECT_EQ(Title(), std::string(kCaption) + " - " + path);
  EXPECT_EQ(Recent(), std::vector<std::string>{path});
  // The whole menu was rebuilt: its recent-file items are in the builder's form.
  EXPECT_EQ(RecentMenuItems(), std::vector<std::string>{"&1 : " + path});
  // A plain save writes the same file and leaves the list alone.
  fileAddRecent(gw_hwnd, "\\other.zwp");
  bl()->Project->Modified = 1;
  ASSERT_TRUE(Choose(CMD_SAVE));
  EXPECT_FALSE(Modified());
  EXPECT_EQ(Recent().front(), "\\other.zwp");
}

TEST_F(FileCommands, ASaveThatFailsIsReported) {
  const std::string folder = dir_ + "/gone";
  zeftest::WriteWholeFile(folder + "/p.zwp", zeftest::ReadWholeFile(desktoptest::SampleProject()));
  ASSERT_EQ(bl()->LoadProject((folder + "/p.zwp").c_str(), PROJ_MODE_RDWR), 0);
  zeftest::RemoveTree(folder);
  Boxes boxes({IDOK});
  EXPECT_EQ(fileSaveProject(gw_hwnd), -2);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "The project could not be saved.");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK));
}

TEST_F(FileCommands, ARecentFileOpensAndAMissingOneIsReported) {
  const std::string first = CopyOfSample("first.zwp");
  const std::string second = CopyOfSample("second.zwp");
  fileAddRecent(gw_hwnd, first.c_str());
  fileAddRecent(gw_hwnd, second.c_str());
  Boxes boxes;
  desktoptest::pageLog = {};
  ASSERT_TRUE(Choose(CMD_RECENT_FIRST + 1));
  EXPECT_EQ(Title(), std::string(kCaption) + " - " + first);
  EXPECT_EQ(desktoptest::pageLog.codes, (std::vector<UINT>{TABN_LEAVE, TABN_STORE, TABN_RELOAD}));
  EXPECT_EQ(Recent(), (std::vector<std::string>{first, second}));
  EXPECT_TRUE(boxes.boxes.empty());
  // The other file has gone: reported, and the open project stays.
  zeftest::RemoveTree(second);
  DB_Project* before = bl()->Project;
  boxes.Answer({IDOK});
  ASSERT_TRUE(Choose(CMD_RECENT_FIRST + 1));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "The file no longer exists.");
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(bl()->Project, before);
  EXPECT_EQ(fileOpenRecent(gw_hwnd, 4), FILE_RECENT_NONE);
}

TEST_F(FileCommands, TheRecentListKeepsFiveMostRecentFirstComparedExactly) {
  const struct {
    std::vector<const char*> added;
    std::vector<std::string> list;
  } cases[] = {
      {{"/a", "/b", "/c"}, {"/c", "/b", "/a"}},
      // The first again: unchanged; the third: to the front.
      {{"/a", "/b", "/c", "/c"}, {"/c", "/b", "/a"}},
      {{"/a", "/b", "/c", "/a"}, {"/a", "/c", "/b"}},
      // Another letter case is another file here.
      {{"/p/Plan.zwp", "/p/plan.zwp"}, {"/p/plan.zwp", "/p/Plan.zwp"}},
      // A sixth pushes the fifth out.
      {{"/1", "/2", "/3", "/4", "/5", "/6"}, {"/6", "/5", "/4", "/3", "/2"}},
  };
  for (const auto& c : cases) {
    desktoptest::ClearRecentFiles();
    for (const char* path : c.added) EXPECT_EQ(fileAddRecent(gw_hwnd, path), 0);
    EXPECT_EQ(Recent(), c.list);
    std::vector<std::string> items;
    for (size_t i = 0; i < c.list.size(); ++i) items.push_back("&" + std::to_string(i + 1) + " " + c.list[i]);
    EXPECT_EQ(RecentMenuItems(), items);
  }
  EXPECT_EQ(Reg_GetStringAtt(nullptr, "Recent File List\\File6", "none"), std::string("none"));
  EXPECT_EQ(fileAddRecent(gw_hwnd, nullptr), -1);
  EXPECT_EQ(fileAddRecent(gw_hwnd, ""), -2);
}

TEST_F(FileCommands, ExitAsksAndCancelKeepsTheProgramRunning) {
  ASSERT_TRUE(Choose(CMD_NEW));
  {
    Boxes boxes({IDCANCEL});
    SendMessageA(gw_hwnd, WM_CLOSE, 0, 0);
    winport::user32::ProcessMessages();
    ASSERT_TRUE(IsWindow(gw_hwnd));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kSaveQuestion);
  }
  Boxes boxes({IDNO});
  HWND window = gw_hwnd;
  desktoptest::pageLog = {};
  ASSERT_TRUE(Choose(CMD_EXIT));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(desktoptest::pageLog.codes, (std::vector<UINT>{TABN_STORE, TABN_LEAVE}));
}

}  // namespace
