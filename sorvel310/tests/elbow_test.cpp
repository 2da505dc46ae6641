// The elbow: its derived bend, the section counts and the refused angles, the face-on view with
// and without the inner arc, the edge-on and general views checked against rays and against the
// elbow's own outline, the rims of joined ends, the face, mesh and surface models, and its pictures.
#include "models/shapes.h"
#include "shape_pictures.h"

namespace {

const gm_point kCorner{0, 0, 0};
const gm_vector kX{1, 0, 0}, kY{0, 1, 0};

void Elbow(gm_model* m, double diameter = 1, double leg = 4, gm_vector leg2 = kY, int16_t flags = 0) {
    ASSERT_EQ(gm_elbow(m, &kCorner, &kX, &leg2, diameter, leg, 5, flags), 0);
}

TEST(Elbow, BuilderRefusesSmallSizesAndNormalisesTheLegs) {
    ScopedModel m;
    const gm_vector l1{2, 0, 0}, l2{0, 0, 3};
    EXPECT_EQ(gm_elbow(&m.m, &kCorner, &l1, &l2, 0.005, 4, 5, 0), -1);
    EXPECT_EQ(gm_elbow(&m.m, &kCorner, &l1, &l2, 1, 0.005, 5, 0), -1);
    EXPECT_EQ(m.m.count, 0);
    EXPECT_EQ(gm_elbow(&m.m, &kCorner, &l1, &l2, 1, 4, 5, 0x80), 0);
    EXPECT_EQ(Dump(m.m), "2541 5 0.000 0.000 0.000\n2542 128 1.000 0.000 0.000\n2543 0 0.000 0.000 1.000\n"
                         "2544 0 1.000 4.000 0.000\n");
}

TEST(Elbow, SectionsOfARightAngledElbow) {
    gm_point centre;
    std::vector<gm_point> centres;
    std::vector<gm_vector> directions;
    double R, alpha;
    ASSERT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &kY, 4, 5, &centre, &centres, &directions, &R, &alpha), 0);
    EXPECT_NEAR(R, 4, 1e-12);
    EXPECT_POINT_NEAR(centre, 4.0, 4.0, 0.0, 1e-12);  // P + t L1 + t L2
    EXPECT_POINT_NEAR(centres[0], 4.0, 0.0, 0.0, 1e-12);
    EXPECT_POINT_NEAR(directions[0], -1.0, 0.0, 0.0, 1e-12);
    EXPECT_POINT_NEAR(centres[4], 0.0, 4.0, 0.0, 1e-12);
    EXPECT_POINT_NEAR(directions[4], 0.0, 1.0, 0.0, 1e-12);
    EXPECT_NEAR(gm_distance(&centres[2], &centre), 4, 1e-12);
    const gm_vector straight{-1, 0.004, 0}, narrow{0.9995, 0.031, 0};
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &straight, 4, 5, &centre, &centres, &directions, &R, &alpha), -2);
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &narrow, 4, 5, &centre, &centres, &directions, &R, &alpha), -2);
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &kY, 0.05, 5, &centre, &centres, &directions, &R, &alpha), -1);
    EXPECT_EQ(sorvel::gm_elbow_sections(&kCorner, &kX, &kY, 4, 2, &centre, &centres, &directions, &R, &alpha), -1);
}

TEST(Elbow, SectionCountsFollowDiameterAndLeg) {
    const struct {
        double diameter, leg;
        int sections;
    } cases[] = {{1, 4, 7}, {1, 40, 10}, {5, 4, 5}};
    for (const auto& c : cases) {
        ScopedModel m, faces;
        Elbow(&m.m, c.diameter, c.leg);
        gm_model_create_facemodel(&m.m, &faces.m, 0);
        EXPECT_EQ(faces.m.count, (c.sections - 1) * 16 * 4) << c.leg;
    }
}

