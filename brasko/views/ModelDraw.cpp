// The model drawing: the current room with its supply devices, obstacles and throw bubbles drawn
// through a drawing object into a window, a device context or a picture stream; the room as a
// hidden-line plan picture of the geometry engine; and the extents of the room's drawing objects.
#include "views/internal/BLDrawList.h"

#include "Bl/internal/BLDll2.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "views/BLDrawHooks.h"
#include "views/internal/BLDrawTarget.h"

#include <GL/gl.h>

#include <new>

namespace {

void SetDeviceRect(PDraw& draw, const RECT& rect) {
  const double lo[3] = {static_cast<double>(rect.left), static_cast<double>(rect.top), 0};
  const double hi[3] = {static_cast<double>(rect.right), static_cast<double>(rect.bottom), 0};
  draw.SetDevice(lo, hi, 1);
}

// White background: the rectangle filled with the white stock brush and pen.
void ClearWhite(HDC dc, const RECT& rect) {
  HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, brush);
  SelectObject(dc, pen);
}

// Removes every circle of the picture that does not face the viewer of a plan.
void KeepPlanCircles(gm_model& picture) {
  const gm_vector down{0, 0, -1};
  for (int i = 0; i + 2 < picture.count;) {
    const gm_node& n = picture.nodes[i];
    if (n.type == GM_CIRCLE_CENTRE) {
      const gm_node& normalNode = picture.nodes[i + 1];
      const gm_vector normal{normalNode.data.d[0], normalNode.data.d[1], normalNode.data.d[2]};
      if (!gm_vector_are_parallel(&normal, &down, 0.1)) {
        for (int k = 0; k < 3; ++k) gm_model_delete_node(&picture, i);
        continue;
      }
    }
    ++i;
  }
}

// Every point of the picture, and every circle radius, multiplied by the scale.
void BL_ScalePicture(gm_model& picture, double scale) {
  gm_cs scaled;
  gm_cs_identity(&scaled);
  scaled.m[0][0] = scaled.m[1][1] = scaled.m[2][2] = scale;
  gm_model_trans_from_cs(&picture, &scaled);
  for (int i = 0; i < picture.count; ++i)
    if (picture.nodes[i].type == GM_CIRCLE_RADIUS) picture.nodes[i].data.d[0] *= scale;
}

}  // namespace

std::unique_ptr<PDraw> BL_MakeDrawing(DR_MODE drawMode, DR_MODE colourMode) {
  std::unique_ptr<PDraw> draw(new (std::nothrow) PDraw(ZFW, drawMode, colourMode));
  if (!draw) return nullptr;
  draw->SetClipping(false, nullptr, nullptr);
  draw->SetOrthoView();
  draw->SetScale(1);
  BL_SetDrawHooks(*draw);
  return draw;
}

