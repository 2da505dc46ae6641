// Shape drawings of duct parts and plates: the strip plate, the bend, the L-shaped profile, the
// square plates, the rectangular parts in one or two views with their flanges and symbols, and
// the slotted disc. In picture units.
#include "shapeparts.h"

namespace zrd114 {
namespace {

// The symbol of a rectangular part about (200, yc) in the rectangle from yt to yb, inset q.
void PartSymbol(HDC dc, int symbol, int yc, int yt, int yb, int q) {
    Thin(dc);
    switch (symbol) {
    case 1:
        zrdshapepic_circle(dc, 200, yc, 40);
        zrdshapepic_line(dc, 172, yc, 228, yc);
        zrdshapepic_line(dc, 200, yc - 28, 200, yc + 28);
        break;
    case 2:
        zrdshapepic_circle(dc, 200, yc, 40);
        zrdshapepic_line(dc, 172, yc, 228, yc);
        break;
    case 3:
        zrdshapepic_circle(dc, 200, yc, 40);
        zrdshapepic_line(dc, 177, yc - 13, 198, yc - 13);
        zrdshapepic_line(dc, 187, yc - 23, 187, yc - 2);
        zrdshapepic_line(dc, 203, yc + 13, 223, yc + 13);
        zrdshapepic_line(dc, 172, yc + 28, 228, yc - 28);
        break;
    case 4:
        zrdshapepic_line(dc, 50, yt, 350, yt + q);
        zrdshapepic_line(dc, 50, yc, 350, yt + q);
        zrdshapepic_line(dc, 50, yc, 350, yb - q);
        zrdshapepic_line(dc, 50, yb, 350, yb - q);
        break;
    case 5:
        Thick(dc);
        zrdshapepic_line(dc, 200, yb + 10, 200, yc);
        zrdshapepic_line(dc, 200, yc, 225, yc - 25);
        zrdshapepic_line(dc, 200, yc, 225, yc + 25);
        break;
    case 6:
        zrdshapepic_line(dc, 125, yt, 125, yt + q);
        zrdshapepic_line(dc, 275, yb, 275, yb - q);
        break;
    default:
        break;
    }
}

// Thick flange strokes 20 long outside both ends of a part from x 50 to 350 at y.
void Flanges(HDC dc, int y) {
    Thick(dc);
    zrdshapepic_line(dc, 30, y, 50, y);
    zrdshapepic_line(dc, 350, y, 370, y);
}

}  // namespace

// 130: a plate with an upper strip, in one view.
void DrawStrips(HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 100, 340, 350, 460);
    Thin(dc);
    zrdshapepic_line(dc, 100, 370, 350, 370);
    zrdshapepic_line(dc, 100, 430, 350, 430);
    for (int i = 0; i < 5; ++i) {
        const int x = 140 + 40 * i, y = i % 2 ? 400 : 380;
        zrdshapepic_line(dc, x, y, x, y + 20);
    }
    HDim(dc, Val(2), 100, 350, 300, 340, 340);
    SmallDimV(dc, Val(1), 400, 340, 370, 350, 410, 335);
}

// 132: a 90 degree bend with double walls about (415, 635).
void DrawBend(HDC dc) {
    Thick(dc);
    for (int r : {430, 400, 300, 270})
        zrdshapepic_arc(dc, 415 - r, 635 - r, 415 + r, 635 + r, 415, 635 - r, 415 - r, 635);
    zrdshapepic_line(dc, -15, 635, 145, 635);
    zrdshapepic_line(dc, 415, 205, 415, 365);
    Thin(dc);
    // Radial strokes toward the upper left: cosines and sines of 22, 67 and 45 degrees.
    struct Stroke {
        double c, s;
        int r1, r2;
    };
    const Stroke strokes[] = {{0.9271838545667874, 0.3746065934159120, 367, 395},
                              {0.3907311284892737, 0.9205048534524404, 367, 395},
                              {0.7071067811865476, 0.7071067811865476, 272, 300}};
    for (const Stroke& st : strokes) {
        zrdshapepic_line(dc, 415 - static_cast<int>(st.r1 * st.c), 635 - static_cast<int>(st.r1 * st.s),
                  415 - static_cast<int>(st.r2 * st.c), 635 - static_cast<int>(st.r2 * st.s));
    }
    HDim(dc, Val(2), 200, 415, 160, 420, 205);
    SmallDimV(dc, Val(1), 500, 340, 370, 415, 510, 335);
    zrdshapepic_centremark(dc, 200, 420);
}

