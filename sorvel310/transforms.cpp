// Whole-model transforms: into and out of a coordinate system, move, scale and mirror, the
// bounding box of a model's points and the change of a pen. Circles and ellipses are transformed
// as groups, so that their radii and ratios follow the transform.
#include <cmath>

#include "shapes.h"

using namespace sorvel;

namespace {

// Most calls here walk the node array once and rewrite it in place; the box only reads it. The
// coordinate system and scale calls pack two functions and a gm_cs into a Mapping for MapModel,
// which picks the treatment by node type code. Move, mirror, box and pen change run their own
// loops. A new node type therefore has to be considered in each walk and in the code lists they
// test.
typedef int32_t (*PointFn)(const gm_point*, const gm_cs*, gm_point*);

// Both functions get the same object as source and target, so a function put here must allow that.
// Points and directions have separate ones because a shift of origin applies to points only.
struct Mapping {
    PointFn point;
    PointFn vector;
    const gm_cs* cs;
    void Point(gm_node& n) const {
        gm_point p = NodePoint(n);
        point(&p, cs, &p);
        SetNodePoint(n, p);
    }
    void Vector(gm_node& n) const {
        gm_vector v = NodePoint(n);
        vector(&v, cs, &v);
        SetNodePoint(n, v);
    }
    gm_vector Vector(gm_vector v) const {
        vector(&v, cs, &v);
        return v;
    }
};

// The ellipse at i: the minor axis is carried through the transform to give the new ratio.
void MapEllipse(gm_node* g, const Mapping& map) {
    // The group holds only the ratio of the minor axis, so that axis is rebuilt from the old
    // normal and major axis before they are overwritten. A major length of 10 with ratio 0.5 gives
    // 5; doubling along the major axis alone gives 20 and 5, so the new ratio is 0.25.
    gm_vector normal = NodePoint(g[1]), major = NodePoint(g[2]), minor;
    gm_vector_crossproduct_normalized(&normal, &major, &minor);
    gm_vector_set_len(&minor, gm_vector_get_len(&major) * g[3].data.d[2]);
    map.Point(g[0]);
    normal = map.Vector(normal);
    gm_vector_normalize(&normal);
    major = map.Vector(major);
    minor = map.Vector(minor);
    SetNodePoint(g[1], normal);
    SetNodePoint(g[2], major);
    double majorLength = gm_vector_get_len(&major);
    // A major axis squeezed to zero length keeps the old ratio, which avoids a division by zero.
    if (majorLength > 0) g[3].data.d[2] = gm_vector_get_len(&minor) / majorLength;
}

// A direction at right angles to the normal is carried along, and its new length is the factor for
// the radius: a unit direction that comes out 2 long turns radius 5 into 10.
void MapCircle(gm_node* g, const Mapping& map) {
    gm_vector normal = NodePoint(g[1]), radial;
    gm_vector_default_normal(&normal, &radial);
    map.Point(g[0]);
    normal = map.Vector(normal);
    gm_vector_normalize(&normal);
    SetNodePoint(g[1], normal);
    radial = map.Vector(radial);
    g[2].data.d[0] *= gm_vector_get_len(&radial);
}

// Every node of m through the mapping; with scaling, shapes that scale themselves do so and
// self-hide directions stay.
void MapModel(gm_model* m, const Mapping& map, bool scaling) {
    int32_t i = 0;
    while (i < m->count) {
        gm_node& n = m->nodes[i];
        if (n.type == 1011) {
            // A group cut short by the end of the model is left unchanged; the jump then passes
            // count and ends the loop.
            if (m->count - i >= 4) MapEllipse(&n, map);
            i += 4;
            continue;
        }
        if (n.type == 1021) {
            if (m->count - i >= 3) MapCircle(&n, map);
            i += 3;
            continue;
        }
        if (scaling) {
            const ShapeKind* shape = FindShape(n.type);
            if (shape && shape->scale) {
                // The callback gets i by address and must move it past the shape's nodes, because
                // the loop adds nothing on this path.
                shape->scale(m, &i, map.cs);
                continue;
            }
            if (n.type == 2620) {
                ++i;
                continue;
            }
        }
        if (IsPointCode(n.type)) map.Point(n);
        else if (IsVectorCode(n.type)) map.Vector(n);
        ++i;
    }
}

// Reflects as q - 2(d.n)n, which needs n of unit length. For the plane x = 2 with normal (1,0,0),
// a point at x = 5 has distance 3 and lands at x = -1. A direction leaves p0 out, since it has no
// position.
gm_point Reflect(const gm_point& q, const gm_point& p0, const gm_vector& n, bool isPoint) {
    gm_vector d = isPoint ? gm_vector{q.x - p0.x, q.y - p0.y, q.z - p0.z} : q;
    double s = 2 * gm_vector_dotproduct(&d, &n);
    return gm_point{q.x - s * n.x, q.y - s * n.y, q.z - s * n.z};
}

void Extend(const gm_point& p, bool* any, gm_point* lo, gm_point* hi) {
    // The first point sets both corners, so the zeros they start with never stretch the box to the
    // origin.
    if (!*any) {
        *lo = *hi = p;
        *any = true;
        return;
    }
    lo->x = std::min(lo->x, p.x);
    lo->y = std::min(lo->y, p.y);
    lo->z = std::min(lo->z, p.z);
    hi->x = std::max(hi->x, p.x);
    hi->y = std::max(hi->y, p.y);
    hi->z = std::max(hi->z, p.z);
}

// Codes 1191 and 1192 lie in a gap between two ranges and stay out of the box.
bool CountsInBox(int16_t t) {
    return t == 99 || (t >= 1001 && t <= 1003) || (t >= 1101 && t <= 1190) || (t >= 1193 && t <= 1929) ||
           t == 1980 || (t >= 2001 && t <= 2003) || (t >= 2051 && t <= 2054) || t == 2591 || t == 2601 ||
           (t >= 3001 && t <= 3003) || t == 3013;
}

// Both 2041 and 2042 are listed, the pair whose attr values gm_model_mirror exchanges.
bool TakesPen(int16_t t) {
    if (t == 1001 || t == 1002 || t == 1011 || t == 1021 || (t >= 2001 && t <= 2003) || t == 2011 ||
        t == 2012 || (t >= 2021 && t <= 2023) || t == 2031 || t == 2032 || (t >= 2041 && t <= 2045) ||
        t == 2051 || t == 2052 || t == 2054 || (t >= 2061 && t <= 2064) || t == 3001)
        return true;
    switch (t) {
    case 2501: case 2511: case 2521: case 2531: case 2541: case 2551: case 2561: case 2571: case 2572:
    case 2581: case 2591: case 2601:
        return true;
    default:
        return false;
    }
}

}  // namespace

