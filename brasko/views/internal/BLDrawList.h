// The model drawing's shared pieces: the drawing identifier, the business logic's own drawing
// objects, and the depth-ordered list of the drawing objects of a room that the drawing paints
// object by object (farthest first, the room's outline and scales last; in a 3D view the room's
// floor and back walls first).
#pragma once

#include "PDraw.h"

#include <cstdint>
#include <memory>

class C_BLDll2;
class CDB_Part;

// The identifier every drawing object of the system is made with: "ZFW" packed into an integer.
constexpr int ZFW = ('Z' << 16) | ('F' << 8) | 'W';

// A drawing object of the business logic's own, made for one call: ZFW and the two modes, with
// clipping off, parallel projection, scale 1 and the pen and font hooks. Null when it cannot be
// made.
std::unique_ptr<PDraw> BL_MakeDrawing(DR_MODE drawMode, DR_MODE colourMode);

// The direction of the hatch lines of a fill pattern (1 to 4) in a view looking along d; (0, 0, 0)
// for any other pattern.
gm_vector BL_HatchDirection(int pattern, const gm_vector& d);

// Hidden-line back end: replaces the filled faces of the obstacles and throw bubbles in the
// drawing's hidden-line model by hatch lines of their pens (the bubbles' patterns from the
// settings of the business-logic object the custom pointer names, else 3 and 4).
void BL_HatchActive2DModel(PDraw& draw);

// The brush of a throw bubble's fill pattern in its colour: 1 horizontal, 2 vertical, 3 forward-
// and 4 backward-diagonal hatch, 5 solid; any other pattern solid white. The caller deletes it.
HBRUSH BL_PatternBrush(int pattern, COLORREF colour);

// Whether the view looks along none of the three axes (a 3D view).
bool BL_ObliqueView(const PDraw& draw);
// A box of the size centred on the current origin, drawn as the faces it turns towards the eye,
// each a filled polygon in the current pen and brush.
void BL_DrawBoxFaces(PDraw& draw, const double size[3]);
// A round body centred on the current origin, its axis the current axis `axis` (0 x, 1 y, 2 z),
// of that length and the radii r1, r2 across it (along the next two axes in turn), drawn the same
// way: its side turned to the eye as one outline, and the end turned to the eye.
void BL_DrawRoundFaces(PDraw& draw, int axis, double length, double r1, double r2);

// One drawing object of the room as the depth order sees it.
struct BL_DrawItem {
  int32_t handle;     // the drawing object
  int32_t owner;      // attribute 32005: the model object's id
  double cs[4][4];    // its coordinate system (mm, room coordinates)
  double size[3];     // its size (mm)
  CDB_Part* part;     // the current room's part of that id, or null
  uint8_t drawn;
};

// The drawing objects of the current room in store order, with the room's own entry kept apart,
// painted in depth order. Entries live in blocks of 32 and the list keeps one pointer per entry.
class BL_DrawList {
 public:
  BL_DrawList(PDraw& draw, C_BLDll2& bl);
  ~BL_DrawList();
  BL_DrawList(const BL_DrawList&) = delete;
  BL_DrawList& operator=(const BL_DrawList&) = delete;

  // Refreshes every object's extents and lists the objects (one left out when memory runs out);
  // stores in each listed part its box in device coordinates.
  void Collect();
  // Draws the entries farthest first (ties: the first listed), the room's entry last (in a 3D
  // view first), within one pushed coordinate system.
  void DrawInDepthOrder();

  int Count() const { return count_; }
  BL_DrawItem* Item(int index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }
  // The room's entry, or null when the room has no drawing object.
  BL_DrawItem* RoomItem() const { return room_; }
  // The depth of an entry seen from the face opposite to the one the view looks along (greater
  // is farther; seen from below every entry has depth 0); in an oblique view, the depth of the near
  // side of the entry's box along the view direction.
  double Depth(const BL_DrawItem& item) const;
  // The farthest entry not yet drawn other than the room's (of equal ones the first listed), or
  // null when none is left.
  BL_DrawItem* Farthest() const;

  // The drawing of one entry by its kind: 0, or -1 (no item, a bubble without the room's entry,
  // a device entry that is no supply device).
  int DrawRoom(BL_DrawItem* item);
  int DrawObstacle(BL_DrawItem* item);
  int DrawSupplyDevice(BL_DrawItem* item);
  int DrawBubble(BL_DrawItem* item);
  // Selects the entry's pen (OpenGL: as edge pen with lighting on); the previous pen id.
  int SelectObjectPen(BL_DrawItem* item);

  PDraw& draw;
  C_BLDll2& bl;
  // The hidden-line model will be hatched: obstacles go into it as their faces, which the
  // hatching sees, instead of as one box element.
  bool hatched = false;

 private:
  // A fresh entry at the end, or null when memory runs out.
  BL_DrawItem* Append();

  static constexpr int kBlock = 32;
  BL_DrawItem** items_ = nullptr;
  int count_ = 0;
  BL_DrawItem** blocks_ = nullptr;
  int blockCount_ = 0;
  BL_DrawItem* room_ = nullptr;
};

