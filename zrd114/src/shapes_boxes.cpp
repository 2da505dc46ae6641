// Shape drawings of boxes and grilles: the square diffuser on an extended plenum box, the wall
// unit, the stepped box, the plenum box with neck and grille (and its three small forms), the
// rectangular grille and the grille with a round spigot. In picture units.
#include "shapeparts.h"

namespace zrd114 {
namespace {

// A downward air-direction symbol under (x, y): a zig-zag shaft ending in an open triangle.
void AirDownSymbol(HDC dc, int x, int y) {
    Thick(dc);
    const POINT shaft[] = {{x, y}, {x - 12, y + 12}, {x + 12, y + 24}, {x - 12, y + 36}, {x, y + 48}, {x, y + 60}};
    ShapePoly(dc, shaft, 6);
    const POINT head[] = {{x - 15, y + 60}, {x + 15, y + 60}, {x, y + 85}};
    ShapePoly(dc, head, 3, true);
}

// A horizontal arrow with its tip at (x, y), pointing right, 60 units long.
void ArrowRight(HDC dc, int x, int y) {
    Thick(dc);
    zrdshapepic_line(dc, x - 60, y, x, y);
    zrdshapepic_arrow(dc, x, y, 3);
}

// The small forms of 107 (fewer than 7 values), chosen by value 1.
void GrilleBoxSmall(HDC dc) {
    switch (ShapeValue(1)) {
    case 1:
        // Box in two views, the spigot on the left, the air going down under the lower view.
        Thick(dc);
        zrdshapepic_rect(dc, 100, 120, 400, 300);
        SpigotH(dc, 100, 210, 40, -20);
        zrdshapepic_rect(dc, 100, 420, 400, 560);
        SpigotH(dc, 100, 490, 40, -20);
        AirDownSymbol(dc, 250, 590);
        HDim(dc, Val(3), 100, 400, 80, 120, 120);
        VDim(dc, Val(4), 120, 300, 460, 400, 400);
        VDim(dc, Val(2), 450, 530, 30, 80, 80);
        VDim(dc, Val(5), 420, 560, 460, 400, 400);
        zrdshapepic_centremark(dc, 100, 210);
        zrdshapepic_centremark(dc, 100, 490);
        break;
    case 2:
    case 3: {
        const bool down = ShapeValue(1) == 3;
        // Side view on the left with the spigot at the back, front view on the right.
        Thick(dc);
        zrdshapepic_rect(dc, 40, 250, 160, 450);
        SpigotV(dc, 100, 250, 40, -20);
        zrdshapepic_rect(dc, 230, 250, 450, 450);
        zrdshapepic_circle(dc, 340, 350, 40);
        if (down)
            AirDownSymbol(dc, 100, 480);
        else
            ArrowRight(dc, 220, 520);
        HDim(dc, Val(down ? 4 : 5), 40, 160, 180, 250, 250);
        HDim(dc, Val(3), 230, 450, 200, 250, 250);
        VDim(dc, Val(down ? 5 : 4), 250, 450, 490, 450, 450);
        HDim(dc, Val(2), 300, 380, 520, 350, 350);
        zrdshapepic_centremark(dc, 100, 250);
        zrdshapepic_centremark(dc, 340, 350);
        break;
    }
    default:
        break;
    }
}

// The grille's face bowed outward past x, from y1 to y2.
void BowedFace(HDC dc, int x, int y1, int y2) {
    zrdshapepic_arc(dc, x - 30, y1, x + 30, y2, x, y2, x, y1);
}

}  // namespace

// 104: a square diffuser whose plenum box reaches past it to the spigot on its right end.
void DrawExtendedBox(HDC dc) {
    // Side view: box 90..440 from y 110 to 220, neck 130..270 to y 260, plate 60..340 to y 275.
    Thick(dc);
    zrdshapepic_rect(dc, 90, 110, 440, 220);
    zrdshapepic_line(dc, 130, 220, 130, 260);
    zrdshapepic_line(dc, 270, 220, 270, 260);
    zrdshapepic_rect(dc, 60, 260, 340, 275);
    SpigotH(dc, 440, 165, 40, 20);
    // Plan: the plate, the neck, the box behind them dotted with its spigot.
    zrdshapepic_rect(dc, 60, 480, 340, 760);
    Thin(dc);
    zrdshapepic_rect(dc, 130, 550, 270, 690);
    Dotted(dc);
    zrdshapepic_moveto(dc, 340, 530);
    zrdshapepic_lineto(dc, 440, 530);
    zrdshapepic_lineto(dc, 440, 710);
    zrdshapepic_lineto(dc, 340, 710);
    Thick(dc);
    zrdshapepic_line(dc, 440, 580, 460, 580);
    zrdshapepic_line(dc, 440, 660, 460, 660);
    CentreLineV(dc, 200, 100, 285);
    CentreLineV(dc, 200, 465, 775);
    CentreLineH(dc, 45, 475, 620);
    VDim(dc, Val(4), 110, 220, 20, 90, 90);
    VDim(dc, Val(5), 220, 260, 20, 90, 60);
    SmallDimV(dc, Val(6), 380, 260, 275, 340, 390, 320);
    DuctDimV(dc, 125, 205, 540, 460);
    HDim(dc, Val(1), 130, 270, 350, 550, 550);
    HDim(dc, Val(2), 60, 340, 395, 480, 480);
    HDim(dc, Val(3), 60, 440, 440, 480, 530);
    VDim(dc, Val(1), 550, 690, -10, 130, 130);
    zrdshapepic_centremark(dc, 460, 165);
    zrdshapepic_centremark(dc, 460, 620);
    zrdshapepic_centremark(dc, 200, 620);
}

// 105: a wall unit, a box with a front plate and the spigot at its back.
void DrawWallUnit(HDC dc) {
    // Side view: box 60..300 from y 80 to 380, the plate 300..320 in front of it, 10 units short
    // of the box at either end (the plate's measures are the box's less its frame).
    Thick(dc);
    zrdshapepic_rect(dc, 60, 80, 300, 380);
    zrdshapepic_rect(dc, 300, 90, 320, 370);
    SpigotH(dc, 60, 230, 40, -20);
    // Plan: the same from above.
    zrdshapepic_rect(dc, 60, 500, 300, 760);
    zrdshapepic_rect(dc, 300, 510, 320, 750);
    SpigotH(dc, 60, 630, 40, -20);
    CentreLineH(dc, 30, 340, 230);
    CentreLineH(dc, 30, 340, 630);
    // The plate's measures inside, the box's outside them.
    VDim(dc, Val(5), 90, 370, 370, 320, 320);
    VDim(dc, Val(4), 80, 380, 440, 300, 300);
    DuctDimV(dc, 190, 270, -30, 40);
    HDim(dc, Val(3), 60, 300, 440, 500, 500);
    VDim(dc, Val(2), 510, 750, 370, 320, 320);
    VDim(dc, Val(1), 500, 760, 440, 300, 300);
    zrdshapepic_centremark(dc, 60, 230);
    zrdshapepic_centremark(dc, 60, 630);
}

// 106: a box with a narrower outlet under its front half, the spigot at its back.
void DrawSteppedBox(HDC dc) {
    Thick(dc);
    const POINT side[] = {{60, 100}, {360, 100}, {360, 330}, {210, 330}, {210, 260}, {60, 260}};
    ShapePoly(dc, side, 6, true);
    SpigotH(dc, 60, 180, 40, -20);
    zrdshapepic_rect(dc, 60, 480, 360, 760);
    SpigotH(dc, 60, 620, 40, -20);
    Dotted(dc);
    zrdshapepic_line(dc, 210, 480, 210, 760);
    CentreLineH(dc, 30, 380, 180);
    CentreLineH(dc, 30, 380, 620);
    VDim(dc, Val(4), 100, 260, 420, 360, 360);
    VDim(dc, Val(5), 260, 330, 420, 360, 360);
    DuctDimV(dc, 140, 220, -30, 40);
    HDim(dc, Val(3), 60, 360, 400, 480, 480);
    HDim(dc, Val(2), 210, 360, 440, 480, 480);
    VDim(dc, Val(1), 480, 760, 420, 360, 360);
    zrdshapepic_centremark(dc, 60, 180);
    zrdshapepic_centremark(dc, 60, 620);
}

// 107: a plenum box with a rectangular neck and a front grille, the spigot placed by value 1;
// with fewer than 7 values one of three small forms.
void DrawGrilleBox(HDC dc) {
    if (ShapePic().nvalues < 7) {
        GrilleBoxSmall(dc);
        return;
    }
    const int spigot = ShapeValue(1), face = ShapeValue(12);
    const bool more = ShapeHas(13), most = ShapeHas(15);
    // Upper view: box 120..300 from y 60 to 300, neck to 390 from y 140 to 220, grille 390..410
    // from 80 to 280. Lower view: box from y 450 to 650, neck 510..590, grille 470..630.
    Thick(dc);
    zrdshapepic_rect(dc, 120, 60, 300, 300);
    zrdshapepic_rect(dc, 300, 140, 390, 220);
    zrdshapepic_rect(dc, 390, 80, 410, 280);
    zrdshapepic_rect(dc, 120, 450, 300, 650);
    zrdshapepic_rect(dc, 300, 510, 390, 590);
    zrdshapepic_rect(dc, 390, 470, 410, 630);
    if (face == 0) {
        Thin(dc);
        for (int y = 100; y < 280; y += 30) zrdshapepic_line(dc, 390, y, 410, y);
        for (int y = 490; y < 630; y += 30) zrdshapepic_line(dc, 390, y, 410, y);
    } else if (face == 1) {
        BowedFace(dc, 410, 470, 630);
    } else if (face == 2) {
        BowedFace(dc, 410, 80, 280);
    }
    Thick(dc);
    if (spigot == 1) zrdshapepic_circle(dc, 210, 550, 37);
    if (spigot == 2) SpigotH(dc, 120, 180, 37, -20);
    if (spigot == 3) {
        Thick(dc);
        zrdshapepic_circle(dc, 210, 180, 37);
    }
    // Upper view: width above, box height left, neck and grille on the right. With the neck's
    // place (values 13 and 14) its dimensions stand next to the grille and the grille's beyond
    // them, so that the neck's centre line passes no label; a side spigot's dimensions stand left
    // of the box, the box height beyond them.
    const int grilleX = more ? 535 : 455, heightX = spigot == 2 ? -90 : -30;
    HDim(dc, Val(5), 120, 300, 35, 60, 60);
    VDim(dc, Val(3), 60, 300, heightX, 120, 120);
    VDimBare(dc, Val(6), 140, 220, 320);
    HDim(dc, Val(8), 300, 390, 340, 220, 280);
    VDim(dc, Val(9), 80, 280, grilleX, 410, 410);
    SmallDimH(dc, Val(11), 50, 390, 410, 80, 330, 40);
    // Lower view: depth left, neck and grille on the right.
    VDim(dc, Val(4), 450, 650, -30, 120, 120);
    VDimBare(dc, Val(ShapeValue(7) > 0 ? 7 : 6), 510, 590, 320);
    VDim(dc, Val(10), 470, 630, grilleX, 410, 410);
    // A spigot seen as a circle has its diameter above it, clear of its centre mark.
    if (spigot == 1) HDim(dc, Val(2), 173, 247, 490, 550, 550);
    if (spigot == 2) VDim(dc, Val(2), 143, 217, -20, 100, 100);
    if (spigot == 3) HDim(dc, Val(2), 173, 247, 120, 180, 180);
    if (more) {
        VDim(dc, Val(13), 450, 550, 455, 300, 410);
        VDim(dc, Val(14), 180, 300, 455, 410, 300);
    }
    if (most) {
        if (spigot == 1) {
            HDim(dc, Val(16), 210, 300, 690, 587, 650);
            VDim(dc, Val(15), 550, 650, 55, 173, 120);
        } else if (spigot == 2) {
            VDim(dc, Val(16), 180, 300, 50, 100, 120);
        } else if (spigot == 3) {
            VDim(dc, Val(16), 180, 300, 50, 173, 120);
            HDim(dc, Val(15), 210, 300, 400, 217, 300);
        }
    }
    if (spigot == 1) zrdshapepic_centremark(dc, 210, 550);
    if (spigot == 2) zrdshapepic_centremark(dc, 120, 180);
    if (spigot == 3) zrdshapepic_centremark(dc, 210, 180);
}

// 109: a rectangular grille, its side view with the duct at the back on the left and its front.
void DrawGrille(HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 80, 250, 100, 550);
    SpigotH(dc, 80, 400, 70, -50);
    zrdshapepic_rect(dc, 160, 250, 440, 550);
    Thin(dc);
    zrdshapepic_rect(dc, 175, 265, 425, 535);
    for (int y = 295; y < 535; y += 30) zrdshapepic_line(dc, 175, y, 425, y);
    HDim(dc, Val(1), 160, 440, 200, 250, 250);
    VDim(dc, Val(2), 250, 550, 480, 440, 440);
    if (HasDuct()) {
        const zrconntype& c = ShapePic().conn;
        VDim(dc, {std::to_string(c.b) + "x" + std::to_string(c.h)}, 330, 470, -105, 30, 30);
    }
    zrdshapepic_centremark(dc, 300, 400);
}

// 114: a rectangular grille with a round spigot at its back.
void DrawSpigotGrille(HDC dc) {
    Thick(dc);
    zrdshapepic_rect(dc, 80, 250, 100, 550);
    SpigotH(dc, 80, 400, 50, -50);
    zrdshapepic_rect(dc, 160, 250, 420, 550);
    Thin(dc);
    for (int y = 280; y < 550; y += 30) zrdshapepic_line(dc, 170, y, 410, y);
    Dotted(dc);
    zrdshapepic_circle(dc, 290, 400, 50);
    CentreLineH(dc, 20, 120, 400);
    CentreLineH(dc, 220, 360, 400);
    CentreLineV(dc, 290, 330, 470);
    HDim(dc, Val(2), 160, 420, 200, 250, 250);
    VDim(dc, Val(3), 250, 550, 460, 420, 420);
    HDim(dc, Val(1), 240, 340, 600, 550, 550);
    SmallDimH(dc, Val(4), 220, 80, 100, 250, 20, 210);
    zrdshapepic_centremark(dc, 80, 400);
    zrdshapepic_centremark(dc, 290, 400);
}

}  // namespace zrd114
