// Hidden-line pictures of shapes for the tests: a model is drawn by the self-hiding driver from
// three views (visible lines black, hidden ones light grey), into a memory DC through the
// platform's GDI, side by side, and compared with the expected picture kept beside the tests.
// The picture is also written to the temporary folder, so a failing run can be looked at; with
// SORVEL_UPDATE_PICTURES set, or when no expected picture exists yet, it becomes the expected one.
// Each view is also checked against a ray test of its own, independent of the hidden-line engine,
// unless the caller turns it off for a shape that has nothing it could check.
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

// The model's edge picture seen along view, as polylines with the hidden pieces in the hidden pen,
// and the eye that sees it. Up is world y when looking along z, else world z (the engine makes it
// perpendicular).
inline void SeenEdges(const gm_model& m, const gm_vector& view, int options, gm_eyeinfo* eye, ScopedModel* edges) {
    gm_vector v = view;
    gm_vector_normalize(&v);
    const gm_vector up = std::fabs(v.z) > 0.99 ? gm_vector{0, 1, 0} : gm_vector{0, 0, 1};
    gm_eyeinfo_init(eye, &v, &up);
    gm_model_create_selfhided_edgepic(&m, eye, &edges->m, options | 1, GM_PEN_HIDDEN);
    gm_edgepic_to_polypic(&edges->m, 3.0);
}

