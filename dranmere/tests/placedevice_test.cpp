// The place device dialog over the sample project: the enabling of a device's and an obstacle's
// fields, the rotation in 90 degree steps, the check that keeps a refused dialog open, decimal
// commas, and the close box that stores like OK.
#include "desktop_fixture.h"
#include "placedevice.h"

#include "Bl/BLPageRecords.h"
#include "PProj/PProj.h"
#include "PText/TextAPI.h"

#include <string>

namespace desktoptest {
namespace {

constexpr int kDevice = 1000002;
constexpr int kObstacle = 1000001;

class PlaceDevice : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    ASSERT_EQ(bl()->LoadProject(CopyOfSample("sample.zwp").c_str(), PROJ_MODE_RDWR), 0);
  }
  // The part's placement as the business logic holds it (lengths in metres).
  struct Place {
    double x, y;
    int rotation;
  };
  Place Placement() {
    DLG_DEVICE_PLACEMENT r = {};
    bl()->PlaceDevice_ReadVar(&r);
    return {r.x, r.y, r.rotation};
  }
  static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  static std::string Text(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
};

// A device: its height, direction and rotate controls, not the obstacle's size. Four turns bring
// it back; each is in the model at once, and Close keeps them.
TEST_F(PlaceDevice, ADeviceTurnsIn90DegreeStepsAndCloseKeepsTheTurns) {
  bl()->SetCurrentPart(kDevice);
  const Place start = Placement();
  std::vector<int> turns;
  bool enablingChecked = false;
  Person person({[&](HWND dialog) {
                   enablingChecked = true;
                   for (int id : {103, 108, 160, 201}) EXPECT_TRUE(Enabled(dialog, id)) << id;
                   for (int id : {104, 105, 106, 410}) EXPECT_FALSE(Enabled(dialog, id)) << id;
                   EXPECT_EQ(Text(dialog), TextAPI_Str(bl()->TextTable, 81704));
                   for (int i = 0; i < 4; ++i) {
                     SendMessageA(dialog, WM_COMMAND, IDC_PLACE_ROTATE, 0);
                     turns.push_back(Placement().rotation);
                   }
                   SendMessageA(dialog, WM_COMMAND, IDC_PLACE_ROTATE, 0);
                 },
                 [](HWND dialog) {
                   winport::user32::ProcessMessages();
                   ExpectDesktopPicture(dialog, "placedevice", 0.01);
                   winport::user32::ClickCenter(GetDlgItem(dialog, IDC_PLACE_CLOSE));
                 }});
  EXPECT_EQ(placeDeviceDoModal(gw_hwnd), IDC_PLACE_CLOSE);
  EXPECT_TRUE(enablingChecked);
  EXPECT_EQ(turns, (std::vector<int>{(start.rotation + 90) % 360, (start.rotation + 180) % 360,
                                     (start.rotation + 270) % 360, start.rotation}));
  EXPECT_EQ(Placement().rotation, (start.rotation + 90) % 360);
}

// A value the business logic refuses keeps the dialog open with its reason; a decimal comma reads
// as a point; the close box then stores like OK.
TEST_F(PlaceDevice, ARefusedCheckStaysOpenAndTheCloseBoxStoresLikeOk) {
  bl()->SetCurrentPart(kDevice);
  Boxes boxes;
  HWND shown = nullptr;
  Person person({[&](HWND dialog) {
                   shown = dialog;
                   SetDlgItemTextA(dialog, IDC_PLACE_X, "999");
                   winport::user32::ClickCenter(GetDlgItem(dialog, IDOK));
                 },
                 [&](HWND dialog) {
                   EXPECT_EQ(dialog, shown);
                   EXPECT_EQ(boxes.boxes.size(), 1u);
                   SetDlgItemTextA(dialog, IDC_PLACE_X, "2,25");
                   SetDlgItemTextA(dialog, IDC_PLACE_Y, "1,5");
                   PostMessageA(dialog, WM_CLOSE, 0, 0);
                 }});
  EXPECT_EQ(placeDeviceDoModal(gw_hwnd), IDOK);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, TextAPI_Str(bl()->TextTable, 1));
  EXPECT_FALSE(boxes.boxes[0].text.empty());
  EXPECT_NE(boxes.boxes[0].type & MB_ICONWARNING, 0u);
  const Place after = Placement();
  EXPECT_DOUBLE_EQ(after.x, 2.25);
  EXPECT_DOUBLE_EQ(after.y, 1.5);
}

// An obstacle: its size fields, not the device's height, direction and rotate controls; the
// caption names the obstacle. Close stores nothing.
TEST_F(PlaceDevice, AnObstacleOffersItsSizeAndCloseStoresNothing) {
  bl()->SetCurrentPart(kObstacle);
  const Place start = Placement();
  Person person({[&](HWND dialog) {
                   for (int id : {104, 105, 106, 410, 704}) EXPECT_TRUE(Enabled(dialog, id)) << id;
                   for (int id : {103, 108, 160, 201, 412}) EXPECT_FALSE(Enabled(dialog, id)) << id;
                   EXPECT_EQ(Text(dialog), TextAPI_Str(bl()->TextTable, 20052));
                   EXPECT_EQ(Text(GetDlgItem(dialog, 408)), TextAPI_Str(bl()->TextTable, 20051));
                   SetDlgItemTextA(dialog, IDC_PLACE_X, "2");
                 },
                 [](HWND dialog) { winport::user32::ClickCenter(GetDlgItem(dialog, IDC_PLACE_CLOSE)); }});
  EXPECT_EQ(placeDeviceDoModal(gw_hwnd), IDC_PLACE_CLOSE);
  EXPECT_DOUBLE_EQ(Placement().x, start.x);
}

// Whether the control's text, in its font, fits inside it: statics break their lines within their
// width and height; a check box has its box beside the text.
bool TextFits(HWND control, std::string* text) {
  char buffer[256] = {};
  GetWindowTextA(control, buffer, sizeof buffer);
  *text = buffer;
  RECT client;
  GetClientRect(control, &client);
  char className[32] = {};
  GetClassNameA(control, className, sizeof className);
  const bool button = std::string(className) == "Button";
  if (button) client.right -= 16;
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT needed = client;
  DrawTextA(dc, buffer, -1, &needed, DT_CALCRECT | (button ? DT_SINGLELINE : DT_WORDBREAK));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return needed.right <= client.right && needed.bottom <= client.bottom;
}

// Every label, heading and the check box holds its whole text, for a device and for an obstacle,
// in each language of the text database.
TEST_F(PlaceDevice, EveryLabelHoldsItsTextInEachLanguage) {
  const short language = TextAPI_GetLng(bl()->TextTable);
  for (short lng : {1512, 1513})
    for (int part : {kDevice, kObstacle}) {
      TextAPI_SetLng(bl()->TextTable, lng);
      bl()->SetCurrentPart(part);
      Person person({[&](HWND dialog) {
        for (int id : {401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 108}) {
          std::string text;
          EXPECT_TRUE(TextFits(GetDlgItem(dialog, id), &text)) << lng << " " << part << " " << id << " " << text;
          EXPECT_FALSE(text.empty()) << id;
        }
        winport::user32::ClickCenter(GetDlgItem(dialog, IDC_PLACE_CLOSE));
      }});
      EXPECT_EQ(placeDeviceDoModal(gw_hwnd), IDC_PLACE_CLOSE);
    }
  TextAPI_SetLng(bl()->TextTable, language);
}

}  // namespace
}  // namespace desktoptest
