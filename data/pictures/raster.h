// A small drawing surface for the pictures the system ships: filled polygons, gradients, strokes
// and ellipses drawn on a four-times finer grid and averaged down, so edges are smooth and the
// result is the same on every machine (no fonts, no platform drawing). Written as a 24-bit BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r, g, b;  // 0..255
};

struct Point {
    double x, y;  // picture pixels, origin top left
};

Colour Mix(Colour a, Colour b, double t);

class Canvas {
public:
    // A white picture of width x height pixels.
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Fills the polygon (even-odd rule) with one colour.
    void Fill(const std::vector<Point>& polygon, Colour colour);
    // Fills the polygon with a linear gradient from `from` (colour a) to `to` (colour b).
    void FillGradient(const std::vector<Point>& polygon, Point from, Colour a, Point to, Colour b);
    // A line of the given width with round ends; a polyline joins its segments round.
    void Line(Point a, Point b, double width, Colour colour);
    void Polyline(const std::vector<Point>& points, double width, Colour colour, bool closed = false);
    // Ellipse about the centre with radii rx, ry, turned by `angle` radians.
    void FillEllipse(Point centre, double rx, double ry, Colour colour, double angle = 0);
    void StrokeEllipse(Point centre, double rx, double ry, double width, Colour colour, double angle = 0);

    // The averaged pixels as a bottom-up 24-bit BMP file; false when it cannot be written.
    bool SaveBmp(const std::string& path) const;

private:
    // Calls paint(x, y) for every fine sample inside the polygon.
    template <typename Paint>
    void Scan(const std::vector<Point>& polygon, Paint paint);

    int width_, height_;
    std::vector<uint8_t> fine_;  // RGB samples, kScale x kScale per pixel
};

// The outline of an ellipse as a polygon of `steps` points.
std::vector<Point> Ellipse(Point centre, double rx, double ry, double angle = 0, int steps = 96);

// A stroke font of the few capitals the pictures label with (A B C D E L O R S T, Ø, blank):
// `Text` draws the text with its left baseline corner at `at`, capitals `size` high, strokes
// `weight` wide. Characters the font does not have are left out.
void Text(Canvas& canvas, const std::string& text, Point at, double size, double weight, Colour colour);
// The width `Text` takes for the text.
double TextWidth(const std::string& text, double size);

}  // namespace pictures
