// Preparing an edge picture for drawing: removing the lines of a pen (hidden pieces, auxiliary
// edges), turning circles and arcs into polylines, flattening onto z = 0, and its bounding box.
#include <cmath>
#include <vector>

#include "models/shapes.h"

using namespace sorvel;

namespace {

// Polyline points of a curve's nodes; capacity for the finest step the callers use.
constexpr int32_t kCurvePoints = 4096;
// The step is at least 2 degrees, so a full turn takes about 180 steps and stays under this limit.
constexpr int32_t kMaxArcPoints = 200;

// Builds the new array completely before the old one is released. The final assignment hands the
// node memory to edges, so result must not be reset afterwards.
void Replace(gm_model* edges, const std::vector<gm_node>& nodes) {
    gm_model result{nullptr, 0, 0};
    if (gm_model_prealloc(&result, static_cast<int32_t>(nodes.size())) != 0) return;  // edges kept as they were
    if (!nodes.empty()) std::memcpy(result.nodes, nodes.data(), nodes.size() * sizeof(gm_node));
    // The nodes were copied in directly instead of being appended, so the count has to be set by
    // hand.
    result.count = static_cast<int32_t>(nodes.size());
    gm_model_reset(edges);
    *edges = result;
}

// Writes count points as one polyline. An open one has its last point retyped as the end, a closed
// one repeats the first point: four points give four or five nodes. The count must be at least 1,
// since points[0] and out.back() are used without a check.
void AppendPolyline(std::vector<gm_node>& out, const gm_point* points, int32_t count, int16_t pen, bool closed) {
    for (int32_t k = 0; k < count; ++k)
        out.push_back(MakeNode(k == 0 ? GM_POLYLINE_FIRST : GM_POLYLINE_NEXT, pen, points[k]));
    if (closed) out.push_back(MakeNode(GM_POLYLINE_LAST, pen, points[0]));
    else out.back().type = GM_POLYLINE_LAST;
}

}  // namespace

// The pen of a polyline node belongs to the line that starts there, so removing a pen can split a
// polyline. Removing pen 2 from first(1), next(2), next(1), last gives two polylines: first(1),
// last and first(1), last.
SORVEL_API void gm_edgepic_remove_lines(gm_model* edges, int16_t pen) {
    std::vector<gm_node> out;
    out.reserve(static_cast<size_t>(edges->count));
    const gm_node* n = edges->nodes;
    int32_t i = 0;
    while (i < edges->count) {
        int16_t t = n[i].type;
        if (t == GM_POLYLINE_FIRST) {
            bool kept = n[i].attr != pen;
            if (kept) out.push_back(n[i]);
            ++i;
            while (i < edges->count) {
                gm_node v = n[i];
                if (v.type == GM_POLYLINE_NEXT) {
                    if (v.attr == pen) {
                        // The line arriving at this vertex stays, so the vertex becomes the end of
                        // the piece. Further vertices of the removed pen find kept false and
                        // vanish.
                        if (kept) {
                            v.type = GM_POLYLINE_LAST;
                            v.attr = 0;
                            out.push_back(v);
                            kept = false;
                        }
                    } else {
                        // The first vertex of another pen after a removed stretch opens a new
                        // piece.
                        if (!kept) {
                            v.type = GM_POLYLINE_FIRST;
                            kept = true;
                        }
                        out.push_back(v);
                    }
                    ++i;
                } else if (v.type == GM_POLYLINE_LAST) {
                    if (kept) out.push_back(v);
                    ++i;
                    break;
                } else {
                    // A polyline without an end node stops here; the foreign node is not consumed
                    // and the outer loop handles it.
                    break;
                }
            }
            continue;
        }
        if (t == GM_ELLIPSE_CENTRE || t == GM_CIRCLE_CENTRE) {
            // The run is cut at the end of the array, so an incomplete curve is not read beyond
            // it. The pen of the centre node decides for the whole curve.
            int32_t run = std::min(t == GM_ELLIPSE_CENTRE ? 4 : 3, edges->count - i);
            if (n[i].attr != pen) out.insert(out.end(), n + i, n + i + run);
            i += run;
            continue;
        }
        out.push_back(n[i++]);
    }
    Replace(edges, out);
}

SORVEL_API int32_t gm_edgepic_to_polypic(gm_model* edges, double stepDegrees) {
    if (stepDegrees < 2) stepDegrees = 2;
    // The added 0.1 keeps a quotient that rounding left just under a whole number from losing a
    // point; a step of 7 degrees still gives 51.
    int32_t perCircle = static_cast<int32_t>(std::floor(360.0 / stepDegrees + 0.1));
    double step = stepDegrees * 0.017453292519943278;
    std::vector<gm_point> points(kCurvePoints);
    std::vector<gm_node> out;
    out.reserve(static_cast<size_t>(edges->count));
    const gm_node* n = edges->nodes;
    int32_t i = 0;
    while (i < edges->count) {
        const gm_node& node = n[i];
        if (node.type == GM_CIRCLE_CENTRE && edges->count - i >= 3) {
            gm_point c = NodePoint(node);
            gm_vector normal = NodePoint(n[i + 1]);
            // The points cover the circle once without repeating the first; AppendPolyline closes
            // it.
            gm_poly_circle(&c, n[i + 2].data.d[0], &normal, nullptr, points.data(), perCircle);
            AppendPolyline(out, points.data(), perCircle, node.attr, true);
            i += 3;
            continue;
        }
        if (node.type == GM_ELLIPSE_CENTRE && edges->count - i >= 4) {
            gm_point c = NodePoint(node);
            gm_vector normal = NodePoint(n[i + 1]), major = NodePoint(n[i + 2]);
            double start = n[i + 3].data.d[0], end = n[i + 3].data.d[1], ratio = n[i + 3].data.d[2];
            double span = end - start;
            // An arc running through angle zero has an end below its start: 5.5 to 1.0 gives -4.5,
            // which becomes about 1.78.
            if (span < 0) span += kTwoPi;
            // Short arcs still get five steps: at a step of 2 degrees, an arc of 6 degrees is
            // divided into steps of 1.2.
            double arcStep = span < 5 * step ? span / 5 : step;
            int32_t count =
                gm_poly_ellipse(&c, &normal, &major, start, end, ratio, arcStep, points.data(), kCurvePoints);
            if (count >= 2) AppendPolyline(out, points.data(), std::min(count, kMaxArcPoints), node.attr, false);
            i += 4;
            continue;
        }
        out.push_back(node);
        ++i;
    }
    Replace(edges, out);
    return 0;
}

SORVEL_API int32_t gm_edgepic_to_planpic(gm_model* edges) {
    for (int32_t i = 0; i < edges->count; ++i) {
        gm_node& n = edges->nodes[i];
        // Only nodes that hold positions are flattened. Normals, major axes and radii keep their
        // values, so a tilted circle stays tilted. The range test relies on the polyline types
        // having neighbouring values from first to last.
        if (n.type == GM_SPLIT_POINT || (n.type >= GM_POLYLINE_FIRST && n.type <= GM_POLYLINE_LAST) ||
            n.type == GM_ELLIPSE_CENTRE || n.type == GM_CIRCLE_CENTRE)
            n.data.d[2] = 0;
    }
    return 0;
}

SORVEL_API int32_t gm_edgepic_get_bounding_box(const gm_model* edges, gm_point* lower, gm_point* upper) {
    return gm_model_get_bounding_box(edges, lower, upper);
}
