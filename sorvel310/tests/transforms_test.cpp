// Whole-model operations by tables: which codes move as points, turn as vectors or stay, the
// circle and ellipse groups, mirror, scale, bounding box and pen change; node editing; the option
// word and filter sections of the converters.
#include "sorvel_test_util.h"

#include "models/shapes.h"

namespace {

gm_node Node(int16_t type, int16_t attr, double x, double y, double z) {
    gm_node n;
    gm_node_init(&n, type, attr, x, y, z);
    return n;
}

// A system turned 90 degrees about z with its origin at (10, 0, 0).
gm_cs Turned() {
    // Local x points along world y, so the local point (1,0,0) lands at the origin plus one step
    // in y, (10,1,0), while the vector (1,0,0) only turns, to (0,1,0).
    gm_cs cs;
    const gm_point o{10, 0, 0};
    const gm_vector x{0, 1, 0}, z{0, 0, 1};
    gm_cs_init(&cs, &o, &x, nullptr, &z);
    return cs;
}

TEST(Transforms, CodesMoveAsPointsTurnAsVectorsOrStay) {
    // Point nodes turn and shift, Vector nodes turn without the shift, and Stays nodes keep their
    // doubles, which are not coordinates to these operations.
    enum Kind { Point, Vector, Stays };
    const struct {
        int16_t type;
        Kind kind;
    } table[] = {
        {99, Point},    {1001, Point},  {1003, Point},   {1031, Point},  {1101, Point},   {1929, Point},
        {1980, Point},  {2001, Point},  {2023, Point},   {2501, Point},  {2521, Point},   {3013, Point},
        {1032, Vector}, {1042, Vector}, {1930, Vector},  {1981, Vector}, {2004, Vector},  {2502, Vector},
        {2503, Vector}, {2522, Vector}, {2620, Vector},  {3012, Vector}, {2504, Stays},   {2523, Stays},
        {1033, Stays},  {1990, Stays},  {501, Stays},    {3011, Stays},  {1995, Stays},   {2013, Stays},
    };
    gm_cs cs = Turned();
    for (const auto& row : table) {
        // Names the node code in a failure, since all rows share the same checks.
        SCOPED_TRACE(row.type);
        ScopedModel m;
        gm_node n = Node(row.type, 7, 1, 0, 0);
        gm_model_append_node(&m.m, &n);
        gm_model_trans_from_cs(&m.m, &cs);
        gm_point p = NodeXYZ(m[0]);
        if (row.kind == Point) EXPECT_POINT_NEAR(p, 10, 1, 0, 1e-12);
        if (row.kind == Vector) EXPECT_POINT_NEAR(p, 0, 1, 0, 1e-12);
        if (row.kind == Stays) EXPECT_POINT_EQ(p, 1.0, 0.0, 0.0);
        // The way back must restore (1,0,0) for all three kinds. The move below relies on it, as
        // it starts from the same node.
        gm_model_trans_to_cs(&m.m, &cs);
        EXPECT_POINT_NEAR(NodeXYZ(m[0]), 1, 0, 0, 1e-12);

        gm_model_move(&m.m, 1, 2, 3);
        // The else can follow the macro because EXPECT_POINT_NEAR is wrapped in do/while(0) and so
        // counts as one statement. A move has no turning part, so vectors keep their value just as
        // the Stays codes do.
        if (row.kind == Point) EXPECT_POINT_NEAR(NodeXYZ(m[0]), 2, 2, 3, 1e-12);
        else EXPECT_POINT_NEAR(NodeXYZ(m[0]), 1, 0, 0, 1e-12);
    }
}

TEST(Transforms, CirclesAndEllipsesAsGroups) {
    ScopedModel m;
    const gm_point c{1, 0, 0};
    const gm_vector n{0, 0, 1}, major{2, 0, 0};
    gm_circle(&m.m, 5, &c, &n, 3);
    gm_ellipse(&m.m, 6, &c, &n, &major, 0, 1, 0.5);
    // The circle takes nodes 0 to 2 and the ellipse nodes 3 to 6. Doubling x alone takes the major
    // radius from 2 to 4, but the minor one, 2 * 0.5 = 1, lies along y and stays, so the ratio
    // becomes 1 / 4.
    gm_model_scale(&m.m, 2, 1, 1);
    EXPECT_POINT_NEAR(NodeXYZ(m[0]), 2, 0, 0, 1e-12);
    double radius = m[2].data.d[0];
    EXPECT_NEAR(radius, 6.0, 1e-12);  // the radius follows the circle's default radial, here -x
    EXPECT_POINT_NEAR(NodeXYZ(m[5]), 4, 0, 0, 1e-12);  // major radius doubled
    double ratio = m[6].data.d[2];
    EXPECT_NEAR(ratio, 0.25, 1e-12);  // and the ratio halved

    // An incomplete circle at the end is left alone.
    ScopedModel cut;
    gm_circle(&cut.m, 5, &c, &n, 3);
    // Lowering the count drops the radius node and leaves a centre and a normal with no complete
    // group.
    cut.m.count = 2;
    gm_model_move(&cut.m, 1, 0, 0);
    gm_cs cs = Turned();
    gm_model_trans_from_cs(&cut.m, &cs);
    EXPECT_POINT_NEAR(NodeXYZ(cut[1]), 0, 0, 1, 1e-12);
}

TEST(Transforms, MirrorKeepsRadiiAndTheSenseOfArcs) {
    ScopedModel m;
    const gm_point c{2, 0, 0}, s{3, 0, 0}, e{2, 1, 0};
    const gm_vector n{1, 0, 1}, up{0, 0, 1};
    // The normal (1,0,1) is stored at unit length; mirroring in x = 0 then turns the sign of its x
    // part only.
    gm_circle(&m.m, 5, &c, &n, 3);
    // A quarter arc, counter-clockwise about +z from (3,0,0) to (2,1,0). Its mirror image runs
    // clockwise about +z, so the normal must flip for the arc to cover the same curve.
    gm_arc(&m.m, 6, &c, &up, &s, &e);
    gm_node face[2] = {Node(2041, 11, 0, 0, 0), Node(2042, 12, 0, 0, 1)};
    gm_model_append_node(&m.m, &face[0]);
    gm_model_append_node(&m.m, &face[1]);
    const gm_point origin{0, 0, 0};
    const gm_vector plane{4, 0, 0};  // x = 0, any length
    gm_model_mirror(&m.m, &origin, &plane);
    EXPECT_POINT_NEAR(NodeXYZ(m[0]), -2, 0, 0, 1e-12);
    EXPECT_POINT_NEAR(NodeXYZ(m[1]), -std::sqrt(0.5), 0, std::sqrt(0.5), 1e-12);
    double radius = m[2].data.d[0];
    EXPECT_EQ(radius, 3.0);
    EXPECT_POINT_NEAR(NodeXYZ(m[4]), 0, 0, -1, 1e-12);  // arc normal reversed
    EXPECT_POINT_NEAR(NodeXYZ(m[5]), -1, 0, 0, 1e-12);  // major reflected
    // Reflection in x = 0 leaves (0,0,1) as it is, so the minus sign is an extra reversal. The
    // attributes of the 2041 and 2042 nodes, 11 and 12, change places with it.
    EXPECT_POINT_NEAR(NodeXYZ(m[8]), 0, 0, -1, 1e-12);
    EXPECT_EQ(m[7].attr, 12);
    EXPECT_EQ(m[8].attr, 11);
}

TEST(Transforms, BoundingBoxAndPens) {
    ScopedModel circles;
    const gm_point c{1, 2, 3};
    const gm_vector n{0, 0, 1};
    gm_circle(&circles.m, 5, &c, &n, 3);
    gm_point lo{7, 7, 7}, hi{8, 8, 8};
    gm_model_get_bounding_box(&circles.m, &lo, &hi);
    // A circle adds nothing to the box here. With no other nodes the function leaves lo and hi as
    // the caller set them, so a caller has to preset them.
    EXPECT_POINT_EQ(lo, 7.0, 7.0, 7.0);
    EXPECT_POINT_EQ(hi, 8.0, 8.0, 8.0);

    ScopedModel m;
    const gm_point a{1, 2, 3}, b{-1, 5, 0};
    gm_line(&m.m, 5, &a, &b);
    // A 1192 node far outside the other points must not widen the box.
    gm_node box = Node(1192, 0, 100, 100, 100);
    gm_model_append_node(&m.m, &box);
    const gm_vector d{1, 0, 0}, tn{0, 0, 1};
    gm_textline(&m.m, &b, &d, &tn, 4, 2, "text", 1, 0, 0, "Arial", 0, 0, 0);  // corners up to (3, 7, 0)
    gm_model_get_bounding_box(&m.m, &lo, &hi);
    // The text reaches from (-1,5,0) by width 4 and height 2 to (3,7,0). The line adds the lowest
    // y, 2, and the highest z, 3.
    EXPECT_POINT_EQ(lo, -1.0, 2.0, 0.0);
    EXPECT_POINT_EQ(hi, 3.0, 7.0, 3.0);

    gm_model_change_linetype(&m.m, 5, 8);
    EXPECT_EQ(m[0].attr, 8);
    // A 2611 node keeps its pen as a double in its second value and not in attr, so it is matched
    // within a tolerance.
    gm_node skin = Node(2611, 0, 1, 8.05, 3);
    gm_model_append_node(&m.m, &skin);
    // As the pen to replace, 0 stands for any pen in attr: the line goes from 8 to 9.
    gm_model_change_linetype(&m.m, 0, 9);
    EXPECT_EQ(m[0].attr, 9);
    double pen = m.m.nodes[m.m.count - 1].data.d[1];
    EXPECT_EQ(pen, 8.05);  // 8.05 is not within 0.1 of 0
    // 8.05 lies within 0.1 of 8, so the skin's pen is replaced by exactly 4.
    gm_model_change_linetype(&m.m, 8, 4);
    pen = m.m.nodes[m.m.count - 1].data.d[1];
    EXPECT_EQ(pen, 4.0);
}

TEST(Transforms, NodeEditing) {
    ScopedModel m;
    gm_node a = Node(1001, 1, 0, 0, 0), b = Node(1003, 2, 0, 0, 0), c = Node(1101, 3, 0, 0, 0);
    gm_model_append_node(&m.m, &a);
    gm_model_append_node(&m.m, &b);
    EXPECT_EQ(gm_model_insert_node(&m.m, -1, &c), -1);  // refused, nothing changes
    EXPECT_EQ(m.m.count, 2);
    EXPECT_EQ(gm_model_insert_node(&m.m, 7, &c), 0);  // beyond the count: appended
    // An insertion at 0 moves the others up: 1001, 1003, 1101 become 1101, 1001, 1003, 1101.
    EXPECT_EQ(gm_model_insert_node(&m.m, 0, &c), 0);
    EXPECT_EQ(Types(m.m), (std::vector<int>{1101, 1001, 1003, 1101}));
    // Index 4 equals the count. Insertion would append there, but an update needs an existing
    // node.
    EXPECT_EQ(gm_model_update_node(&m.m, 4, &a), -1);
    EXPECT_EQ(gm_model_update_node(&m.m, 3, &a), 0);
    EXPECT_EQ(gm_model_delete_node(&m.m, -1), -1);
    EXPECT_EQ(gm_model_delete_node(&m.m, 0), 0);
    EXPECT_EQ(Types(m.m), (std::vector<int>{1001, 1003, 1001}));
    // Four nodes at the most fitted into a capacity of 10, and the deletion did not shrink it.
    EXPECT_EQ(m.m.capacity, 10);
}

TEST(Converters, OptionWordSegments) {
    const struct {
        int32_t options;
        // Bits 0x3C choose the count. 0x1103 has none of them set and so gives the same 16 as 0.
        int32_t segments;
    } table[] = {{0, 16}, {0x04, 24}, {0x0C, 32}, {0x10, 48}, {0x3C, 64}, {0x1103, 16}};
    for (const auto& row : table) EXPECT_EQ(sorvel::OptionSegments(row.options), row.segments) << row.options;
}

TEST(Converters, FilterSections) {
    ScopedModel m;
    const gm_point a{0, 0, 0}, b{1, 0, 0};
    // A filter node governs the nodes after it until the next filter node, and mask 0 ends the
    // section.
    gm_filter(&m.m, 4);
    gm_line(&m.m, 5, &a, &b);
    gm_filter(&m.m, 0);
    gm_filter(&m.m, 1);
    gm_pface_3(&m.m, &a, 5, &b, 5, gm_point_t(0, 1, 0), 5);
    gm_filter(&m.m, 0);
    gm_eyeinfo eye = Eye(0, 0, -1);
    ScopedModel plain, masked, faces;
    gm_model_create_edgepic(&m.m, &eye, &plain.m, 0);
    gm_model_create_edgepic(&m.m, &eye, &masked.m, 0x100);
    gm_model_create_facemodel(&m.m, &faces.m, 0);
    EXPECT_EQ(Types(plain.m), (std::vector<int>{1001, 1002, 1002, 1003}));  // the triangle's outline
    // Option 0x100 brings the line's two nodes back in front of the triangle's four.
    EXPECT_EQ(Types(masked.m), (std::vector<int>{1001, 1003, 1001, 1002, 1002, 1003}));
    EXPECT_EQ(Types(faces.m), (std::vector<int>{}));  // mask 4 hides the line, bit 1 the face
}

TEST(Converters, FaceModelWithNormals) {
    ScopedModel m, faces;
    const gm_point c{0, 0, 0};
    const gm_vector x{1, 0, 0}, z{0, 0, 1};
    gm_box(&m.m, &c, &x, &z, 2, 2, 2, 5, 0);
    gm_model_create_facemodel(&m.m, &faces.m, 3);
    // Each of the six sides has a normal node and four corners, after two leading nodes; the first
    // normal is therefore node 2. The dxf model below has the corners alone, 6 * 4 = 24.
    ASSERT_EQ(faces.m.count, 2 + 6 * 5);
    EXPECT_EQ(Types(faces.m)[2], 2004);
    EXPECT_POINT_NEAR(NodeXYZ(faces[2]), 0, 0, 1, 1e-12);  // the +z side
    ScopedModel dxf;
    gm_model_create_dxfmodel(&m.m, &dxf.m, 0);
    EXPECT_EQ(dxf.m.count, 24);
}

}  // namespace
