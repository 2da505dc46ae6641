// Labels of one diagram drawing that keep clear of each other: each text is moved just enough to
// clear the texts written before it in the same drawing, and, with the plot area given, to keep a
// label that starts in the plot inside its frame and one that starts outside off it. Header-only,
// so that a library carrying its own build of the gw helpers (gwdrawhost.h) places its labels alike.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gwgdi.h"

class DiagramLabels {
public:
    explicit DiagramLabels(HDC dc) : dc_(dc) {}
    // The same, with the plot's frame and the drawing's rectangle (device units): a label whose
    // anchor lies inside the frame stays inside it, any other stays off it; all stay in the drawing.
    DiagramLabels(HDC dc, RECT plot, RECT drawing) : dc_(dc), plot_(plot), drawing_(drawing), bounded_(true) {}

    // Writes text at the anchor (x, y) with the device context's current text alignment. Without
    // the plot area it is moved vertically by the least distance that keeps it off every label
    // written before; with it, the least distance up or down, sideways or both that also keeps it
    // on its side of the frame and in the drawing. Where no move clears all, the one that overlaps
    // the labels least. A label that fits where it is stays there.
    void Text(int x, int y, const char* text) {
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size);
        const UINT align = GetTextAlign(dc_);
        RECT box;
        box.left = (align & TA_CENTER) == TA_CENTER ? x - size.cx / 2 : (align & TA_RIGHT) ? x - size.cx : x;
        box.top = (align & TA_BASELINE) == TA_BASELINE ? y - size.cy * 4 / 5 : (align & TA_BOTTOM) ? y - size.cy : y;
        box.right = box.left + size.cx;
        box.bottom = box.top + size.cy;
        const LONG gap = size.cy / 10;
        const bool inside = x > plot_.left && x < plot_.right && y > plot_.top && y < plot_.bottom;
        // The candidate shifts along each axis: none, just past one of the labels already placed,
        // a tenth of a line apart, and (bounded) just onto its side of the frame or into the drawing.
        std::vector<LONG> dxs{0}, dys{0};
        for (const RECT& r : placed_) {
            dys.push_back(r.top - gap - box.bottom);
            dys.push_back(r.bottom + gap - box.top);
            if (bounded_) {
                dxs.push_back(r.left - gap - box.right);
                dxs.push_back(r.right + gap - box.left);
            }
        }
        if (bounded_) {
            for (LONG d : {plot_.left + gap - box.left, plot_.right - gap - box.right, plot_.left - gap - box.right,
                           plot_.right + gap - box.left, drawing_.left - box.left, drawing_.right - box.right})
                dxs.push_back(d);
            for (LONG d : {plot_.top + gap - box.top, plot_.bottom - gap - box.bottom, plot_.top - gap - box.bottom,
                           plot_.bottom + gap - box.top, drawing_.top - box.top, drawing_.bottom - box.bottom})
                dys.push_back(d);
        }
        POINT best{0, 0};
        double bestOverlap = -1, bestDistance = 0;
        for (LONG dx : dxs)
            for (LONG dy : dys) {
                const RECT moved{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
                if (bounded_ && !OnItsSide(moved, inside, gap)) continue;
                double overlap = 0;
                for (const RECT& r : placed_) overlap += OverlapArea(moved, r, gap);
                const double distance = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
                if (bestOverlap < 0 || overlap < bestOverlap || (overlap == bestOverlap && distance < bestDistance))
                    best = {dx, dy}, bestOverlap = overlap, bestDistance = distance;
            }
        placed_.push_back({box.left + best.x, box.top + best.y, box.right + best.x, box.bottom + best.y});
        gwtxt(dc_, x + best.x, y + best.y, "%s", text);
    }

    // Keeps the labels written after this off the box, as if it were a label (a mark drawn).
    void Avoid(const RECT& box) { placed_.push_back(box); }

    // The boxes of the labels written so far, where they were written, and those to avoid.
    const std::vector<RECT>& Boxes() const { return placed_; }

private:
    // How much two labels come closer than the gap one above the other (side by side they may
    // touch); 0 when they keep it.
    static double OverlapArea(const RECT& a, const RECT& b, LONG gap) {
        const LONG w = std::min(a.right, b.right) - std::max(a.left, b.left);
        const LONG h = std::min(a.bottom, b.bottom) + gap - std::max(a.top, b.top);
        return w > 0 && h > 0 ? static_cast<double>(w) * h : 0.0;
    }

    // Whether a box lies in the drawing and inside the frame, a gap clear of its lines (inside), or
    // wholly beyond one of them.
    bool OnItsSide(const RECT& r, bool inside, LONG gap) const {
        if (r.left < drawing_.left || r.right > drawing_.right || r.top < drawing_.top || r.bottom > drawing_.bottom)
            return false;
        if (inside)
            return r.left >= plot_.left + gap && r.right <= plot_.right - gap && r.top >= plot_.top + gap &&
                   r.bottom <= plot_.bottom - gap;
        return r.right <= plot_.left - gap || r.left >= plot_.right + gap || r.bottom <= plot_.top - gap ||
               r.top >= plot_.bottom + gap;
    }

    HDC dc_;
    RECT plot_{}, drawing_{};
    bool bounded_ = false;
    std::vector<RECT> placed_;
};
