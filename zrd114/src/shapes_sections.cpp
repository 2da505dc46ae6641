// Shape drawings of long units: the long, low box with its connection at the end, on the face
// or on top; the cross-sections (on feet, chamfered, with rounded corners) over their long side
// views, two of them scaled from the product's measures; the box with an off-centre connection
// on top. In picture units.
#include "shapeparts.h"

namespace zrd114 {
namespace {

// A measure scaled into the cross-section: divided by 1.5, truncated toward zero.
int Scaled(double v) { return static_cast<int>(v / 1.5); }

// A connection stub 30 deep on the left end at x from y1 to y2.
void LeftStub(HDC dc, int x, int y1, int y2) {
    zrdshapepic_line(dc, x, y1, x - 30, y1);
    zrdshapepic_line(dc, x - 30, y1, x - 30, y2);
    zrdshapepic_line(dc, x - 30, y2, x, y2);
}

}  // namespace

// 160: a long, low box in front view and plan with its connection at the left end (variant 1),
// on the front face (2) or on top (3).
void DrawLongBox(HDC dc) {
    const bool full = ShapePic().nvalues >= 6;
    int variant = ShapePic().nvalues < 5 ? 1 : ShapeValue(4);
    if (variant != 2 && variant != 3) variant = 1;
    Thick(dc);
    zrdshapepic_rect(dc, 100, 160, 430, 240);
    zrdshapepic_rect(dc, 100, 460, 430, 620);
    VDim(dc, Val(3), 160, 240, 480, 430, 430);
    VDim(dc, Val(2), 460, 620, 480, 430, 430);
    HDim(dc, Val(1), 100, 430, 420, 460, 460);
    const DimLabel v5 = NumOf(ShapeValue(5), {5}), v6 = NumOf(ShapeValue(6), {6});
    if (variant == 1) {
        const int yc = full ? 570 : 540;
        SpigotH(dc, 100, 200, 30, -20);
        DuctDimV(dc, 170, 230, full ? -100 : 0, 80);
        // The plan's spigot, thin after the dimensions.
        Thin(dc);
        zrdshapepic_line(dc, 80, yc - 30, 100, yc - 30);
        zrdshapepic_line(dc, 80, yc + 30, 100, yc + 30);
        if (full) {
            // The connection's height above the foot overlaps the duct size: a small dimension
            // inside it, its label below, so that neither crosses the other's label.
            SmallDimV(dc, v6, 20, 200, 240, 100, 30, 300);
            VDim(dc, NumOf(ShapeValue(2) / 2, {2}), 460, 570, 0, 100, 80);
        }
        zrdshapepic_centremark(dc, 100, 200);
        zrdshapepic_centremark(dc, 100, yc);
    } else if (variant == 2) {
        const int xc = full ? 200 : 265;
        zrdshapepic_circle(dc, xc, 200, 30);
        SpigotV(dc, xc, 620, 30, 20);
        DuctDimH(dc, xc - 30, xc + 30, 110, 200);
        if (full) {
            VDim(dc, v6, 200, 240, 0, xc - 30, 100);
            HDim(dc, v5, 100, 200, 720, 620, 640);
        }
        zrdshapepic_centremark(dc, xc, 200);
        zrdshapepic_centremark(dc, xc, 620);
    } else {
        const int xc = full ? 200 : 265, yc = full ? 570 : 540;
        SpigotV(dc, xc, 160, 30, -20);
        Thick(dc);
        zrdshapepic_circle(dc, xc, yc, 30);
        DuctDimH(dc, xc - 30, xc + 30, 110, 140);
        if (full) {
            HDim(dc, v5, 100, 200, 720, 620, 600);
            VDim(dc, v6, 570, 620, 0, xc - 30, 100);
        }
        zrdshapepic_centremark(dc, xc, 160);
        zrdshapepic_centremark(dc, xc, yc);
    }
}

// 163: the cross-section of a unit on feet, scaled from its measures, over its long side view.
void DrawFootSection(HDC dc) {
    const int a = Scaled(ShapeValue(2)), c = Scaled(ShapeValue(3)), f = Scaled(ShapeValue(4));
    const int h = Scaled(ShapeValue(5)), e = Scaled(ShapeValue(6)), d = Scaled(ShapeValue(7));
    const int k = Scaled(ShapePic().conn.b);
    Thick(dc);
    const POINT section[] = {{250 - (a - f) / 2, 150 + h}, {250 - c / 2, 150 + e}, {250 - c / 2, 150},
                             {250 + c / 2, 150},           {250 + c / 2, 150 + e}, {250 + (a - f) / 2, 150 + h}};
    ShapePoly(dc, section, 6);
    zrdshapepic_line(dc, 250 - a / 2, 150 + h, 250 + a / 2, 150 + h);
    if (ShapeValue(7) > 0) zrdshapepic_circle(dc, 250, 150 + d, k / 2);
    HDim(dc, Val(3), 250 - c / 2, 250 + c / 2, 60, 150, 150);
    HDim(dc, Val(2), 250 - a / 2, 250 + a / 2, 200 + h, 150 + h, 150 + h);
    VDim(dc, Val(5), 150, 150 + h, 200 - a / 2, 250 - c / 2, 250 - a / 2);
    DuctDimH(dc, 250 - k / 2, 250 + k / 2, 120, 150 + d);
    // The long side view, thin after the dimensions.
    const int t = 350 + h;
    zrdshapepic_rect(dc, -150, t, 650, t + h);
    zrdshapepic_line(dc, -150, t + e, 650, t + e);
    LeftStub(dc, -150, t + d - k / 2, t + d + k / 2);
    HDim(dc, Val(1), -150, 650, t + h + 50, t + h, t + h);
    VDim(dc, Val(5), t, t + h, 700, 650, 650);
}

// 164: a chamfered cross-section over its long side view; the top is narrower when the top width
// is below the foot width.
void DrawChamferSection(HDC dc) {
    const int w = ShapeValue(3) < ShapeValue(2) ? 170 : 220;
    const bool connection = ShapeValue(7) > 0;
    Thick(dc);
    const POINT section[] = {{250 - w / 2, 177}, {250 - w / 2, 122}, {250 - (w - 20) / 2, 100},
                             {250 + (w - 20) / 2, 100}, {250 + w / 2, 122}, {250 + w / 2, 177},
                             {312, 249}, {335, 271}, {342, 271}, {158, 271}, {165, 271}, {188, 249}};
    ShapePoly(dc, section, 12, true);
    zrdshapepic_line(dc, 250 - w / 2, 122, 250 + w / 2, 122);
    if (connection) zrdshapepic_circle(dc, 250, 205, 41);
    HDim(dc, Val(3), 250 - (w - 20) / 2, 250 + (w - 20) / 2, 70, 100, 100);
    HDim(dc, Val(2), 158, 342, 321, 271, 271);
    const int v6 = ShapeValue(6);
    VDim(dc, NumOf(v6, {6}), 122, 271, 130 - w / 2, 250 - w / 2, 158);
    if (connection) {
        VDim(dc, NumOf(v6 - ShapeValue(7), {6, 7}), 205, 271, 200 - w / 2, 209, 158);
        DuctDimV(dc, 164, 246, 300 + w / 2, 250);
    }
    // The long side view, thin after the dimensions.
    zrdshapepic_rect(dc, 0, 471, 500, 642);
    zrdshapepic_line(dc, 0, 548, 500, 548);
    zrdshapepic_line(dc, 0, 620, 500, 620);
    zrdshapepic_rect(dc, 0, 449, 50, 471);
    zrdshapepic_rect(dc, 450, 449, 500, 471);
    if (connection) LeftStub(dc, 0, 535, 617);
    HDim(dc, Val(1), 0, 500, 692, 642, 642);
    VDim(dc, NumOf(v6, {6}), 471, 642, -100, 0, 0);
    VDim(dc, NumOf(v6 + ShapeValue(8), {6, 8}), 449, 642, 600, 500, 500);
}

// 165: a cross-section with rounded lower corners, scaled from its measures, over its long side
// view; its connection is drawn at half the duct size.
void DrawRoundedSection(HDC dc) {
    const int a = Scaled(ShapeValue(2)), hh = Scaled(ShapeValue(3)), r = Scaled(80);
    const int m = a - 2 * r, p = Scaled(ShapeValue(5));
    const int b = ShapePic().conn.b, g = b / 2;
    Thick(dc);
    zrdshapepic_moveto(dc, 250 - a / 2, 200 + hh - r);
    zrdshapepic_lineto(dc, 250 - a / 2, 200);
    zrdshapepic_lineto(dc, 250 + a / 2, 200);
    zrdshapepic_lineto(dc, 250 + a / 2, 200 + hh - r);
    zrdshapepic_arc(dc, 250 - a / 2, 200 + hh - 2 * r, 250 - a / 2 + 2 * r, 200 + hh, 250 - a / 2, 200 + hh - r,
             252 - m / 2, 202 + hh);
    zrdshapepic_arc(dc, 250 + a / 2 - 2 * r, 200 + hh - 2 * r, 250 + a / 2, 200 + hh, 250 + m / 2, 200 + hh,
                    250 + a / 2, 200 + hh - r);
    zrdshapepic_line(dc, 250 - m / 2, 200 + hh, 250 + m / 2, 200 + hh);
    const int cy = ShapeValue(5) == 0 ? 240 : 200 + p;
    if (HasDuct() && b >= 1) zrdshapepic_circle(dc, 250, cy, g / 2);
    VDim(dc, Val(3), 200, 200 + hh, 190 - a / 2, 250 - a / 2, 250 - a / 2);
    HDim(dc, Val(2), 250 - a / 2, 250 + a / 2, 110, 200, 200);
    VDim(dc, NumOf(ShapeValue(5), {5}), 200, 200 + p, 290 + a / 2, 250 + a / 2, 250);
    if (HasDuct()) {
        const int reach = 200 - Scaled(b / 2.0);
        zrdshapepic_line(dc, 250 - g / 2, cy, 250 - g / 2, reach);
        zrdshapepic_line(dc, 250 + g / 2, cy, 250 + g / 2, reach);
        HDimBare(dc, DuctLabel(), 250 - g / 2, 250 + g / 2, 170);
    }
    // The long side view, thin after the dimensions.
    const int t = 350 + hh;
    zrdshapepic_rect(dc, -150, t, 650, t + hh);
    if (ShapeValue(5) > 0) LeftStub(dc, -150, t + p - g / 2, t + p + g / 2);
    HDim(dc, Val(1), -150, 650, t + hh + 50, t + hh, t + hh);
    VDim(dc, Val(3), t, t + hh, 700, 650, 650);
}

// 170: a box in front view and plan with an off-centre round connection on top.
void DrawTopConnectionBox(HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 40, 150, 400, 330);
    SpigotV(dc, 150, 150, 40, -20);
    zrdshapepic_rect(dc, 40, 480, 400, 720);
    zrdshapepic_circle(dc, 150, 560, 40);
    VDim(dc, Val(3), 150, 330, 450, 400, 400);
    DuctDimH(dc, 110, 190, 190, 150);
    VDim(dc, Val(2), 480, 720, 450, 400, 400);
    VDim(dc, Val(6), 520, 600, 220, 150, 150);
    Thin(dc);
    ExtH(dc, 560, 150, 60);
    VDimBare(dc, Val(5), 480, 560, 60);
    HDim(dc, Val(4), 40, 150, 440, 480, 520);
    HDim(dc, Val(1), 40, 400, 400, 480, 480);
    zrdshapepic_centremark(dc, 150, 150);
    zrdshapepic_centremark(dc, 150, 560);
}

}  // namespace zrd114
