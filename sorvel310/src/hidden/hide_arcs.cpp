// Hidden-line removal, curves in the result: an arc or circle whose chain was partly hidden is
// replaced by arcs of its visible and hidden runs, visible runs shortened by the gap where they
// meet hidden ones; the chains of the other curves are dropped. The internal pen -97 ends here.
#include <cmath>
#include <vector>

#include "hidden/hidecontext.h"

namespace sorvel {

namespace {

struct Run {
    int16_t pen;
    double start, end;
};

double AngleOf(const gm_point& p, const gm_point& c, const gm_vector& e, const gm_vector& f) {
    gm_vector d{p.x - c.x, p.y - c.y, p.z - c.z};
    double a = std::atan2(gm_vector_dotproduct(&d, &f), gm_vector_dotproduct(&d, &e));
    return a < 0 ? a + kTwoPi : a;
}

void Rebuild(const gm_hidecontext* ctx, const gm_node* curve, const gm_node* chain, int32_t length, gm_model* out) {
    bool circle = curve[0].type == GM_CIRCLE_CENTRE;
    gm_point c = NodePoint(curve[0]);
    gm_vector normal = NodePoint(curve[1]);
    gm_vector major, e;
    double radius, ratio;
    if (circle) {
        double stored = curve[2].data.d[0];
        radius = std::max(stored, 0.1);
        ratio = 1.0;
        gm_point first = NodePoint(chain[0]);
        gm_unitvector_build(&c, &first, &e);
        major = gm_vector{e.x * radius, e.y * radius, e.z * radius};
    } else {
        major = NodePoint(curve[2]);
        double length2 = gm_vector_dotproduct(&major, &major);
        radius = length2 < 1e-8 ? 0.1 : std::sqrt(length2);
        ratio = curve[3].data.d[2];
        e = major;
        gm_vector_normalize(&e);
    }
    gm_vector f;
    gm_vector_crossproduct_normalized(&normal, &e, &f);
    std::vector<Run> runs;
    int32_t k = 0;
    while (k + 1 < length) {
        int32_t from = k;
        int16_t pen = chain[k].attr;
        while (k + 1 < length && chain[k].attr == pen) ++k;
        double a1 = AngleOf(NodePoint(chain[from]), c, e, f), a2 = AngleOf(NodePoint(chain[k]), c, e, f);
        while (a2 < a1) a2 += kTwoPi;
        runs.push_back(Run{pen, a1, a2});
    }
    if (runs.empty()) return;
    // The last run of a circle ends at the chain's first point again; a first run of its pen goes on
    // from there. The first run's angles may come out a turn up (its start lies on the major
    // direction, where the measured angle can round to 2 pi), so its length is what carries over.
    if (circle && runs.size() > 1 && runs.front().pen == runs.back().pen) {
        runs.back().end += runs.front().end - runs.front().start;
        runs.erase(runs.begin());
    }
    double shorten = ctx->gap / radius;
    for (size_t r = 0; r < runs.size(); ++r) {
        Run run = runs[r];
        if (run.pen == GM_PEN_AUX) continue;
        if (!HiddenPen(ctx, run.pen) && runs.size() > 1) {
            if (circle || r > 0) run.start += shorten;
            if (circle || r + 1 < runs.size()) run.end -= shorten;
        }
        if (run.end - run.start > ctx->minlength / radius)
            gm_ellipse(out, run.pen, &c, &normal, &major, run.start, run.end, ratio);
    }
}

}  // namespace

void RebuildCurves(const gm_hidecontext* ctx, const gm_node* nodes, int32_t count, gm_model* out) {
    gm_model_prealloc(out, count);
    int32_t i = 0;
    while (i < count) {
        const gm_node& n = nodes[i];
        int32_t run = n.type == GM_ELLIPSE_CENTRE ? 4 : n.type == GM_CIRCLE_CENTRE ? 3 : 0;
        if (run == 0 || count - i < run) {
            gm_model_append_node(out, &n);
            ++i;
            continue;
        }
        int32_t chain = i + run, end = chain;
        while (end < count && nodes[end].type == GM_SPLIT_POINT) ++end;
        if (n.attr == kPartlyHiddenCurve) {
            Rebuild(ctx, nodes + i, nodes + chain, end - chain, out);
        } else {
            for (int32_t k = i; k < chain; ++k) gm_model_append_node(out, &nodes[k]);
        }
        i = end;
    }
}

}  // namespace sorvel
