// Labels of one diagram drawing that keep clear of each other: each text is moved up or down just
// enough to clear the texts written before it in the same drawing. Header-only, so that a library
// carrying its own build of the gw helpers (gwdrawhost.h) places its labels alike.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gwgdi.h"

class DiagramLabels {
public:
    explicit DiagramLabels(HDC dc) : dc_(dc) {}

    // Writes text at the anchor (x, y) with the device context's current text alignment, moved
    // vertically by the least distance that keeps it off every label written before; a label
    // that fits where it is stays there.
    void Text(int x, int y, const char* text) {
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size);
        const UINT align = GetTextAlign(dc_);
        RECT box;
        box.left = (align & TA_CENTER) == TA_CENTER ? x - size.cx / 2 : (align & TA_RIGHT) ? x - size.cx : x;
        box.top = (align & TA_BASELINE) == TA_BASELINE ? y - size.cy * 4 / 5 : (align & TA_BOTTOM) ? y - size.cy : y;
        box.right = box.left + size.cx;
        box.bottom = box.top + size.cy;
        // The candidate shifts: none, or just above or just below one of the labels already
        // placed, a tenth of a line apart.
        const LONG gap = size.cy / 10;
        std::vector<LONG> shifts{0};
        for (const RECT& r : placed_) {
            shifts.push_back(r.top - gap - box.bottom);
            shifts.push_back(r.bottom + gap - box.top);
        }
        LONG best = 0;
        bool found = false;
        for (LONG shift : shifts) {
            if (found && std::labs(shift) >= std::labs(best)) continue;
            const RECT moved{box.left, box.top + shift, box.right, box.bottom + shift};
            bool clear = true;
            for (const RECT& r : placed_) clear = clear && !Overlap(moved, r, gap);
            if (clear) best = shift, found = true;
        }
        placed_.push_back({box.left, box.top + best, box.right, box.bottom + best});
        gwtxt(dc_, x, y + best, "%s", text);
    }

    // The boxes of the labels written so far, where they were written.
    const std::vector<RECT>& Boxes() const { return placed_; }

private:
    // Whether two labels come closer than the gap one above the other (side by side they may
    // touch).
    static bool Overlap(const RECT& a, const RECT& b, LONG gap) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom + gap && b.top < a.bottom + gap;
    }

    HDC dc_;
    std::vector<RECT> placed_;
};