TEST(Elbow, RefusedAnglesGiveNothing) {
    for (gm_vector leg2 : {gm_vector{-1, 0.004, 0}, gm_vector{0.9995, 0.031, 0}}) {
        ScopedModel m, faces;
        Elbow(&m.m, 1, 4, leg2);
        Picture p;
        Draw(m.m, Eye(0, 0, -1), 0, &p);
        gm_model_create_facemodel(&m.m, &faces.m, 0);
        EXPECT_EQ(p.edges.m.count + p.shadow.m.count + faces.m.count, 0);
    }
}

TEST(Elbow, FaceOnViewsAreTheBendsArcsFromEitherSide) {
    ScopedModel thick, thin;
    Elbow(&thick.m, 7, 4);  // R - r = 0.5: no inner arc
    Elbow(&thin.m, 1, 4);
    Picture a, b, c;
    Draw(thick.m, Eye(0, 0, -1), 0, &a);
    Draw(thin.m, Eye(0, 0, -1), 0, &b);
    Draw(thin.m, Eye(0, 0, 1), 0, &c);
    auto arcs = [](const gm_model& m) {
        int n = 0;
        for (int i = 0; i < m.count; ++i) n += m.nodes[i].type == 1011;
        return n;
    };
    EXPECT_EQ(arcs(a.edges.m), 3);  // outer arc and the two ends
    EXPECT_EQ(arcs(b.edges.m), 4);
    gm_edgepic_to_polypic(&b.edges.m, 5);
    gm_edgepic_to_polypic(&c.edges.m, 5);
    gm_point lo1, hi1, lo2, hi2;
    gm_edgepic_get_bounding_box(&b.edges.m, &lo1, &hi1);
    gm_edgepic_get_bounding_box(&c.edges.m, &lo2, &hi2);
    // The same outline from both sides; the ends' rims bulge toward the viewer each time.
    EXPECT_POINT_NEAR(lo1, lo2.x, lo2.y, 0.0, 1e-9);
    EXPECT_POINT_NEAR(hi1, hi2.x, hi2.y, 0.5, 1e-9);
    EXPECT_NEAR(lo2.z, -0.5, 1e-9);
    EXPECT_NEAR(hi2.z, 0.0, 1e-9);
    EXPECT_EQ(FaceSizes(b.shadow.m).size(), FaceSizes(c.shadow.m).size());
}

TEST(Elbow, SideViewsHideTheFarEndBehindTheBend) {
    ScopedModel m;
    Elbow(&m.m, 1, 4);
    // Looking along -x from beyond the first end: the second end lies behind the bend's side.
    Picture p, hidden;
    Draw(m.m, Eye(-1, 0.2, -0.3), 0, &p);
    Draw(m.m, Eye(-1, 0.2, -0.3), 1, &hidden);
    int hiddenPieces = 0;
    for (int i = 0; i < hidden.edges.m.count; ++i) hiddenPieces += hidden.edges[i].attr == 98;
    for (int i = 0; i < p.edges.m.count; ++i) EXPECT_NE(p.edges[i].attr, 98);
    EXPECT_GT(hiddenPieces, 0);
    EXPECT_FALSE(p.shadow.m.count == 0);
}

// Elbows in millimetres, as the system builds them: right-angled, wide (legs 120 degrees apart),
// narrow (30 degrees) and thick (tube radius three quarters of the bend radius).
struct ElbowCase {
    const char* name;
    double diameter, leg;
    gm_vector leg2;
};
const ElbowCase kElbows[] = {{"right", 150, 400, {0, 1, 0}},
                             {"wide", 250, 300, {-0.5, 0.8660254037844386, 0}},
                             {"narrow", 100, 400, {0.8660254037844386, 0.5, 0}},
                             {"thick", 300, 200, {0, 1, 0}}};

