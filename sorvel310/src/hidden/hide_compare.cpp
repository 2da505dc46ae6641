// Hidden-line removal, comparison: every segment of the working picture against every hiding
// face of a shadow model. A segment that passes behind a face is split where it enters and leaves
// the face (type-99 split nodes carrying the pen of the piece that starts there); a piece behind
// the face takes the hidden-line pen. Nothing is deleted.
#include <cmath>

#include "hidden/hidecontext.h"

namespace sorvel {

namespace {

// The form in which CompareSegment sees a face, filled once by CompareFace. outline points into
// the shadow model's nodes and is not owned, so that model must stay unchanged while the face is
// in use.
struct Face {
    gm_point p0;
    gm_vector n;
    // Bit 1 lets the face hide what lies in its own plane; bits 2 and 4 select how IsRim
    // recognises a curve that bounds the face.
    int16_t kind;
    gm_point lo, hi;
    const gm_node* outline;
    int32_t count;
    // It is 0 with kind bit 1, so a point on the plane (side 0) can be hidden, and -1 otherwise,
    // so that sides 0 and 1 both count as in front.
    int sideLimit;  // a side above this is in front
};

struct Split {
    gm_point p;
    int16_t pen;
};

// What one face does to one segment A-B. Splits must be added in order from A to B, because
// CompareAt inserts them in that order. Add does not check the array's size, so a new case must
// keep to two splits at most.
struct Outcome {
    bool hideA = false;  // the piece from A takes the hidden pen
    Split split[2];
    int splits = 0;
    void Add(const gm_point& p, int16_t pen) { split[splits++] = Split{p, pen}; }
};

double SquaredXY(const gm_point& a, const gm_point& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

int Side(const Face& f, const gm_point& q) {
    return gm_point_plane_side(&q, &f.p0, &f.n);
}

// The callers take 0 as outside, 1 as on the outline and 2 as strictly inside.
int Inside(const Face& f, const gm_point& q) {
    return gm_nodepoly_point_inside_xy(&q, f.outline, f.count);
}

// Where the line from q1 toward q2 meets the face's plane.
gm_point Crossing(const Face& f, const gm_point& q1, const gm_point& q2) {
    gm_vector u;
    gm_unitvector_build(&q1, &q2, &u);
    gm_point y;
    gm_line_plane_intersection(&q1, &u, &f.p0, &f.n, &y);
    return y;
}

// The part q1-q2 against the plane: 0 visible, 1 hidden from q1 to the crossing y, 2 hidden from
// y to q2, 3 hidden whole. Both ends on the plane: with kind bit 1 hidden (when the midpoint is
// inside, if checkMid), else visible.
int PlaneTest(const Face& f, const gm_point& q1, const gm_point& q2, int s1, int s2, bool checkMid, gm_point* y) {
    // Sides are -1 behind, 0 on the plane and 1 in front. An end on the plane does not save a
    // segment whose other end is behind: (-1, 0) is hidden whole.
    if ((s1 == -1 && s2 != 1) || (s2 == -1 && s1 != 1)) return 3;
    if (f.kind & 1) {
        if ((s1 == 1 && s2 >= 0) || (s2 == 1 && s1 >= 0)) return 0;
        if (s1 == 0 && s2 == 0) {
            // checkMid is meant for ends that both lie on the outline: the segment between them
            // may run along an edge or outside a concave outline, so the midpoint has to decide.
            if (!checkMid) return 3;
            gm_point mid;
            gm_point_copy_mid(&mid, &q1, &q2);
            return Inside(f, mid) == 2 ? 3 : 0;
        }
    } else if (s1 != -1 && s2 != -1) {
        // Past this branch the pairs left are (-1, 1) and (1, -1), so the line really cuts the
        // plane and Crossing has a point to find. y is written for results 1 and 2 alone.
        return 0;
    }
    *y = Crossing(f, q1, q2);
    return s1 == -1 ? 1 : 2;
}

// The crossing of a-b with v-w in the view plane (z along a-b): false when none counts.
bool OutlineCrossing(const gm_point& a, const gm_point& b, double ab2, const gm_point& v, const gm_point& w,
                     gm_point* x) {
    const double tol2 = 1.2 * g_tol.polygon2;
    double vw2 = SquaredXY(v, w);
    // An edge seen end-on shrinks to a point in the view plane and cannot be crossed.
    if (vw2 < tol2) return false;
    double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = w.x - v.x, dy2 = w.y - v.y;
    bool vertical1 = std::fabs(dx1) < 1e-10, vertical2 = std::fabs(dx2) < 1e-10;
    // The vertical cases are sorted out first because the slope comparison divides by dx1 and dx2.
    if (vertical1 && vertical2) return false;
    if (!vertical1 && !vertical2 && std::fabs(dy1 / dx1 - dy2 / dx2) < 1e-10) return false;
    double det = dx1 * dy2 - dy1 * dx2;
    if (det == 0) return false;
    // t is the position along a-b, 0 at a and 1 at b. With a (0,0), b (10,0), v (4,-1) and w
    // (4,1), det is 20 and t is 8 / 20 = 0.4, so the crossing is at x = 4.
    double t = ((v.x - a.x) * dy2 - (v.y - a.y) * dx2) / det;
    gm_point p{a.x + t * dx1, a.y + t * dy1, 0};
    // The lines are endless, so the crossing must be proved to lie between the ends: it may be no
    // farther from either end than the segment is long. On a segment from 0 to 10, a crossing at
    // 12 is 12 away from a and is refused.
    if (SquaredXY(p, a) > ab2 + tol2 || SquaredXY(p, b) > ab2 + tol2) return false;
    if (SquaredXY(p, v) > vw2 + tol2 || SquaredXY(p, w) > vw2 + tol2) return false;
    double da = SquaredXY(p, a);
    // A crossing at an end of a-b would cut off a piece of no length, so it does not count.
    if (!(da > g_tol.distance2 && da < ab2 - g_tol.distance2)) return false;
    // The root of the ratio of squared lengths is the fraction of the way from a. With ab2 = 100
    // and da = 25 it is 0.5, so z lies halfway between the ends.
    p.z = da < 1e-8 ? a.z : a.z + (b.z - a.z) * std::sqrt(da / ab2);
    *x = p;
    return true;
}

// Segment A-B against a face whose outline it partly leaves (at least one end outside).
void CrossOutline(const Face& f, const gm_point& a, const gm_point& b, int sA, int sB, int iA, int iB, int16_t hp,
                  int16_t pen, Outcome* o) {
    double ab2 = SquaredXY(a, b);
    // A segment seen end-on has no usable crossing in the view plane and keeps its pen.
    if (ab2 < 1.2 * g_tol.polygon2) return;
    bool found = false;
    gm_point x1{0, 0, 0};
    for (int32_t e = 0; e < f.count; ++e) {
        gm_point v = NodePoint(f.outline[e]), w = NodePoint(f.outline[(e + 1) % f.count]);
        gm_point x;
        if (!OutlineCrossing(a, b, ab2, v, w, &x)) continue;
        // The crossing carries the segment's own z, so its side tells whether the segment passes
        // in front of the face or behind it at the outline.
        int sX = Side(f, x);
        gm_point y;
        // A is inside or on the outline and B is outside, so just the piece from A to x can be
        // hidden; from x on the segment has its own pen again. An A on the outline asks for the
        // midpoint test.
        if (iA > 0) {
            switch (PlaneTest(f, a, x, sA, sX, iA == 1, &y)) {
            case 1: o->hideA = true; o->Add(y, pen); break;
            case 2: o->Add(y, hp); o->Add(x, pen); break;
            case 3: o->hideA = true; o->Add(x, pen); break;
            default: break;
            }
            return;
        }
        if (iB > 0) {
            // The test runs backwards, from B to x, so its results are turned round: 1 means
            // hidden from y to B, and 2 means hidden from x to y, which is why x is added before y
            // there.
            switch (PlaneTest(f, b, x, sB, sX, iB == 1, &y)) {
            case 1: o->Add(y, hp); break;
            case 2: o->Add(x, hp); o->Add(y, pen); break;
            case 3: o->Add(x, hp); break;
            default: break;
            }
            return;
        }
        // With both ends outside, the face can cover just the stretch between two crossings, so
        // the first one is kept until a second turns up. A single crossing hides nothing.
        if (!found) {
            x1 = x;
            found = true;
            continue;
        }
        // A segment through a vertex meets both edges that share it and yields the same point
        // twice; the repeat must not pass for the second crossing.
        if (SquaredXY(x, x1) <= g_tol.distance2) continue;
        gm_point x2 = x;
        // Edges come in outline order, not in order along the segment. Crossings found at 7 and
        // then at 3 from A are swapped, so that the splits run from A to B.
        if (SquaredXY(x2, a) < SquaredXY(x1, a)) std::swap(x1, x2);
        switch (PlaneTest(f, x1, x2, Side(f, x1), Side(f, x2), true, &y)) {
        case 1: o->Add(x1, hp); o->Add(y, pen); break;
        case 2: o->Add(y, hp); o->Add(x2, pen); break;
        case 3: o->Add(x1, hp); o->Add(x2, pen); break;
        default: break;
        }
        return;
    }
}

Outcome CompareSegment(const gm_hidecontext* ctx, const Face& f, const gm_point& a, const gm_point& b, int16_t pen) {
    Outcome o;
    // Pieces with GM_PEN_CENTRE take GM_PEN_AUX instead of the context's pen. CompareAt works out
    // the same value and compares split pens with it, so the two must stay alike.
    int16_t hp = pen == GM_PEN_CENTRE ? int16_t(GM_PEN_AUX) : ctx->pen;
    int sA = Side(f, a), sB = Side(f, b);
    // A straight segment with both ends in front of the plane cannot pass behind it.
    if (sA > f.sideLimit && sB > f.sideLimit) return o;
    if ((a.x < f.lo.x && b.x < f.lo.x) || (a.x > f.hi.x && b.x > f.hi.x) || (a.y < f.lo.y && b.y < f.lo.y) ||
        (a.y > f.hi.y && b.y > f.hi.y))
        return o;
    int iA = Inside(f, a), iB = Inside(f, b);
    gm_point y;
    // Both ends lie on the outline, so if they also lie in the plane the midpoint must show
    // whether the segment crosses the face's inside.
    if (iA == 1 && iB == 1) {
        switch (PlaneTest(f, a, b, sA, sB, true, &y)) {
        case 1: o.hideA = true; o.Add(y, pen); break;
        case 2: o.Add(y, hp); break;
        case 3: o.hideA = true; break;
        default: break;
        }
    } else if (SquaredXY(a, b) < ctx->minlength2) {
        // A segment shorter than minlength in the view plane is not split; one hidden end hides it
        // whole. An end on the outline counts when it is strictly behind, an end inside also when
        // it lies in the plane of a face with kind bit 1.
        auto hides = [&](int inside, int side) {
            return (inside == 2 && side <= f.sideLimit) || (inside == 1 && side == -1);
        };
        o.hideA = hides(iA, sA) || hides(iB, sB);
    } else if (iA > 0 && iB > 0) {
        // At least one end is strictly inside here, so the midpoint need not be asked.
        switch (PlaneTest(f, a, b, sA, sB, false, &y)) {
        case 1: o.hideA = true; o.Add(y, pen); break;
        case 2: o.Add(y, hp); break;
        case 3: o.hideA = true; break;
        default: break;
        }
    } else {
        CrossOutline(f, a, b, sA, sB, iA, iB, hp, pen, &o);
    }
    return o;
}

// Gathered over the whole picture for one face, then turned into the context's state by
// CompareFace. CompareCurve also uses a fresh one per segment to learn whether that segment
// changed.
struct Tally {
    bool seenVisible = false;
    bool newlyHidden = false;
};

// Compares the segment from pic node k to the next vertex and applies the outcome: the number of
// split nodes inserted behind k.
int32_t CompareAt(gm_hidecontext* ctx, const Face& f, int32_t k, Tally* tally) {
    gm_model* pic = &ctx->pic;
    int16_t pen = pic->nodes[k].attr;
    int16_t hp = pen == GM_PEN_CENTRE ? int16_t(GM_PEN_AUX) : ctx->pen;
    Outcome o = CompareSegment(ctx, f, NodePoint(pic->nodes[k]), NodePoint(pic->nodes[k + 1]), pen);
    // A node's attr is the pen of the piece that starts there, so hiding the piece from A changes
    // node k itself and needs no new node.
    if (o.hideA) pic->nodes[k].attr = hp;
    int16_t current = pic->nodes[k].attr;
    int32_t inserted = 0;
    bool visible = !o.hideA;
    for (int s = 0; s < o.splits; ++s) {
        if (o.split[s].pen == current) continue;
        gm_node node = MakeNode(GM_SPLIT_POINT, o.split[s].pen, o.split[s].p);
        // The index keeps the splits in order from A to B. If an insert fails, the loop stops and
        // the return value counts the nodes that did go in, which the callers rely on to step over
        // them.
        if (gm_model_insert_node(pic, k + 1 + inserted, &node) != 0) break;
        ++inserted;
        current = o.split[s].pen;
        if (current != hp) visible = true;
    }
    if (o.hideA || inserted > 0) tally->newlyHidden = true;
    if (visible) tally->seenVisible = true;
    return inserted;
}

void EraseRange(gm_model* m, int32_t from, int32_t to) {
    if (to <= from) return;
    std::memmove(m->nodes + from, m->nodes + to, static_cast<size_t>(m->count - to) * sizeof(gm_node));
    m->count -= to - from;
}

// Tells whether the curve is the circle on which the face's outline lies: same centre as p0,
// parallel normal and a radius that reaches the first outline vertex (in mode 2 the last one will
// do too). CompareCurve leaves such a curve visible.
bool IsRim(const Face& f, int rimMode, const gm_node* curve) {
    if (rimMode == 0) return false;
    bool circle = curve[0].type == GM_CIRCLE_CENTRE;
    // An ellipse qualifies if its axis ratio is 1 within 0.001. The circle test must come first,
    // since a circle has three nodes and no curve[3].
    if (!circle && std::fabs(curve[3].data.d[2] - 1.0) > 0.001) return false;
    gm_point c = NodePoint(curve[0]);
    gm_vector d{c.x - f.p0.x, c.y - f.p0.y, c.z - f.p0.z};
    if (gm_vector_dotproduct(&d, &d) > g_tol.distance2) return false;
    gm_vector normal = NodePoint(curve[1]);
    // The absolute value accepts normals that point in opposite directions.
    if (std::fabs(gm_vector_dotproduct(&normal, &f.n)) <= g_tol.angleCos) return false;
    double r2;
    if (circle) {
        r2 = curve[2].data.d[0] * curve[2].data.d[0];
    } else {
        gm_vector major = NodePoint(curve[2]);
        r2 = gm_vector_dotproduct(&major, &major);
    }
    auto through = [&](const gm_node& vertex) {
        gm_point v = NodePoint(vertex);
        gm_vector e{v.x - f.p0.x, v.y - f.p0.y, v.z - f.p0.z};
        return std::fabs(r2 - gm_vector_dotproduct(&e, &e)) <= g_tol.distance2;
    };
    return through(f.outline[0]) || (rimMode == 2 && through(f.outline[f.count - 1]));
}

// A curve at i with its chain: the index behind the chain.
int32_t CompareCurve(gm_hidecontext* ctx, const Face& f, int rimMode, int32_t i, Tally* tally) {
    gm_model* pic = &ctx->pic;
    int32_t run = pic->nodes[i].type == GM_ELLIPSE_CENTRE ? 4 : 3;
    if (pic->count - i < run) return i + 1;
    int32_t chainStart = i + run, chainEnd = chainStart;
    while (chainEnd < pic->count && pic->nodes[chainEnd].type == GM_SPLIT_POINT) ++chainEnd;
    // A curve that an earlier face hid completely now has an exempt pen. Its chain has no more use
    // and is removed, so the next node moves to chainStart.
    if (ExemptPen(ctx, pic->nodes[i].attr)) {
        EraseRange(pic, chainStart, chainEnd);
        return chainStart;
    }
    if (IsRim(f, rimMode, pic->nodes + i)) {
        tally->seenVisible = true;
        return chainEnd;
    }
    // GM_PEN_CENTRE has to be looked for before the comparison, which may overwrite the pens that
    // show it.
    bool met97 = pic->nodes[i].attr == GM_PEN_CENTRE, touched = false;
    for (int32_t k = chainStart; k < chainEnd; ++k) met97 = met97 || pic->nodes[k].attr == GM_PEN_CENTRE;
    for (int32_t k = chainStart; k + 1 < chainEnd; ++k) {
        // A piece hidden by an earlier face is not compared again, but it still counts as touched,
        // so the curve's pen is worked out anew below.
        if (ExemptPen(ctx, pic->nodes[k].attr)) {
            touched = true;
            continue;
        }
        Tally segment;
        int32_t inserted = CompareAt(ctx, f, k, &segment);
        touched = touched || segment.newlyHidden;
        tally->seenVisible = tally->seenVisible || segment.seenVisible;
        tally->newlyHidden = tally->newlyHidden || segment.newlyHidden;
        // Inserted nodes lengthen the chain, and k jumps over them so that pieces just cut are not
        // compared with the same face again.
        chainEnd += inserted;
        k += inserted;
    }
    // The curve node sums up its chain: with a visible piece left it gets the internal pen that
    // RebuildCurves looks for, otherwise the hidden pen. The last chain node starts no piece and
    // is not asked.
    if (touched) {
        bool visibleLeft = false;
        for (int32_t k = chainStart; k + 1 < chainEnd; ++k)
            visibleLeft = visibleLeft || !HiddenPen(ctx, pic->nodes[k].attr);
        int16_t pen = visibleLeft ? kPartlyHiddenCurve : met97 ? int16_t(GM_PEN_AUX) : ctx->pen;
        pic->nodes[i].attr = pen;
    }
    return chainEnd;
}

}  // namespace

// head must point at the face's four leading nodes (plane point with kind, normal, lower and upper
// corner), followed directly by the vertices.
void CompareFace(gm_hidecontext* ctx, const gm_node* head, int32_t vertexCount) {
    Face f;
    f.p0 = NodePoint(head[0]);
    f.kind = head[0].attr;
    f.n = NodePoint(head[1]);
    f.lo = NodePoint(head[2]);
    f.hi = NodePoint(head[3]);
    f.outline = head + 4;
    f.count = vertexCount;
    f.sideLimit = (f.kind & 1) ? 0 : -1;
    // Bit 4 wins over bit 2.
    int rimMode = (f.kind & 4) ? 2 : (f.kind & 2) ? 1 : 0;
    Tally tally;
    gm_model* pic = &ctx->pic;
    int32_t i = 0;
    while (i < pic->count) {
        int16_t type = pic->nodes[i].type;
        if (type == GM_POLYLINE_FIRST) {
            int32_t k = i;
            while (k + 1 < pic->count && pic->nodes[k].type != GM_POLYLINE_LAST) {
                int16_t next = pic->nodes[k + 1].type;
                if (next != GM_POLYLINE_NEXT && next != GM_SPLIT_POINT && next != GM_POLYLINE_LAST) break;
                // With two splits inserted, k advances by 2 here and by 1 below, which lands on
                // the segment's old end vertex.
                if (!ExemptPen(ctx, pic->nodes[k].attr)) k += CompareAt(ctx, f, k, &tally);
                ++k;
            }
            i = k + 1;
        } else if (type == GM_ELLIPSE_CENTRE || type == GM_CIRCLE_CENTRE) {
            i = CompareCurve(ctx, f, rimMode, i, &tally);
        } else {
            ++i;
        }
    }
    // State 2 means that no compared piece stayed visible for this face, and it overrides state 1.
    // State 1 is set from 0 alone and is not taken back by later faces.
    if (!tally.seenVisible) ctx->state = 2;
    else if (tally.newlyHidden && ctx->state == 0) ctx->state = 1;
}

}  // namespace sorvel

using namespace sorvel;

// The shadow model must have been through gm_edgepic_hide_init_shadow with the same eye, since the
// faces and their boxes are compared with the picture in eye coordinates. May be called for
// several shadows; once the state is 2 further calls return at once.
SORVEL_API int32_t gm_edgepic_hide_cmp(gm_hidecontext* ctx, const gm_model* shadow) {
    if (!ctx) return GM_ERR_INPUT;
    int16_t object = 0;
    int32_t i = 0;
    while (i < shadow->count && ctx->state != 2 && ctx->state != -1) {
        const gm_node& n = shadow->nodes[i];
        if (n.type == GM_OBJECT_MARKER) object = n.attr;
        if (n.type != GM_HFACE_PLANE) {
            ++i;
            continue;
        }
        // i moves on before the exclusion test, so an excluded face is skipped and its other nodes
        // pass by as nodes of no interest.
        int32_t f = i++;
        if (ctx->excluded1 != 0 && (object == ctx->excluded1 || object == ctx->excluded2)) continue;
        // Four leading nodes and three vertices are the least a face can have.
        if (shadow->count - f < 7) break;
        int32_t vertices = 0;
        i = f + 4;
        while (i < shadow->count && shadow->nodes[i].type == GM_HFACE_VERTEX) {
            ++vertices;
            ++i;
        }
        gm_point lo = NodePoint(shadow->nodes[f + 2]), hi = NodePoint(shadow->nodes[f + 3]);
        // A face beside the picture's box cannot cover it, and one wholly below its lowest z lies
        // behind everything. A face above the box in z must still be compared.
        if (lo.x > ctx->upper.x || hi.x < ctx->lower.x || lo.y > ctx->upper.y || hi.y < ctx->lower.y ||
            hi.z < ctx->lower.z)
            continue;
        CompareFace(ctx, shadow->nodes + f, vertices);
    }
    return ctx->state;
}
