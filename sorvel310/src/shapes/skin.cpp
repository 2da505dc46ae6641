// The skin: a surface stretched over a run of profiles (2611 head with the skin flags and the
// profile count, pen and points per profile, then each profile as an elliptic arc 1011-1014 or a
// polyline 1001-1003). Every profile is resampled to the same number of points, at most 68, held
// in a record of that capacity; consecutive profiles are joined point by point.
#include <array>
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace sorvel {

namespace {

constexpr int32_t kProfilePoints = 68;  // the room of a profile record
enum : int16_t {
    kFirstSeamAux = 0x01,
    kInnerSeamsAux = 0x02,
    kLastSeamAux = 0x04,
    // Takes effect in the edge picture only, and there only when the caller asks for self-hiding.
    kOwnObjects = 0x08,
    kProfileSilhouettes = 0x10,
    kSeamSilhouettes = 0x20,
    // Ignored unless there are exactly three profiles and all are arcs.
    kThreeArcSweep = 0x40,
    // Splits the hiding faces of the edge picture into triangles; with two profiles this happens
    // without the flag.
    kTriangles = 0x80,
};

// A profile record: its kind and pen, what it was read from, and its points once resampled.
struct Profile {
    bool arc = false;
    int16_t pen = 0;
    // The arc's fields. A profile made by Sweep sets only centre and normal and leaves axis,
    // angles and ratio at their defaults, so it must not be resampled.
    gm_point centre{0, 0, 0};
    gm_vector normal{0, 0, 1}, axis{1, 0, 0};
    double start = 0, end = 0, ratio = 1;
    std::vector<gm_point> source;  // a polyline's points as read
    // Only the first count entries are valid; the rest stay at zero.
    std::array<gm_point, kProfilePoints> p{};
    int32_t count = 0;
};

// The pen here is for seams, silhouettes and the mesh; a profile's own line uses the profile's
// pen.
struct Skin {
    int16_t flags, pen;
    int32_t points;  // per profile; below 1 automatic
    std::vector<Profile> profiles;
};

int32_t Rounded(double v) {
    // Counts are stored as doubles, and 0.1 absorbs a value slightly too small: 3.95 gives 4,
    // while 3.85 gives 3.
    return static_cast<int32_t>(std::floor(v + 0.1));
}

double Span(const Profile& f) {
    // An arc may pass through zero: from 350 to 10 degrees the difference is -340 and the span 20.
    // Equal angles give 0, which ReadSkin refuses.
    double span = f.end - f.start;
    return span < 0 ? span + kTwoPi : span;
}

// Reads the head and the profiles; the index ends after the last profile (at least past the head).
int32_t ReadSkin(const gm_model* m, int32_t* index, Skin* skin) {
    const gm_node& head = m->nodes[*index];
    // Moved on before anything is checked, so a caller gets past a bad head. After that the index
    // advances one accepted profile at a time, and on failure it rests on the profile that was
    // refused.
    ++*index;
    skin->flags = head.attr;
    int32_t profiles = Rounded(head.data.d[0]);
    skin->pen = static_cast<int16_t>(Rounded(head.data.d[1]));
    skin->points = Rounded(head.data.d[2]);
    // More points than a record holds are refused; below 1 is allowed and means automatic.
    if (profiles < 1 || skin->points > kProfilePoints) return GM_ERR_INPUT;
    for (int32_t k = 0; k < profiles; ++k) {
        Profile f;
        int32_t i = *index;
        if (i >= m->count) return GM_ERR_INPUT;
        const gm_node& n = m->nodes[i];
        f.pen = n.attr;
        if (n.type == GM_ELLIPSE_CENTRE) {
            if (m->count - i < 4) return GM_ERR_INPUT;
            f.arc = true;
            f.centre = NodePoint(n);
            f.normal = NodePoint(m->nodes[i + 1]);
            f.axis = NodePoint(m->nodes[i + 2]);
            f.start = m->nodes[i + 3].data.d[0];
            f.end = m->nodes[i + 3].data.d[1];
            f.ratio = m->nodes[i + 3].data.d[2];
            if (Span(f) < g_tol.angle) return GM_ERR_INPUT;
            *index = i + 4;
        } else if (n.type == GM_POLYLINE_FIRST) {
            int32_t e = i;
            while (e < m->count && m->nodes[e].type != GM_POLYLINE_LAST) ++e;
            // The run reached the end of the model without its closing node.
            if (e >= m->count) return GM_ERR_INPUT;
            // A polyline longer than a profile record holds is refused, never cut or overrun.
            if (e - i + 1 > kProfilePoints) return GM_ERR_INPUT;
            for (int32_t j = i; j <= e; ++j) f.source.push_back(NodePoint(m->nodes[j]));
            *index = e + 1;
        } else {
            return GM_ERR_INPUT;
        }
        skin->profiles.push_back(f);
    }
    return 0;
}

// The automatic point count: by the largest arc's span, raised to the largest polyline.
int32_t PointCount(const Skin& skin, double step) {
    // A given count is raised to 2 at least, since a single point makes no line.
    if (skin.points >= 1) return std::max(skin.points, 2);
    int32_t m = 0;
    // A span of 180 degrees at a step of 15 asks for 13 points. No upper limit is applied here: a
    // full turn at 5 degrees asks for 73, which Resample then refuses.
    for (const Profile& f : skin.profiles)
        if (f.arc) m = std::max(m, static_cast<int32_t>(std::ceil(Span(f) / step)) + 1);
    for (const Profile& f : skin.profiles)
        if (!f.arc) m = std::max(m, static_cast<int32_t>(f.source.size()));
    return std::max(m, 2);
}

// The profile's points, exactly m of them.
int32_t Resample(Profile* f, int32_t m, bool automatic, double step) {
    // Guards the fixed array: everything below writes up to index m - 1.
    if (m < 2 || m > kProfilePoints) return GM_ERR_INPUT;
    if (f->arc) {
        if (automatic) {
            // In automatic mode a shorter arc keeps its own step and yields fewer points than the
            // largest one, so it is padded to the common count. With a given count the arc is
            // divided into exactly m points instead.
            int32_t n = gm_poly_ellipse(&f->centre, &f->normal, &f->axis, f->start, f->end, f->ratio, step,
                                        f->p.data(), kProfilePoints);
            if (n < 2 || n > m) return GM_ERR_INPUT;
            f->count = gm_poly_pad(f->p.data(), n, m);
        } else {
            gm_poly_ellipse_n(&f->centre, &f->normal, &f->axis, f->start, f->end, f->ratio, m, f->p.data());
            f->count = m;
        }
        return f->count == m ? 0 : GM_ERR_INPUT;
    }
    std::vector<gm_point> pts;
    // A point coinciding with its successor is dropped and the last one is kept, so no segment has
    // zero length. If fewer than two remain, the polyline has no extent and is refused.
    for (size_t k = 0; k < f->source.size(); ++k)
        if (k + 1 == f->source.size() || gm_distance(&f->source[k], &f->source[k + 1]) >= g_tol.distance)
            pts.push_back(f->source[k]);
    if (pts.size() < 2) return GM_ERR_INPUT;
    std::vector<double> at(pts.size(), 0.0);
    for (size_t k = 1; k < pts.size(); ++k) at[k] = at[k - 1] + gm_distance(&pts[k - 1], &pts[k]);
    double length = at.back();
    if (length < g_tol.distance) return GM_ERR_INPUT;
    // With as many vertices as points wanted they are taken as they are, so that no corner moves.
    if (static_cast<int32_t>(pts.size()) == m) {
        std::copy(pts.begin(), pts.end(), f->p.begin());
        f->count = m;
        return 0;
    }
    // Each vertex at the output index nearest its share of the length; evenly between.
    std::vector<int32_t> slot(pts.size());
    // Legs of 3 and 1 with m = 9 give the shares 0, 0.75 and 1, hence the slots 0, 6 and 8: six
    // steps on the first leg and two on the second, each 0.5 long.
    for (size_t k = 0; k < pts.size(); ++k) slot[k] = static_cast<int32_t>(std::lround(at[k] / length * (m - 1)));
    slot.front() = 0;
    slot.back() = m - 1;
    // Slots may coincide but must not run backwards, or the loop below would leave output points
    // unset.
    for (size_t k = 1; k < pts.size(); ++k) slot[k] = std::max(slot[k], slot[k - 1]);
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
        int32_t from = slot[k], to = slot[k + 1];
        double segment = gm_distance(&pts[k], &pts[k + 1]);
        for (int32_t j = from; j <= to; ++j) {
            // Two vertices in one slot leave no steps between them; a share of 0 avoids the
            // division by zero.
            double share = to > from ? static_cast<double>(j - from) / (to - from) : 0.0;
            gm_point_move_p(&f->p[j], &pts[k], &pts[k + 1], share * segment);
        }
    }
    f->count = m;
    return 0;
}

// With exactly three arc profiles and flag 0x40: the middle profile becomes the arcs swept
// through the three profiles' points.
int32_t Sweep(Skin* skin, int32_t m, double step) {
    std::vector<Profile>& f = skin->profiles;
    // The arc through point j of the three profiles, at the given step. It fails when the three
    // points determine no circle, for instance where the profiles meet in a pole.
    auto sweep = [&](int32_t j, std::vector<gm_point>* out) {
        gm_point c;
        gm_vector n;
        if (gm_arc_circlecenter(&f[0].p[j], &f[1].p[j], &f[2].p[j], &c, &n) != 0) return false;
        std::vector<gm_point> pts = ArcPoints(c, n, f[0].p[j], f[2].p[j], step);
        *out = pts;
        return !pts.empty();
    };
    std::vector<gm_point> first, middle, last;
    // The arc through the middle points must exist. The outer two may collapse, and then count as
    // one point.
    if (!sweep(m / 2, &middle)) return GM_ERR_INPUT;
    if (!sweep(0, &first)) first.assign(1, f[0].p[0]);
    if (!sweep(m - 1, &last)) last.assign(1, f[0].p[m - 1]);
    int32_t k = static_cast<int32_t>(std::max({first.size(), middle.size(), last.size()}));
    // Up to three points per sweep add nothing to the three profiles at hand, so these are kept.
    if (k <= 3) return 0;
    if (k > kProfilePoints) return GM_ERR_INPUT;
    // The three sweeps at k points each; the new profiles are the arcs through their i-th points.
    auto toK = [&](int32_t j, std::vector<gm_point>* out) {
        gm_point c;
        gm_vector n;
        // Filled with the first profile's point beforehand, so a collapsed sweep still has k
        // entries to index.
        out->assign(static_cast<size_t>(k), f[0].p[j]);
        if (gm_arc_circlecenter(&f[0].p[j], &f[1].p[j], &f[2].p[j], &c, &n) == 0)
            gm_poly_arc_n(&c, &n, &f[0].p[j], &f[2].p[j], k, out->data());
    };
    toK(0, &first);
    toK(m / 2, &middle);
    toK(m - 1, &last);
    std::vector<Profile> swept;
    swept.push_back(f[0]);
    // The first and last profile stay and the middle one is replaced by k - 2 arcs with its pen: k
    // = 7 gives five new arcs and seven profiles in all.
    for (int32_t i = 1; i + 1 < k; ++i) {
        Profile p;
        p.arc = true;
        p.pen = f[1].pen;
        gm_vector n;
        if (gm_arc_circlecenter(&first[i], &middle[i], &last[i], &p.centre, &n) != 0) return GM_ERR_INPUT;
        gm_poly_arc_n(&p.centre, &n, &first[i], &last[i], m, p.p.data());
        p.normal = n;
        p.count = m;
        swept.push_back(p);
    }
    swept.push_back(f[2]);
    f = swept;
    return 0;
}

// Reading, resampling and the sweep: the profiles ready, with m points each.
int32_t Prepare(const gm_model* m, int32_t* index, double step, Skin* skin, int32_t* points) {
    if (ReadSkin(m, index, skin) != 0) return GM_ERR_INPUT;
    int32_t count = PointCount(*skin, step);
    for (Profile& f : skin->profiles)
        if (Resample(&f, count, skin->points < 1, step) != 0) return GM_ERR_INPUT;
    bool allArcs = true;
    for (const Profile& f : skin->profiles) allArcs = allArcs && f.arc;
    if ((skin->flags & kThreeArcSweep) && skin->profiles.size() == 3 && allArcs && Sweep(skin, count, step) != 0)
        return GM_ERR_INPUT;
    *points = count;
    return 0;
}

struct SeamPens {
    int16_t first, inner, last;
};

// Hidden inner seams get the inner pen in a face model and the auxiliary pen in an edge picture;
// the outer seams are auxiliary in both.
SeamPens Seams(const Skin& s, bool faceModel) {
    return SeamPens{(s.flags & kFirstSeamAux) ? GM_PEN_AUX : s.pen,
                    (s.flags & kInnerSeamsAux) ? (faceModel ? GM_PEN_INNER : GM_PEN_AUX) : s.pen,
                    (s.flags & kLastSeamAux) ? GM_PEN_AUX : s.pen};
}

}  // namespace

