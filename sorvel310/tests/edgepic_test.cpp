// Edge pictures: removing the lines of a pen, curves as polylines, flattening.
#include "sorvel_test_util.h"

namespace {

TEST(EdgePicture, RemovingAPenKeepsEveryStretchOfOtherPens) {
    ScopedModel m;
    const gm_point p[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // A node's pen applies to the stretch that starts there: 5 for 0 to 1, 98 for 1 to 2, 5 for 2
    // to 3. Dropping the middle stretch splits the polyline, so node 1 becomes an end with pen 0
    // and node 2 a new start.
    gm_poly_startpoint(&m.m, &p[0], 5);
    gm_poly_midpoint(&m.m, &p[1], 98);
    gm_poly_midpoint(&m.m, &p[2], 5);
    gm_poly_endpoint(&m.m, &p[3]);
    const gm_vector n{0, 0, 1};
    gm_circle(&m.m, 98, &p[0], &n, 1);
    gm_circle(&m.m, 4, &p[0], &n, 1);
    // A removed line as the last run checks that deletion also works at the model's end.
    gm_line(&m.m, 98, &p[0], &p[1]);
    gm_edgepic_remove_lines(&m.m, 98);
    EXPECT_EQ(Dump(m.m),
              "1001 5 0.000 0.000 0.000\n1003 0 1.000 0.000 0.000\n"
              "1001 5 2.000 0.000 0.000\n1003 0 3.000 0.000 0.000\n"
              "1021 4 0.000 0.000 0.000\n1022 0 0.000 0.000 1.000\n1023 0 1.000 0.000 0.000\n");
}

TEST(EdgePicture, CurvesBecomePolylines) {
    ScopedModel m;
    const gm_point c{0, 0, 0};
    const gm_vector n{0, 0, 1}, major{1, 0, 0};
    gm_circle(&m.m, 5, &c, &n, 2);
    gm_edgepic_to_polypic(&m.m, 1);  // taken as 2 degrees
    // 360 / 2 = 180 pieces need 181 points, because the closing point repeats the first.
    ASSERT_EQ(m.m.count, 181);
    EXPECT_EQ(m[0].type, 1001);
    EXPECT_EQ(m[180].type, 1003);
    EXPECT_EQ(m[180].attr, 5);
    EXPECT_POINT_NEAR(NodeXYZ(m[180]), -2, 0, 0, 1e-12);  // back at the first point (default radial -x)

    ScopedModel arc;
    // Ratio 1 makes the ellipse a unit circle with angles counted from the major axis, so point i
    // lies at (cos 2i, sin 2i) in degrees.
    gm_ellipse(&arc.m, 6, &c, &n, &major, 0, 10 * 0.017453292519943278, 1);
    gm_edgepic_to_polypic(&arc.m, 5);
    ASSERT_EQ(arc.m.count, 6);  // 10 degrees in pieces of 2
    for (int i = 0; i < 6; ++i) {
        double a = i * 2 * 0.017453292519943278;
        EXPECT_POINT_NEAR(NodeXYZ(arc[i]), std::cos(a), std::sin(a), 0, 1e-9);
    }

    ScopedModel flat;
    const gm_point high{1, 2, 3};
    const gm_vector tilted{0, 1, 1};
    gm_circle(&flat.m, 5, &high, &tilted, 1);
    gm_edgepic_to_planpic(&flat.m);
    EXPECT_POINT_EQ(NodeXYZ(flat[0]), 1.0, 2.0, 0.0);
    // The second node holds the normal, a direction, so it keeps its z; only the centre drops to z
    // = 0.
    EXPECT_POINT_NEAR(NodeXYZ(flat[1]), 0, std::sqrt(0.5), std::sqrt(0.5), 1e-12);
}

}  // namespace
