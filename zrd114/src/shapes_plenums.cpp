// Shape drawings of plenum boxes with a connection on top or on the face: the box with neck and
// plate, the boxes with rectangular, pointed, half-round, round and rounded plans, the corner
// units and the box of up to three parts. Side or front view above, plan below, in picture units.
#include "shapeparts.h"

namespace zrd114 {
namespace {

// The standard side view: box 70..350 from y top to bottom, the band at y band when value k2
// exists, spigot walls at 140 and 280, and the height (values k1 + k2, else k1) at x dimx.
void TopBoxSide(HDC dc, int top, int bottom, int band, int k1, int k2, int dimx) {
    Thick(dc);
    zrdshapepic_rect(dc, 70, top, 350, bottom);
    if (ShapeHas(k2)) zrdshapepic_line(dc, 70, band, 350, band);
    zrdshapepic_line(dc, 140, top - 20, 140, top);
    zrdshapepic_line(dc, 280, top - 20, 280, top);
    VDim(dc, HeightLabel(k1, k2), top, bottom, dimx, 350, 350);
}

// A dimension along an edge at 45 degrees from its upper-left end to its lower-right end, the
// label at (tx, ty) with the alignment given.
void DiagonalDim(HDC dc, int k, int x1, int y1, int x2, int y2, int tx, int ty, UINT align = TA_LEFT | TA_BOTTOM) {
    Thin(dc);
    zrdshapepic_line(dc, x1, y1, x2, y2);
    zrdshapepic_line(dc, x1, y1, x1 + 3, y1 + 12);
    zrdshapepic_line(dc, x1, y1, x1 + 12, y1 + 3);
    zrdshapepic_line(dc, x2, y2, x2 - 3, y2 - 12);
    zrdshapepic_line(dc, x2, y2, x2 - 12, y2 - 3);
    SetTextAlign(dc, align);
    char label[16];
    zrdshapepic_txt(dc, tx, ty, zrdshapepic_valuelabel(label, k));
}

// An extension line square to an edge at 45 degrees (rising to the right of it) from the edge
// point (x, y) out to a dimension d units off the edge, 10 past it.
void DiagonalExt(HDC dc, int x, int y, int d) {
    Thin(dc);
    zrdshapepic_line(dc, x + 6, y - 6, x + d + 7, y - d - 7);
}

// The rounded-corner plan of 125 (rounded) or the rectangle of 128, with its rectangular
// connection and the dimensions they share.
void RectPlan(HDC dc, bool rounded, int labelY) {
    Thick(dc);
    if (rounded) {
        zrdshapepic_moveto(dc, 70, 740);
        zrdshapepic_lineto(dc, 70, 600);
        zrdshapepic_lineto(dc, 350, 600);
        zrdshapepic_lineto(dc, 350, 740);
        zrdshapepic_arc(dc, 270, 700, 350, 780, 310, 780, 350, 740);
        zrdshapepic_line(dc, 310, 780, 110, 780);
        zrdshapepic_arc(dc, 70, 700, 150, 780, 70, 740, 110, 780);
    } else {
        zrdshapepic_rect(dc, 70, 600, 350, 780);
    }
    zrdshapepic_rect(dc, 140, 620, 280, 700);
    HDim(dc, Val(4), 70, 350, 520, 600, 600);
    HDim(dc, Val(1), 140, 280, 565, 620, 620);
    VDim(dc, Val(2), 620, 700, 395, 280, 280);
    VDim(dc, Val(5), 600, 780, 465, 350, 350);
    SmallDimV(dc, Val(6), 20, 600, 620, 70, rounded ? 30 : 40, labelY);
}

}  // namespace

// 119: a box with a neck and a wider plate under it, the spigot on its right end.
void DrawNeckBox(HDC dc) {
    // Side view: box 100..340 from y 60 to 150, neck 170..250 to 205, plate 60..380 to 225.
    Thick(dc);
    zrdshapepic_rect(dc, 100, 60, 340, 150);
    zrdshapepic_line(dc, 170, 150, 170, 205);
    zrdshapepic_line(dc, 250, 150, 250, 205);
    zrdshapepic_rect(dc, 60, 205, 380, 225);
    SpigotH(dc, 340, 105, 40, 20);
    // Plan: the box over the plate, whose edges and neck under the box are dotted.
    zrdshapepic_rect(dc, 100, 440, 340, 640);
    zrdshapepic_line(dc, 60, 470, 100, 470);
    zrdshapepic_line(dc, 60, 610, 100, 610);
    zrdshapepic_line(dc, 340, 470, 380, 470);
    zrdshapepic_line(dc, 340, 610, 380, 610);
    zrdshapepic_line(dc, 60, 470, 60, 610);
    zrdshapepic_line(dc, 380, 470, 380, 610);
    zrdshapepic_line(dc, 340, 500, 360, 500);
    zrdshapepic_line(dc, 340, 580, 360, 580);
    Dotted(dc);
    zrdshapepic_line(dc, 100, 470, 340, 470);
    zrdshapepic_line(dc, 100, 610, 340, 610);
    zrdshapepic_circle(dc, 210, 540, 40);
    VDim(dc, Val(7), 60, 150, 20, 100, 100);
    VDim(dc, Val(8), 150, 205, 20, 100, 60);
    Thin(dc);
    zrdshapepic_line(dc, 388, 205, 410, 205);
    zrdshapepic_line(dc, 388, 225, 410, 225);
    zrdshapepic_line(dc, 400, 155, 400, 205);
    zrdshapepic_arrow(dc, 400, 205, 6);
    zrdshapepic_line(dc, 400, 285, 400, 225);
    zrdshapepic_arrow(dc, 400, 225, 12);
    SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    char label[16];
    zrdshapepic_txt(dc, 410, 275, zrdshapepic_valuelabel(label, 9));
    DuctDimV(dc, 65, 145, 540, 360);
    VDim(dc, Val(2), 440, 640, 0, 100, 100);
    HDim(dc, Val(6), 60, 380, 355, 470, 470);
    HDim(dc, Val(4), 170, 250, 400, 540, 540);
    HDim(dc, Val(1), 100, 340, 690, 640, 640);
    HDim(dc, Val(3), 100, 210, 740, 640, 580);
    VDim(dc, Val(5), 470, 610, 430, 380, 380);
    zrdshapepic_centremark(dc, 340, 105);
    zrdshapepic_centremark(dc, 340, 540);
    zrdshapepic_centremark(dc, 210, 540);
}

// 120 (rectangular plan), 121 (pointed), 122 (half-round), 123 (round), 125 (rounded corners,
// rectangular connection), 128 (lower box, rectangular plan and connection).
void DrawTopBox(HDC dc) {
    const int code = ShapeValue(0);
    if (code == 128) {
        TopBoxSide(dc, 110, 380, 347, 3, 9, 390);
    } else {
        const int k1 = code == 123 || code == 125 ? 3 : 2;
        const int k2 = code == 120 ? 5 : code == 123 ? 4 : code == 125 ? 7 : 6;
        TopBoxSide(dc, 40, 370, 329, k1, k2, 410);
    }
    Thick(dc);
    switch (code) {
    case 120:
        zrdshapepic_rect(dc, 70, 550, 350, 730);
        zrdshapepic_circle(dc, 210, 640, 70);
        HDim(dc, Val(3), 70, 350, 430, 550, 550);
        Thin(dc);
        zrdshapepic_line(dc, 140, 470, 140, 640);
        zrdshapepic_line(dc, 280, 470, 280, 640);
        HDimBare(dc, Val(1), 140, 280, 480);
        VDim(dc, Val(4), 550, 730, 410, 350, 350);
        break;
    case 121:
    case 122:
        if (code == 121) {
            const POINT plan[] = {{210, 500}, {350, 570}, {350, 730}, {70, 730}, {70, 570}};
            ShapePoly(dc, plan, 5, true);
        } else {
            zrdshapepic_moveto(dc, 70, 640);
            zrdshapepic_lineto(dc, 70, 730);
            zrdshapepic_lineto(dc, 350, 730);
            zrdshapepic_lineto(dc, 350, 640);
            zrdshapepic_arc(dc, 70, 500, 350, 780, 350, 640, 70, 640);
        }
        zrdshapepic_circle(dc, 210, 640, 70);
        HDim(dc, Val(3), 70, 350, 430, code == 121 ? 570 : 640, code == 121 ? 570 : 640);
        Thin(dc);
        zrdshapepic_line(dc, 140, 470, 140, 640);
        zrdshapepic_line(dc, 280, 470, 280, 640);
        HDimBare(dc, Val(1), 140, 280, 480);
        VDim(dc, Val(4), code == 121 ? 570 : 500, 730, 410, 350, code == 121 ? 350 : 210);
        VDim(dc, Val(5), 640, 730, 0, 140, 70);
        break;
    case 123:
        zrdshapepic_circle(dc, 210, 640, 140);
        zrdshapepic_circle(dc, 210, 640, 70);
        Thin(dc);
        zrdshapepic_line(dc, 70, 632, 70, 420);
        zrdshapepic_line(dc, 350, 632, 350, 420);
        HDimBare(dc, Val(2), 70, 350, 430);
        zrdshapepic_line(dc, 140, 632, 140, 470);
        zrdshapepic_line(dc, 280, 632, 280, 470);
        HDimBare(dc, Val(1), 140, 280, 480);
        break;
    case 125:
        RectPlan(dc, true, 670);
        break;
    case 128:
        RectPlan(dc, false, 595);
        break;
    default:
        break;
    }
    if (code == 125 || code == 128) {
        zrdshapepic_centremark(dc, 210, 660);
    } else {
        zrdshapepic_centremark(dc, 210, 640);
    }
    zrdshapepic_centremark(dc, 210, code == 128 ? 110 : 40);
}

// 124 (plan a quarter-circle sector) and 127 (a square on its corner, the lower corner rounded):
// corner units with their sides at 45 degrees.
void DrawCornerBox(HDC dc) {
    const bool square = ShapeValue(0) == 127;
    Thick(dc);
    zrdshapepic_rect(dc, 69, 40, 351, 370);
    if (ShapeHas(square ? 5 : 6)) zrdshapepic_line(dc, 69, 329, 351, 329);
    zrdshapepic_line(dc, 170, 20, 170, 40);
    zrdshapepic_line(dc, 250, 20, 250, 40);
    VDim(dc, HeightLabel(2, square ? 5 : 6), 40, 370, 410, 351, 351);
    Thick(dc);
    zrdshapepic_moveto(dc, 69, 651);
    zrdshapepic_lineto(dc, 210, 510);
    zrdshapepic_lineto(dc, 351, 651);
    if (square) {
        zrdshapepic_lineto(dc, 281, 721);
        zrdshapepic_line(dc, 69, 651, 139, 721);
        zrdshapepic_arc(dc, 100, 527, 320, 747, 139, 721, 281, 721);
    } else {
        zrdshapepic_arc(dc, 10, 310, 410, 710, 69, 651, 351, 651);
    }
    zrdshapepic_circle(dc, 210, 637, 40);
    DiagonalExt(dc, 210, 510, 80);
    DiagonalExt(dc, 273, 573, 30);
    DiagonalExt(dc, 351, 651, 80);
    DiagonalDim(dc, 4, 240, 480, 303, 543, 271, 511);
    DiagonalDim(dc, 3, 290, 430, 431, 571, 360, 500);
    VDim(dc, Val(1), 597, 677, 0, 210, 210);
    zrdshapepic_centremark(dc, 210, 637);
    zrdshapepic_centremark(dc, 210, 40);
}

// 126: a front view of the box under a neck with a round connection on its face; a plan with a
// rectangular opening.
void DrawFrontBox(HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 150, 40, 270, 160);
    zrdshapepic_circle(dc, 210, 100, 45);
    zrdshapepic_rect(dc, 70, 160, 350, 370);
    if (ShapeHas(10)) zrdshapepic_line(dc, 70, 329, 350, 329);
    VDim(dc, HeightLabel(4, 10), 40, 370, 460, 270, 350);
    VDim(dc, Val(3), 55, 145, 410, 210, 210);
    Thick(dc);
    zrdshapepic_rect(dc, 70, 600, 350, 780);
    zrdshapepic_rect(dc, 130, 620, 290, 740);
    zrdshapepic_line(dc, 170, 600, 170, 620);
    zrdshapepic_line(dc, 250, 600, 250, 620);
    HDim(dc, Val(5), 70, 350, 520, 600, 600);
    HDim(dc, Val(1), 130, 290, 565, 620, 620);
    VDim(dc, Val(2), 620, 740, 395, 290, 290);
    VDim(dc, Val(6), 600, 780, 465, 350, 350);
    SmallDimV(dc, Val(7), 20, 600, 620, 70, 30, 595);
    zrdshapepic_centremark(dc, 210, 100);
    zrdshapepic_centremark(dc, 210, 680);
}