int32_t gm_skin_facemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Skin skin;
    int32_t n;
    if (Prepare(m, index, a.step, &skin, &n) != 0) return GM_ERR_INPUT;
    SeamPens seam = Seams(skin, true);
    std::vector<Profile>& f = skin.profiles;
    int32_t result = 0;
    // A single arc is filled as a fan from the middle of its chord, the seam pens falling on the
    // two halves of the chord. A single polyline is refused.
    if (f.size() == 1) {
        if (!f[0].arc) return GM_ERR_INPUT;
        gm_point mid;
        gm_point_copy_mid(&mid, &f[0].p[0], &f[0].p[n - 1]);
        for (int32_t i = 0; i + 1 < n; ++i)
            result = gm_pface_3(a.out, &mid, i == 0 ? seam.first : seam.inner, &f[0].p[i], f[0].pen, &f[0].p[i + 1],
                                i == n - 2 ? seam.last : seam.inner);
        return result;
    }
    // Each band's quadrilaterals run back along profile A, across the seam, forward along B and
    // across the next seam, with each pen on the edge that leaves its point.
    for (size_t k = 0; k + 1 < f.size(); ++k) {
        Profile &A = f[k], &B = f[k + 1];
        for (int32_t j = 0; j + 1 < n; ++j)
            result = gm_pface_4(a.out, &A.p[j + 1], A.pen, &A.p[j], j == 0 ? seam.first : seam.inner, &B.p[j], B.pen,
                                &B.p[j + 1], j == n - 2 ? seam.last : seam.inner);
        B.pen = GM_PEN_AUX;  // a shared profile is drawn once
    }
    return result;
}

