// The depth order of the model drawing: the drawing objects of the current room listed with their
// coordinate systems, sizes and model parts, then painted farthest first so that nearer parts
// cover farther ones, the room's outline and scales last (in a 3D view, the room's floor and back
// walls first).
#include "views/internal/BLDrawList.h"

#include "Bl/internal/BLDll2.h"
#include "Classes/DBObstacle.h"
#include "Classes/DBProject.h"
#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"
#include "PLib/MemoryTrack.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kFarthest = -1e9;  // the search takes only values strictly above it

}  // namespace

BL_DrawList::BL_DrawList(PDraw& d, C_BLDll2& b) : draw(d), bl(b) {}

BL_DrawList::~BL_DrawList() {
  for (int i = 0; i < blockCount_; ++i) MT_Free(blocks_[i], nullptr, 0);
  MT_Free(blocks_, nullptr, 0);
  MT_Free(items_, nullptr, 0);
}

BL_DrawItem* BL_DrawList::Append() {
  if (count_ % kBlock == 0) {
    void* grown = MT_Realloc(blocks_, sizeof(BL_DrawItem*) * (blockCount_ + 1), nullptr, 0);
    if (!grown) return nullptr;
    blocks_ = static_cast<BL_DrawItem**>(grown);
    void* block = MT_Alloc(sizeof(BL_DrawItem) * kBlock, nullptr, 0);
    if (!block) return nullptr;
    memset(block, 0xAB, sizeof(BL_DrawItem) * kBlock);
    blocks_[blockCount_++] = static_cast<BL_DrawItem*>(block);
  }
  void* grown = MT_Realloc(items_, sizeof(BL_DrawItem*) * (count_ + 1), nullptr, 0);
  if (!grown) return nullptr;
  items_ = static_cast<BL_DrawItem**>(grown);
  BL_DrawItem* item = blocks_[count_ / kBlock] + count_ % kBlock;
  items_[count_++] = item;
  return item;
}

void BL_DrawList::Collect() {
  draw.MinMaxUpdateAllObjects(true, nullptr, true, nullptr, true, nullptr);
  Pvector<long, 32> handles;
  draw.GetObjList(handles);
  DB_Room* room = bl.Project ? bl.Project->GetCurrentRoom() : nullptr;
  for (int i = 0; i < handles.Count(); ++i) {
    const long h = handles[i];
    BL_DrawItem entry{};
    entry.handle = static_cast<int32_t>(h);
    entry.owner = draw.GetIntAtt(h, DRATT_OWNER);
    entry.part = room ? room->FindPart(entry.owner) : nullptr;
    // A drawing object without its own system or size takes its part's.
    if (!draw.GetCSAtt(h, DRATT_CS, entry.cs) && entry.part)
      memcpy(entry.cs, entry.part->Cs.m, sizeof(entry.cs));
    if (!draw.GetPointAtt(h, DRATT_GEOMETRY, entry.size) && entry.part)
      memcpy(entry.size, entry.part->Size, sizeof(entry.size));
    int length = 0;
    const auto* extents = static_cast<const DR_MINMAXPOINTS*>(draw.GetAtt(h, DRATT_MINMAX, &length));
    if (entry.part && extents && length >= static_cast<int>(sizeof(DR_MINMAXPOINTS)) && extents->DCS.fIsValid) {
      const DR_MINMAXPOINT& box = extents->DCS;
      entry.part->DrawnSize = POINT3D(box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z);
      entry.part->DrawnLow = POINT3D(box.min.x, box.max.y, box.min.z);
    }
    BL_DrawItem* item = Append();
    if (!item) continue;  // no memory: the object is left out of the drawing
    *item = entry;
    if (dynamic_cast<DB_Room*>(entry.part)) room_ = item;
  }
}

double BL_DrawList::Depth(const BL_DrawItem& item) const {
  gm_point s{0, 0, 0};
  if (draw.GetIntAtt(item.handle, DRATT_OBJTYPE) != DROBJ_POLYGON) {
    gm_cs axes;
    memcpy(axes.m, item.cs, sizeof(axes.m));
    axes.m[0][3] = axes.m[1][3] = axes.m[2][3] = 0;
    const gm_point size{item.size[0], item.size[1], item.size[2]};
    gm_point_trans_to_cs(&size, &axes, &s);
    s = gm_point{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  }
  const double ox = item.cs[0][3], oy = item.cs[1][3], oz = item.cs[2][3];
  const double* d = draw.view.viewDirection.data();
  switch (draw.OppositeFace(static_cast<DR_FACE>(draw.GetFace(d)))) {
    case DR_FACE_PX: return -ox - s.x / 2;
    case DR_FACE_NX: return ox - s.x / 2;
    case DR_FACE_PY: return -oy - s.y / 2;
    case DR_FACE_NY: return oy - s.y / 2;
    case DR_FACE_PZ: return -oz - s.z / 2;
    case DR_FACE_NZ: return 0;
    default:
      // An oblique view: the same rule along the view direction (the near side of the box's extent
      // along it), so that what stands in front is drawn over what stands behind.
      return ox * d[0] + oy * d[1] + oz * d[2] - (s.x * std::fabs(d[0]) + s.y * std::fabs(d[1]) + s.z * std::fabs(d[2])) / 2;
  }
}

BL_DrawItem* BL_DrawList::Farthest() const {
  BL_DrawItem* farthest = nullptr;
  double best = kFarthest;
  for (int i = 0; i < count_; ++i) {
    BL_DrawItem* item = items_[i];
    if (item == room_ || item->drawn) continue;
    const double depth = Depth(*item);
    if (depth > best) {
      best = depth;
      farthest = item;
    }
  }
  return farthest;
}

void BL_DrawList::DrawInDepthOrder() {
  draw.PushCS();
  // In a 3D view the room's floor and back walls lie behind every part.
  const bool roomFirst = BL_ObliqueView(draw);
  if (room_ && roomFirst) DrawRoom(room_);
  for (int run = 0; run < count_; ++run) {
    if (items_[run] == room_) continue;
    BL_DrawItem* farthest = Farthest();
    if (!farthest) break;
    if (dynamic_cast<DB_Obstacle*>(farthest->part))
      DrawObstacle(farthest);
    else if (draw.GetIntAtt(farthest->handle, DRATT_OBJTYPE) == DROBJ_POLYGON)
      DrawBubble(farthest);
    else if (dynamic_cast<DB_SupDevice*>(farthest->part))
      DrawSupplyDevice(farthest);
    farthest->drawn = 1;
  }
  if (room_ && !roomFirst) DrawRoom(room_);
  draw.PopCS();
}

int C_BLDll2::DrawObjects(PDraw& draw, bool hatched) {
  BL_DrawList list(draw, *this);
  list.hatched = hatched;
  list.Collect();
  list.DrawInDepthOrder();
  return 0;
}
