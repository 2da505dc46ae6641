// Whole-model transforms: into and out of a coordinate system, move, scale and mirror, the
// bounding box of a model's points and the change of a pen. Circles and ellipses are transformed
// as groups, so that their radii and ratios follow the transform.
#include <cmath>

#include "models/shapes.h"

using namespace sorvel;

namespace {

// Mapping passes the same variable as input and output, so a function used here must allow that.
typedef int32_t (*PointFn)(const gm_point*, const gm_cs*, gm_point*);

// Positions and directions need separate functions, since only positions depend on the origin. The
// coordinate system is borrowed and must live until MapModel has returned.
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
    // Works on a value and touches no node, for the helper vectors that are not stored in the
    // model.
    gm_vector Vector(gm_vector v) const {
        vector(&v, cs, &v);
        return v;
    }
};

// The ellipse at i: the minor axis is carried through the transform to give the new ratio.
void MapEllipse(gm_node* g, const Mapping& map) {
    // The minor axis is not stored, so it is built from the old normal and major axis before
    // either is replaced. With a major axis of 4 and a ratio of 0.5 it gets length 2; if the
    // transform doubles only the major direction, the lengths become 8 and 2 and the new ratio is
    // 0.25.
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
    // A major axis that has shrunk to nothing keeps the old ratio instead of dividing by zero.
    if (majorLength > 0) g[3].data.d[2] = gm_vector_get_len(&minor) / majorLength;
}

// A circle stores only a number for its radius, so a unit vector perpendicular to the old normal
// is sent through the mapping and its new length multiplies the radius. When every axis is scaled
// by 3, that vector gets length 3 and a radius of 2 becomes 6.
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
    // The index moves by whole groups, so the inner nodes of an ellipse or circle are not mapped a
    // second time as single nodes.
    int32_t i = 0;
    while (i < m->count) {
        gm_node& n = m->nodes[i];
        if (n.type == GM_ELLIPSE_CENTRE) {
            // A group cut short by the end of the model is left as it is; the step then passes the
            // count and ends the loop.
            if (m->count - i >= 4) MapEllipse(&n, map);
            i += 4;
            continue;
        }
        if (n.type == GM_CIRCLE_CENTRE) {
            if (m->count - i >= 3) MapCircle(&n, map);
            i += 3;
            continue;
        }
        if (scaling) {
            const ShapeKind* shape = FindShape(n.type);
            if (shape && shape->scale) {
                // The function receives the index and must move it past its shape, because there
                // is no step here and the loop would otherwise not end.
                shape->scale(m, &i, map.cs);
                continue;
            }
            if (n.type == GM_SELFHIDE_MODE) {
                ++i;
                continue;
            }
        }
        // Nodes that are neither points nor vectors, such as those holding plain numbers, pass
        // through unchanged.
        if (IsPointCode(n.type)) map.Point(n);
        else if (IsVectorCode(n.type)) map.Vector(n);
        ++i;
    }
}

// n must have length 1. A point is measured from p0 on the plane, a vector is not. With q = (3, 0,
// 0), p0 = (1, 0, 0) and n = +x, d is 2 along n, s is 4 and the result is (-1, 0, 0).
gm_point Reflect(const gm_point& q, const gm_point& p0, const gm_vector& n, bool isPoint) {
    gm_vector d = isPoint ? gm_vector{q.x - p0.x, q.y - p0.y, q.z - p0.z} : q;
    double s = 2 * gm_vector_dotproduct(&d, &n);
    return gm_point{q.x - s * n.x, q.y - s * n.y, q.z - s * n.z};
}

// The first point sets both corners, so the starting values of lo and hi never widen the box.
void Extend(const gm_point& p, bool* any, gm_point* lo, gm_point* hi) {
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

// The codes from GM_BBOX_LOWER to GM_BBOX_UPPER are cut out of the caller's range. A node accepted
// here adds just its own coordinates to the box, without any radius.
bool CountsInBox(int16_t t) {
    return t == GM_SPLIT_POINT || (t >= GM_POLYLINE_FIRST && t <= GM_POLYLINE_LAST) ||
           (t >= GM_CALLER_POINT_FIRST && t < GM_BBOX_LOWER) || (t > GM_BBOX_UPPER && t <= GM_CALLER_POINT_LAST) ||
           t == GM_CONNECTION_POINT || (t >= GM_PFACE_FIRST && t <= GM_PFACE_LAST) ||
           (t >= GM_PAFACE_FIRST && t <= GM_PAFACE_LAST) || t == GM_TORUS_CENTRE || t == GM_NUT_MIDDLE ||
           (t >= GM_MESH_FIRST && t <= GM_MESH_LAST) || t == GM_SURFACE_POINT;
}

// Tells whether attr holds a pen that may be replaced. A new node type must be added here before
// gm_model_change_linetype will touch its attr.
bool TakesPen(int16_t t) {
    if (t == GM_POLYLINE_FIRST || t == GM_POLYLINE_NEXT || t == GM_ELLIPSE_CENTRE || t == GM_CIRCLE_CENTRE ||
        (t >= GM_PFACE_FIRST && t <= GM_PFACE_LAST) || t == GM_CFACE_CENTRE || t == GM_CFACE_NORMAL ||
        (t >= GM_SECTOR_CENTRE && t <= GM_SECTOR_START) || t == GM_SEGMENT_CENTRE || t == GM_SEGMENT_AXIS ||
        (t >= GM_ARCFACE_CENTRE && t <= GM_ARCFACE_HEIGHT) || t == GM_PAFACE_FIRST || t == GM_PAFACE_NEXT ||
        t == GM_PAFACE_LAST || (t >= GM_RINGSECTOR_CENTRE && t <= GM_RINGSECTOR_END) || t == GM_MESH_FIRST)
        return true;
    // The heads of the solids carry their pen, and the ball segment's outline pen its second node.
    switch (t) {
    case GM_BOX_CENTRE: case GM_CREDUCTION_CENTRE1: case GM_CDUCT_CENTRE: case GM_CCCOLLAR_DUCTPOINT:
    case GM_ELBOW_CORNER: case GM_RCREDUCTION_ROUND: case GM_CPCOLLAR_PLANEPOINT: case GM_BALLSEGMENT_BASE:
    case GM_BALLSEGMENT_AXIS: case GM_BALL_CENTRE: case GM_TORUS_CENTRE: case GM_NUT_MIDDLE:
        return true;
    default:
        return false;
    }
}

}  // namespace