int32_t gm_skin_meshmodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Skin skin;
    int32_t n;
    if (Prepare(m, index, a.step, &skin, &n) != 0) return GM_ERR_INPUT;
    const std::vector<Profile>& f = skin.profiles;
    if (f.size() == 1) {
        if (!f[0].arc) return GM_ERR_INPUT;
        gm_model segment{nullptr, 0, 0};
        int32_t result = gm_segmentface(&segment, nullptr, &f[0].p[0], &f[0].p[n / 2], &f[0].p[n - 1], f[0].pen,
                                        GM_PEN_AUX);
        // The temporary model is read with an index of its own, so the caller's index stays behind
        // the skin.
        int32_t at = 0;
        if (result == 0) result = gm_segmentface_meshmodel(&segment, &at, a);
        gm_model_reset(&segment);
        return result;
    }
    std::vector<gm_point> points;
    // Only the first n entries of each record are in use; copying the whole array would break the
    // grid.
    for (const Profile& p : f) points.insert(points.end(), p.p.begin(), p.p.begin() + n);
    int16_t flags = 0;
    if (f[0].pen == GM_PEN_AUX) flags += 1;
    // The second profile decides for all inner ones. With two profiles it is also the last, so
    // bits 2 and 4 are set together.
    if (f[1].pen == GM_PEN_AUX) flags += 2;
    if (f.back().pen == GM_PEN_AUX) flags += 4;
    return gm_mesh_grid(a.out, points, static_cast<int32_t>(f.size()), n, skin.pen, flags);
}

