// Triangulation of a simple polygon in the xy plane by ear clipping into triangular polygon
// faces, with the checks that refuse outlines that double back or cross themselves; it also
// serves as the validity check of a polygon.
#include <cmath>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

// Splits a polygon into triangles by cutting off one corner at a time, and the same run tells
// whether an outline is usable. The entry point copies the points without near duplicates, refuses
// outlines by their turns and crossings, and takes the turning sense from the turn sum. Each pass
// then asks TestCandidate for the first acceptable corner, writes its triangle and removes its tip
// from the list. Removed tips stay in a second list, since later triangles are still tested
// against them. The order matters: the ear test needs the sense that CheckTurns supplies.
constexpr double kConvexLimit = 1.5690509975429008;  // pi/2 less 0.1 degree
constexpr double k30Degrees = 0.5235987755982984;
constexpr double k150Degrees = 2.6179938779914917;

// A point list in a gw array, released on every way out of the triangulation.
struct PointList {
    // Owned by this object alone: the destructor releases it, so copying is deleted to keep two
    // objects from releasing one buffer.
    GWARRAY array;
    PointList() { gwarray_init(&array, sizeof(gm_point)); }
    ~PointList() { gwarray_release(&array); }
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;
    int size() const { return array.count; }
    // The reference points into the array's buffer, so it must not be kept across an append or
    // erase; TestCandidate copies its points for that reason.
    gm_point& operator[](int i) { return static_cast<gm_point*>(array.data)[i]; }
    void append(const gm_point& p) { gwarray_append(&array, &p); }
    void erase(int i) { gwarray_delete(&array, i); }
};

