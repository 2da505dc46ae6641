// The ball (2581 centre with the pen, 2582 radius with a flag word the generators do not read):
// its builder and generators. Its faces, meshes and surfaces run in latitude rings about the
// world z axis, from world x.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

// Builds a two-node ball and turns it into a picture, faces, a mesh or a surface. The picture
// needs only a disc square to the view, while the other three take their points from Rings, which
// places circles between two poles. Rings all start in the same direction, so equal indices lie on
// one meridian and neighbouring rings can be joined point by point. The segment count sets both
// the points on a ring and the number of rings. A separate helper joins two free circles by a band
// in the same way.
struct Ball {
    gm_point centre;
    double radius;
    int16_t pen;
};

int32_t ReadBall(const gm_model* m, int32_t* index, Ball* b) {
    const gm_node* n = TakeRun(m, index, 2);
    if (!n) return GM_ERR_INPUT;
    b->centre = NodePoint(n[0]);
    b->pen = n[0].attr;
    b->radius = n[1].data.d[0];
    return 0;
}

const gm_vector kPole{0, 0, 1}, kReference{1, 0, 0};

// The poles and the n/2 - 1 latitude rings of n points between them.
struct Latitudes {
    gm_point top, bottom;
    std::vector<std::vector<gm_point>> rings;
};

// The angle from the top pole grows by one step per ring. With n = 12 the step is 30 degrees and
// the rings lie at 30, 60, 90, 120 and 150; n must be at least 4 for there to be a ring.
Latitudes Rings(const Ball& b, int32_t n) {
    Latitudes l;
    l.top = Along(b.centre, kPole, b.radius);
    l.bottom = Along(b.centre, kPole, -b.radius);
    double step = kTwoPi / n;
    for (int32_t k = 1; k < n / 2; ++k) {
        double theta = k * step;
        // A ring within a fifth of a step of the equator is the equator itself.
        bool equator = std::fabs(theta - kHalfPi) < 0.2 * step;
        gm_point c = equator ? b.centre : Along(b.centre, kPole, std::cos(theta) * b.radius);
        double r = equator ? b.radius : std::sin(theta) * b.radius;
        l.rings.push_back(CirclePoints(c, r, kPole, &kReference, n));
    }
    return l;
}

}  // namespace

int32_t gm_ball_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Ball b;
    if (ReadBall(m, index, &b) != 0) return GM_ERR_INPUT;
    const gm_vector& v = a.eye->view;
    // Seen from any side the outline is a full circle square to the view, so nothing has to be
    // hidden.
    if (a.edges && b.pen != GM_PEN_AUX) gm_circle(a.edges, b.pen, &b.centre, &v, b.radius);
    // The same disc stands for the whole ball in a.shadow, made of a.segments parts and not of the
    // ball's facets.
    if (a.shadow) gm_shadow_circle(a.shadow, &b.centre, &v, b.radius, &v, a.segments, 0);
    return 0;
}

int32_t gm_ball_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Ball b;
    if (ReadBall(m, index, &b) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    Latitudes l = Rings(b, n);
    const int16_t p = GM_PEN_INNER;
    // front and back need at least one ring, which a segment count of 4 or more ensures.
    const std::vector<gm_point>& first = l.rings.front();
    const std::vector<gm_point>& last = l.rings.back();
    // Three nodes for each triangle at the poles and four for each quadrilateral: n = 12 has five
    // rings and gives 36 + 192 + 36 = 264.
    gm_model_prealloc(a.out, 3 * n + 4 * n * static_cast<int32_t>(l.rings.size() - 1) + 3 * n);
    for (int32_t i = 0; i < n; ++i) gm_pface_3(a.out, &l.top, p, &first[i], p, &first[(i + 1) % n], p);
    for (size_t k = 0; k + 1 < l.rings.size(); ++k) gm_band_points(a.out, l.rings[k].data(), p, l.rings[k + 1].data(), p, p, n);
    int32_t result = 0;
    // The point i + 1 comes first here, the reverse of the top fan, so that both fans turn the
    // same way seen from outside.
    for (int32_t i = 0; i < n; ++i) result = gm_pface_3(a.out, &last[(i + 1) % n], p, &last[i], p, &l.bottom, p);
    return result;
}

