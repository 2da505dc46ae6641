// The main window: its menu from the run-time table, greyed commands in plug-in mode, the room
// selector and its page notifications, the status bar's key states, help and documents, the
// About dialog, and the window as a person sees it.
#include "desktop_fixture.h"
#include "testpages.h"

#include "documents.h"

#include "Bl/BLPageRecords.h"
#include "PProj/PProj.h"
#include "PTech/PTech.h"
#include "PText/TextAPI.h"

#include <commctrl.h>
#include <winport_gdi.h>
#include <winport_shell.h>
#include <zeftest/canvas.h>
#include <zeftest/files.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using desktoptest::Boxes;
using desktoptest::Desktop;
using desktoptest::pageLog;

// Reads an entry by its place in the menu, not by its command, so that popups and separators can
// be asked for too. The zeroed buffer makes an entry without text, or a position past the end,
// come back as an empty string.
std::string MenuText(HMENU menu, UINT position) {
  char text[512] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

std::vector<std::string> MenuTexts(HMENU menu) {
  std::vector<std::string> out;
  for (UINT i = 0; i < static_cast<UINT>(GetMenuItemCount(menu)); ++i) {
    // For a popup, GetMenuState returns the number of its entries in the high byte, where
    // MF_SEPARATOR (0x800) lies too. The File menu with ten entries gives 0xA00, and 0xA00 & 0x800
    // is not zero, so without the GetSubMenu check it would be listed as "-".
    const bool separator = !GetSubMenu(menu, static_cast<int>(i)) && (GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR);
    out.push_back(separator ? "-" : MenuText(menu, i));
  }
  return out;
}

TEST_F(Desktop, TheMenuIsBuiltFromTheTableWithTheTextsOfTheDatabase) {
  HMENU bar = GetMenu(gw_hwnd);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(MenuTexts(bar), (std::vector<std::string>{"&File", "&Documents", "&Catalogue", "&Help"}));
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 0)), (std::vector<std::string>{"&New", "&Open", "&Save", "Save &as", "-", "&Print",
                                                                     "-", "Se&ttings", "-", "E&xit"}));
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 1)), (std::vector<std::string>{"Product &documentation", "Tarsel on the &web"}));
  // GetMenuItemID gives -1 for a popup, so this also shows that the catalogue is a plain command
  // sitting directly on the bar.
  EXPECT_EQ(GetMenuItemID(bar, 2), static_cast<UINT>(CMD_CATALOGUE));
  EXPECT_EQ(MenuTexts(GetSubMenu(bar, 3)),
            (std::vector<std::string>{"&Contents", "Tarsel &support", "&About Zefora web"}));
  // MF_BYCOMMAND searches the submenus as well. A command that is not found gives -1, which has
  // the MF_GRAYED bits set, so a missing command fails here just as a greyed one does.
  for (UINT command : {CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_SAVEAS})
    EXPECT_FALSE(GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) << command;
}

TEST_F(Desktop, AnotherLanguageRenewsTheMenuTheTabsAndThePageTexts) {
  desktoptest::PageInTable page(0, "TABDLG_PROJECT", desktoptest::RecordingPageProc);
  // Going to another page and back makes the recording page the one shown; the log is cleared only
  // afterwards, so the messages of this switch do not count.
  tabSelectPage(1);
  tabSelectPage(0);
  // The call returns the language set before. It is put back ahead of the checks, which still find
  // German because the menu and the tabs hold the texts they were given while it was set.
  const short before = TextAPI_SetLng(bl()->TextTable, 1513);
  pageLog = {};
  mainBuildMenu(gw_hwnd);
  tabRetext();
  TextAPI_SetLng(bl()->TextTable, before);
  EXPECT_EQ(MenuText(GetMenu(gw_hwnd), 0), "&Datei");
  std::vector<std::string> titles;
  for (int i = 0; i < TAB_PAGE_COUNT; ++i) {
    char text[64] = {};
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    TabCtrl_GetItem(tabControl(), i, &item);
    titles.push_back(text);
  }
  // A hex escape takes in every hex digit that follows, so "\xFC" directly before the f of "ftung"
  // would swallow it; splitting the literal ends the escape. The bytes are single-byte Windows
  // characters, not UTF-8.
  EXPECT_EQ(titles, (std::vector<std::string>{"Projekt", "Raum", "L\xFC" "ftung", "Abluftger\xE4" "te", "Ger\xE4" "te",
                                              "Isovelen"}));
  // Exactly one message: the page renews its texts where it stands and is neither stored nor
  // reloaded.
  EXPECT_EQ(pageLog.codes, std::vector<UINT>{TABN_SETTEXTS});
}

