// The device properties and product catalogue dialogs over the real business logic and the
// sample project, driven as a person drives them: what they show of a product, which choices they
// allow, what a change of choice resets, what they hand back, the product printout, and how each
// dialog looks.
#include "desktop_fixture.h"
#include "dialog_helpers.h"

#include "deviceproperties.h"
#include "productview.h"

#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PProj/PProj.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using desktoptest::Boxes;
using desktoptest::ChooseEntry;
using desktoptest::Click;
using desktoptest::Desktop;
using desktoptest::DropList;
using desktoptest::ExpectDroppedPicture;
using desktoptest::ExpectDialogPicture;
using desktoptest::Opener;
using desktoptest::Person;

// Each row holds a picture size, a control size and the size expected back. Two rows need a second
// scaling. 300x400 in 100x200 by excess goes to 150x200 by the height, is still wider than 100,
// and ends at 100x133, the fraction dropped. 300x200 in 100x50 by shape goes to 100 wide and about
// 66 high, is still taller than 50, and ends at 75x50.
TEST(ProductFit, PicturesShrinkToTheirControlAndNeverGrow) {
  const struct {
    ProductFit rule;
    int w, h, cw, ch;
    int fittedW, fittedH;
  } cases[] = {
      {PRODUCT_FIT_BY_EXCESS, 400, 100, 200, 200, 200, 50},  // too wide: fitted by the width
      {PRODUCT_FIT_BY_EXCESS, 100, 400, 200, 200, 50, 200},  // too tall: fitted by the height
      {PRODUCT_FIT_BY_EXCESS, 120, 80, 200, 200, 120, 80},   // smaller: kept
      {PRODUCT_FIT_BY_EXCESS, 300, 400, 100, 200, 100, 133}, // the height rule leaves it too wide
      {PRODUCT_FIT_BY_SHAPE, 150, 400, 200, 200, 75, 200},   // portrait: at the control's height
      {PRODUCT_FIT_BY_SHAPE, 400, 100, 200, 200, 200, 50},   // landscape: by the width
      {PRODUCT_FIT_BY_SHAPE, 300, 200, 100, 50, 75, 50},     // the width rule leaves it too tall
      {PRODUCT_FIT_BY_SHAPE, 50, 40, 200, 200, 50, 40},      // smaller: kept
  };
  for (const auto& c : cases) {
    // The function overwrites the width and height it is given, so the row's own values are copied
    // first and stay available for the failure text.
    int w = c.w, h = c.h;
    productFitPicture(w, h, c.cw, c.ch, c.rule);
    EXPECT_EQ(w, c.fittedW) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch << " rule " << c.rule;
    EXPECT_EQ(h, c.fittedH) << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch << " rule " << c.rule;
  }
}

// What a step saw of the dialog shown.
struct Seen {
  std::string caption;
  std::vector<int> enabled;  // the controls of interest that were enabled
  // The -1 marks a dialog that was not looked at, or a list that gave no count; an empty list
  // gives 0.
  int dimensions = -1;       // entries of the dimension list
  int soundRows = -1;
  // The cells of the first row joined by single blanks, so that one string comparison covers the
  // row.
  std::string soundFirstRow;
  std::string throwText, typeText, sizeText;
  bool pictureShown = false, drawingShown = false;
};