double C_BLDll2::DrawModel(PDraw* caller, HWND hwnd, HDC hdc, StorageIO* storage, RECT* given, int part, int view,
                           int drawMode, int colourMode) {
  std::unique_ptr<PDraw> own;
  PDraw* draw = caller;
  if (!draw) {
    own = BL_MakeDrawing(static_cast<DR_MODE>(drawMode), static_cast<DR_MODE>(colourMode));
    if (!own) return -1;
    draw = own.get();
  }
  draw->SetCustomPointer(static_cast<C_BLDll*>(this));
  RECT rect;
  BL_DrawTarget target(hwnd, hdc, storage, given, rect);
  // A picture was asked for and none of the rectangle's size can be had.
  if (storage && !target.dc()) return -1;
  draw->SetHWND(hwnd);
  draw->SetHDC(target.dc());
  if (own) {
    double eye[3] = {0, 0, 0};
    SetViewDirection(draw, view, eye);
  }
  SetDeviceRect(*draw, rect);

  const DR_MODE backEnd = draw->drawMode;
  if (backEnd != DR_OPENGL && target.dc()) ClearWhite(target.dc(), rect);
  bool glReady = false;
  if (backEnd == DR_ACTIVE2D) {
    draw->A2InitActive2D();
  } else if (backEnd == DR_OPENGL && draw->GlInitOpenGL(false) == 0) {
    glReady = true;
    glClearColor(1, 1, 1, 0);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw->GlSetLightsAtEye();
  }
  draw->DeleteObjSys();

  DB_Room* room = CurrentRoom();
  if (part == 0 && room) {
    // A 3D view faces no wall: it shows the bubbles as they spread in plan.
    const DR_FACE face = BL_ObliqueView(*draw)
                             ? DR_FACE_PZ
                             : draw->OppositeFace(static_cast<DR_FACE>(draw->GetFace(draw->view.viewDirection.data())));
    room->MakeAllBubbles(face, room->BubbleEndVelocity);
  }
  CreateModelObjects(draw, part);
  FitViewToModel(draw);
  DrawObjects(*draw, backEnd == DR_ACTIVE2D);
  if (backEnd == DR_ACTIVE2D) BL_HatchActive2DModel(*draw);
  const double scale = draw->view.scale;
  if (backEnd == DR_ACTIVE2D) {
    draw->A2DrawHDC();
    draw->A2CloseActive2D();
  } else if (glReady) {
    glFinish();
    draw->GlCloseOpenGL();
  }
  draw->DeleteObjSys();
  draw->SetHWND(nullptr);
  draw->SetHDC(nullptr);
  own.reset();
  target.Finish();
  return scale;
}

double C_BLDll2::CreateModelPicture(void* model, RECT* rect, int part, int view, int drawMode, int colourMode) {
  if (!model) return -1;
  std::unique_ptr<PDraw> draw = BL_MakeDrawing(static_cast<DR_MODE>(drawMode), static_cast<DR_MODE>(colourMode));
  if (!draw) return -1;
  draw->SetCustomPointer(static_cast<C_BLDll*>(this));
  draw->SetHDC(nullptr);
  draw->SetHWND(nullptr);
  SetDeviceRect(*draw, rect ? *rect : RECT{0, 0, 100, 100});
  double eye[3] = {0, 0, 0};
  SetViewDirection(draw.get(), view, eye);

  draw->A2InitActive2D();
  CreateModelObjects(draw.get(), part);
  FitViewToModel(draw.get());
  DrawObjects(*draw);

  gm_model& picture = *static_cast<gm_model*>(model);
  gm_model_init(&picture);
  gm_model_reset(&picture);
  if (view == 9) {
    gm_model_create_facemodel(&draw->active2DModel, &picture, 0);
  } else {
    gm_model_create_selfhided_edgepic(&draw->active2DModel, &draw->view.eyeInfo, &picture, 0, GM_PEN_HIDDEN);
    gm_edgepic_remove_lines(&picture, GM_PEN_HIDDEN);
    gm_edgepic_remove_lines(&picture, GM_PEN_AUX);
    gm_model_trans_from_cs(&picture, &draw->view.wcsToVpcs);
    KeepPlanCircles(picture);
    gm_edgepic_to_planpic(&picture);
  }
  const double scale = draw->view.scale;
  if (rect) BL_ScalePicture(picture, scale);
  draw->A2CloseActive2D();
  draw->DeleteObjSys();
  return scale;
}

int C_BLDll2::GetModelExtents(int world, DR_MINMAXPOINT* worldBox, int viewport, DR_MINMAXPOINT* viewportBox,
                              int device, DR_MINMAXPOINT* deviceBox, int view) {
  std::unique_ptr<PDraw> draw = BL_MakeDrawing(DR_ACTIVE2D, DR_COLORS_STANDARD);
  if (!draw) return -1;
  draw->SetScale(1);
  double eye[3] = {0, 0, 0};
  SetViewDirection(draw.get(), view, eye);
  CreateModelObjects(draw.get(), 0);
  draw->MinMaxUpdateAllObjects(world != 0, worldBox, viewport != 0, viewportBox, device != 0, deviceBox);
  draw->DeleteObjSys();
  return 0;
}
