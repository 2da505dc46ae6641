// The settings dialog over the real business logic, driven as a person drives it: the unit
// system with its labels and airflow units, the pattern stepping round, the colour dialog, the
// hidden second fill kept through OK, the language switch renewing the program, and how the
// dialog looks.
#include "desktop_fixture.h"
#include "dialog_helpers.h"

#include "PText/TextAPI.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using desktoptest::Click;
using desktoptest::Desktop;
using desktoptest::ExpectDialogPicture;
using desktoptest::Person;

// At most 255 characters come back, and a control without text gives an empty string because the
// buffer starts zeroed.
std::string Text(HWND dialog, int control) {
  char text[256] = {};
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return text;
}

int Count(HWND dialog, int control) { return static_cast<int>(SendDlgItemMessageA(dialog, control, CB_GETCOUNT, 0, 0)); }

// The colour in the middle of a control, as drawn.
COLORREF Middle(HWND dialog, int control) {
  // Pending paint messages have to be handled first, or GetPixel would read the colours from
  // before the last click.
  winport::user32::ProcessMessages();
  HWND window = GetDlgItem(dialog, control);
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, r.right / 2, r.bottom / 2);
  ReleaseDC(window, dc);
  return colour;
}

class Settings : public Desktop {
protected:
  // The person has to be in place before Choose, because the dialog is modal and the steps must
  // act while it is open. Each step receives the dialog it works on, and the last one must close
  // the settings dialog so that Choose can return.
  INT_PTR Run(std::vector<std::function<void(HWND)>> steps) {
    Person person(std::move(steps));
    const bool chosen = Choose(CMD_SETTINGS);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(person.Done());
    return chosen;
  }
};

TEST_F(Settings, ImperialUnitsOfferOnlyTheirAirflowAndRelabelTheUnits) {
  std::string siLength, imperialLength, imperialFlow;
  int siFlows = 0, imperialFlows = 0, backFlows = 0;
  // Starts as true, the value the test rejects, so a step that never ran cannot pass as a disabled
  // list.
  bool imperialEnabled = true;
  Run({[&](HWND d) {
    // Selects SI explicitly, so the readings don't depend on the unit system stored before.
    Click(d, 230);
    siLength = Text(d, 211);
    siFlows = Count(d, 208);
    Click(d, 231);
    imperialLength = Text(d, 211);
    imperialFlows = Count(d, 208);
    imperialEnabled = IsWindowEnabled(GetDlgItem(d, 208)) != FALSE;
    imperialFlow = Text(d, 208);
    Click(d, 230);
    backFlows = Count(d, 208);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, 208)));
    Click(d, IDCANCEL);
  }});
  EXPECT_EQ(siFlows, 2);
  EXPECT_EQ(imperialFlows, 1);
  EXPECT_FALSE(imperialEnabled);
  EXPECT_EQ(backFlows, 2);
  EXPECT_NE(siLength, imperialLength);
  EXPECT_EQ(imperialLength, TextAPI_Str(bl()->TextTable, 30049));
  EXPECT_EQ(imperialFlow, TextAPI_Str(bl()->TextTable, 30032));
}

TEST_F(Settings, ThePatternStepsRoundAndTheSecondFillIsKept) {
  const int32_t first = bl()->Settings.BubblePattern1;
  const int32_t colour2 = bl()->Settings.BubbleColor2, pattern2 = bl()->Settings.BubblePattern2;
  // A known colour, so that the solid pattern can be recognised by its pixel.
  bl()->Settings.BubbleColor1 = RGB(200, 0, 0);
  COLORREF atNone = 0, atSolid = 0;
  bool secondShown = true;
  Run({[&](HWND d) {
    secondShown = IsWindowVisible(GetDlgItem(d, 224)) || IsWindowVisible(GetDlgItem(d, 226));
    // Six presses go once round the patterns 1 to 6 and end on the first one again. Starting from
    // 3, press 1 gives (3 + 1 - 1) % 6 + 1 = 4, press 3 gives 6, press 4 wraps to 1 and press 6 is
    // back at 3.
    for (int press = 1; press <= 6; ++press) {
      Click(d, 227);
      const int32_t pattern = (first + press - 1) % 6 + 1;
      if (pattern == 6) atNone = Middle(d, 229);
      if (pattern == 5) atSolid = Middle(d, 229);
    }
    Click(d, IDOK);
  }});
  EXPECT_FALSE(secondShown);
  EXPECT_EQ(atNone, RGB(255, 255, 255));
  EXPECT_EQ(atSolid, RGB(200, 0, 0));
  EXPECT_EQ(bl()->Settings.BubblePattern1, first);
  EXPECT_EQ(bl()->Settings.BubbleColor2, colour2);
  EXPECT_EQ(bl()->Settings.BubblePattern2, pattern2);
}

TEST_F(Settings, ACancelledColourDialogKeepsTheColour) {
  bl()->Settings.BubbleColor1 = RGB(0, 120, 0);
  // Three steps, since the click on 225 opens a second dialog and the settings dialog comes back
  // after it. It ends with OK, not Cancel, so that a wrongly changed colour would be stored and
  // noticed.
  Run({[&](HWND d) { Click(d, 225); },
       [&](HWND colour) { winport::user32::ClickCenter(GetDlgItem(colour, IDCANCEL)); },
       [&](HWND d) { Click(d, IDOK); }});
  EXPECT_EQ(bl()->Settings.BubbleColor1, static_cast<int32_t>(RGB(0, 120, 0)));
}

TEST_F(Settings, GermanRenewsTheProgramAndEnglishBringsItBack) {
  const auto choose = [&](int32_t language) {
    // The language is captured by value, because the step runs after choose has returned.
    return [language](HWND d) {
      HWND list = GetDlgItem(d, 202);
      const int n = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i)
        if (SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == language) {
          SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
          // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the dialog is told of the new
          // selection here.
          SendMessageA(d, WM_COMMAND, MAKEWPARAM(202, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        }
      winport::user32::ProcessMessages();
      Click(d, IDOK);
    };
  };
  Run({choose(1513)});
  EXPECT_EQ(bl()->Settings.LanguageId, 1513);
  // The literal is split because the "e" after \xDF is a hex digit and would be read as part of
  // the escape.
  EXPECT_STREQ(TextAPI_Str(bl()->TextTable, 80007), "&Schlie\xDF" "en");  // code page 1252
  char menu[64] = {};
  // The menu bar is read as well as the text table, to show that the open main window took on the
  // language.
  GetMenuStringA(GetMenu(gw_hwnd), 0, menu, sizeof menu, MF_BYPOSITION);
  EXPECT_STREQ(menu, "&Datei");
  Run({choose(1512)});
  EXPECT_EQ(bl()->Settings.LanguageId, 1512);
  EXPECT_STREQ(TextAPI_Str(bl()->TextTable, 80007), "&Close");
}

TEST_F(Settings, TheDialogAsAPersonSeesIt) {
  Run({[&](HWND d) {
    ExpectDialogPicture(d, "settingsdialog");
    Click(d, IDCANCEL);
  }});
}

}  // namespace
