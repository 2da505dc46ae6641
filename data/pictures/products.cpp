// The product pictures of the catalogue, one per family: each product drawn in a three-quarter
// view in brushed-steel shades on white, as a data sheet shows it.
#include "pictures.h"

#include <cmath>

namespace pictures {
namespace {

const Colour kWhite{255, 255, 255};
const Colour kSteelLight{238, 240, 243};
const Colour kSteel{204, 208, 214};
const Colour kSteelDark{150, 156, 165};
const Colour kEdge{104, 110, 120};
const Colour kGap{52, 56, 62};
const Colour kShadow{226, 227, 229};

// A plane in the picture: point (u, v) of the plane at origin + u * U + v * V.
struct Plane {
    Point origin, U, V;
    Point operator()(double u, double v) const {
        return {origin.x + u * U.x + v * V.x, origin.y + u * U.y + v * V.y};
    }
    std::vector<Point> Quad(double u0, double v0, double u1, double v1) const {
        return {(*this)(u0, v0), (*this)(u1, v0), (*this)(u1, v1), (*this)(u0, v1)};
    }
    std::vector<Point> Circle(double cu, double cv, double r, int steps = 96) const {
        std::vector<Point> outline;
        for (int i = 0; i < steps; ++i) {
            const double t = 2 * kPi * i / steps;
            outline.push_back((*this)(cu + r * std::cos(t), cv + r * std::sin(t)));
        }
        return outline;
    }
};

std::vector<Point> Shifted(std::vector<Point> polygon, double dx, double dy) {
    for (Point& p : polygon) p.x += dx, p.y += dy;
    return polygon;
}

// A soft shadow under the outline: a few widening layers, lightest outside.
void Shadow(Canvas& canvas, const std::vector<Point>& outline, double dx, double dy) {
    for (int layer = 3; layer >= 0; --layer) {
        std::vector<Point> grown = Shifted(outline, dx, dy);
        Point centre{0, 0};
        for (const Point& p : grown) centre.x += p.x / grown.size(), centre.y += p.y / grown.size();
        for (Point& p : grown) {
            const double growth = 1 + 0.012 * layer;
            p = {centre.x + (p.x - centre.x) * growth, centre.y + (p.y - centre.y) * growth};
        }
        canvas.Fill(grown, Mix(kShadow, kWhite, layer / 4.0));
    }
}

// Ceiling swirl diffuser: a square face plate seen from below at an angle, curved slots in a ring
// about a round centre cap.
void SwirlDiffuser(Canvas& canvas) {
    const Plane face{{240, 176}, {158, 34}, {-78, 78}};
    const std::vector<Point> plate = face.Quad(-1, -1, 1, 1);
    Shadow(canvas, plate, 10, 26);
    // The plate's edge: the face stamped downwards in the edge colour.
    for (int i = 14; i > 0; --i) canvas.Fill(Shifted(plate, 0, i), Mix(kSteelDark, kEdge, i / 14.0));
    canvas.FillGradient(plate, face(-1, -1), kSteelLight, face(1, 1), kSteel);
    // A bevel line just inside the rim.
    canvas.Polyline(face.Quad(-0.95, -0.95, 0.95, 0.95), 1.2, kSteelDark, true);
    // The slotted ring: a shallow recess with 24 curved slots.
    canvas.FillGradient(face.Circle(0, 0, 0.9), face(-0.9, -0.9), kSteel, face(0.9, 0.9), kSteelLight);
    canvas.Polyline(face.Circle(0, 0, 0.9), 1.4, kSteelDark, true);
    for (int k = 0; k < 24; ++k) {
        const double start = 2 * kPi * k / 24, twist = 0.62;
        std::vector<Point> left, right;
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            const double r = 0.34 + 0.5 * t;
            const double half = (0.022 + 0.02 * t) / r;
            const double a = start + twist * t;
            left.push_back(face(r * std::cos(a - half), r * std::sin(a - half)));
            right.push_back(face(r * std::cos(a + half), r * std::sin(a + half)));
        }
        left.insert(left.end(), right.rbegin(), right.rend());
        canvas.Fill(left, kGap);
    }
    // The centre cap, slightly raised.
    const std::vector<Point> cap = face.Circle(0, 0, 0.27);
    for (int i = 6; i > 0; --i) canvas.Fill(Shifted(cap, 0, i), kSteelDark);
    canvas.FillGradient(cap, face(-0.27, -0.27), kWhite, face(0.27, 0.27), kSteel);
    canvas.Polyline(cap, 1.2, kSteelDark, true);
}

// Wall grille: a frame with horizontal front blades and the damper's vertical blades behind,
// seen a little from the right.
void WallGrille(Canvas& canvas) {
    const Plane front{{232, 182}, {196, -14}, {0, 76}};
    const std::vector<Point> frame = front.Quad(-1, -1, 1, 1);
    Shadow(canvas, frame, 12, 14);
    // The frame's depth on the right and below.
    for (int i = 12; i > 0; --i) canvas.Fill(Shifted(frame, i, i * 0.45), Mix(kSteelDark, kEdge, i / 12.0));
    canvas.FillGradient(frame, front(-1, -1), kSteelLight, front(1, 1), kSteel);
    const double inU = 0.93, inV = 0.78;
    canvas.Fill(front.Quad(-inU, -inV, inU, inV), kGap);
    // Rear damper blades, vertical, seen through the gaps.
    for (int k = 0; k < 16; ++k) {
        const double u = -inU + (k + 0.5) * 2 * inU / 16;
        canvas.Fill(front.Quad(u - 0.018, -inV, u + 0.018, inV), Colour{88, 93, 101});
    }
    // Front blades: a lit upper face and a darker lower edge each.
    const int blades = 8;
    for (int k = 0; k < blades; ++k) {
        const double v0 = -inV + (k + 0.18) * 2 * inV / blades;
        const double v1 = v0 + 0.62 * 2 * inV / blades;
        canvas.FillGradient(front.Quad(-inU, v0, inU, v1), front(0, v0), kSteelLight, front(0, v1), kSteelDark);
        canvas.Line(front(-inU, v1), front(inU, v1), 1.4, kEdge);
    }
    // The frame's inner bevel and the two fixing holes.
    canvas.Polyline(front.Quad(-inU, -inV, inU, inV), 1.6, kEdge, true);
    for (double u : {-0.965, 0.965}) {
        canvas.FillEllipse(front(u, 0), 3.2, 3.2, kSteelDark);
        canvas.FillEllipse(front(u, 0), 1.6, 1.6, kGap);
    }
}

// Displacement unit: a tall wall-standing cabinet with a perforated front, a plinth and the
// round connection on top.
void DisplacementUnit(Canvas& canvas) {
    const double left = 168, right = 326, top = 80, bottom = 332;
    const Point depth{58, -30};
    const std::vector<Point> frontFace{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const std::vector<Point> side{{right, top}, {right + depth.x, top + depth.y}, {right + depth.x, bottom + depth.y},
                                  {right, bottom}};
    const std::vector<Point> lid{{left, top}, {right, top}, {right + depth.x, top + depth.y},
                                 {left + depth.x, top + depth.y}};
    Shadow(canvas, {{left, bottom - 8}, {right + depth.x, bottom + depth.y - 8}, {right + depth.x + 30, bottom + depth.y},
                    {left + 30, bottom + 10}},
           6, 6);
    canvas.FillGradient(side, {right, 0}, kSteel, {right + depth.x, 0}, kSteelDark);
    canvas.FillGradient(lid, {0, top + depth.y}, kSteelLight, {0, top}, kSteel);
    canvas.FillGradient(frontFace, {left, top}, kSteelLight, {right, bottom}, kSteel);
    // Perforation inside a plain border.
    for (double y = top + 18; y < bottom - 34; y += 7.2)
        for (double x = left + 14; x < right - 12; x += 7.2) canvas.FillEllipse({x, y}, 1.7, 1.7, Colour{96, 101, 110});
    // Plinth.
    canvas.Fill({{left, bottom - 22}, {right, bottom - 22}, {right, bottom}, {left, bottom}}, kSteelDark);
    canvas.Fill({{right, bottom - 22}, {right + depth.x, bottom + depth.y - 22}, {right + depth.x, bottom + depth.y},
                 {right, bottom}},
                kEdge);
    for (const auto* outline : {&frontFace, &side, &lid}) canvas.Polyline(*outline, 1.1, kEdge, true);
    // The connection spigot: a cylinder standing on the lid.
    const Point base{(left + right) / 2 + depth.x / 2, top + depth.y / 2};
    const double rx = 38, ry = 13, rise = 46;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        canvas.FillEllipse({base.x, base.y - rise * t}, rx, ry, Mix(kSteelDark, kSteel, t * 0.5));
    }
    canvas.Fill({{base.x - rx, base.y}, {base.x - rx, base.y - rise}, {base.x, base.y - rise}, {base.x, base.y}}, kSteel);
    canvas.FillGradient({{base.x - rx, base.y}, {base.x - rx, base.y - rise}, {base.x + rx, base.y - rise},
                         {base.x + rx, base.y}},
                        {base.x - rx, 0}, kSteelLight, {base.x + rx, 0}, kSteelDark);
    canvas.FillEllipse({base.x, base.y - rise}, rx, ry, kSteelLight);
    canvas.FillEllipse({base.x, base.y - rise}, rx - 4, ry - 2, kGap);
}

// Exhaust valve: a round collar with a domed adjustable disc in front of it and the spigot behind.
void ExhaustValve(Canvas& canvas) {
    const Point centre{222, 190};
    const double angle = -0.12;
    Shadow(canvas, Ellipse(centre, 150, 122, angle), 10, 18);
    // The spigot, stamped backwards from the collar.
    for (int i = 40; i >= 0; --i) {
        const double t = i / 40.0;
        canvas.FillEllipse({centre.x + 62 * t, centre.y - 40 * t}, 96, 78, Mix(kSteel, kEdge, t * 0.8), angle);
    }
    // The collar with its rolled rim, then the dark gap around the disc.
    for (int i = 8; i > 0; --i) canvas.FillEllipse({centre.x - i * 0.8, centre.y + i * 0.6}, 150, 122, kEdge, angle);
    const std::vector<Point> collar = Ellipse(centre, 150, 122, angle);
    canvas.FillGradient(collar, {centre.x - 150, centre.y - 122}, kSteelLight, {centre.x + 150, centre.y + 122},
                        kSteelDark);
    canvas.StrokeEllipse(centre, 128, 104, 1.4, kSteelDark, angle);
    canvas.FillEllipse(centre, 98, 80, kGap, angle);
    // The disc, brought forward, with its edge and centre screw.
    const Point disc{centre.x - 14, centre.y + 12};
    for (int i = 10; i > 0; --i) canvas.FillEllipse({disc.x + i * 0.9, disc.y - i * 0.7}, 88, 71, kSteelDark, angle);
    const std::vector<Point> dome = Ellipse(disc, 88, 71, angle);
    canvas.FillGradient(dome, {disc.x - 70, disc.y - 60}, kWhite, {disc.x + 80, disc.y + 70}, kSteel);
    canvas.StrokeEllipse(disc, 88, 71, 1.2, kEdge, angle);
    canvas.FillEllipse(disc, 13, 11, kSteelDark, angle);
    canvas.FillEllipse({disc.x - 2, disc.y - 2}, 9, 7.5, kSteelLight, angle);
    canvas.Line({disc.x - 8, disc.y - 1}, {disc.x + 5, disc.y - 3}, 2, kEdge);
}

}  // namespace

NamedPicture ProductSized(const char* name, void (*draw)(Canvas&)) {
    Canvas canvas(kProductWidth, kProductHeight);
    draw(canvas);
    return {name, std::move(canvas)};
}

void ProductPictures(std::vector<NamedPicture>& out) {
    out.push_back(ProductSized("TSD.bmp", SwirlDiffuser));
    out.push_back(ProductSized("TWG.bmp", WallGrille));
    out.push_back(ProductSized("TDL.bmp", DisplacementUnit));
    out.push_back(ProductSized("TEV.bmp", ExhaustValve));
}

}  // namespace pictures
