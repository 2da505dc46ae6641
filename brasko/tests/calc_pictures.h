// Pictures of rooms for the calculation tests: the room in plan or in one of its four side views,
// its split cells, its supply devices and the throw bubbles they made last for that view, drawn
// through the platform's GDI into a memory DC and compared with the expected picture kept beside
// the tests (BRASKO_UPDATE_PICTURES set: it becomes the expected one).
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
struct ViewScale {
    double s, x0, y0;
    ViewScale(double length, double width) {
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

// Where a device stands in a view, as its centre and half sizes in the view's two coordinates
// (plan: room x and y; side views 1 to 4: the room axis the view shows, and the height).
struct ViewBox {
    double x, y, hx, hy;
};

inline ViewBox DeviceInView(const DB_Room& room, const DB_SupDevice& d, int view) {
    const bool across = (d.PlanAngle / 90) % 2 != 0;
    const double hx = (across ? d.Size[1] : d.Size[0]) / 2, hy = (across ? d.Size[0] : d.Size[1]) / 2;
    const POINT3D at = d.Cs.GetOrigin();
    const double hz = d.Size[2] / 2;
    switch (view) {
        case 1: return {at.y, at.z, hy, hz};
        case 2: return {room.Size[1] - at.y, at.z, hy, hz};
        case 3: return {room.Size[0] - at.x, at.z, hx, hz};
        case 4: return {at.x, at.z, hx, hz};
        default: return {at.x, at.y, hx, hy};
    }
}

// Draws the room in the view (5 the plan, 1 to 4 the side views) with the bubbles its devices
// made last, which are expected to be of that view.
inline void DrawView(HDC dc, DB_Room& room, int view) {
    const bool plan = view == 5, alongY = view == 1 || view == 2;
    const double l = plan || !alongY ? room.Size[0] : room.Size[1];
    const double w = plan ? room.Size[1] : room.Size[2];
    const int splitAcross = plan || !alongY ? room.SplitX : room.SplitY;
    const int splitUp = plan ? room.SplitY : 0;
    const ViewScale p(l, w);
    HPEN grid = CreatePen(PS_DOT, 1, RGB(160, 160, 160));
    HGDIOBJ old = SelectObject(dc, grid);
    for (int i = 1; i <= splitAcross; ++i) Line(dc, p.At(l * i / (splitAcross + 1), 0), p.At(l * i / (splitAcross + 1), w));
    for (int i = 1; i <= splitUp; ++i) Line(dc, p.At(0, w * i / (splitUp + 1)), p.At(l, w * i / (splitUp + 1)));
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
        const ViewBox at = DeviceInView(room, *d, view);
        const POINT lo = p.At(at.x - at.hx, at.y - at.hy), hi = p.At(at.x + at.hx, at.y + at.hy);
        RECT r{lo.x, hi.y, std::max(hi.x, lo.x + 2), std::max(lo.y, hi.y + 2)};
        FillRect(dc, &r, body);
    }
    SelectObject(dc, old);
    DeleteObject(grid);
    DeleteObject(walls);
    DeleteObject(bubble);
    DeleteObject(body);
}

// Draws the room in the view and compares it with the expected picture "name" kept beside the
// tests: at most tolerance of the pixels may differ by more than a third of the grey range.
inline void CheckViewPicture(DB_Room& room, int view, const std::string& name, double tolerance = 0.002) {
    zeftest::Canvas canvas(kPictureWidth, kPictureHeight);
    DrawView(canvas.dc, room, view);
    zeftest::ExpectPicture(canvas, std::string(BRASKO_TEST_PICTURES) + "/" + name + ".png", name, tolerance,
                           std::getenv("BRASKO_UPDATE_PICTURES") != nullptr);
}

inline void CheckPlanPicture(DB_Room& room, const std::string& name, double tolerance = 0.002) {
    CheckViewPicture(room, 5, name, tolerance);
}

}  // namespace calctest
