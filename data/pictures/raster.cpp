// The drawing surface of the shipped pictures: polygons scanned on a fine grid of kScale x kScale
// samples a pixel, averaged when the picture is written.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace pictures {
namespace {

// Samples along each side of a pixel, so 16 per pixel; a 480 x 360 canvas holds 1920 x 1440
// samples.
constexpr int kScale = 4;
// Clamping comes before the cast, so a shade outside 0 to 255 cannot wrap round.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Low byte first, as BMP stores numbers, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The quadrilateral of a line segment of width w.
std::vector<Point> SegmentBand(Point a, Point b, double w) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // A segment without length has no direction to divide by. The empty band fills nothing, and
    // Line's round ends still leave a dot.
    if (length < 1e-9) return {};
    // The normal, scaled to half the width: from (10, 20) to (86, 20) with width 5 it is (0, 2.5),
    // so the band spans y 17.5 to 22.5.
    const double nx = -dy / length * w / 2, ny = dx / length * w / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

}  // namespace

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Filling with 255 makes the ground white. The width is widened first so that the product is
// computed in size_t.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), fine_(static_cast<size_t>(width) * height * kScale * kScale * 3, 255) {}

// Calls paint for each sample whose centre lies inside the polygon, by the even-odd rule:
// crossings are sorted along a row and filled pair by pair. The polygon closes itself, and parts
// outside the canvas are cut off.
template <typename Paint>
void Canvas::Scan(const std::vector<Point>& polygon, Paint paint) {
    if (polygon.size() < 3) return;
    const int fw = width_ * kScale, fh = height_ * kScale;
    double top = polygon[0].y, bottom = polygon[0].y;
    for (const Point& p : polygon) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    const int first = std::max(0, static_cast<int>(std::floor(top * kScale)));
    const int last = std::min(fh - 1, static_cast<int>(std::ceil(bottom * kScale)));
    std::vector<double> crossings;
    for (int row = first; row <= last; ++row) {
        const double y = (row + 0.5) / kScale;
        crossings.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[(i + 1) % polygon.size()];
            // The half-open test counts a corner lying exactly on the row once for edges passing
            // through it, and skips level edges, so the division is never by zero and crossings
            // come in pairs.
            if ((p.y <= y) != (q.y <= y)) crossings.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Column centres sit at (column + 0.5) / kScale. Crossings at 1.0 and 2.0 give columns
            // 4 to 7, exactly one pixel.
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] * kScale - 0.5)));
            const int to = std::min(fw - 1, static_cast<int>(std::floor(crossings[i + 1] * kScale - 0.5)));
            for (int column = from; column <= to; ++column)
                paint(&fine_[(static_cast<size_t>(row) * fw + column) * 3], (column + 0.5) / kScale, y);
        }
    }
}

void Canvas::Fill(const std::vector<Point>& polygon, Colour colour) {
    const uint8_t r = Byte(colour.r), g = Byte(colour.g), b = Byte(colour.b);
    Scan(polygon, [&](uint8_t* px, double, double) { px[0] = r, px[1] = g, px[2] = b; });
}

void Canvas::FillGradient(const std::vector<Point>& polygon, Point from, Colour a, Point to, Colour b) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    // When both points coincide this lower bound avoids dividing by zero, and the whole polygon
    // takes colour a.
    const double squared = std::max(dx * dx + dy * dy, 1e-12);
    Scan(polygon, [&](uint8_t* px, double x, double y) {
        // Projects the sample onto the line between the two points: 0 at `from`, 1 at `to`. Beyond
        // either end the end colour carries on.
        const double t = std::clamp(((x - from.x) * dx + (y - from.y) * dy) / squared, 0.0, 1.0);
        const Colour c = Mix(a, b, t);
        px[0] = Byte(c.r), px[1] = Byte(c.g), px[2] = Byte(c.b);
    });
}

void Canvas::Line(Point a, Point b, double width, Colour colour) {
    // The band alone has square ends; the discs round them and also close the wedge between
    // neighbouring segments of a Polyline.
    Fill(SegmentBand(a, b, width), colour);
    FillEllipse(a, width / 2, width / 2, colour);
    FillEllipse(b, width / 2, width / 2, colour);
}