// 133: an L-shaped profile, drawn with the thin pen only; two of its dimensions point inward
// from outside their spans.
void DrawLShape(HDC dc) {
    const POINT outline[] = {{100, 200}, {200, 200}, {200, 500}, {400, 500}, {400, 600}, {100, 600}};
    ShapePoly(dc, outline, 6, true);
    for (int y : {280, 340, 400, 460}) zrdshapepic_line(dc, 130, y, 170, y);
    HDim(dc, Val(3), 100, 400, 690, 600, 600);
    HDim(dc, Val(5), 200, 100, 645, 600, 600);
    VDim(dc, Val(2), 200, 600, 500, 200, 400);
    VDim(dc, Val(4), 600, 500, 440, 400, 400);
}

// 140 (with a diagonal broken at the centre) and 150: a square plate.
void DrawSquare(HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 95, 275, 385, 565);
    if (ShapeValue(0) == 140) {
        zrdshapepic_line(dc, 105, 555, 230, 430);
        zrdshapepic_line(dc, 250, 410, 375, 285);
    }
    HDim(dc, Val(1), 95, 385, 230, 275, 275);
}

// 141 (with a blade line across the lower view) and 151: a rectangular part in two views.
void DrawTwoViews(int code, HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 100, 200, 300, 400);
    zrdshapepic_rect(dc, 100, 450, 300, 750);
    if (code == 141) zrdshapepic_line(dc, 120, 730, 280, 470);
    HDim(dc, Val(1), 100, 300, 160, 200, 200);
    VDim(dc, Val(3), 200, 400, 360, 300, 300);
    VDim(dc, Val(2), 450, 750, 360, 300, 300);
    for (int y : {300, 600}) {
        zrdshapepic_centremark(dc, 100, y);
        zrdshapepic_centremark(dc, 300, y);
    }
}

// 180 and 181 (two views; 181 with flanges), 182 and 183 (one view; 183 with flanges), and 131
// (180 with the end strokes): a rectangular duct part with a symbol.
void DrawDuctPart(HDC dc) {
    const int code = ShapeValue(0);
    const bool twoViews = code == 131 || code == 180 || code == 181;
    const bool flanges = code == 181 || code == 183;
    const int symbol = code == 131 ? 6 : ShapeValue(twoViews ? 4 : 3);
    Thick(dc);
    if (twoViews) {
        zrdshapepic_rect(dc, 50, 200, 350, 400);
        zrdshapepic_rect(dc, 50, 450, 350, 750);
        if (flanges)
            for (int y : {240, 360, 490, 710}) Flanges(dc, y);
        HDim(dc, Val(1), 50, 350, 160, 200, 200);
        if (flanges) {
            VDim(dc, Val(3), 200, 240, 410, 350, 370);
            VDim(dc, Val(2), 450, 490, 410, 350, 370);
        } else {
            VDim(dc, Val(3), 200, 400, 410, 350, 350);
            VDim(dc, Val(2), 450, 750, 410, 350, 350);
        }
        PartSymbol(dc, symbol, 600, 450, 750, 75);
        for (int y : {300, 600}) {
            zrdshapepic_centremark(dc, 50, y);
            zrdshapepic_centremark(dc, 350, y);
        }
    } else {
        zrdshapepic_rect(dc, 50, 300, 350, 500);
        if (flanges)
            for (int y : {340, 460}) Flanges(dc, y);
        HDim(dc, Val(1), 50, 350, 260, 300, 300);
        VDim(dc, Val(2), 300, flanges ? 340 : 500, 410, 350, flanges ? 370 : 350);
        PartSymbol(dc, symbol, 400, 300, 500, 50);
        zrdshapepic_centremark(dc, 50, 400);
        zrdshapepic_centremark(dc, 350, 400);
    }
}

// 191: a disc with a slot, whole (left) and as a half seen from its flat side (right).
void DrawSlotDisc(HDC dc) {
    Thick(dc);
    zrdshapepic_arc(dc, -45, 300, 145, 500, 50, 300, 50, 300);
    zrdshapepic_rect(dc, -65, 390, 165, 410);
    zrdshapepic_arc(dc, 355, 300, 545, 500, 450, 500, 450, 300);
    zrdshapepic_line(dc, 450, 300, 450, 500);
    zrdshapepic_rect(dc, 450, 390, 565, 410);
    VDim(dc, Val(1), 300, 500, 370, 450, 450);
    HDim(dc, Val(2), 450, 565, 540, 410, 410);
    SmallDimV(dc, Val(3), 245, 390, 410, 165, 255, 420, TA_LEFT | TA_TOP);
    zrdshapepic_centremark(dc, 50, 400);
    zrdshapepic_centremark(dc, 450, 400);
}

}  // namespace zrd114