// 129: a corner unit with a plinth; its plan a sector with rounded lower corners, drawn thin.
void DrawCornerPlinth(HDC dc) {
    const bool plinth = ShapeHas(6);
    Thick(dc);
    zrdshapepic_rect(dc, 70, 40, 350, 370);
    if (plinth) zrdshapepic_rect(dc, 70, 370, 350, 410);
    zrdshapepic_line(dc, 160, 20, 160, 40);
    zrdshapepic_line(dc, 260, 20, 260, 40);
    VDim(dc, HeightLabel(2, 6), 40, plinth ? 410 : 370, 410, 350, 350);
    // The plan, thin after the dimension.
    zrdshapepic_line(dc, 210, 510, 70, 650);
    zrdshapepic_line(dc, 210, 510, 350, 650);
    zrdshapepic_line(dc, 90, 685, 330, 685);
    zrdshapepic_arc(dc, 70, 615, 130, 690, 70, 650, 90, 685);
    zrdshapepic_arc(dc, 290, 615, 350, 690, 330, 685, 350, 650);
    zrdshapepic_circle(dc, 210, 610, 50);
    DiagonalExt(dc, 210, 510, 60);
    DiagonalExt(dc, 230, 530, 20);
    DiagonalExt(dc, 350, 650, 60);
    DiagonalDim(dc, 5, 230, 490, 250, 510, 260, 500, TA_LEFT | TA_TOP);
    DiagonalDim(dc, 3, 270, 450, 410, 590, 340, 520);
    // The depth outside the connection's diameter, so that neither label runs into the other.
    VDim(dc, Val(4), 510, 685, -60, 210, 90);
    VDim(dc, Val(1), 560, 660, 40, 210, 210);
    zrdshapepic_centremark(dc, 210, 610);
}

