// The dimension drawings of the catalogue, one per family: views in black line work with
// centre lines and dimension lines lettered as the family's dimension list (A, B, C).
#include "pictures.h"

#include <cmath>
#include <utility>

namespace pictures {
namespace {

// Draws four products as fixed-coordinate line pictures and adds them, with an empty picture, to
// the caller's list. Each drawing function sets out its views with outlines, hatching and centre
// lines, then adds the dimensions, whose extension lines, arrows and label position follow from
// two measured points and a normal. Coordinates grow to the right and downward. Later strokes are
// laid over earlier ones, so fills come before the outlines around them.
const Colour kInk{24, 24, 28};
const Colour kThin{60, 60, 66};
const Colour kCentre{120, 120, 128};
const Colour kHatch{170, 170, 176};

constexpr double kOutline = 1.9;
constexpr double kThinLine = 0.9;
constexpr double kLetter = 17;
constexpr double kLetterWeight = 1.9;

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Scale(Point a, double f) { return {a.x * f, a.y * f}; }

void Rect(Canvas& canvas, double x0, double y0, double x1, double y1, double width = kOutline, Colour c = kInk) {
    canvas.Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, width, c, true);
}

void Circle(Canvas& canvas, Point centre, double r, double width = kOutline, Colour c = kInk) {
    canvas.Polyline(Ellipse(centre, r, r, 0, 128), width, c, true);
}

// A centre line: long dashes and dots.
void CentreLine(Canvas& canvas, Point a, Point b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Makes a unit vector, so the two ends must differ or this divides by zero.
    const Point step = Scale({b.x - a.x, b.y - a.y}, 1 / length);
    // The pattern repeats after 22 units: a dash of 14, then a dot at 18. A line of 184 gets nine
    // dashes, the last cut to run from 176 to 184, and eight dots, as the next would lie at 194.
    for (double s = 0; s < length; s += 22) {
        canvas.Line(Add(a, Scale(step, s)), Add(a, Scale(step, std::min(length, s + 14))), 0.8, kCentre);
        if (s + 18 < length) canvas.FillEllipse(Add(a, Scale(step, s + 18)), 0.7, 0.7, kCentre);
    }
}

// The direction must have length 1 and point towards the tip, or the size changes. For tip (100,
// 50) and direction (1, 0) the base corners are (91, 52.6) and (91, 47.4).
void Arrowhead(Canvas& canvas, Point tip, Point direction) {
    const Point side{-direction.y, direction.x};
    canvas.Fill({tip, Add(tip, Add(Scale(direction, -9), Scale(side, 2.6))),
                 Add(tip, Add(Scale(direction, -9), Scale(side, -2.6)))},
                kInk);
}

// A dimension between a and b whose line lies at `line` (a y for a horizontal dimension, whose
// normal points up or down; an x for a vertical one), with extension lines from both points a
// little past it, arrows, and the label beside the middle on the normal's side.
void Dimension(Canvas& canvas, Point a, Point b, Point normal, double line, const std::string& label) {
    const bool horizontal = std::fabs(normal.y) > std::fabs(normal.x);
    // Moves a point onto the dimension line along the normal, so a and b may lie at different
    // depths and just their distance along the line is shown.
    const auto onLine = [&](Point p) { return horizontal ? Point{p.x, line} : Point{line, p.y}; };
    const Point da = onLine(a), db = onLine(b);
    for (const auto& [from, to] : {std::pair{a, da}, std::pair{b, db}}) {
        const double gap = std::hypot(to.x - from.x, to.y - from.y);
        // The extension line starts 3 off the object and ends 5 past the dimension line. This
        // needs a normal that points from the measured points towards the line; gaps of 4 or less
        // get none.
        if (gap > 4) canvas.Line(Add(from, Scale(normal, 3)), Add(to, Scale(normal, 5)), kThinLine, kThin);
    }
    canvas.Line(da, db, kThinLine, kThin);
    const double length = std::hypot(db.x - da.x, db.y - da.y);
    // a and b must differ along the dimension line, as its length is the divisor.
    const Point along = Scale({db.x - da.x, db.y - da.y}, 1 / length);
    // The arrows point outward, each tip touching its own extension line.
    Arrowhead(canvas, da, Scale(along, -1));
    Arrowhead(canvas, db, along);
    const Point middle = Scale(Add(da, db), 0.5);
    const double width = TextWidth(label, kLetter);
    // The point is the label's left end and lower edge, so a label under the line moves down by
    // the letter height too: a line at 268 puts it at 268 + 6 + 17 = 291, and one at 122 with the
    // normal up puts it at 116.
    const Point at = horizontal ? Point{middle.x - width / 2, normal.y < 0 ? middle.y - 6 : middle.y + 6 + kLetter}
                                : Point{normal.x < 0 ? middle.x - 7 - width : middle.x + 7, middle.y + kLetter / 2};
    Text(canvas, label, at, kLetter, kLetterWeight, kInk);
}

// y grows downward, so up is negative.
const Point kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

// Ceiling swirl diffuser: the face from below and the side view with plenum box and spigot.
void SwirlDiffuserDrawing(Canvas& canvas) {
    const Point c{122, 158};
    const double half = 80;
    Rect(canvas, c.x - half, c.y - half, c.x + half, c.y + half);
    Rect(canvas, c.x - half + 5, c.y - half + 5, c.x + half - 5, c.y + half - 5, kThinLine, kThin);
    Circle(canvas, c, 72, kThinLine, kThin);
    Circle(canvas, c, 30);
    for (int k = 0; k < 24; ++k) {
        std::vector<Point> slot;
        // Seven points make one curved slot from radius 34 to 68, between the circles of 30 and
        // 72. The angle turns by 0.62 radians on the way, and the slots start 15 degrees apart.
        for (int i = 0; i <= 6; ++i) {
            const double t = i / 6.0, r = 34 + 34 * t, a = 2 * kPi * k / 24 + 0.62 * t;
            slot.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        canvas.Polyline(slot, 1.3, kInk);
    }
    CentreLine(canvas, {c.x - half - 12, c.y}, {c.x + half + 12, c.y});
    CentreLine(canvas, {c.x, c.y - half - 12}, {c.x, c.y + half + 12});
    Dimension(canvas, {c.x - half, c.y + half}, {c.x + half, c.y + half}, kDown, c.y + half + 30, "A");

    // The side view is 160 wide like the face, twice half, so both dimensions marked A have the
    // same length. Changing one view means changing the other.
    const double x0 = 266, x1 = 426, mid = (x0 + x1) / 2, plateTop = 250, plateBottom = 256;
    canvas.Fill({{x0, plateTop}, {x1, plateTop}, {x1, plateBottom}, {x0, plateBottom}}, kHatch);
    Rect(canvas, x0, plateTop, x1, plateBottom);
    Rect(canvas, x0 + 12, 170, x1 - 12, plateTop);
    Rect(canvas, mid - 50, 144, mid + 50, 170);
    CentreLine(canvas, {mid, 130}, {mid, 270});
    Dimension(canvas, {x0, plateBottom}, {x1, plateBottom}, kDown, plateBottom + 26, "A");
    // The literal is split because a hex escape takes in all hex digits that follow, and B would
    // be one of them. The other labels split this way end in A or C, which are hex digits too.
    Dimension(canvas, {mid - 50, 144}, {mid + 50, 144}, kUp, 122, "\xC3\x98" "B");
    // The measured points lie at x 426 and 396; both are carried out to the line at 446, where the
    // span is the height from 144 to 256.
    Dimension(canvas, {x1, plateBottom}, {mid + 50, 144}, kRight, x1 + 20, "C");
}

// Wall grille: the front view with its blades and the side section of frame and body.
void WallGrilleDrawing(Canvas& canvas) {
    const double x0 = 56, x1 = 311, y0 = 110, y1 = 215;
    Rect(canvas, x0, y0, x1, y1);
    Rect(canvas, x0 + 10, y0 + 10, x1 - 10, y1 - 10, kThinLine, kThin);
    for (int k = 1; k < 9; ++k) {
        // Eight blades divide the inner height of 85 into nine equal gaps of about 9.4, from y
        // 129.4 to 195.6. The section below uses the same formula, so its blades stand level with
        // these.
        const double y = y0 + 10 + k * (y1 - y0 - 20) / 9;
        canvas.Line({x0 + 10, y}, {x1 - 10, y}, 1.3, kInk);
    }
    for (double x : {x0 + 5, x1 - 5}) Circle(canvas, {x, (y0 + y1) / 2}, 2.2, 1.1, kInk);
    CentreLine(canvas, {x0 - 10, (y0 + y1) / 2}, {x1 + 10, (y0 + y1) / 2});
    Dimension(canvas, {x0, y1}, {x1, y1}, kDown, y1 + 30, "A");
    Dimension(canvas, {x0, y0}, {x0, y1}, kLeft, x0 - 22, "B");

    const double face = 374, back = 402;
    canvas.Fill({{face, y0}, {face + 5, y0}, {face + 5, y1}, {face, y1}}, kHatch);
    Rect(canvas, face, y0, face + 5, y1);
    Rect(canvas, face + 5, y0 + 8, back, y1 - 8);
    for (int k = 1; k < 9; ++k) {
        const double y = y0 + 10 + k * (y1 - y0 - 20) / 9;
        canvas.Line({face + 1, y - 4}, {face + 12, y + 2}, 1.1, kThin);
    }
    CentreLine(canvas, {face - 14, (y0 + y1) / 2}, {back + 14, (y0 + y1) / 2});
    // The body ends 8 higher than the frame, so the extension lines start at different heights but
    // end on the same line.
    Dimension(canvas, {face, y1}, {back, y1 - 8}, kDown, y1 + 30, "C");
}

// Displacement unit: the front with its perforated face and plinth, the side with the spigot.
void DisplacementUnitDrawing(Canvas& canvas) {
    const double x0 = 70, x1 = 212, y0 = 74, y1 = 304, plinth = 288;
    Rect(canvas, x0, y0, x1, y1);
    canvas.Line({x0, plinth}, {x1, plinth}, kThinLine, kThin);
    // Holes at a spacing of 9 give 22 rows and 14 columns; the limits keep them inside the thin
    // inner frame and above the plinth line.
    for (double y = y0 + 12; y < plinth - 8; y += 9)
        for (double x = x0 + 10; x < x1 - 8; x += 9) canvas.FillEllipse({x, y}, 1.1, 1.1, kHatch);
    Rect(canvas, x0 + 6, y0 + 6, x1 - 6, plinth - 4, kThinLine, kThin);
    CentreLine(canvas, {(x0 + x1) / 2, y0 - 12}, {(x0 + x1) / 2, y1 + 10});
    Dimension(canvas, {x0, y1}, {x1, y1}, kDown, y1 + 22, "A");
    Dimension(canvas, {x0, y0}, {x0, y1}, kLeft, x0 - 24, "B");

    const double s0 = 282, s1 = 357, mid = (s0 + s1) / 2;
    Rect(canvas, s0, y0, s1, y1);
    canvas.Line({s0, plinth}, {s1, plinth}, kThinLine, kThin);
    // The spigot stands on the unit's top edge: it ends at y0, so moving the top changes its
    // height.
    Rect(canvas, mid - 25, 52, mid + 25, y0);
    canvas.Line({mid - 25, 58}, {mid + 25, 58}, kThinLine, kThin);
    CentreLine(canvas, {mid, 40}, {mid, y1 + 10});
    Dimension(canvas, {mid - 25, 52}, {mid + 25, 52}, kUp, 30, "\xC3\x98" "C");
}

// Exhaust valve: the front with collar and disc, the side with spigot, collar and the disc's
// distance.
void ExhaustValveDrawing(Canvas& canvas) {
    const Point c{128, 172};
    Circle(canvas, c, 85);
    Circle(canvas, c, 64, kThinLine, kThin);
    Circle(canvas, c, 52);
    Circle(canvas, c, 6, 1.3, kInk);
    CentreLine(canvas, {c.x - 98, c.y}, {c.x + 98, c.y});
    CentreLine(canvas, {c.x, c.y - 98}, {c.x, c.y + 98});
    // Measured at the centre's height, where the circle is widest, so the extension lines run down
    // across the lower half of the front.
    Dimension(canvas, {c.x - 85, c.y}, {c.x + 85, c.y}, kDown, c.y + 112, "\xC3\x98" "A");

    // These are x positions of a side view that shares the front's centre height, so radii 85 and
    // 52 return as half heights of collar and disc.
    const double collar = 330, spigotEnd = 396, disc = 286;
    canvas.Fill({{collar, c.y - 85}, {collar + 6, c.y - 85}, {collar + 6, c.y + 85}, {collar, c.y + 85}}, kHatch);
    Rect(canvas, collar, c.y - 85, collar + 6, c.y + 85);
    Rect(canvas, collar + 6, c.y - 62.5, spigotEnd, c.y + 62.5);
    canvas.Fill({{disc - 5, c.y - 52}, {disc, c.y - 52}, {disc, c.y + 52}, {disc - 5, c.y + 52}}, kHatch);
    Rect(canvas, disc - 5, c.y - 52, disc, c.y + 52);
    canvas.Line({disc, c.y}, {collar, c.y}, 1.6, kInk);
    CentreLine(canvas, {disc - 18, c.y}, {spigotEnd + 14, c.y});
    Dimension(canvas, {spigotEnd, c.y - 62.5}, {spigotEnd, c.y + 62.5}, kRight, spigotEnd + 22, "\xC3\x98" "B");
    // Runs from the disc's face at 286 to the collar's at 330, a span of 44. The line at c.y - 104
    // clears the collar's top at c.y - 85.
    Dimension(canvas, {disc, c.y - 52}, {collar, c.y - 85}, kUp, c.y - 104, "C");
}

}  // namespace

// Appends to the list, so pictures already in it stay and these follow in this order. The drawing
// functions are handed over uncalled.
void ProductDrawings(std::vector<NamedPicture>& out) {
    out.push_back(ProductSized("TSD_Dim.bmp", SwirlDiffuserDrawing));
    out.push_back(ProductSized("TWG_Dim.bmp", WallGrilleDrawing));
    out.push_back(ProductSized("TDL_Dim.bmp", DisplacementUnitDrawing));
    out.push_back(ProductSized("TEV_Dim.bmp", ExhaustValveDrawing));
    out.push_back({"Empty.bmp", EmptyPicture()});
}

}  // namespace pictures
