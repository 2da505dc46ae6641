// The room graphics window ("Zefora Graphics Window") of the device and isovel pages: the one
// interaction state shared by every graphics window, the device position record it hit-tests
// against, and the commands the pages send it.
#pragma once

#include <windows.h>

#include "Bl/BLPageRecords.h"

class PDraw;

// Control ids of the graphics window in the two pages: the device page's plan takes the mouse.
#define GRAPHICS_PLAN_ID 100
#define GRAPHICS_VIEW_ID 101

// Commands of the window (WM_COMMAND): the view directions, and the end of any drag.
#define IDC_VIEW_FRONT 1300
#define IDC_VIEW_REAR 1301
#define IDC_VIEW_RIGHT 1302
#define IDC_VIEW_LEFT 1303
#define IDC_VIEW_TOP 1304
#define IDC_END_DRAG 9001

// Texts the window writes into its parent page.
#define GRAPHICS_TEXT_POSITION 219
#define GRAPHICS_TEXT_SOUND 220
#define GRAPHICS_TEXT_AIRFLOW 221
#define GRAPHICS_TEXT_NAME 222

// What a pressed left button does; also the kind of the cursor shown.
enum DRAG_MODE {
  DRAG_NONE = 0,    // arrow
  DRAG_MOVE = 5,    // size-all: move the part
  DRAG_LEFT = 6,    // west-east: the left edge of an obstacle
  DRAG_RIGHT = 7,   // west-east: the right edge
  DRAG_TOP = 8,     // north-south: the upper edge in the picture
  DRAG_BOTTOM = 9,  // north-south: the lower edge in the picture
};

// The state of all graphics windows (only one exists at a time). Sizes and corners are in device
// units of the last plan drawing; a corner is the lower left one of the box in the picture.
struct GRAPHICS_STATE {
  PDraw* draw;            // the drawing object of every graphics window, owned
  int dragMode;           // a DRAG_MODE
  HWND window;            // the graphics window of the last message
  bool devicePending;     // the next paint sets the drawing object's device rectangle
  POINT press;            // client point where the drag started
  RECT lastBand;          // the rubber band drawn last; left and top -1: none
  double size[3];         // the dragged box during the drag
  double corner[3];
  double startSize[3];    // the box when the drag started
  double startCorner[3];
  int draggedPart;        // id of the dragged part, 0 none
  // devicePosition holds the boxes of the plan's own latest drawing (read by its paint); false
  // once it was read without it (the page's refresh), when it holds the boxes of whatever the
  // business logic drew last (the place device dialog's picture, say).
  bool planBoxes;
};
extern GRAPHICS_STATE graphicsState;

// The device page's record of the current room's parts; the plan's paint fills it with the
// view it drew, and the hit tests read its boxes: a press on the plan is answered only from boxes
// of the plan's own drawing (a stale plan is drawn first).
extern DLG_DEVICE_POSITION devicePosition;

// Builds the state with its drawing object (GDI output, standard colours), once; freed with the
// library, or by graphicsStateFree.
void graphicsStateInit();
void graphicsStateFree();
// The drawing object's defaults: no target, no clipping, parallel projection, a 100 x 100 device,
// looking along +y, scale 0.2 and the business logic's pen and font hooks. 0.
int graphicsSetup(PDraw* draw);
LRESULT CALLBACK graphicsWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The last device / obstacle of the record whose box, widened by 7 pixels, holds the client
// point; null when none does.
DLG_DEVICE_RECORD* graphicsHitDevice(int px, int py);
DLG_OBSTACLE_RECORD* graphicsHitObstacle(int px, int py);
// Ends a drag: the capture released, the rubber band erased, nothing committed.
void graphicsEndDrag();
