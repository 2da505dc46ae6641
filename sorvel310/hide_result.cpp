// Hidden-line removal, result: the working picture is tidied into a plain edge picture. Split
// nodes become polyline ends and starts, visible pieces stop the gap short of hidden ones, short
// visible stretches are dropped, partly hidden curves are rebuilt from their chains, and the
// picture goes back to world coordinates into the caller's model.
#include <cstdlib>
#include <vector>

#include "hidecontext.h"

namespace sorvel {

namespace {

typedef std::vector<gm_node> Nodes;

void SetType(gm_node& n, int16_t type) {
    n.type = type;
    if (type == 1003) n.attr = 0;
}

// Resolves the split nodes of one polyline (its 1001 node first).
void ResolvePolyline(const gm_hidecontext* ctx, Nodes& poly) {
    const double keep = ctx->gap + ctx->minlength;
    const bool gapped = ctx->gap > g_tol.distance;
    int16_t running = poly[0].attr;
    size_t k = 1;
    while (k < poly.size()) {
        gm_node& x = poly[k];
        if (x.type != 99) {
            running = x.attr;
            if (x.type == 1003) break;
            ++k;
            continue;
        }
        int16_t pen = x.attr;
        if (pen == running) {
            poly.erase(poly.begin() + k);
            continue;
        }
        bool wasVisible = !HiddenPen(ctx, running), nowVisible = !HiddenPen(ctx, pen);
        gm_point px = NodePoint(x);
        if (wasVisible && !nowVisible) {
            size_t prev = k - 1;
            gm_point pp = NodePoint(poly[prev]);
            if (gm_distance(&pp, &px) >= keep) {
                if (gapped) {
                    gm_point end;
                    gm_point_move_p(&end, &px, &pp, ctx->gap);
                    poly.insert(poly.begin() + k, MakeNode(1003, 0, end));
                    ++k;
                    SetType(poly[k], 1001);
                } else {
                    SetType(poly[k], 1002);
                }
            } else if (poly[prev].type == 1001) {
                poly.erase(poly.begin() + prev);
                --k;
                SetType(poly[k], 1001);
            } else {
                SetType(poly[prev], 1003);
                SetType(poly[k], 1001);
            }
        } else if (!wasVisible && nowVisible && k + 1 < poly.size()) {
            size_t z = k + 1;
            gm_point pz = NodePoint(poly[z]);
            if (gm_distance(&px, &pz) < keep) {
                SetType(poly[k], 1003);
                if (poly[z].type == 1003) poly.erase(poly.begin() + z);
                else SetType(poly[z], 1001);
            } else if (gapped) {
                SetType(poly[k], 1003);
                gm_point start;
                gm_point_move_p(&start, &px, &pz, ctx->gap);
                poly.insert(poly.begin() + z, MakeNode(1001, pen, start));
                ++k;
            } else {
                SetType(poly[k], 1002);
            }
        } else {
            SetType(poly[k], 1002);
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
        if (n.type == 98) {
            ++i;
            continue;
        }
        if (n.type != 1001) {
            out.push_back(n);
            ++i;
            continue;
        }
        Nodes poly{n};
        ++i;
        while (i < pic.count) {
            int16_t t = pic.nodes[i].type;
            if (t != 1002 && t != 99 && t != 1003) break;
            poly.push_back(pic.nodes[i++]);
            if (t == 1003) break;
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

SORVEL_API int32_t gm_edgepic_hide_get_result(gm_hidecontext* ctx, gm_model* out) {
    if (!ctx) return -1;
    int32_t state = static_cast<int16_t>(ctx->state);
    if (state == 1 || state == 2) {
        Nodes tidy = Tidy(ctx);
        gm_model result{nullptr, 0, 0};
        RebuildCurves(ctx, tidy.data(), static_cast<int32_t>(tidy.size()), &result);
        if (!ctx->untransformed) gm_model_trans_from_cs(&result, &ctx->cs);
        // The caller's model is replaced once the whole result is at hand.
        gm_model_reset(out);
        *out = result;
    }
    Free(ctx);
    return state;
}
