// The region common to two polygons in the xy plane (named "union" in the engine's interface):
// its outline from the edge parts of each polygon that lie inside the other, its picture and its
// area by way of the triangulation; and the point test against a convex polygon of model nodes.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

constexpr double k150Degrees = 2.6179938779914917;
// The faces of a face model that the common region supports, and the outline kept per face pair.
constexpr int kMaxFacePoints = 40;
// Two triangles share a region of at most six corners, so this suffices for triangulated input;
// larger faces are cut off at this number.
constexpr int kMaxOutlinePoints = 10;

struct EdgePart {
    gm_point start;
    gm_point end;
};

double SquaredXY(const gm_point& a, const gm_point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// Appends to parts the first part of each edge of p that lies inside or on q.
void CollectInsideParts(GWARRAY* parts, const gm_point* p, int32_t countP, const gm_point* q, int32_t countQ) {
    for (int32_t i = 0; i < countP; ++i) {
        const gm_point* prev = &p[i == 0 ? countP - 1 : i - 1];
        double length;
        EdgePart part;
        // A marker: the call below can return 1 without setting a part, when a segment has too
        // many crossings, and such an edge must not be appended.
        part.start.x = NAN;
        if (gm_poly_lineseg_parts_xy(prev, &p[i], q, countQ, &length, &part.start, &part.end) == 1 &&
            !std::isnan(part.start.x))
            gwarray_append(parts, &part);
    }
}

bool SameSegment(const EdgePart& a, const EdgePart& b) {
    // The direction does not matter, because the two polygons may run along a shared edge in
    // opposite senses. The tolerance is squared to match SquaredXY.
    double tol2 = g_tol.distance2;
    return (SquaredXY(a.start, b.start) <= tol2 && SquaredXY(a.end, b.end) < tol2) ||
           (SquaredXY(a.start, b.end) <= tol2 && SquaredXY(a.end, b.start) < tol2);
}

// Reads the next face (a 2001 node up to the next 2003 node or the model's end) from *index:
// 1 with its points, 0 when no face follows, -9 for a face outside 3..40 points.
int NextFace(const gm_model* m, int32_t* index, gm_point* points, int* count) {
    // Nodes before the next first node are skipped. After a complete face the index is past its
    // last node, so that repeated calls walk through the model.
    int32_t i = *index;
    while (i < m->count && m->nodes[i].type != GM_PFACE_FIRST) ++i;
    if (i >= m->count) {
        *index = i;
        return 0;
    }
    int n = 0;
    for (; i < m->count; ++i) {
        // Tested before the write, so the 41st point is refused instead of overrunning the array.
        // The index is not advanced in this case.
        if (n == kMaxFacePoints) return GM_ERR_FACESIZE;
        points[n++] = NodePoint(m->nodes[i]);
        if (m->nodes[i].type == GM_PFACE_LAST) {
            ++i;
            break;
        }
    }
    *index = i;
    *count = n;
    return n < 3 ? -9 : 1;
}

void AppendOutline(gm_model* out, const gm_point* outline, int n, bool asFaces, int16_t pen) {
    if (!asFaces) {
        gm_poly(out, pen, outline, n);
        return;
    }
    gm_pface_startpoint(out, &outline[0], pen);
    for (int i = 1; i < n - 1; ++i) gm_pface_midpoint(out, &outline[i], pen);
    gm_pface_endpoint(out, &outline[n - 1], pen);
}

}  // namespace

