// Axis grids of the drawer: registering them and rendering the frame, the ticks or grid lines and
// the value labels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PDiagrams/internal/DiagramDraw.h"
#include "PDiagrams/internal/Report.h"
#include "PLib/gwstring.h"

namespace {
const char kSource[] = ".\\PDiagrams\\PDiagramDraw";
// Ticks one grid draws at most: a step far below the range gives no picture, only a long wait.
constexpr int kMaxTicks = 10000;

// Decimals of a steps field: the characters after its first ".", else after its first ",".
int Decimals(const char* field) {
  // Trailing zeros count, so the step list decides the precision of its labels: "0.50" gives 2 and
  // "5" gives 0.
  const char* p = std::strchr(field, '.');
  if (!p) p = std::strchr(field, ',');
  return p ? static_cast<int>(std::strlen(p + 1)) : 0;
}
}  // namespace

// Stores a copy of the grid and returns its position counted from 1. The first grid of each axis
// becomes the main one, which sets the frame and the range the other grids are cut to.
int PDiagramDraw::AddGrid(PLogGrid* lg, int pen, int font) {
  if (!lg) return BadParam("AddGrid", "PLogGrid *_lg=NULL", __LINE__);
  if (lg->axis == GRID_AXIS_X && lg->position != GRID_POSITION_TOP && lg->position != GRID_POSITION_BOTTOM)
    return BadParam("AddGrid", "_lg->position for GRID_AXIS_X", __LINE__);
  if (lg->axis == GRID_AXIS_Y && lg->position != GRID_POSITION_LEFT && lg->position != GRID_POSITION_RIGHT)
    return BadParam("AddGrid", "_lg->position for GRID_AXIS_Y", __LINE__);
  // Written as a negation so that a NaN limit is refused as well.
  if (!(lg->min_val < lg->max_val)) return BadParam("AddGrid", "min_val >= max_val", __LINE__);
  if (!Find(pen, PDiagram_Resource::kPen)) return BadHandle("AddGrid", "_pen_handler", pen, __LINE__);
  if (font != 0 && !Find(font, PDiagram_Resource::kFont)) return BadHandle("AddGrid", "_font_handler", font, __LINE__);
  grids_.push_back(PDiagram_GridEntry{*lg, pen, font});
  int at = static_cast<int>(grids_.size()) - 1;
  if (lg->axis == GRID_AXIS_X && mainX_ < 0) mainX_ = at;
  if (lg->axis == GRID_AXIS_Y && mainY_ < 0) mainY_ = at;
  return at + 1;
}

// The main grids come last, so their frame lies over the lines of the others. Held labels follow
// once all grid labels have their places, and they are drawn even when a main grid is missing.
int PDiagramDraw::Draw() {
  if (mainX_ < 0 || mainY_ < 0) {
    DrawPendingLabels();
    PDIAGRAMS_REPORT(kSource, Error, "PDiagram: %s failed. %s", "Draw()", "Grids are not created");
    return PDIAGRAM_ERR_NOGRIDS;
  }
  for (int i = 0; i < static_cast<int>(grids_.size()); ++i)
    if (i != mainX_ && i != mainY_) RenderGrid(grids_[i]);
  RenderGrid(grids_[mainX_]);
  const int result = RenderGrid(grids_[mainY_]);
  DrawPendingLabels();
  return result;
}

