// Picking in an edge picture: the point of its polylines, circles and arcs nearest to a line
// (typically a pick ray), with the direction of the line there.
#include <cmath>

#include "models/shapes.h"

namespace {

using namespace sorvel;

// The best hit so far. score is the distance from p, not from the line, so among several hits the
// one nearest to p wins.
struct Best {
    bool found = false;
    // Tells a picture with something to pick from an empty one, even when no point was kept.
    bool tested = false;
    double score = 0;
    gm_point point{0, 0, 0};
    gm_vector tangent{1, 0, 0};
    // A hit within the tolerance of p cannot be bettered in any way that matters, so the loops
    // stop there.
    bool done() const { return found && score < g_tol.distance; }
};

// The point of segment a-b nearest to the line (p, v), its direction and its distance from p.
double SegmentTest(const gm_point& a, const gm_point& b, const gm_point* p, const gm_vector* v, gm_point* at,
                   gm_vector* dir) {
    double length = gm_unitvector_build(&a, &b, dir);
    // A segment of no length has no direction, so a fixed one stands in.
    if (length < g_tol.distance) {
        *at = a;
        *dir = gm_vector{1, 0, 0};
    } else {
        gm_point x;
        // No single nearest point, as with parallel lines: the end nearer to p is taken.
        if (gm_line_p_nearest_to_line(&a, dir, p, v, &x) != 0) {
            *at = gm_distance(p, &a) <= gm_distance(p, &b) ? a : b;
        } else {
            gm_vector ax{x.x - a.x, x.y - a.y, x.z - a.z};
            // dir has unit length, so t is a distance along the segment. On a segment of length
            // 10, t = 12 gives b and t = -1 gives a.
            double t = gm_vector_dotproduct(&ax, dir);
            *at = t < 0 ? a : t > length ? b : x;
        }
    }
    return gm_distance(p, at);
}

void Offer(Best* best, double score, const gm_point& point, const gm_vector& tangent) {
    best->tested = true;
    // On equal scores the earlier hit stays.
    if (best->found && score >= best->score) return;
    best->found = true;
    best->score = score;
    best->point = point;
    best->tangent = tangent;
}

// A curve as points: circles (ratio 1) put the hit back onto the curve.
void CurveTest(const gm_point* pts, int count, bool closed, const gm_point& centre, const gm_vector& normal,
               double radius, bool circular, const gm_point* p, const gm_vector* v, Best* best) {
    // A closed polygon has as many sides as points, with the modulus leading the last one back to
    // the first; an open one has one side fewer.
    int segments = closed ? count : count - 1;
    for (int k = 0; k < segments && !best->done(); ++k) {
        gm_point at;
        gm_vector dir;
        double score = SegmentTest(pts[k], pts[(k + 1) % count], p, v, &at, &dir);
        // The hit lies on a chord, which in a 16-sided polygon runs up to about 2 percent of the
        // radius inside the circle. It is pushed out to the radius, and tangent and score are
        // worked out anew for the moved point.
        if (circular) {
            gm_vector radial;
            gm_unitvector_build(&centre, &at, &radial);
            gm_point_move_unitv(&at, &centre, &radial, radius);
            gm_vector_crossproduct_normalized(&normal, &radial, &dir);
            score = gm_distance(p, &at);
        }
        Offer(best, score, at, dir);
    }
}

}  // namespace

// p and v give the line. out is written when a point was found, and tangent may be null. Returns
// GM_ERR_INPUT if the picture has no segment or curve to test.
SORVEL_API int32_t gm_edgepic_nearest_point(const gm_model* edges, const gm_point* p, const gm_vector* v,
                                            gm_point* out, gm_vector* tangent) {
    Best best;
    const gm_node* n = edges->nodes;
    int32_t i = 0;
    while (i < edges->count && !best.done()) {
        int16_t t = n[i].type;
        if (t == GM_POLYLINE_FIRST) {
            int32_t k = i;
            // A polyline that breaks off without a last node ends at the first node of another
            // kind.
            while (k + 1 < edges->count && n[k].type != GM_POLYLINE_LAST && IsLineVertex(n[k + 1].type) &&
                   !best.done()) {
                gm_point at;
                gm_vector dir;
                double score = SegmentTest(NodePoint(n[k]), NodePoint(n[k + 1]), p, v, &at, &dir);
                Offer(&best, score, at, dir);
                ++k;
            }
            i = k + 1;
            continue;
        }
        bool circle = t == GM_CIRCLE_CENTRE && edges->count - i >= 3,
             arc = t == GM_ELLIPSE_CENTRE && edges->count - i >= 4;
        if (circle || arc) {
            gm_point c = NodePoint(n[i]);
            gm_vector normal = NodePoint(n[i + 1]);
            gm_vector major = NodePoint(n[i + 2]);
            double radius = circle ? n[i + 2].data.d[0] : gm_vector_get_len(&major);
            gm_point foot;
            gm_line_p_nearest_to_p(p, v, &c, &foot);
            // The centre's distance from the line less the radius is the closest a circle can come
            // to the line, and p lies on the line. With the centre 10 away and radius 3 this is 7,
            // so a hit at 5 makes the costlier test needless.
            double reach = gm_distance(&c, &foot) - radius;
            if (!best.found || reach < best.score) {
                gm_point pts[64];
                if (circle) {
                    // All sixteen sides of the circle's polygon, the closing one too.
                    gm_poly_circle(&c, radius, &normal, nullptr, pts, 16);
                    CurveTest(pts, 16, true, c, normal, radius, true, p, v, &best);
                } else {
                    double ratio = n[i + 3].data.d[2];
                    int32_t count = gm_poly_ellipse(&c, &normal, &major, n[i + 3].data.d[0], n[i + 3].data.d[1], ratio,
                                                    kStep16, pts, 64);
                    // Fewer than two points make no segment. An arc whose axis ratio is within
                    // 0.01 of 1 is treated as circular.
                    if (count >= 2)
                        CurveTest(pts, count, false, c, normal, radius, std::fabs(ratio - 1) <= 0.01, p, v, &best);
                }
            }
            // A curve skipped for its distance still counts as something to pick.
            best.tested = true;
            i += circle ? 3 : 4;
            continue;
        }
        ++i;
    }
    if (!best.tested) return GM_ERR_INPUT;
    if (best.found) {
        *out = best.point;
        if (tangent) *tangent = best.tangent;
    }
    return 0;
}
