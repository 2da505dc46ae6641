// The printout dialog over the real business logic and the sample project, driven as a person
// drives it: the enable chain of the contents, the rooms' print flags changed at once, what Close
// stores, Preview making the sample's PDF and opening it, e-mail through the mail program, and
// every failure said; and how the dialog looks.
#include "desktop_fixture.h"
#include "dialog_helpers.h"

#include "Classes/DBProject.h"
#include "PProj/PProj.h"

#include <zeftest/files.h>
#include <zeftest/mail.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using desktoptest::Boxes;
using desktoptest::Click;
using desktoptest::Desktop;
using desktoptest::ExpectDialogPicture;
using desktoptest::Opener;
using desktoptest::Person;

bool Enabled(HWND dialog, int control) { return IsWindowEnabled(GetDlgItem(dialog, control)) != FALSE; }

// Clicks the room line of the list at its position, as the person does.
void ClickRoom(HWND dialog, int index) {
  HWND list = GetDlgItem(dialog, 101);
  RECT item;
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  winport::user32::Click(list, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
  winport::user32::ProcessMessages();
}

class Printout : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    path_ = CopyOfSample("printout.zwp");
    ASSERT_EQ(bl()->LoadProject(path_.c_str(), PROJ_MODE_RDWR), 0);
    bl()->Project->Modified = 0;
  }
  void Run(std::vector<std::function<void(HWND)>> steps) {
    Person person(std::move(steps));
    ASSERT_TRUE(Choose(CMD_PRINT));
    EXPECT_TRUE(person.Done());
  }
  // The print flag of the room at the position, as the business logic keeps it.
  int Flag(int i) const {
    DLG_PRINT_ROOM room = {};
    room.index = i;
    EXPECT_EQ(bl()->Print_GetCurrentRoom(&room), 0);
    return room.selected;
  }

  std::string path_;
};

TEST_F(Printout, TechnicalInformationEnablesWhatItHolds) {
  const int held[] = {115, 116, 401, 110, 111, 112, 113, 114, 510, 511, 512, 513, 514};
  Run({[&](HWND d) {
    if (IsDlgButtonChecked(d, 103) != BST_CHECKED) Click(d, 103);
    for (int id : held) EXPECT_TRUE(Enabled(d, id)) << id;
    Click(d, 103);
    for (int id : held) EXPECT_FALSE(Enabled(d, id)) << id;
    EXPECT_TRUE(Enabled(d, 102));
    EXPECT_TRUE(Enabled(d, 104));
    Click(d, 204);
  }});
}

TEST_F(Printout, ARoomsPrintFlagChangesAtOnceAndCloseStoresTheChoices) {
  const int32_t kind = bl()->Project->OutputKind;
  const int before = Flag(1);
  int during = before;
  Run({[&](HWND d) {
    ClickRoom(d, 1);
    during = Flag(1);
    // Neither format ticked, the summary and the view from above changed.
    CheckDlgButton(d, 105, BST_UNCHECKED);
    CheckDlgButton(d, 106, BST_UNCHECKED);
    if (IsDlgButtonChecked(d, 103) != BST_CHECKED) Click(d, 103);
    CheckDlgButton(d, 104, BST_CHECKED);
    CheckDlgButton(d, 110, BST_CHECKED);
    CheckDlgButton(d, 111, BST_UNCHECKED);
    Click(d, 204);
  }});
  EXPECT_EQ(during, before ? 0 : 1);
  EXPECT_EQ(bl()->Project->OutputKind, kind);
  EXPECT_EQ(bl()->Project->PrintViews & 3, 1);
  DLG_PRINT stored = {};
  ASSERT_EQ(bl()->Print_ReadVar(&stored), 0);
  EXPECT_EQ(stored.summary, 1);
  EXPECT_EQ(stored.technical, 1);
}

TEST_F(Printout, PreviewMakesTheSamplesPdfAndOpensIt) {
  Opener opener;
  Boxes boxes;
  Run({[&](HWND d) {
         Click(d, 201);
         CheckRadioButton(d, 105, 106, 105);
         Click(d, 203);
       },
       [&](HWND d) { Click(d, 204); }});
  EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
  for (int i = 0; i < static_cast<int>(bl()->Project->Rooms.size()); ++i) EXPECT_EQ(Flag(i), 1);
  ASSERT_EQ(opener.started.size(), 1u);
  const std::string document = opener.started[0].back();
  EXPECT_NE(document.find("ZeforaWebPrintout.pdf"), std::string::npos) << document;
  EXPECT_EQ(zeftest::ReadWholeFile(document).rfind("%PDF", 0), 0u) << document;
}

TEST_F(Printout, MailSendsTheDocumentAndEveryFailureIsSaid) {
  zeftest::MailCatcher mail;
  Opener opener;
  Boxes boxes;
  Run({[&](HWND d) {
         Click(d, 201);
         Click(d, 205);
         mail.status = 1;
         Click(d, 205);
         Click(d, 202);
         Click(d, 203);
       },
       [&](HWND d) { Click(d, 204); }});
  ASSERT_EQ(mail.calls.size(), 2u);
  EXPECT_EQ(mail.calls[0][0], "xdg-email");
  EXPECT_NE(mail.calls[0].back().find("ZeforaWebPrintout"), std::string::npos) << mail.calls[0].back();
  EXPECT_TRUE(opener.started.empty());  // mail opens nothing, and nothing was printed last
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].text, "The printout could not be sent by e-mail.");
  EXPECT_EQ(boxes.boxes[1].text, "No room with devices is selected for printing.");
  EXPECT_EQ(boxes.boxes[1].caption, "Zefora web");
  EXPECT_EQ(boxes.boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(Printout, HelpOpensItsPage) {
  zeftest::TempDir help("help");
  zeftest::WriteWholeFile(help.file("ZeforaWeb_en/15.html"), "<html></html>");
  std::snprintf(bl()->HelpFile, sizeof bl()->HelpFile, "%s", winport::SystemPath(help.file("ZeforaWeb_en.htm")).c_str());
  Opener opener;
  Run({[&](HWND d) {
         SendMessageA(d, WM_HELP, 0, 0);
         winport::user32::ProcessMessages();
       },
       [&](HWND d) { Click(d, 204); }});
  ASSERT_FALSE(opener.started.empty());
  EXPECT_EQ(opener.started.back().back(), help.file("ZeforaWeb_en/15.html"));
}

TEST_F(Printout, TheDialogAsAPersonSeesIt) {
  Run({[&](HWND d) {
    ClickRoom(d, 0);
    winport::user32::ProcessMessages();
    ExpectDialogPicture(d, "printoutdialog");
    Click(d, 204);
  }});
}

}  // namespace
