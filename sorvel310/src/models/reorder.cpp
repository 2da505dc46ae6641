// Reordering a model so that each filter section and each surface colour is stated once: the
// sections of one filter are gathered behind their first 1995 node, and within each the nodes of
// one colour behind their first colour node.
#include <cmath>
#include <vector>

#include "models/shapes.h"

namespace {

using namespace sorvel;

typedef std::vector<gm_node> Nodes;

bool SameColour(const gm_node& a, const gm_node& b) {
    return a.attr == b.attr && std::fabs(a.data.d[0] - b.data.d[0]) < 0.1 &&
           std::fabs(a.data.d[1] - b.data.d[1]) < 0.1 && std::fabs(a.data.d[2] - b.data.d[2]) < 0.1;
}

// Colour by colour: each colour node with what follows it, then what follows every later node
// of the same colour.
Nodes GatherColours(const Nodes& group) {
    size_t first = 0;
    while (first < group.size() && group[first].type != GM_SURFACE_COLOR) ++first;
    Nodes out(group.begin(), group.begin() + first);
    struct Run {
        size_t from, to;  // the colour node and the end of its nodes
    };
    std::vector<Run> runs;
    for (size_t k = first; k < group.size();) {
        size_t end = k + 1;
        while (end < group.size() && group[end].type != GM_SURFACE_COLOR) ++end;
        runs.push_back(Run{k, end});
        k = end;
    }
    std::vector<bool> used(runs.size(), false);
    for (size_t r = 0; r < runs.size(); ++r) {
        if (used[r]) continue;
        out.insert(out.end(), group.begin() + runs[r].from, group.begin() + runs[r].to);
        for (size_t s = r + 1; s < runs.size(); ++s) {
            if (used[s] || !SameColour(group[runs[s].from], group[runs[r].from])) continue;
            out.insert(out.end(), group.begin() + runs[s].from + 1, group.begin() + runs[s].to);
            used[s] = true;
        }
    }
    return out;
}

// With textures or materials: a colour node that repeats the last kept colour is dropped.
Nodes DropRepeatedColours(const Nodes& group) {
    Nodes out;
    gm_node last = MakeNode(GM_SURFACE_COLOR, -999, gm_point{-999.9, -999.9, -999.9});
    for (const gm_node& n : group) {
        if (n.type == GM_SURFACE_COLOR) {
            if (SameColour(n, last)) continue;
            last = n;
        } else if (n.type == GM_TEXTURE || n.type == GM_MATERIAL) {
            last = MakeNode(GM_SURFACE_COLOR, -999, gm_point{-999.9, -999.9, -999.9});
        }
        out.push_back(n);
    }
    return out;
}

}  // namespace

SORVEL_API void gm_model_optimize_order(gm_model* m) {
    struct Group {
        int16_t filter;
        Nodes nodes;
    };
    std::vector<Group> groups{Group{0, {}}};
    Group* current = &groups[0];
    for (int32_t i = 0; i < m->count; ++i) {
        const gm_node& n = m->nodes[i];
        if (n.type == GM_FILTER) {
            current = nullptr;
            for (Group& g : groups)
                if (g.filter == n.attr) current = &g;
            if (!current) {
                groups.push_back(Group{n.attr, {n}});
                current = &groups.back();
            }
            continue;
        }
        current->nodes.push_back(n);
    }
    Nodes out;
    out.reserve(static_cast<size_t>(m->count));
    for (const Group& g : groups) {
        bool colours = false, textures = false;
        for (const gm_node& n : g.nodes) {
            colours = colours || n.type == GM_SURFACE_COLOR;
            textures = textures || n.type == GM_TEXTURE || n.type == GM_MATERIAL;
        }
        Nodes nodes = !colours ? g.nodes : textures ? DropRepeatedColours(g.nodes) : GatherColours(g.nodes);
        out.insert(out.end(), nodes.begin(), nodes.end());
    }
    gm_model result{nullptr, 0, 0};
    if (gm_model_prealloc(&result, static_cast<int32_t>(out.size())) != 0) return;  // m stays as it was
    if (!out.empty()) std::memcpy(result.nodes, out.data(), out.size() * sizeof(gm_node));
    result.count = static_cast<int32_t>(out.size());
    gm_model_reset(m);
    *m = result;
}