SORVEL_API int32_t gm_model_trans_to_cs(gm_model* m, const gm_cs* cs) {
    MapModel(m, Mapping{gm_point_trans_to_cs, gm_vector_trans_to_cs, cs}, false);
    return 0;
}

SORVEL_API int32_t gm_model_trans_from_cs(gm_model* m, const gm_cs* cs) {
    MapModel(m, Mapping{gm_point_trans_from_cs, gm_vector_trans_from_cs, cs}, false);
    return 0;
}

SORVEL_API int32_t gm_model_move(gm_model* m, double dx, double dy, double dz) {
    for (int32_t i = 0; i < m->count; ++i) {
        gm_node& n = m->nodes[i];
        // Of a circle or ellipse group the head node, its centre, has to move here; directions do
        // not change when a model is shifted.
        if (!IsPointCode(n.type) && n.type != 1011 && n.type != 1021) continue;
        n.data.d[0] += dx;
        n.data.d[1] += dy;
        n.data.d[2] += dz;
    }
    return 0;
}

SORVEL_API int32_t gm_model_scale(gm_model* m, double sx, double sy, double sz) {
    gm_cs cs;
    gm_cs_identity(&cs);
    // The scale factors become the lengths of the three axes, so mapping out of this system
    // multiplies each coordinate: factors 2, 1, 1 take (3,4,5) to (6,4,5).
    const gm_vector x{sx, 0, 0}, y{0, sy, 0}, z{0, 0, sz};
    gm_cs_set_x(&cs, &x);
    gm_cs_set_y(&cs, &y);
    gm_cs_set_z(&cs, &z);
    MapModel(m, Mapping{gm_point_trans_from_cs, gm_vector_trans_from_cs, &cs}, true);
    return 0;
}