// The text of the chosen entry, or an empty string when nothing is chosen: CB_GETCURSEL then
// answers CB_ERR, which is negative. CB_GETLBTEXT takes no buffer length, so an entry has to stay
// below the 1024 bytes given here.
std::string ComboText(HWND dialog, int control) {
  const LRESULT index = SendDlgItemMessageA(dialog, control, CB_GETCURSEL, 0, 0);
  if (index < 0) return "";
  char text[1024] = {};
  SendDlgItemMessageA(dialog, control, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// Takes a snapshot by messages that only read, so a step can look before and after a choice and
// compare the two. It has to run while the dialog is open; the tests check the copy after the
// modal call has returned.
Seen Look(HWND dialog) {
  Seen seen;
  char text[256] = {};
  GetWindowTextA(dialog, text, sizeof text);
  seen.caption = text;
  // The order of this list is the order of the ids in `enabled`. A test that compares the whole
  // vector must list its ids in the same order.
  for (int id : {IDC_PRODUCT_THROW, IDC_PRODUCT_TYPE, IDC_PRODUCT_SIZE, IDOK, IDC_PRODUCT_CHANGEALL, IDC_PRODUCT_PRINT})
    if (IsWindowEnabled(GetDlgItem(dialog, id))) seen.enabled.push_back(id);
  seen.dimensions = static_cast<int>(SendDlgItemMessageA(dialog, IDC_PRODUCT_DIMENSIONS, LB_GETCOUNT, 0, 0));
  HWND sound = GetDlgItem(dialog, IDC_PRODUCT_SOUND);
  seen.soundRows = ListView_GetItemCount(sound);
  // Reads up to nine columns of row 0, and none when the list has no rows. The blank goes before
  // every column but the first, so the string starts with the first cell.
  for (int column = 0; column < 9 && seen.soundRows > 0; ++column) {
    char cell[32] = {};
    ListView_GetItemText(sound, 0, column, cell, sizeof cell);
    seen.soundFirstRow += std::string(column ? " " : "") + cell;
  }
  seen.throwText = ComboText(dialog, IDC_PRODUCT_THROW);
  seen.typeText = ComboText(dialog, IDC_PRODUCT_TYPE);
  seen.sizeText = ComboText(dialog, IDC_PRODUCT_SIZE);
  // STM_GETIMAGE answers the bitmap handle set on the control, or 0 when it has none.
  seen.pictureShown = SendDlgItemMessageA(dialog, IDC_PRODUCT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
  seen.drawingShown = SendDlgItemMessageA(dialog, IDC_PRODUCT_DRAWING, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
  return seen;
}

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The sample project opened, its first room current.
class ProductDialogs : public Desktop {
protected:
  // Each test loads its own copy of the sample. The modified mark is cleared after loading, so a
  // mark found later comes from what the test did.
  void SetUp() override {
    Desktop::SetUp();
    path_ = CopyOfSample("products.zwp");
    ASSERT_EQ(bl()->LoadProject(path_.c_str(), PROJ_MODE_RDWR), 0);
    bl()->Project->Modified = 0;
  }
  // Opens the device properties dialog; the steps act on it, the last step closes it.
  INT_PTR DeviceProperties(int32_t type, std::string& code, bool mayChange, int32_t devices,
                           std::vector<std::function<void(HWND)>> steps) {
    // The person has to be ready before the modal call, which does not return until a step has
    // closed the dialog.
    Person person(std::move(steps));
    char buffer[128] = {};
    // The buffer carries the code both ways: the dialog starts from it and leaves the resulting
    // code in it, which then replaces the caller's string. A code longer than 127 characters would
    // be cut here.
    std::snprintf(buffer, sizeof buffer, "%s", code.c_str());
    const INT_PTR result = devicePropertiesDoModal(gw_hwnd, type, buffer, mayChange, devices);
    code = buffer;
    EXPECT_TRUE(person.Done());
    return result;
  }

  std::string path_;
};

TEST_F(ProductDialogs, ASupplyProductIsShownInFull) {
  std::string code = "TSD-400";
  Seen seen;
  const INT_PTR result = DeviceProperties(210, code, true, 0,
                                          {[&](HWND d) {
                                             seen = Look(d);
                                             Click(d, IDCANCEL);
                                           }});
  // The dialog hands back 2 when closed by IDCANCEL;
  // SelectWithTheChangeAllBoxGivesEverySupplyDeviceTheProduct gets 1 for IDOK.
  EXPECT_EQ(result, 2);
  EXPECT_EQ(code, "TSD-400");
  EXPECT_EQ(seen.caption, "Properties");
  // `rfind` with position 0 can match only at the start, so this asks whether the entry begins
  // with the code. The blank after the code matters: without it a longer code such as TSD-4000
  // would match as well.
  EXPECT_EQ(seen.sizeText.rfind("TSD-400 ", 0), 0u) << seen.sizeText;
  EXPECT_FALSE(seen.throwText.empty());
  EXPECT_FALSE(seen.typeText.empty());
  EXPECT_GT(seen.dimensions, 0);
  EXPECT_EQ(seen.soundRows, 2);
  EXPECT_EQ(seen.soundFirstRow.rfind("dL ", 0), 0u) << seen.soundFirstRow;
  EXPECT_TRUE(seen.pictureShown);
  EXPECT_TRUE(seen.drawingShown);
  for (int id : {IDC_PRODUCT_THROW, IDC_PRODUCT_TYPE, IDC_PRODUCT_SIZE, IDOK, IDC_PRODUCT_CHANGEALL, IDC_PRODUCT_PRINT})
    EXPECT_TRUE(Has(seen.enabled, id)) << id;
}

// Centred over the smallest main window (800 x 600 at the screen's corner) each dialog stays on
// the screen, caption included, and its controls lie inside it without covering one another
// (a group box holds its controls).
TEST_F(ProductDialogs, EachDialogFitsOverTheSmallestMainWindow) {
  const auto expectFits = [](HWND d) {
    RECT frame{}, client{};
    GetWindowRect(d, &frame);
    GetClientRect(d, &client);
    EXPECT_GE(frame.left, 0);
    EXPECT_GE(frame.top, 0);
    // The right and bottom of a RECT lie just past the last pixel, so 800 and 600 themselves still
    // fit.
    EXPECT_LE(frame.right, 800);
    EXPECT_LE(frame.bottom, 600);
    std::vector<std::pair<int, RECT>> controls;
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if ((GetWindowLongA(c, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
      RECT r{};
      GetWindowRect(c, &r);
      // Converts from screen coordinates to the dialog's client area. The RECT is passed as its
      // two corner points, hence the 2. The result can be compared with `client`, whose left and
      // top are 0.
      MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
      controls.emplace_back(GetDlgCtrlID(c), r);
    }
    ASSERT_FALSE(controls.empty());
    for (size_t i = 0; i < controls.size(); ++i) {
      const RECT& r = controls[i].second;
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom) << controls[i].first;
      // Starting at i + 1 checks each pair once and never a control against itself. IntersectRect
      // reports only an overlap with an area, so controls that merely touch along an edge pass.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        RECT both{};
        EXPECT_FALSE(IntersectRect(&both, &r, &controls[j].second)) << controls[i].first << " and " << controls[j].first;
      }
    }
  };
  std::string code = "TSD-400";
  DeviceProperties(210, code, true, 0, {[&](HWND d) {
                                          SCOPED_TRACE("device properties");
                                          expectFits(d);
                                          Click(d, IDCANCEL);
                                        }});
  // The catalogue is opened through the main window's command rather than by a direct call, so its
  // person must be waiting before Choose runs.
  Person person({[&](HWND d) {
    SCOPED_TRACE("product catalogue");
    expectFits(d);
    Click(d, IDCANCEL);
  }});
  ASSERT_TRUE(Choose(CMD_CATALOGUE));
  EXPECT_TRUE(person.Done());
}

TEST_F(ProductDialogs, WhatTheCallerAllowsDecidesWhichChoicesAreOpen) {
  // The rows vary the product type, `mayChange`, the device count and the plug-in mode together.
  // With `mayChange` false the supply device of the first row leaves only printing, while the
  // exhaust device still offers type, size and OK. The plug-in row has `mayChange` true, yet throw
  // and type stay closed.
  const struct {
    const char* name;
    int32_t type;
    const char* code;
    bool mayChange;
    int32_t devices;
    bool plugIn;
    std::vector<int> enabled;
  } cases[] = {
      {"results dialog", 210, "TSD-400", false, 3, false, {IDC_PRODUCT_PRINT}},
      {"exhaust device", 220, "TEV-125", false, 0, false, {IDC_PRODUCT_TYPE, IDC_PRODUCT_SIZE, IDOK, IDC_PRODUCT_PRINT}},
      {"plug-in supply", 210, "TSD-400", true, -1, true,
       {IDC_PRODUCT_SIZE, IDOK, IDC_PRODUCT_CHANGEALL, IDC_PRODUCT_PRINT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mode lives in the business logic and outlasts the dialog, so each row sets it anew and
    // the test puts it back to 0 after the loop.
    bl()->PlugInMode = c.plugIn ? 1 : 0;
    std::string code = c.code;
    Seen seen;
    DeviceProperties(c.type, code, c.mayChange, c.devices, {[&](HWND d) {
                                                              seen = Look(d);
                                                              Click(d, IDCANCEL);
                                                            }});
    // Compares the whole vector, so a control that is open but not listed fails just as a missing
    // one does.
    EXPECT_EQ(seen.enabled, c.enabled);
    EXPECT_EQ(seen.sizeText.rfind(std::string(c.code) + " ", 0), 0u) << seen.sizeText;
  }
  bl()->PlugInMode = 0;
}

TEST_F(ProductDialogs, ANewThrowResetsTypeAndSizeAndCloseStillHandsBackTheCode) {
  std::string code = "TSD-400";
  Seen before, afterThrow, afterType;
  std::string throwChosen;
  const INT_PTR result = DeviceProperties(
      210, code, true, 0,
      {[&](HWND d) {
         before = Look(d);
         const int throws = static_cast<int>(SendDlgItemMessageA(d, IDC_PRODUCT_THROW, CB_GETCOUNT, 0, 0));
         // A failed ASSERT leaves only this lambda, not the test. Closing the dialog is therefore
         // a step of its own.
         ASSERT_GT(throws, 1);
         const int current = static_cast<int>(SendDlgItemMessageA(d, IDC_PRODUCT_THROW, CB_GETCURSEL, 0, 0));
         // Picks an entry other than the current one, so the choice is a real change. The check
         // above makes sure that a second entry exists.
         ChooseEntry(d, IDC_PRODUCT_THROW, current == 0 ? 1 : 0);
         afterThrow = Look(d);
         const int types = static_cast<int>(SendDlgItemMessageA(d, IDC_PRODUCT_TYPE, CB_GETCOUNT, 0, 0));
         // With a single type there is nothing to change, and `afterType` then shows the same
         // state as `afterThrow`.
         if (types > 1) ChooseEntry(d, IDC_PRODUCT_TYPE, 1);
         afterType = Look(d);
       },
       [&](HWND d) { Click(d, IDCANCEL); }});
  EXPECT_EQ(result, 2);
  EXPECT_NE(afterThrow.throwText, before.throwText);
  EXPECT_NE(afterThrow.typeText, before.typeText);
  EXPECT_FALSE(afterThrow.sizeText.empty());  // the first size of the new type
  EXPECT_NE(afterThrow.sizeText, before.sizeText);
  // `code` was replaced when the dialog closed. It must be the first word of the size shown last,
  // although the dialog was left by IDCANCEL and not by IDOK.
  EXPECT_EQ(afterType.sizeText.rfind(code + " ", 0), 0u) << code;  // Close hands back the product shown
  EXPECT_EQ(afterType.throwText, afterThrow.throwText);
}

TEST_F(ProductDialogs, SelectWithTheChangeAllBoxGivesEverySupplyDeviceTheProduct) {
  DB_Room* room = bl()->Project->GetCurrentRoom();
  // With a single supply device the test could not tell changing all of them from changing one.
  ASSERT_GT(room->SupDevices.size(), 1u);
  std::string code = "TSD-400";
  std::string chosen;
  const INT_PTR result = DeviceProperties(210, code, true, -1,
                                          {[&](HWND d) {
                                             const int sizes = static_cast<int>(
                                                 SendDlgItemMessageA(d, IDC_PRODUCT_SIZE, CB_GETCOUNT, 0, 0));
                                             ASSERT_GT(sizes, 1);
                                             ChooseEntry(d, IDC_PRODUCT_SIZE, sizes - 1);
                                             // Read before OK is clicked, because the list is gone
                                             // once the dialog closes.
                                             chosen = Look(d).sizeText;
                                             Click(d, IDC_PRODUCT_CHANGEALL);
                                             Click(d, IDOK);
                                           }});
  EXPECT_EQ(result, 1);
  // Guards the test itself: if the last size were TSD-400 again, the comparisons below could pass
  // without any change.
  EXPECT_NE(code, "TSD-400");
  EXPECT_EQ(chosen.rfind(code + " ", 0), 0u) << chosen;
  for (const DB_SupDevice* device : room->SupDevices) EXPECT_STREQ(device->Name, code.c_str());
}

TEST_F(ProductDialogs, PrintMakesTheProductSheetAndOpensIt) {
  std::string code = "TSD-400";
  // Both recorders must exist before Print is clicked: one notes what is started to open the
  // document, the other any message box.
  Opener opener;
  Boxes boxes;
  DeviceProperties(210, code, true, 0, {[&](HWND d) {
                                          // Printing leaves the dialog open, so the step still has
                                          // to close it.
                                          Click(d, IDC_PRODUCT_PRINT);
                                          Click(d, IDCANCEL);
                                        }});
  EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
  ASSERT_EQ(opener.started.size(), 1u);
  // Each recorded start is a list of arguments, and the document is the last of them.
  const std::string& document = opener.started[0].back();
  EXPECT_NE(document.find("ZeforaWebPrintout.pdf"), std::string::npos) << document;
}

TEST_F(ProductDialogs, TheExhaustPagesChoiceMakesTheRoomsExhaustDevice) {
  // Brings the main window in line with the project loaded behind it: title, room list, then the
  // pages. The messages are processed before the current page is asked for, so that the handle is
  // that of the newly selected page.
  mainUpdateTitle();
  mainFillRoomCombo();
  tabNotifyPage(TABN_RELOAD);
  tabSelectPage(3);
  winport::user32::ProcessMessages();
  HWND page = tabCurrentPage();
  // Clicked only when it is not yet checked, so that the page has it checked in either case before
  // the dialog is opened from it.
  if (IsDlgButtonChecked(page, 113) != BST_CHECKED) Click(page, 113);
  Seen seen;
  std::string chosen;
  Person person({[&](HWND d) {
    seen = Look(d);
    const int sizes = static_cast<int>(SendDlgItemMessageA(d, IDC_PRODUCT_SIZE, CB_GETCOUNT, 0, 0));
    ASSERT_GT(sizes, 0);
    ChooseEntry(d, IDC_PRODUCT_SIZE, sizes - 1);
    chosen = Look(d).sizeText;
    Click(d, IDOK);
  }});
  // This click opens the modal dialog, so the person above had to be set up first. The checks that
  // follow need the dialog closed again.
  Click(page, 118);
  EXPECT_TRUE(person.Done());
  // An exhaust device has no throw pattern; its type and size may be chosen.
  EXPECT_FALSE(Has(seen.enabled, IDC_PRODUCT_THROW));
  EXPECT_TRUE(Has(seen.enabled, IDC_PRODUCT_SIZE));
  EXPECT_TRUE(Has(seen.enabled, IDOK));
  // The choice is checked in two places: in the page's field and in the business logic's exhaust
  // device. Both must hold the code that starts the size entry chosen.
  const std::string code = desktoptest::FieldText(119);
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(chosen.rfind(code + " ", 0), 0u) << chosen;
  DLG_EXHAUST_DEVICE exhaust = {};
  ASSERT_EQ(bl()->ExhaustDevice_ReadVar(&exhaust), 0);
  EXPECT_STREQ(exhaust.productCode, code.c_str());
  // Pairs with the successful read above and comes last, after the product code has been compared.
  bl()->ExhaustDevice_FreeVar(&exhaust);
}

// ---- product catalogue ---------------------------------------------------------------------

// Every product the catalogue's radios and lists reach: each principle and kind, each throw, type
// and size, chosen as the person chooses them.
std::vector<std::string> ReachableProducts(HWND d) {
  // Collects the codes in the order visited. Each list is counted again after the choice above it,
  // because a new throw or type changes what the lists below offer.
  std::vector<std::string> codes;
  const auto count = [&](int control) {
    return static_cast<int>(SendDlgItemMessageA(d, control, CB_GETCOUNT, 0, 0));
  };
  for (int radios : {0, 1, 2}) {
    // 105 goes first because 103 and 104 are disabled while 106 is chosen, and a click on them
    // would then do nothing.
    if (radios == 0) Click(d, 105), Click(d, 103);
    if (radios == 1) Click(d, 105), Click(d, 104);
    if (radios == 2) Click(d, 106);
    // At least one pass is needed even when the throw list is empty, or the types and sizes below
    // it would never be visited.
    const int throws = std::max(1, count(IDC_PRODUCT_THROW));
    for (int t = 0; t < throws; ++t) {
      if (count(IDC_PRODUCT_THROW) > 0 && IsWindowEnabled(GetDlgItem(d, IDC_PRODUCT_THROW)))
        ChooseEntry(d, IDC_PRODUCT_THROW, t);
      const int types = count(IDC_PRODUCT_TYPE);
      for (int k = 0; k < types; ++k) {
        ChooseEntry(d, IDC_PRODUCT_TYPE, k);
        const int sizes = count(IDC_PRODUCT_SIZE);
        for (int z = 0; z < sizes; ++z) {
          ChooseEntry(d, IDC_PRODUCT_SIZE, z);
          const std::string text = ComboText(d, IDC_PRODUCT_SIZE);
          // Keeps the part before the first blank, so an entry starting with "TSD-400 " gives
          // "TSD-400". An entry without a blank is kept whole.
          codes.push_back(text.substr(0, text.find(' ')));
        }
      }
    }
  }
  return codes;
}

class Catalogue : public ProductDialogs {
protected:
  // Opens the catalogue by the main window's command. The last step has to close the dialog, as
  // the command returns only after that.
  void Run(std::vector<std::function<void(HWND)>> steps) {
    Person person(std::move(steps));
    ASSERT_TRUE(Choose(CMD_CATALOGUE));
    EXPECT_TRUE(person.Done());
  }
};

TEST_F(Catalogue, TheRadiosChooseWhichProductsTheListsOffer) {
  Seen start, exhaust, displacement;
  bool principleEnabled = true, throwEnabled = true;
  Run({[&](HWND d) {
         start = Look(d);
         EXPECT_EQ(IsDlgButtonChecked(d, 103), BST_CHECKED);
         EXPECT_EQ(IsDlgButtonChecked(d, 105), BST_CHECKED);
         Click(d, 106);
         exhaust = Look(d);
         // True if either principle radio is still open, so the later EXPECT_FALSE demands that
         // both are disabled.
         principleEnabled = IsWindowEnabled(GetDlgItem(d, 103)) || IsWindowEnabled(GetDlgItem(d, 104));
         throwEnabled = IsWindowEnabled(GetDlgItem(d, IDC_PRODUCT_THROW)) != FALSE;
         // Going back to 105 opens the principle radios again, which makes the click on 104 count.
         Click(d, 105);
         Click(d, 104);
         displacement = Look(d);
         EXPECT_EQ(IsDlgButtonChecked(d, 104), BST_CHECKED);
       },
       [&](HWND d) { Click(d, IDCANCEL); }});
  EXPECT_EQ(start.caption, "Properties");
  EXPECT_EQ(start.sizeText.rfind("TSD-", 0), 0u) << start.sizeText;
  EXPECT_EQ(exhaust.sizeText.rfind("TEV-", 0), 0u) << exhaust.sizeText << "/" << exhaust.typeText << "/" << exhaust.throwText;
  EXPECT_FALSE(principleEnabled);
  EXPECT_FALSE(throwEnabled);
  EXPECT_EQ(displacement.sizeText.rfind("TDL-", 0), 0u) << displacement.sizeText;
  // Browsing must leave the project unmarked. SetUp cleared the mark, so anything set here would
  // come from the catalogue.
  EXPECT_FALSE(bl()->Project->Modified);
}

TEST_F(Catalogue, EveryProductIsReachedAndPrintsWithoutTheProject) {
  std::vector<std::string> codes;
  Opener opener;
  Boxes boxes;
  Run({[&](HWND d) {
         codes = ReachableProducts(d);
         // Prints whichever product the walk ended on, the last one reached under 106.
         Click(d, IDC_PRODUCT_PRINT);
       },
       [&](HWND d) { Click(d, IDCANCEL); }});
  // These codes must be among those found; further products in the catalogue do not fail the test.
  for (const char* code : {"TSD-250", "TSD-400", "TSD-600", "TWG-400x150", "TDL-315", "TEV-125"})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
  ASSERT_EQ(opener.started.size(), 1u);
  EXPECT_NE(opener.started[0].back().find("ZeforaWebPrintout.pdf"), std::string::npos);
}

TEST_F(ProductDialogs, EachDialogAsAPersonSeesIt) {
  std::string code = "TSD-400";
  DeviceProperties(210, code, true, 0, {[&](HWND d) {
                                          ExpectDialogPicture(d, "deviceproperties");
                                          // The sizes dropped, each shown whole.
                                          HWND sizes = DropList(d, IDC_PRODUCT_SIZE);
                                          // If no dropped list is found only this picture is left
                                          // out, and the dialog is still closed below.
                                          if (sizes) ExpectDroppedPicture(d, IDC_PRODUCT_SIZE, sizes, "deviceproperties_sizes");
                                          // Folds the list up again before the dialog is closed.
                                          SendDlgItemMessageA(d, IDC_PRODUCT_SIZE, CB_SHOWDROPDOWN, FALSE, 0);
                                          Click(d, IDCANCEL);
                                        }});
  Person person({[&](HWND d) {
                   // The picture is taken with 104 chosen, not with 103, which the catalogue
                   // starts with.
                   Click(d, 104);
                   ExpectDialogPicture(d, "productcatalog");
                   Click(d, IDCANCEL);
                 }});
  ASSERT_TRUE(Choose(CMD_CATALOGUE));
}

}  // namespace