void Canvas::Polyline(const std::vector<Point>& points, double width, Colour colour, bool closed) {
    for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], width, colour);
    // With two points the closing line would only retrace the first.
    if (closed && points.size() > 2) Line(points.back(), points.front(), width, colour);
}

void Canvas::FillEllipse(Point centre, double rx, double ry, Colour colour, double angle) {
    Fill(Ellipse(centre, rx, ry, angle), colour);
}

void Canvas::StrokeEllipse(Point centre, double rx, double ry, double width, Colour colour, double angle) {
    // The ring is made of quadrilaterals between the outer and the inner outline, so what lies
    // inside the ring stays as it was.
    const std::vector<Point> outer = Ellipse(centre, rx + width / 2, ry + width / 2, angle);
    // A width above twice the radius would turn the inner radius negative; at zero the ring simply
    // becomes filled. Both outlines have equally many points, so index i matches across the ring.
    const std::vector<Point> inner = Ellipse(centre, std::max(0.0, rx - width / 2), std::max(0.0, ry - width / 2), angle);
    for (size_t i = 0; i < outer.size(); ++i) {
        const size_t j = (i + 1) % outer.size();
        Fill({outer[i], outer[j], inner[j], inner[i]}, colour);
    }
}

bool Canvas::SaveBmp(const std::string& path) const {
    // BMP rows are padded to a multiple of four bytes: 625 pixels take 1875 bytes, stored as 1876.
    const uint32_t stride = (static_cast<uint32_t>(width_) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * static_cast<uint32_t>(height_);
    std::vector<uint8_t> out;
    out.reserve(54 + pixels);
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes: a file header of 14 and an info header of 40.
    Put32(out, 54 + pixels);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width_));
    Put32(out, static_cast<uint32_t>(height_));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, pixels);
    Put32(out, 11811);  // 300 dots an inch
    Put32(out, 11811);
    Put32(out, 0);
    Put32(out, 0);
    const int fw = width_ * kScale;
    // A positive height in the header means that rows are stored bottom up, hence the downward
    // loop.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kScale; ++sy)
                for (int sx = 0; sx < kScale; ++sx) {
                    // Averages the 16 samples of a pixel, which softens edges. Adding 8 before
                    // dividing rounds: half black, half white sums to 2040 and gives 128.
                    const uint8_t* px = &fine_[((static_cast<size_t>(y) * kScale + sy) * fw + x * kScale + sx) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += px[c];
                }
            // BMP pixels are blue, green, red.
            for (int c = 2; c >= 0; --c) out.push_back(static_cast<uint8_t>((sum[c] + kScale * kScale / 2) / (kScale * kScale)));
        }
        for (uint32_t pad = static_cast<uint32_t>(width_) * 3; pad < stride; ++pad) out.push_back(0);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose stands first so that the file is closed even after a short write; its result also
    // reports data that failed on the last flush.
    return std::fclose(file) == 0 && written;
}

// The first point is not repeated at the end, since Fill closes polygons itself. With y growing
// downwards, a positive angle turns the ellipse clockwise in the picture.
std::vector<Point> Ellipse(Point centre, double rx, double ry, double angle, int steps) {
    std::vector<Point> outline;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * kPi * i / steps;
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        outline.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
    }
    return outline;
}

// ---- Stroke font ---------------------------------------------------------------------------