// Views with the bend plane seen edge-on and steeply from all round, nearly face-on, and shallowly
// from the other side. (The rays meet the tessellated elbow, whose flat facets stand a few
// millimetres proud of the bend's inner side; the steep views keep clear of grazing it there.)
std::vector<gm_vector> AllRoundViews() {
    std::vector<gm_vector> views;
    for (int k = 0; k < 8; ++k) {
        const double a = k * 0.7853981633974483;
        views.push_back({std::cos(a + 0.3), std::sin(a + 0.3), 0});
        views.push_back({std::cos(a + 0.35), std::sin(a + 0.35), -0.4});
    }
    for (int k = 0; k < 4; ++k) {
        const double a = k * 1.5707963267948966 + 1.0;
        views.push_back({std::cos(a), std::sin(a), -2.5});
    }
    views.push_back({std::cos(2.27), std::sin(2.27), 0.15});
    views.push_back({std::cos(5.41), std::sin(5.41), 0.15});
    return views;
}

TEST(Elbow, EdgeOnAndObliqueViewsAgreeWithRays) {
    for (const ElbowCase& c : kElbows) {
        ScopedModel m;
        Elbow(&m.m, c.diameter, c.leg, c.leg2);
        int checked = 0;
        for (const gm_vector& view : AllRoundViews()) checked += pictures::ExpectRaysAgree(m.m, view, 0);
        EXPECT_GT(checked, 100) << c.name;
    }
}

// Convex polygons of the view plane with their boxes, and whether one of them holds a point.
struct Outlines {
    std::vector<std::vector<gm_point>> polygons;
    std::vector<gm_point> lower, upper;
    void Add(std::vector<gm_point> polygon) {
        gm_point lo{1e300, 1e300, 0}, hi{-1e300, -1e300, 0};
        for (const gm_point& p : polygon) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
        }
        polygons.push_back(std::move(polygon));
        lower.push_back(lo);
        upper.push_back(hi);
    }
    bool Cover(double x, double y) const;
};
double Side(const gm_point& a, const gm_point& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}
bool Outlines::Cover(double x, double y) const {
    for (size_t i = 0; i < polygons.size(); ++i) {
        if (x < lower[i].x || x > upper[i].x || y < lower[i].y || y > upper[i].y) continue;
        const std::vector<gm_point>& polygon = polygons[i];
        bool left = true, right = true;
        for (size_t k = 0; k < polygon.size(); ++k) {
            const double side = Side(polygon[k], polygon[(k + 1) % polygon.size()], x, y);
            left = left && side >= 0;
            right = right && side <= 0;
        }
        if (polygon.size() >= 3 && (left || right)) return true;
    }
    return false;
}

