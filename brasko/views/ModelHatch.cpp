// Hatching of the hidden-line model drawing: the faces of obstacles and throw bubbles become
// parallel lines in their pen, in a direction by the fill pattern that reads well in the view.
#include "views/internal/BLDrawList.h"

#include "Bl/BLDll.h"

#include <algorithm>

namespace {

// The patterns whose fill the hidden-line drawing cannot show as lines: solid and none.
bool Hatched(int pattern) { return pattern != 5 && pattern != 6; }

constexpr int kObstaclePattern = 3;
constexpr int kFirstBubbleDefault = 3;
constexpr int kSecondBubbleDefault = 4;

}  // namespace

gm_vector BL_HatchDirection(int pattern, const gm_vector& d) {
  switch (pattern) {
    case 1: return d.x == 0 ? gm_vector{1, 0, 0} : gm_vector{0, 1, 0};
    case 2: return d.z != 0 ? gm_vector{0, 1, 0} : gm_vector{0, 0, 1};
    case 3:
      if (d.z != 0) return gm_vector{-1, 1, 1};
      return gm_vector{d.y > 0 ? -1.0 : 1.0, d.x < 0 ? -1.0 : 1.0, 1};
    case 4: return gm_vector{d.y < 0 ? -1.0 : 1.0, d.x > 0 ? -1.0 : 1.0, 1};
    default: return gm_vector{0, 0, 0};
  }
}

void BL_HatchActive2DModel(PDraw& draw) {
  DR_MINMAXPOINT box;
  draw.MinMaxUpdateAllObjects(true, &box, false, nullptr, false, nullptr);
  if (!box.fIsValid) return;
  const double spacing =
      std::min({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z}) / 50;
  const auto* bl = static_cast<const C_BLDll*>(draw.GetCustomPointer());
  const int first = bl ? bl->Settings.BubblePattern1 : kFirstBubbleDefault;
  const int second = bl ? bl->Settings.BubblePattern2 : kSecondBubbleDefault;
  const gm_vector view = draw.view.viewDirection;
  const auto hatch = [&](int16_t pen, int pattern) {
    const gm_vector direction = BL_HatchDirection(pattern, view);
    // The hatch lines and the face's outline take the face's pen.
    gm_model_hatch_faces(&draw.active2DModel, &direction, spacing, pen, pen, pen);
  };
  hatch(4, kObstaclePattern);
  hatch(5, kObstaclePattern);
  if (Hatched(first)) {
    hatch(9, first);
    hatch(10, first);
  }
  if (Hatched(second)) {
    hatch(11, second);
    hatch(12, second);
  }
}
