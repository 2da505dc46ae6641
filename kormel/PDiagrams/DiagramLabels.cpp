// Labels of a diagram surface that keep clear of each other and of the surface's edges: each is
// moved the least distance that clears the labels drawn before it, the grids' labels among them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "PDiagrams/internal/DiagramDraw.h"

namespace {

// Boxes are kept with left <= right and bottom <= top whichever way the surface's y runs.
RECT Normal(LONG x1, LONG y1, LONG x2, LONG y2) {
  return RECT{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

// How much two boxes overlap, the gap between them counted in; 0 when they keep it.
double OverlapArea(const RECT& a, const RECT& b, LONG gap) {
  const LONG w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const LONG h = std::min(a.top, b.top) + gap - std::max(a.bottom, b.bottom);
  return w > 0 && h > 0 ? static_cast<double>(w) * h : 0.0;
}

RECT Moved(const RECT& r, LONG dx, LONG dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool Within(const RECT& r, const RECT& bounds) {
  return r.left >= bounds.left && r.right <= bounds.right && r.bottom >= bounds.bottom && r.top <= bounds.top;
}

// The moves along one axis that bring the box just past one of the others or onto an edge of the
// bounds, from a start move.
void MovesAlong(bool alongX, const RECT& box, POINT start, const std::vector<RECT>& others, const RECT& bounds,
                LONG gap, std::vector<POINT>* moves) {
  const RECT b = Moved(box, start.x, start.y);
  auto add = [&](LONG d) { moves->push_back(alongX ? POINT{start.x + d, start.y} : POINT{start.x, start.y + d}); };
  if (alongX) {
    add(bounds.left - b.left);
    add(bounds.right - b.right);
  } else {
    add(bounds.bottom - b.bottom);
    add(bounds.top - b.top);
  }
  for (const RECT& r : others) {
    if (alongX) {
      add(r.left - gap - b.right);
      add(r.right + gap - b.left);
    } else {
      add(r.bottom - gap - b.top);
      add(r.top + gap - b.bottom);
    }
  }
}

// The least move of the box that keeps it within the bounds and off the others: straight up or
// down, straight sideways, or onto an edge of the bounds and from there sideways (or up or down).
// Where none clears them all, the move within the bounds that overlaps them least; false when no
// move keeps it within the bounds.
bool LeastMove(const RECT& box, const std::vector<RECT>& others, const RECT& bounds, LONG gap,
               PDiagramDraw::LabelMoves allowed, POINT* least) {
  const bool vertical = allowed != PDiagramDraw::kSideways, sideways = allowed != PDiagramDraw::kUpOrDown;
  std::vector<POINT> moves{{0, 0}};
  if (vertical) MovesAlong(false, box, {0, 0}, others, bounds, gap, &moves);
  if (sideways) MovesAlong(true, box, {0, 0}, others, bounds, gap, &moves);
  if (vertical && sideways) {
    for (const POINT start : {POINT{0, bounds.bottom - box.bottom}, POINT{0, bounds.top - box.top}})
      MovesAlong(true, box, start, others, bounds, gap, &moves);
    for (const POINT start : {POINT{bounds.left - box.left, 0}, POINT{bounds.right - box.right, 0}})
      MovesAlong(false, box, start, others, bounds, gap, &moves);
  }
  POINT best{0, 0};
  double bestOverlap = -1, bestDistance = 0;
  for (const POINT& m : moves) {
    const RECT moved = Moved(box, m.x, m.y);
    if (!Within(moved, bounds)) continue;
    double overlap = 0;
    for (const RECT& r : others) overlap += OverlapArea(moved, r, gap);
    const double distance = std::hypot(static_cast<double>(m.x), static_cast<double>(m.y));
    if (bestOverlap < 0 || overlap < bestOverlap || (overlap == bestOverlap && distance < bestDistance))
      best = m, bestOverlap = overlap, bestDistance = distance;
  }
  *least = best;
  return bestOverlap >= 0;
}

}  // namespace

bool PDiagramDraw::LabelBox(int font, int x, int y, unsigned align, const char* text, RECT* box) {
  auto* f = static_cast<PDiagram_Font*>(Find(font, PDiagram_Resource::kFont));
  if (!f || !text) return false;
  const SIZE s = TextExtent(font, text);
  // Work as drawn: y up on the device context (negated for a surface whose origin is its top).
  const int up = originTop_ ? -1 : 1;
  const int escapement = originTop_ ? -f->lfEscapement : f->lfEscapement;
  const LONG descent = s.cy / 5;
  // Along the text from its start point, and across it from the anchor (upwards of the glyphs).
  const LONG a0 = (align & TA_CENTER) == TA_CENTER ? -s.cx / 2 : (align & TA_RIGHT) ? -s.cx : 0;
  const LONG c0 = (align & TA_BASELINE) == TA_BASELINE ? -descent : (align & TA_BOTTOM) ? 0 : -s.cy;
  // The text's corners, along its direction (escapement, counterclockwise) and across it.
  const double turn = escapement / 10.0 * 3.14159265358979 / 180;
  const double ux = std::cos(turn), uy = std::sin(turn);
  RECT drawn{};
  for (int k = 0; k < 4; ++k) {
    const double along = a0 + (k & 1 ? s.cx : 0), across = c0 + (k & 2 ? s.cy : 0);
    const LONG px = x + std::lround(along * ux - across * uy), py = up * y + std::lround(along * uy + across * ux);
    drawn = k == 0 ? RECT{px, py, px, py}
                   : RECT{std::min(drawn.left, px), std::max(drawn.top, py), std::max(drawn.right, px),
                          std::min(drawn.bottom, py)};
  }
  *box = drawn;
  return true;
}

int PDiagramDraw::DrawLabel(int font, int x, int y, unsigned align, const char* text, LabelMoves moves) {
  RECT box;
  if (!LabelBox(font, x, y, align, text, &box)) return DrawText(font, x, y, align, text);
  const std::vector<RECT>& others = labels_;
  const LONG gap = std::max<LONG>(1, std::min(box.right - box.left, box.top - box.bottom) / 10);
  // A label that starts off the plot area stays on that side of it, a gap clear of its frame; one
  // inside (its box, or its anchor when the box runs across the frame) stays inside, clear of the
  // frame's lines too. The surface holds them all.
  const RECT surface = originTop_ ? RECT{0, 0, size_.cx, -size_.cy} : RECT{0, size_.cy, size_.cx, 0};
  RECT bounds = surface;
  const RECT plot = Normal(plot_.left, Dy(plot_.top), plot_.right, Dy(plot_.bottom));
  const POINT anchor{x, Dy(y)};
  const bool anchorInside =
      anchor.x > plot.left && anchor.x < plot.right && anchor.y > plot.bottom && anchor.y < plot.top;
  if (Within(box, plot) || anchorInside)
    bounds = RECT{plot.left + gap, plot.top - gap, plot.right - gap, plot.bottom + gap};
  else if (box.top <= plot.bottom || anchor.y <= plot.bottom)
    bounds.top = plot.bottom - gap;  // below the plot
  else if (box.bottom >= plot.top || anchor.y >= plot.top)
    bounds.bottom = plot.top + gap;  // above it
  else if (box.right <= plot.left || anchor.x <= plot.left)
    bounds.right = plot.left - gap;  // left of it
  else
    bounds.left = plot.right + gap;  // right of it
  // One too large for its side of the plot may go anywhere on the surface.
  POINT m{0, 0};
  if (!LeastMove(box, others, bounds, gap, moves, &m)) LeastMove(box, others, surface, gap, moves, &m);
  labels_.push_back(Moved(box, m.x, m.y));
  return DrawText(font, x + m.x, y + (originTop_ ? -m.y : m.y), align, text);
}

int DrawDiagramLabel(PDiagram* d, int font, int x, int y, unsigned align, const char* text) {
  if (auto* drawer = dynamic_cast<PDiagramDraw*>(d)) return drawer->DrawLabel(font, x, y, align, text);
  return d->DrawText(font, x, y, align, text);
}

void PDiagramDraw::DrawPendingLabels() {
  std::vector<PendingLabel> pending;
  pending.swap(pending_);
  holdForGrids_ = false;
  for (const PendingLabel& l : pending) DrawLabel(l.font, l.x, l.y, l.align, l.text.c_str());
}

void PDiagramDraw::DrawLabelAfterGrids(int font, int x, int y, unsigned align, const char* text) {
  if (holdForGrids_ && text)
    pending_.push_back({font, x, y, align, text});
  else
    DrawLabel(font, x, y, align, text);
}

void DrawDiagramLabelAfterGrids(PDiagram* d, int font, int x, int y, unsigned align, const char* text) {
  if (auto* drawer = dynamic_cast<PDiagramDraw*>(d))
    drawer->DrawLabelAfterGrids(font, x, y, align, text);
  else
    d->DrawText(font, x, y, align, text);
}