// The border of the common region consists of the edges of a inside b and the edges of b inside a.
// These pieces are collected, freed of doubles and chained into one outline, so a region of
// several separate parts is not kept apart. Returns the number of points, 0 when there are fewer
// than three pieces.
SORVEL_API int32_t gm_poly_union_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB,
                                    gm_point* out, int32_t maxOut) {
    assert(maxOut >= 2);
    if (maxOut < 1) return 0;
    GWARRAY parts;
    gwarray_init(&parts, sizeof(EdgePart));
    // For the squares 0..2 and 1..3 this finds (2,1)-(2,2) and (2,2)-(1,2) from a, and then
    // (1,2)-(1,1) and (1,1)-(2,1) from b.
    CollectInsideParts(&parts, a, countA, b, countB);
    CollectInsideParts(&parts, b, countB, a, countA);
    EdgePart* part = static_cast<EdgePart*>(parts.data);
    if (parts.count < 3) {
        gwarray_release(&parts);
        return 0;
    }
    // An edge common to both polygons is collected from each of them; left in twice, it would put
    // extra points into the chain.
    for (int32_t i = 0; i < parts.count; ++i)
        for (int32_t j = i + 1; j < parts.count; ++j)
            if (SameSegment(part[i], part[j])) {
                gwarray_delete(&parts, j);
                break;
            }
    out[0] = part[0].start;
    // p is the open end of the chain, from which the next piece is sought.
    gm_point p = part[0].end;
    gwarray_delete(&parts, 0);
    int32_t written = 1;
    while (parts.count > 0 && written < maxOut) {
        int32_t best = 0;
        double bestDistance = 0.0;
        bool backwards = false;
        for (int32_t i = 0; i < parts.count; ++i) {
            // Chooses the piece with an end nearest to p. Distance instead of equality is used,
            // because the same corner computed from two polygons may differ by rounding.
            double toStart = SquaredXY(p, part[i].start), toEnd = SquaredXY(p, part[i].end);
            double nearest = std::min(toStart, toEnd);
            if (i == 0 || nearest < bestDistance) {
                best = i;
                bestDistance = nearest;
                backwards = toEnd <= toStart;
            }
        }
        // Only the near end is written; the far end becomes the new p and is written with the
        // piece that follows. In the example of the two squares the outline becomes (2,1), (2,2),
        // (1,2), (1,1).
        out[written++] = backwards ? part[best].end : part[best].start;
        p = backwards ? part[best].start : part[best].end;
        gwarray_delete(&parts, best);
    }
    gwarray_release(&parts);
    // The outline is closed implicitly, so a last point that falls on the first is dropped.
    if (written > 1 && SquaredXY(out[0], out[written - 1]) < g_tol.distance2) --written;
    return written;
}

namespace sorvel {

int gm_faces_union_xy(const gm_model* a, const gm_model* b, gm_model* out, bool asFaces, int16_t pen,
                      double* area) {
    *area = 0.0;
    // Cleared before the faces are read, so out must be a different model from a and b.
    gm_model_reset(out);
    if (a->count < 3 || b->count < 3) return GM_ERR_INPUT;
    gm_point faceA[kMaxFacePoints], faceB[kMaxFacePoints], outline[kMaxOutlinePoints];
    int countA, countB, found;
    // Pairs each face of a with all faces of b and sums the common areas. Faces within one model
    // should not overlap, or the shared part is counted more than once.
    for (int32_t ia = 0; (found = NextFace(a, &ia, faceA, &countA)) != 0;) {
        // An ill-sized face ends the work at once; the output and the area keep what the earlier
        // pairs added.
        if (found < 0) return found;
        for (int32_t ib = 0; (found = NextFace(b, &ib, faceB, &countB)) != 0;) {
            if (found < 0) return found;
            int n = gm_poly_union_xy(faceA, countA, faceB, countB, outline, kMaxOutlinePoints);
            // Fewer than three points mean that the two faces share no area.
            if (n <= 2) continue;
            *area += gm_poly_area_xy(outline, n);
            AppendOutline(out, outline, n, asFaces, pen);
        }
    }
    return 0;
}

}  // namespace sorvel

namespace {

// Triangulates both polygons into scratch models and runs the face union over them.
int UnionOfPolygons(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB, gm_model* out,
                    int16_t pen, double* area) {
    gm_model ta, tb;
    gm_model_init(&ta);
    gm_model_init(&tb);
    // Triangles are convex, so each edge has at most one part inside the other face, which is what
    // the chaining needs; the polygons themselves may be concave. A failed step skips the later
    // ones but still reaches both releases.
    int result = gm_pface_triangles_xy(&ta, a, countA, pen, 0.0);
    if (result == 0) result = gm_pface_triangles_xy(&tb, b, countB, pen, 0.0);
    if (result == 0) result = gm_faces_union_xy(&ta, &tb, out, false, pen, area);
    gm_model_release(&ta);
    gm_model_release(&tb);
    return result;
}

}  // namespace

SORVEL_API int32_t gm_poly_unionpic_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB,
                                       gm_model* out, int16_t pen) {
    // Cleared here as well, so that the output is empty even if the triangulation fails before the
    // face union is reached.
    gm_model_reset(out);
    double area;
    return UnionOfPolygons(a, countA, b, countB, out, pen, &area);
}

SORVEL_API double gm_poly_unionarea_xy(const gm_point* a, int32_t countA, const gm_point* b, int32_t countB) {
    gm_model scratch;
    gm_model_init(&scratch);
    double area = 0.0;
    int result = UnionOfPolygons(a, countA, b, countB, &scratch, 1, &area);
    gm_model_release(&scratch);
    // The error code and the area share one return value, so the caller has to test for an error
    // before using it as an area.
    return result != 0 ? result : area;
}