// The hiding faces of an elbow cover, as the eye sees them, just what the elbow covers: its
// tessellated tube closed by its two end disks. Compared on a grid over the view, away from the
// outline (where facets and sampled silhouettes differ by their chords).
TEST(Elbow, HidingFacesCoverTheElbowAsSeen) {
    for (const ElbowCase& c : kElbows) {
        ScopedModel m;
        Elbow(&m.m, c.diameter, c.leg, c.leg2);
        const gm_point e1 = sorvel::Along(kCorner, kX, c.leg), e2 = sorvel::Along(kCorner, c.leg2, c.leg);
        for (const gm_vector& view : AllRoundViews()) {
            gm_eyeinfo eye = Eye(view.x, view.y, view.z);
            auto seen = [&](const gm_point& p) {
                gm_point q;
                gm_point_trans_to_cs(&p, &eye.cs, &q);
                return q;
            };
            Outlines solid, shadow;
            for (const pictures::Triangle& t : pictures::FaceTriangles(m.m))
                solid.Add({seen(t.a), seen(t.b), seen(t.c)});
            for (const auto& [centre, axis] : {std::pair{e1, kX}, std::pair{e2, c.leg2}}) {
                std::vector<gm_point> disk(64);
                gm_poly_circle(&centre, c.diameter / 2, &axis, nullptr, disk.data(), 64);
                for (gm_point& p : disk) p = seen(p);
                solid.Add(disk);
            }
            ScopedModel faces;
            gm_model_create_shadow(&m.m, &eye, &faces.m, 0);
            std::vector<gm_point> face;
            for (int i = 0; i <= faces.m.count; ++i) {
                if ((i == faces.m.count || faces[i].type == 501) && !face.empty()) {
                    shadow.Add(std::move(face));
                    face.clear();
                }
                if (i < faces.m.count && faces[i].type == 505) face.push_back(seen(NodeXYZ(faces[i])));
            }
            double lox = 1e300, loy = 1e300, hix = -1e300, hiy = -1e300;
            for (size_t i = 0; i < solid.polygons.size(); ++i) {
                lox = std::min(lox, solid.lower[i].x), hix = std::max(hix, solid.upper[i].x);
                loy = std::min(loy, solid.lower[i].y), hiy = std::max(hiy, solid.upper[i].y);
            }
            constexpr int kGrid = 48;
            // The elbow's cover on the grid, offset from any edge the views line up.
            std::vector<std::vector<bool>> inside(kGrid + 1, std::vector<bool>(kGrid + 1));
            auto at = [&](int i, int j) {
                return gm_point{lox + (hix - lox) * (i + 0.37) / (kGrid + 1),
                                loy + (hiy - loy) * (j + 0.41) / (kGrid + 1), 0};
            };
            for (int i = 0; i <= kGrid; ++i)
                for (int j = 0; j <= kGrid; ++j) inside[i][j] = solid.Cover(at(i, j).x, at(i, j).y);
            int differing = 0, compared = 0;
            for (int i = 1; i < kGrid; ++i)
                for (int j = 1; j < kGrid; ++j) {
                    const bool in = inside[i][j];
                    if (inside[i - 1][j] != in || inside[i + 1][j] != in) continue;
                    if (inside[i][j - 1] != in || inside[i][j + 1] != in) continue;
                    ++compared;
                    differing += shadow.Cover(at(i, j).x, at(i, j).y) != in;
                }
            EXPECT_LE(differing, compared / 200)
                << c.name << " seen along " << view.x << ", " << view.y << ", " << view.z;
        }
    }
}

// The midpoint of an arc (1011 run at i) and which end's centre it lies about (0 for neither).
int ArcAtEnd(const gm_model& m, int i, const gm_point& e1, const gm_point& e2, gm_point* mid) {
    const gm_point centre = NodeXYZ(m.nodes[i]);
    const gm_vector normal = NodeXYZ(m.nodes[i + 1]), major = NodeXYZ(m.nodes[i + 2]);
    const double t = (m.nodes[i + 3].data.d[0] + m.nodes[i + 3].data.d[1]) / 2, ratio = m.nodes[i + 3].data.d[2];
    gm_vector minor;
    gm_vector_crossproduct(&normal, &major, &minor);
    *mid = gm_point{centre.x + std::cos(t) * major.x + ratio * std::sin(t) * minor.x,
                    centre.y + std::cos(t) * major.y + ratio * std::sin(t) * minor.y,
                    centre.z + std::cos(t) * major.z + ratio * std::sin(t) * minor.z};
    if (gm_distance(&centre, &e1) < 1e-6) return 1;
    return gm_distance(&centre, &e2) < 1e-6 ? 2 : 0;
}