// Draws the model seen along view into the cell starting at x0 of the DC.
inline void DrawView(HDC dc, int x0, const gm_model& m, const gm_vector& view, int options) {
    gm_eyeinfo eye;
    ScopedModel edges;
    SeenEdges(m, view, options, &eye, &edges);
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

// The triangles of a model's polygon faces (each face a fan from its first vertex), with the open
// ends of its surfaces closed: the engine hides with its shapes as solids (a duct's end hides
// what lies behind it), where the face model leaves their ends open. An open end is a loop of
// edges that belong to one face only; it is closed by a fan from its middle when it is flat and
// the surface leaves its plane there (a flat face's own outline, or a ring's hole, stays open).
struct Triangle {
    gm_point a, b, c;
};
inline std::vector<Triangle> FaceTriangles(const gm_model& m) {
    ScopedModel model;
    gm_model_create_facemodel(&m, &model.m, 0);
    std::vector<std::vector<gm_point>> faces;
    for (int i = 0; i < model.m.count; ++i) {
        const gm_node& n = model.m.nodes[i];
        if (n.type < 2001 || n.type > 2003) continue;
        if (n.type == 2001) faces.emplace_back();
        if (!faces.empty()) faces.back().push_back(NodeXYZ(n));
    }
    std::vector<Triangle> out;
    if (faces.empty()) return out;
    gm_point lo = faces[0][0], hi = lo;
    for (const auto& face : faces)
        for (const gm_point& p : face) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    const double same = 1e-6 * std::hypot(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z), flat = 1000 * same;
    // Vertices shared by position; each face as vertex numbers.
    std::vector<gm_point> vertices;
    auto number = [&](const gm_point& p) {
        for (size_t k = 0; k < vertices.size(); ++k)
            if (gm_distance(&vertices[k], &p) < same) return static_cast<int>(k);
        vertices.push_back(p);
        return static_cast<int>(vertices.size() - 1);
    };
    struct Edge {
        int from, to, face;
    };
    std::vector<Edge> edges;
    for (size_t f = 0; f < faces.size(); ++f) {
        const auto& face = faces[f];
        for (size_t k = 1; k + 1 < face.size(); ++k) out.push_back({face[0], face[k], face[k + 1]});
        for (size_t k = 0; k < face.size(); ++k) {
            int a = number(face[k]), b = number(face[(k + 1) % face.size()]);
            if (a != b) edges.push_back({a, b, static_cast<int>(f)});
        }
    }
    std::vector<Edge> open;
    for (const Edge& e : edges) {
        int uses = 0;
        for (const Edge& o : edges) uses += (o.from == e.from && o.to == e.to) || (o.from == e.to && o.to == e.from);
        if (uses == 1) open.push_back(e);
    }
    std::vector<bool> taken(open.size(), false);
    for (size_t first = 0; first < open.size(); ++first) {
        if (taken[first]) continue;
        taken[first] = true;
        std::vector<int> loop{open[first].from};
        int at = open[first].to;
        for (bool more = true; more && at != loop[0];) {
            loop.push_back(at);
            more = false;
            for (size_t k = 0; k < open.size() && !more; ++k)
                if (!taken[k] && (open[k].from == at || open[k].to == at)) {
                    taken[k] = more = true;
                    at = open[k].from == at ? open[k].to : open[k].from;
                }
        }
        if (at != loop[0] || loop.size() < 3) continue;  // not a closed loop
        // The loop's plane (Newell's normal through its middle).
        gm_point mid{0, 0, 0};
        gm_vector normal{0, 0, 0};
        for (size_t k = 0; k < loop.size(); ++k) {
            const gm_point &p = vertices[loop[k]], &q = vertices[loop[(k + 1) % loop.size()]];
            mid = {mid.x + p.x / loop.size(), mid.y + p.y / loop.size(), mid.z + p.z / loop.size()};
            normal = {normal.x + (p.y - q.y) * (p.z + q.z), normal.y + (p.z - q.z) * (p.x + q.x),
                      normal.z + (p.x - q.x) * (p.y + q.y)};
        }
        if (gm_vector_get_len(&normal) == 0) continue;
        gm_vector_normalize(&normal);
        auto offPlane = [&](const gm_point& p) {
            return std::fabs((p.x - mid.x) * normal.x + (p.y - mid.y) * normal.y + (p.z - mid.z) * normal.z) > flat;
        };
        bool planar = true;
        for (int k : loop) planar = planar && !offPlane(vertices[k]);
        bool leaves = false;
        for (const gm_point& p : faces[open[first].face]) leaves = leaves || offPlane(p);
        if (!planar || !leaves) continue;
        for (size_t k = 0; k < loop.size(); ++k) out.push_back({mid, vertices[loop[k]], vertices[loop[(k + 1) % loop.size()]]});
    }
    return out;
}

// The distance along the ray from p in the unit direction d to the triangle; -1 when it misses.
inline double RayHit(const gm_point& p, const gm_vector& d, const Triangle& t) {
    const gm_vector e1{t.b.x - t.a.x, t.b.y - t.a.y, t.b.z - t.a.z}, e2{t.c.x - t.a.x, t.c.y - t.a.y, t.c.z - t.a.z};
    const gm_vector q{d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x};
    const double det = e1.x * q.x + e1.y * q.y + e1.z * q.z;
    if (std::fabs(det) < 1e-15) return -1;
    const gm_vector s{p.x - t.a.x, p.y - t.a.y, p.z - t.a.z};
    const double u = (s.x * q.x + s.y * q.y + s.z * q.z) / det;
    if (u < 0 || u > 1) return -1;
    const gm_vector r{s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x};
    const double v = (d.x * r.x + d.y * r.y + d.z * r.z) / det;
    if (v < 0 || u + v > 1) return -1;
    return (e2.x * r.x + e2.y * r.y + e2.z * r.z) / det;
}

// Checks the hidden-line picture of the model seen along view with rays: the middle of every piece
// of its edges is drawn hidden exactly when a ray from it towards the eye meets a face of the
// model. Centre lines (which show through their own shape) are left out, and so are pieces within a few hundredths of the model's size of an edge's end (where
// the engine leaves its gap between visible and hidden runs) and outlines, where the faces'
// facets stand in for the curved surface the engine hides with. The number of pieces checked.
inline int ExpectRaysAgree(const gm_model& m, const gm_vector& view, int options) {
    const std::vector<Triangle> faces = FaceTriangles(m);
    if (faces.empty()) return 0;
    gm_point lo = faces[0].a, hi = faces[0].a;
    for (const Triangle& t : faces)
        for (const gm_point& p : {t.a, t.b, t.c}) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    const double size = std::hypot(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z), margin = 0.03 * size;
    gm_vector v = view;
    gm_vector_normalize(&v);
    const gm_vector toEye{-v.x, -v.y, -v.z};
    gm_eyeinfo eye;
    ScopedModel edges;
    SeenEdges(m, view, options, &eye, &edges);
    std::vector<gm_point> ends;
    for (int i = 0; i < edges.m.count; ++i) {
        const gm_node& n = edges.m.nodes[i];
        if (n.type == GM_POLYLINE_FIRST || n.type == GM_POLYLINE_LAST) ends.push_back(NodeXYZ(n));
    }
    int checked = 0;
    for (int i = 0; i + 1 < edges.m.count; ++i) {
        const gm_node& a = edges.m.nodes[i];
        const gm_node& b = edges.m.nodes[i + 1];
        if (a.type != GM_POLYLINE_FIRST && a.type != GM_POLYLINE_NEXT) continue;
        if (b.type != GM_POLYLINE_NEXT && b.type != GM_POLYLINE_LAST) continue;
        if (a.attr == GM_PEN_AUX || a.attr == GM_PEN_CENTRE) continue;
        const gm_point pa = NodeXYZ(a), pb = NodeXYZ(b);
        const gm_point mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
        bool nearEnd = false;
        for (const gm_point& e : ends) nearEnd = nearEnd || gm_distance(&e, &mid) < margin;
        if (nearEnd) continue;
        auto covered = [&](const gm_point& p) {
            for (const Triangle& t : faces)
                if (RayHit(p, toEye, t) > 1e-4 * size) return true;
            return false;
        };
        // Beside the piece, across it in the view plane: where the two sides differ the piece is an
        // outline, whose own rays graze the facets.
        gm_vector along{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}, across;
        gm_vector_crossproduct_normalized(&along, &toEye, &across);
        const double step = 0.01 * size;
        const gm_point left{mid.x - step * across.x, mid.y - step * across.y, mid.z - step * across.z},
            right{mid.x + step * across.x, mid.y + step * across.y, mid.z + step * across.z};
        const bool hidden = covered(mid);
        if (covered(left) != hidden || covered(right) != hidden) continue;
        ++checked;
        EXPECT_EQ(a.attr == GM_PEN_HIDDEN, hidden)
            << "edge piece of pen " << a.attr << " at " << mid.x << ", " << mid.y << ", " << mid.z << " seen along " << view.x << ", " << view.y
            << ", " << view.z;
    }
    return checked;
}

inline std::string ExpectedPath(const std::string& name) {
    return std::string(SORVEL_TEST_PICTURES) + "/" + name + ".png";
}

// Draws the model from the views and compares the picture with the expected one: at most
// tolerance of the pixels may differ by more than a third of the grey range.
inline void Check(const gm_model& m, const std::string& name, const std::vector<gm_vector>& views, int options = 0,
                  double tolerance = 0.002, bool rays = true) {
    if (rays) {
        int checked = 0;
        for (const gm_vector& view : views) checked += ExpectRaysAgree(m, view, options);
        EXPECT_GT(checked, 0) << name;
    }
    zeftest::Canvas strip(kCell * static_cast<int>(views.size()), kCell);
    for (size_t k = 0; k < views.size(); ++k) DrawView(strip.dc, kCell * static_cast<int>(k), m, views[k], options);
    zeftest::ExpectPicture(strip, ExpectedPath(name), name, tolerance, std::getenv("SORVEL_UPDATE_PICTURES") != nullptr);
}

}  // namespace pictures