int32_t gm_skin_surfacemodel(const gm_model* m, int32_t* index, const GenArgs& a) {
    Skin skin;
    int32_t n;
    if (Prepare(m, index, a.step, &skin, &n) != 0) return GM_ERR_INPUT;
    const std::vector<Profile>& f = skin.profiles;
    int32_t rows = static_cast<int32_t>(f.size());
    if (rows < 2) return GM_ERR_INPUT;
    // One head, then a normal and a point for each grid point: three profiles of 13 points take 79
    // nodes.
    gm_model_prealloc(a.out, 2 * rows * n + 1);
    gm_node head = MakeNode(GM_SURFACE_HEAD, 1, gm_point{static_cast<double>(rows), static_cast<double>(n), 0.0});
    int32_t result = gm_model_append_node(a.out, &head);
    for (int32_t k = 0; k < rows; ++k) {
        for (int32_t j = 0; j < n; ++j) {
            const gm_point& p = f[k].p[j];
            gm_vector normal;
            if (f[k].arc) {
                gm_vector radial;
                gm_unitvector_build(&f[k].centre, &p, &radial);
                gm_vector_crossproduct_normalized(&f[k].normal, &radial, &normal);
            } else {
                // Across the profiles and along this one, each the mid-way of its neighbours.
                const gm_point& prevA = f[std::max(k - 1, 0)].p[j];
                // The clamped indices make the difference one-sided at the borders, where there is
                // a neighbour on one side only.
                const gm_point& nextA = f[std::min(k + 1, rows - 1)].p[j];
                const gm_point& prevL = f[k].p[std::max(j - 1, 0)];
                const gm_point& nextL = f[k].p[std::min(j + 1, n - 1)];
                gm_vector across, along;
                gm_unitvector_build(&prevA, &nextA, &across);
                gm_unitvector_build(&prevL, &nextL, &along);
                gm_vector_crossproduct_normalized(&along, &across, &normal);
            }
            AppendPoint(a.out, GM_SURFACE_VECTOR, 0, &normal);
            result = AppendPoint(a.out, GM_SURFACE_POINT, 0, &p);
        }
    }
    return result;
}

