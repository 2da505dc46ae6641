// The model container: a heap array of 28-byte nodes with a count and a capacity. Appending
// grows the array by exactly 10 nodes; reserving and appending a model allocate exactly what is
// asked. When memory runs out the model keeps the nodes it had, "Out of memory" is reported and
// the call answers -2.
#include <cstdlib>

#include "core/sorvel_internal.h"

using namespace sorvel;

namespace {

// A model holds at most this many bytes of nodes (the 32-bit range the model's fields allow).
constexpr int64_t kMaxModelBytes = INT32_MAX;

void Empty(gm_model* m) {
    std::free(m->nodes);
    m->nodes = nullptr;
    m->count = 0;
    m->capacity = 0;
}

// Resizes the array to exactly capacity nodes: 0, or -2 (reported) with the model as it was.
int32_t Resize(gm_model* m, int64_t capacity) {
    void* grown = nullptr;
    if (capacity * static_cast<int64_t>(sizeof(gm_node)) <= kMaxModelBytes)
        grown = std::realloc(m->nodes, static_cast<size_t>(capacity) * sizeof(gm_node));
    if (!grown) {
        ReportError("Out of memory");
        return GM_ERR_MEMORY;
    }
    m->nodes = static_cast<gm_node*>(grown);
    m->capacity = static_cast<int32_t>(capacity);
    return 0;
}

}  // namespace

namespace sorvel {

int32_t AppendPoint(gm_model* m, int16_t type, int16_t attr, const gm_point* p) {
    gm_node node = MakeNode(type, attr, *p);
    return gm_model_append_node(m, &node);
}

}  // namespace sorvel

SORVEL_API void gm_node_init(gm_node* node, int16_t type, int16_t attr, double x, double y, double z) {
    *node = MakeNode(type, attr, gm_point{x, y, z});
}

SORVEL_API int32_t gm_model_init(gm_model* m) {
    m->nodes = nullptr;
    m->count = 0;
    m->capacity = 0;
    CountModel(+1);
    return 0;
}

SORVEL_API int32_t gm_model_release(gm_model* m) {
    Empty(m);
    CountModel(-1);
    return 0;
}

SORVEL_API void gm_model_reset(gm_model* m) {
    Empty(m);
}
// A float model has the model's three fields, so one function frees both.
static_assert(sizeof(gm_floatmodel) == sizeof(gm_model), "float model and model share their fields");
SORVEL_API void gm_floatmodel_release(gm_model* m) __attribute__((alias("gm_model_reset")));

SORVEL_API int32_t gm_model_prealloc(gm_model* m, int32_t n) {
    if (n <= 0) return 0;
    int64_t wanted = static_cast<int64_t>(m->count) + n;
    if (m->capacity >= wanted) return 0;
    return Resize(m, wanted);
}

SORVEL_API int32_t gm_model_append_node(gm_model* m, const gm_node* node) {
    assert(m->count >= 0 && m->count <= m->capacity);
    if (m->count >= m->capacity) {
        gm_node copy = *node;  // the node may lie inside the array that is about to move
        if (Resize(m, static_cast<int64_t>(m->capacity) + 10) != 0) return GM_ERR_MEMORY;
        m->nodes[m->count++] = copy;
        return 0;
    }
    m->nodes[m->count++] = *node;
    return 0;
}

SORVEL_API int32_t gm_model_append_model(gm_model* dst, const gm_model* src) {
    int32_t added = src->count;
    if (added <= 0) return 0;
    int32_t before = dst->count;
    if (Resize(dst, static_cast<int64_t>(before) + added) != 0) return GM_ERR_MEMORY;
    // src may be dst: its first nodes are then the ones just kept by the resize.
    std::memcpy(dst->nodes + before, src->nodes, static_cast<size_t>(added) * sizeof(gm_node));
    dst->count = before + added;
    return 0;
}

SORVEL_API int32_t gm_model_insert_node(gm_model* m, int32_t index, const gm_node* node) {
    if (index < 0) return GM_ERR_INPUT;
    if (index >= m->count) return gm_model_append_node(m, node);
    gm_node copy = *node;  // the node may lie inside the array
    if (m->count >= m->capacity && Resize(m, static_cast<int64_t>(m->capacity) + 10) != 0) return GM_ERR_MEMORY;
    std::memmove(m->nodes + index + 1, m->nodes + index, static_cast<size_t>(m->count - index) * sizeof(gm_node));
    m->nodes[index] = copy;
    ++m->count;
    return 0;
}

SORVEL_API int32_t gm_model_update_node(gm_model* m, int32_t index, const gm_node* node) {
    if (index < 0 || index >= m->count) return GM_ERR_INPUT;
    m->nodes[index] = *node;
    return 0;
}

SORVEL_API int32_t gm_model_delete_node(gm_model* m, int32_t index) {
    if (index < 0 || index >= m->count) return GM_ERR_INPUT;
    std::memmove(m->nodes + index, m->nodes + index + 1, static_cast<size_t>(m->count - index - 1) * sizeof(gm_node));
    --m->count;
    return 0;
}

SORVEL_API int32_t gm_model_get_node(const gm_model* m, int32_t index, gm_node* out) {
    if (index < 0 || index >= m->count) {
        std::memset(out, 0, sizeof *out);
        return GM_ERR_INPUT;
    }
    *out = m->nodes[index];
    return 0;
}

SORVEL_API gm_node* gm_model_firstnodeptr(gm_model* m) {
    return m->nodes;
}