// Pass an element of grids_ itself: the main grids are recognised by address, so a copy would be
// drawn without its frame lines.
int PDiagramDraw::RenderGrid(const PDiagram_GridEntry& e) {
  if (mainX_ < 0 || mainY_ < 0) return -1;
  const PLogGrid& g = e.grid;
  const PLogGrid& gx = grids_[mainX_].grid;
  const PLogGrid& gy = grids_[mainY_].grid;
  const bool isX = g.axis == GRID_AXIS_X, isY = g.axis == GRID_AXIS_Y;
  if (!isX && !isY) return 0;
  const int yMin = ValToY(gy.min_val), yMax = ValToY(gy.max_val);
  const int xMin = ValToX(gx.min_val), xMax = ValToX(gx.max_val);
  if (&e == &grids_[mainX_]) {
    DrawLine(e.pen, ValToX(g.min_val), yMin, ValToX(g.max_val), yMin);
    DrawLine(e.pen, ValToX(g.min_val), yMax, ValToX(g.max_val), yMax);
  } else if (&e == &grids_[mainY_]) {
    DrawLine(e.pen, xMin, ValToY(g.min_val), xMin, ValToY(g.max_val));
    DrawLine(e.pen, xMax, ValToY(g.min_val), xMax, ValToY(g.max_val));
  }
  const PLogGrid& main = isX ? gx : gy;
  const float from = g.min_val < main.min_val ? main.min_val : g.min_val;
  const float to = g.max_val > main.max_val ? main.max_val : g.max_val;
  const std::string& steps = g.alt_steps.empty() ? g.steps : g.alt_steps;
  if (steps.empty()) return 0;

  int h = 0;
  // Half the font height, used only to shift the labels of a Y grid against their tick.
  if (e.font > 0) h = PointToLogical(static_cast<PDiagram_Font*>(Find(e.font, PDiagram_Resource::kFont))->lfHeight) / 2;
  const int t = g.tick_len, d = g.tick_gap, gap = static_cast<int>(g.label_gap);
  float cur = from, step = 0;
  int k = 0, decimals = 0;
  // A list of several fields names the tick values themselves: "10;20;50" draws those three and
  // ends. A single field is both the first value and the spacing: "10" gives 10, 20, 30 up to the
  // end of the range. An empty field repeats the value before it.
  for (int ticks = 0; cur <= to && ticks < kMaxTicks; ++ticks) {
    char field[256];
    if (gwgetsubstring(field, const_cast<char*>(steps.c_str()), ';', k, sizeof field)) {
      if (*field) {
        step = static_cast<float>(std::atof(field));
        decimals = Decimals(field);
      }
      cur = step;
      ++k;
    } else if (k == 1) {
      float next = cur + step;
      // Stops when the step is zero or negative, or so small beside cur that float addition no
      // longer changes it.
      if (!(next > cur)) return 0;
      cur = next;
    } else {
      return 0;
    }
    float label = cur * g.factor;
    // Keeps scaled labels from being rounded to whole numbers: 15 with factor 0.1 reads 1.5. The
    // decimal then holds until another filled field is read, so with a single step 20 reads 2.0.
    if (g.factor < 1 && decimals == 0 && std::fmod(label, 1.0f) > 0.0001f) decimals = 1;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, double{label});
    // Values below the range are passed over without ending the loop, since a single step starts
    // from its own value and not from the lower limit.
    if (g.min_val <= cur && cur <= g.max_val && from <= cur && cur <= to) {
      int x = ValToX(cur), y = ValToY(cur);
      // The tick runs from a inside the frame to b, d outside it, and the label sits a further gap
      // out. A negative tick length puts a on the opposite side of the frame, which makes the tick
      // a full grid line.
      POINT a, b, at;
      if (isX && g.position == GRID_POSITION_BOTTOM) {
        a = {x, t < 0 ? yMax : yMin + t}, b = {x, yMin - d}, at = {x, yMin - d - gap};
      } else if (isX) {
        a = {x, t < 0 ? yMin : yMax - t}, b = {x, yMax + d}, at = {x, yMax + d + gap};
      } else if (g.position == GRID_POSITION_LEFT) {
        a = {t < 0 ? xMax : xMin + t, y}, b = {xMin - d, y}, at = {xMin - d - gap, y + h};
      } else {
        a = {t < 0 ? xMin : xMax - t, y}, b = {xMax + d, y}, at = {xMax + d + gap, y + h};
      }
      DrawLine(e.pen, a.x, a.y, b.x, b.y);
      if (e.font > 0) {
        // A label clear of the others stays at its tick; one on a label of another tick or grid
        // moves the least away from the axis or along it, unless it repeats that label where it
        // is (a step list that comes back to a value).
        RECT box{};
        // LabelBox has to come first, as it fills the box the comparison uses. A repeat is drawn
        // without DrawLabel, so labels_ gets no second box for the same spot.
        const bool repeated =
            LabelBox(e.font, at.x, at.y, g.text_align, text, &box) &&
            std::any_of(labels_.begin(), labels_.end(), [&](const RECT& r) {
              return r.left == box.left && r.right == box.right && r.top == box.top && r.bottom == box.bottom;
            });
        if (repeated)
          DrawText(e.font, at.x, at.y, g.text_align, text);
        else
          DrawLabel(e.font, at.x, at.y, g.text_align, text, isX ? kUpOrDown : kSideways);
      }
    }
    // A tick exactly on the upper end finishes the grid, and further fields of the list are not
    // read.
    if (cur == to) return 0;
  }
  return 0;
}
