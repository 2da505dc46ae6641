// Hidden-line removal, result: the working picture is tidied into a plain edge picture. Split
// nodes become polyline ends and starts, visible pieces stop the gap short of hidden ones, short
// visible stretches are dropped, partly hidden curves are rebuilt from their chains, and the
// picture goes back to world coordinates into the caller's model.
#include <cstdlib>
#include <vector>

#include "hidden/hidecontext.h"

namespace sorvel {

namespace {

typedef std::vector<gm_node> Nodes;

// No piece starts at a polyline's last node, so its pen is cleared. For the other types the pen
// stays, and a former split node goes on carrying the pen of its piece.
void SetType(gm_node& n, int16_t type) {
    n.type = type;
    if (type == GM_POLYLINE_LAST) n.attr = 0;
}

// Resolves the split nodes of one polyline (its 1001 node first).
void ResolvePolyline(const gm_hidecontext* ctx, Nodes& poly) {
    // A visible piece must still have minlength after losing the gap at one end. With gap 1 and
    // minlength 1, a piece of 1.5 is dropped and one of 3 is cut to 2.
    const double keep = ctx->gap + ctx->minlength;
    const bool gapped = ctx->gap > g_tol.distance;
    // The pen of the piece that ends at node k.
    int16_t running = poly[0].attr;
    size_t k = 1;
    while (k < poly.size()) {
        gm_node& x = poly[k];
        if (x.type != GM_SPLIT_POINT) {
            running = x.attr;
            if (x.type == GM_POLYLINE_LAST) break;
            ++k;
            continue;
        }
        int16_t pen = x.attr;
        // The pen does not change here, so the split is needless; k stays, as the next node moves
        // into its place.
        if (pen == running) {
            poly.erase(poly.begin() + k);
            continue;
        }
        bool wasVisible = !HiddenPen(ctx, running), nowVisible = !HiddenPen(ctx, pen);
        // Pen and point are copied because the inserts and erases below move the nodes, after
        // which x must not be used.
        gm_point px = NodePoint(x);
        if (wasVisible && !nowVisible) {
            size_t prev = k - 1;
            gm_point pp = NodePoint(poly[prev]);
            if (gm_distance(&pp, &px) >= keep) {
                if (gapped) {
                    gm_point end;
                    // The visible piece ends the gap before the split, and the split node itself
                    // starts a new polyline for the hidden piece.
                    gm_point_move_p(&end, &px, &pp, ctx->gap);
                    poly.insert(poly.begin() + k, MakeNode(GM_POLYLINE_LAST, 0, end));
                    ++k;
                    SetType(poly[k], GM_POLYLINE_FIRST);
                } else {
                    SetType(poly[k], GM_POLYLINE_NEXT);
                }
            } else if (poly[prev].type == GM_POLYLINE_FIRST) {
                // The short visible piece was the polyline's first, so its start node goes and the
                // split node starts the polyline instead. k follows the split node down by one.
                poly.erase(poly.begin() + prev);
                --k;
                SetType(poly[k], GM_POLYLINE_FIRST);
            } else {
                // The short visible piece is left out: the line ends at the node before it and
                // starts again at the split.
                SetType(poly[prev], GM_POLYLINE_LAST);
                SetType(poly[k], GM_POLYLINE_FIRST);
            }
        } else if (!wasVisible && nowVisible && k + 1 < poly.size()) {
            size_t z = k + 1;
            gm_point pz = NodePoint(poly[z]);
            // Measured up to the next node, whatever its type. When the piece is too short, the
            // line ends at the split and starts again at that node, which is dropped if nothing
            // follows it.
            if (gm_distance(&px, &pz) < keep) {
                SetType(poly[k], GM_POLYLINE_LAST);
                if (poly[z].type == GM_POLYLINE_LAST) poly.erase(poly.begin() + z);
                else SetType(poly[z], GM_POLYLINE_FIRST);
            } else if (gapped) {
                SetType(poly[k], GM_POLYLINE_LAST);
                gm_point start;
                gm_point_move_p(&start, &px, &pz, ctx->gap);
                // A visible window trimmed here is measured again at its far end. With gap 1 and
                // minlength 1, a window of 2.5 starts at 1, has 1.5 left, which is under 2, and is
                // dropped; a window of 5 keeps 3.
                poly.insert(poly.begin() + z, MakeNode(GM_POLYLINE_FIRST, pen, start));
                ++k;
            } else {
                SetType(poly[k], GM_POLYLINE_NEXT);
            }
        } else {
            // Two visible or two hidden pens meet, so the line runs on without a gap.
            SetType(poly[k], GM_POLYLINE_NEXT);
        }
        running = pen;
        ++k;
    }
}

// Markers dropped and polylines resolved.
Nodes Tidy(const gm_hidecontext* ctx) {
    const gm_model& pic = ctx->pic;
    Nodes out;
    out.reserve(static_cast<size_t>(pic.count) + 16);
    int32_t i = 0;
    while (i < pic.count) {
        const gm_node& n = pic.nodes[i];
        if (n.type == GM_OBJECT_MARKER) {
            ++i;
            continue;
        }
        // Curves and their chains pass through unchanged; RebuildCurves needs the chains.
        if (n.type != GM_POLYLINE_FIRST) {
            out.push_back(n);
            ++i;
            continue;
        }
        Nodes poly{n};
        ++i;
        while (i < pic.count) {
            int16_t t = pic.nodes[i].type;
            if (t != GM_POLYLINE_NEXT && t != GM_SPLIT_POINT && t != GM_POLYLINE_LAST) break;
            poly.push_back(pic.nodes[i++]);
            if (t == GM_POLYLINE_LAST) break;
        }
        ResolvePolyline(ctx, poly);
        out.insert(out.end(), poly.begin(), poly.end());
    }
    return out;
}

void Free(gm_hidecontext* ctx) {
    gm_model_reset(&ctx->pic);
    std::free(ctx);
}

}  // namespace

}  // namespace sorvel

using namespace sorvel;

// Ends the context's life: it is freed whatever the state, so ctx must not be used afterwards. out
// is replaced for states 1 and 2 and left alone otherwise, so at state 0 the caller's own edges
// still hold.
SORVEL_API int32_t gm_edgepic_hide_get_result(gm_hidecontext* ctx, gm_model* out) {
    if (!ctx) return GM_ERR_INPUT;
    int32_t state = static_cast<int16_t>(ctx->state);
    if (state == 1 || state == 2) {
        Nodes tidy = Tidy(ctx);
        gm_model result{nullptr, 0, 0};
        RebuildCurves(ctx, tidy.data(), static_cast<int32_t>(tidy.size()), &result);
        assert(std::none_of(result.nodes, result.nodes + result.count,
                            [](const gm_node& n) { return n.attr == kPartlyHiddenCurve; }));
        // Undoes the transformation of HideInit, which was skipped for a straight-down eye. After
        // this the caller's model takes over the result's nodes, so result is not reset here.
        if (!ctx->untransformed) gm_model_trans_from_cs(&result, &ctx->cs);
        // The caller's model is replaced once the whole result is at hand.
        gm_model_reset(out);
        *out = result;
    }
    Free(ctx);
    return state;
}