TEST_F(Desktop, InPlugInModeTheFileCommandsStayGreyedWhenTheMenuIsRebuilt) {
  bl()->PlugInMode = 1;
  // A rebuild (after Save as or the settings) lists a recent file too.
  fileAddRecent(gw_hwnd, "/tmp/one.zwp");
  mainBuildMenu(gw_hwnd);
  HMENU bar = GetMenu(gw_hwnd);
  for (UINT command : {CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_SAVEAS}) {
    EXPECT_TRUE(GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED) << command;
    EXPECT_FALSE(Choose(command)) << command;
  }
  EXPECT_FALSE(GetMenuState(bar, CMD_PRINT, MF_BYCOMMAND) & MF_GRAYED);
  // Without recent files the File menu fills positions 0 to 9, so position 11 exists only because
  // the rebuild added entries.
  EXPECT_EQ(MenuText(GetSubMenu(bar, 0), 11), "&1 : /tmp/one.zwp");
  bl()->PlugInMode = 0;
}

// The window as it is drawn, frame included, against its expected picture (the title holds a
// temporary folder's name: the tolerance covers it). DRANMERE_UPDATE_PICTURES=1 renews it.
void ExpectWindowPicture(HWND window, const char* name) { desktoptest::ExpectDesktopPicture(window, name, 0.01); }

