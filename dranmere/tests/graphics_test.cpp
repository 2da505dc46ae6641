// The room graphics window over the sample project: the plan it draws, the parts it finds under
// the mouse, the drags that move and resize them, and the views of the isovel page.
#include "desktop_fixture.h"
#include "graphicswindow.h"

#include "Bl/BLPageRecords.h"
#include "PDraw.h"
#include "PProj/PProj.h"

#include <zeftest/canvas.h>

#include <cstdio>

namespace desktoptest {
namespace {

// A host window with the plan (or the view) and the page's four position texts, as the device
// page places them.
class Plan : public Desktop {
protected:
  void SetUp() override {
    Desktop::SetUp();
    ASSERT_EQ(bl()->LoadProject(CopyOfSample("sample.zwp").c_str(), PROJ_MODE_RDWR), 0);
    host_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 460, nullptr, nullptr, mainInstance,
                            nullptr);
    ASSERT_NE(host_, nullptr);
    for (int id = GRAPHICS_TEXT_POSITION; id <= GRAPHICS_TEXT_NAME; ++id)
      CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_READONLY, 10 + (id - GRAPHICS_TEXT_POSITION) * 150,
                      420, 140, 20, host_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), mainInstance, nullptr);
  }
  void TearDown() override {
    if (host_) DestroyWindow(host_);
    bl()->DevicePosition_FreeVar(&devicePosition);
    bl()->PlugInMode = 0;
    Desktop::TearDown();
  }
  // Makes the graphics window with the control id and lets it paint.
  HWND Show(int id) {
    graphics_ = CreateWindowExA(0, "Zefora Graphics Window", "", WS_CHILD | WS_VISIBLE, 10, 10, 620, 400, host_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), mainInstance, nullptr);
    winport::user32::ProcessMessages();
    UpdateWindow(graphics_);
    return graphics_;
  }
  void Send(UINT message, int x, int y, WPARAM keys = 0) {
    SendMessageA(graphics_, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  // A drag as the message loop delivers it: the repaint that a press on another part asks for
  // comes before the moves.
  void Drag(int x0, int y0, int x1, int y1) {
    Send(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
    winport::user32::ProcessMessages();
    Send(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
    Send(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
    Send(WM_LBUTTONUP, x1, y1);
    winport::user32::ProcessMessages();
  }
  std::string Text(int id) {
    char text[256] = {};
    GetDlgItemTextA(host_, id, text, sizeof text);
    return text;
  }
  HWND host_ = nullptr;
  HWND graphics_ = nullptr;
};

// The supply device at the left of the sample's office and the obstacle along its upper wall, as
// the plan draws them (client pixels).
constexpr int kDevice = 1000002;
constexpr int kObstacle = 1000001;

// The placement of a part in metres, as the place device dialog reads it.
struct Place {
  double x, y, length, width;
  int rotation;
};
Place Placement(C_BLDll* bl, int part) {
  bl->SetCurrentPart(part);
  DLG_DEVICE_PLACEMENT r = {};
  bl->PlaceDevice_ReadVar(&r);
  return {r.x, r.y, r.length, r.width, r.rotation};
}

// The cursor shape of a drag mode.
LPCSTR CursorOf(int mode) {
  switch (mode) {
  case DRAG_MOVE: return IDC_SIZEALL;
  case DRAG_LEFT:
  case DRAG_RIGHT: return IDC_SIZEWE;
  case DRAG_TOP:
  case DRAG_BOTTOM: return IDC_SIZENS;
  default: return IDC_ARROW;
  }
}

// The current supply device or obstacle of the current room, 0 none.
int CurrentPart(C_BLDll* bl) {
  DLG_DEVICE_POSITION p = {};
  bl->DevicePosition_ReadVar(&p);
  bl->DevicePosition_FreeVar(&p);
  return p.currentPart;
}

// The window's pixels as they are on the screen.
std::vector<int> Pixels(HWND window, zeftest::Canvas& canvas) {
  HDC dc = GetDC(window);
  BitBlt(canvas.dc, 0, 0, canvas.w, canvas.h, dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
  return zeftest::GreyPixels(canvas);
}

void ExpectGraphicsPicture(HWND window, const char* name) {
  RECT r;
  GetClientRect(window, &r);
  zeftest::Canvas canvas(r.right, r.bottom);
  Pixels(window, canvas);
  zeftest::ExpectPicture(canvas, std::string(DRANMERE_TEST_PICTURES) + "/" + name + ".png", name, 0.01,
                         std::getenv("DRANMERE_UPDATE_PICTURES") != nullptr);
}

TEST_F(Plan, ThePlanShowsTheRoomWithItsPartsAndFillsTheRecordForTheHitTests) {
  Show(GRAPHICS_PLAN_ID);
  // The record is packed: its fields are read into locals.
  const int devices = devicePosition.deviceCount, obstacles = devicePosition.obstacleCount;
  ASSERT_EQ(devices, 2);
  ASSERT_EQ(obstacles, 1);
  const double scale = devicePosition.scale;
  EXPECT_GT(scale, 0);
  const int device = devicePosition.devices[0].id, obstacle = devicePosition.obstacles[0].id;
  EXPECT_EQ(device, kDevice);
  EXPECT_EQ(obstacle, kObstacle);
  ExpectGraphicsPicture(graphics_, "plan");
}

TEST_F(Plan, ADragMovesTheDeviceByTheDraggedDistanceAndTheSavedProjectKeepsIt) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const double mmPerPixel = 1 / devicePosition.scale;
  const Place before = Placement(bl(), kDevice);
  const int x = static_cast<int>(d.x + d.sizeX / 2), y = static_cast<int>(d.y - d.sizeY / 2);
  Drag(x, y, x + 33, y + 33);
  const Place after = Placement(bl(), kDevice);
  // Down the picture is towards the lower wall; one pixel of rounding either way.
  EXPECT_NEAR(after.x - before.x, 33 * mmPerPixel / 1000, mmPerPixel / 1000);
  EXPECT_NEAR(after.y - before.y, -33 * mmPerPixel / 1000, mmPerPixel / 1000);
  EXPECT_EQ(after.rotation, before.rotation);

  const std::string path = dir_ + "/moved.zwp";
  ASSERT_EQ(bl()->SaveProject(path.c_str()), 0);
  ASSERT_EQ(bl()->LoadProject(path.c_str(), PROJ_MODE_RDWR), 0);
  const Place reopened = Placement(bl(), kDevice);
  EXPECT_NEAR(reopened.x, after.x, 1e-6);
  EXPECT_NEAR(reopened.y, after.y, 1e-6);
}

TEST_F(Plan, DraggingAnObstaclesRightEdgeMakesItLonger) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_OBSTACLE_RECORD o = devicePosition.obstacles[0];
  const double mmPerPixel = 1 / devicePosition.scale;
  const Place before = Placement(bl(), kObstacle);
  const int right = static_cast<int>(o.x + o.sizeX), y = static_cast<int>(o.y - o.sizeY / 2);
  Drag(right, y, right + 33, y);
  const Place after = Placement(bl(), kObstacle);
  EXPECT_NEAR(after.length - before.length, 33 * mmPerPixel / 1000, 2 * mmPerPixel / 1000);
  EXPECT_NEAR(after.width, before.width, 1e-6);
}

// Where a press starts which drag: edges of an obstacle before its inside, left and right before
// top and bottom; devices by their box widened by 7 pixels; nothing elsewhere. A press and
// release without a move commits nothing.
TEST_F(Plan, APressFindsThePartAndTheDragModeAndAClickAloneCommitsNothing) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_OBSTACLE_RECORD o = devicePosition.obstacles[0];
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y), ow = static_cast<int>(o.sizeX),
            oh = static_cast<int>(o.sizeY);
  const int dx = static_cast<int>(d.x), dy = static_cast<int>(d.y);
  struct Case {
    int x, y;
    bool plugIn;
    int mode;
    int part;  // current afterwards; 0: unchanged
  } cases[] = {
      {ox, oy - oh / 2, false, DRAG_LEFT, kObstacle},
      {ox - 5, oy - oh - 5, false, DRAG_LEFT, kObstacle},  // a corner: left before top
      {ox + ow, oy - oh / 2, false, DRAG_RIGHT, kObstacle},
      {ox + ow / 2, oy - oh + 1, false, DRAG_TOP, kObstacle},
      {ox + ow / 2, oy - 1, false, DRAG_BOTTOM, kObstacle},
      {ox + ow / 2, oy - oh / 2, false, DRAG_MOVE, kObstacle},
      {dx + 8, dy - 8, false, DRAG_MOVE, kDevice},
      {dx - 7, dy - 8, false, DRAG_MOVE, kDevice},
      {dx - 8, dy - 8, false, DRAG_NONE, 0},
      {300, 300, false, DRAG_NONE, 0},
      {dx + 8, dy - 8, true, DRAG_NONE, kDevice},  // the CAD product's devices stay put
      {ox + ow / 2, oy - oh / 2, true, DRAG_MOVE, kObstacle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.plugIn ? " plug-in" : ""));
    const Place before = Placement(bl(), c.part ? c.part : kDevice);
    bl()->SetCurrentPart(c.part == kDevice ? kObstacle : kDevice);
    bl()->PlugInMode = c.plugIn;
    InvalidateRect(graphics_, nullptr, TRUE);
    UpdateWindow(graphics_);
    const int currentBefore = CurrentPart(bl());
    Send(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
    EXPECT_EQ(graphicsState.dragMode, c.mode);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, CursorOf(c.mode)));
    EXPECT_EQ(GetCapture(), c.mode == DRAG_NONE ? nullptr : graphics_);
    EXPECT_EQ(CurrentPart(bl()), c.part ? c.part : currentBefore);
    Send(WM_LBUTTONUP, c.x, c.y);
    EXPECT_EQ(graphicsState.dragMode, DRAG_NONE);
    EXPECT_EQ(GetCapture(), nullptr);
    const Place after = Placement(bl(), c.part ? c.part : kDevice);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.length, before.length);
    EXPECT_EQ(after.rotation, before.rotation);
  }
  bl()->PlugInMode = 0;
}

