// Plan pictures of rooms for the calculation tests: the room, its split cells, its supply devices
// and their plan throw bubbles drawn through the platform's GDI into a memory DC, and compared
// with the expected picture kept beside the tests (BRASKO_UPDATE_PICTURES set: it becomes the
// expected one).
#pragma once

#include "Classes/DBRoom.h"
#include "Classes/DBSupDevice.h"

#include <gtest/gtest.h>
#include <zeftest/canvas.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace calctest {

constexpr int kPictureWidth = 640, kPictureHeight = 400, kPictureMargin = 16;

// Room millimetres to pixels, y upwards, the room fitted into the picture.
struct PlanScale {
    double s, x0, y0;
    PlanScale(double length, double width) {
        s = std::min((kPictureWidth - 2.0 * kPictureMargin) / length, (kPictureHeight - 2.0 * kPictureMargin) / width);
        x0 = kPictureMargin;
        y0 = kPictureHeight - kPictureMargin;
    }
    POINT At(double x, double y) const {
        return POINT{static_cast<LONG>(x0 + x * s + 0.5), static_cast<LONG>(y0 - y * s + 0.5)};
    }
};

inline void Line(HDC dc, POINT a, POINT b) {
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

// Draws the room in plan with the bubbles its devices made last.
inline void DrawPlan(HDC dc, DB_Room& room) {
    const double l = room.Size[0], w = room.Size[1];
    const PlanScale p(l, w);
    HPEN grid = CreatePen(PS_DOT, 1, RGB(160, 160, 160));
    HGDIOBJ old = SelectObject(dc, grid);
    for (int i = 1; i <= room.SplitX; ++i) Line(dc, p.At(l * i / (room.SplitX + 1), 0), p.At(l * i / (room.SplitX + 1), w));
    for (int i = 1; i <= room.SplitY; ++i) Line(dc, p.At(0, w * i / (room.SplitY + 1)), p.At(l, w * i / (room.SplitY + 1)));
    HPEN walls = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    SelectObject(dc, walls);
    const POINT corners[5] = {p.At(0, 0), p.At(l, 0), p.At(l, w), p.At(0, w), p.At(0, 0)};
    Polyline(dc, corners, 5);
    HPEN bubble = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    HBRUSH body = CreateSolidBrush(RGB(90, 90, 90));
    for (DB_SupDevice* d : room.SupDevices) {
        SelectObject(dc, bubble);
        for (int b = 0; b < d->Bubbles.Count(); ++b) {
            const THROWBUBBLE& t = d->Bubbles[b];
            for (int i = 1; i < t.size(); ++i) Line(dc, p.At(t[i - 1].x, t[i - 1].y), p.At(t[i].x, t[i].y));
        }
        const bool across = (d->PlanAngle / 90) % 2 != 0;
        const double hx = (across ? d->Size[1] : d->Size[0]) / 2, hy = (across ? d->Size[0] : d->Size[1]) / 2;
        const POINT3D at = d->Cs.GetOrigin();
        const POINT lo = p.At(at.x - hx, at.y - hy), hi = p.At(at.x + hx, at.y + hy);
        RECT r{lo.x, hi.y, std::max(hi.x, lo.x + 2), std::max(lo.y, hi.y + 2)};
        FillRect(dc, &r, body);
    }
    SelectObject(dc, old);
    DeleteObject(grid);
    DeleteObject(walls);
    DeleteObject(bubble);
    DeleteObject(body);
}

// Draws the room's plan and compares it with the expected picture "name" kept beside the tests:
// at most tolerance of the pixels may differ by more than a third of the grey range.
inline void CheckPlanPicture(DB_Room& room, const std::string& name, double tolerance = 0.002) {
    zeftest::Canvas canvas(kPictureWidth, kPictureHeight);
    DrawPlan(canvas.dc, room);
    zeftest::ExpectPicture(canvas, std::string(BRASKO_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                           std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

}  // namespace calctest
