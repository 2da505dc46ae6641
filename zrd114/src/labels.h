// Labels of one diagram drawing that keep clear of each other: each text is moved up or down just
// enough to clear the texts written before it in the same drawing.
#pragma once

#include <windows.h>

#include <vector>

namespace zrd114 {

class DiagramLabels {
public:
    explicit DiagramLabels(HDC dc) : dc_(dc) {}

    // Writes text at the anchor (x, y) with the device context's current text alignment, moved
    // vertically by the least distance that keeps it off every label written before; a label
    // that fits where it is stays there.
    void Text(int x, int y, const char* text);

    // The boxes of the labels written so far, where they were written.
    const std::vector<RECT>& Boxes() const { return placed_; }

private:
    HDC dc_;
    std::vector<RECT> placed_;
};

}  // namespace zrd114