SORVEL_API int32_t gm_model_mirror(gm_model* m, const gm_point* point, const gm_vector* normal) {
    gm_vector n;
    gm_vector_normalcopy(&n, normal);
    for (int32_t i = 0; i < m->count; ++i) {
        gm_node& node = m->nodes[i];
        int16_t t = node.type;
        bool isPoint = IsPointCode(t) || t == 1011 || t == 1021;
        bool isNormal = t == 1012 || t == 2022 || t == 2032 || t == 2042 || t == 2062;
        bool isVector = isNormal || t == 1013 || t == 1022 || IsVectorCode(t);
        if (!isPoint && !isVector) continue;
        gm_point r = Reflect(NodePoint(node), *point, n, isPoint);
        // A mirror reverses the sense of rotation, so a normal is also negated: (0,0,1) mirrored
        // in a plane with normal (1,0,0) reflects to itself and is stored as (0,0,-1).
        if (isNormal) r = gm_point{-r.x, -r.y, -r.z};
        SetNodePoint(node, r);
        // An arc face keeps its sense of rotation: the pens of its first two nodes change places.
        if (t == 2042 && i > 0 && m->nodes[i - 1].type == 2041) gm_short_swap(&m->nodes[i - 1].attr, &node.attr);
    }
    return 0;
}

SORVEL_API int32_t gm_model_get_bounding_box(const gm_model* m, gm_point* lower, gm_point* upper) {
    bool any = false;
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    for (int32_t i = 0; i < m->count; ++i) {
        const gm_node& n = m->nodes[i];
        // Only the corner and two edge directions are stored, so the four corners are worked out
        // as p, p+d, p+u and p+d+u.
        if (n.type == 1041 && m->count - i >= 3) {
            gm_point p = NodePoint(n), d = NodePoint(m->nodes[i + 1]), u = NodePoint(m->nodes[i + 2]);
            Extend(p, &any, &lo, &hi);
            Extend(gm_point{p.x + d.x, p.y + d.y, p.z + d.z}, &any, &lo, &hi);
            Extend(gm_point{p.x + u.x, p.y + u.y, p.z + u.z}, &any, &lo, &hi);
            Extend(gm_point{p.x + d.x + u.x, p.y + d.y + u.y, p.z + d.z + u.z}, &any, &lo, &hi);
            // With the loop's own step this passes six nodes, the whole group.
            i += 5;
            continue;
        }
        if (CountsInBox(n.type)) Extend(NodePoint(n), &any, &lo, &hi);
    }
    // Without a counted point the outputs keep what they held, and the result is still 0.
    if (any) {
        *lower = lo;
        *upper = hi;
    }
    return 0;
}

SORVEL_API void gm_model_change_linetype(gm_model* m, int16_t oldPen, int16_t newPen) {
    for (int32_t i = 0; i < m->count; ++i) {
        gm_node& n = m->nodes[i];
        if (TakesPen(n.type)) {
            // An oldPen of 0 matches every pen on these nodes.
            if (oldPen == 0 || n.attr == oldPen) n.attr = newPen;
        } else if (n.type == 2611) {
            // This node keeps its pen as a double in d[1], hence the tolerance in place of an
            // exact comparison.
            if (std::fabs(n.data.d[1] - oldPen) <= 0.1) n.data.d[1] = newPen;
        }
    }
}
