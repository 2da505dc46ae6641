// Hidden-line pictures of shapes for the tests: a model is drawn by the self-hiding driver from
// three views (visible lines black, hidden ones light grey), into a memory DC through the
// platform's GDI, side by side, and compared with the expected picture kept beside the tests.
// The picture is also written to the temporary folder, so a failing run can be looked at; with
// SORVEL_UPDATE_PICTURES set, or when no expected picture exists yet, it becomes the expected one.
#pragma once

#include <zeftest/canvas.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "sorvel_test_util.h"

namespace pictures {

constexpr int kCell = 320;    // pixels per view, square
constexpr int kMargin = 12;

// Draws the model seen along view into the cell starting at x0 of the DC.
inline void DrawView(HDC dc, int x0, const gm_model& m, const gm_vector& view, int options) {
    // Up is world y when looking along z, else world z (the engine makes it perpendicular).
    gm_vector v = view;
    gm_vector_normalize(&v);
    const gm_vector up = std::fabs(v.z) > 0.99 ? gm_vector{0, 1, 0} : gm_vector{0, 0, 1};
    gm_eyeinfo eye;
    gm_eyeinfo_init(&eye, &v, &up);
    ScopedModel edges;
    gm_model_create_selfhided_edgepic(&m, &eye, &edges.m, options | 1, GM_PEN_HIDDEN);
    gm_edgepic_to_polypic(&edges.m, 3.0);
    gm_model_trans_to_cs(&edges.m, &eye.cs);
    double lox = 1e300, loy = 1e300, hix = -1e300, hiy = -1e300;
    for (int i = 0; i < edges.m.count; ++i) {
        const gm_node& n = edges.m.nodes[i];
        if (n.type < GM_POLYLINE_FIRST || n.type > GM_POLYLINE_LAST) continue;
        double x = n.data.d[0], y = n.data.d[1];  // copied: node payloads are packed
        lox = std::min(lox, x);
        hix = std::max(hix, x);
        loy = std::min(loy, y);
        hiy = std::max(hiy, y);
    }
    if (lox > hix) return;
    double span = std::max({hix - lox, hiy - loy, 1e-9});
    double scale = (kCell - 2 * kMargin) / span;
    double cx = (lox + hix) / 2, cy = (loy + hiy) / 2;
    auto px = [&](const gm_node& n) {
        double x = n.data.d[0];
        return x0 + kCell / 2 + static_cast<int>(std::lround((x - cx) * scale));
    };
    auto py = [&](const gm_node& n) {
        double y = n.data.d[1];
        return kCell / 2 - static_cast<int>(std::lround((y - cy) * scale));
    };
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), grey = CreatePen(PS_SOLID, 1, RGB(190, 190, 190));
    HGDIOBJ old = SelectObject(dc, black);
    // Hidden pieces first, so visible lines are drawn over them where they meet.
    for (int pass = 0; pass < 2; ++pass) {
        SelectObject(dc, pass == 0 ? grey : black);
        for (int i = 0; i + 1 < edges.m.count; ++i) {
            const gm_node& a = edges.m.nodes[i];
            const gm_node& b = edges.m.nodes[i + 1];
            if (a.type != GM_POLYLINE_FIRST && a.type != GM_POLYLINE_NEXT) continue;
            if (b.type != GM_POLYLINE_NEXT && b.type != GM_POLYLINE_LAST) continue;
            if (a.attr == GM_PEN_AUX || (a.attr == GM_PEN_HIDDEN) != (pass == 0)) continue;
            MoveToEx(dc, px(a), py(a), nullptr);
            LineTo(dc, px(b), py(b));
        }
    }
    SelectObject(dc, old);
    DeleteObject(black);
    DeleteObject(grey);
}

inline std::string ExpectedPath(const std::string& name) {
    return std::string(SORVEL_TEST_PICTURES) + "/" + name + ".png";
}

// Draws the model from the views and compares the picture with the expected one: at most
// tolerance of the pixels may differ by more than a third of the grey range.
inline void Check(const gm_model& m, const std::string& name, const std::vector<gm_vector>& views, int options = 0,
                  double tolerance = 0.002) {
    zeftest::Canvas strip(kCell * static_cast<int>(views.size()), kCell);
    for (size_t k = 0; k < views.size(); ++k) DrawView(strip.dc, kCell * static_cast<int>(k), m, views[k], options);
    zeftest::ExpectPicture(strip, ExpectedPath(name), name, tolerance, std::getenv("SORVEL_UPDATE_PICTURES") != nullptr);
}

}  // namespace pictures