namespace {

using Stroke = std::vector<Point>;  // glyph units: x from 0 to the advance, y 0 baseline, 1 cap height

// A glyph without strokes, like the blank, only moves the pen on.
struct Glyph {
    double advance;
    std::vector<Stroke> strokes;
};

// Both ends are included, giving 25 points. In glyph units y grows upwards, so 90 to -90 runs from
// the top round the right side to the bottom.
Stroke Arc(double cx, double cy, double rx, double ry, double fromDegrees, double toDegrees) {
    Stroke arc;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kPi / 180;
        arc.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return arc;
}

// Drawn as one stroke, the last point of a and the first of b are linked by a straight line, which
// supplies the straight parts of letters such as D.
Stroke Join(Stroke a, const Stroke& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built once, on the first call, and kept, so the pointers GlyphAt hands out stay valid.
const std::map<std::string, Glyph>& Font() {
    static const std::map<std::string, Glyph> font = {
        {"A", {0.8, {{{0, 0}, {0.4, 1}, {0.8, 0}}, {{0.15, 0.36}, {0.65, 0.36}}}}},
        {"B", {0.7, {Join(Join({{0.32, 0.53}, {0, 0.53}, {0, 1}, {0.3, 1}}, Arc(0.3, 0.765, 0.235, 0.235, 90, -90)),
                          Join({{0.34, 0.53}}, Join(Arc(0.36, 0.265, 0.265, 0.265, 90, -90), {{0, 0}, {0, 0.53}})))}}},
        {"C", {0.75, {Arc(0.42, 0.5, 0.42, 0.5, 45, 315)}}},
        {"D", {0.75, {Join({{0, 0}, {0, 1}, {0.25, 1}}, Join(Arc(0.25, 0.5, 0.5, 0.5, 90, -90), {{0, 0}}))}}},
        {"E", {0.65, {{{0.65, 1}, {0, 1}, {0, 0}, {0.65, 0}}, {{0, 0.52}, {0.5, 0.52}}}}},
        {"L", {0.6, {{{0, 1}, {0, 0}, {0.6, 0}}}}},
        {"R", {0.72, {Join(Join({{0, 0}, {0, 1}, {0.35, 1}}, Arc(0.35, 0.75, 0.25, 0.25, 90, -90)), {{0, 0.5}}),
                      {{0.3, 0.5}, {0.72, 0}}}}},
        {"S", {0.68, {Join(Arc(0.34, 0.75, 0.3, 0.25, 20, 270), Arc(0.34, 0.25, 0.32, 0.25, 90, -160))}}},
        {"T", {0.74, {{{0, 1}, {0.74, 1}}, {{0.37, 1}, {0.37, 0}}}}},
        {"O", {0.84, {Arc(0.42, 0.5, 0.42, 0.5, 0, 360)}}},
        {"\xC3\x98", {0.84, {Arc(0.42, 0.5, 0.42, 0.5, 0, 360), {{0.02, -0.06}, {0.82, 1.06}}}}},  // Ø
        {" ", {0.45, {}}},
    };
    return font;
}

// The glyph of the character starting at `text[i]` and its length in bytes (UTF-8).
const Glyph* GlyphAt(const std::string& text, size_t i, size_t* bytes) {
    *bytes = (static_cast<uint8_t>(text[i]) >= 0xC0 && i + 1 < text.size()) ? 2 : 1;
    // The byte count is already set when the lookup fails, so callers can step past a character
    // the font lacks.
    const auto found = Font().find(text.substr(i, *bytes));
    return found == Font().end() ? nullptr : &found->second;
}

// Gap after each glyph, as a share of the text size.
constexpr double kSpacing = 0.22;

}  // namespace

// `at` is the left end of the baseline, `size` the cap height and `weight` the line width, all in
// pixels.
void Text(Canvas& canvas, const std::string& text, Point at, double size, double weight, Colour colour) {
    double x = at.x;
    for (size_t i = 0, bytes = 1; i < text.size(); i += bytes) {
        const Glyph* glyph = GlyphAt(text, i, &bytes);
        // An unknown character takes no room; TextWidth leaves it out too, so both agree.
        if (!glyph) continue;
        for (const Stroke& stroke : glyph->strokes) {
            std::vector<Point> points;
            // Subtracting turns the upward glyph y into the downward y of the picture.
            for (const Point& p : stroke) points.push_back({x + p.x * size, at.y - p.y * size});
            canvas.Polyline(points, weight, colour);
        }
        // At size 72 a T moves the pen by (0.74 + 0.22) * 72 = 69.12 pixels.
        x += (glyph->advance + kSpacing) * size;
    }
}

double TextWidth(const std::string& text, double size) {
    double width = 0;
    for (size_t i = 0, bytes = 1; i < text.size(); i += bytes)
        if (const Glyph* glyph = GlyphAt(text, i, &bytes)) width += (glyph->advance + kSpacing) * size;
    // The gap after the last glyph is taken off: "TL" at size 10 gives 17.8 - 2.2 = 15.6. Line
    // thickness is not counted.
    return width > 0 ? width - kSpacing * size : 0;
}

}  // namespace pictures
