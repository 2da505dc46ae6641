// Hidden-line removal, preparation: the engine's default options, the context made from an edge
// picture (in eye coordinates, with arcs and circles followed by chains of type-99 points that
// stand for them while they are compared) and the preparation of a shadow model.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "hidden/hidecontext.h"

using namespace sorvel;

namespace {

// Used when HideInit gets no options, and shared by the whole process; contexts copy the values,
// so a later change does not affect those already made.
gm_hideoptions g_defaults = {GM_PEN_HIDDEN, 16, 1.0, 1.0};

// Guards the defaults alone; options handed straight to HideInit just need more than 2 segments.
bool ValidSegments(int16_t s) {
    return s == 16 || s == 24 || s == 32 || s == 48 || s == 64;
}

// Enough room for the points of an arc at the coarsest to finest step a context uses.
constexpr int32_t kChainPoints = 1024;

// A node's pen belongs to the piece that starts there, so the last node gets 0. An open chain of 5
// points has 4 pieces; a closed one of 16 points gets its first point again as a 17th node and has
// 16 pieces.
void AppendChain(gm_model* out, const std::vector<gm_point>& points, int32_t count, int16_t pen, bool closed) {
    // Pen 0 is kept for the end node, so a curve of pen 0 gets pieces of pen 1.
    int16_t chainPen = pen == 0 ? 1 : pen;
    for (int32_t k = 0; k < count; ++k) {
        bool last = !closed && k == count - 1;
        AppendPoint(out, GM_SPLIT_POINT, last ? int16_t(0) : chainPen, &points[k]);
    }
    if (closed && count > 0) AppendPoint(out, GM_SPLIT_POINT, 0, &points[0]);
}

// The picture with a chain of type-99 points behind every arc and circle that is compared.
bool AddChains(gm_hidecontext* ctx, const gm_model* in, gm_model* out) {
    // gm_poly_circle is given no buffer size, so the buffer must hold at least ctx->segments
    // points.
    std::vector<gm_point> points(static_cast<size_t>(std::max<int32_t>(kChainPoints, ctx->segments)));
    if (gm_model_prealloc(out, in->count) != 0) return false;
    for (int32_t i = 0; i < in->count; ++i) {
        const gm_node& n = in->nodes[i];
        gm_model_append_node(out, &n);
        // A curve whose nodes are cut short by the end of the model is copied node by node without
        // a chain, as is a curve with an exempt pen.
        bool arc = n.type == GM_ELLIPSE_CENTRE && in->count - i >= 4;
        bool circle = n.type == GM_CIRCLE_CENTRE && in->count - i >= 3;
        if ((!arc && !circle) || ExemptPen(ctx, n.attr)) continue;
        const gm_node* g = in->nodes + i;
        int run = arc ? 4 : 3;
        // The chain has to follow the curve's last node, because CompareCurve looks for it right
        // behind the 3 or 4 curve nodes.
        for (int k = 1; k < run; ++k) gm_model_append_node(out, &g[k]);
        gm_point centre = NodePoint(g[0]);
        gm_vector normal = NodePoint(g[1]);
        if (arc) {
            gm_vector major = NodePoint(g[2]);
            int32_t count = gm_poly_ellipse(&centre, &normal, &major, g[3].data.d[0], g[3].data.d[1],
                                            g[3].data.d[2], ctx->step, points.data(),
                                            static_cast<int32_t>(points.size()));
            // The end node gets pen 0 inside AppendChain; without points the curve simply has an
            // empty chain.
            if (count > 0) AppendChain(out, points, count, n.attr, false);
        } else {
            gm_poly_circle(&centre, g[2].data.d[0], &normal, nullptr, points.data(), ctx->segments);
            AppendChain(out, points, ctx->segments, n.attr, true);
        }
        // The loop's own ++i accounts for the remaining node.
        i += run - 1;
    }
    return true;
}

// The first line vertex sets both corners, so the origin does not slip into the box. Returns false
// when the picture has no line vertex, and HideInit then makes no context.
bool PictureBox(gm_hidecontext* ctx) {
    bool any = false;
    for (int32_t i = 0; i < ctx->pic.count; ++i) {
        const gm_node& n = ctx->pic.nodes[i];
        if (!IsLineVertex(n.type)) continue;
        gm_point p = NodePoint(n);
        if (!any) {
            ctx->lower = ctx->upper = p;
            any = true;
            continue;
        }
        ctx->lower.x = std::min(ctx->lower.x, p.x);
        ctx->lower.y = std::min(ctx->lower.y, p.y);
        ctx->lower.z = std::min(ctx->lower.z, p.z);
        ctx->upper.x = std::max(ctx->upper.x, p.x);
        ctx->upper.y = std::max(ctx->upper.y, p.y);
        ctx->upper.z = std::max(ctx->upper.z, p.z);
    }
    return any;
}

// The context comes from calloc, so it goes back with free, after the nodes it owns.
void Free(gm_hidecontext* ctx) {
    gm_model_reset(&ctx->pic);
    std::free(ctx);
}

}  // namespace