// Of two overlapping records of one kind the later wins; an obstacle over a device is taken first.
TEST_F(Plan, OverlappingPartsGiveTheLaterRecordAndTheObstacleFirst) {
  Show(GRAPHICS_PLAN_ID);
  DLG_DEVICE_RECORD* devices = devicePosition.devices;
  const DLG_OBSTACLE_RECORD& o = devicePosition.obstacles[0];
  devices[1].x = devices[0].x;
  devices[1].y = devices[0].y;
  const int x = static_cast<int>(devices[0].x + 4), y = static_cast<int>(devices[0].y - 4);
  EXPECT_EQ(graphicsHitDevice(x, y), &devices[1]);
  devices[0].x = o.x + 40;
  devices[0].y = o.y;
  devices[1].x = o.x + 40;
  devices[1].y = o.y;
  Send(WM_LBUTTONDOWN, static_cast<int>(o.x + 44), static_cast<int>(o.y - 12), MK_LBUTTON);
  EXPECT_EQ(graphicsState.draggedPart, kObstacle);
  Send(WM_LBUTTONUP, static_cast<int>(o.x + 44), static_cast<int>(o.y - 12));
}

// The working box while the mouse is far outside the room: a moved box stops one pixel beyond the
// room's lines, an obstacle keeps at least 2 pixels across and up.
TEST_F(Plan, TheRubberBandIsClampedToTheRoom) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_OBSTACLE_RECORD o = devicePosition.obstacles[0];
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const double RX = devicePosition.roomCorner[0], RY = devicePosition.roomCorner[1];
  const double RW = devicePosition.roomSize[0], RH = devicePosition.roomSize[1];
  const int dx = static_cast<int>(d.x + 8), dy = static_cast<int>(d.y - 8);
  const int oy = static_cast<int>(o.y - o.sizeY / 2), ox = static_cast<int>(o.x + o.sizeX / 2);
  struct Case {
    int x0, y0, x1, y1;
    int mode;
    double left, bottom, width, height;  // the working box expected
  } cases[] = {
      {dx, dy, -200, dy, DRAG_MOVE, d.x + static_cast<int>(RX - d.x - 1), d.y, d.sizeX, d.sizeY},
      {dx, dy, 900, dy, DRAG_MOVE, d.x + static_cast<int>(RX + RW - d.x - d.sizeX + 1), d.y, d.sizeX, d.sizeY},
      {dx, dy, dx, -300, DRAG_MOVE, d.x, d.y + static_cast<int>(RY - RH + d.sizeY - d.y - 1), d.sizeX, d.sizeY},
      {dx, dy, dx, 900, DRAG_MOVE, d.x, d.y + static_cast<int>(RY - d.y + 1), d.sizeX, d.sizeY},
      {static_cast<int>(o.x), oy, 900, oy, DRAG_LEFT, o.x + o.sizeX - 2, o.y, 2, o.sizeY},
      {static_cast<int>(o.x), oy, -50, oy, DRAG_LEFT, o.x + static_cast<int>(RX - o.x - 1),  o.y,
       o.sizeX - static_cast<int>(RX - o.x - 1), o.sizeY},
      {static_cast<int>(o.x + o.sizeX), oy, 0, oy, DRAG_RIGHT, o.x, o.y, 2, o.sizeY},
      {ox, static_cast<int>(o.y - o.sizeY + 1), ox, -100, DRAG_TOP, o.x, o.y, o.sizeX,
       o.sizeY - static_cast<int>(RY - RH - o.y - 1 + o.sizeY)},
      {ox, static_cast<int>(o.y - 1), ox, 900, DRAG_BOTTOM, o.x, o.y + static_cast<int>(RY - o.y + 1), o.sizeX,
       o.sizeY + static_cast<int>(RY - o.y + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    Send(WM_LBUTTONDOWN, c.x0, c.y0, MK_LBUTTON);
    ASSERT_EQ(graphicsState.dragMode, c.mode);
    Send(WM_MOUSEMOVE, c.x1, c.y1, MK_LBUTTON);
    EXPECT_DOUBLE_EQ(graphicsState.corner[0], c.left);
    EXPECT_DOUBLE_EQ(graphicsState.corner[1], c.bottom);
    EXPECT_DOUBLE_EQ(graphicsState.size[0], c.width);
    EXPECT_DOUBLE_EQ(graphicsState.size[1], c.height);
    // The band spans the box's lines.
    EXPECT_EQ(graphicsState.lastBand.left, static_cast<int>(c.left));
    EXPECT_EQ(graphicsState.lastBand.right, static_cast<int>(c.left + c.width + 1));
    SendMessageA(graphics_, WM_COMMAND, IDC_END_DRAG, 0);
    EXPECT_EQ(graphicsState.dragMode, DRAG_NONE);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// A release left of the window commits the clamped box: the device goes to the left wall; the
// point lies outside the room, so the position and sound fields are empty.
TEST_F(Plan, AReleaseLeftOfTheWindowCommitsTheClampedBoxAndEmptiesThePosition) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const Place before = Placement(bl(), kDevice);
  const int x = static_cast<int>(d.x + 8), y = static_cast<int>(d.y - 8);
  Send(WM_MOUSEMOVE, x, y);
  EXPECT_EQ(Text(GRAPHICS_TEXT_NAME), d.productName);
  EXPECT_EQ(Text(GRAPHICS_TEXT_AIRFLOW), d.pressureText);
  EXPECT_FALSE(Text(GRAPHICS_TEXT_POSITION).empty());
  Send(WM_LBUTTONUP, x, y);
  EXPECT_FALSE(Text(GRAPHICS_TEXT_SOUND).empty());
  Drag(x, y, -40, y);
  const Place after = Placement(bl(), kDevice);
  EXPECT_LT(after.x, 0.3);
  EXPECT_LT(after.x, before.x);
  EXPECT_NEAR(after.y, before.y, 1 / devicePosition.scale / 1000);
  EXPECT_EQ(Text(GRAPHICS_TEXT_POSITION), "");
  EXPECT_EQ(Text(GRAPHICS_TEXT_SOUND), "");
  Send(WM_MOUSEMOVE, 300, 300);
  EXPECT_EQ(Text(GRAPHICS_TEXT_NAME), "");
  EXPECT_EQ(Text(GRAPHICS_TEXT_AIRFLOW), "");
}

// Without the scale of a plan drawing (the device page read the record without one) nothing is
// committed and no position is shown.
TEST_F(Plan, NothingIsCommittedWithoutTheScaleOfAPlanDrawing) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const Place before = Placement(bl(), kDevice);
  devicePosition.scale = 0;
  const int x = static_cast<int>(d.x + 8), y = static_cast<int>(d.y - 8);
  Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  Send(WM_MOUSEMOVE, x + 40, y + 40, MK_LBUTTON);
  Send(WM_LBUTTONUP, x + 40, y + 40);
  const Place after = Placement(bl(), kDevice);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(Text(GRAPHICS_TEXT_POSITION), "");
}

// Another window taking the capture ends the drag: the band is erased and the release commits
// nothing.
TEST_F(Plan, LosingTheCaptureEndsTheDragAndErasesTheBand) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const Place before = Placement(bl(), kDevice);
  InvalidateRect(graphics_, nullptr, TRUE);
  UpdateWindow(graphics_);
  zeftest::Canvas canvas(620, 400);
  const std::vector<int> clean = Pixels(graphics_, canvas);
  const int x = static_cast<int>(d.x + 8), y = static_cast<int>(d.y - 8);
  Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  Send(WM_MOUSEMOVE, x + 40, y + 40, MK_LBUTTON);
  EXPECT_NE(Pixels(graphics_, canvas), clean);
  ExpectGraphicsPicture(graphics_, "plan_dragging");
  SetCapture(host_);
  EXPECT_EQ(graphicsState.dragMode, DRAG_NONE);
  EXPECT_EQ(Pixels(graphics_, canvas), clean);
  ReleaseCapture();
  Send(WM_LBUTTONUP, x + 40, y + 40);
  const Place after = Placement(bl(), kDevice);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
}

