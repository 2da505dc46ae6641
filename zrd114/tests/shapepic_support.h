// Shared helpers of the shape-picture tests: a shape loaded straight into the picture's state, and
// the picture drawn into a white canvas 1000 wide, with the 500 picture units from x 250 to 750 so
// that parts beyond either side stay in view.
#pragma once

#include <gtest/gtest.h>
#include <zeftest/canvas.h>

#include "metafile_support.h"
#include "shapepic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace shapetest {

// Starts a new picture with the shape code and its values (value count: the code and these) and,
// when b is not negative, a connection of b x h mm.
inline void Load(int code, std::initializer_list<int> values, int b = -1, int h = 0) {
    zrdshapepic_init(nullptr, -1, nullptr, 0);
    zrd114::zrdshapepicstate& s = zrd114::ShapePic();
    s.values[0] = static_cast<int16_t>(code);
    int n = 1;
    for (int v : values) s.values[n++] = static_cast<int16_t>(v);
    s.nvalues = static_cast<int16_t>(n);
    if (b >= 0) {
        s.nconn = 1;
        s.conn.b = static_cast<int16_t>(b);
        s.conn.h = static_cast<int16_t>(h);
    }
    std::snprintf(s.caption, sizeof s.caption, "Shape %d", code);
}

constexpr int kWidth = 1000, kHeight = 840;

// Draws the loaded picture with the rectangle (250, 0)-(750, 840) into the canvas.
inline void Draw(zeftest::Canvas& canvas) {
    zrdshapepic_resize(250, 0, 750, kHeight);
    zrdshapepic_create_drawing_tools();
    SetBkMode(canvas.dc, TRANSPARENT);
    zrdshapepic_draw(canvas.dc);
    zrdshapepic_destroy_drawing_tools();
}

inline const COLORREF kBlack = RGB(0, 0, 0);

// The canvas pixel of a picture point (one pixel per unit, drawing top 42).
inline COLORREF At(const zeftest::Canvas& canvas, int x, int y) { return canvas.At(250 + x, 42 + y); }

// True when some pixel within d of the picture point is black.
inline bool InkNear(const zeftest::Canvas& canvas, int x, int y, int d = 1) {
    for (int dy = -d; dy <= d; ++dy)
        for (int dx = -d; dx <= d; ++dx)
            if (At(canvas, x + dx, y + dy) == kBlack) return true;
    return false;
}

// The number of dark pixels (grey below half) of the canvas within r, read in one go.
inline int DarkPixels(zeftest::Canvas& canvas, RECT r) {
    const std::vector<int> grey = zeftest::GreyPixels(canvas);
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, canvas.h); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, canvas.w); ++x)
            n += grey[static_cast<size_t>(y) * canvas.w + x] < 128;
    return n;
}

// The dark pixels in the picture rectangle (x1, y1)-(x2, y2).
inline int Ink(zeftest::Canvas& canvas, int x1, int y1, int x2, int y2) {
    return DarkPixels(canvas, RECT{250 + x1, 42 + y1, 250 + x2, 42 + y2});
}

inline std::string ExpectedPicture(const std::string& name) {
    return std::string(ZRD_TEST_PICTURES) + "/" + name + ".png";
}

inline bool UpdatePictures() { return std::getenv("ZRD_UPDATE_PICTURES") != nullptr; }

}  // namespace shapetest

namespace shapetest {

using Text = zrtest::RecordedText;

// The texts of the loaded picture drawn at the default size (anchors in device units: picture x,
// and picture y + 40); the title comes first.
inline std::vector<Text> DrawnTexts() {
    zrdshapepic_resize_default();
    zrdshapepic_create_drawing_tools();
    std::vector<Text> texts = zrtest::RecordedTexts([](HDC dc) { zrdshapepic_draw(dc); });
    zrdshapepic_destroy_drawing_tools();
    return texts;
}

// The label texts (every text but the title).
inline std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    const std::vector<Text> texts = DrawnTexts();
    for (size_t i = 1; i < texts.size(); ++i) labels.push_back(texts[i].text);
    return labels;
}

inline bool HasLabel(const std::vector<std::string>& labels, const std::string& text) {
    return std::find(labels.begin(), labels.end(), text) != labels.end();
}

}  // namespace shapetest