// The sample project loaded as the Open command leaves it.
class SampleDesktop : public Desktop {
protected:
  // The base set-up comes first because the sample is opened through the running desktop. A fatal
  // failure here keeps the test body from running, so the tests can rely on a loaded project.
  void SetUp() override {
    Desktop::SetUp();
    ASSERT_FALSE(OpenSample("sample.zwp").empty());
  }
  // Chooses entry i of the room selector as a person does: opens the list and clicks the entry.
  void ChooseRoom(int i) {
    HWND combo = RoomCombo();
    winport::user32::ClickCenter(combo);
    winport::user32::ProcessMessages();
    // The opened list is a window of its own, found through the combo box's info; cbSize must be
    // filled in or the call fails. The entry's rectangle is in that list's client coordinates,
    // which is why the click goes to hwndList and not to the combo box.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    RECT item;
    ASSERT_NE(SendMessageA(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), LB_ERR);
    winport::user32::Click(info.hwndList, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    winport::user32::ProcessMessages();
  }
};

TEST_F(SampleDesktop, TheRoomSelectorListsTheRoomsAndShowsTheCurrentOne) {
  const std::vector<std::string> rooms = RoomEntries();
  ASSERT_GE(rooms.size(), 2u);
  // With start position 0, rfind can match only at the very beginning: "1: Lab" gives 0, while
  // "11: Lab" gives npos.
  EXPECT_EQ(rooms[0].rfind("1: ", 0), 0u) << rooms[0];
  EXPECT_EQ(rooms[1].rfind("2: ", 0), 0u) << rooms[1];
  ASSERT_GE(SelectedRoom(), 0);
  // An entry's item data holds the room's id, which is what must agree with the current room; its
  // position in the list is a separate number.
  EXPECT_EQ(SendMessageA(RoomCombo(), CB_GETITEMDATA, static_cast<WPARAM>(SelectedRoom()), 0), CurrentRoomId());
  char label[64] = {};
  GetDlgItemTextA(gw_hwnd, MAIN_ID_ROOMLABEL, label, sizeof label);
  EXPECT_STREQ(label, "Room");
}

TEST_F(SampleDesktop, ChoosingARoomLetsThePageStoreFirstAndARefusalKeepsTheRoom) {
  desktoptest::PageInTable page(0, "TABDLG_PROJECT", desktoptest::RecordingPageProc);
  tabSelectPage(1);
  tabSelectPage(0);
  const int first = CurrentRoomId();
  const int other = SelectedRoom() == 0 ? 1 : 0;
  const int otherId = static_cast<int>(SendMessageA(RoomCombo(), CB_GETITEMDATA, static_cast<WPARAM>(other), 0));
  // The room already current: nothing happens.
  pageLog = {};
  ChooseRoom(SelectedRoom());
  EXPECT_TRUE(pageLog.codes.empty());
  // The page refuses its store: the room stays, the selector shows it again, the page reloads.
  pageLog = {};
  pageLog.storeAnswer = 1;
  ChooseRoom(other);
  // The selector had already moved to the other entry when the page was asked, so both the current
  // room and the entry shown are checked for having gone back.
  EXPECT_EQ(CurrentRoomId(), first);
  EXPECT_EQ(SendMessageA(RoomCombo(), CB_GETITEMDATA, static_cast<WPARAM>(SelectedRoom()), 0), first);
  EXPECT_EQ(pageLog.codes, (std::vector<UINT>{TABN_STORE, TABN_RELOAD}));
  // The page accepts: the other room becomes current.
  pageLog = {};
  // Clearing the log also reset storeAnswer, so the page no longer refuses. The messages are the
  // same two as after the refusal; only the resulting room differs.
  ChooseRoom(other);
  EXPECT_EQ(CurrentRoomId(), otherId);
  EXPECT_EQ(SelectedRoom(), other);
  EXPECT_EQ(pageLog.codes, (std::vector<UINT>{TABN_STORE, TABN_RELOAD}));
}

TEST_F(SampleDesktop, ARoomChosenWithTheKeysBecomesCurrentToo) {
  // The single press of the down key below reaches entry 1 only when the selector starts at entry
  // 0.
  ASSERT_EQ(SelectedRoom(), 0);
  const int second = static_cast<int>(SendMessageA(RoomCombo(), CB_GETITEMDATA, 1, 0));
  SetFocus(RoomCombo());
  winport::user32::PressKey(VK_DOWN);
  winport::user32::ProcessMessages();
  EXPECT_EQ(SelectedRoom(), 1);
  EXPECT_EQ(CurrentRoomId(), second);
}

TEST_F(SampleDesktop, WithAHundredRoomsAndMoreTheFirstHundredAreListed) {
  int made = static_cast<int>(RoomEntries().size());
  // Counts on from the rooms already loaded: with five of them, 97 are added to reach 102. AddRoom
  // answers 0 when the room was made.
  for (; made < 102; ++made) ASSERT_EQ(bl()->AddRoom(), 0) << "room " << made + 1;
  // The rooms were added directly in the business logic, past the window's own commands, so the
  // selector has to be refilled by hand.
  mainFillRoomCombo();
  EXPECT_EQ(RoomEntries().size(), 100u);
}

// SB_GETTEXTA takes no buffer size, so a part's text must fit the 64 bytes here with its
// terminator. Alignment tabs are returned as part of the text: the leading tab in "\tCAP" centres
// it.
std::string PartText(int part) {
  char text[64] = {};
  SendDlgItemMessageA(gw_hwnd, MAIN_ID_STATUSBAR, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST_F(Desktop, TheStatusBarShowsTheLockKeysWithinATick) {
  winport::user32::UseTestClock(true);
  // The low bit of GetKeyState is the toggle. Caps lock may already be on when the test starts, so
  // the expectations are relative to this: from off, the first press must show "\tCAP" and the
  // second clear it. Two presses also leave the key as it was found.
  const bool capsWasOn = GetKeyState(VK_CAPITAL) & 1;
  winport::user32::PressKey(VK_CAPITAL);
  winport::user32::ProcessMessages();
  ASSERT_NE(GetKeyState(VK_CAPITAL) & 1, capsWasOn ? 1 : 0) << "caps lock did not toggle";
  winport::user32::AdvanceClock(200);
  winport::user32::ProcessMessages();
  EXPECT_EQ(PartText(1), capsWasOn ? "" : "\tCAP");
  winport::user32::PressKey(VK_CAPITAL);
  winport::user32::AdvanceClock(200);
  winport::user32::ProcessMessages();
  EXPECT_EQ(PartText(1), capsWasOn ? "\tCAP" : "");
  winport::user32::UseTestClock(false);
  // The four parts end where the widths of the three texts put them.
  int edges[4] = {};
  // SB_GETPARTS returns the number of parts and fills in their right edges in client coordinates,
  // so strictly rising edges mean that the parts between them have some width.
  ASSERT_EQ(SendDlgItemMessageA(gw_hwnd, MAIN_ID_STATUSBAR, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
  RECT client;
  GetClientRect(gw_hwnd, &client);
  EXPECT_EQ(edges[3], client.right - 20);
  EXPECT_LT(edges[0], edges[1]);
  EXPECT_LT(edges[1], edges[2]);
}

// What the desktop's opener was asked to start.
struct Spawns {
  std::vector<std::vector<std::string>> started;
  winport::SpawnHook previous;
  // The hook is given this object's address as its context, so the object must stay where it is
  // until the destructor puts the previous hook back.
  Spawns() { previous = winport::SetSpawnHook(Hook, this); }
  ~Spawns() { winport::SetSpawnHook(previous, nullptr); }
  static bool Hook(const std::vector<std::string>& argv, void* context) {
    static_cast<Spawns*>(context)->started.push_back(argv);
    return true;
  }
  // The document or address is the last argument, after the program: {"opener", "a.html"} gives
  // "a.html". A call with the program alone gives an empty string, the same as no call at all.
  std::string Last() const { return started.empty() || started.back().size() < 2 ? "" : started.back().back(); }
};

TEST_F(Desktop, HelpOpensTheContentsAndEachPageItsContext) {
  zeftest::TempDir help("help");
  for (const char* page : {"index.html", "5.html", "6.html", "7.html", "8.html", "10.html"})
    zeftest::WriteWholeFile(help.file(std::string("ZeforaWeb_en/") + page), "<html></html>");
  // Only the pages in the ZeforaWeb_en folder were written; the help file named here does not
  // exist itself, and the pages opened are found in the folder that shares its name without the
  // extension.
  std::snprintf(bl()->HelpFile, sizeof bl()->HelpFile, "%s", winport::SystemPath(help.file("ZeforaWeb_en.htm")).c_str());
  Spawns spawns;
  ASSERT_TRUE(Choose(CMD_HELP));
  EXPECT_EQ(spawns.Last(), help.file("ZeforaWeb_en/index.html"));
  // F1 in a field of the page shown, for the project, room, ventilation and exhaust pages.
  const struct {
    int tab;
    int field;
    const char* page;
  } cases[] = {{0, 101, "5.html"}, {1, 102, "6.html"}, {2, 101, "7.html"}, {3, 114, "8.html"}};
  for (const auto& c : cases) {
    tabSelectPage(c.tab);
    // The exhaust page's fields are enabled by its include tick.
    if (c.tab == 3) {
      winport::user32::ClickCenter(GetDlgItem(tabCurrentPage(), 113));
      winport::user32::ProcessMessages();
    }
    SetFocus(GetDlgItem(tabCurrentPage(), c.field));
    winport::user32::PressKey(VK_F1);
    winport::user32::ProcessMessages();
    // Each expected page differs from the one opened before it, so a key press that opened nothing
    // would leave the old entry last and fail here.
    EXPECT_EQ(spawns.Last(), help.file(std::string("ZeforaWeb_en/") + c.page));
    if (c.tab == 3) {
      // The second click takes the tick off again, since an exhaust page with its tick set and no
      // product chosen can refuse to be left.
      winport::user32::ClickCenter(GetDlgItem(tabCurrentPage(), 113));
      winport::user32::ProcessMessages();
    }
  }
  // F1 on the main window itself goes to the page shown.
  tabSelectPage(5);
  SetFocus(gw_hwnd);
  winport::user32::PressKey(VK_F1);
  winport::user32::ProcessMessages();
  EXPECT_EQ(spawns.Last(), help.file("ZeforaWeb_en/10.html"));
}

TEST_F(Desktop, AHelpRequestAPageLeavesToItsParentIsNotPassedRoundAgain) {
  desktoptest::PageInTable page(0, "TABDLG_PROJECT", desktoptest::RecordingPageProc);
  tabSelectPage(1);
  tabSelectPage(0);
  Spawns spawns;
  // The recording page does not answer the help request, so it goes up to the main window, which
  // normally hands help to the page shown. Handing this one back would send it round between the
  // two without end; it must stop, and open nothing.
  SetFocus(tabCurrentPage());
  winport::user32::PressKey(VK_F1);
  winport::user32::ProcessMessages();
  EXPECT_TRUE(spawns.started.empty());
}

TEST_F(Desktop, PrintSettingsAndTheCatalogueOpenTheirDialogsAfterThePageStored) {
  desktoptest::PageInTable page(0, "TABDLG_PROJECT", desktoptest::RecordingPageProc);
  tabSelectPage(1);
  tabSelectPage(0);
  const struct {
    UINT command;
    const char* caption;
    std::vector<UINT> codes;
  } cases[] = {{CMD_PRINT, "Print", {TABN_STORE}}, {CMD_SETTINGS, "Settings", {TABN_STORE}}, {CMD_CATALOGUE, "Properties", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    pageLog = {};
    std::string caption;
    // Must exist before the command is chosen: a modal dialog keeps Choose from returning until it
    // is closed, so the caption is read and Escape pressed from inside that call.
    desktoptest::Person person({[&](HWND dialog) {
      char text[64] = {};
      GetWindowTextA(dialog, text, sizeof text);
      caption = text;
      winport::user32::PressKey(VK_ESCAPE);
    }});
    ASSERT_TRUE(Choose(c.command));
    EXPECT_EQ(caption, c.caption);
    // The whole list is compared, so a further message, such as a reload after the dialog closed,
    // would fail as well. The catalogue opens without asking the page to store.
    EXPECT_EQ(pageLog.codes, c.codes);
  }
}

TEST_F(Desktop, EscapeInTheRoomSelectorGivesTheFocusBack) {
  SetFocus(RoomCombo());
  winport::user32::PressKey(VK_ESCAPE);
  winport::user32::ProcessMessages();
  EXPECT_EQ(GetFocus(), gw_hwnd);
}

TEST_F(Desktop, TheDocumentCommandsOpenTheProgramFoldersDocumentAndTheAddresses) {
  Spawns spawns;
  ASSERT_TRUE(Choose(CMD_DOCUMENT));
  EXPECT_EQ(spawns.Last(), winport::NativePath(bl()->Settings.ProgramDir) + "/velac.prc");
  ASSERT_TRUE(Choose(CMD_WEB));
  // The addresses are entries of the text table, so the expected value is looked up there in the
  // current language.
  EXPECT_EQ(spawns.Last(), TextAPI_Str(bl()->TextTable, 10039));
  ASSERT_TRUE(Choose(CMD_SUPPORT));
  EXPECT_EQ(spawns.Last(), TextAPI_Str(bl()->TextTable, 10040));
}

// The product documentation names every supply and exhaust product of the catalogue by its code,
// and no other.
TEST_F(Desktop, TheProductDocumentationNamesTheCataloguesProducts) {
  std::set<std::string> catalogue;
  for (const char* cls : {"ASD", "AED"}) {
    for (char* record = Tech_FirstMember(bl()->TechDb, const_cast<char*>(cls)); record;) {
      char owner[8] = {}, name[64] = {};
      ASSERT_EQ(Tech_GetClassID(bl()->TechDb, record, owner, name, sizeof name), 0);
      if (!std::strchr(name, '*')) catalogue.insert(name);  // a family's head record is no product
      // The next member is found from the current record, so it must be fetched before that record
      // is released.
      char* next = Tech_NextMember(bl()->TechDb, record);
      Tech_ReleaseRec(record);
      record = next;
    }
  }
  // Two empty sets would compare equal below, so this makes sure that the catalogue was really
  // read.
  ASSERT_GT(catalogue.size(), 10u);
  const std::string text = zeftest::ReadWholeFile(std::string(winport::NativePath(bl()->Settings.ProgramDir)) + "/velac.prc");
  std::set<std::string> documented;
  // Three capitals, a hyphen, a digit, then further digits or x: "TEV-125" is taken whole, while
  // "TEV-" alone is no code.
  const std::regex code("[A-Z]{3}-[0-9][0-9x]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it)
    documented.insert(it->str());
  // Comparing sets finds both a product left out and a code the catalogue lacks, while a code
  // named several times counts once.
  EXPECT_EQ(documented, catalogue);
}

TEST_F(Desktop, TheAboutDialogShowsNameAndVersionAndClosesWithOk) {
  std::string caption, name, version;
  desktoptest::Person person({[&](HWND dialog) {
    // One buffer serves all three reads, each copied out while the dialog is open, because the
    // checks run after OK has closed it.
    char text[256] = {};
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    GetDlgItemTextA(dialog, 401, text, sizeof text);
    name = text;
    GetDlgItemTextA(dialog, 402, text, sizeof text);
    version = text;
    ExpectWindowPicture(dialog, "about");
    winport::user32::ClickCenter(GetDlgItem(dialog, IDOK));
  }});
  ASSERT_TRUE(Choose(CMD_ABOUT));
  EXPECT_TRUE(person.Done());
  EXPECT_EQ(caption, "About Zefora web");
  EXPECT_EQ(name, "Zefora web");
  EXPECT_EQ(version, "Version 2006.6");
}

TEST_F(SampleDesktop, TheMainWindowAsAPersonSeesIt) {
  winport::user32::ProcessMessages();
  // RDW_UPDATENOW paints the frame and all children before the call returns, so the picture does
  // not depend on what earlier steps happened to leave undrawn.
  RedrawWindow(gw_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  winport::user32::ProcessMessages();
  ExpectWindowPicture(gw_hwnd, "mainwindow");
}

}  // namespace