// The view commands turn the shared view; the plan draws in a view of its own and leaves it.
TEST_F(Plan, TheViewCommandsTurnTheViewThatThePlanLeavesAlone) {
  HWND view = Show(GRAPHICS_VIEW_ID);
  struct Case {
    int command;
    double direction[3];
  } cases[] = {{IDC_VIEW_FRONT, {0, 1, 0}}, {IDC_VIEW_REAR, {0, -1, 0}}, {IDC_VIEW_RIGHT, {-1, 0, 0}},
               {IDC_VIEW_LEFT, {1, 0, 0}}, {IDC_VIEW_TOP, {0, 0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SendMessageA(view, WM_COMMAND, c.command, 0);
    const Cgm_vector& v = graphicsState.draw->view.viewDirection;
    EXPECT_NEAR(v.x, c.direction[0], 1e-9);
    EXPECT_NEAR(v.y, c.direction[1], 1e-9);
    EXPECT_NEAR(v.z, c.direction[2], 1e-9);
  }
  SendMessageA(view, WM_COMMAND, IDC_VIEW_FRONT, 0);
  UpdateWindow(view);
  ExpectGraphicsPicture(view, "isovel_front");
  DestroyWindow(view);
  const Cgm_vector front = graphicsState.draw->view.viewDirection;
  Show(GRAPHICS_PLAN_ID);
  EXPECT_NEAR(graphicsState.draw->view.viewDirection.x, front.x, 1e-9);
  EXPECT_NEAR(graphicsState.draw->view.viewDirection.y, front.y, 1e-9);
  EXPECT_NEAR(graphicsState.draw->view.viewDirection.z, front.z, 1e-9);
}

// A turn made in the place device dialog survives a click that selects the device (fitting the
// device to its drawn box would turn it back to its nearest wall).
TEST_F(Plan, AClickAfterATurnKeepsTheTurn) {
  bl()->SetCurrentPart(kDevice);
  DLG_DEVICE_PLACEMENT r = {};
  ASSERT_EQ(bl()->PlaceDevice_ReadVar(&r), 0);
  ASSERT_EQ(bl()->PlaceDevice_Rotate(&r), 0);
  const Place turned = Placement(bl(), kDevice);
  bl()->SetCurrentPart(kObstacle);
  Show(GRAPHICS_PLAN_ID);
  const DLG_DEVICE_RECORD d = devicePosition.devices[0];
  const int x = static_cast<int>(d.x + 8), y = static_cast<int>(d.y - 8);
  Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  Send(WM_LBUTTONUP, x, y);
  EXPECT_EQ(CurrentPart(bl()), kDevice);
  EXPECT_EQ(Placement(bl(), kDevice).rotation, turned.rotation);
}

// A click on an obstacle thinner than the smallest box the plan draws (2 pixels) leaves its size:
// fitting it to its drawn box would make it thicker.
TEST_F(Plan, AClickOnAThinObstacleKeepsItsSize) {
  bl()->SetCurrentPart(kObstacle);
  DLG_DEVICE_PLACEMENT r = {};
  ASSERT_EQ(bl()->PlaceDevice_ReadVar(&r), 0);
  r.width = 0.01;
  ASSERT_EQ(bl()->PlaceDevice_WriteVar(&r), 0);
  const Place thin = Placement(bl(), kObstacle);
  ASSERT_NEAR(thin.width, 0.01, 1e-9);
  Show(GRAPHICS_PLAN_ID);
  const DLG_OBSTACLE_RECORD o = devicePosition.obstacles[0];
  const double drawnHeight = o.sizeY;
  ASSERT_EQ(drawnHeight, 2);
  const int x = static_cast<int>(o.x + o.sizeX / 2), y = static_cast<int>(o.y - 1);
  Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  EXPECT_NE(graphicsState.dragMode, DRAG_NONE);
  Send(WM_LBUTTONUP, x, y);
  EXPECT_NEAR(Placement(bl(), kObstacle).width, 0.01, 1e-9);
}

// A double click on a device makes it current (and, once the device properties exist, opens them);
// during a drag it is answered with 1 and changes nothing.
TEST_F(Plan, ADoubleClickMakesTheDeviceCurrentButNotDuringADrag) {
  Show(GRAPHICS_PLAN_ID);
  const DLG_DEVICE_RECORD d = devicePosition.devices[1];
  const DLG_OBSTACLE_RECORD o = devicePosition.obstacles[0];
  const int x = static_cast<int>(d.x + 8), y = static_cast<int>(d.y - 8);
  const int ox = static_cast<int>(o.x + o.sizeX / 2), oy = static_cast<int>(o.y - o.sizeY / 2);
  Send(WM_LBUTTONDOWN, ox, oy, MK_LBUTTON);
  ASSERT_EQ(graphicsState.dragMode, DRAG_MOVE);
  EXPECT_EQ(SendMessageA(graphics_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y)), 1);
  EXPECT_EQ(CurrentPart(bl()), kObstacle);
  SendMessageA(graphics_, WM_COMMAND, IDC_END_DRAG, 0);
  EXPECT_EQ(SendMessageA(graphics_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y)), 0);
  EXPECT_EQ(CurrentPart(bl()), d.id);
}

}  // namespace
}  // namespace desktoptest