SORVEL_API int32_t gm_triangles_unionpic_xy(const gm_model* a, const gm_model* b, gm_model* out) {
    double area;
    // The whole picture takes the pen of the first node of a.
    int16_t pen = a->count > 0 ? a->nodes[0].attr : 0;
    return gm_faces_union_xy(a, b, out, true, pen, &area);
}

// The face union always builds its picture as well; here it goes to a scratch model and is thrown
// away.
SORVEL_API double gm_triangles_unionarea_xy(const gm_model* a, const gm_model* b) {
    gm_model scratch;
    gm_model_init(&scratch);
    double area = 0.0;
    int result = gm_faces_union_xy(a, b, &scratch, true, 1, &area);
    gm_model_release(&scratch);
    return result != 0 ? result : area;
}

namespace sorvel {

namespace {

// A substitute for the direction angle of d that is monotone and exact at multiples of 45 degrees.
double PseudoAngle(const gm_point& p, const gm_point& v) {
    double dx = v.x - p.x, dy = v.y - p.y;
    // Vertical directions are settled first, 90 degrees up and 270 down. This also catches a
    // vertex on p itself, where the quotients below would be 0 / 0.
    if (std::fabs(dx) < 1e-10) return p.y <= v.y ? kHalfPi : 4.712388980384685;
    double ax = std::fabs(dx), ay = std::fabs(dy), q;
    // q counts eighths of a turn from 0 to 8, using the smaller coordinate over the larger within
    // each eighth. The direction (1,1) gives 2 - 1 = 1, thus 45 degrees, while (1,2) gives 1.5,
    // thus 67.5 where the true angle is 63.4.
    if (dx >= 0 && dy >= 0) q = ay < ax ? ay / ax : 2 - ax / ay;
    else if (dx < 0 && dy >= 0) q = ay < ax ? 4 - ay / ax : 2 + ax / ay;
    else if (dx < 0) q = ay < ax ? 4 + ay / ax : 6 - ax / ay;
    else q = ay < ax ? 8 - ay / ax : 6 + ax / ay;
    return q * 0.7853981633974475;
}

// The squared xy distance from p to the line through a and b.
double SquaredDistanceToLine(const gm_point& p, const gm_point& a, const gm_point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    // Twice the area of the triangle p, a, b. Its square over the squared base gives the squared
    // height without a root; a and b must differ, or the divisor is 0.
    double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
    return cross * cross / (dx * dx + dy * dy);
}

}  // namespace

// Works like gm_poly_point_inside_xy, with the same results 0, 1 and 2, but replaces the arc
// tangent by PseudoAngle and relies on the polygon being convex.
int gm_nodepoly_point_inside_xy(const gm_point* p, const gm_node* first, int count) {
    if (count <= 2) return 0;
    double sum = 0.0, previousAngle = 0.0, previousTurn = 0.0;
    gm_point previous{0, 0, 0};
    for (int s = 0; s <= count; ++s) {
        gm_point v = NodePoint(first[s % count]);
        // Compares x and y separately, so the neighbourhood of a vertex is a small square.
        if (std::fabs(p->x - v.x) < g_tol.polygon && std::fabs(p->y - v.y) < g_tol.polygon) return 1;
        double angle = PseudoAngle(*p, v);
        if (s > 0) {
            double turn = gm_angle_difference(previousAngle, angle);
            if (std::fabs(turn) > k150Degrees) {
                // Two vertices in nearly the same place define no line, so the distance to the
                // vertex is used instead.
                bool apart =
                    std::fabs(previous.x - v.x) > g_tol.distance || std::fabs(previous.y - v.y) > g_tol.distance;
                double d2 = apart ? SquaredDistanceToLine(*p, previous, v) : SquaredXY(*p, previous);
                if (d2 <= g_tol.polygon2) return 1;
            }
            // Seen from inside a convex polygon, the vertices turn in one direction only; a change
            // of direction proves that p is outside and ends the loop early.
            if (s > 1 && ((turn > 0 && previousTurn < 0) || (turn < 0 && previousTurn > 0))) return 0;
            sum += turn;
            previousTurn = turn;
        }
        previousAngle = angle;
        previous = v;
    }
    // The substitute angles also grow by exactly one full turn per round, so the limit of half a
    // turn still holds.
    return std::fabs(sum) > kPi ? 2 : 0;
}

}  // namespace sorvel

// A point on the boundary counts as in the area.
SORVEL_API int32_t gm_nodepoly_point_in_area_xy(const gm_point* p, const gm_node* first, int32_t count) {
    return gm_nodepoly_point_inside_xy(p, first, count) > 0 ? 1 : 0;
}