// 192: a box of up to three parts with a round connection on its face; its plan half-round at
// the top.
void DrawFaceBox(HDC dc) {
    const bool twoParts = ShapeHas(6), plinth = ShapeHas(7);
    Thick(dc);
    if (twoParts) {
        zrdshapepic_rect(dc, 70, 40, 350, 180);
        zrdshapepic_rect(dc, 70, 180, 350, 370);
    } else {
        zrdshapepic_rect(dc, 70, 40, 350, 370);
    }
    if (plinth) zrdshapepic_rect(dc, 70, 370, 350, 410);
    zrdshapepic_circle(dc, 210, 100, 30);
    VDim(dc, HeightLabel(2, 7), 180, plinth ? 410 : 370, 410, 350, 350);
    SmallDimV(dc, Val(5), 10, 40, 70, 70, 0, 85, TA_RIGHT | TA_TOP);
    Thin(dc);
    zrdshapepic_line(dc, 202, 70, 110, 70);
    zrdshapepic_line(dc, 202, 130, 110, 130);
    VDimBare(dc, Val(1), 70, 130, 120);
    Thick(dc);
    zrdshapepic_moveto(dc, 70, 640);
    zrdshapepic_lineto(dc, 70, 730);
    zrdshapepic_lineto(dc, 350, 730);
    zrdshapepic_lineto(dc, 350, 640);
    zrdshapepic_arc(dc, 70, 500, 350, 780, 350, 640, 70, 640);
    HDim(dc, Val(3), 70, 350, 460, 640, 640);
    VDim(dc, Val(4), 500, 730, 410, 210, 350);
    zrdshapepic_centremark(dc, 210, 100);
    zrdshapepic_centremark(dc, 210, 730);
}

}  // namespace zrd114
