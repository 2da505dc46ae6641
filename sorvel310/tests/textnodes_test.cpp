// Text, text-line and attribute nodes and the readers of snap and connection points.
#include <cmath>
#include <string>

#include "sorvel_test_util.h"

namespace {

std::string Text(const gm_node& n) {
    // The read stops at 24 bytes because a payload filled to its end has no terminating zero.
    return std::string(n.data.text, strnlen(n.data.text, 24));
}

// Text stops at the first zero and cannot see bytes left behind it, so this looks at the rest of
// the 24-byte payload. With from at 24 the loop does not run and the answer is true.
bool ZeroFilledFrom(const gm_node& n, size_t from) {
    for (size_t i = from; i < 24; ++i)
        if (n.data.text[i] != 0) return false;
    return true;
}

TEST(TextNodes, TextLinePieces) {
    gm_point at{1, 2, 3};
    gm_vector dir{1, 0, 0};
    const struct {
        std::string text;
        // A line takes five leading nodes and then one node for every 20 characters begun: 20
        // characters give 5 + 1 = 6, 21 give 5 + 2 = 7 and 45 give 5 + 3 = 8. Empty text adds no
        // nodes and still returns 0.
        int nodes;
    } cases[] = {{"", 0}, {std::string(20, 'a'), 6}, {std::string(21, 'b'), 7}, {std::string(45, 'c'), 8}};
    for (const auto& c : cases) {
        ScopedModel model;
        EXPECT_EQ(gm_textline(&model.m, &at, &dir, nullptr, 2, 1, c.text.c_str(), 7, 8, 9, "Arial", 1, 2, 3), 0);
        ASSERT_EQ(model.m.count, c.nodes) << c.text.size();
        // An empty text has no piece, so model[5] below must not be read.
        if (c.nodes == 0) continue;
        int pieces = c.nodes - 5;
        // The first piece carries the number of pieces; the later ones carry 0.
        EXPECT_EQ(model[5].attr, pieces);
        std::string joined;
        for (int i = 5; i < c.nodes; ++i) {
            EXPECT_EQ(model[i].type, 1046);
            if (i > 5) {
                EXPECT_EQ(model[i].attr, 0);
            }
            joined += Text(model[i]);
        }
        EXPECT_EQ(joined, c.text);
        // With 45 characters the last piece holds 5, so bytes 5 to 23 must be zero.
        EXPECT_TRUE(ZeroFilledFrom(model[c.nodes - 1], Text(model[c.nodes - 1]).size()));
    }
}

TEST(TextNodes, TextLineVectorsAndStyles) {
    gm_point at{1, 2, 3};
    gm_vector dir{1, 0, 0};
    const struct {
        double width, height;
        // The expected length of the baseline vector. At height 5 a width of 1 comes out as 2.5,
        // half the height, while a width of 3 is kept.
        double baseline;
    } cases[] = {{1, 5, 2.5}, {3, 5, 3.0}};
    for (const auto& c : cases) {
        ScopedModel model;
        // The first style, 0x101, is 257 and must read back as 1, while 255 just fits into 8 bits
        // and stays whole.
        gm_textline(&model.m, &at, &dir, nullptr, c.width, c.height, "x", 7, 8, 9, "Arial", 0x101, 2, 255);
        ASSERT_EQ(model.m.count, 6);
        const int16_t types[6] = {1041, 1042, 1043, 1044, 1045, 1046};
        const int16_t attrs[5] = {7, 8, 9, 0, 0};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(model[i].type, types[i]);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(model[i].attr, attrs[i]);
        EXPECT_POINT_EQ(NodeXYZ(model[0]), 1.0, 2.0, 3.0);
        EXPECT_POINT_NEAR(NodeXYZ(model[1]), c.baseline, 0.0, 0.0, 1e-12);
        // With a null normal the height vector of a line along +x points to +y, as if the normal
        // were +z: (0,0,1) x (1,0,0) = (0,1,0).
        EXPECT_POINT_NEAR(NodeXYZ(model[2]), 0.0, c.height, 0.0, 1e-12);
        EXPECT_POINT_EQ(NodeXYZ(model[3]), 1.0, 2.0, 255.0);  // the low 8 bits of each style
        EXPECT_EQ(Text(model[4]), "Arial");
    }
    ScopedModel model;
    std::string font(30, 'F');
    gm_vector normal{0, -1, 0};
    gm_textline(&model.m, &at, &dir, &normal, 1, 1, "x", 0, 0, 0, font.c_str(), 0, 0, 0);
    // Text would return up to 24 characters, so the cut to 22 is made by gm_textline when it
    // stores the font name.
    EXPECT_EQ(Text(model[4]), std::string(22, 'F'));
    EXPECT_POINT_NEAR(NodeXYZ(model[2]), 0.0, 0.0, 1.0, 1e-12);  // (0,-1,0) x (1,0,0)
}

TEST(TextNodes, TextKeepsTwentyCharacters) {
    ScopedModel model;
    gm_point at{0, 0, 0};
    gm_vector dir{0, 2, 0};
    // The text has 25 characters, a to y. Unlike gm_textline, gm_text starts no second piece: the
    // last five are dropped and the call still returns 0.
    EXPECT_EQ(gm_text(&model.m, &at, &dir, 5, 6, "abcdefghijklmnopqrstuvwxy"), 0);
    ASSERT_EQ(model.m.count, 3);
    EXPECT_EQ(model[0].type, 1031);
    EXPECT_EQ(model[0].attr, 5);
    EXPECT_EQ(model[1].attr, 6);
    EXPECT_POINT_EQ(NodeXYZ(model[1]), 0.0, 2.0, 0.0);  // stored as given
    EXPECT_EQ(Text(model[2]), "abcdefghijklmnopqrst");
    EXPECT_TRUE(ZeroFilledFrom(model[2], 20));
}

TEST(AttributeNodes, Values) {
    ScopedModel model;
    EXPECT_EQ(gm_surface_color_rgb(&model.m, 3, 255, 128, 0), 0);
    EXPECT_EQ(gm_surface_color_rgb(&model.m, 3, 65535, 0, 0), 0);
    // The first two bytes share the attribute, the second one in the high byte: 0x12 and 0x34 give
    // 0x3412. The numbers wrap to 16 bits, 70000 - 65536 = 4464.
    EXPECT_EQ(gm_texture_info(&model.m, 0x12, 0x34, 1, -2, 70000), 0);
    // The six values are stored as 32-bit integers and fill the 24 bytes that other nodes use for
    // three doubles.
    EXPECT_EQ(gm_material_prop(&model.m, 9, 1, 2, 3, 4, 5, -6), 0);
    EXPECT_EQ(gm_filter(&model.m, 4), 0);
    // A null direction is stored as (0,0,-1); a given one is normalized, so (0,0,5) below becomes
    // (0,0,1).
    EXPECT_EQ(gm_selfhide_mode(&model.m, 2, nullptr), 0);
    gm_vector up{0, 0, 5};
    EXPECT_EQ(gm_selfhide_mode(&model.m, 1, &up), 0);
    ASSERT_EQ(model.m.count, 7);

    EXPECT_EQ(model[0].type, 1990);
    EXPECT_POINT_EQ(NodeXYZ(model[0]), 255.0, 128.0, 0.0);
    EXPECT_EQ(NodeXYZ(model[1]).x, -1.0);  // 16-bit signed
    EXPECT_EQ(model[2].attr, 0x3412);
    EXPECT_POINT_EQ(NodeXYZ(model[2]), 1.0, -2.0, 4464.0);
    EXPECT_EQ(model[3].type, 1992);
    const int32_t ints[6] = {1, 2, 3, 4, 5, -6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(int32_t{model[3].data.i[i]}, ints[i]);
    EXPECT_EQ(model[4].type, 1995);
    EXPECT_EQ(model[4].attr, 4);
    EXPECT_POINT_EQ(NodeXYZ(model[4]), 0.0, 0.0, 0.0);
    EXPECT_EQ(model[5].type, 2620);
    EXPECT_POINT_EQ(NodeXYZ(model[5]), 0.0, 0.0, -1.0);
    EXPECT_POINT_EQ(NodeXYZ(model[6]), 0.0, 0.0, 1.0);
}

TEST(SnapPoints, AppendAndFind) {
    ScopedModel model;
    gm_point out{9, 9, 9};
    EXPECT_EQ(gm_snap_point_get(&model.m, 1101, &out), -1);
    gm_point a{1, 2, 3}, b{4, 5, 6};
    gm_snap_point(&model.m, 1101, &a);
    gm_snap_point(&model.m, 1102, &b);
    // A second node with code 1101: the search must return the first one, a, and not this later b.
    gm_snap_point(&model.m, 1101, &b);
    EXPECT_EQ(gm_snap_point_get(&model.m, 1101, &out), 0);
    EXPECT_POINT_EQ(out, 1.0, 2.0, 3.0);
    EXPECT_EQ(gm_snap_point_get(&model.m, 1102, &out), 0);
    EXPECT_POINT_EQ(out, 4.0, 5.0, 6.0);
    EXPECT_EQ(model[0].attr, 0);
}

TEST(ConnectionPoints, AppendAndRead) {
    ScopedModel model;
    gm_point p1{1, 0, 0}, p2{0, 1, 0}, p3{0, 0, 1};
    EXPECT_EQ(gm_connection_point(&model.m, 3, &p1, &p2, &p3, 77, 0.5, 1.5, 2.5), 0);
    ASSERT_EQ(model.m.count, 4);
    gm_point o1, o2, o3;
    int16_t attr = -1;
    double v1, v2, v3;
    EXPECT_EQ(gm_connection_point_get(&model.m, 3, &o1, &o2, &o3, &attr, &v1, &v2, &v3), 0);
    EXPECT_POINT_EQ(o3, 0.0, 0.0, 1.0);
    EXPECT_EQ(attr, 77);
    EXPECT_EQ(v3, 2.5);
    EXPECT_EQ(gm_connection_point_get(&model.m, 4, &o1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);

    // Without the fourth node the attribute and values read as 0.
    ScopedModel three;
    // The three nodes are built by hand because gm_connection_point appends four. The number that
    // the reader looks for is the attribute of the 1980 node, here 5.
    gm_node n;
    gm_node_init(&n, 1980, 5, 1, 1, 1);
    gm_model_append_node(&three.m, &n);
    gm_node_init(&n, 1981, 0, 2, 2, 2);
    gm_model_append_node(&three.m, &n);
    gm_node_init(&n, 1982, 0, 3, 3, 3);
    gm_model_append_node(&three.m, &n);
    EXPECT_EQ(gm_connection_point_get(&three.m, 5, &o1, &o2, &o3, &attr, &v1, &v2, &v3), 0);
    // attr and v1 still held 77 and 0.5 from the first read, so these zeros show that the reader
    // writes them itself.
    EXPECT_EQ(attr, 0);
    EXPECT_EQ(v1, 0.0);
    EXPECT_POINT_EQ(o3, 3.0, 3.0, 3.0);
    // A connection point cut short after its second node.
    gm_model_reset(&three.m);
    gm_node_init(&n, 1980, 5, 1, 1, 1);
    gm_model_append_node(&three.m, &n);
    // The same 1980 node follows again in place of a 1981, so neither start is a whole group and
    // the reader returns -1.
    gm_model_append_node(&three.m, &n);
    EXPECT_EQ(gm_connection_point_get(&three.m, 5, &o1, &o2, &o3, &attr, &v1, &v2, &v3), -1);
}

}  // namespace