// Left squared to save a root, so it has to be compared with g_tol.distance2 and not with
// g_tol.distance.
double SquaredXY(const gm_point& a, const gm_point& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// Brings negative indices into range too, which a plain % does not: with m = 5, i = -2 gives (-2 +
// 5) % 5 = 3.
int Wrap(int i, int m) {
    return ((i % m) + m) % m;
}

// Whether the edge W-U keeps the candidate triangle J, K, r an ear (the on-segment rules).
bool EdgeAllowsEar(const gm_point& w, const gm_point& u, const gm_point& j, const gm_point& k, const gm_point& r) {
    // x, a1 and b1 tell whether W lies on JK, KR and JR; y, a2 and b2 tell the same of U. A point
    // on a corner sets two of them, so W at J has both x and b1.
    bool x = gm_point_on_lineseg_xy(&w, &j, &k), y = gm_point_on_lineseg_xy(&u, &j, &k);
    bool a1 = gm_point_on_lineseg_xy(&w, &k, &r), a2 = gm_point_on_lineseg_xy(&u, &k, &r);
    bool b1 = gm_point_on_lineseg_xy(&w, &j, &r), b2 = gm_point_on_lineseg_xy(&u, &j, &r);
    // An edge running along JK or KR lies on the triangle's border and does not cut into it.
    if ((x && y) || (a1 && a2)) return true;
    // With W on the new side JR, the edge passes only if W sits at a corner: at J (x) without U on
    // KR, or at R (a1). An edge lying along JR is refused.
    if (b1) {
        if (b2) return false;
        if (x) {
            if (a2) return false;
        } else if (!a1) {
            return false;
        }
    } else {
        if (b2 && !y && !a2) return false;
        // The edge would cut across the triangle between two sides. With J (0,0), K (4,0), R
        // (4,4), W (2,0) and U (4,2), x and a2 hold and the ear is refused.
        if (x && a2) return false;
    }
    if ((y && a1) || (x && b2) || (y && b1) || (a1 && b2)) return false;
    if (a2) {
        if (b1) return false;
    } else if (b1) {
        return true;
    }
    if (b2) return true;
    gm_point crossing;
    // What is left must not cross JR. A result of 0 means that the segments meet, as in
    // CheckCrossings, so any other result allows the ear.
    return gm_lineseg_intersection_xy(&w, &u, &j, &r, &crossing) != 0;
}

enum class Verdict { Ear, Rejected, RejectedByNeighbours };

// Tests the candidate ear whose tip is the point before D.
Verdict TestCandidate(PointList& list, PointList& tips, int d, const gm_vector& zDir) {
    // J, K and R are the points d - 2, d - 1 and d, so K is the tip. They are copied, not
    // referenced.
    int m = list.size();
    int iJ = Wrap(d - 2, m), iK = Wrap(d - 1, m), iR = Wrap(d, m);
    const gm_point j = list[iJ], k = list[iK], r = list[iR];
    const gm_point triangle[3] = {j, k, r};
    gm_vector t, jk, side;
    gm_unitvector_build(&j, &r, &t);
    gm_unitvector_build(&j, &k, &jk);
    // Points from edge JK to the polygon's inner side, because zDir carries the turning sense.
    gm_vector_crossproduct(&zDir, &jk, &side);
    gm_vector_normalize(&side);
    // R must lie clearly on the inner side of JK. With zDir up, J (0,0), K (1,0) and R (1,1) the
    // angle is 45 degrees and passes; R (1,-1) gives 135 and is refused, as is a nearly straight
    // corner.
    if (gm_vector_angle(&side, &t) > kConvexLimit) return Verdict::Rejected;
    for (int i = 0; i < tips.size(); ++i)
        if (gm_poly_point_inside_xy(&tips[i], triangle, 3) == 2) return Verdict::Rejected;

    const gm_point before = list[Wrap(d - 3, m)], after = list[Wrap(d + 1, m)];
    gm_vector toBefore, fromR;
    gm_unitvector_build(&j, &before, &toBefore);
    gm_unitvector_build(&r, &after, &fromR);
    // The edge before J would lie along the new side JR, leaving a sliver of no width; the next
    // test does the same for the edge after R, which then runs back towards J.
    if (gm_vector_angle(&toBefore, &t) < k30Degrees && gm_distance_p_line_xy(&before, &j, &t) <= g_tol.distance)
        return Verdict::RejectedByNeighbours;
    if (gm_vector_angle(&fromR, &t) > k150Degrees && gm_distance_p_line_xy(&after, &j, &t) <= g_tol.distance)
        return Verdict::RejectedByNeighbours;
    // The two neighbours are held to a harder rule than other points: any nonzero result counts
    // against the ear, not just 2.
    if (gm_poly_point_inside_xy(&before, triangle, 3) != 0 || gm_poly_point_inside_xy(&after, triangle, 3) != 0)
        return Verdict::RejectedByNeighbours;

    int lastTested = -1;  // the U of the previous edge that was looked at
    for (int f = 0; f < m; ++f) {
        int iW = Wrap(f - 1, m);
        // Edges that touch a triangle corner are skipped, which leaves m - 4 of them: two for six
        // points, none for four.
        if (f == iJ || f == iK || f == iR || iW == iJ || iW == iK || iW == iR) continue;
        const gm_point w = list[iW], u = list[f];
        if (gm_poly_point_inside_xy(&u, triangle, 3) == 2) return Verdict::Rejected;
        // W is normally the U of the edge before and already tested; it is tested here only when
        // that edge was skipped or there was none.
        if (lastTested != iW && gm_poly_point_inside_xy(&w, triangle, 3) == 2) return Verdict::Rejected;
        lastTested = f;
        if (!EdgeAllowsEar(w, u, j, k, r)) return Verdict::Rejected;
    }
    return Verdict::Ear;
}

void AppendTriangle(gm_model* m, const gm_point& a, const gm_point& b, const gm_point& c, int16_t pen) {
    gm_pface_3(m, &a, pen, &b, pen, &c, pen);
}

// -3 when the outline turns back on itself; else 0 with the sign of the turn sum in *sum.
int CheckTurns(PointList& list, double* sum) {
    int m = list.size();
    *sum = 0.0;
    // Starts with the closing edge, so that the turn at point 0 is counted like the others.
    double incoming = gm_direction_angle_xy(&list[m - 1], &list[0]);
    for (int i = 0; i < m; ++i) {
        double outgoing = gm_direction_angle_xy(&list[i], &list[(i + 1) % m]);
        double turn = gm_angle_difference(incoming, outgoing);
        // A turn of half a circle either way means that the next edge runs back over the last one.
        // *sum is then only partly added up and must not be used.
        if (std::fabs(std::fabs(turn) - kPi) <= g_tol.angle) return -3;
        *sum += turn;
        incoming = outgoing;
    }
    return 0;
}

// -2 when two edges that are not neighbours and not collinear cross.
int CheckCrossings(PointList& list) {
    int m = list.size();
    auto clear = [](const gm_point& p, const gm_point& a, const gm_point& b) {
        // The distance is to the whole line through the edge, so a pair is also passed over when
        // an end lies on the other edge's extension.
        gm_vector dir{b.x - a.x, b.y - a.y, b.z - a.z};
        return gm_distance_p_line_xy(&p, &a, &dir) > g_tol.distance;
    };
    // Edge i runs from point i to point i + 1; edge -1 is the closing edge.
    for (int i = -1; i <= m - 4; ++i) {
        const gm_point a = list[Wrap(i, m)], b = list[Wrap(i + 1, m)];
        // With m = 5 the closing edge meets edges 1 to 3, edge 0 meets 2 and 3, and edge 1 meets
        // 3. Edge 3 shares point 4 with the closing edge, and the clear test drops that pair.
        for (int k = i + 2; k <= m - 2; ++k) {
            const gm_point c = list[k], d = list[k + 1];
            if (!(clear(a, c, d) && clear(b, c, d) && clear(c, a, b) && clear(d, a, b))) continue;
            gm_point crossing;
            if (gm_lineseg_intersection_xy(&a, &b, &c, &d, &crossing) == 0) return GM_ERR_MEMORY;
        }
    }
    return 0;
}

}  // namespace

