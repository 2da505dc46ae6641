// Shape drawings of round and square ceiling diffusers: the round diffuser, the round diffuser
// under a plenum box or cylinder, the square diffuser, the disc and the plenum box over an
// off-centre diffuser. Side view above, plan below, in picture units.
#include "shapeparts.h"

namespace zrd114 {
namespace {

// The neck, cone and rim of a round diffuser in side view: neck walls from y top to y neck at
// 160 and 280, the cone out to the rim at y rim, the face plate at y plate.
void DiffuserSide(HDC dc, int top, int neck, int rim, int plate) {
    Thick(dc);
    zrdshapepic_line(dc, 110, plate, 330, plate);
    const POINT left[] = {{160, top}, {160, neck}, {95, rim}, {70, rim}, {60, rim - 10}};
    const POINT right[] = {{280, top}, {280, neck}, {345, rim}, {370, rim}, {380, rim - 10}};
    ShapePoly(dc, left, 5);
    ShapePoly(dc, right, 5);
}

// The rim, the cone's rings and the neck of a round diffuser in plan about (220, y); the face
// plate dotted when it is seen through something.
void DiffuserPlan(HDC dc, int y, bool plate) {
    Thick(dc);
    zrdshapepic_circle(dc, 220, y, 160);
    Thin(dc);
    zrdshapepic_circle(dc, 220, y, 150);
    zrdshapepic_circle(dc, 220, y, 125);
    if (plate) {
        Dotted(dc);
        zrdshapepic_circle(dc, 220, y, 110);
    }
}

}  // namespace

void DrawRoundDiffuser(HDC dc) {
    DiffuserPlan(dc, 600, true);
    Thick(dc);
    zrdshapepic_circle(dc, 220, 600, 60);
    DiffuserSide(dc, 190, 240, 290, 300);
    CentreLineH(dc, 40, 400, 600);
    CentreLineV(dc, 220, 420, 780);
    CentreLineV(dc, 220, 180, 310);
    Thin(dc);
    zrdshapepic_line(dc, 60, 270, 60, 55);
    zrdshapepic_line(dc, 380, 270, 380, 55);
    zrdshapepic_line(dc, 160, 180, 160, 130);
    zrdshapepic_line(dc, 280, 180, 280, 130);
    zrdshapepic_line(dc, 110, 320, 110, 410);
    zrdshapepic_line(dc, 330, 320, 330, 410);
    zrdshapepic_line(dc, 290, 240, 415, 240);
    zrdshapepic_line(dc, 380, 290, 415, 290);
    zrdshapepic_dimv(dc, 60, 65, 380, 65, 2);
    zrdshapepic_dimv(dc, 160, 140, 280, 140, 1);
    zrdshapepic_dimv(dc, 110, 400, 330, 400, 3);
    zrdshapepic_dimv(dc, 415, 240, 415, 290, 4);
    zrdshapepic_centremark(dc, 220, 600);
    zrdshapepic_centremark(dc, 220, 240);
}

// 102 (spigot on the box's side), 110 (cylindrical plenum, spigot on its side), 115 (spigot on
// top of the box).
void DrawPlenumDiffuser(HDC dc) {
    const int code = ShapeValue(0);
    // Side view: plenum 110..330 from y 60 to 200, neck to 250, cone to the rim at 300, plate 310.
    Thick(dc);
    zrdshapepic_rect(dc, 110, 60, 330, 200);
    DiffuserSide(dc, 200, 250, 300, 310);
    if (code == 115) {
        SpigotV(dc, 220, 60, 40, -20);
    } else {
        SpigotH(dc, 110, 130, 45, -20);
    }
    // Plan about (220, 630): the plenum inside the diffuser's rim.
    DiffuserPlan(dc, 630, false);
    Thick(dc);
    if (code == 110) {
        zrdshapepic_circle(dc, 220, 630, 100);
        // The spigot's lines end on the plenum circle: 45 either side of the axis.
        zrdshapepic_line(dc, 90, 585, 131, 585);
        zrdshapepic_line(dc, 90, 675, 131, 675);
    } else {
        zrdshapepic_rect(dc, 110, 520, 330, 740);
        if (code == 115) {
            Thin(dc);
            zrdshapepic_circle(dc, 220, 630, 40);
        } else {
            zrdshapepic_line(dc, 90, 585, 110, 585);
            zrdshapepic_line(dc, 90, 675, 110, 675);
        }
    }
    CentreLineH(dc, 40, 400, 630);
    CentreLineV(dc, 220, 450, 810);
    CentreLineV(dc, 220, 190, 320);
    // The neck's width between its walls, the plate below, the heights on the right.
    Thin(dc);
    HDimBare(dc, Val(2), 160, 280, 240);
    HDim(dc, Val(4), 110, 330, 360, 310, 310);
    VDim(dc, Val(5), 60, 200, 440, 330, 330);
    VDim(dc, Val(6), 200, 250, 440, 330, 280);
    VDim(dc, Val(7), 250, 300, 440, 280, 370);
    // Above the plan: the outer diameter, then the plenum.
    HDim(dc, Val(3), 60, 380, 410, 630, 630);
    if (code == 110)
        HDim(dc, Val(1), 120, 320, 450, 630, 630);
    else
        HDim(dc, Val(1), 110, 330, 450, 520, 520);
    if (code == 115) {
        DuctDimH(dc, 180, 260, 110, 60);
        zrdshapepic_centremark(dc, 220, 60);
    } else {
        DuctDimV(dc, 85, 175, code == 110 ? -40 : 0, 90);
        zrdshapepic_centremark(dc, 110, 130);
        zrdshapepic_centremark(dc, code == 110 ? 131 : 110, 630);
    }
    zrdshapepic_centremark(dc, 220, 630);
}

// 103: square diffuser with a round spigot on top.
void DrawSquareDiffuser(HDC dc) {
    // Side view: the box 120..320 from y 100 to 260 over the front plate 60..380 to y 280.
    Thick(dc);
    zrdshapepic_rect(dc, 120, 100, 320, 260);
    zrdshapepic_rect(dc, 60, 260, 380, 280);
    SpigotV(dc, 220, 100, 60, -20);
    // Plan: outer square, inner square, the spigot's circle.
    zrdshapepic_rect(dc, 60, 460, 380, 780);
    Thin(dc);
    zrdshapepic_rect(dc, 100, 500, 340, 740);
    Thick(dc);
    zrdshapepic_circle(dc, 220, 620, 60);
    CentreLineV(dc, 220, 60, 290);
    CentreLineH(dc, 40, 400, 620);
    CentreLineV(dc, 220, 440, 798);
    HDim(dc, Val(1), 160, 280, 50, 80, 80);
    HDim(dc, Val(3), 60, 380, 370, 460, 460);
    HDim(dc, Val(2), 100, 340, 415, 500, 500);
    VDim(dc, Val(4), 100, 280, 430, 320, 380);
    SmallDimV(dc, Val(5), 20, 260, 280, 60, -20, 255, TA_RIGHT | TA_BOTTOM);
    zrdshapepic_centremark(dc, 220, 100);
    zrdshapepic_centremark(dc, 220, 620);
}

// 112 (central spigot) and 113 (spigot off centre): a round disc.
void DrawDisc(HDC dc) {
    const bool offset = ShapeValue(0) == 113;
    const int xs = offset ? 300 : 220;  // the spigot's axis
    // Side view: the disc 60..380 from y 240 to 290 with the spigot's walls 80 apart.
    Thick(dc);
    zrdshapepic_rect(dc, 60, 240, 380, 290);
    zrdshapepic_line(dc, xs - 50, 160, xs - 50, 240);
    zrdshapepic_line(dc, xs + 50, 160, xs + 50, 240);
    // Plan: the disc and the spigot.
    zrdshapepic_circle(dc, 220, 600, 160);
    zrdshapepic_circle(dc, xs, 600, 50);
    CentreLineV(dc, xs, 150, 300);
    CentreLineH(dc, 40, 400, 600);
    CentreLineV(dc, 220, 420, 780);
    if (offset) CentreLineV(dc, xs, 530, 670);
    HDim(dc, Val(1), xs - 50, xs + 50, 110, 160, 160);
    HDim(dc, Val(2), 60, 380, 60, 240, 240);
    VDim(dc, Val(3), 240, 290, 430, 380, 380);
    if (offset) HDim(dc, Val(4), xs, 380, 350, 300, 290);
    zrdshapepic_centremark(dc, xs, 240);
    zrdshapepic_centremark(dc, 220, 600);
    if (offset) zrdshapepic_centremark(dc, xs, 600);
}

// 116 (round face plate), 117 (square plate, round neck), 118 (square plate and neck): a
// rectangular plenum box with its spigot on the right end over an off-centre diffuser.
void DrawOffsetPlenum(HDC dc) {
    const int code = ShapeValue(0);
    // Side view: box 60..440 from y 120 to 240, neck 130..250 to y 280, plate 90..290 to y 295.
    Thick(dc);
    zrdshapepic_rect(dc, 60, 120, 440, 240);
    zrdshapepic_line(dc, 130, 240, 130, 280);
    zrdshapepic_line(dc, 250, 240, 250, 280);
    zrdshapepic_rect(dc, 90, 280, 290, 295);
    SpigotH(dc, 440, 180, 40, 20);
    // Plan: the box from above, the plate and the neck under it dotted.
    zrdshapepic_rect(dc, 60, 500, 440, 700);
    Dotted(dc);
    if (code == 116) {
        zrdshapepic_circle(dc, 190, 600, 100);
    } else {
        Thick(dc);
        zrdshapepic_rect(dc, 90, 500, 290, 700);
        Dotted(dc);
    }
    if (code == 118)
        zrdshapepic_rect(dc, 130, 540, 250, 660);
    else
        zrdshapepic_circle(dc, 190, 600, 60);
    Thick(dc);
    zrdshapepic_line(dc, 440, 560, 460, 560);
    zrdshapepic_line(dc, 440, 640, 460, 640);
    CentreLineV(dc, 190, 230, 305);
    CentreLineV(dc, 190, 480, 720);
    CentreLineH(dc, 70, 480, 600);
    // Heights stacked on the left, the plate's thickness on the right, the duct beyond the box.
    VDim(dc, Val(6), 120, 240, 0, 60, 60);
    VDim(dc, Val(7), 240, 280, 0, 60, 130);
    SmallDimV(dc, Val(8), 330, 280, 295, 290, 340, 345);
    DuctDimV(dc, 140, 220, 540, 460);
    // Above the plan the plate and the neck, below it the box's length and the diffuser's place.
    HDim(dc, Val(5), 90, 290, 430, code == 116 ? 600 : 500, code == 116 ? 600 : 500);
    HDim(dc, Val(4), 130, 250, 470, code == 118 ? 540 : 600, code == 118 ? 540 : 600);
    HDim(dc, Val(1), 60, 440, 750, 700, 700);
    HDim(dc, Val(3), 60, 190, 790, 700, 720);
    VDim(dc, Val(2), 500, 700, 0, 60, 60);
    zrdshapepic_centremark(dc, 460, 180);
    zrdshapepic_centremark(dc, 460, 600);
    zrdshapepic_centremark(dc, 190, 600);
}

}  // namespace zrd114