int32_t gm_ball_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Ball b;
    if (ReadBall(m, index, &b) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments;
    const bool open = (a.options & GM_OPT_OPEN_RINGS) != 0;
    int32_t columns = n + (open ? 0 : 1);
    Latitudes l = Rings(b, n);
    // The grid must be rectangular, so each pole fills a whole row with copies of itself.
    std::vector<gm_point> points(static_cast<size_t>(columns), l.top);
    for (const std::vector<gm_point>& ring : l.rings) {
        points.insert(points.end(), ring.begin(), ring.end());
        // Unless rings are left open, the first point is repeated to close the grid; this is the
        // extra column counted above.
        if (!open) points.push_back(ring[0]);
    }
    points.insert(points.end(), static_cast<size_t>(columns), l.bottom);
    // Two pole rows and n/2 - 1 rings make n/2 + 1 rows. With n = 12 the closed grid has 7 x 13 =
    // 91 points, the open one 84.
    return gm_mesh_grid(a.out, points, n / 2 + 1, columns, b.pen, open ? 101 : 37);
}

int32_t gm_ball_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Ball b;
    if (ReadBall(m, index, &b) != 0) return GM_ERR_INPUT;
    int32_t n = a.segments, rows = n / 2 + 1;
    Latitudes l = Rings(b, n);
    // The head, then a vector and a point for each place: n = 12 gives 1 + 2 x 7 x 12 = 169 nodes.
    // No closing column is added here.
    gm_model_prealloc(a.out, 1 + 2 * rows * n);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 2, gm_point{static_cast<double>(rows), static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    const gm_vector down = Neg(kPole);
    // The pole is written n times to fill its row, with the axis direction as its normal.
    for (int32_t i = 0; i < n; ++i) {
        AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &kPole);
        AppendPoint(a.out, GM_SURFACE_POINT, 0, &l.top);
    }
    for (const std::vector<gm_point>& ring : l.rings) {
        for (const gm_point& p : ring) {
            gm_vector normal;
            gm_unitvector_build(&b.centre, &p, &normal);
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
            AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &down);
        result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &l.bottom);
    }
    return result;
}

// Two circles of count points (the second starting nearest the first's start direction) and the
// band of quadrilaterals between them.
int32_t gm_band_rings(gm_model* m, const gm_point* centre1, const gm_vector* normal1, double radius1, int16_t pen1,
                      const gm_point* centre2, const gm_vector* normal2, double radius2, int16_t pen2,
                      int16_t innerPen, int32_t count) {
    if (count < 3) return GM_ERR_INPUT;
    gm_vector start1, start2;
    gm_vector_default_normal(normal1, &start1);
    double along = gm_vector_dotproduct(&start1, normal2);
    // Takes from start1 its part along normal2, which must have unit length, so that both rings
    // start on the same side and the band does not twist. With start1 (0.6, 0, 0.8) and normal2
    // (0, 0, 1), (0.6, 0, 0) remains and is normalized to (1, 0, 0).
    start2 = gm_vector{start1.x - along * normal2->x, start1.y - along * normal2->y, start1.z - along * normal2->z};
    // When start1 runs along normal2 nothing is left to give a direction, so normal2's own default
    // is used.
    if (gm_vector_get_len(&start2) < 1e-9) gm_vector_default_normal(normal2, &start2);
    else gm_vector_normalize(&start2);
    std::vector<gm_point> ring1 = CirclePoints(*centre1, radius1, *normal1, &start1, count);
    std::vector<gm_point> ring2 = CirclePoints(*centre2, radius2, *normal2, &start2, count);
    return gm_band_points(m, ring1.data(), pen1, ring2.data(), pen2, innerPen, count);
}

}  // namespace sorvel

using namespace sorvel;

SORVEL_API int32_t gm_ball(gm_model* m, const gm_point* centre, double radius, int16_t pen, int16_t flags) {
    gm_model_prealloc(m, 2);  // reserved before the test, as callers have always seen it
    if (radius < g_tol.distance) return GM_ERR_INPUT;
    const gm_point size{radius, 0, 0};
    AppendPoint(m, GM_BALL_CENTRE, pen, centre);
    // The radius travels in the first coordinate, where ReadBall looks for it.
    return AppendPoint(m, GM_BALL_RADIUS, flags, &size);
}