SORVEL_API int32_t gm_pface_triangles_xy(gm_model* m, const gm_point* points, int32_t count, int16_t pen, double z) {
    gm_model_reset(m);
    if (count < 3) return GM_ERR_INPUT;
    // Three points are written as given, with their own z; from four points on, z replaces the
    // points' heights.
    if (count == 3) {
        AppendTriangle(m, points[0], points[1], points[2], pen);
        return 0;
    }
    PointList list, tips;
    for (int32_t i = 0; i < count - 1; ++i) {
        if (list.size() > 0 && SquaredXY(list[list.size() - 1], points[i]) <= g_tol.distance2) continue;
        list.append(gm_point{points[i].x, points[i].y, z});
    }
    const gm_point& last = points[count - 1];
    // The last point is compared with both its neighbours, so an outline closed by repeating its
    // first point loses the repeat. A closed triangle given as four points ends as three.
    if (list.size() > 0 && SquaredXY(list[0], last) > g_tol.distance2 &&
        SquaredXY(list[list.size() - 1], last) > g_tol.distance2)
        list.append(gm_point{last.x, last.y, z});
    if (list.size() < 3) return GM_ERR_INPUT;
    if (list.size() == 3) {
        AppendTriangle(m, list[0], list[1], list[2], pen);
        return 0;
    }
    double turnSum;
    if (CheckTurns(list, &turnSum) != 0) return -3;
    if (CheckCrossings(list) != 0) return GM_ERR_MEMORY;
    // Only the sign of the sum is used, so outlines of either sense work without being reversed.
    const gm_vector zDir{0, 0, turnSum > 0 ? 1.0 : -1.0};

    // Each pass either removes one point or returns, so the loop ends. Six points take three clips
    // and the closing triangle, four faces in all. A return with an error leaves the faces written
    // so far in m.
    for (;;) {
        int size = list.size();
        int ear = -1;
        for (int d = 0; d < size && ear < 0; ++d) {
            const gm_point &j = list[Wrap(d - 2, size)], &k = list[Wrap(d - 1, size)], &r = list[d];
            // Points that have come together leave a side without a direction, which TestCandidate
            // needs; this ends the whole triangulation, not just the candidate.
            if (SquaredXY(j, k) <= g_tol.distance2 || SquaredXY(k, r) <= g_tol.distance2 ||
                SquaredXY(j, r) <= g_tol.distance2)
                return GM_ERR_MEMORY;
            Verdict verdict = TestCandidate(list, tips, d, zDir);
            // The last candidate is clipped anyway when only its neighbours spoke against it.
            if (verdict == Verdict::Ear || (verdict == Verdict::RejectedByNeighbours && d == size - 1)) ear = d;
        }
        if (ear < 0) return GM_ERR_MEMORY;
        int tip = Wrap(ear - 1, size);
        // The triangle and the tip are taken before the erase, which shifts the indices behind the
        // tip.
        AppendTriangle(m, list[Wrap(ear - 2, size)], list[tip], list[ear], pen);
        tips.append(list[tip]);
        list.erase(tip);
        if (list.size() == 3) {
            AppendTriangle(m, list[0], list[1], list[2], pen);
            return 0;
        }
    }
}

SORVEL_API int32_t gm_poly_check_area_xy(const gm_point* points, int32_t count) {
    if (count < 3) return GM_ERR_INPUT;
    gm_model scratch;
    gm_model_init(&scratch);
    // The faces are built only for the return code and thrown away with the scratch model; 0 means
    // that the outline could be triangulated.
    int32_t result = gm_pface_triangles_xy(&scratch, points, count, 1, 0.0);
    gm_model_release(&scratch);
    return result;
}
