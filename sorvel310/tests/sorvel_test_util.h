// Small helpers shared by the engine's tests: point comparison, a message-box catcher, models that
// release themselves, node dumps and the edges and hiding faces of a model seen from an eye.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <winport.h>
#include <zeftest/boxes.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "sorvel.h"

inline gm_point P(double x, double y, double z = 0.0) {
    return gm_point{x, y, z};
}

#define EXPECT_POINT_NEAR(actual, ex, ey, ez, tol)  \
    do {                                            \
        const gm_point& actual_ = (actual);         \
        EXPECT_NEAR(actual_.x, (ex), (tol));        \
        EXPECT_NEAR(actual_.y, (ey), (tol));        \
        EXPECT_NEAR(actual_.z, (ez), (tol));        \
    } while (0)

#define EXPECT_POINT_EQ(actual, ex, ey, ez)  \
    do {                                     \
        const gm_point& actual_ = (actual);  \
        EXPECT_EQ(actual_.x, (ex));          \
        EXPECT_EQ(actual_.y, (ey));          \
        EXPECT_EQ(actual_.z, (ez));          \
    } while (0)

// Collects the message boxes shown while it lives (answered with the default button).
using zeftest::BoxCatcher;

// A model that releases itself.
struct ScopedModel {
    gm_model m;
    ScopedModel() { gm_model_init(&m); }
    ~ScopedModel() { gm_model_release(&m); }
    ScopedModel(const ScopedModel&) = delete;
    ScopedModel& operator=(const ScopedModel&) = delete;
    const gm_node& operator[](int i) const { return m.nodes[i]; }
};

inline gm_point NodeXYZ(const gm_node& n) {
    return gm_point{n.data.d[0], n.data.d[1], n.data.d[2]};
}

// A model as text, one node a line: "type attr x y z" with three decimals (-0 printed as 0), for
// golden comparisons of node lists. Payload-less codes print their doubles too.
inline std::string Dump(const gm_model& m) {
    std::string out;
    char line[160];
    auto clean = [](double v) { return std::fabs(v) < 0.0005 ? 0.0 : v; };
    for (int i = 0; i < m.count; ++i) {
        const gm_node& n = m.nodes[i];
        std::snprintf(line, sizeof line, "%d %d %.3f %.3f %.3f\n", n.type, n.attr, clean(n.data.d[0]),
                      clean(n.data.d[1]), clean(n.data.d[2]));
        out += line;
    }
    return out;
}

// The node types of a model in order.
inline std::vector<int> Types(const gm_model& m) {
    std::vector<int> types;
    for (int i = 0; i < m.count; ++i) types.push_back(m.nodes[i].type);
    return types;
}

// An eye looking along the view direction (up by default).
inline gm_eyeinfo Eye(double x, double y, double z) {
    gm_eyeinfo eye;
    gm_vector view{x, y, z};
    gm_eyeinfo_init(&eye, &view, nullptr);
    return eye;
}

// The edge picture and hiding faces of a model, drawn by gm_model_create_edgepic_and_shadow.
struct Picture {
    ScopedModel edges, shadow;
};

inline void Draw(const gm_model& m, const gm_eyeinfo& eye, int options, Picture* p) {
    gm_model_create_edgepic_and_shadow(&m, &eye, &p->edges.m, &p->shadow.m, options);
}

// Faces of a shadow model with their vertex counts.
inline std::vector<int> FaceSizes(const gm_model& shadow) {
    std::vector<int> sizes;
    for (int i = 0; i < shadow.count; ++i) {
        if (shadow.nodes[i].type == 501) sizes.push_back(0);
        if (shadow.nodes[i].type == 505) ++sizes.back();
    }
    return sizes;
}
