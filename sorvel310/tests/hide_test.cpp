// Hidden-line removal: golden node lists for lines in front of, behind and through a square face,
// in its plane, a rim circle on its disk, short visible stretches, pen 97, and the context's edges.
#include "sorvel_test_util.h"

namespace {

// A square hiding face 2h x 2h centred on (cx, 0) in the plane z = faceZ, facing +z.
void Square(gm_model* shadow, double faceZ, int16_t kind = 0, double h = 5, double cx = 0) {
    const gm_vector up{0, 0, 1};
    gm_point p0{cx, 0, faceZ};
    gm_shadow_face_begin(shadow, &p0, &up, kind);
    gm_point c[4] = {{cx - h, -h, faceZ}, {cx + h, -h, faceZ}, {cx + h, h, faceZ}, {cx - h, h, faceZ}};
    gm_shadow_face_corners(shadow, &c[0], &c[1], &c[2], &c[3]);
}

struct Hidden {
    int state;
    std::string nodes;
};

// Runs the whole pipeline looking down -z (or along view) with gap and minimum length 1.
Hidden Hide(const gm_model& edges, gm_model* shadow, gm_eyeinfo eye = Eye(0, 0, -1)) {
    gm_hideoptions o{98, 16, 1.0, 1.0};
    gm_hidecontext* ctx = gm_edgepic_hide_init(&edges, &eye, &o);
    EXPECT_NE(ctx, nullptr);
    gm_edgepic_hide_init_shadow(shadow, &eye);
    gm_edgepic_hide_cmp(ctx, shadow);
    ScopedModel out;
    int state = gm_edgepic_hide_get_result(ctx, &out.m);
    return Hidden{state, Dump(out.m)};
}

void Line(gm_model* m, int16_t pen, gm_point a, gm_point b) {
    gm_line(m, pen, &a, &b);
}

TEST(HiddenLine, LineInFrontIsNeverChanged) {
    ScopedModel edges, shadow, out;
    Line(&edges.m, 5, {-10, 0, 2}, {10, 0, 2});  // crosses the face's outline in the view, but in front
    Square(&shadow.m, 1);
    gm_eyeinfo eye = Eye(0, 0, -1);
    gm_hidecontext* ctx = gm_edgepic_hide_init(&edges.m, &eye, nullptr);
    gm_edgepic_hide_init_shadow(&shadow.m, &eye);
    EXPECT_EQ(gm_edgepic_hide_cmp(ctx, &shadow.m), 0);
    gm_node mark;
    gm_node_init(&mark, 1101, 3, 1, 2, 3);
    gm_model_append_node(&out.m, &mark);
    EXPECT_EQ(gm_edgepic_hide_get_result(ctx, &out.m), 0);
    EXPECT_EQ(Dump(out.m), "1101 3 1.000 2.000 3.000\n");  // state 0 leaves the caller's model
}

TEST(HiddenLine, LinesBehindAndThroughASquareAreSplitAndShortenedByTheGap) {
    const struct {
        const char* name;
        gm_point a, b;
        double faceZ;
        const char* nodes;
    } table[] = {
        {"behind", {-10, 0, 0}, {10, 0, 0}, 1,
         "1001 5 -10.000 0.000 0.000\n"
         "1003 0 -6.000 0.000 0.000\n"
         "1001 98 -5.000 0.000 0.000\n"
         "1003 0 5.000 0.000 0.000\n"
         "1001 5 6.000 0.000 0.000\n"
         "1003 0 10.000 0.000 0.000\n"},
        {"piercing: hidden behind the plane", {-10, 0, -1}, {10, 0, 1}, 0,
         "1001 5 -10.000 0.000 -1.000\n"
         "1003 0 -5.995 0.000 -0.600\n"
         "1001 98 -5.000 0.000 -0.500\n"
         "1003 0 0.000 0.000 0.000\n"
         "1001 5 0.995 0.000 0.100\n"
         "1003 0 10.000 0.000 1.000\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ScopedModel edges, shadow;
        Line(&edges.m, 5, row.a, row.b);
        Square(&shadow.m, row.faceZ);
        Hidden h = Hide(edges.m, &shadow.m);
        EXPECT_EQ(h.state, 1);
        EXPECT_EQ(h.nodes, row.nodes);
    }
}

TEST(HiddenLine, WholeHiddenLineGivesStateTwo) {
    ScopedModel edges, shadow;
    Line(&edges.m, 97, {-2, 0, 0}, {2, 0, 0});  // pen 97: hidden pieces get 99
    Square(&shadow.m, 1);
    Hidden h = Hide(edges.m, &shadow.m);
    EXPECT_EQ(h.state, 2);
    EXPECT_EQ(h.nodes, "1001 99 -2.000 0.000 0.000\n1003 0 2.000 0.000 0.000\n");
}

TEST(HiddenLine, KindBitOneHidesLinesInThePlane) {
    for (int16_t kind : {0, 1}) {
        ScopedModel edges, shadow;
        Line(&edges.m, 5, {-2, 0, 0}, {2, 0, 0});
        Square(&shadow.m, 0, kind);
        Hidden h = Hide(edges.m, &shadow.m);
        EXPECT_EQ(h.state, kind == 1 ? 2 : 0) << kind;
    }
}

TEST(HiddenLine, AShortVisibleStretchBetweenHiddenOnesDisappears) {
    ScopedModel edges, shadow;
    Line(&edges.m, 5, {-10, 0, 0}, {10, 0, 0});
    Square(&shadow.m, 1, 0, 2.7, -3.3);  // x from -6 to -0.6
    Square(&shadow.m, 1, 0, 2.7, 3.3);   // x from 0.6 to 6: 1.2 visible between, below gap + minimum
    Hidden h = Hide(edges.m, &shadow.m);
    EXPECT_EQ(h.state, 1);
    EXPECT_EQ(h.nodes,
              "1001 5 -10.000 0.000 0.000\n"
              "1003 0 -7.000 0.000 0.000\n"
              "1001 98 -6.000 0.000 0.000\n"
              "1003 0 -0.600 0.000 0.000\n"
              "1001 98 0.600 0.000 0.000\n"
              "1003 0 6.000 0.000 0.000\n"
              "1001 5 7.000 0.000 0.000\n"
              "1003 0 10.000 0.000 0.000\n");
}

TEST(HiddenLine, ARimCircleStaysAndAPartlyHiddenCircleBecomesArcs) {
    ScopedModel edges, shadow;
    gm_eyeinfo eye = Eye(0, 0, -1);
    const gm_point c{0, 0, 0}, off{2, 0, -1};
    const gm_vector n{0, 0, 1};
    gm_circle(&edges.m, 5, &c, &n, 3);    // the disk's own rim
    gm_circle(&edges.m, 6, &off, &n, 3);  // behind the disk, partly covered
    gm_shadow_circle(&shadow.m, &c, &n, 3, &eye.view, 16, 0);
    Hidden h = Hide(edges.m, &shadow.m);
    EXPECT_EQ(h.state, 1);
    EXPECT_EQ(h.nodes,
              "1021 5 0.000 0.000 0.000\n1022 0 0.000 0.000 1.000\n1023 0 3.000 0.000 0.000\n"
              "1011 6 2.000 0.000 -1.000\n1012 0 0.000 0.000 1.000\n1013 0 -3.000 0.000 0.000\n"
              "1014 0 1.561 4.722 1.000\n"
              "1011 98 2.000 0.000 -1.000\n1012 0 0.000 0.000 1.000\n1013 0 -3.000 0.000 0.000\n"
              "1014 0 5.055 7.511 1.000\n");
}

TEST(HiddenLine, ResultsAreInWorldCoordinatesForAnyEye) {
    // The square behind a line, both seen along +x: the same split as looking down.
    ScopedModel edges, shadow;
    Line(&edges.m, 5, {0, -10, 0}, {0, 10, 0});
    const gm_vector nx{-1, 0, 0};
    gm_point p0{-1, 0, 0};
    gm_shadow_face_begin(&shadow.m, &p0, &nx, 0);
    gm_point q[4] = {{-1, -5, -5}, {-1, 5, -5}, {-1, 5, 5}, {-1, -5, 5}};
    gm_shadow_face_corners(&shadow.m, &q[0], &q[1], &q[2], &q[3]);
    Hidden h = Hide(edges.m, &shadow.m, Eye(1, 0, 0));  // the face lies between the eye and the line
    EXPECT_EQ(h.state, 1);
    EXPECT_EQ(h.nodes,
              "1001 5 0.000 -10.000 0.000\n1003 0 0.000 -6.000 0.000\n"
              "1001 98 0.000 -5.000 0.000\n1003 0 0.000 5.000 0.000\n"
              "1001 5 0.000 6.000 0.000\n1003 0 0.000 10.000 0.000\n");
}

TEST(HiddenLine, ContextEdges) {
    gm_eyeinfo eye = Eye(0, 0, -1);
    ScopedModel texts, empty;
    const gm_point p{0, 0, 0};
    const gm_vector d{1, 0, 0};
    gm_text(&texts.m, &p, &d, 1, 0, "only text");
    EXPECT_EQ(gm_edgepic_hide_init(&texts.m, &eye, nullptr), nullptr);
    EXPECT_EQ(gm_edgepic_hide_cmp(nullptr, &empty.m), -1);
    EXPECT_EQ(gm_edgepic_hide_get_result(nullptr, &empty.m), -1);

    gm_hideoptions saved, changed{90, 20, 2.0, 3.0}, now;
    gm_edgepic_hide_get_default_options(&saved);
    gm_edgepic_hide_set_default_options(&changed);
    gm_edgepic_hide_get_default_options(&now);
    EXPECT_EQ(now.pen, 90);
    EXPECT_EQ(now.segments, 16);  // 20 is no valid count
    double gap = now.gap, minlength = now.minlength;  // packed fields are read by value
    EXPECT_EQ(gap, 2.0);
    EXPECT_EQ(minlength, 3.0);
    gm_edgepic_hide_set_default_options(&saved);
}

}  // namespace