int32_t gm_skin_edgepic(const gm_model* m, int32_t* index, const GenArgs& a) {
    Skin skin;
    int32_t n;
    if (Prepare(m, index, a.step, &skin, &n) != 0) return GM_ERR_INPUT;
    std::vector<Profile>& f = skin.profiles;
    const gm_vector& view = a.eye->view;
    if (f.size() == 1) {
        if (!f[0].arc) return GM_ERR_INPUT;
        if (a.edges && f[0].pen != GM_PEN_AUX) gm_poly(a.edges, f[0].pen, f[0].p.data(), n);
        if (a.shadow) {
            gm_vector normal = f[0].normal;
            // The normal is turned away from the eye, as FacingAxis does for the ring sector.
            if (gm_vector_dotproduct(&normal, &view) > 0) gm_vector_negation(&normal);
            gm_shadow_face_begin(a.shadow, &f[0].p[0], &normal, 0);
            gm_shadow_face_points(a.shadow, f[0].p.data(), n);
        }
        return 0;
    }
    // In eye coordinates (unless already looking down -z), so facing is the sign of a normal's z.
    const bool transform = !StraightDown(a.eye);
    // Only the points are transformed, in place; centres and normals stay in model coordinates and
    // must not be used below.
    if (transform)
        for (Profile& p : f)
            for (int32_t j = 0; j < n; ++j) gm_point_trans_to_cs(&p.p[j], &a.eye->cs, &p.p[j]);
    // The z of a unit normal is the sine of the tilt against the line of sight. Within 0.0087,
    // about half a degree, a facet counts as edge-on and gives 0.
    auto facing = [](const gm_vector& normal) { return normal.z >= 0.0087 ? 1 : normal.z <= -0.0087 ? -1 : 0; };
    const bool triangles = (skin.flags & kTriangles) || f.size() < 3;
    const bool ownObjects = a.selfHide && (skin.flags & kOwnObjects);
    SeamPens seam = Seams(skin, false);
    gm_model faces{nullptr, 0, 0}, lines{nullptr, 0, 0};
    int16_t object = 11;
    const gm_vector toEye{0, 0, 1};
    // The signs of the band before, by which a profile between two bands is compared.
    std::vector<int> previous(static_cast<size_t>(n), 0);
    for (size_t k = 0; k + 1 < f.size(); ++k) {
        const Profile &A = f[k], &B = f[k + 1];
        const bool lastPair = k + 2 == f.size();
        std::vector<int> signs(static_cast<size_t>(n), 0);
        for (int32_t j = 0; j + 1 < n; ++j) {
            const gm_point &a0 = A.p[j], &a1 = A.p[j + 1], &b0 = B.p[j], &b1 = B.p[j + 1];
            bool degenerate = gm_distance(&a0, &b0) < g_tol.distance;
            bool nextDegenerate = gm_distance(&a1, &b1) < g_tol.distance;
            auto normalOf = [](const gm_point& p, const gm_point& q, const gm_point& r) {
                gm_vector u, w, nn;
                gm_unitvector_build(&p, &q, &u);
                gm_unitvector_build(&p, &r, &w);
                gm_vector_crossproduct_normalized(&u, &w, &nn);
                return nn;
            };
            // The cell is split along the diagonal a1 to b0, and both normals turn the same way
            // round, so their signs can be compared.
            gm_vector n1 = normalOf(a0, b0, a1), n2 = normalOf(a1, b0, b1);
            // Where the seam has shrunk to a point the first triangle has no normal, so the second
            // one speaks for the cell.
            if (degenerate) n1 = n2;
            int s = facing(n1), t = facing(n2);
            signs[j] = s;
            // Hiding faces, each turned toward the eye.
            auto face = [&](const std::vector<gm_point>& corners, gm_vector normal) {
                // A marker before each face gives it an object number of its own, counted up from
                // 11, for the self-hiding further down.
                if (ownObjects) {
                    gm_node marker = MakeNode(GM_OBJECT_MARKER, object, gm_point{double(object), 0, 0});
                    gm_model_append_node(&faces, &marker);
                    ++object;
                }
                if (gm_vector_dotproduct(&normal, &toEye) < 0) gm_vector_negation(&normal);
                gm_shadow_face_begin(&faces, &corners[0], &normal, 0);
                gm_shadow_face_points(&faces, corners.data(), static_cast<int32_t>(corners.size()));
            };
            if (triangles) {
                face({a0, b0, a1}, n1);
                face({a1, b0, b1}, n2);
            } else {
                std::vector<gm_point> corners{a0};
                // Corners that coincide are left out, so a cell at a pole becomes a triangle and
                // one with both seams collapsed gives no face.
                if (!degenerate) corners.push_back(b0);
                if (!nextDegenerate) corners.push_back(b1);
                corners.push_back(a1);
                if (corners.size() >= 3) face(corners, n1);
            }
            // The edges as separate lines.
            int p = k == 0 ? 0 : previous[j];
            // The first seam has no neighbour, so it is compared with itself and shows no change.
            int q = j == 0 ? s : signs[j - 1];
            bool bFarther = b0.z < a0.z;
            if (A.pen != GM_PEN_AUX) {
                gm_line(&lines, A.pen, &a0, &a1);
            } else if (skin.flags & kProfileSilhouettes) {
                // A profile is an outline where the facing changes between its two bands. When one
                // band is edge-on the depth decides: signs 1 then 0 draw it if B is farther, 0
                // then 1 if B is not. Signs 1 and -1 draw it either way.
                bool silhouette = k == 0 ? (s == 0 && bFarther) : (p != s && (bFarther ? p != 0 : s != 0));
                if (silhouette) gm_line(&lines, skin.pen, &a0, &a1);
            }
            if (!triangles && !degenerate) {
                int16_t pen = j == 0 ? seam.first : seam.inner;
                if (pen != GM_PEN_AUX) gm_line(&lines, pen, &a0, &b0);
                else if ((skin.flags & kSeamSilhouettes) && j > 0 && q != s && (s != 0 || q != 0))
                    gm_line(&lines, skin.pen, &a0, &b0);
            }
            // In triangle mode the diagonal is drawn where the two halves of a cell face
            // differently.
            if (triangles && s != t && (t != 0 || s != 0)) gm_line(&lines, skin.pen, &a1, &b0);
            // Each cell draws its left seam, so the last cell must add the right one, in triangle
            // mode too.
            if (j + 2 == n && !nextDegenerate) {
                if (seam.last != GM_PEN_AUX) gm_line(&lines, seam.last, &a1, &b1);
                else if ((skin.flags & kSeamSilhouettes) && s == 0) gm_line(&lines, skin.pen, &a1, &b1);
            }
            // Profiles are drawn as side A of their band; the last one is no band's A and is drawn
            // here.
            if (lastPair) {
                if (B.pen != GM_PEN_AUX) gm_line(&lines, B.pen, &b0, &b1);
                else if ((skin.flags & kProfileSilhouettes) && s == 0 && !bFarther) gm_line(&lines, skin.pen, &b0, &b1);
            }
        }
        previous = signs;
    }
    if (a.edges) {
        if (ownObjects) {
            gm_hideoptions options;
            gm_edgepic_hide_get_default_options(&options);
            options.pen = a.penWord;
            options.gap = 0;
            options.minlength = 100 * g_tol.distance;
            gm_model shadow{nullptr, 0, 0};
            // Hiding works on a copy, since the faces themselves are still needed for the caller's
            // shadow.
            gm_shadow_copy(&shadow, &faces, 1, nullptr);
            gm_edgepic_hide_init_shadow(&shadow, &DefaultEye());
            // The lines are already in eye coordinates, hence the default eye. If no context is
            // obtained they stay unhidden.
            gm_hidecontext* ctx = gm_edgepic_hide_init(&lines, &DefaultEye(), &options);
            if (ctx) {
                gm_edgepic_hide_cmp(ctx, &shadow);
                gm_edgepic_hide_get_result(ctx, &lines);
            }
            gm_model_reset(&shadow);
        }
        // Back to model coordinates before the lines join the caller's picture.
        if (transform) gm_model_trans_from_cs(&lines, &a.eye->cs);
        gm_model_append_model(a.edges, &lines);
    }
    // The coordinate system brings the faces back to model coordinates on copying; null when they
    // were not transformed.
    if (a.shadow) gm_shadow_copy(a.shadow, &faces, 1, transform ? &a.eye->cs : nullptr);
    gm_model_reset(&faces);
    gm_model_reset(&lines);
    return 0;
}

}  // namespace sorvel

using namespace sorvel;

// Writes the head alone; the caller appends the profiles after it, as many as announced. The
// number of profiles is first tested on reading.
SORVEL_API int32_t gm_skin(gm_model* m, int16_t profiles, int16_t points, int16_t pen, int16_t flags) {
    // The order matches ReadSkin: profile count, pen, points. A request for 100 points is cut to
    // 68, which ReadSkin would otherwise refuse.
    const gm_point head{static_cast<double>(profiles), static_cast<double>(pen),
                        static_cast<double>(std::min<int16_t>(points, kProfilePoints))};
    return AppendPoint(m, GM_SKIN, flags, &head);
}
