// Float models: a compact copy of a model whose payloads are three single-precision floats, and
// the way back to a model of doubles.
#include <cstdlib>

#include "models/shapes.h"

// Sets the empty state without freeing, so call it before the first conversion and not on a float
// model that still holds nodes.
SORVEL_API gm_floatmodel* gm_floatmodel_init(gm_floatmodel* f) {
    f->nodes = nullptr;
    f->count = 0;
    f->capacity = 0;
    return f;
}

// Appends to what f already holds; an empty m leaves f untouched and returns 0.
SORVEL_API int32_t gm_floatmodel_from_model(gm_floatmodel* f, const gm_model* m, int32_t options) {
    if (m->count <= 0) return 0;
    // Set up by hand and freed with gm_model_reset, this scratch copy stays out of the live-model
    // count; bit 0 reorders it, so m keeps its order.
    gm_model ordered{nullptr, 0, 0};
    const gm_model* src = m;
    if (options & 1) {
        if (gm_model_append_model(&ordered, m) != 0) return GM_ERR_MEMORY;
        gm_model_optimize_order(&ordered);
        src = &ordered;
    }
    // Summed in 64 bits so the size test cannot wrap: 5 held plus 12 new gives 17 nodes, 272
    // bytes.
    int64_t wanted = static_cast<int64_t>(f->count) + src->count;
    void* grown = wanted * static_cast<int64_t>(sizeof(gm_floatnode)) <= INT32_MAX
                      ? std::realloc(f->nodes, static_cast<size_t>(wanted) * sizeof(gm_floatnode))
                      : nullptr;
    if (!grown) {
        gm_model_reset(&ordered);
        sorvel::ReportError("Out of memory");
        return GM_ERR_MEMORY;  // the float model keeps what it had
    }
    f->nodes = static_cast<gm_floatnode*>(grown);
    f->capacity = static_cast<int32_t>(wanted);
    for (int32_t i = 0; i < src->count; ++i) {
        const gm_node& n = src->nodes[i];
        gm_floatnode& out = f->nodes[f->count++];
        out.type = n.type;
        out.attr = n.attr;
        for (int k = 0; k < 3; ++k) out.v[k] = static_cast<float>(n.data.d[k]);
    }
    gm_model_reset(&ordered);
    return 0;
}

// Appends to m; values keep their single-precision rounding, and after a failure the nodes already
// appended stay.
SORVEL_API int32_t gm_floatmodel_to_model(const gm_floatmodel* f, gm_model* m) {
    gm_model_prealloc(m, f->count);
    for (int32_t i = 0; i < f->count; ++i) {
        const gm_floatnode& n = f->nodes[i];
        gm_node node;
        gm_node_init(&node, n.type, n.attr, n.v[0], n.v[1], n.v[2]);
        int32_t r = gm_model_append_node(m, &node);
        if (r != 0) return r;
    }
    return 0;
}