// An end drawn as half its rim shows the half nearer to the viewer and gives the other half the
// hidden pen. Ends that join on (0x0004, 0x0008) never show their full rim and put no hiding
// half-disk at the end.
TEST(Elbow, EndRimsShowTheirNearHalf) {
    for (int16_t flags : {int16_t(0), int16_t(0x000C)}) {
        for (const ElbowCase& c : kElbows) {
            ScopedModel m;
            Elbow(&m.m, c.diameter, c.leg, c.leg2, flags);
            const gm_point e1 = sorvel::Along(kCorner, kX, c.leg), e2 = sorvel::Along(kCorner, c.leg2, c.leg);
            int halves = 0;
            for (const gm_vector& view : AllRoundViews()) {
                Picture p;
                Draw(m.m, Eye(view.x, view.y, view.z), 1, &p);
                gm_vector v = view;
                gm_vector_normalize(&v);
                double depth[3][2] = {{0, 0}, {0, 0}, {0, 0}};
                bool drawn[3][2] = {{false, false}, {false, false}, {false, false}};
                for (int i = 0; i + 3 < p.edges.m.count; ++i) {
                    const gm_node& n = p.edges[i];
                    if (flags && n.type == 1021 && n.attr == 5) {
                        const gm_point centre = NodeXYZ(n);
                        EXPECT_TRUE(gm_distance(&centre, &e1) > 1 && gm_distance(&centre, &e2) > 1) << c.name;
                    }
                    if (n.type != 1011) continue;
                    gm_point mid;
                    const int end = ArcAtEnd(p.edges.m, i, e1, e2, &mid);
                    const int hidden = n.attr == GM_PEN_HIDDEN;
                    drawn[end][hidden] = true;
                    depth[end][hidden] = mid.x * v.x + mid.y * v.y + mid.z * v.z;
                }
                for (int end : {1, 2}) {
                    if (!drawn[end][0] || !drawn[end][1]) continue;
                    const double nearer = depth[end][1] - depth[end][0];
                    if (std::fabs(nearer) < 1e-6 * c.leg) continue;  // a rim seen face-on: both halves level
                    ++halves;
                    EXPECT_GT(nearer, 0) << c.name << " end " << end << " seen along " << view.x << ", " << view.y
                                         << ", " << view.z;
                }
                if (!flags) continue;
                for (int i = 0; i < p.shadow.m.count; ++i) {
                    if (p.shadow[i].type != 501 || !(p.shadow[i].attr & 2)) continue;  // half-disks only
                    const gm_point head = NodeXYZ(p.shadow[i]);
                    EXPECT_TRUE(gm_distance(&head, &e1) > 1e-6 && gm_distance(&head, &e2) > 1e-6) << c.name;
                }
            }
            EXPECT_GT(halves, 10) << c.name;
        }
    }
}

TEST(Elbow, MeshAndSurfaceModels) {
    ScopedModel m, mesh, openMesh, surface;
    Elbow(&m.m, 1, 4, kY, 0x0001);
    gm_model_create_meshmodel(&m.m, &mesh.m, 0);
    gm_model_create_meshmodel(&m.m, &openMesh.m, 0x1000);
    EXPECT_EQ(mesh.m.count, 7 * 17);
    EXPECT_EQ(mesh[1].attr, 7);
    EXPECT_EQ(mesh[3].attr, 35);
    EXPECT_EQ(openMesh.m.count, 7 * 16);
    EXPECT_EQ(openMesh[3].attr, 35 + 0x40);
    gm_model_create_surfacemodel(&m.m, &surface.m, 0);
    EXPECT_EQ(surface.m.count, 1 + 2 * 7 * 16);
    EXPECT_NEAR(surface[2].data.d[1], 4.0, 0.51);  // the rows start at the second end (y = 4)
}

TEST(Elbow, Pictures) {
    ScopedModel m;
    Elbow(&m.m, 1.5, 4, kY, 0x80);
    pictures::Check(m.m, "elbow", {{0, 0, -1}, {0.02, -1, 0}, {-0.5, -0.6, -0.6}}, 0, 0.002, true);
    ScopedModel wide;
    const gm_vector leg2{-0.5, 0.866, 0};
    Elbow(&wide.m, 2.5, 3, leg2);
    // Both ends face away in the oblique view: the far half of each rim is hidden by the bend.
    pictures::Check(wide.m, "elbow_wide", {{0, 0, -1}, {1, 0.3, 0}, {0.4, 0.5, -0.7}}, 0, 0.002, true);
    // A narrow elbow seen edge-on with its first end wholly behind the near part of the bend, and
    // with both ends facing the viewer and the bend reaching out past them; then obliquely, where the
    // inner silhouette folds back and ends in a cusp.
    ScopedModel narrow;
    Elbow(&narrow.m, 100, 400, kElbows[2].leg2);
    pictures::Check(narrow.m, "elbow_narrow",
                    {{0.8845, -0.4665, 0}, {-0.97, 0.24, 0}, {0.98, 0.2, -0.4}, {0.55, 0.83, -0.4}}, 0, 0.002, true);
}

}  // namespace