namespace sorvel {

// Returns null when memory runs out or there is nothing to compare. Otherwise the caller owns the
// context until gm_edgepic_hide_get_result, which frees it. eye must not be null; options may be.
gm_hidecontext* HideInit(const gm_model* edges, const gm_eyeinfo* eye, const gm_hideoptions* options,
                         int16_t excluded1, int16_t excluded2) {
    // Zeroed memory gives state 0 and an empty picture, so Free can be called on the context
    // before the picture has been filled.
    auto* ctx = static_cast<gm_hidecontext*>(std::calloc(1, sizeof(gm_hidecontext)));
    if (!ctx) {
        ReportError("Out of memory");
        return nullptr;
    }
    const gm_hideoptions& o = options ? *options : g_defaults;
    ctx->pen = o.pen;
    // 24 segments give a step of 15 degrees; 2 or fewer fall back to 16.
    ctx->segments = o.segments > 2 ? o.segments : 16;
    ctx->step = kTwoPi / ctx->segments;
    ctx->gap = o.gap;
    ctx->minlength = o.minlength;
    // Kept squared because CompareSegment compares it with squared lengths.
    ctx->minlength2 = o.minlength * o.minlength;
    ctx->excluded1 = excluded1;
    ctx->excluded2 = excluded2;
    ctx->cs = eye->cs;
    ctx->untransformed = StraightDown(eye) ? 1 : 0;
    // The work is done on a copy, so the caller's edges stay in world coordinates.
    gm_model copy{nullptr, 0, 0};
    if (gm_model_append_model(&copy, edges) != 0) {
        Free(ctx);
        return nullptr;
    }
    // The transformation must come before AddChains and PictureBox, so that chains and box are
    // made in eye coordinates.
    if (!ctx->untransformed) gm_model_trans_to_cs(&copy, &ctx->cs);
    bool chained = AddChains(ctx, &copy, &ctx->pic);
    gm_model_reset(&copy);
    if (!chained || !PictureBox(ctx)) {
        Free(ctx);
        return nullptr;
    }
    return ctx;
}

}  // namespace sorvel

SORVEL_API void gm_edgepic_hide_get_default_options(gm_hideoptions* out) {
    *out = g_defaults;
}

// An unlisted segment count is ignored while the other values are taken: 20 leaves the former
// count in place.
SORVEL_API void gm_edgepic_hide_set_default_options(const gm_hideoptions* in) {
    g_defaults.pen = in->pen;
    g_defaults.gap = in->gap;
    g_defaults.minlength = in->minlength;
    if (ValidSegments(in->segments)) g_defaults.segments = in->segments;
}

// The two zeros mean that no object's faces are excluded.
SORVEL_API gm_hidecontext* gm_edgepic_hide_init(const gm_model* edges, const gm_eyeinfo* eye,
                                                const gm_hideoptions* options) {
    return HideInit(edges, eye, options, 0, 0);
}

// Brings plane points, normals and vertices into eye coordinates and writes each face's box. The
// model is changed in place, so a second call with a slanted eye would transform it again. Looking
// straight down, just the boxes need work.
SORVEL_API int32_t gm_edgepic_hide_init_shadow(gm_model* shadow, const gm_eyeinfo* eye) {
    bool transform = !StraightDown(eye);
    int32_t boxAt = -1;  // index of the current face's 503 node
    double headZ = 0;
    bool first = false;
    gm_point lo{0, 0, 0}, hi{0, 0, 0};
    // A face's box is complete only after its last vertex, so it is written when the next face
    // starts and once more after the loop. A face without vertices or without the pair of box
    // nodes is left as it is.
    auto finish = [&]() {
        if (boxAt < 0 || first || boxAt + 1 >= shadow->count || shadow->nodes[boxAt + 1].type != GM_HFACE_UPPER) return;
        // The box grows by the tolerance in x and y, so that segments on the outline are not
        // turned away by the box test; z keeps its exact range.
        lo.x -= g_tol.polygon;
        lo.y -= g_tol.polygon;
        hi.x += g_tol.polygon;
        hi.y += g_tol.polygon;
        SetNodePoint(shadow->nodes[boxAt], lo);
        SetNodePoint(shadow->nodes[boxAt + 1], hi);
    };
    for (int32_t i = 0; i < shadow->count; ++i) {
        gm_node& n = shadow->nodes[i];
        gm_point p = NodePoint(n);
        switch (n.type) {
        case GM_HFACE_PLANE:
            finish();
            if (transform) gm_point_trans_to_cs(&p, &eye->cs, &p);
            SetNodePoint(n, p);
            headZ = p.z;
            boxAt = -1;
            first = true;
            break;
        case GM_HFACE_NORMAL:
            if (transform) gm_vector_trans_to_cs(&p, &eye->cs, &p);
            SetNodePoint(n, p);
            break;
        case GM_HFACE_LOWER:
            if (boxAt < 0) boxAt = i;
            break;
        case GM_HFACE_VERTEX:
            if (transform) gm_point_trans_to_cs(&p, &eye->cs, &p);
            SetNodePoint(n, p);
            if (first) {
                lo = hi = p;
                // The plane point counts for z but not for x and y. With the point at z = 5 and
                // vertices at 2 and 3, the box runs from 2 to 5.
                lo.z = std::min(lo.z, headZ);
                hi.z = std::max(hi.z, headZ);
                first = false;
            } else {
                lo.x = std::min(lo.x, p.x);
                lo.y = std::min(lo.y, p.y);
                lo.z = std::min(lo.z, p.z);
                hi.x = std::max(hi.x, p.x);
                hi.y = std::max(hi.y, p.y);
                hi.z = std::max(hi.z, p.z);
            }
            break;
        default:
            break;
        }
    }
    finish();
    return 0;
}