SORVEL_API int32_t gm_model_trans_to_cs(gm_model* m, const gm_cs* cs) {
    // With scaling off, shapes that have a scale function of their own are mapped node by node as
    // well.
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
        // Only positions shift. Directions, radii and ratios do not depend on where the model
        // lies, so their nodes are skipped.
        if (!IsPointCode(n.type) && n.type != GM_ELLIPSE_CENTRE && n.type != GM_CIRCLE_CENTRE) continue;
        n.data.d[0] += dx;
        n.data.d[1] += dy;
        n.data.d[2] += dz;
    }
    return 0;
}

SORVEL_API int32_t gm_model_scale(gm_model* m, double sx, double sy, double sz) {
    gm_cs cs;
    gm_cs_identity(&cs);
    // The three factors become the lengths of the axis vectors of an otherwise plain coordinate
    // system, so the mapping out of that system does the scaling and no separate code is needed.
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
        bool isPoint = IsPointCode(t) || t == GM_ELLIPSE_CENTRE || t == GM_CIRCLE_CENTRE;
        // These axes fix the sense in which an arc runs, and a mirror reverses that sense. A
        // quarter from +x to +y about +z, mirrored in x, runs from -x to +y; about +z that would
        // be three quarters, so the axis must become -z.
        bool isNormal = t == GM_ELLIPSE_NORMAL || t == GM_SECTOR_AXIS || t == GM_SEGMENT_AXIS ||
                        t == GM_ARCFACE_NORMAL || t == GM_RINGSECTOR_AXIS;
        // The circle's normal is only reflected, since a full circle has no start or end whose
        // order could change.
        bool isVector = isNormal || t == GM_ELLIPSE_AXIS || t == GM_CIRCLE_NORMAL || IsVectorCode(t);
        if (!isPoint && !isVector) continue;
        gm_point r = Reflect(NodePoint(node), *point, n, isPoint);
        // For an arc face the negated normal also makes the mirrored upper arc the lower one,
        // which is why the two pens must be exchanged below.
        if (isNormal) r = gm_point{-r.x, -r.y, -r.z};
        SetNodePoint(node, r);
        // An arc face keeps its sense of rotation: the pens of its first two nodes change places.
        if (t == GM_ARCFACE_NORMAL && i > 0 && m->nodes[i - 1].type == GM_ARCFACE_CENTRE)
            gm_short_swap(&m->nodes[i - 1].attr, &node.attr);
    }
    return 0;
}

SORVEL_API int32_t gm_model_get_bounding_box(const gm_model* m, gm_point* lower, gm_point* upper) {
    bool any = false;
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    for (int32_t i = 0; i < m->count; ++i) {
        const gm_node& n = m->nodes[i];
        // A text line is counted by the four corners of its parallelogram: the position, the
        // position plus each of the next two vectors, and plus both. Those nodes must exist before
        // they are read.
        if (n.type == GM_TEXTLINE_POSITION && m->count - i >= 3) {
            gm_point p = NodePoint(n), d = NodePoint(m->nodes[i + 1]), u = NodePoint(m->nodes[i + 2]);
            Extend(p, &any, &lo, &hi);
            Extend(gm_point{p.x + d.x, p.y + d.y, p.z + d.z}, &any, &lo, &hi);
            Extend(gm_point{p.x + u.x, p.y + u.y, p.z + u.z}, &any, &lo, &hi);
            Extend(gm_point{p.x + d.x + u.x, p.y + d.y + u.y, p.z + d.z + u.z}, &any, &lo, &hi);
            // Together with the loop's own increment this passes six nodes.
            i += 5;
            continue;
        }
        if (CountsInBox(n.type)) Extend(NodePoint(n), &any, &lo, &hi);
    }
    // When no node counts, lower and upper are not written although the result is still 0, so a
    // caller that needs to notice this must preset them.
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
            // An oldPen of 0 matches every pen on the nodes that TakesPen accepts.
            if (oldPen == 0 || n.attr == oldPen) n.attr = newPen;
        } else if (n.type == GM_SKIN) {
            // This node keeps its pen as a floating-point number in the second value, so it is
            // compared with a margin instead of exactly.
            if (std::fabs(n.data.d[1] - oldPen) <= 0.1) n.data.d[1] = newPen;
        }
    }
}
